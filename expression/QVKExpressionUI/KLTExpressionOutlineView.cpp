/*
 * Edits an expression tree through the rows that show it. Key events become command messages; the
 * overloads with a sender offer the command to the delegate first and otherwise run the overload
 * without one, which does the edit. An edit finds the selected node and its parent, checks that
 * the change is possible, alters the parent's terms and reloads the parent. Both reload methods
 * finish by telling the delegate. Clicks are tested against the token's arrow before the base
 * class gets them.
 */
#include "QVKExpressionUI/KLTExpressionOutlineView.h"

#include "QVKExpression/KLTExpression.h"
#include "QVKExpressionUI/KLTExpression+UIMenu.h"
#include "QVKExpressionUI/KLTExpressionCell.h"
#include "QVKExpressionUI/OutlineView+KLTAdditions.h"
#include "appkit/Application.h"
#include "appkit/Event.h"
#include "appkit/Menu.h"
#include "appkit/PopUpButtonCell.h"
#include "appkit/SelectorCall.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/values/Number.h"

NS_DEFINE_CLASS(KLTExpressionOutlineView)

void KLTExpressionOutlineView::describeClass(ns::ClassBuilder<KLTExpressionOutlineView>& b) {
    // "reloadItem:" needs a lambda because a member pointer does not carry the default argument
    // for the children. The casts below choose between overloads: a selector with a colon takes
    // the sender and may go to the delegate, one without edits directly.
    NS_METHODS(b, awakeFromNib, didReloadData, moveToBeginningOfParagraph, moveToEndOfParagraph)
        .method(
            "reloadItem:", +[](KLTExpressionOutlineView* self, ns::Object* item) { self->reloadItem(item); })
        .method("reloadItem:reloadChildren:", &KLTExpressionOutlineView::reloadItem)
        .method("deleteBackward:", static_cast<void (KLTExpressionOutlineView::*)(ns::Object*)>(
                                       &KLTExpressionOutlineView::deleteBackward))
        .method("deleteBackward",
                static_cast<void (KLTExpressionOutlineView::*)()>(&KLTExpressionOutlineView::deleteBackward))
        .method("moveBackward:", static_cast<void (KLTExpressionOutlineView::*)(ns::Object*)>(
                                     &KLTExpressionOutlineView::moveBackward))
        .method("moveBackward",
                static_cast<void (KLTExpressionOutlineView::*)()>(&KLTExpressionOutlineView::moveBackward))
        .method("moveForward:", static_cast<void (KLTExpressionOutlineView::*)(ns::Object*)>(
                                    &KLTExpressionOutlineView::moveForward))
        .method("moveForward",
                static_cast<void (KLTExpressionOutlineView::*)()>(&KLTExpressionOutlineView::moveForward))
        .method("validateExpressionDrop:item:proposedChildIndex:isInternal:",
                &KLTExpressionOutlineView::validateExpressionDrop)
        .method("acceptExpressionDrop:item:childIndex:isInternal:",
                &KLTExpressionOutlineView::acceptExpressionDrop);
}

void KLTExpressionOutlineView::awakeFromNib() {
    ns::TableColumn* column = tableColumnWithIdentifier(ns::String::with("options").get());
    auto* cell = column ? ns::dynamicCast<ns::PopUpButtonCell>(column->dataCell()) : nullptr;
    // A cell that already has items is left alone, so a menu filled elsewhere stays and a second
    // call adds nothing.
    if (!cell || cell->numberOfItems() > 0) return;
    const std::pair<const char*, ns::Class*> valueClasses[] = {
        {"Decimal", ns::DecimalNumber::classObject()},
        {"Integer", ns::Number::classObject()},
        {"String", ns::String::classObject()},
        {"Date", ns::CalendarDate::classObject()},
    };
    for (const auto& [title, cls] : valueClasses) {
        cell->addItemWithTitle(title);
        // The item just added is the last one. It carries the class itself, so the choice can be
        // read without going by the title.
        cell->itemAtIndex(cell->numberOfItems() - 1)->setRepresentedObject(cls);
    }
    cell->synchronizeTitleAndSelectedItem();
    cell->setFont(ns::Font::systemFontOfSize(ns::Font::smallSystemFontSize()).get());
}

void KLTExpressionOutlineView::didReloadData() {
    ns::Object* delegate = this->delegate();
    if (delegate && delegate->respondsToSelector(ns::SEL("outlineViewDidReloadData:")))
        delegate->performSelector(ns::SEL("outlineViewDidReloadData:"), this);
}

void KLTExpressionOutlineView::reloadData() {
    OutlineView::reloadData();
    didReloadData();
}

void KLTExpressionOutlineView::reloadItem(ns::Object* item, bool children) {
    OutlineView::reloadItem(item, children);
    didReloadData();
}

// ---- The operation pop-up ----

int KLTExpressionOutlineView::outlineCellRowAtPoint(ns::Point point, ns::Rect* frame) const {
    ns::TableColumn* column = outlineTableColumn();
    int columnIndex = -1;
    for (int i = 0; i < numberOfColumns(); ++i)
        if (tableColumns()[std::size_t(i)].get() == column) columnIndex = i;
    // Reached with -1 when there is no outline column or it is not among the table's columns.
    if (columnIndex < 0) return -1;
    for (int row = 0; row < numberOfRows(); ++row) {
        ns::Rect cellFrame = frameOfCellAtColumnRow(columnIndex, row);
        // The frame is written only on a hit, so a caller must check the row before using it.
        if (ns::MouseInRect(point, cellFrame, isFlipped())) {
            *frame = cellFrame;
            return row;
        }
    }
    return -1;
}

