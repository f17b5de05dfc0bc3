/*
 * Shows one list of the selected report group as a table and turns pop-up choices, row moves,
 * removals and token drops into changes of that group. It keeps no copy of the rows: the group is
 * fetched from the editor again for each operation, and row numbers are checked against the
 * current count. The list is reached only through the functions in `list_`. A change is made first
 * and then passed to `report`, which tells the host and names the undo step. In a drop,
 * `performDragOperation` leaves the row in `droppedRow_` for `concludeDragOperation` to select.
 */
#include "QuiveraUIReporting/QVReportGroupItemTable.h"

#include "QuiveraUI/styles/controls/QVPopUpButtonCell.h"

#include "QVKApplication/additions/PopUpButtonCell+KLTAdditions.h"
#include "QVKApplication/scrolling/KLTCustomClipView.h"
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportGroupBreakItem.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "appkit/AlertPanels.h"
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/ClipView.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Font.h"
#include "appkit/MenuItem.h"
#include "appkit/ScrollView.h"
#include "appkit/TableColumn.h"
#include "appkit/TextField.h"
#include "appkit/Window.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"

#include <algorithm>

using namespace ns;

namespace {

std::string itemTableColumnIdentifier(TableColumn* column) {
    Object* identifier = column ? column->identifier() : nullptr;
    return identifier ? identifier->description() : std::string();
}

} // namespace

QVReportGroupItemTable::QVReportGroupItemTable(QVReportGroupEditor& editor, const QVReportGroupItemList& list)
    : editor_(editor), list_(list) {}

QVReportGroupItemTable::~QVReportGroupItemTable() = default;

void QVReportGroupItemTable::awakeFromNib(const std::vector<std::string>& titles, bool popUpDelegate, bool autoenables,
                                          SEL removeAction, const std::string& headerOfKeyColumn) {
    if (!table_) return;
    // This comes before `fitKeyColumn`, whose sum of the column widths has to include the reorder
    // column.
    table_->insertRowReorderTableColumnAtIndex(0);
    if (auto* scroll = dynamicCast<ScrollView>(table_->enclosingScrollView());
        scroll && !dynamicCast<KLTCustomClipView>(scroll->contentView())) {
        Ref<KLTCustomClipView> clip = make<KLTCustomClipView>(scroll->contentView()->frame());
        // The old clip view holds the document view; this reference keeps the table alive while
        // the clip view is exchanged.
        Ref<View> document(scroll->documentView());
        scroll->setContentView(clip.get());
        scroll->setDocumentView(document.get());
    }
    table_->setDelegate(&editor_);
    table_->setDataSource(&editor_);
    table_->registerForDraggedTypes({QuiveraEngineMergeTokenPasteboardType});
    if (!headerOfKeyColumn.empty())
        if (TableColumn* key = table_->tableColumnWithIdentifier(String::with("key").get()))
            key->headerCell()->setStringValue(headerOfKeyColumn);

    if (TableColumn* column = table_->tableColumnWithIdentifier(String::with(list_.valueColumn).get())) {
        Ref<QVPopUpButtonCell> cell = QVPopUpButtonCell::popUpCell("");
        cell->setType(TextCellType);
        std::vector<std::string> sorted = titles;
        std::sort(sorted.begin(), sorted.end());
        cell->addItemsWithTitles(sorted);
        cell->setControlSize(ControlSize::Small);
        cell->setFont(Font::systemFontOfSize(Font::systemFontSizeForControlSize(ControlSize::Small)).get());
        // Showing the longest title makes `cellSize` below measure the widest choice. The items,
        // control size and font must be set before this, as they all affect the result.
        cell->setTitle(KLTPopUpLongestItemTitle(cell.get()));
        // With auto-enabling on, menu validation would override the states that `popUpWillPopUp`
        // sets on the items.
        cell->setAutoenablesItems(autoenables);
        if (popUpDelegate) cell->setDelegate(&editor_);
        Size size = cell->cellSize();
        // The row height only grows: a nib that asks for taller rows keeps them.
        table_->setRowHeight(std::max(table_->rowHeight(), size.height));
        column->setDataCell(cell.get());
        column->setEditable(false);
        // Equal limits pin the column to its widest choice, so resizing the table is left to the
        // other columns. `fitKeyColumn` may still narrow it.
        column->setMinWidth(size.width);
        column->setMaxWidth(size.width);
    }
    table_->setColumnAutoresizingStyle(1);
    // The pop-up column needs its final width before the columns are fitted.
    fitKeyColumn();
    if (removeButton_) {
        removeButton_->setTarget(&editor_);
        removeButton_->setAction(removeAction);
    }
}

