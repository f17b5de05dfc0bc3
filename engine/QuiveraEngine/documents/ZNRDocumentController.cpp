#include "QuiveraEngine/documents/ZNRDocumentController.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/resources/ZNRResource.h"

#include "appkit/AlertPanels.h"
#include "appkit/Application.h"
#include "appkit/OpenPanel.h"
#include "appkit/Window.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <algorithm>
#include <set>
#include <filesystem>

NS_DEFINE_CLASS(ZNRDocumentController)

using namespace ns;

void ZNRDocumentController::describeClass(ClassBuilder<ZNRDocumentController>& b) {
    NS_METHODS(b, sharedDocumentController, rememberPreviousOpenDocumentPaths, newDocument, openDocument,
               currentDocument)
        .property("shouldCreateUI", &ZNRDocumentController::shouldCreateUI,
                  &ZNRDocumentController::setShouldCreateUI)
        .method("openDocumentWithContentsOfFile:display:",
                &ZNRDocumentController::openDocumentWithContentsOfFile)
        .method("openUntitledDocumentOfType:display:", &ZNRDocumentController::openUntitledDocumentOfType)
        NS_MEMBERS(documentForFileName, previousOpenDocumentPaths);
}

ZNRDocumentController::ZNRDocumentController() {
    setDocumentClass(ZNRDocument::classObject());
}

ZNRDocumentController* ZNRDocumentController::sharedDocumentController() {
    return dynamicCast<ZNRDocumentController>(sharedDocumentControllerOfClass(classObject()));
}

// Resource classes offered on the will-initialize notification serve the
// document from the start, so it is posted before the contents are read.
Ref<ZNRDocument> ZNRDocumentController::makeDocument(const std::function<bool(ZNRDocument*)>& fill) {
    Class* cls = documentClass();
    if (!cls || !cls->isSubclassOfClass(ZNRDocument::classObject())) cls = ZNRDocument::classObject();
    Ref<ZNRDocument> document = dynamicCast<ZNRDocument>(cls->createInstance());
    if (!document) return nullptr;
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->postNotificationName(ZNRDocumentWillInitializeNotification, document.get());
    if (!fill(document.get())) return nullptr;
    center->postNotificationName(ZNRDocumentDidInitializeNotification, document.get());
    return document;
}

void ZNRDocumentController::present(ZNRDocument* document, bool display) {
    addDocument(document);
    if (!shouldCreateUI_) return;
    // By selector, so the UI layer's category on documents makes the controllers.
    document->performSelector("makeWindowControllers");
    if (display) document->performSelector("showWindows");
}

ZNRDocument* ZNRDocumentController::openDocumentWithContentsOfFile(std::string_view path, bool display) {
    if (ZNRDocument* open = documentForFileName(path)) {
        if (display && shouldCreateUI_) open->showWindows();
        return open;
    }
    std::string error;
    Ref<ZNRDocument> document =
        makeDocument([&](ZNRDocument* d) { return ZNRDocumentPackage::read(d, path, &error); });
    if (!document) {
        // The caller reports it (an alert, a line on standard error, the log).
        lastOpenError_ = error;
        Ref<MutableDictionary> info = make<MutableDictionary>();
        info->setObjectForKey(String::with(error).get(), ZNRDocumentMessageKey);
        NotificationCenter::defaultCenter()->postNotificationName(ZNRDocumentMessageNotification, nullptr, info.get());
        return nullptr;
    }
    lastOpenError_.clear();
    present(document.get(), display);
    return document.get();
}

ZNRDocument* ZNRDocumentController::openUntitledDocumentOfType(std::string_view type, bool display) {
    Ref<ZNRDocument> document = makeDocument([&](ZNRDocument* d) {
        if (!type.empty()) d->setFileType(std::string(type));
        return true;
    });
    if (!document) return nullptr;
    // A second untitled document is "Untitled 2": the windows, the Window
    // menu and the quit alerts must tell them apart.
    numberAsUntitled(document.get());
    present(document.get(), display);
    return document.get();
}

void ZNRDocumentController::newDocument(Object*) {
    openUntitledDocumentOfType(ZNRDocument::defaultDocumentType(), true);
}

