#pragma once
// The merge-token palette's page "Expression Tokens": one token whose value
// is a calculation the user builds in the expression builder window (an
// outline of the expression tree beside eight drag wells, one per kind of
// node). The token is made anew at every revert and every ask, named after
// the expression, and carries its own copy of the tree, so a token placed in
// text keeps its calculation while the builder goes on editing. Tokens of
// other pages dropped into the outline become leaves of the expression. The
// token and leaf classes belong to the engine's expression-token plug-in and
// are reached by name; without it the page offers no token.
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowserCell.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

// Every class the method table's entries take or answer is complete here.
#include "QVKApplication/controls/KLTDragWell.h"
#include "QVKExpression/KLTExpression.h"
#include "QVKExpressionUI/KLTExpressionCell.h"
#include "QVKExpressionUI/KLTExpressionDragWell.h"
#include "QVKExpressionUI/KLTExpressionOutlineView.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "appkit/Cell.h"
#include "appkit/DragOperation.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Matrix.h"
#include "appkit/Pasteboard.h"
#include "appkit/TableColumn.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <string>

class QVExpressionMergeTokenSource : public QVMergeTokenSource {
    NS_OBJECT(QVExpressionMergeTokenSource, QVMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QVExpressionMergeTokenSource>& b);

    // ---- The palette page.
    std::string mergeTokenSourceDisplayName() const override;
    // The bundle's picture at the palette's button size.
    ns::Image* mergeTokenSourceImage() override;
    bool isValidMergeTokenSourceForDocument(ZNRDocument*) override { return true; }
    unsigned numberOfMergeTokens() override { return 0; }
    // A new token of the current expression at each call; nil without the
    // engine's plug-in or without an expression.
    ZNRMergeToken* mergeToken() override;
    void awakeFromNib() override;
    void revert(ns::Object* sender) override;
    void showBuilderWindow(ns::Object* sender);

    // ---- Setting up.
    void configureTokenDragWell();
    void configureExpression();
    void configureOutlineView();
    void configureExpressionDragWells();
    void expressionDidSelectOperation(ns::Notification* notification);
    KLTExpression* rootExpression() const { return expression_.get(); }
    void setRootExpression(KLTExpression* expression);

    // ---- Outlets of the nib.
    NS_OUTLET(ns::Window, builderWindow, setBuilderWindow)
    NS_OUTLET(KLTExpressionOutlineView, outlineView, setOutlineView)
    KLTExpressionDragWell* constantDragWell() const { return wells_[0].get(); }
    void setConstantDragWell(KLTExpressionDragWell* well) { setWell(0, well); }
    KLTExpressionDragWell* keyPathDragWell() const { return wells_[1].get(); }
    void setKeyPathDragWell(KLTExpressionDragWell* well) { setWell(1, well); }
    KLTExpressionDragWell* binaryMathsDragWell() const { return wells_[2].get(); }
    void setBinaryMathsDragWell(KLTExpressionDragWell* well) { setWell(2, well); }
    KLTExpressionDragWell* unaryMathsDragWell() const { return wells_[3].get(); }
    void setUnaryMathsDragWell(KLTExpressionDragWell* well) { setWell(3, well); }
    KLTExpressionDragWell* arrayMathsDragWell() const { return wells_[4].get(); }
    void setArrayMathsDragWell(KLTExpressionDragWell* well) { setWell(4, well); }
    KLTExpressionDragWell* dateDragWell() const { return wells_[5].get(); }
    void setDateDragWell(KLTExpressionDragWell* well) { setWell(5, well); }
    KLTExpressionDragWell* stringDragWell() const { return wells_[6].get(); }
    void setStringDragWell(KLTExpressionDragWell* well) { setWell(6, well); }
    KLTExpressionDragWell* namedConstantDragWell() const { return wells_[7].get(); }
    void setNamedConstantDragWell(KLTExpressionDragWell* well) { setWell(7, well); }
    NS_OUTLET(ns::Matrix, tokenDragMatrix, setTokenDragMatrix)
    NS_OUTLET(QVMergeTokenBrowserCell, tokenDragCell, setTokenDragCell)

