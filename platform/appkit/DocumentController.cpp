/*
 * Keeps the list of open documents behind one shared controller. A new document is made from the
 * configured class, numbered and listed before it gets its windows, while closing and reviewing
 * walk a copy of the list. The current document is found through the main window's controller and
 * counts only while it is listed.
 */
#include "appkit/DocumentController.h"

#include "appkit/Application.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/SharedInstance.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(DocumentController, "NSDocumentController")

namespace {

SharedInstance<DocumentController>& sharedController() {
    static SharedInstance<DocumentController> controller;
    return controller;
}

} // namespace

DocumentController* DocumentController::Meta::sharedDocumentController() {
    return DocumentController::sharedDocumentControllerOfClass(this);
}

void DocumentController::describeClass(ClassBuilder<DocumentController>& b) {
    // By selector, documents answers a copy. The type argument of
    // openUntitledDocumentOfType:display: is ignored, as the class comes from documentClass_.
    NS_METHODS(b, Meta::sharedDocumentController, currentDocument, documentForWindow, addDocument, removeDocument,
               hasEditedDocuments, newDocument, closeAllDocuments,
               reviewUnsavedDocuments)
        .method("documents", &DocumentController::documentsCopy)
        .method("openUntitledDocumentOfType:display:",
                +[](DocumentController* self, Object*, bool display) { return self->openUntitledDocument(display); });
}

DocumentController* DocumentController::sharedDocumentController() {
    return sharedDocumentControllerOfClass(classObject());
}

DocumentController* DocumentController::sharedDocumentControllerOfClass(Class* cls) {
    return sharedController().get([cls] {
        Ref<DocumentController> controller;
        // A nil class, or one outside this hierarchy, leaves the Ref empty and ends in the same
        // exception as a failed creation.
        if (cls && cls->isSubclassOfClass(classObject()))
            controller = dynamicCast<DocumentController>(cls->createInstance());
        if (!controller)
            raise(NSInvalidArgumentException, "DocumentController: %@ cannot make the document controller",
                  cls ? cls->name() : "nil");
        return controller;
    });
}

DocumentController* DocumentController::existing() {
    return sharedController().existing();
}

Document* DocumentController::documentForWindow(Window* window) const {
    if (!window) return nullptr;
    auto* controller = dynamicCast<WindowController>(window->windowController());
    Document* document = controller ? controller->document() : nullptr;
    // Checking against the list means a removed document gives nil even if a window controller
    // still points to it. A nil document matches nothing, since addDocument() keeps nil out.
    return std::any_of(documents_.begin(), documents_.end(), [&](auto& d) { return d.get() == document; }) ? document
                                                                                                           : nullptr;
}

Document* DocumentController::currentDocument() const {
    Application* app = Application::existing();
    return app ? documentForWindow(app->mainWindow()) : nullptr;
}

void DocumentController::addDocument(Document* document) {
    if (!document) return;
    if (std::none_of(documents_.begin(), documents_.end(), [&](auto& d) { return d.get() == document; }))
        documents_.emplace_back(document);
}

void DocumentController::removeDocument(Document* document) {
    // Holds the document until erase_if has finished, so that dropping the list's reference cannot
    // destroy it while the vector is being rearranged.
    Ref<Document> keep(document);
    std::erase_if(documents_, [&](auto& d) { return d.get() == document; });
}

bool DocumentController::hasEditedDocuments() const {
    return std::any_of(documents_.begin(), documents_.end(), [](auto& d) { return d->isDocumentEdited(); });
}

Document* DocumentController::openUntitledDocument(bool display) {
    Class* cls = documentClass_ ? documentClass_ : Document::classObject();
    Ref<Document> document = dynamicCast<Document>(cls->createInstance());
    if (!document) return nullptr;
    // The number is set before the windows are made, so code building them can rely on it. The
    // list's reference keeps the document alive once the local Ref goes, so a raw pointer can be
    // returned.
    numberAsUntitled(document.get());
    addDocument(document.get());
    document->makeWindowControllers();
    if (display) document->showWindows();
    return document.get();
}

void DocumentController::numberAsUntitled(Document* document) {
    if (document) document->untitledNumber_ = nextUntitledNumber();
}

void DocumentController::newDocument(Object*) { openUntitledDocument(true); }

void DocumentController::closeAllDocuments() {
    // The copy keeps the iteration valid if close() takes a document out of documents_. One that
    // refuses to close is skipped and the rest still get their turn.
    for (auto& document : documentsCopy())
        if (document->canClose()) document->close();
}

bool DocumentController::reviewUnsavedDocuments() {
    for (auto& document : documentsCopy())
        if (document->isDocumentEdited() && !document->canClose()) return false;
    return true;
}

} // namespace ns
