/*
 * Keeps a snapshot of a group's members and turns table rows into operations on the group.
 * reload() sets the group and the lock flags, then refresh() copies the members and recounts those
 * out of view. Row mapping, cell values and the button read that snapshot, while edits go to the
 * group itself and name the undo step afterwards. Dragging a row out starts in
 * willRemoveRow(true), which puts an empty rectangle in the member's place, and ends in
 * willRemoveRow(false) or removeRow(), which both put the member back first.
 */
#include "QuiveraUI/inspection/inspectors/QVGroupMemberList.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/units/ZNRMeasurementUnit.h"
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/TableColumn.h"
#include "appkit/TableHeaderCell.h"
#include "appkit/TableView.h"
#include "appkit/TextFieldCell.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

using namespace ns;

QVGroupMemberList::QVGroupMemberList(RowOrder order, Texts texts) : order_(order), texts_(std::move(texts)) {
    graphics_.reserve(20);
}

// This works whatever group_ is by now, as the callback kept in the holder has its own reference
// to the member's group.
QVGroupMemberList::~QVGroupMemberList() { removing_.putBack(); }

void QVGroupMemberList::reload(ZNRGraphicGroup* group, ZNRDocument* document) {
    // Reloading the same group leaves a held member aside, so a reload in the middle of a drag
    // doesn't end it; the snapshot then has the placeholder at that index.
    if (removing_.isHolding() && removingGroup_.get() != group) {
        removing_.putBack();
        removingGroup_ = nullptr;
    }
    group_ = group;
    // A missing document or layer counts as unlocked.
    docLocked_ = document && document->isDocumentLocked();
    ZNRLayer* layer = group ? group->layer() : nullptr;
    layerLocked_ = layer && layer->isLocked();
    refresh();
}

void QVGroupMemberList::refresh() {
    graphics_.clear();
    if (group_) graphics_ = group_->graphics();
    getNumberInvisible();
}

void QVGroupMemberList::clear() {
    // A held member goes back: the group never keeps the empty stand-in.
    removing_.putBack();
    removingGroup_ = nullptr;
    graphics_.clear();
    group_ = nullptr;
    numberInvisible_ = 0;
}

// ---- rows

int QVGroupMemberList::graphicIndexForRow(int row) const {
    if (row < 0) return -1;
    // With 5 members front first, row 0 is index 4 and row 4 is index 0. A row past the end gives
    // a negative index here (row 7 gives -3) but one past the last member in member order, so
    // callers check both ends of the range.
    return order_ == RowOrder::FrontFirst ? numberOfGraphics() - 1 - row : row;
}

int QVGroupMemberList::graphicInsertionIndexForRow(int row) const {
    if (row < 0) return -1;
    // The result is a gap between members, not a member, so it can equal the count. With 5 members
    // front first, row 0 gives 5, in front of them all, and row 5 gives 0, behind them all.
    return order_ == RowOrder::FrontFirst ? numberOfGraphics() - row : row;
}

int QVGroupMemberList::rowForGraphicIndex(int index) const {
    if (index < 0) return -1;
    // The subtraction is its own inverse: of 5 members, index 4 goes back to row 0.
    return order_ == RowOrder::FrontFirst ? numberOfGraphics() - 1 - index : index;
}

ZNRGraphic* QVGroupMemberList::graphicForRow(int row) const {
    const int index = graphicIndexForRow(row);
    return index >= 0 && index < numberOfGraphics() ? graphics_[static_cast<std::size_t>(index)].get() : nullptr;
}

// ---- out of view

bool QVGroupMemberList::isInvisibleAtIndex(int index) const {
    return group_ && index >= 0 && index < numberOfGraphics() &&
           group_->isGraphicOutOfView(graphics_[static_cast<std::size_t>(index)].get());
}

void QVGroupMemberList::getNumberInvisible() {
    numberInvisible_ = 0;
    for (int i = 0; i < numberOfGraphics(); ++i)
        if (isInvisibleAtIndex(i)) ++numberInvisible_;
}

void QVGroupMemberList::revertMoveToVisibleButton(Button* button, int selectedRow) const {
    if (!button) return;
    // Having nothing to move, or a lock, outranks the selection. With 3 members out of view and no
    // row selected, the title carries the count 3; with a row selected, the button is enabled only
    // if that very member is out of view.
    if (numberInvisible_ == 0 || isLocked()) {
        button->setEnabled(false);
        button->setTitle(texts_("Move to visible"));
    } else if (selectedRow < 0) {
        button->setEnabled(true);
        button->setTitle(ns::format(texts_("Move %d to visible"), static_cast<int>(numberInvisible_)));
    } else {
        button->setEnabled(isInvisibleAtIndex(graphicIndexForRow(selectedRow)));
        button->setTitle(texts_("Move to visible"));
    }
}

// ---- the table's values

