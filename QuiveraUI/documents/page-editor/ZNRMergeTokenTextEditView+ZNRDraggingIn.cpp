/*
 * Decides what a drag over the in-place text editor may do and carries out the drop. Entering and
 * moving share one decision, which either names an operation or answers with the undecided marker,
 * and the text view is then asked instead. Performing a drop first records the selection and
 * raises a flag, both kept with the pasteboard code, so that a font or colour read during the drop
 * restyles the recorded text. Other drops go on to the text view.
 */
#include "QuiveraUI/documents/page-editor/ZNRMergeTokenTextEditView+ZNRDraggingIn.h"

#include "QuiveraUI/documents/page-editor/ZNRMergeTokenTextEditView+ZNRPasteboard.h"

#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextEditView.h"
#include "appkit/DragOperation.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runtime/Category.h"

using namespace ns;

unsigned ZNRMergeTokenTextEditViewDraggingEnteredOrUpdated(ZNRMergeTokenTextEditView* view,
                                                           DraggingInfo* info) {
    Pasteboard* pasteboard = info ? info->draggingPasteboard() : nullptr;
    if (!pasteboard) return ZNRDragOperationUndecided;
    // The type found is the first in the editor's list that the pasteboard holds, so a drag
    // offering both an attributed string and a font counts as an attributed string and is left to
    // the text view.
    std::string type =
        pasteboard->availableTypeFromArray(ZNRMergeTokenTextEditViewReadablePasteboardTypes(view));
    if (type == KLTFontPasteboardType) return DragOperationCopy;
    if (type == QuiveraEngineMergeTokenPasteboardType) {
        Ref<ZNRMergeToken> token = ZNRMergeToken::mergeTokenFromPasteboard(pasteboard);
        // DragOperationNone is a final refusal, unlike the undecided marker, which would let the
        // text view accept the token. A token that can't be read falls through to undecided.
        if (token && token->hasImageValueClass()) return DragOperationNone;
    }
    return ZNRDragOperationUndecided;
}

unsigned ZNRMergeTokenTextEditViewDraggingEntered(ZNRMergeTokenTextEditView* view, DraggingInfo* info) {
    unsigned operation = ZNRMergeTokenTextEditViewDraggingEnteredOrUpdated(view, info);
    // The qualified call goes straight to TextView, past any override in the classes between it
    // and the editor.
    return operation == ZNRDragOperationUndecided ? view->TextView::draggingEntered(info) : operation;
}

unsigned ZNRMergeTokenTextEditViewDraggingUpdated(ZNRMergeTokenTextEditView* view, DraggingInfo* info) {
    unsigned operation = ZNRMergeTokenTextEditViewDraggingEnteredOrUpdated(view, info);
    return operation == ZNRDragOperationUndecided ? view->TextView::draggingUpdated(info) : operation;
}

namespace {

// Marks the readings that belong to a drop, so a later paste of a font does
// not restyle text the drop landed on long ago.
struct PerformingDrop {
    PerformingDrop() { ZNRMergeTokenTextEditViewSetPerformingDrop(true); }
    // Being a destructor, this also lowers the flag on the early return for fonts and colours and
    // when an exception passes through.
    ~PerformingDrop() { ZNRMergeTokenTextEditViewSetPerformingDrop(false); }
};

} // namespace

bool ZNRMergeTokenTextEditViewPerformDragOperation(ZNRMergeTokenTextEditView* view, DraggingInfo* info) {
    // Recorded before anything is read, because applyDroppedAttribute takes its range from here
    // while the flag is up.
    ZNRMergeTokenTextEditViewSetPreDragSelectedRange(view->selectedRange());
    PerformingDrop during;
    // Fonts and colours restyle the selection; nothing is inserted at the drop point.
    Pasteboard* pasteboard = info ? info->draggingPasteboard() : nullptr;
    std::string type =
        pasteboard
            ? pasteboard->availableTypeFromArray(ZNRMergeTokenTextEditViewReadablePasteboardTypes(view))
            : "";
    // These two types never reach the text view's own drop handling, so the check for an editable
    // view has to be made here; a read-only editor answers false without reading.
    if (type == KLTFontPasteboardType || type == NSColorPboardType)
        return view->isEditable() && view->readSelection(pasteboard, type);
    return view->TextView::performDragOperation(info);
}

NS_DEFINE_CATEGORY(ZNRRegisterMergeTokenTextEditViewDraggingIn) {
    Category<ZNRMergeTokenTextEditView>()
        .method("acceptableDragTypes", &ZNRMergeTokenTextEditViewReadablePasteboardTypes)
        .method("_draggingEnteredOrUpdated:", &ZNRMergeTokenTextEditViewDraggingEnteredOrUpdated)
        .method("draggingEntered:", &ZNRMergeTokenTextEditViewDraggingEntered)
        .method("draggingUpdated:", &ZNRMergeTokenTextEditViewDraggingUpdated)
        .method("performDragOperation:", &ZNRMergeTokenTextEditViewPerformDragOperation)
        .method("updateDragTypeRegistration", &ZNRMergeTokenTextEditView::updateDragTypeRegistration)
        .method("dragOperationForDraggingInfo:type:",
                &ZNRMergeTokenTextEditView::dragOperationForDraggingInfo)
        .method("draggingExited:", &ZNRMergeTokenTextEditView::draggingExited)
        .method("concludeDragOperation:", &ZNRMergeTokenTextEditView::concludeDragOperation)
        .method("cleanUpAfterDragOperation", &ZNRMergeTokenTextEditView::cleanUpAfterDragOperation);
}
