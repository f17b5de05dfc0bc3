/*
 * Keeps a row of columns, each with a header cell and template cells, and draws it either as laid
 * out or, during a merge, as printed rows. Edits to the columns and lengths register an undo and
 * end in tileColumns, which places the columns side by side and derives the table's own bounds
 * from them with the top edge held still. The tiling_ flag is shared by the methods that move
 * columns themselves, so that the columns' change notices do not start a second tiling halfway. On
 * a merged print drawStylesAndContents gets the rows from ZNRTableLayOutRows, then their widths
 * from columnWidthsForRows, and hands both to drawRows.
 */
#include "QuiveraEngine/graphics/ZNRTable.h"

#include "QuiveraEngine/graphics/ZNRIteration.h"
#include "QuiveraEngine/graphics/ZNRTableRowLayout.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"

#include "appkit/AffineTransform.h"
#include "appkit/AttributedString.h"
#include "appkit/BezierPath.h"
#include "appkit/GraphicsContext.h"

#include "appkit/Color.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRTable)

void ZNRTable::describeClass(ns::ClassBuilder<ZNRTable>& b) {
    NS_METHODS(b, numberOfColumns, columnAtIndex, indexOfColumn, addColumn, removeColumn, removeSelectedColumn,
               removeAllColumns, sizeToGrid, templateHeight,
               indexOfSelectedColumn, setSelectedColumnWidth, tableColumnAtLocation, selectTableColumnAtLocation,
               interiorBounds, tileColumns, changeHeaderFont, Meta::defaultHeaderStyle, Meta::defaultRowStyle,
               Meta::defaultAlternativeRowStyle)
        .property("columns", &ZNRTable::columnsArray)
        NS_PROPERTIES((selectedColumn, setSelectedColumn), (headerHeight, setHeaderHeight),
                      (rowHeight, setRowHeight), (rowSpacing, setRowSpacing),
                      (alternativeRowSpacing, setAlternativeRowSpacing), (columnSpacing, setColumnSpacing),
                      (roundedRowFills, setRoundedRowFills), (breakActions, setBreakActions),
                      (endOfDataActions, setEndOfDataActions), (headerStyle, setHeaderStyle),
                      (rowStyle, setRowStyle), (alternativeRowStyle, setAlternativeRowStyle))
        .method("addColumn", &ZNRTable::addNewColumn)
        .method("insertColumn:atIndex:", &ZNRTable::insertColumn)
        .method("moveColumnAtIndex:toIndex:", &ZNRTable::moveColumnAtIndex)
        .method("setTableColumn:frameOrigin:", &ZNRTable::setTableColumnFrameOrigin)
        .method("changeDataCellOfType:font:", &ZNRTable::changeDataCellOfTypeFont);
}

ns::Ref<ZNRGraphicStyle> ZNRTable::Meta::defaultHeaderStyle() const {
    return ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedWhite(0.8, 1).get());
}

ns::Ref<ZNRGraphicStyle> ZNRTable::Meta::defaultRowStyle() const {
    return ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedWhite(1, 1).get());
}

ns::Ref<ZNRGraphicStyle> ZNRTable::Meta::defaultAlternativeRowStyle() const {
    return ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedWhite(0.93, 1).get());
}

// With no columns the table has no width, just the height of its template rows, which is also what
// tileColumns gives an empty table.
ZNRTable::ZNRTable() { storeBounds({{0, 0}, {0, templateHeight()}}); }

// The columns are copied one by one, since a column belongs to a single table, while the style
// objects are shared with the other table. The selection is not carried over.
ZNRTable::ZNRTable(const ZNRTable& other)
    : ZNRIteratingContainer(other), headerHeight_(other.headerHeight_), rowHeight_(other.rowHeight_),
      rowSpacing_(other.rowSpacing_), alternativeRowSpacing_(other.alternativeRowSpacing_),
      columnSpacing_(other.columnSpacing_), roundedRowFills_(other.roundedRowFills_),
      breakActions_(other.breakActions_), endOfDataActions_(other.endOfDataActions_),
      headerStyle_(other.headerStyle_), rowStyle_(other.rowStyle_), alternativeRowStyle_(other.alternativeRowStyle_),
      extraHeight_(other.extraHeight_) {
    for (const auto& column : other.columns_) {
        auto copy = ns::dynamicCast<ZNRTableColumn>(column->copy());
        // Set directly rather than through insertColumn, so that making a copy registers no undo
        // and tiles nothing; the columns keep the places they were copied with.
        copy->setContainingGraphic(this);
        columns_.push_back(copy);
    }
}

ns::Ref<ZNRTable> ZNRTable::tableWithColumns(std::size_t count) {
    auto table = ns::make<ZNRTable>();
    for (std::size_t i = 0; i < count; ++i) table->addNewColumn();
    return table;
}

// ---- columns