void QVReportGroupItemTable::fitKeyColumn() {
    // The value column is as wide as its longest choice and the reorder
    // column as its handles: when they do not all fit beside the scroller,
    // the key column gives way down to what a token's name ("Rental: Date
    // Out") needs, and the value column the rest, so that both end inside
    // the list.
    constexpr float keyWidthForAName = 110;
    auto* clip = dynamicCast<ClipView>(table_->superview());
    TableColumn* key = table_->tableColumnWithIdentifier(String::with("key").get());
    TableColumn* value = table_->tableColumnWithIdentifier(String::with(list_.valueColumn).get());
    if (!clip || !key || !value) return;
    // A name cut short ends in an ellipsis on its one line.
    key->dataCell()->setWraps(false);
    key->dataCell()->setLineBreakMode(LineBreakMode::TruncatingTail);
    float used = 0;
    for (const Ref<TableColumn>& column : table_->tableColumns())
        used += column->width() + table_->intercellSpacing().width;
    float over = used - clip->bounds().size.width;
    if (over <= 0) return;
    // Example: columns of 20, 120 and 130 with a spacing of 3 each use 279; in a clip 237 wide
    // that is 42 too many. The key column gives 10 and stops at 110, and the value column gives
    // the other 32 and ends at 98. A key column already below 110 gives nothing.
    const float keyCut = std::clamp(key->width() - keyWidthForAName, 0.0f, over);
    key->setWidth(key->width() - keyCut);
    over -= keyCut;
    if (over <= 0) return;
    const float valueWidth = value->width() - over;
    // `awakeFromNib` pinned both limits to the old width, so they have to come down before the
    // narrower width can hold. The minimum goes first so that it does not exceed the maximum.
    value->setMinWidth(valueWidth);
    value->setMaxWidth(valueWidth);
    value->setWidth(valueWidth);
}

void QVReportGroupItemTable::reload() {
    if (table_) table_->reloadData();
}

// Runs on each selection change; a selected row of -1 means that nothing is selected, which
// disables the button.
void QVReportGroupItemTable::updateRemoveButton() {
    if (removeButton_) removeButton_->setEnabled(table_ && table_->selectedRow() >= 0);
}

// Takes the group that was changed instead of asking for the selection again, so the undo name
// goes to that group's undo manager even if `ok` changes the selection.
void QVReportGroupItemTable::report(ZNRBaseReportGroup& group, const char* actionName) {
    editor_.reportChange(&group, actionName);
}

void QVReportGroupItemTable::removeItemAtIndex(long index) {
    ZNRBaseReportGroup* group = editor_.selectedReportGroup();
    if (!group) return Beep();
    // The table may still show rows from an earlier load, so an index outside the list is ignored:
    // with 3 items, 0 to 2 are accepted. Unlike a missing group, this does not beep.
    if (index < 0 || static_cast<std::size_t>(index) >= list_.count(*group)) return;
    list_.remove(*group, static_cast<std::size_t>(index));
    report(*group, list_.removeName);
}

void QVReportGroupItemTable::removeSelectedItem() {
    if (table_ && table_->selectedRow() >= 0) removeItemAtIndex(table_->selectedRow());
}

long QVReportGroupItemTable::numberOfRows() const {
    ZNRBaseReportGroup* group = editor_.selectedReportGroup();
    return group ? static_cast<long>(list_.count(*group)) : 0;
}

Ref<Object> QVReportGroupItemTable::objectValue(TableColumn* column, long row) const {
    ZNRBaseReportGroup* group = editor_.selectedReportGroup();
    // A nil answer covers rows the table still asks for after the list has shrunk or the selection
    // has gone.
    if (!group || row < 0 || static_cast<std::size_t>(row) >= list_.count(*group)) return nullptr;
    std::string identifier = itemTableColumnIdentifier(column);
    if (identifier == "key") return String::with(list_.keyText(*group, static_cast<std::size_t>(row)));
    if (identifier == list_.valueColumn) return String::with(list_.valueText(*group, static_cast<std::size_t>(row)));
    // The reorder column has no data of its own; each row answers the same boxed true.
    if (identifier == KLTCustomTableViewReorderRowIdentifier) return toObject(true);
    return nullptr;
}