std::string QVGroupMemberList::memberDescription(ZNRGraphic* graphic) const {
    // Its kind and its size in the document's units, and its turn when it
    // has one: "Rectangle, 3 x 1.944 in, rotated 30°".
    ZNRDocument* document = graphic->document();
    std::string text = graphic->localizedNameForUndo() + ", " +
                       ZNRMeasurementUnit::stringFromSizeUnitName(graphic->bounds().size,
                                                                  document ? document->measurementUnitName() : "");
    // Small turns count as none: 0.04 is left out, 0.05 is shown. Three significant digits are
    // kept, so 29.96 reads 30 and 12.345 reads 12.3.
    if (const float turn = graphic->rotation(); std::abs(turn) >= 0.05f) {
        char degrees[32];
        std::snprintf(degrees, sizeof degrees, "%.3g", double(turn));
        text += ", " + ns::format(texts_("rotated %@°"), std::string(degrees));
    }
    return text;
}

Ref<Object> QVGroupMemberList::objectValue(const std::string& identifier, int row) const {
    // The handle is answered before the row is looked up, as it depends on the locks alone.
    if (identifier == KLTCustomTableViewReorderRowIdentifier) return toObject(!isLocked());
    ZNRGraphic* graphic = graphicForRow(row);
    if (identifier == "className") return String::with(graphic ? graphic->localizedNameForUndo() : std::string());
    if (identifier == "description") return String::with(graphic ? memberDescription(graphic) : std::string());
    return String::with("???");
}

void QVGroupMemberList::willDisplayCell(Cell* cell, const std::string& identifier, int row) const {
    auto* text = dynamicCast<TextFieldCell>(cell);
    if (!text || identifier != "className") return;
    const bool out = isInvisibleAtIndex(graphicIndexForRow(row));
    // Black is set explicitly because a column's cell is reused from row to row; otherwise the
    // rows drawn after a red one would be red too.
    text->setTextColor((out ? Color::redColor() : Color::blackColor()).get());
}

void QVGroupMemberList::fitColumns(TableView* table) const {
    if (!table) return;
    for (const char* identifier : {"className", "description"}) {
        TableColumn* column = table->tableColumnWithIdentifier(String::with(identifier).get());
        Cell* cell = column ? column->dataCell() : nullptr;
        if (!cell) continue;
        // Wrapping goes off before measuring, so that cellSize() tells the width of the text on
        // one line.
        cell->setWraps(false);
        float width = column->headerCell()->cellSize().width;
        for (int row = 0; row < numberOfGraphics(); ++row) {
            cell->setObjectValue(objectValue(identifier, row).get());
            width = std::max(width, cell->cellSize().width);
        }
        // The width starts from the header, so a column never gets narrower than its title: a
        // header of 60 and a longest text of 88 give 92.
        column->setWidth(width + 4);
    }
    const std::vector<Ref<TableColumn>>& columns = table->tableColumns();
    float used = 0;
    for (const Ref<TableColumn>& column : columns) used += column->width() + table->intercellSpacing().width;
    const float room = table->superview() ? table->superview()->bounds().size.width : table->bounds().size.width;
    // The last column is fitted only when there is space to spare. With 240 used in a room of 300
    // it takes up the rest; with 340 used it keeps its measured width instead of being squeezed.
    if (!columns.empty() && used < room) table->sizeLastColumnToFit();
    table->tile();
}

// ---- changes

void QVGroupMemberList::nameUndo(const char* key, const std::string& name) const {
    UndoManager* undo = group_ ? group_->undoManager() : nullptr;
    if (!undo) return;
    const std::string text = texts_(key);
    // A text without %@ is used as it stands and the name is dropped, which lets callers with no
    // single member leave the name out.
    undo->setActionName(text.find("%@") == std::string::npos ? text : ns::format(text, name));
}

bool QVGroupMemberList::moveToVisible(ZNRPage* page, int selectedRow) {
    if (!group_ || !page || isLocked()) return false;
    Ref<ZNRGraphicGroup> group = group_;
    // A row with no member behind it is treated like no selection, so all members are moved.
    if (ZNRGraphic* member = selectedRow >= 0 ? graphicForRow(selectedRow) : nullptr) {
        // The reference keeps the member alive through the calls below, which still need it for
        // the selection and the undo name.
        Ref<ZNRGraphic> keep(member);
        group->moveGraphicsToVisible({keep});
        page->setKeyGraphic(group.get());
        page->setSelectedGraphic(member);
        nameUndo("move %@ to visible", member->localizedNameForUndo());
    } else {
        group->moveGraphicsToVisible(group->graphics());
        page->setKeyGraphic(group.get());
        page->setSelectedGraphics(group->graphics());
        nameUndo("move graphics to visible");
    }
    // The move changes who is out of view, and the button's title and state depend on this count.
    getNumberInvisible();
    return true;
}

