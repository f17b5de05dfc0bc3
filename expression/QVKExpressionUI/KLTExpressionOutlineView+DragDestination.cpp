// The drop rules of the expression outline: a node dropped onto a node takes
// its place (a new node from outside wraps, or takes over the definition of,
// what it was dropped on); one dropped between a node's children becomes a
// term there, while the node has room.
#include "QVKExpression/KLTExpression.h"
#include "QVKExpressionUI/KLTExpressionOutlineView.h"
#include "QVKExpressionUI/OutlineView+KLTAdditions.h"

namespace {
bool isFull(const KLTExpression* node) {
    return node->numberOfTerms() >= node->maximumNumberOfTerms();
}
} // namespace

ns::DragOperation KLTExpressionOutlineView::validateExpressionDrop(KLTExpression* expression,
                                                                   ns::Object* item, int childIndex,
                                                                   bool internal) const {
    auto* node = ns::dynamicCast<KLTExpression>(item);
    if (!expression || !node) return ns::DragOperationNone;
    if (childIndex != ns::OutlineViewDropOnItemIndex && isFull(node)) return ns::DragOperationNone;
    return internal ? ns::DragOperationMove : ns::DragOperationCopy;
}

bool KLTExpressionOutlineView::acceptExpressionDrop(KLTExpression* expression, ns::Object* item,
                                                    int childIndex, bool internal) {
    ns::Ref<KLTExpression> dropped(expression);
    ns::Ref<KLTExpression> node(ns::dynamicCast<KLTExpression>(item));
    ns::Object* source = dataSource();
    if (!dropped || !node || !source || !source->respondsToSelector(ns::SEL("rootExpression")) ||
        !source->respondsToSelector(ns::SEL("setRootExpression:")))
        return false;
    // A node dragged within the tree onto or into its own subtree would have
    // to contain itself; the model refuses that, so the drop is refused here.
    if (dropped->containsExpression(node.get())) return false;

    if (childIndex == ns::OutlineViewDropOnItemIndex) {
        ns::Ref<KLTExpression> parent =
            ns::dynamicCast<KLTExpression>(KLTOutlineViewParentOfItem(this, node.get()));
        ns::Ref<KLTExpression> old =
            parent ? node
                   : ns::dynamicCast<KLTExpression>(source->performSelector(ns::SEL("rootExpression")));
        std::string definition = old ? old->expressionDefinition() : std::string();
        if (parent) {
            unsigned index = parent->indexOfTerm(node.get());
            if (index >= parent->numberOfTerms()) return false;
            parent->replaceTerm(index, dropped.get());
        } else {
            source->performSelector(ns::SEL("setRootExpression:"), dropped.get());
        }
        if (!internal) {
            if (dropped->numberOfTerms() > 0) {
                if (old) dropped->replaceTerm(0, old.get());
            } else if (dropped->canSetExpressionDefinition() && !definition.empty()) {
                dropped->setExpressionDefinition(definition);
            }
        }
        if (parent)
            reloadItem(parent.get(), true);
        else
            reloadData();
        expandItem(dropped.get(), true);
        return true;
    }

    if (childIndex < 0 || isFull(node.get()) || unsigned(childIndex) > node->numberOfTerms()) return false;
    node->insertTerm(dropped.get(), unsigned(childIndex));
    reloadItem(node.get(), true);
    expandItem(dropped.get(), true);
    return true;
}