// Only the pop-up column can be edited. The value's text is taken as the chosen title, from which
// `replacement` builds a new item; when it builds none, the list stays as it is and no undo step
// is named.
void QVReportGroupItemTable::setObjectValue(Object* value, TableColumn* column, long row) {
    ZNRBaseReportGroup* group = editor_.selectedReportGroup();
    if (!group || !value || itemTableColumnIdentifier(column) != list_.valueColumn) return;
    if (row < 0 || static_cast<std::size_t>(row) >= list_.count(*group)) return;
    Ref<Object> item = list_.replacement(*group, static_cast<std::size_t>(row), value->description());
    if (!item) return;
    list_.replace(*group, static_cast<std::size_t>(row), item.get());
    report(*group, list_.changeName);
}

void QVReportGroupItemTable::moveRow(long from, long to) {
    ZNRBaseReportGroup* group = editor_.selectedReportGroup();
    if (!group) return Beep();
    long count = static_cast<long>(list_.count(*group));
    // Both ends must be existing rows, so with 3 rows `to` is at most 2, not 3. A move onto itself
    // is dropped so that it does not report a change that did not happen.
    if (from < 0 || to < 0 || from >= count || to >= count || from == to) return;
    list_.move(*group, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    report(*group, list_.reorderName);
}

// The choices are judged for the selected row, so the row whose pop-up opens must already be
// selected. Lists without `valueClassName` leave the items as they are.
void QVReportGroupItemTable::popUpWillPopUp(QVPopUpButtonCell* cell) {
    ZNRBaseReportGroup* group = editor_.selectedReportGroup();
    int row = table_ ? table_->selectedRow() : -1;
    if (!cell || !group || !list_.valueClassName || row < 0 || static_cast<std::size_t>(row) >= list_.count(*group))
        return;
    std::string valueClass = list_.valueClassName(*group, static_cast<std::size_t>(row));
    for (long i = 0; i < cell->numberOfItems(); ++i) {
        MenuItem* item = cell->itemAtIndex(i);
        // The comparison is looked up by the item's title, so the titles must be comparison names;
        // a title that matches none is disabled.
        ZNRReportGroupComparison* comparison = ZNRReportGroupComparison::comparisonForName(item->title());
        item->setEnabled(comparison && comparison->isValidForValueClassName(valueClass));
    }
}

Ref<ZNRMergeToken> QVReportGroupItemTable::acceptableToken(DraggingInfo* info) const {
    ZNRBaseReportGroup* group = editor_.selectedReportGroup();
    if (!group || !info) return nullptr;
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeTokenFromPasteboard(info->draggingPasteboard());
    // Exactly a database token: group tokens and other kinds say nothing of single records.
    if (!token || token->isa() != ZNRDatabaseMergeToken::classObject()) return nullptr;
    // The list takes only tokens of the group's own entity.
    if (token->entityName() != group->entityName()) return nullptr;
    return token;
}

// Callers must have checked `table_`. A nil view stands for window coordinates, in which the drag
// reports its location. The result is a gap between rows, so the count itself is allowed and means
// after the last row: with 3 rows, -1 becomes 0 and 5 becomes 3.
int QVReportGroupItemTable::insertionRowForDrag(DraggingInfo* info) const {
    Point location = table_->convertPointFromView(info->draggingLocation(), nullptr);
    int row = table_->insertionRowForLocation(location);
    return std::clamp(row, 0, static_cast<int>(numberOfRows()));
}

DragOperation QVReportGroupItemTable::draggingUpdated(DraggingInfo* info) {
    if (!table_) return DragOperationNone;
    // The marker is cleared before the token is checked, so a refused drag leaves no insertion
    // line from an earlier position.
    table_->setInsertionRowNo(KLTDragInsertionTableView::noInsertionRow);
    if (!acceptableToken(info)) return DragOperationNone;
    table_->setInsertionRowNo(insertionRowForDrag(info));
    return DragOperationGeneric;
}

void QVReportGroupItemTable::draggingExited() {
    if (table_) table_->setInsertionRowNo(KLTDragInsertionTableView::noInsertionRow);
}

bool QVReportGroupItemTable::performDragOperation(DraggingInfo* info) {
    ZNRBaseReportGroup* group = editor_.selectedReportGroup();
    // Checked again: the group may have changed while the token hovered.
    Ref<ZNRMergeToken> token = acceptableToken(info);
    if (!group || !token || !table_) return false;
    // Worked out before the insertion, while the count still describes the rows the user is
    // pointing at, and kept for the selection in `concludeDragOperation`.
    droppedRow_ = insertionRowForDrag(info);
    Ref<Object> item = list_.itemForToken(token.get());
    if (!item) return false;
    list_.insert(*group, item.get(), static_cast<std::size_t>(droppedRow_));
    report(*group, list_.addName);
    return true;
}

void QVReportGroupItemTable::concludeDragOperation() {
    if (!table_) return;
    // The reload has to come first: a token dropped after the last of 3 rows has row 3, which
    // passes the check below only once the table counts 4 rows.
    table_->reloadData();
    if (droppedRow_ >= 0 && droppedRow_ < table_->numberOfRows()) table_->selectRow(droppedRow_, false);
    table_->setInsertionRowNo(KLTDragInsertionTableView::noInsertionRow);
}

// Builds the pane in code with fixed frames, then hands the table, button and optional field to
// the owner by key. The keys must therefore name settable properties of the owner, which lets
// editors with differently named outlets share this function.
void QVBuildReportGroupItemTableNib(NibBuilder& nib, const char* valueColumn, const QVReportGroupItemTableNibKeys& keys) {
    constexpr Size size{260, 200};
    Ref<Window> window = Window::withContentRect(Rect{{0, 0}, size}, TitledWindowMask);
    // The window is held by references; releasing itself on closing would take away one that it
    // does not own.
    window->setReleasedWhenClosed(false);
    Ref<View> pane = make<View>(Rect{{0, 0}, size});
    pane->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    pane->setAutoresizesSubviews(true);
    // With a format field the list starts above it, at 32 + 22 + 4 = 58; otherwise it starts at
    // 34, above the button that ends at 28. The list is then 138 or 162 high.
    float bottom = keys.formatField ? 58 : 34;
    Ref<ScrollView> scroll = make<ScrollView>(Rect{{4, bottom}, {size.width - 8, size.height - bottom - 4}});
    scroll->setHasVerticalScroller(true);
    scroll->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    Ref<KLTDragInsertionTableView> table = make<KLTDragInsertionTableView>(Rect{{0, 0}, scroll->contentSize()});
    Ref<TableColumn> key = TableColumn::withIdentifier(String::with("key").get());
    // The identifier is made a string first because comparing the two character pointers would
    // compare addresses.
    key->headerCell()->setStringValue(std::string(valueColumn) == "selector" ? "Key" : "Token");
    key->setWidth(120);
    key->setEditable(false);
    Ref<TableColumn> value = TableColumn::withIdentifier(String::with(valueColumn).get());
    value->headerCell()->setStringValue(std::string(valueColumn) == "selector" ? "Order" : "Condition");
    value->setWidth(100);
    table->addTableColumn(key.get());
    table->addTableColumn(value.get());
    scroll->setDocumentView(table.get());
    pane->addSubview(scroll.get());
    Ref<Button> remove = make<Button>(Rect{{size.width - 84, 6}, {80, 22}});
    remove->setTitle("Remove");
    // The flexible left and top margins keep the button in the lower right corner as the pane
    // grows.
    remove->setAutoresizingMask(ViewMinXMargin | ViewMaxYMargin);
    pane->addSubview(remove.get());
    Object* owner = nib.owner();
    if (keys.formatField) {
        // The label takes the width its text needs in this font; the field the rest.
        Ref<TextField> label = TextField::labelWithString("Format:", Rect{{4, 34}, {52, 18}});
        label->sizeToFit();
        // Centres the label on the field's 22 points: a label 18 high sits at 34. If it is 50
        // wide, the field starts at 58 and is 198 wide, leaving 4 at the right edge.
        label->setFrameOrigin({4, 32 + (22 - label->frame().size.height) / 2});
        const float fieldX = label->frame().origin.x + label->frame().size.width + 4;
        Ref<TextField> format = make<TextField>(Rect{{fieldX, 32}, {size.width - fieldX - 4, 22}});
        format->setAutoresizingMask(ViewWidthSizable | ViewMaxYMargin);
        label->setAutoresizingMask(ViewMaxYMargin);
        pane->addSubview(label.get());
        pane->addSubview(format.get());
        owner->setValueForKey(format.get(), keys.formatField);
    }
    window->contentView()->addSubview(pane.get());
    nib.add(window);
    owner->setValueForKey(table.get(), keys.table);
    owner->setValueForKey(remove.get(), keys.removeButton);
    // This outlet belongs to the editors' base class, so it is set by member instead of by a key.
    nib.outlet(&QVReportGroupEditor::setView, pane.get());
}
