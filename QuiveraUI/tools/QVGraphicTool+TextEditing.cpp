// The graphic tool as the in-place field editor's delegate: it keeps the
// editor placed over the graphic whose text it edits, repaints what a
// shrinking editor leaves behind, notes that the text changed, and gives the
// keyboard back to the page view when the graphic ends editing by itself.
#include "QuiveraUI/tools/QVGraphicTool.h"

#include "QuiveraUI/tools/ZNRDocument+QVGraphicTool.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QVKFoundation/KLTDelayedPerformer.h"

#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

namespace {

// A missing notification, a sender that is not a TextView or an editor outside a page view all
// come out of these helpers as a null document, so fieldEditorFrameChanged and textDidChange test
// only the document.
TextView* fieldEditorOf(Notification* notification) {
    return notification ? dynamicCast<TextView>(notification->object()) : nullptr;
}

// Only the direct superview counts; an editor nested deeper in a page view gives null.
ZNRPageView* pageViewOf(TextView* fieldEditor) {
    return fieldEditor ? dynamicCast<ZNRPageView>(fieldEditor->superview()) : nullptr;
}

ZNRDocument* documentOf(TextView* fieldEditor) {
    ZNRPageView* view = pageViewOf(fieldEditor);
    return view ? view->document() : nullptr;
}

} // namespace

void QVGraphicTool::registerTextEditingMethods(ClassBuilder<QVGraphicTool>& b) {
    NS_METHODS(b, fieldEditorFrameChanged, textShouldBeginEditing, textShouldEndEditing, textDidBeginEditing,
               textDidChange, graphicWillEndEditingText)
        .method("updateGraphic:fieldEditorFrameOrigin:", &QVGraphicTool::updateGraphicFieldEditorFrameOrigin)
        .method("fieldEditor:frameChangedForGraphic:inPageView:", &QVGraphicTool::fieldEditorFrameChangedForGraphic);
}

void QVGraphicTool::fieldEditorFrameChangedForGraphic(TextView* fieldEditor, ZNRGraphic* graphic, ZNRPageView* view) {
    ZNRDocument* document = view ? view->document() : nullptr;
    if (!fieldEditor || !document) return;
    // The frame recorded at the previous change has to be read before the setter below overwrites
    // it.
    const Rect stored = ZNRDocumentGraphicToolEditingGraphicOriginalFrame(document, this);
    const Rect frame = fieldEditor->frame();
    // A growing editor covers what it changed; a shrinking one uncovers page.
    if (stored.size.width > frame.size.width || stored.size.height > frame.size.height) {
        // The union also covers an editor that shrank on one axis and grew or moved on the other.
        // With a stored frame of 200 by 40 and a new one of 200 by 25 at the same origin, the full
        // 200 by 40 is repainted.
        const Rect uncovered = IntegralRect(UnionRect(stored, frame));
        if (View::focusView() == fieldEditor) {
            // Marking the page while the editor draws would be lost with that draw.
            KLTDelayedPerformer::performerFor(view, 0, {NSDefaultRunLoopMode, NSEventTrackingRunLoopMode})
                ->performSelector("setNeedsDisplayInRect:", toObject(uncovered).get());
        } else {
            view->setNeedsDisplayInRect(uncovered);
        }
    }
    // Recorded after growth too, so the next change is compared with the latest frame, and before
    // the hook, so a subclass that resizes the editor there is not measured against the older one.
    ZNRDocumentSetGraphicToolEditingGraphicOriginalFrame(document, this, frame);
    updateGraphicFieldEditorFrameOrigin(graphic, fieldEditor);
}

void QVGraphicTool::fieldEditorFrameChanged(Notification* notification) {
    TextView* fieldEditor = fieldEditorOf(notification);
    ZNRDocument* document = documentOf(fieldEditor);
    if (!document) return;
    fieldEditorFrameChangedForGraphic(fieldEditor, document->editingGraphic(), pageViewOf(fieldEditor));
}

void QVGraphicTool::textDidChange(Notification* notification) {
    TextView* fieldEditor = fieldEditorOf(notification);
    ZNRDocument* document = documentOf(fieldEditor);
    if (!document) return;
    // An editor that allows undo leaves the graphic untouched here and only sets the dirty flag.
    // Without undo a shape takes the editor's text at each change, and other kinds of graphic are
    // skipped.
    if (fieldEditor->allowsUndo()) {
        ZNRDocumentSetGraphicToolEditingTextIsDirty(document, this, true);
        document->postDidChangeSelectionNotificationWithUserInfo(nullptr);
    } else if (auto* shape = dynamicCast<ZNRShape>(document->editingGraphic())) {
        shape->setEditedAttributedString(fieldEditor->textStorage());
    }
}

// The sender is the graphic, not the editor, so the editor is found through the graphic's
// document.
void QVGraphicTool::graphicWillEndEditingText(Notification* notification) {
    auto* graphic = notification ? dynamicCast<ZNRGraphic>(notification->object()) : nullptr;
    ZNRDocument* document = graphic ? graphic->document() : nullptr;
    auto* fieldEditor = document ? dynamicCast<TextView>(document->currentFieldEditor()) : nullptr;
    Window* window = fieldEditor ? fieldEditor->window() : nullptr;
    // If something else already holds the keyboard, it keeps it.
    if (window && window->firstResponder() == fieldEditor) window->makeFirstResponder(fieldEditor->superview());
}
