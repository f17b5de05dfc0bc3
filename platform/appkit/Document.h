#pragma once
// The base of the program's documents: its window controllers, its file
// name and display name, its undo manager, and the edited state counted from
// the undo manager's changes. Saving and reading belong to the subclasses;
// closing an edited document asks the user (RunUnsavedChangesAlert, or the
// unsaved-changes handler a test installs in its place).
#include "appkit/PrintInfo.h"
#include "appkit/WindowController.h"

#include <functional>
#include <string>
#include <vector>

namespace ns {

class UndoManager;

enum class DocumentChangeType : int { Done = 0, Undone = 1, Cleared = 2 };
enum class UnsavedChangesChoice : int { Save, DontSave, Cancel };

class NS_EXPORT Document : public Object {
    NS_OBJECT(Document, Object)
    static void describeClass(ClassBuilder<Document>& b);

    ~Document() override;

    // Window controllers.
    const std::vector<Ref<WindowController>>& windowControllers() const { return windowControllers_; }
    std::vector<Ref<WindowController>> windowControllersCopy() const { return windowControllers_; }
    void addWindowController(WindowController* controller);
    void removeWindowController(WindowController* controller);
    // Made from windowNibName unless a subclass makes its own.
    virtual void makeWindowControllers();
    virtual std::string windowNibName() const { return {}; }
    virtual void windowControllerWillLoadNib(WindowController*) {}
    virtual void windowControllerDidLoadNib(WindowController*) {}
    void showWindows();

    // Names.
    const std::string& fileName() const { return fileName_; }
    virtual void setFileName(std::string fileName);
    const std::string& fileType() const { return fileType_; }
    void setFileType(std::string type) { fileType_ = std::move(type); }
    virtual std::string displayName() const;
    // The document's print settings: a copy of the shared print info until one is set.
    PrintInfo* printInfo();
    virtual void setPrintInfo(PrintInfo* info);

    // Edits.
    UndoManager* undoManager();
    void setUndoManager(UndoManager* manager);
    bool hasUndoManager() const { return hasUndoManager_; }
    void setHasUndoManager(bool flag);
    bool isDocumentEdited() const { return changeCount_ != 0; }
    void updateChangeCount(DocumentChangeType change);
    void updateChangeCountInt(int change) { updateChangeCount(static_cast<DocumentChangeType>(change)); }

    // Closing: sends `shouldCloseSelector` (document, flag, contextInfo) to `delegate`.
    void canCloseDocumentWithDelegate(Object* delegate, SEL shouldCloseSelector, Object* contextInfo);
    bool canClose();
    virtual void close();
    static void setUnsavedChangesHandler(std::function<UnsavedChangesChoice(Document*)> handler);

    virtual bool validateMenuItem(Object* item);

protected:
    Document() = default;

private:
    friend class DocumentController;
    void observeUndoManager();
    void windowsFollowEditedState();

    std::vector<Ref<WindowController>> windowControllers_;
    std::string fileName_;
    std::string fileType_;
    Ref<PrintInfo> printInfo_;
    Ref<UndoManager> undoManager_;
    bool hasUndoManager_ = true;
    int changeCount_ = 0;
    int untitledNumber_ = 0;
};

} // namespace ns
