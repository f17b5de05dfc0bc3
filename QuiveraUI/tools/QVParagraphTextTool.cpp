/*
 * Makes text boxes and runs the editing of text in place, with the window's shared field editor
 * laid over the graphic. A press either edits the text under it or creates a box, and both paths
 * meet in editTextGraphicInPageView, which ties document, graphic and field editor together and
 * starts observing. Taking the first responder away from the field editor ends the editing:
 * textDidEndEditing undoes those ties, and documentTextDidEndEditingForGraphic settles the text,
 * an unused new box and the undo name. The document carries the state between them: the graphic
 * being edited, the field editor, and the marks for new and changed text.
 */
#include "QuiveraUI/tools/QVParagraphTextTool.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/QVTextEditingWindow.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/tools/QVTableTool.h"
#include "QuiveraUI/tools/ZNRDocument+QVGraphicTool.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"

#include "appkit/Application.h"
#include "appkit/Event.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/time/Clock.h"

NS_DEFINE_CLASS(QVParagraphTextTool)

using namespace ns;

namespace {

// The engine's text box: it grows with its text when it autosizes.
constexpr const char* textBoxClassName = "ZNRPlainRectangle";

std::string paragraphToolText(const char* key, const char* english) {
    return QVLocalizedString(key, "Tools", english);
}

ZNRShape* editableText(ZNRGraphic* graphic) {
    auto* shape = dynamicCast<ZNRShape>(graphic);
    // A shape that refuses an attributed string counts as holding no text, so callers need this
    // one test.
    return shape && shape->canSetAttributedString() ? shape : nullptr;
}

} // namespace

std::string QVParagraphTextTool::Meta::toolDisplayName() const {
    return paragraphToolText("QVParagraphTextTool", "Paragraph Text");
}

void QVParagraphTextTool::describeClass(ClassBuilder<QVParagraphTextTool>& b) {
    // The notification center and the field editor's delegate calls find these methods by
    // selector, so the names here must agree with the ones used when observing.
    NS_METHODS(b, textDidEndEditing, graphicDidRelocateText, documentWillSave, windowWillClose)
        .method("editTextInGraphic:inPageView:", &QVParagraphTextTool::editTextInGraphicInPageView)
        .method("editText:graphic:inPageView:", &QVParagraphTextTool::editTextGraphicInPageView)
        .method("editTextAction:inPageView:", &QVParagraphTextTool::editTextInGraphicInPageView)
        .method("document:textDidEndEditingForGraphic:usingFieldEditor:",
                &QVParagraphTextTool::documentTextDidEndEditingForGraphic)
        .method("textView:doubleClickedOnToken:atIndex:", &QVParagraphTextTool::textViewDoubleClickedOnToken)
        .method("textView:doCommandBySelector:", &QVParagraphTextTool::textViewDoCommandBySelector)
        .method("undoManagerForTextView:", &QVParagraphTextTool::undoManagerForTextView)
        .method("updateGraphic:fieldEditorFrameOrigin:", &QVParagraphTextTool::updateGraphicFieldEditorFrameOrigin);
}

QVParagraphTextTool::QVParagraphTextTool()
    : QVGraphicTool(QVToolBoxPlace{.displayOrder = 1.0f, .keyEquivalent = "t"}) {
    setGraphicClassName(textBoxClassName);
}

// ---- Making text boxes

ZNRGraphic* QVParagraphTextTool::textGraphicAtLocation(Point location, ZNRPageView* view) const {
    // The selected graphic goes first, so text in the selection is found even when another
    // selectable graphic lies at the same point.
    if (ZNRGraphic* selected = view->selectedGraphicAtLocation(location); editableText(selected)) return selected;
    ZNRGraphic* selectable = view->selectableGraphicAtLocation(location);
    return editableText(selectable) ? selectable : nullptr;
}

bool QVParagraphTextTool::pressIsClick(Event* event) const {
    // Only looked at: the creation's tracking loop still takes the events.
    Ref<Event> next = Application::sharedApplication()->nextEventMatchingMask(
        LeftMouseUpMask | LeftMouseDraggedMask, Clock::current().now() + clickOnTextInterval, NSDefaultRunLoopMode,
        false);
    // No event within clickOnTextInterval, or a drag first, means the press is not a click. A
    // release in another window does not count either.
    return next && next->window() == event->window() && next->type() == EventType::LeftMouseUp;
}

