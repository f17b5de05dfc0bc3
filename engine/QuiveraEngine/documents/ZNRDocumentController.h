#pragma once
// The engine's document controller: makes documents (untitled or read from
// packages), keeps them, answers the current one, and remembers which were
// open at quit. Made once, as the shared document controller.
#include "appkit/DocumentController.h"

#include <string>
#include <string_view>
#include <vector>

class ZNRDocument;

class NS_EXPORT ZNRDocumentController : public ns::DocumentController {
    NS_OBJECT(ZNRDocumentController, ns::DocumentController)
    static void describeClass(ns::ClassBuilder<ZNRDocumentController>& b);

    // The shared controller, made of this class on first use.
    static ZNRDocumentController* sharedDocumentController();

    // Without UI, documents get no window controllers (tools, tests, the importer).
    bool shouldCreateUI() const { return shouldCreateUI_; }
    void setShouldCreateUI(bool flag) { shouldCreateUI_ = flag; }

    // The document read from the package at `path` (the open one if it is
    // open already); nil when it cannot be read, with the reason logged and
    // posted as a document message.
    ZNRDocument* openDocumentWithContentsOfFile(std::string_view path, bool display);
    // The reason the last open failed.
    const std::string& lastOpenError() const { return lastOpenError_; }
    ZNRDocument* openUntitledDocumentOfType(std::string_view type, bool display);
    void newDocument(ns::Object* sender);
    // File > Open...: the chosen packages open with windows; one that cannot
    // be read is an alert with the reason, and the others still open. The
    // panel also lists the folders of resource kinds that open as a new
    // document (a database model), each as one item.
    void openDocument(ns::Object* sender);
    // A new untitled document that references the resource folder at `path`
    // (of a kind that opens as a new document); nil when no such kind takes it.
    ZNRDocument* openUntitledDocumentWithResourceAtPath(const std::string& path, bool display);
    // The main window's document, else the document opened or made last.
    ZNRDocument* currentDocument() const;
    ZNRDocument* documentForFileName(std::string_view path) const;
    std::vector<ns::Ref<ZNRDocument>> engineDocuments() const;

    // The paths of the documents open at the last quit, and remembering them now.
    std::vector<std::string> previousOpenDocumentPaths() const;
    void rememberPreviousOpenDocumentPaths();

protected:
    ZNRDocumentController();

private:
    ns::Ref<ZNRDocument> makeDocument(const std::function<bool(ZNRDocument*)>& fill);
    void present(ZNRDocument* document, bool display);

    bool shouldCreateUI_ = true;
    std::string lastOpenError_;
};
