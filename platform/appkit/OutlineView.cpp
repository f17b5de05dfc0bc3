/*
 * Shows a data source's tree as the rows of a flat table. The open items are kept in expanded_,
 * and rows_ caches the visible items in display order, built on first need by walking the open
 * branches. Expanding or collapsing changes expanded_ and then has noteNumberOfRowsChanged rebuild
 * the cache and carry the selection over. Cell values, frames and delegate questions are answered
 * by mapping a row to its item through that cache. Drags share a proposed item and child index,
 * which is set as the pointer moves, put to the data source and used when the drop is performed.
 */
#include "appkit/OutlineView.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/DelegateObservation.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/SelectorCall.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(OutlineView, "NSOutlineView")

const char* const OutlineViewSelectionDidChangeNotification = "NSOutlineViewSelectionDidChangeNotification";
const char* const OutlineViewItemDidExpandNotification = "NSOutlineViewItemDidExpandNotification";
const char* const OutlineViewItemDidCollapseNotification = "NSOutlineViewItemDidCollapseNotification";

namespace {

// The triangle's room at the start of the outline column.
constexpr float disclosureWidth = 14;

// The delegate methods that stand for the view's notifications.
const DelegateObservation delegateObservations[] = {
    {OutlineViewSelectionDidChangeNotification, "outlineViewSelectionDidChange:"},
    {OutlineViewItemDidExpandNotification, "outlineViewItemDidExpand:"},
    {OutlineViewItemDidCollapseNotification, "outlineViewItemDidCollapse:"},
};

} // namespace

void OutlineView::describeClass(ClassBuilder<OutlineView>& b) {
    // A member pointer carries no default arguments, so the one-argument selectors go through
    // small functions that call the member with the item alone.
    NS_METHODS(b, itemAtRow, rowForItem, levelForItem, levelForRow, parentForItem, isExpandable, isItemExpanded,
               outlineTableColumn, frameOfOutlineCellAtRow)
        .method("expandItem:", +[](OutlineView* self, Object* item) { self->expandItem(item); })
        .method("expandItem:expandChildren:", &OutlineView::expandItem)
        .method("collapseItem:", +[](OutlineView* self, Object* item) { self->collapseItem(item); })
        .method("collapseItem:collapseChildren:", &OutlineView::collapseItem)
        .method("reloadItem:", +[](OutlineView* self, Object* item) { self->reloadItem(item); })
        .method("reloadItem:reloadChildren:", &OutlineView::reloadItem)
        .method("setOutlineTableColumn:", &OutlineView::setOutlineTableColumn)
        .method("setDropItem:dropChildIndex:", &OutlineView::setDropItem)
        NS_MEMBERS(draggingEntered, draggingUpdated, draggingExited, performDragOperation)
        .property("indentationPerLevel", &OutlineView::indentationPerLevel, &OutlineView::setIndentationPerLevel);
}

OutlineView::OutlineView(Rect frame) : TableView(frame) {}

OutlineView::~OutlineView() {
    // The table's destructor only knows the table's own notifications.
    if (Object* old = delegate()) observeDelegate(old, false);
}

void OutlineView::observeDelegate(Object* delegate, bool add) {
    TableView::observeDelegate(delegate, add);
    // The qualification is needed: the unqualified name would find this member function and not
    // the free one.
    ns::observeDelegate(delegate, this, delegateObservations, add);
}

// ---- The data source ------------------------------------------------------------

int OutlineView::numberOfChildren(Object* item) const {
    // A nil item stands for the root. No data source, no answer or a negative count all mean no
    // children, so callers can loop up to the result unchecked.
    Ref<Object> count;
    if (Object* source = dataSource())
        sendWithArguments(source, SEL("outlineView:numberOfChildrenOfItem:"), {const_cast<OutlineView*>(this), item},
                          &count);
    return count ? std::max(0, fromObject<int>(count.get())) : 0;
}

// The boxed index is a temporary that lives until the end of the full expression, which covers the
// whole call to the data source.
Ref<Object> OutlineView::child(int index, Object* item) const {
    Ref<Object> answer;
    if (Object* source = dataSource())
        sendWithArguments(source, SEL("outlineView:child:ofItem:"),
                          {const_cast<OutlineView*>(this), toObject(index).get(), item}, &answer);
    return answer;
}