ns::Ref<ns::Array> ZNRTable::columnsArray() const { return ns::Array::with(columns_); }

ZNRTableColumn* ZNRTable::columnAtIndex(std::size_t index) const {
    if (index >= columns_.size()) ns::raise(ns::NSRangeException, "columnAtIndex: %@ beyond %@", index, columns_.size());
    return columns_[index].get();
}

// Compares by identity, so an equal column of another table is not found. Null gives NotFound too.
std::size_t ZNRTable::indexOfColumn(const ZNRTableColumn* column) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].get() == column) return i;
    return ns::NotFound;
}

// The column must be free: null, a column inside another graphic and one already here all raise.
// The index may equal the count, which appends: a table of three columns takes 0 to 3.
void ZNRTable::insertColumn(ZNRTableColumn* column, std::size_t index) {
    if (!column || column->containingGraphic() || indexOfColumn(column) != ns::NotFound)
        ns::raise(ns::NSInvalidArgumentException, "insertColumn:atIndex: the column belongs to a table already");
    if (index > columns_.size()) ns::raise(ns::NSRangeException, "insertColumn:atIndex: %@ beyond %@", index, columns_.size());
    // The undo closure holds this reference, so that undo and redo pass the same column object
    // back and forth and its own settings survive.
    ns::Ref<ZNRTableColumn> keep(column);
    registerUndo([this, keep] { removeColumn(keep.get()); });
    columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    column->setContainingGraphic(this);
    tileColumns();
}

ZNRTableColumn* ZNRTable::addNewColumn() {
    auto column = ns::make<ZNRTableColumn>();
    addColumn(column.get());
    return column.get();
}

// A column that is not in this table is ignored without an undo step.
void ZNRTable::removeColumn(ZNRTableColumn* column) {
    const std::size_t index = indexOfColumn(column);
    if (index == ns::NotFound) return;
    // Erasing may drop the last reference the table holds, yet the column is still used afterwards
    // to clear its container, so it is kept alive here.
    ns::Ref<ZNRTableColumn> keep(column);
    // Deselecting comes before the removal is registered: undone in reverse order, the column is
    // back in the table before it is selected again.
    if (selected_.get() == column) setSelection(nullptr);
    registerUndo([this, keep, index] { insertColumn(keep.get(), index); });
    columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(index));
    column->setContainingGraphic(nullptr);
    tileColumns();
}

// Taking the last column first means each undo step records an end position, so undoing them in
// reverse appends the columns in their old order.
void ZNRTable::removeAllColumns() {
    while (!columns_.empty()) removeColumn(columns_.back().get());
}

void ZNRTable::removeSelectedColumn() {
    if (ZNRTableColumn* column = selectedColumn()) removeColumn(column);
}

// The target is the index the column has after the move. With A B C D, moving 0 to 2 takes A out
// and inserts it at 2 of B C D, giving B C A D; moving 2 to 0 restores the order, so the undo just
// swaps the two indexes.
void ZNRTable::moveColumnAtIndex(std::size_t from, std::size_t to) {
    if (from >= columns_.size() || to >= columns_.size())
        ns::raise(ns::NSRangeException, "moveColumnAtIndex:toIndex: %@ or %@ beyond %@", from, to, columns_.size());
    if (from == to) return;
    registerUndo([this, from, to] { moveColumnAtIndex(to, from); });
    // This reference keeps the column alive between the erase and the insert.
    ns::Ref<ZNRTableColumn> column = columns_[from];
    columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(from));
    columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(to), column);
    tileColumns();
}

// ---- selection

void ZNRTable::setSelection(ZNRTableColumn* column) {
    // Null means no selection. Whether the column belongs to the table is not checked here;
    // setSelectedColumn does that before calling.
    if (column == selected_.get()) return;
    ns::Ref<ZNRTableColumn> old(selected_.get());
    registerUndo([this, old] { setSelection(old.get()); });
    selected_ = column;
    // The page marks the selected column.
    setNeedsDisplay();
}

void ZNRTable::setSelectedColumn(ZNRTableColumn* column) {
    // A column of another table leaves the selection as it is, while null goes on and clears it.
    if (column && indexOfColumn(column) == ns::NotFound) return;
    setSelection(column);
}

// A component that is not a column turns into null in the cast and so clears the selection.
void ZNRTable::setSelectedComponent(ZNRGraphic* component) {
    setSelectedColumn(ns::dynamicCast<ZNRTableColumn>(component));
}

bool ZNRTable::selectNextComponent() {
    if (columns_.empty()) return false;
    // Goes round at the end: with three columns, index 2 leads to (2 + 1) % 3 = 0. Without a
    // selection it starts at the first column.
    const std::size_t index = indexOfSelectedColumn();
    setSelectedColumn(columns_[index == ns::NotFound ? 0 : (index + 1) % columns_.size()].get());
    return true;
}