bool QVGroupMemberList::selectGraphic(ZNRPage* page, int row) {
    ZNRGraphic* member = graphicForRow(row);
    // The snapshot can be older than the group, so the member is looked up in the group itself
    // before it is selected.
    if (!member || !group_ || !page || docLocked_ || layerLocked_ || !member->isSelectable() ||
        group_->indexOfGraphic(member) == NotFound) {
        Beep();
        return false;
    }
    page->setKeyGraphic(group_.get());
    page->setSelectedGraphic(member);
    // The selection is the page's, so the name goes to the page's undo manager and not through
    // nameUndo(), which uses the group's.
    if (UndoManager* undo = page->undoManager())
        undo->setActionName(ns::format(texts_("select %@"), member->localizedNameForUndo()));
    return true;
}

bool QVGroupMemberList::moveRow(int fromRow, int toRow) {
    // Both rows are translated the same way: front first with 5 members, a drag from row 0 to row
    // 3 moves index 4 to index 1.
    const int from = graphicIndexForRow(fromRow), to = graphicIndexForRow(toRow);
    if (!group_ || isLocked() || from < 0 || to < 0 || from >= numberOfGraphics() || to >= numberOfGraphics()) {
        Log("%d %d", fromRow, toRow);
        return false;
    }
    Ref<ZNRGraphic> moved(group_->graphicAtIndex(static_cast<std::size_t>(from)));
    group_->moveGraphicAtIndex(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    if (order_ == RowOrder::MemberOrder) refresh();
    nameUndo("reorder %@", moved->localizedNameForUndo());
    return true;
}

Ref<ZNRGraphic> QVGroupMemberList::noGraphic() {
    Ref<ZNRRectangle> placeholder = make<ZNRRectangle>();
    placeholder->setStyles({});
    placeholder->setShadow(nullptr);
    placeholder->setBounds({{0, 0}, {0, 0}});
    return placeholder;
}

namespace {

// A step that leaves the group as it is, and whose undo records the same step for redo.
void groupMemberKeepStep(UndoManager* undo, ZNRGraphicGroup* group) {
    // The closure has its own reference, so the group lives as long as the step does. Run by an
    // undo, it registers the same step again, which the undo manager files as the redo, and the
    // other way round.
    Ref<ZNRGraphicGroup> kept(group);
    undo->registerUndoWithTarget(group, [kept] {
        if (UndoManager* manager = kept->undoManager()) groupMemberKeepStep(manager, kept.get());
    });
}

} // namespace

ZNRGraphic* QVGroupMemberList::removingGraphic() const { return dynamicCast<ZNRGraphic>(removing_.element()); }

void QVGroupMemberList::willRemoveRow(bool leaving, int row) {
    if (!leaving) {
        // The row came back: the member takes its place again. The swaps
        // recorded nothing (undoing one would bring the stand-in back), so
        // the step that names the drag changes nothing, undone or redone.
        Ref<Object> member(removing_.element());
        // The member was copied out first because putBack() empties the holder, and its name is
        // still needed below.
        const bool putBack = removing_.putBack();
        removingGroup_ = nullptr;
        auto* graphic = dynamicCast<ZNRGraphic>(member.get());
        if (!putBack || !graphic || !group_ || !group_->undoManager()) return;
        // This gives the name set next a step of its own to belong to.
        groupMemberKeepStep(group_->undoManager(), group_.get());
        nameUndo("remove and replace %@", graphic->localizedNameForUndo());
        return;
    }
    if (removing_.isHolding()) raise(NSInternalInconsistencyException, "Still have an old graphic ready for removal");
    const int index = graphicIndexForRow(row);
    ZNRGraphic* member = graphicForRow(row);
    if (!group_ || !member) return;
    Ref<ZNRGraphicGroup> owner = group_;
    // The callback captures the owner and not this list, so the member goes back to the group it
    // came from even after group_ has changed. The snapshot isn't taken again here, so it still
    // lists the member itself and the rows keep their indexes.
    removing_.hold(
        member, static_cast<std::size_t>(index), noGraphic().get(), owner->undoManager(),
        [owner](Object* element, std::size_t at) {
            if (at < owner->numberOfGraphics()) owner->replaceGraphicAtIndex(at, dynamicCast<ZNRGraphic>(element));
        },
        "Still have an old graphic ready for removal");
    removingGroup_ = owner;
}

bool QVGroupMemberList::removeRow(int row) {
    try {
        // This must come before the removal, or the group would remove the rectangle and undo
        // would bring that back. It happens even if the row turns out to be invalid; the member
        // then stays in the group and the answer is false.
        Ref<Object> held = removing_.putBackForRemoval();
        removingGroup_ = nullptr;
        const int index = graphicIndexForRow(row);
        if (!group_ || index < 0 || index >= static_cast<int>(group_->numberOfGraphics())) return false;
        // The reference keeps the member alive after the group lets go of it, as its name is read
        // for the undo text.
        Ref<ZNRGraphic> removed(group_->graphicAtIndex(static_cast<std::size_t>(index)));
        group_->removeGraphicAtIndex(static_cast<std::size_t>(index));
        nameUndo("remove %@", removed->localizedNameForUndo());
        refresh();
        return true;
    } catch (const Exception&) {
        return false;
    }
}
