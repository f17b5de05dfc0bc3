#pragma once
// The tree editor of expressions: one row per node (the items are the nodes
// themselves, the children their terms; the tree and its root belong to the
// data source, which answers rootExpression and setRootExpression:). A click
// on a token's arrow opens the node's operation menu; Delete removes the
// selected term and the move commands reorder it within its parent, unless
// the delegate takes those commands (outlineView:deleteBackward:,
// outlineView:moveBackward:, outlineView:moveForward:). Every reload is told
// to the delegate (outlineViewDidReloadData:). The drop rules answer the data
// source's drop messages: it reads the expression from the pasteboard and
// passes it on with the proposed item and child index.
#include "appkit/DragOperation.h"
#include "appkit/OutlineView.h"

class KLTExpression;

class NS_EXPORT KLTExpressionOutlineView : public ns::OutlineView {
    NS_OBJECT(KLTExpressionOutlineView, ns::OutlineView)
    static void describeClass(ns::ClassBuilder<KLTExpressionOutlineView>& b);

    // Fills an empty pop-up cell of the "options" column with the value classes.
    void awakeFromNib();
    void didReloadData();
    void reloadData() override;
    void reloadItem(ns::Object* item, bool children = false);

    void mouseDown(ns::Event* event) override;
    void keyDown(ns::Event* event) override;
    void deleteBackward(ns::Object* sender);
    void deleteBackward();
    void moveBackward(ns::Object* sender);
    void moveForward(ns::Object* sender);
    void moveBackward();
    void moveForward();
    // Taken, so that these keys neither move the selection nor beep.
    void moveToBeginningOfParagraph(ns::Object*) {}
    void moveToEndOfParagraph(ns::Object*) {}

    // Drop rules.
    ns::DragOperation validateExpressionDrop(KLTExpression* expression, ns::Object* item, int childIndex,
                                             bool internal) const;
    bool acceptExpressionDrop(KLTExpression* expression, ns::Object* item, int childIndex, bool internal);

protected:
    KLTExpressionOutlineView() = default;
    explicit KLTExpressionOutlineView(ns::Rect frame) : OutlineView(frame) {}

private:
    // The command's delegate message, when the delegate answers it.
    bool delegateTakes(const char* selector, ns::Object* sender);
    void moveSelectedTerm(bool forward);
    // The row of the outline column's cell under `point`, or -1.
    int outlineCellRowAtPoint(ns::Point point, ns::Rect* frame) const;
};
