#pragma once
// The window of a document: titled, closable, resizable and miniaturizable;
// its controller (the document's window controller) is its delegate. It owns
// the field editor for text inside graphics and that editor's undo manager,
// so the editor's Undo stays apart from the document's, and it asks before an
// Undo goes back past the last save or the whole undo stack is discarded.
#include "QuiveraUI/documents/page-editor/QVTextEditingWindow.h"

#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"

namespace ns {
class Document;
class MenuItem;
} // namespace ns

class NS_EXPORT QVDocumentWindow : public ns::Window, public QVTextEditingWindow {
    NS_OBJECT(QVDocumentWindow, ns::Window)
    static void describeClass(ns::ClassBuilder<QVDocumentWindow>& b);

    static constexpr unsigned documentWindowStyle = ns::TitledWindowMask | ns::ClosableWindowMask |
                                                    ns::MiniaturizableWindowMask | ns::ResizableWindowMask;

    ~QVDocumentWindow() override;

    ns::Point topLeftPoint() const;
    // The delegate's answer to windowCanBecomeKeyWindow: (…MainWindow:) when it has one.
    bool canBecomeKeyWindow() const override;
    bool canBecomeMainWindow() const override;
    // Places the window's top left at `topLeft` (unless it is zero, which
    // leaves the window where it is) and answers where the next document
    // window goes: 21 points right and 23 down, wrapping to the top left of
    // the screen's room for documents. A window with a saved frame stays put.
    ns::Point cascadeTopLeftFromPoint(ns::Point topLeft);

    // The field editor, made on first request.
    ZNRMergeTokenTextView* editTextView() override;
    // The field editor's own undo manager, made on first request.
    ns::UndoManager* editTextUndoManager() override;
    // The field editor's undo manager if it exists; else one made when `create`, else nil.
    ns::UndoManager* editTextUndoManagerCreating(bool create);
    // The field editor's while it is first responder and allows undo, else the document's.
    ns::UndoManager* undoManager() override;

    void undo(ns::Object* sender);
    void redo(ns::Object* sender);
    void removeAllUndoActions(ns::Object* sender);

    bool validateMenuItem(ns::MenuItem* item);
    // An item without a validator of ours: the platform window's own answer.
    bool validateMenuItemFailedBySelector(ns::MenuItem* item);
    bool validateUndo(ns::MenuItem* item);
    bool validateRedo(ns::MenuItem* item);
    bool validateRemoveAllUndoActions(ns::MenuItem* item);

protected:
    QVDocumentWindow() : QVDocumentWindow(ns::Rect{{0, 0}, {600, 700}}, documentWindowStyle) {}
    QVDocumentWindow(ns::Rect contentRect, unsigned styleMask)
        : Window(contentRect, styleMask, ns::BackingStoreType::Buffered, true) {}

private:
    ns::Document* document() const;
    void undoThroughSave(ns::Object* sender);
    void undoThroughSaveSheetDidEnd(ns::Object* sheet, int returnCode, ns::Object* contextInfo);
    void removeAllUndoActionsSheetDidEnd(ns::Object* sheet, int returnCode, ns::Object* contextInfo);

    ns::Ref<ZNRMergeTokenTextView> editTextView_;
    ns::Ref<ns::UndoManager> editTextUndoManager_;
};

// The window class the document nib names; it adds nothing.
class NS_EXPORT ZNRDocumentWindow : public QVDocumentWindow {
    NS_OBJECT(ZNRDocumentWindow, QVDocumentWindow)
    static void describeClass(ns::ClassBuilder<ZNRDocumentWindow>&) {}

protected:
    ZNRDocumentWindow() = default;
    ZNRDocumentWindow(ns::Rect contentRect, unsigned styleMask) : QVDocumentWindow(contentRect, styleMask) {}
};