bool ZNRTable::selectPreviousComponent() {
    if (columns_.empty()) return false;
    // With no selection or the first column selected it goes to the last one. Index 0 needs its
    // own test because the index is unsigned and 0 - 1 would wrap to a huge number.
    const std::size_t index = indexOfSelectedColumn();
    setSelectedColumn(columns_[index == ns::NotFound || index == 0 ? columns_.size() - 1 : index - 1].get());
    return true;
}

void ZNRTable::setSelectedColumnWidth(float width) {
    ZNRTableColumn* column = selectedColumn();
    // Infinite and not-a-number widths are dropped before the clamp to 1, as a single one would
    // spoil the x position of the columns further right when they are tiled.
    if (!column || !std::isfinite(width)) return;
    ns::Rect b = column->bounds();
    column->setBounds({b.origin, {std::max(width, 1.0f), b.size.height}});
}

// Gives null in the spacing between two columns as well as outside the table, so
// selectTableColumnAtLocation clears the selection there.
ZNRTableColumn* ZNRTable::tableColumnAtLocation(ns::Point location) const {
    for (const auto& column : columns_)
        if (ns::PointInRect(location, column->bounds())) return column.get();
    return nullptr;
}

void ZNRTable::selectTableColumnAtLocation(ns::Point location) { setSelectedColumn(tableColumnAtLocation(location)); }

// Asks just the selected column, so a cell can be reached only after its column has been selected.
ZNRGraphic* ZNRTable::componentAtLocation(ns::Point location) const {
    ZNRTableColumn* column = selectedColumn();
    return column ? column->componentAtLocation(location) : nullptr;
}

// ---- layout

void ZNRTable::setTableColumnFrameOrigin(ZNRTableColumn* column, ns::Point origin) {
    // The order changes here but nothing is tiled: the column stays at the origin given, even
    // between two slots, until the next tileColumns puts it in line.
    const std::size_t index = indexOfColumn(column);
    if (index == ns::NotFound) ns::raise(ns::NSInvalidArgumentException, "setTableColumn:frameOrigin: not a column of this table");
    // Without the flag the column's change notice could reach tileColumns, which would pull it
    // straight back to its old slot.
    tiling_ = true;
    column->setOrigin(origin);
    tiling_ = false;
    // The column goes where its middle now lies among the others.
    const float middle = origin.x + column->width() / 2;
    // Counts the other columns whose middle lies further left, which is already the index after
    // the column is taken out. With three columns 100 wide at 0, 100 and 200, dragging the first
    // to 120 puts its middle at 170; of the middles 150 and 250 one is less, so it goes to index
    // 1.
    std::size_t place = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (i != index && columns_[i]->bounds().origin.x + columns_[i]->width() / 2 < middle) ++place;
    if (place != index) {
        registerUndo([this, place, index] { moveColumnAtIndex(place, index); });
        ns::Ref<ZNRTableColumn> keep = columns_[index];
        columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(index));
        columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(place), keep);
    }
}

void ZNRTable::tileColumns() {
    // Setting a column's bounds below can come back here through containedGraphicDidChange, and
    // methods that change several columns set the flag to tile once at the end.
    if (tiling_) return;
    tiling_ = true;
    const ns::Rect box = bounds();
    // The height is always worked out anew, from the template rows and the extra room below them,
    // and is not taken from the present bounds.
    const float height = templateHeight() + extraHeight_;
    float x = box.origin.x;
    for (const auto& column : columns_) {
        // The y axis points up, so the top edge stays put by lowering the origin. A box at y 100
        // and 60 high has its top at 160; grown to 80 it gets y 80 and the same top.
        column->setBounds({{x, box.origin.y + box.size.height - height}, {column->width(), height}});
        column->tileCells(headerHeight(), rowHeight_, rowSpacing_);
        x += column->width() + columnSpacing_;
    }
    // The loop adds spacing after the last column too, which comes off again here. Widths 50 and
    // 70 with spacing 5 from x 0 end at 130, so the table is 125 wide.
    const float width = columns_.empty() ? 0 : x - columnSpacing_ - box.origin.x;
    storeBounds({{box.origin.x, box.origin.y + box.size.height - height}, {width, height}});
    tiling_ = false;
}

void ZNRTable::containedGraphicDidChange(ZNRGraphic* graphic) {
    // A column that changed width moves its neighbours.
    tileColumns();
    // Called after the tiling, so the base class works with the table's settled bounds.
    ZNRGraphic::containedGraphicDidChange(graphic);
}

