/*
 * Gives one font to the data cells of a table's columns, skipping columns without a cell, and
 * enters this as methods of the table view class. The size variant first turns a control size into
 * a system font and then takes the same path.
 */
#include "QuiveraUI/styles/controls/TableView+QVDataCellsFont.h"

#include "appkit/Cell.h"
#include "appkit/TableColumn.h"
#include "foundation/runtime/Category.h"

using namespace ns;

void QVTableViewSetDataCellsFont(TableView* table, Font* font) {
    const auto& columns = table->tableColumns();
    for (auto column = columns.rbegin(); column != columns.rend(); ++column)
        if (Cell* cell = (*column)->dataCell()) cell->setFont(font);
}

void QVTableViewSetDataCellsFontSize(TableView* table, ControlSize size) {
    QVTableViewSetDataCellsFont(table, Font::systemFontOfSize(Font::systemFontSizeForControlSize(size)).get());
}

namespace {

// The method entry receives the size as a plain int, which is cast here to the enum.
void tableViewSetDataCellsFontSize(TableView* table, int size) {
    QVTableViewSetDataCellsFontSize(table, static_cast<ControlSize>(size));
}

} // namespace

// Enters "setDataCellsFont:" and "setDataCellsFontSize:".
NS_DEFINE_CATEGORY(QVRegisterTableViewDataCellsFont) {
    Category<TableView>()
        .method("setDataCellsFont:", &QVTableViewSetDataCellsFont)
        .method("setDataCellsFontSize:", &tableViewSetDataCellsFontSize);
}
