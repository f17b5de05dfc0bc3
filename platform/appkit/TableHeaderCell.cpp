/*
 * Draws one column title: background first, then the two edge lines, then either the picture or
 * the text, so that the content lies on top.
 */
#include "appkit/TableHeaderCell.h"

#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(TableHeaderCell, "NSTableHeaderCell")

void TableHeaderCell::describeClass(ClassBuilder<TableHeaderCell>&) {}

TableHeaderCell::TableHeaderCell(const std::string& text) : TextFieldCell(text) {
    setBezeled(false);
    setBordered(false);
    setEditable(false);
}

void TableHeaderCell::drawWithFrame(Rect frame, View* view) {
    Color::headerColor()->setFill();
    RectFill(frame);
    Color::gridColor()->setFill();
    // Both lines lie inside the frame, so headers side by side do not draw over each other: a
    // frame from 0 to 100 has its line from 99 to 100.
    RectFill(MakeRect(MaxX(frame) - 1, frame.origin.y, 1, frame.size.height));
    RectFill(MakeRect(frame.origin.x, MaxY(frame) - 1, frame.size.width, 1));
    // A header may show a picture in place of a title (a column of switches).
    if (image() && stringValue().empty()) {
        drawImage(imageRectForBounds(InsetRect(frame, 1, 1)));
        return;
    }
    // A cell with both a title and a picture comes here, as the picture alone is drawn only when
    // the title is empty.
    drawInteriorWithFrame(InsetRect(frame, 3, 1), view);
}

} // namespace ns
