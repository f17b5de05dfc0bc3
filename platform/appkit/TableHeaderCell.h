#pragma once
// The title cell at the top of a table column: a text cell drawn on the
// header colour with a line at its right and bottom edges.
#include "appkit/TextFieldCell.h"

namespace ns {

class NS_EXPORT TableHeaderCell : public TextFieldCell {
    NS_OBJECT(TableHeaderCell, TextFieldCell)
    static void describeClass(ClassBuilder<TableHeaderCell>& b);

    void drawWithFrame(Rect frame, View* view) override;
    Ref<Object> copy() const override { return make<TableHeaderCell>(*this); }

protected:
    TableHeaderCell() : TableHeaderCell(std::string{}) {}
    explicit TableHeaderCell(const std::string& text);
    TableHeaderCell(const TableHeaderCell& other) = default;
};

} // namespace ns