// Takes the change in three steps: move, then width, then height. The columns decide the width and
// the template rows set a least height, so the resulting bounds can differ from those asked for.
void ZNRTable::setBounds(ns::Rect bounds) {
    const ns::Rect old = this->bounds();
    if (bounds.origin != old.origin) moveBy({bounds.origin.x - old.origin.x, bounds.origin.y - old.origin.y});
    // Widths are the columns': a new width is shared out in proportion.
    if (bounds.size.width != old.size.width && old.size.width > 0 && !columns_.empty()) {
        // Spacing does not stretch, so it is left out of both widths. Two columns of 100 with
        // spacing 10 asked to go from 210 to 410 get (410 - 10) / (210 - 10) = 2, so 200 each and
        // 410 in all. The floor of 1 keeps the divisor above zero.
        const float spacing = columnSpacing_ * (columns_.size() - 1);
        const float scale = std::max(bounds.size.width - spacing, 1.0f) / std::max(old.size.width - spacing, 1.0f);
        // Tiling between two columns would work with widths only partly scaled, so it waits until
        // the loop is done.
        tiling_ = true;
        for (const auto& column : columns_) {
            ns::Rect b = column->bounds();
            column->setBounds({b.origin, {b.size.width * scale, b.size.height}});
        }
        tiling_ = false;
        tileColumns();
    }
    // The bounds are read afresh, since the steps above may have moved and tiled the table
    // already.
    if (bounds.size.height != this->bounds().size.height && std::isfinite(bounds.size.height)) {
        // The top edge follows the bounds asked for; the template rows are the
        // least height, which a shorter table grows downwards to, as the page reads.
        setExtraHeight(std::max(bounds.size.height - templateHeight(), 0.0f));
        // With template rows of 60, a height of 100 leaves 40 extra, while 50 leaves none and the
        // table stays 60 high. The present height is stored just to put the top edge where it was
        // asked for; tileColumns then sets the real height downwards from that edge.
        const ns::Rect now = this->bounds();
        const float top = bounds.origin.y + bounds.size.height;
        storeBounds({{now.origin.x, top - now.size.height}, now.size});
        tileColumns();
    }
}

void ZNRTable::setExtraHeight(float height) {
    // Merely records the value: the caller must tile afterwards for the table to take its new
    // height.
    if (height == extraHeight_) return;
    const float old = extraHeight_;
    const ns::Rect box = bounds();
    // The old box is restored along with the extra height, because tiling alone would keep
    // whatever top edge the table has by then. The width is taken as it is at that moment, since
    // it comes from the columns.
    registerUndo([this, old, box] {
        setExtraHeight(old);
        storeBounds({box.origin, {bounds().size.width, box.size.height}});
        tileColumns();
    });
    extraHeight_ = height;
}

void ZNRTable::sizeToGrid() {
    const ns::Rect box = bounds();
    // Snaps the top right corner to the grid and keeps the origin. The size is held to at least 1
    // in case the grid point falls on the origin or beyond it.
    const ns::Point corner = gridPoint({ns::MaxX(box), ns::MaxY(box)});
    const ns::Size size{std::max(corner.x - box.origin.x, 1.0f), std::max(corner.y - box.origin.y, 1.0f)};
    if (size != box.size) setBounds({box.origin, limitedSizeWithSize(size)});
}

void ZNRTable::moveBy(ns::Point delta) {
    if (delta.x == 0 && delta.y == 0) return;
    // The columns move before the table's own bounds do; a tiling in between would place them back
    // at the old origin.
    tiling_ = true;
    for (const auto& column : columns_) column->moveBy(delta);
    tiling_ = false;
    const ns::Rect old = bounds();
    registerUndo([this, old] { storeBounds(old); });
    storeBounds(ns::OffsetRect(old, delta.x, delta.y));
}

// ---- measures and styles

void ZNRTable::setMeasure(float ZNRTable::*field, float value) {
    // Negative, infinite and not-a-number values become 0 before the comparison, so setting -5 on
    // a length of 0 is no change and registers nothing.
    value = std::isfinite(value) && value > 0 ? value : 0;
    if (this->*field == value) return;
    const float old = this->*field;
    // The member pointer goes into the closure, so one setter serves the five lengths and an undo
    // passes through it too, tiling the table again.
    registerUndo([this, field, old] { setMeasure(field, old); });
    this->*field = value;
    tileColumns();
}

// The stored height is a minimum. With 20 stored and a heading that needs 31.2, headingsHeight
// rounds up to 32 and the header becomes 32 high.
float ZNRTable::headerHeight() const {
    // A header row of no height is hidden, headings and all.
    return headerHeight_ > 0 ? std::max(headerHeight_, headingsHeight()) : 0;
}

float ZNRTable::headingsHeight() const {
    float tallest = 0;
    for (const auto& column : columns_) {
        ZNRTableCell* header = column->header();
        ns::AttributedString* text = header ? header->attributedString() : nullptr;
        if (!text || text->length() == 0 || column->width() <= 0) continue;
        // The very large height lets the heading wrap to as many lines as the column's width asks
        // for. Narrowing a column can therefore make the header higher.
        const ns::Rect lines =
            text->boundingRectWithSize({column->width(), 1e6f}, ns::StringDrawingUsesLineFragmentOrigin);
        tallest = std::max(tallest, std::ceil(lines.size.height));
    }
    return tallest;
}

