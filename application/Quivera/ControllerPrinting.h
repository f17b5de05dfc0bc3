#pragma once
// Print and Merge Print write PDF files: a save sheet asks for the file,
// then the document is printed once (Print) or once per record of its master
// group (Merge Print, through the reporting framework by name) while a
// progress panel counts the page sets and offers Cancel, which stops after
// the page set being drawn and leaves no file. A failure is an alert naming
// the file. The application replaces the engine document's own answers to
// `printDocument:` and `printMergedDocument:`, which only said printing was
// not available.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"

#include <cstddef>
#include <string>

namespace ns {
struct ModalSession;
class Panel;
class SavePanel;
class TextField;
class Window;
template <class T>
class ClassBuilder;
} // namespace ns
class ZNRDocument;

class NS_EXPORT QuiveraPDFPrintJob : public ns::Object {
    NS_OBJECT(QuiveraPDFPrintJob, ns::Object)
    static void describeClass(ns::ClassBuilder<QuiveraPDFPrintJob>& b);

    enum class Kind { print, mergePrint };
    enum class Outcome { printed, cancelled, failed };

    // Begins the save sheet on the document's main window (a modal save
    // panel when it has none); the job keeps itself alive until it is done.
    static ns::Ref<QuiveraPDFPrintJob> beginPrinting(ZNRDocument* document, Kind kind);
    ~QuiveraPDFPrintJob() override;

    void savePanelDidEnd(ns::SavePanel* panel, int returnCode, ns::Object* contextInfo);
    // Prints to `path` with the progress panel up; a failure's alert names the file.
    Outcome printToPath(const std::string& path);
    void cancelPrinting(ns::Object* sender);
    // The panel while printing runs, else nil.
    ns::Panel* progressPanel() const { return progressPanel_.get(); }
    const std::string& lastError() const { return lastError_; }

protected:
    QuiveraPDFPrintJob() = default;

private:
    // Where the save sheet starts.
    std::string proposedFolder() const;
    std::string proposedFileName() const;
    // Shows the progress and handles the panel's events; false once cancelled.
    bool reportProgress(std::size_t done, std::size_t total);
    Outcome print(const std::string& path);
    void showFailure(const std::string& path);

    ns::Weak<ZNRDocument> document_;
    Kind kind_ = Kind::print;
    ns::Ref<ns::Panel> progressPanel_;
    ns::Ref<ns::TextField> progressText_;
    ns::ModalSession* session_ = nullptr;
    bool cancelled_ = false;
    std::string lastError_;
    ns::Ref<QuiveraPDFPrintJob> running_;
};
