#pragma once
// Keeps the open documents: makes new ones of the document class, answers
// the current one (of the main window), and is the last stop of actions sent
// along the responder chain.
#include "appkit/Document.h"

namespace ns {

class NS_EXPORT DocumentController : public Object {
    NS_OBJECT(DocumentController, Object)
    struct Meta : Object::Meta {
        virtual DocumentController* sharedDocumentController();
    };
    static void describeClass(ClassBuilder<DocumentController>& b);

    static DocumentController* sharedDocumentController();
    static DocumentController* sharedDocumentControllerOfClass(Class* cls);
    static DocumentController* existing();

    const std::vector<Ref<Document>>& documents() const { return documents_; }
    std::vector<Ref<Document>> documentsCopy() const { return documents_; }
    Document* currentDocument() const;
    Document* documentForWindow(Window* window) const;
    void addDocument(Document* document);
    void removeDocument(Document* document);
    bool hasEditedDocuments() const;

    // The class of new documents (a Document subclass).
    Class* documentClass() const { return documentClass_; }
    void setDocumentClass(Class* cls) { documentClass_ = cls; }
    // Makes, shows and adds an untitled document; nil when the class cannot make one.
    Document* openUntitledDocument(bool display);
    void newDocument(Object* sender);
    void closeAllDocuments();
    // Asks about each edited document in turn (save, don't save, cancel);
    // false as soon as one is cancelled or fails to save, and those not yet
    // asked about stay as they are. Quitting goes on only on true.
    bool reviewUnsavedDocuments();

protected:
    DocumentController() = default;
    // Gives a new untitled document the next number ("Untitled", "Untitled 2",
    // ...), for a subclass that makes its untitled documents itself.
    void numberAsUntitled(Document* document);

private:
    std::vector<Ref<Document>> documents_;
    Class* documentClass_ = nullptr;
    int untitledCount_ = 0;
    friend class Document;
    int nextUntitledNumber() { return ++untitledCount_; }
};

} // namespace ns