    // ---- The drag wells' delegate (group ExpressionDragWellDelegate).
    ns::Ref<ns::Array> dragWellSendTypes(KLTDragWell* well);
    bool dragWellSetDataForTypes(KLTDragWell* well, ns::Pasteboard* pasteboard);
    ns::Ref<ns::Array> dragWellReceiveTypes(KLTDragWell* well);
    unsigned dragWellDragOperation(KLTDragWell* well, ns::DraggingInfo* info);
    bool dragWellGetDataForTypes(KLTDragWell* well, ns::Pasteboard* pasteboard);
    void dragWellDidConcludeDragOperation(KLTDragWell*) {}
    unsigned dragWellDraggingSourceOperationMaskForLocal(KLTDragWell* well, bool local);

    // ---- The outline's data source and delegate (groups OutlineDelegate and OutlineViewDrag).
    // Of the root (nil item) only index 0 exists: any other raises
    // NSInternalInconsistencyException.
    ns::Ref<ns::Object> outlineViewChildOfItem(ns::OutlineView* view, int index, ns::Object* item);
    bool outlineViewIsItemExpandable(ns::OutlineView* view, ns::Object* item);
    int outlineViewNumberOfChildrenOfItem(ns::OutlineView* view, ns::Object* item);
    ns::Ref<ns::Object> outlineViewObjectValue(ns::OutlineView* view, ns::TableColumn* column, ns::Object* item);
    void outlineViewSetObjectValue(ns::OutlineView* view, ns::Object* value, ns::TableColumn* column,
                                   ns::Object* item);
    ns::Ref<ns::Cell> outlineViewDataCellForRow(ns::OutlineView* view, ns::TableColumn* column, int row);
    void outlineViewWillDisplayCell(ns::OutlineView* view, ns::Cell* cell, ns::TableColumn* column,
                                    ns::Object* item);
    ns::Ref<ns::String> outlineViewToolTip(ns::OutlineView* view, ns::Cell* cell, ns::Rect rect,
                                           ns::TableColumn* column, ns::Object* item, ns::Point mouse);
    bool outlineViewShouldEditTableColumn(ns::OutlineView* view, ns::TableColumn* column, ns::Object* item);
    bool outlineViewWriteItemsToPasteboard(ns::OutlineView* view, ns::Array* items, ns::Pasteboard* pasteboard);
    ns::Ref<ns::Array> outlineViewPasteboardTypes() const;
    unsigned outlineViewValidateDrop(ns::OutlineView* view, ns::DraggingInfo* info, ns::Object* item, int index);
    bool outlineViewAcceptDrop(ns::OutlineView* view, ns::DraggingInfo* info, ns::Object* item, int index);
    void outlineViewDidReloadData(ns::OutlineView*) { revert(this); }

protected:
    QVExpressionMergeTokenSource();
    ~QVExpressionMergeTokenSource() override;

private:
    void setWell(int index, KLTExpressionDragWell* well);
    // The index of one of the eight wells, or -1.
    int indexOfWell(const KLTDragWell* well) const;
    // The dragged expression as validation sees it: tokens of the
    // expression-token kind give none.
    ns::Ref<KLTExpression> expressionForValidation(ns::Pasteboard* pasteboard) const;
    // The dragged expression as acceptance reads it.
    ns::Ref<KLTExpression> expressionForAcceptance(ns::Pasteboard* pasteboard) const;

    ns::Ref<ns::Window> builderWindow_;
    ns::Ref<KLTExpressionOutlineView> outlineView_;
    ns::Ref<KLTExpressionDragWell> wells_[8];
    ns::Ref<ns::Matrix> tokenDragMatrix_;
    ns::Ref<QVMergeTokenBrowserCell> tokenDragCell_;
    ns::Ref<KLTExpression> expression_;
    // The last token handed out, kept so the pointer answered stays valid.
    ns::Ref<ZNRMergeToken> token_;
    ns::Ref<ns::Image> sizedImage_;
};