void QVParagraphTextTool::mouseDownInPageView(Event* event, ZNRPageView* view) {
    if (!event || !view) return;
    const Point location = view->convertPointFromView(event->locationInWindow(), nullptr);
    ZNRGraphic* text = textGraphicAtLocation(location, view);
    // The order of the tests matters: pressIsClick can wait for the whole interval, so it runs
    // last, and just for text that may be edited.
    if (text && !view->isLocked() && pressIsClick(event)) {
        // Holds the graphic while the selection and the editing change around it.
        Ref<ZNRGraphic> keep(text);
        view->setSelectedGraphic(text);
        editTextGraphicInPageView(event, text, view);
        toolWasUsed();
        return;
    }
    // Commits the text being typed elsewhere before the base class acts on the press.
    if (!text || view->isLocked()) endEditingInDocument(view->document());
    QVGraphicTool::mouseDownInPageView(event, view);
}

Ref<ZNRGraphic> QVParagraphTextTool::createGraphic(Event* event, ZNRPageView* view) {
    // Set again for each creation, so the result does not depend on a class name given to the tool
    // since its construction.
    setGraphicClassName(textBoxClassName);
    Ref<ZNRGraphic> graphic = QVGraphicTool::createGraphic(event, view);
    // A graphic that already has text keeps it. For a box made by a click this default is emptied
    // again when its editing starts.
    if (auto* text = dynamicCast<ZNRShape>(graphic.get()); text && !text->attributedString()) {
        auto* meta = metaclassCast<ZNRGraphic>(text->isa());
        text->setEditedAttributedString(
            AttributedString::with(paragraphToolText("QVParagraphTextTool New Text Content", "New Text"),
                                   meta->defaultTextAttributes().get())
                .get());
    }
    return graphic;
}

bool QVParagraphTextTool::createControlPointInPageView(Event* event, ZNRControlPoint* point, ZNRPageView* view) {
    // Held because the base class's tracking and the editing below run while the graphic is still
    // needed.
    Ref<ZNRGraphic> graphic(point ? point->graphic() : nullptr);
    if (!graphic) return QVGraphicTool::createControlPointInPageView(event, point, view);
    // The base class answers true for a drag and false for a click, which decides between a fixed
    // size and a growing box.
    if (QVGraphicTool::createControlPointInPageView(event, point, view)) {
        // A box dragged out keeps the size it was given: its text wraps at
        // that width instead of the box shrinking to one line of it.
        if (auto* box = dynamicCast<ZNRPlainRectangle>(graphic.get())) box->setAutosizeToText(false);
    } else {
        // A click: a box that grows with what is typed and wears nothing else.
        if (auto* box = dynamicCast<ZNRPlainRectangle>(graphic.get())) box->setAutosizeToText(true);
        // The origin stays where the click was; the size left by the creation is replaced.
        graphic->setBounds({graphic->bounds().origin, clickedTextBoxSize});
        // Removing the styles also matters later: documentTextDidEndEditingForGraphic takes an
        // empty new box away just when it has no styles.
        graphic->setStyles({});
        graphic->setShadow(nullptr);
        if (auto* text = dynamicCast<ZNRShape>(graphic.get())) text->setTextPosition(ZNRTextPositionTop);
        // Set before the editing starts, because editTextGraphicInPageView reads this mark to
        // empty the box. A dragged box is not marked and so stays even when left empty.
        ZNRDocumentSetGraphicToolIsEditingNewGraphic(view->document(), this, true);
    }
    // Without an event, the default text of a dragged box starts out fully selected, and typing
    // replaces it.
    editTextGraphicInPageView(nullptr, graphic.get(), view);
    return true;
}

void QVParagraphTextTool::mouseDownGraphicInPageView(Event* event, ZNRGraphic* graphic, ZNRPageView* view) {
    // In a locked view a double-click is left to the base class and opens no editor.
    if (event && event->clickCount() > 1 && view && !view->isLocked())
        editTextGraphicInPageView(event, graphic, view);
    else
        QVGraphicTool::mouseDownGraphicInPageView(event, graphic, view);
}

// ---- In-place editing

void QVParagraphTextTool::editTextInGraphicInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    editTextGraphicInPageView(nullptr, graphic, view);
}