namespace {
// Context menus are shown by the menu layer (the display backend), which
// answers the menu class's popUpContextMenu:withEvent:forView:.
void popUpContextMenu(ns::Menu* menu, ns::Event* event, ns::View* view) {
    ns::SEL popUp("popUpContextMenu:withEvent:forView:");
    // The method is looked up at run time, so without a menu layer that supplies it no menu opens
    // and the call does nothing.
    if (const ns::Method* method = menu->isa()->classMethodForSelector(popUp)) {
        ns::Object* args[3] = {menu, event, view};
        method->imp(menu->isa(), args);
    }
}
} // namespace

void KLTExpressionOutlineView::mouseDown(ns::Event* event) {
    // A null view means window coordinates, which is what locationInWindow gives.
    ns::Point point = convertPointFromView(event->locationInWindow(), nullptr);
    ns::Rect frame;
    int row = outlineCellRowAtPoint(point, &frame);
    ns::TableColumn* column = outlineTableColumn();
    auto* cell = column ? ns::dynamicCast<KLTExpressionCell>(column->dataCell()) : nullptr;
    if (row >= 0 && cell) {
        // The column's data cell serves many rows, so it must take this row's value before isHit;
        // whether there is an arrow to hit depends on the node it holds.
        cell->setObjectValue(objectValueForCell(column, row).get());
        ns::Ref<KLTExpression> node(ns::dynamicCast<KLTExpression>(itemAtRow(row)));
        if (node && cell->isHit(event, frame, this)) {
            popUpContextMenu(KLTExpressionOperationMenu(node.get()).get(), event, this);
            // Redraws from the first row down to the clicked one, which takes in the node's
            // ancestors, since they sit above it. The return keeps the click from the base class.
            setNeedsDisplayInRect(ns::UnionRect(rectOfRow(0), rectOfRow(row)));
            return;
        }
    }
    OutlineView::mouseDown(event);
}

// ---- Key commands ----

void KLTExpressionOutlineView::keyDown(ns::Event* event) {
    // Key bindings turn the event into selectors such as deleteBackward:, which is why the
    // commands have to be in the class table.
    interpretKeyEvents({ns::Ref<ns::Event>(event)});
}

bool KLTExpressionOutlineView::delegateTakes(const char* selector, ns::Object* sender) {
    ns::Object* delegate = this->delegate();
    // Answering the selector is enough to take the command: the delegate's result is not looked
    // at, so it cannot hand the command back.
    if (!delegate || !delegate->respondsToSelector(ns::SEL(selector))) return false;
    ns::sendWithArguments(delegate, ns::SEL(selector), {this, sender});
    return true;
}

void KLTExpressionOutlineView::deleteBackward(ns::Object* sender) {
    if (!delegateTakes("outlineView:deleteBackward:", sender)) deleteBackward();
}

void KLTExpressionOutlineView::moveBackward(ns::Object* sender) {
    if (!delegateTakes("outlineView:moveBackward:", sender)) moveBackward();
}

void KLTExpressionOutlineView::moveForward(ns::Object* sender) {
    if (!delegateTakes("outlineView:moveForward:", sender)) moveForward();
}

void KLTExpressionOutlineView::deleteBackward() {
    int row = selectedRow();
    ns::Ref<KLTExpression> item(row >= 0 ? ns::dynamicCast<KLTExpression>(itemAtRow(row)) : nullptr);
    // The Refs keep the item and its parent alive while the tree changes under them.
    ns::Ref<KLTExpression> parent(
        item ? ns::dynamicCast<KLTExpression>(KLTOutlineViewParentOfItem(this, item.get())) : nullptr);
    unsigned index = parent ? parent->indexOfTerm(item.get()) : 0;
    // Refuses without a selection, for a root, for a parent at its minimum and for an item that is
    // not among the parent's terms. With a minimum of 2, a parent of 3 terms can lose one, but a
    // parent of 2 beeps.
    if (!parent || parent->numberOfTerms() <= parent->minimumNumberOfTerms() ||
        index >= parent->numberOfTerms()) {
        ns::Beep();
        return;
    }
    parent->removeTermAtIndex(index);
    reloadItem(parent.get(), true);
}

void KLTExpressionOutlineView::moveBackward() {
    moveSelectedTerm(false);
}

void KLTExpressionOutlineView::moveForward() {
    moveSelectedTerm(true);
}

void KLTExpressionOutlineView::moveSelectedTerm(bool forward) {
    int row = selectedRow();
    ns::Ref<KLTExpression> item(row >= 0 ? ns::dynamicCast<KLTExpression>(itemAtRow(row)) : nullptr);
    ns::Ref<KLTExpression> parent(
        item ? ns::dynamicCast<KLTExpression>(KLTOutlineViewParentOfItem(this, item.get())) : nullptr);
    unsigned count = parent ? parent->numberOfTerms() : 0;
    unsigned index = parent ? parent->indexOfTerm(item.get()) : 0;
    // Index 0 counts as the end when moving backward, so index - 1 below cannot wrap. An index
    // past the terms is caught by the next test.
    bool atEnd = forward ? index + 1 >= count : index == 0;
    if (count < 2 || index >= count || atEnd) {
        ns::Beep();
        return;
    }
    unsigned other = forward ? index + 1 : index - 1;
    ns::Ref<KLTExpression> neighbour(parent->termAtIndex(other));
    // Swaps by two replacements: moving B forward in A B C gives A C C, then A C B. In between, B
    // is in neither slot and only the Ref is sure to hold it.
    parent->replaceTerm(index, neighbour.get());
    parent->replaceTerm(other, item.get());
    reloadItem(parent.get(), true);
    // The row is looked up again after the reload, because an expanded neighbour moves the item by
    // more than one row.
    selectRow(rowForItem(item.get()), false);
}