void ZNRTable::setHeaderHeight(float value) { setMeasure(&ZNRTable::headerHeight_, value); }
void ZNRTable::setRowHeight(float value) { setMeasure(&ZNRTable::rowHeight_, value); }
void ZNRTable::setRowSpacing(float value) { setMeasure(&ZNRTable::rowSpacing_, value); }
void ZNRTable::setAlternativeRowSpacing(float value) { setMeasure(&ZNRTable::alternativeRowSpacing_, value); }
void ZNRTable::setColumnSpacing(float value) { setMeasure(&ZNRTable::columnSpacing_, value); }

void ZNRTable::setRoundedRowFills(bool flag) {
    if (flag == roundedRowFills_) return;
    registerUndo([this, flag] { setRoundedRowFills(!flag); });
    roundedRowFills_ = flag;
}

void ZNRTable::setBreakActions(int actions) {
    if (actions == breakActions_) return;
    const int old = breakActions_;
    registerUndo([this, old] { setBreakActions(old); });
    breakActions_ = actions;
}

void ZNRTable::setEndOfDataActions(int actions) {
    if (actions == endOfDataActions_) return;
    const int old = endOfDataActions_;
    registerUndo([this, old] { setEndOfDataActions(old); });
    endOfDataActions_ = actions;
}

void ZNRTable::setNamedStyle(ns::Ref<ZNRGraphicStyle> ZNRTable::*field, ZNRGraphicStyle* style) {
    // Compares the objects, not their contents, so an equal but separate style is still a change.
    // Null is allowed and leaves that band without a fill.
    if ((this->*field).get() == style) return;
    ns::Ref<ZNRGraphicStyle> old = this->*field;
    registerUndo([this, field, old] { setNamedStyle(field, old.get()); });
    this->*field = ns::Ref<ZNRGraphicStyle>(style);
}

void ZNRTable::setHeaderStyle(ZNRGraphicStyle* style) { setNamedStyle(&ZNRTable::headerStyle_, style); }
void ZNRTable::setRowStyle(ZNRGraphicStyle* style) { setNamedStyle(&ZNRTable::rowStyle_, style); }
void ZNRTable::setAlternativeRowStyle(ZNRGraphicStyle* style) { setNamedStyle(&ZNRTable::alternativeRowStyle_, style); }

void ZNRTable::changeHeaderFont(ns::Object* sender) {
    for (const auto& column : columns_) column->changeHeaderFont(sender);
}

void ZNRTable::changeDataCellOfTypeFont(int type, ns::Object* sender) {
    for (const auto& column : columns_) column->changeDataCellOfTypeFont(type, sender);
}

// ---- drawing, gatherers, names

void ZNRTable::drawContents() const {
    for (const auto& column : columns_)
        column->draw();
}

std::size_t ZNRTable::numberOfCopiesForItems(const ZNRMergePageSet::Items& items) const {
    // One entry per print. Drawing makes the same call with the same items and picks its entry by
    // the continuation number, so the two must keep using the same layout.
    return ZNRTableLayOutRows(*this, items).size();
}

void ZNRTable::fillRow(ZNRGraphicStyle* style, ns::Rect row) const {
    if (!style) return;
    // The radius never passes half the row's height: a row 20 high gets 4, one 6 high gets 3.
    // Without rounding it is 0, a plain rectangle.
    const float radius = roundedRowFills_ ? std::min(4.0f, row.size.height / 2) : 0;
    style->drawPath(ns::BezierPath::bezierPathWithRoundedRect(row, radius, radius).get(), const_cast<ZNRTable*>(this));
}

// Starts from the set widths and widens the auto-sized columns to the widest value among the rows
// given. As these are one print's rows, the same column may be wider on one print than on the
// next.
std::vector<float> ZNRTable::columnWidthsForRows(const std::vector<ZNRTableRow>& rows,
                                                 const ZNRMergePageSet::Items& items,
                                                 const ZNRMergePageSet& own) const {
    std::vector<float> widths;
    bool anyAutoSize = false;
    for (const auto& column : columns_) {
        widths.push_back(column->width());
        anyAutoSize = anyAutoSize || column->autoSize();
    }
    if (!anyAutoSize) return widths;
    for (const ZNRTableRow& row : rows) {
        // A row whose item is not below the count has no page set of its own and is measured with
        // the print's. drawRows makes the same choice, so what is measured is what is drawn.
        ns::Ref<ZNRMergePageSet> rowSet = row.item < items.count
                                              ? items.pageSetForItem(own, row.item)
                                              : ns::Ref<ZNRMergePageSet>(const_cast<ZNRMergePageSet*>(&own));
        for (std::size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c]->autoSize())
                widths[c] = std::max(
                    widths[c], columns_[c]->dataCellOfType(row.cellType)->widthForValuesInPageSet(*rowSet));
    }
    // The columns grow into the room up to the page's right margin and no
    // further: past it the columns on the right would be cut off the print.
    // When the values want more, each column gets a share of the room by
    // how much it asked to grow, and its values wrap within it.
    float grown = 0;
    for (std::size_t c = 0; c < columns_.size(); ++c) grown += widths[c] - columns_[c]->width();
    const float room = std::max(0.0f, rightmostEdgeForGrowing() - ns::MaxX(bounds()));
    // The room is never negative, so the growth is above zero here and can be divided by. If two
    // columns ask for 80 and 40 more and the room is 60, the share is 0.5 and they get 40 and 20.
    if (grown > room) {
        const float share = room / grown;
        for (std::size_t c = 0; c < columns_.size(); ++c)
            widths[c] = columns_[c]->width() + (widths[c] - columns_[c]->width()) * share;
    }
    return widths;
}