void QVParagraphTextTool::editTextGraphicInPageView(Event* event, ZNRGraphic* graphic, ZNRPageView* view) {
    static const char* const method = "editText:graphic:inPageView:";
    // The checks come before the first change, so an exception here leaves the document without a
    // half-started editing.
    if (!graphic) raise(NSInvalidArgumentException, "%@ with no graphic", method);
    ZNRDocument* document = graphic->document();
    if (!document)
        raise(NSInternalInconsistencyException, "%@ with no document for graphic %@", method, graphic->description());
    ZNRShape* text = editableText(graphic);
    if (!text) raise(NSInvalidArgumentException, "%@ with a graphic that holds no text", method);
    Window* window = view ? view->window() : nullptr;
    QVTextEditingWindow* editingWindow = QVTextEditingWindow::of(window);
    if (!editingWindow) raise(NSInvalidArgumentException, "%@ outside a document window", method);
    TextView* fieldEditor = editingWindow->editTextView();

    // While this tool is already editing, nothing new is set up: the press goes to the field
    // editor, where it places the caret. A field editor that serves another delegate is refused.
    if (document->editingGraphic()) {
        if (fieldEditor->delegate() != this) raise(NSInvalidArgumentException, "%@ with previous editingGraphic", method);
        if (event) fieldEditor->mouseDown(event);
        return;
    }

    // The press is taken from the window to the page view and on to the graphic's own coordinates.
    const Point start = graphic->convertPointFromBase(view->convertPointFromView(event ? event->locationInWindow() : Point{}, nullptr));
    // textDidEndEditing finds its way back from the field editor's superview to the document and
    // its editing graphic, so both this and addSubview are needed for the editing to end properly.
    document->setEditingGraphic(graphic);
    document->setCurrentFieldEditor(fieldEditor);
    view->addSubview(fieldEditor);
    fieldEditor->setDelegate(this);

    const bool isNew = ZNRDocumentIsGraphicToolEditingNewGraphic(document, this);
    // A box made by a click starts empty; emptied before editing begins, so
    // that undoing the typed text gives the empty box back, not a default text.
    if (isNew) text->setEditedAttributedString(nullptr);
    text->beginEditingTextAtLocation(start);
    // The editor lies in the page's own units: its limit is the page's size
    // there, whatever the zoom makes of the view's frame.
    text->configureFieldEditor(fieldEditor, view->bounds().size);
    ZNRDocumentSetGraphicToolEditingTextIsDirty(document, this, false);
    // Read after configureFieldEditor, so it is the frame the editing really starts with.
    ZNRDocumentSetGraphicToolEditingGraphicOriginalFrame(document, this, fieldEditor->frame());
    // Observed after the set-up, so that the frame changes made above do not arrive as changes
    // from typing.
    observeEditing(fieldEditor, graphic, document);

    // A refusal is just logged; the ties made above stay in place.
    if (!window->makeFirstResponder(fieldEditor)) Log("Failed to make fieldEditor firstResponder");
    if (isNew) fieldEditor->setString("");
    // Everything is selected first, so typing replaces it. A press passed on below then sets its
    // own caret or selection instead.
    fieldEditor->setSelectedRange({0, static_cast<unsigned>(fieldEditor->textStorage()->length())});
    if (event) fieldEditor->mouseDown(event);
}

void QVParagraphTextTool::observeEditing(TextView* fieldEditor, ZNRGraphic* graphic, ZNRDocument* document) {
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // A view posts no frame changes unless told to, and the observer on the next line depends on
    // them.
    fieldEditor->setPostsFrameChangedNotifications(true);
    center->addObserver(this, SEL("fieldEditorFrameChanged:"), NSViewFrameDidChangeNotification, fieldEditor);
    center->addObserver(this, SEL("graphicWillEndEditingText:"), ZNRGraphicWillEndEditingTextNotification, graphic);
    center->addObserver(this, SEL("graphicDidRelocateText:"), ZNRGraphicDidRelocateTextNotification, graphic);
    // Typed text is never lost: saving or closing the window commits it first.
    center->addObserver(this, SEL("documentWillSave:"), ZNRDocumentWillSaveNotification, document);
    // The field editor must already lie in the view, or it would have no window to observe here.
    // Each observer added in this method has its counterpart in textDidEndEditing.
    center->addObserver(this, SEL("windowWillClose:"), NSWindowWillCloseNotification, fieldEditor->window());
}

void QVParagraphTextTool::endEditingInDocument(ZNRDocument* document) {
    auto* fieldEditor = document && document->editingGraphic() ? dynamicCast<TextView>(document->currentFieldEditor())
                                                               : nullptr;
    Window* window = fieldEditor ? fieldEditor->window() : nullptr;
    // Giving the focus to the view underneath makes the field editor resign, which brings
    // textDidEndEditing to its delegate. With no editing under way nothing happens.
    if (window && fieldEditor->superview()) window->makeFirstResponder(fieldEditor->superview());
}

