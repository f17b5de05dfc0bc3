// The builder's eight drag wells: each hands out a fresh node of its kind,
// inside the program only, and takes no drops.
#include "QVExpressionMergeTokenSource.h"

#include "QVKExpression/KLTArrayOperationExpression.h"
#include "QVKExpression/KLTBinaryOperationExpression.h"
#include "QVKExpression/KLTConstantValueExpression.h"
#include "QVKExpression/KLTDateOperationExpression.h"
#include "QVKExpression/KLTExpression.h"
#include "QVKExpression/KLTKeyPathValueExpression.h"
#include "QVKExpression/KLTNamedConstantExpression.h"
#include "QVKExpression/KLTStringConcatenationExpression.h"
#include "QVKExpression/KLTUnaryOperationExpression.h"
#include "QVKExpressionUI/KLTDragExpressionCell.h"
#include "QVKExpressionUI/KLTExpression+UI.h"
#include "QVKExpressionUI/KLTExpressionDragWell.h"
#include "appkit/Pasteboard.h"
#include "foundation/values/Array.h"

using namespace ns;

namespace {

// The wells' node classes, in the order of the wells.
Class* dragWellExpressionClass(int index) {
    // The order must match wells_, since an index into one is used for the other.
    Class* const classes[] = {
        KLTConstantValueExpression::classObject(),   KLTKeyPathValueExpression::classObject(),
        KLTBinaryOperationExpression::classObject(), KLTUnaryOperationExpression::classObject(),
        KLTArrayOperationExpression::classObject(),  KLTDateOperationExpression::classObject(),
        KLTStringConcatenationExpression::classObject(), KLTNamedConstantExpression::classObject(),
    };
    // The bounds check lets callers pass on the -1 of indexOfWell and get null back.
    return index >= 0 && index < 8 ? classes[index] : nullptr;
}

// Each call asks the class for a new expression, so a node dropped into a tree is not shared with
// the well or with an earlier drag.
Ref<KLTExpression> dragWellFreshExpression(int index) {
    Class* cls = dragWellExpressionClass(index);
    return cls ? metaclassCast<KLTExpression>(cls)->expression() : nullptr;
}

} // namespace

// The test of `well` inside the loop condition matters: a null argument would otherwise match the
// first unconnected slot in wells_ and pass for a real well.
int QVExpressionMergeTokenSource::indexOfWell(const KLTDragWell* well) const {
    for (int index = 0; well && index < 8; ++index)
        if (wells_[index].get() == well) return index;
    return -1;
}

void QVExpressionMergeTokenSource::configureExpressionDragWells() {
    // One cell serves as the stamp of every well's picture.
    Ref<KLTDragExpressionCell> stamp = KLTDragExpressionCell::textCell("");
    for (int index = 0; index < 8; ++index) {
        Ref<KLTExpression> fresh = dragWellFreshExpression(index);
        // A well that is not connected, or has no node to show, is passed over and gets neither
        // delegate nor picture.
        if (!wells_[index] || !fresh) continue;
        // The shared cell must receive this well's expression before the picture is taken from it,
        // or the well would show the node of the one before.
        stamp->setExpression(fresh.get());
        wells_[index]->setDelegate(this);
        wells_[index]->setImageFromExpressionCell(stamp.get());
    }
}

Ref<Array> QVExpressionMergeTokenSource::dragWellSendTypes(KLTDragWell*) {
    return Ref<Array>(KLTExpressionPasteboardTypes());
}

// A well outside wells_ has index -1, which gives no node, so the drag is refused before anything
// is written.
bool QVExpressionMergeTokenSource::dragWellSetDataForTypes(KLTDragWell* well, Pasteboard* pasteboard) {
    Ref<KLTExpression> fresh = dragWellFreshExpression(indexOfWell(well));
    if (!fresh || !pasteboard) return false;
    KLTExpressionWriteToPasteboard(fresh.get(), pasteboard);
    return true;
}

// The empty list names no type a well would take; dragWellGetDataForTypes backs this up by
// answering false.
Ref<Array> QVExpressionMergeTokenSource::dragWellReceiveTypes(KLTDragWell*) {
    return Array::withStrings({});
}

unsigned QVExpressionMergeTokenSource::dragWellDragOperation(KLTDragWell*, DraggingInfo*) {
    return DragOperationCopy;
}

bool QVExpressionMergeTokenSource::dragWellGetDataForTypes(KLTDragWell*, Pasteboard*) {
    return false;
}

// The mask is copy for a known well and a local drag, and none for an unknown well or a drag to
// another program.
unsigned QVExpressionMergeTokenSource::dragWellDraggingSourceOperationMaskForLocal(KLTDragWell* well, bool local) {
    return local && indexOfWell(well) >= 0 ? DragOperationCopy : DragOperationNone;
}