float ZNRTable::rightmostEdgeForGrowing() const {
    // A table may sit inside other graphics, so it is the outermost one that is asked for its
    // layer and page.
    const ZNRGraphic* outermost = this;
    while (outermost->containingGraphic())
        outermost = outermost->containingGraphic();
    ZNRLayer* layer = outermost->layer();
    ZNRPage* page = layer ? layer->page() : nullptr;
    const float edge = ns::MaxX(bounds());
    // A page 600 wide with a right margin of 40 gives 560. A table that already reaches past that,
    // or has no page, gets its own right edge, which leaves no room to grow.
    return page ? std::max(edge, page->size().width - page->rightMargin()) : edge;
}

ns::Rect ZNRTable::marksBoxAtScale(float pixelsPerPoint) const {
    ns::Rect box = ZNRIteratingContainer::marksBoxAtScale(pixelsPerPoint);
    // A print may widen the table up to this edge, so the box takes in that strip beforehand. It
    // does so whether or not a column is auto-sized, which at worst makes the box larger than
    // needed.
    const float edge = rightmostEdgeForGrowing();
    if (edge > ns::MaxX(bounds())) {
        ns::Rect widened = bounds();
        widened.size.width = edge - widened.origin.x;
        box = ns::UnionRect(box, convertRectToBase(widened));
    }
    return box;
}

namespace {
// Declared early because the unmerged drawing below needs it before its definition.
void drawShifted(const ZNRTableCell* cell, float width, float dx, float dy);
} // namespace

void ZNRTable::drawStylesAndContents() const {
    const ZNRMergePageSet::Items* items = iteratedItems();
    ZNRMergePageSet* own = ZNRMergePageSet::currentPageSetForDocument(document());
    // Printing rows takes both the items to iterate over and the page set of the current print;
    // lacking either, the template is drawn.
    if (!items || !own) {
        // Unmerged (on the page while it is laid out, a plain print) the
        // header is still the header: its style fills its band over the
        // columns' backgrounds, under the titles, as on a merged print.
        drawStyles(bezierPath());
        drawContents();
        if (!headerStyle_) return;
        const ns::Rect box = bounds();
        // This fill covers the titles that drawContents has just drawn, which is why the headers
        // are drawn once more after it. Without a header style nothing is covered and the method
        // has already returned.
        fillRow(headerStyle_.get(), {{box.origin.x, ns::MaxY(box) - headerHeight()}, {box.size.width, headerHeight()}});
        for (const auto& column : columns_) drawShifted(column->header(), column->width(), 0, 0);
        return;
    }
    const auto prints = ZNRTableLayOutRows(*this, *items);
    // Prints beyond those the rows need show the header alone.
    const std::vector<ZNRTableRow> none;
    const auto& rows = own->continuation() < prints.size() ? prints[own->continuation()] : none;
    const std::vector<float> widths = columnWidthsForRows(rows, *items, *own);
    // The box widens by the total growth, so the table's styles reach as far as the widened
    // columns.
    ns::Rect box = bounds();
    for (std::size_t c = 0; c < columns_.size(); ++c)
        box.size.width += widths[c] - columns_[c]->width();

    ns::GraphicsContext::saveGraphicsState();
    if (box.size.width > bounds().size.width) {
        // The table grows for this print only, up to its page's right margin.
        const float edge = rightmostEdgeForGrowing();
        // The clip reaches far to the left, up and down, so it cuts at the right edge alone. The
        // widths were already held to that edge, so it catches no more than rounding.
        if (ns::MaxX(box) > edge)
            ns::RectClip({{edge - 1e6f, box.origin.y - 1e6f}, {1e6f, box.size.height + 2e6f}});
        drawStyles(ns::BezierPath::bezierPathWithRect(box).get());
    } else {
        drawStyles(bezierPath());
    }
    // Drawn inside the saved state, so that the clip, where one was set, holds for the rows too.
    drawRows(*items, rows, widths);
    ns::GraphicsContext::restoreGraphicsState();
}