void QVParagraphTextTool::documentWillSave(Notification* notification) {
    endEditingInDocument(notification ? dynamicCast<ZNRDocument>(notification->object()) : nullptr);
}

void QVParagraphTextTool::windowWillClose(Notification* notification) {
    auto* window = notification ? dynamicCast<Window>(notification->object()) : nullptr;
    QVTextEditingWindow* editingWindow = QVTextEditingWindow::of(window);
    TextView* fieldEditor = editingWindow ? editingWindow->editTextView() : nullptr;
    // The window's field editor is shared, so the delegate test makes sure that the editing is
    // this tool's own.
    if (fieldEditor && fieldEditor->delegate() == this && fieldEditor->superview())
        window->makeFirstResponder(fieldEditor->superview());
}

void QVParagraphTextTool::textDidEndEditing(Notification* notification) {
    static const char* const method = "textDidEndEditing:";
    auto* fieldEditor = notification ? dynamicCast<TextView>(notification->object()) : nullptr;
    auto* view = fieldEditor ? dynamicCast<ZNRPageView>(fieldEditor->superview()) : nullptr;
    // Document, graphic, view and window are held to the end, since the steps below cut the links
    // through which they were found.
    Ref<ZNRDocument> document(view ? view->document() : nullptr);
    Ref<ZNRGraphic> graphic(document ? document->editingGraphic() : nullptr);
    if (!graphic) raise(NSInvalidArgumentException, "%@ with no editingGraphic or no document", method);
    Ref<ZNRPageView> keepView(view);
    // Fetched now, because the field editor has no window once it leaves its superview.
    Ref<Window> window(fieldEditor->window());

    // Cleared first, so the changes made to the field editor below do not call back into this
    // tool.
    fieldEditor->setDelegate(nullptr);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // Removed one by one with the objects they were added for; the tool's other observers are
    // untouched.
    center->removeObserver(this, NSViewFrameDidChangeNotification, fieldEditor);
    center->removeObserver(this, ZNRGraphicWillEndEditingTextNotification, graphic.get());
    center->removeObserver(this, ZNRGraphicDidRelocateTextNotification, graphic.get());
    center->removeObserver(this, ZNRDocumentWillSaveNotification, document.get());
    center->removeObserver(this, NSWindowWillCloseNotification, window.get());

    // Ended before the next call, which removes an unused new box just when its text is no longer
    // being edited.
    if (ZNRShape* text = editableText(graphic.get())) text->endEditingText();
    documentTextDidEndEditingForGraphic(document.get(), graphic.get(), fieldEditor);

    // Has to be cleared before a following cell is opened at the end: while an editing graphic is
    // set, editTextGraphicInPageView starts no new editing.
    document->setEditingGraphic(nullptr);
    document->setCurrentFieldEditor(nullptr);
    fieldEditor->removeFromSuperview();
    // The field editor serves the next graphic too, so the finished text must not stay in it.
    fieldEditor->textStorage()->setAttributedString(AttributedString::with("P", nullptr).get());
    // Every editing starts with an empty typing history.
    if (QVTextEditingWindow* editingWindow = QVTextEditingWindow::of(window.get()))
        editingWindow->editTextUndoManager()->removeAllActions();
    // Page editors take the keyboard back; a bare page view (a process that
    // never started this framework, which chooses page editors) refuses it and
    // the window keeps it.
    if (window && !window->makeFirstResponder(view)) Log("Failed to make %@ firstResponder", view->isa()->name());
    // Tab in a table's cell goes on typing in the next column's cell, as in a spreadsheet.
    Object* movementValue =
        notification->userInfo() ? notification->userInfo()->objectForKey(NSTextMovementUserInfoKey) : nullptr;
    // Without user info or a movement in it, the editing ended some other way than by a key, and
    // no cell follows.
    const int movement = movementValue ? fromObject<int>(movementValue) : OtherTextMovement;
    // Tab looks forward and Backtab backward. Without a cell to go to, the editing is simply over.
    if (movement == TabTextMovement || movement == BacktabTextMovement)
        if (ZNRTableCell* next = selectTableCellAfterTab(graphic.get(), movement == TabTextMovement))
            editTextInGraphicInPageView(next, view);
}

