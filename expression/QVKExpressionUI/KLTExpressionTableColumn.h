#pragma once
// A column whose rows may each need a different cell (a token for inner
// nodes, an editable text field for a leaf): it asks its table's delegate
// for each row's cell (tableView:tableColumn:dataCellForRow:, else
// outlineView:tableColumn:dataCellForRow:) and falls back to its own data cell.
#include "appkit/TableColumn.h"

class NS_EXPORT KLTExpressionTableColumn : public ns::TableColumn {
    NS_OBJECT(KLTExpressionTableColumn, ns::TableColumn)
    static void describeClass(ns::ClassBuilder<KLTExpressionTableColumn>& b);

    static ns::Ref<KLTExpressionTableColumn> withIdentifier(ns::Object* identifier) {
        return ns::make<KLTExpressionTableColumn>(identifier);
    }
    ns::Cell* dataCellForRow(int row) const override;

protected:
    KLTExpressionTableColumn() = default;
    explicit KLTExpressionTableColumn(ns::Object* identifier) : TableColumn(identifier) {}

private:
    // The delegate's last answer, kept until the next one so that a cell the
    // delegate made for the call outlives it.
    mutable ns::Ref<ns::Cell> rowCell_;
};