bool OutlineView::isExpandable(Object* item) const {
    Ref<Object> answer;
    if (Object* source = dataSource())
        sendWithArguments(source, SEL("outlineView:isItemExpandable:"), {const_cast<OutlineView*>(this), item},
                          &answer);
    return answer && fromObject<bool>(answer.get());
}

Ref<Object> OutlineView::objectValueForCell(TableColumn* column, int row) const {
    Ref<Object> value;
    Object* source = dataSource();
    // A row outside the table has no entry, so the data source is not asked and the value stays
    // nil.
    if (const Row* entry = rowAt(row); source && entry)
        sendWithArguments(source, SEL("outlineView:objectValueForTableColumn:byItem:"),
                          {const_cast<OutlineView*>(this), column, entry->item.get()}, &value);
    return value;
}

void OutlineView::setObjectValueForCell(Object* value, TableColumn* column, int row) {
    Object* source = dataSource();
    if (const Row* entry = rowAt(row); source && entry)
        sendWithArguments(source, SEL("outlineView:setObjectValue:forTableColumn:byItem:"),
                          {this, value, column, entry->item.get()});
}

// ---- Rows -----------------------------------------------------------------------

void OutlineView::addChildren(Object* parent, int level) const {
    // Walks depth first and adds an item before its children, so a subtree is one unbroken stretch
    // of rows. With A open over A1 and A2, followed by B, the rows are A, A1, A2, B at levels 0,
    // 1, 1, 0.
    int count = numberOfChildren(parent);
    for (int index = 0; index < count; ++index) {
        // The local reference keeps the item valid during the recursion, which may reallocate
        // rows_.
        Ref<Object> item = child(index, parent);
        rows_.push_back(Row{item, Ref<Object>(parent), level});
        // A nil child cannot be told apart from the root, so nothing is shown below it.
        if (item && isItemExpanded(item.get())) addChildren(item.get(), level + 1);
    }
}

void OutlineView::buildRows() const {
    rows_.clear();
    addChildren(nullptr, 0);
    rowsBuilt_ = true;
}

int OutlineView::countRows() const {
    // Reading the count, a row or an item's position builds the cache when it is missing, so
    // callers need not prepare it.
    if (!rowsBuilt_) buildRows();
    return int(rows_.size());
}

void OutlineView::noteNumberOfRowsChanged() {
    // The selection stays with its items wherever their rows move.
    std::vector<Object*> selectedItems;
    // Rows are turned into items before the rebuild and back into rows after it. If rows 0 to 2
    // hold A, C and B with B selected, opening A with three children moves B to row 5, and the
    // selection becomes 5.
    Ref<IndexSet> selected = selectedRowIndexes();
    for (const auto& run : selected->runs())
        for (unsigned row = run.first; row < run.end && row < rows_.size(); ++row)
            selectedItems.push_back(rows_[row].item.get());
    // The last selected row is carried over separately, because the index set does not say which
    // of its rows came last.
    Object* lastItem = itemAtRow(selectedRow());
    std::vector<Row> old = std::move(rows_); // keeps the old items alive while they are looked up
    buildRows();
    forgetRowCount();
    auto rows = MutableIndexSet::indexSet();
    // Items that are no longer visible, such as those inside a collapsed parent, have row -1 and
    // drop out of the selection.
    for (Object* item : selectedItems)
        if (int row = rowForItem(item); row >= 0) rows->addIndex(unsigned(row));
    replaceSelection(rows, rowForItem(lastItem));
    // Comes last, so that the table's own handling sees the new rows and the translated selection.
    TableView::noteNumberOfRowsChanged();
}

// The pointer leads into rows_ and is invalid after the next rebuild; code that may cause one must
// take a reference to the item first.
const OutlineView::Row* OutlineView::rowAt(int row) const {
    if (!rowsBuilt_) buildRows();
    return row >= 0 && std::size_t(row) < rows_.size() ? &rows_[row] : nullptr;
}

Object* OutlineView::itemAtRow(int row) const {
    const Row* entry = rowAt(row);
    return entry ? entry->item.get() : nullptr;
}

int OutlineView::rowForItem(Object* item) const {
    if (!item) return -1;
    if (!rowsBuilt_) buildRows();
    // Compares object identity, not equality. The data source therefore has to answer the same
    // object for an item each time, or its selection is lost at the next rebuild. An object shown
    // twice is found at its first row.
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row].item.get() == item) return int(row);
    return -1;
}

int OutlineView::levelForRow(int row) const {
    const Row* entry = rowAt(row);
    return entry ? entry->level : -1;
}