void QVParagraphTextTool::documentTextDidEndEditingForGraphic(ZNRDocument* document, ZNRGraphic* graphic,
                                                              TextView* fieldEditor) {
    ZNRShape* text = editableText(graphic);
    if (!document || !text) return;
    // Read once at the start, because the mark is cleared at the end of this method.
    const bool dirty = ZNRDocumentGraphicToolEditingTextIsDirty(document, this);
    // The graphic took the editor's text when its editing ended; text still
    // being edited (its editing was not ended) is taken here.
    if (dirty && text->isEditingText() && fieldEditor) text->setEditedAttributedString(fieldEditor->textStorage());
    AttributedString* now = text->attributedString();
    // Judged after the text was taken over above, so it describes what the graphic now holds.
    const bool empty = !now || now->length() == 0;
    if (ZNRDocumentIsGraphicToolEditingNewGraphic(document, this)) {
        // Cleared whether or not the box is removed, so a later editing of the same document is
        // not taken for a new box.
        ZNRDocumentSetGraphicToolIsEditingNewGraphic(document, this, false);
        ZNRLayer* layer = graphic->layer();
        ZNRPage* page = layer ? layer->page() : nullptr;
        // A box made by a click into which nothing was typed goes away again.
        if (page && graphic->numberOfStyles() == 0 && empty && !text->isEditingText()) {
            // Keeps the graphic alive across both removals, where the page may drop its own
            // reference. The selection goes first, so it does not name a graphic the page no
            // longer has.
            Ref<ZNRGraphic> keep(graphic);
            page->removeGraphicFromSelection(graphic);
            page->removeGraphic(graphic);
        }
    }
    // Named last: a step that recorded nothing before the removal takes no name.
    if (dirty) {
        // Text emptied by the editing is named as removed, any other change as set. Without an
        // undo manager just the mark is cleared.
        if (UndoManager* undo = document->undoManager())
            KLTSetActionNameWithFormat(undo, QVLocalizedString(empty ? "remove %@ text" : "set %@ text", "Tools"),
                                       graphic->localizedNameForUndo());
        ZNRDocumentSetGraphicToolEditingTextIsDirty(document, this, false);
    }
}

bool QVParagraphTextTool::textViewDoCommandBySelector(TextView* textView, const std::string& selector) {
    // A text box holds lines (an address, a letter's closing): Return starts
    // a new one. Enter on the keypad still ends the editing, as in a field.
    if (selector != "insertNewline:" || !textView) return false;
    Application* app = Application::existing();
    Event* event = app ? app->currentEvent() : nullptr;
    // With no current event, or one that is not a key press, this is false and a new line is
    // inserted.
    const bool enter = event && event->type() == EventType::KeyDown && event->charactersIgnoringModifiers().size() == 1 &&
                       event->charactersIgnoringModifiers()[0] == static_cast<char>(EnterCharacter);
    if (enter) return false;
    // The plain insertNewline: would end the editing in a field editor; this variant puts the line
    // break into the text.
    textView->insertNewlineIgnoringFieldEditor(nullptr);
    return true;
}

void QVParagraphTextTool::textViewDoubleClickedOnToken(TextView*, Object*, unsigned) {
    QVInspectorManager* manager = QVInspectorManager::sharedInspectorManager();
    // The inspector is chosen before the panel appears, so the panel opens on it.
    manager->selectInspectorNamed("Token Formatter Inspector");
    manager->showInspectorPanel(nullptr);
}

UndoManager* QVParagraphTextTool::undoManagerForTextView(TextView* textView) {
    // Typing is undone through the window's own text undo manager, not the document's. Its steps
    // are dropped when the editing ends, and the document's undo then shows the change under one
    // name.
    QVTextEditingWindow* window = textView ? QVTextEditingWindow::of(textView->window()) : nullptr;
    return window ? window->editTextUndoManager() : nullptr;
}

void QVParagraphTextTool::updateGraphicFieldEditorFrameOrigin(ZNRGraphic* graphic, TextView* fieldEditor) {
    // Moving the field editor can post a frame change that leads back here; the flag stops that
    // second pass.
    if (isUpdatingFrame_) return;
    ZNRShape* text = editableText(graphic);
    if (!text) return;
    isUpdatingFrame_ = true;
    text->updateFieldEditorFrameOrigin(fieldEditor);
    isUpdatingFrame_ = false;
}

void QVParagraphTextTool::graphicDidRelocateText(Notification* notification) {
    auto* graphic = notification ? dynamicCast<ZNRGraphic>(notification->object()) : nullptr;
    ZNRDocument* document = graphic ? graphic->document() : nullptr;
    // A graphic that belongs to no document is ignored, since the field editor to move is found
    // through the document.
    if (document) updateGraphicFieldEditorFrameOrigin(graphic, dynamicCast<TextView>(document->currentFieldEditor()));
}