void ZNRDocumentController::openDocument(Object*) {
    Ref<OpenPanel> panel = OpenPanel::openPanel();
    panel->setAllowsMultipleSelection(true);
    // A document is a package: the panel lists it as a file, not as a folder to go into.
    // It opens beside the document in front, else in the home folder.
    ZNRDocument* current = currentDocument();
    std::string folder = current && !current->fileName().empty() && !current->isSampleDocument()
                             ? path::deletingLastComponent(current->fileName())
                             : homeDirectory();
    std::vector<std::string> types{ZNRDocument::packageExtension()};
    for (Class* cls : ZNRResource::resourceClasses())
        if (auto* kind = metaclassCast<ZNRResource>(cls); kind && kind->opensAsNewDocument())
            for (const std::string& type : kind->resourceFileTypes()) types.push_back(type);
    if (panel->runModalForDirectory(folder, {}, types) != FileHandlingPanelOKButton) return;
    for (const std::string& path : std::vector<std::string>(panel->filenames())) {
        if (path::pathExtension(path) != ZNRDocument::packageExtension()) {
            if (!openUntitledDocumentWithResourceAtPath(path, true))
                RunAlertPanel(format("\u201c%@\u201d could not be opened.", path::lastPathComponent(path)),
                              "No kind of resource that opens as a document takes it.");
            continue;
        }
        if (!openDocumentWithContentsOfFile(path, true))
            RunAlertPanel(format("The document \u201c%@\u201d could not be opened.", path::lastPathComponent(path)),
                          lastOpenError_);
    }
}

ZNRDocument* ZNRDocumentController::openUntitledDocumentWithResourceAtPath(const std::string& path, bool display) {
    const std::string extension = path::pathExtension(path);
    for (Class* cls : ZNRResource::resourceClasses()) {
        auto* kind = metaclassCast<ZNRResource>(cls);
        if (!kind || !kind->opensAsNewDocument()) continue;
        const std::vector<std::string> types = kind->resourceFileTypes();
        if (std::find(types.begin(), types.end(), extension) == types.end()) continue;
        ZNRDocument* document = openUntitledDocumentOfType(ZNRDocument::defaultDocumentType(), display);
        if (!document) return nullptr;
        // The resource is where the report starts, not a change to save.
        UndoManager* undo = document->undoManager();
        if (undo) undo->disableUndoRegistration();
        ZNRResource* resource = document->resourceWithNameOfTypeCreate(path, kind->resourceTypeKey(), true, true);
        if (undo) undo->enableUndoRegistration();
        return resource ? document : nullptr;
    }
    return nullptr;
}

ZNRDocument* ZNRDocumentController::currentDocument() const {
    if (auto* document = dynamicCast<ZNRDocument>(DocumentController::currentDocument())) return document;
    for (auto it = documents().rbegin(); it != documents().rend(); ++it)
        if (auto* document = dynamicCast<ZNRDocument>(it->get())) return document;
    return nullptr;
}

namespace {

// One spelling of a file's place, whether it was named from the working
// folder or from the root: a document named both ways is one document.
std::string documentControllerAbsolutePath(std::string_view path) {
    std::string expanded = path::expandingTilde(path);
    if (!expanded.empty() && expanded.front() != '/') {
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(expanded, error);
        if (!error) expanded = absolute.string();
    }
    return path::standardizing(expanded);
}

} // namespace

ZNRDocument* ZNRDocumentController::documentForFileName(std::string_view path) const {
    if (path.empty()) return nullptr;
    std::string wanted = documentControllerAbsolutePath(path);
    for (const auto& document : documents()) {
        auto* engineDocument = dynamicCast<ZNRDocument>(document.get());
        if (engineDocument && !document->fileName().empty() &&
            documentControllerAbsolutePath(document->fileName()) == wanted)
            return engineDocument;
    }
    return nullptr;
}

std::vector<Ref<ZNRDocument>> ZNRDocumentController::engineDocuments() const {
    std::vector<Ref<ZNRDocument>> documents;
    for (const auto& document : this->documents())
        if (auto* engineDocument = dynamicCast<ZNRDocument>(document.get())) documents.emplace_back(engineDocument);
    return documents;
}

// Each document once, as first listed: a list edited by hand or written by
// another version may name one file many times, and opening it again for
// each would show its window again each time.
std::vector<std::string> ZNRDocumentController::previousOpenDocumentPaths() const {
    std::vector<std::string> paths;
    std::set<std::string> seen;
    for (std::string& path :
         stringsOf(UserDefaults::standardUserDefaults()->arrayForKey(ZNRPreviousOpenDocumentPaths).get()))
        if (!path.empty() && seen.insert(documentControllerAbsolutePath(path)).second) paths.push_back(std::move(path));
    return paths;
}

// Untitled documents and samples have nothing to reopen.
void ZNRDocumentController::rememberPreviousOpenDocumentPaths() {
    std::vector<std::string> paths;
    for (const auto& document : engineDocuments())
        if (!document->fileName().empty() && !document->isSampleDocument()) paths.push_back(document->fileName());
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObjectForKey(Array::withStrings(paths).get(), ZNRPreviousOpenDocumentPaths);
    defaults->synchronize();
}