int OutlineView::levelForItem(Object* item) const { return levelForRow(rowForItem(item)); }

Object* OutlineView::parentForItem(Object* item) const {
    // Nil means either a top-level item or one that is not in a visible row.
    const Row* entry = rowAt(rowForItem(item));
    return entry ? entry->parent.get() : nullptr;
}

bool OutlineView::isItemExpanded(Object* item) const { return item && expanded_.count(item) > 0; }

// ---- Expanding and collapsing ---------------------------------------------------

bool OutlineView::delegateAgrees(const char* selector, Object* item) const {
    Ref<Object> answer;
    Object* delegate = this->delegate();
    // With no delegate, or one that does not answer the method, the action is allowed.
    if (!delegate || !sendWithArguments(delegate, SEL(selector), {const_cast<OutlineView*>(this), item}, &answer))
        return true;
    return fromObject<bool>(answer.get());
}

void OutlineView::post(const char* notification, Object* item) {
    auto info = make<MutableDictionary>();
    // Observers, the delegate among them, find the affected item under this key.
    info->setObjectForKey(item, "NSObject");
    NotificationCenter::defaultCenter()->postNotificationName(notification, this, info.get());
}

// Answers whether anything was opened, so that expandItem rebuilds the rows once for a whole
// subtree. A refusal by the delegate also leaves the item's children alone, while an item that is
// already open still has its children visited.
bool OutlineView::expand(Object* item, bool children) {
    bool changed = false;
    if (!isItemExpanded(item)) {
        if (!delegateAgrees("outlineView:shouldExpandItem:", item)) return false;
        expanded_.emplace(item, Ref<Object>(item));
        post(OutlineViewItemDidExpandNotification, item);
        changed = true;
    }
    if (children) {
        int count = numberOfChildren(item);
        for (int index = 0; index < count; ++index) {
            Ref<Object> grandchild = child(index, item);
            // The |= evaluates its right side every time; a short-circuiting || would stop opening
            // siblings after the first change.
            if (grandchild && isExpandable(grandchild.get())) changed |= expand(grandchild.get(), true);
        }
    }
    return changed;
}

// Works from the bottom up and also visits closed children, since open items may be remembered
// below them. Without `children`, open descendants stay in expanded_ and show again when the item
// is reopened. A refusal for the item does not reopen children that were already closed.
bool OutlineView::collapse(Object* item, bool children) {
    bool changed = false;
    if (children) {
        int count = numberOfChildren(item);
        for (int index = 0; index < count; ++index)
            if (Ref<Object> grandchild = child(index, item)) changed |= collapse(grandchild.get(), true);
    }
    if (isItemExpanded(item) && delegateAgrees("outlineView:shouldCollapseItem:", item)) {
        Ref<Object> keep = item; // the expansion table may hold the last reference
        expanded_.erase(item);
        post(OutlineViewItemDidCollapseNotification, item);
        changed = true;
    }
    return changed;
}

void OutlineView::expandItem(Object* item, bool children) {
    // The data source must call the item expandable here; collapseItem has no such test, so an
    // item that has since become a leaf can still be closed.
    if (!item || !isExpandable(item)) return;
    if (expand(item, children)) noteNumberOfRowsChanged();
}

void OutlineView::collapseItem(Object* item, bool children) {
    if (!item) return;
    if (collapse(item, children)) noteNumberOfRowsChanged();
}

void OutlineView::reloadItem(Object* item, bool children) {
    // A full reload asks the data source for the tree again. Reloading one item alone just redraws
    // its row: a changed number of children is not picked up, and an item without a visible row
    // needs nothing.
    if (children || !item) {
        noteNumberOfRowsChanged();
        setNeedsDisplay(true);
        return;
    }
    int row = rowForItem(item);
    if (row >= 0) setNeedsDisplayInRect(rectOfRow(row));
}

// ---- The outline column ---------------------------------------------------------

TableColumn* OutlineView::outlineTableColumn() const {
    // The chosen column counts only while it belongs to this table; otherwise the first column
    // takes over, or nil when there are no columns.
    if (TableColumn* column = outlineColumn_.get(); column && column->tableView() == this) return column;
    return tableColumns().empty() ? nullptr : tableColumns().front().get();
}

void OutlineView::setIndentationPerLevel(float indentation) {
    indentationPerLevel_ = std::max(0.0f, indentation);
    setNeedsDisplay(true);
}