namespace {
// Cells draw at their template place, so the coordinate system is moved instead of the cell.
// Restoring the state afterwards keeps one cell's shift from adding to the next.
void drawShifted(const ZNRTableCell* cell, float width, float dx, float dy) {
    ns::GraphicsContext::saveGraphicsState();
    auto shift = ns::AffineTransform::transform();
    shift->translateXBy(dx, dy);
    shift->concat();
    cell->drawWithWidth(width);
    ns::GraphicsContext::restoreGraphicsState();
}

std::string shownText(const ZNRMergePageSet& pageSet, const ZNRTableCell* cell) {
    auto text = pageSet.attributedStringByBindingTokens(cell->attributedString());
    return text ? text->string() : std::string();
}
} // namespace

void ZNRTable::drawRows(const ZNRMergePageSet::Items& items, const std::vector<ZNRTableRow>& rows,
                        const std::vector<float>& widths) const {
    // Read once before the rows, because the scope in the loop puts each row's page set in the
    // place of the current one.
    ZNRMergePageSet* own = ZNRMergePageSet::currentPageSetForDocument(document());
    // Columns right of a widened one move over by what it grew.
    std::vector<float> shifts(columns_.size(), 0);
    float width = bounds().size.width;
    // Growths of 20, 0 and 10 give shifts of 0, 20 and 20 and a table 30 wider: a column's own
    // growth moves just those to its right.
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const float grown = widths[c] - columns_[c]->width();
        for (std::size_t k = c + 1; k < columns_.size(); ++k)
            shifts[k] += grown;
        width += grown;
    }
    const ns::Rect box{bounds().origin, {width, bounds().size.height}};
    fillRow(headerStyle_.get(), {{box.origin.x, ns::MaxY(box) - headerHeight()}, {box.size.width, headerHeight()}});
    for (std::size_t c = 0; c < columns_.size(); ++c)
        drawShifted(columns_[c]->header(), widths[c], shifts[c], 0);

    // Hidden repeats compare with the row above on this print, within a break group.
    std::vector<std::string> above(columns_.size());
    // Kept apart from the texts so that an empty value in the first row is not taken for a repeat
    // of an empty one above.
    std::vector<bool> haveAbove(columns_.size(), false);
    for (const ZNRTableRow& row : rows) {
        const bool primary = row.cellType == ZNRTableColumnDataCellTypePrimary;
        // The row's top is its upper edge and y points up, so the band starts one row height below
        // it.
        const ns::Rect band{{box.origin.x, row.top - rowHeight_}, {box.size.width, rowHeight_}};
        fillRow(primary ? rowStyle_.get() : alternativeRowStyle_.get(), band);
        ns::Ref<ZNRMergePageSet> rowSet = row.item < items.count ? items.pageSetForItem(*own, row.item) : ns::Ref<ZNRMergePageSet>(own);
        // Cells find their tokens' values through the document's current page set, so this row's
        // set must be in place while they draw. The scope ends with each pass of the loop.
        ZNRCurrentPageSetScope scope(document(), rowSet.get());
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const ZNRTableColumn& column = *columns_[c];
            ZNRTableCell* cell = column.dataCellOfType(row.cellType);
            // Values A, A, B down a column that hides repeats print as A, blank, B. The bound text
            // is compared, not the template, which is the same in each row.
            if (primary && !column.repeatSameValue()) {
                std::string text = shownText(*rowSet, cell);
                const bool repeated = haveAbove[c] && text == above[c];
                above[c] = std::move(text), haveAbove[c] = true;
                // Skips the column's background style along with the text, so the row's own fill
                // shows in the blank cell.
                if (repeated) continue;
            }
            // A column's background styles take turns down the rows.
            if (primary && column.numberOfStyles() > 0) {
                const ns::Rect cellBand{{column.bounds().origin.x + shifts[c], band.origin.y},
                                        {widths[c], rowHeight_}};
                // Chosen by item rather than by position on the print, so the turns carry on
                // across prints. With two styles, items 0, 1 and 2 get styles 0, 1 and 0.
                column.styles()[row.item % column.numberOfStyles()]->drawPath(
                    ns::BezierPath::bezierPathWithRect(cellBand).get(), const_cast<ZNRTableColumn*>(&column));
            }
            // The vertical shift brings the cell's top to the row's top: a template cell with its
            // top at 300 drawn for a row at 240 moves by -60.
            drawShifted(cell, widths[c], shifts[c], row.top - ns::MaxY(cell->bounds()));
        }
        // After a row of another type, or the last item of a break group, the next primary row
        // shows its values in full even if they repeat. The callback may be unset, and it is asked
        // only about real items.
        if (!primary || (items.closesBreak && row.item < items.count && items.closesBreak(row.item)))
            haveAbove.assign(columns_.size(), false);
    }
}

void ZNRTable::gatherFontsInto(ns::MutableSet* set) const {
    for (const auto& column : columns_) column->gatherFontsInto(set);
}

