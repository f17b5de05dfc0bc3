/*
 * Picks the cell for a row by asking the table's delegate, trying the table view message before
 * the outline view one. The delegate's cell is held in rowCell_, so the returned pointer should be
 * used before the next row is asked for.
 */
#include "QVKExpressionUI/KLTExpressionTableColumn.h"

#include "appkit/SelectorCall.h"
#include "appkit/TableView.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTExpressionTableColumn)

void KLTExpressionTableColumn::describeClass(ns::ClassBuilder<KLTExpressionTableColumn>& b) {
    b.method("dataCellForRow:", &KLTExpressionTableColumn::dataCellForRow);
}

ns::Cell* KLTExpressionTableColumn::dataCellForRow(int row) const {
    ns::TableView* table = tableView();
    ns::Object* delegate = table ? table->delegate() : nullptr;
    if (delegate) {
        for (const char* selector :
             {"tableView:tableColumn:dataCellForRow:", "outlineView:tableColumn:dataCellForRow:"}) {
            if (!delegate->respondsToSelector(ns::SEL(selector))) continue;
            ns::Ref<ns::Object> answer;
            ns::sendWithArguments(
                delegate, ns::SEL(selector),
                {table, const_cast<KLTExpressionTableColumn*>(this), ns::toObject(row).get()}, &answer);
            if (auto* cell = ns::dynamicCast<ns::Cell>(answer.get())) {
                rowCell_ = ns::Ref<ns::Cell>(cell);
                return cell;
            }
            // Only the first message the delegate answers is sent; if its answer is not a cell,
            // the column's own cell is used.
            break;
        }
    }
    return TableColumn::dataCellForRow(row);
}