Rect OutlineView::frameOfOutlineCellAtRow(int row) const {
    TableColumn* outline = outlineTableColumn();
    if (!outline || !isExpandable(itemAtRow(row))) return Rect{};
    // Asks the table for the whole cell, because this class's own frameOfCellAtColumnRow already
    // leaves out the indentation and the triangle.
    Rect cell = TableView::frameOfCellAtColumnRow(columnWithIdentifier(outline->identifier()), row);
    // With a cell from x 10 to 110, level 2 and 16 per level, the triangle starts at 42 and is 14
    // wide. If the cell ended at 50, the width would shrink to 8, and past the edge to 0.
    float x = cell.origin.x + levelForRow(row) * indentationPerLevel_;
    return MakeRect(x, cell.origin.y, std::min(disclosureWidth, std::max(0.0f, MaxX(cell) - x)), cell.size.height);
}

Rect OutlineView::frameOfCellAtColumnRow(int column, int row) const {
    Rect cell = TableView::frameOfCellAtColumnRow(column, row);
    TableColumn* outline = outlineTableColumn();
    if (IsEmptyRect(cell) || !outline || tableColumns()[column].get() != outline) return cell;
    // Same numbers: the indent is 2 * 16 + 14 = 46, so the content starts at 56 and is 54 wide.
    // The minimum keeps a narrow column's content width from going negative.
    float indent = std::min(cell.size.width, levelForRow(row) * indentationPerLevel_ + disclosureWidth);
    return MakeRect(cell.origin.x + indent, cell.origin.y, cell.size.width - indent, cell.size.height);
}

// ---- The delegate ---------------------------------------------------------------

bool OutlineView::delegateAllowsRow(int row) const {
    // A row without an entry cannot be selected, and the delegate is not asked about it.
    const Row* entry = rowAt(row);
    return entry && delegateAgrees("outlineView:shouldSelectItem:", entry->item.get());
}

void OutlineView::tellDelegateWillDisplayCell(Cell* cell, TableColumn* column, int row) {
    if (Object* delegate = this->delegate())
        sendWithArguments(delegate, SEL("outlineView:willDisplayCell:forTableColumn:item:"),
                          {this, cell, column, itemAtRow(row)});
}

// ---- Events and drawing ---------------------------------------------------------

std::string OutlineView::toolTipAtPoint(Point point) {
    static const SEL tipForCell("outlineView:toolTipForCell:rect:tableColumn:item:mouseLocation:");
    Object* delegate = this->delegate();
    int row = rowAtPoint(point), column = columnAtPoint(point);
    // Checks for the method first, so no cell is prepared or value boxed for a delegate that gives
    // no tips.
    if (delegate && row >= 0 && column >= 0 && delegate->respondsToSelector(tipForCell)) {
        Cell* cell = preparedCellAtColumnRow(column, row);
        Ref<Object> rect = toObject(frameOfCellAtColumnRow(column, row)), where = toObject(point), tip;
        sendWithArguments(delegate, tipForCell,
                          {this, cell, rect.get(), tableColumns()[std::size_t(column)].get(), itemAtRow(row), where.get()},
                          &tip);
        // A missing, empty or non-string tip falls through to the table's own tool tip.
        if (const std::string* text = tip ? tip->textIfString() : nullptr; text && !text->empty()) return *text;
    }
    return TableView::toolTipAtPoint(point);
}

void OutlineView::mouseDown(Event* event) {
    Point point = convertPointFromView(event->locationInWindow(), nullptr);
    int row = rowAtPoint(point);
    // A click on the triangle ends here and does not reach the table's mouse handling. Rows that
    // cannot be expanded have an empty triangle frame, so their clicks go on to the table.
    if (row >= 0 && PointInRect(point, frameOfOutlineCellAtRow(row))) {
        // Option opens or closes the whole subtree.
        bool children = event->modifierFlags() & AlternateKeyMask;
        // The reference keeps the item valid while expanding or collapsing rebuilds the rows that
        // held it.
        Ref<Object> item = itemAtRow(row);
        if (isItemExpanded(item.get()))
            collapseItem(item.get(), children);
        else
            expandItem(item.get(), children);
        return;
    }
    TableView::mouseDown(event);
}