void ZNRTable::gatherTextColorsInto(ns::MutableSet* set) const {
    for (const auto& column : columns_) column->gatherTextColorsInto(set);
}

std::string ZNRTable::summaryDescription() const {
    return ZNRGraphic::summaryDescription() + " of " + std::to_string(columns_.size()) + " columns";
}

// ---- archives

void ZNRTable::encodeWithCoder(ns::Coder* coder) const {
    ZNRIteratingContainer::encodeWithCoder(coder);
    coder->encodeObject(columnsArray().get(), "ZNRColumns");
    // Writes the stored minimum, not the height grown to fit the headings, so the header can
    // shrink again when they get shorter. The extra height is not written; initWithCoder works it
    // out from the bounds.
    coder->encodeFloat(headerHeight_, "ZNRHeaderHeight");
    coder->encodeFloat(rowHeight_, "ZNRRowHeight");
    coder->encodeFloat(rowSpacing_, "ZNRRowSpacing");
    coder->encodeFloat(alternativeRowSpacing_, "ZNRAlternativeRowSpacing");
    coder->encodeFloat(columnSpacing_, "ZNRColumnSpacing");
    coder->encodeBool(roundedRowFills_, "ZNRRoundedRowFills");
    coder->encodeInt(breakActions_, "ZNRBreakActions");
    coder->encodeInt(endOfDataActions_, "ZNREndOfDataActions");
    // A missing key stands for no style, so null is never written.
    if (headerStyle_) coder->encodeObject(headerStyle_.get(), "ZNRHeaderStyle");
    if (rowStyle_) coder->encodeObject(rowStyle_.get(), "ZNRRowStyle");
    if (alternativeRowStyle_) coder->encodeObject(alternativeRowStyle_.get(), "ZNRAlternativeRowStyle");
}

ns::Ref<ns::Object> ZNRTable::initWithCoder(ns::Coder* coder) {
    ZNRIteratingContainer::initWithCoder(coder);
    auto list = ns::dynamicCast<ns::Array>(coder->decodeObjectForKey("ZNRColumns"));
    if (!list) ns::raise(ns::NSInvalidArgumentException, "%@: the archived columns are not a list", isa()->name());
    for (const auto& item : *list) {
        auto column = ns::dynamicCast<ZNRTableColumn>(item);
        // The search through the columns read so far catches an archive that lists the same column
        // twice, which would otherwise be tiled and drawn in two places.
        if (!column || column->containingGraphic() || indexOfColumn(column.get()) != ns::NotFound)
            ns::raise(ns::NSInvalidArgumentException, "%@: an archived column is not a column of its own", isa()->name());
        // Added without insertColumn, which would register undo steps and tile the table before
        // its lengths have been read.
        columns_.push_back(column);
        column->setContainingGraphic(this);
    }
    // The two lists pair up by position, so a new length needs an entry at the same place in both
    // and a higher loop count.
    float* measures[] = {&headerHeight_, &rowHeight_, &rowSpacing_, &alternativeRowSpacing_, &columnSpacing_};
    const char* keys[] = {"ZNRHeaderHeight", "ZNRRowHeight", "ZNRRowSpacing", "ZNRAlternativeRowSpacing", "ZNRColumnSpacing"};
    for (int i = 0; i < 5; ++i) {
        *measures[i] = coder->decodeFloatForKey(keys[i]);
        // Stricter than setMeasure, which turns such values into 0: a bad length in an archive
        // stops the reading.
        if (!std::isfinite(*measures[i]) || *measures[i] < 0)
            ns::raise(ns::NSInvalidArgumentException, "%@: the archived %@ is not a length", isa()->name(), keys[i]);
    }
    // The room below the template rows is what the archived bounds hold beyond them.
    extraHeight_ = std::max(bounds().size.height - templateHeight(), 0.0f);
    roundedRowFills_ = coder->decodeBoolForKey("ZNRRoundedRowFills");
    breakActions_ = coder->decodeIntForKey("ZNRBreakActions");
    endOfDataActions_ = coder->decodeIntForKey("ZNREndOfDataActions");
    std::pair<ns::Ref<ZNRGraphicStyle>*, const char*> styles[] = {
        {&headerStyle_, "ZNRHeaderStyle"}, {&rowStyle_, "ZNRRowStyle"}, {&alternativeRowStyle_, "ZNRAlternativeRowStyle"}};
    // A key that is absent leaves the field as it was constructed; one that is present must hold a
    // style.
    for (auto [field, key] : styles)
        if (coder->containsValueForKey(key)) {
            *field = ns::dynamicCast<ZNRGraphicStyle>(coder->decodeObjectForKey(key));
            if (!*field) ns::raise(ns::NSInvalidArgumentException, "%@: the archived %@ is not a style", isa()->name(), key);
        }
    return ns::Ref<ns::Object>(this);
}
