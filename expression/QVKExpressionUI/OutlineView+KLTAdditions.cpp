/*
 * Finds an item's parent for the edits and drops of the expression outline, and enters the same
 * lookup in the outline view class's method table.
 */
#include "QVKExpressionUI/OutlineView+KLTAdditions.h"

#include "appkit/OutlineView.h"
#include "appkit/SelectorCall.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"

namespace {
ns::Ref<ns::Object> parentOfItem(ns::OutlineView* outline, ns::Object* item) {
    return KLTOutlineViewParentOfItem(outline, item);
}
} // namespace

ns::Ref<ns::Object> KLTOutlineViewParentOfItem(ns::OutlineView* outline, ns::Object* item) {
    if (!outline || !item) return nullptr;
    ns::Object* delegate = outline->delegate();
    if (delegate && delegate->respondsToSelector(ns::SEL("outlineView:parentOfItem:"))) {
        ns::Ref<ns::Object> answer;
        ns::sendWithArguments(delegate, ns::SEL("outlineView:parentOfItem:"), {outline, item}, &answer);
        // The delegate's answer is final: a null from it does not lead to the search by rows.
        return answer;
    }
    int row = outline->rowForItem(item);
    if (row < 0) return nullptr;
    int level = outline->levelForRow(row);
    // The nearest row above that is one level up is the parent. With levels 0, 1, 2, 2, row 3
    // passes row 2 and stops at row 1; level 0 seeks -1 and finds none.
    for (int above = row - 1; above >= 0; --above)
        if (outline->levelForRow(above) == level - 1) return ns::Ref<ns::Object>(outline->itemAtRow(above));
    return nullptr;
}

NS_DEFINE_CATEGORY(KLTRegisterOutlineViewAdditions) {
    ns::Category<ns::OutlineView>().method("parentOfItem:", &parentOfItem);
}