void OutlineView::drawRow(int row, Rect clipRect) {
    // The row is drawn first, so that the triangle lies on top of its background.
    TableView::drawRow(row, clipRect);
    Rect box = frameOfOutlineCellAtRow(row);
    if (IsEmptyRect(IntersectionRect(box, clipRect))) return;
    // Pointing right when closed, down when open (rows run downwards).
    float cx = MidX(box), cy = MidY(box), r = 4;
    auto triangle = BezierPath::bezierPath();
    // Around a centre of (20, 10), the open triangle has corners (16, 8), (24, 8) and (20, 14),
    // and the closed one (18, 6), (24, 10) and (18, 14).
    if (isItemExpanded(itemAtRow(row))) {
        triangle->moveToPoint({cx - r, cy - r / 2});
        triangle->lineToPoint({cx + r, cy - r / 2});
        triangle->lineToPoint({cx, cy + r});
    } else {
        triangle->moveToPoint({cx - r / 2, cy - r});
        triangle->lineToPoint({cx + r, cy});
        triangle->lineToPoint({cx - r / 2, cy + r});
    }
    triangle->closePath();
    Color::controlDarkShadowColor()->setFill();
    triangle->fill();
}

// ---- Drops ----------------------------------------------------------------------

void OutlineView::setDropItem(Object* item, int childIndex) {
    // Reachable by selector, so a data source can redirect the drop while validating it. The
    // reference keeps the item alive until the drag ends, and a negative index means on the item
    // itself.
    dropItem_ = Ref<Object>(item);
    dropChildIndex_ = childIndex < 0 ? OutlineViewDropOnItemIndex : childIndex;
    dropProposed_ = true;
}

void OutlineView::proposeDrop(Point point) {
    int row = rowAtPoint(point);
    if (row < 0) {
        // Below the last row: after the last top-level item.
        setDropItem(nullptr, numberOfChildren(nullptr));
        return;
    }
    Object* item = rowAt(row)->item.get();
    Object* parent = rowAt(row)->parent.get();
    Rect rect = rectOfRow(row);
    // In a row 20 high, y below 5 proposes the place before the item, 15 and beyond the place
    // after it, and anything between a drop on the item. Below an open item comes its first child,
    // so the lower quarter then proposes index 0 inside that item.
    float y = point.y - rect.origin.y, quarter = rect.size.height / 4;
    int index = 0;
    // Finds the item's position among its siblings by asking the data source for them in turn; if
    // it is not found, the index ends at the count.
    for (int count = numberOfChildren(parent); index < count && child(index, parent).get() != item;) ++index;
    if (y < quarter)
        setDropItem(parent, index);
    else if (y >= rect.size.height - quarter)
        isItemExpanded(item) ? setDropItem(item, 0) : setDropItem(parent, index + 1);
    else
        setDropItem(item, OutlineViewDropOnItemIndex);
}

DragOperation OutlineView::validateDrop(DraggingInfo* info) {
    Ref<Object> answer;
    Object* source = dataSource();
    if (!source || !sendWithArguments(source, SEL("outlineView:validateDrop:proposedItem:proposedChildIndex:"),
                                      {this, info, dropItem_.get(), toObject(dropChildIndex_).get()}, &answer))
        return DragOperationNone;
    DragOperation operation = answer ? fromObject<DragOperation>(answer.get()) : DragOperationNone;
    // A nil answer counts as no operation. Refusing withdraws the proposal, so
    // performDragOperation will not ask for this drop to be accepted.
    if (operation == DragOperationNone) dropProposed_ = false;
    return operation;
}

DragOperation OutlineView::draggingUpdated(DraggingInfo* info) {
    // Proposes afresh from the pointer on each update, so a redirection made by the data source
    // lasts until the next update and has to be repeated there.
    proposeDrop(convertPointFromView(info->draggingLocation(), nullptr));
    return validateDrop(info);
}

void OutlineView::draggingExited(DraggingInfo*) {
    dropItem_ = nullptr;
    dropProposed_ = false;
}

bool OutlineView::performDragOperation(DraggingInfo* info) {
    Ref<Object> answer;
    Object* source = dataSource();
    // The tests run left to right: the data source is asked to accept only while a proposal
    // stands, and a nil answer is a refusal.
    bool accepted = dropProposed_ && source &&
                    sendWithArguments(source, SEL("outlineView:acceptDrop:item:childIndex:"),
                                      {this, info, dropItem_.get(), toObject(dropChildIndex_).get()}, &answer) &&
                    answer && fromObject<bool>(answer.get());
    // Clears the proposal after the call, which still needs dropItem_, whether or not the drop was
    // accepted.
    draggingExited(info);
    return accepted;
}

} // namespace ns
