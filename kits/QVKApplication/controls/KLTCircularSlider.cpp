/*
 * Adds in-place editing of the value to a slider whose cell is a dial. A click in the title's
 * rectangle starts an editing session, whose action brings the typed text back here to become the
 * value; other clicks go to the ordinary slider tracking.
 */
#include "QVKApplication/controls/KLTCircularSlider.h"

#include "QVKApplication/controls/KLTCircularSliderCell.h"
#include "QVKApplication/controls/KLTEditingCellDelegate.h"

#include "appkit/Color.h"
#include "appkit/Event.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cstdlib>

NS_DEFINE_CLASS(KLTCircularSlider)

ns::Class* KLTCircularSlider::Meta::defaultCellClass() const { return KLTCircularSliderCell::classObject(); }

void KLTCircularSlider::describeClass(ns::ClassBuilder<KLTCircularSlider>& b) {
    NS_METHODS(b, circularCell, isEditingTitle, editTitle, takeValueFromTitleCell)
        .property("numberOfDivisions", &KLTCircularSlider::numberOfDivisions,
                  &KLTCircularSlider::setNumberOfDivisions);
}

KLTCircularSlider::KLTCircularSlider(ns::Rect frame) : Slider(frame) {}

// Null when the control has been given another kind of cell, which is why callers test the result.
KLTCircularSliderCell* KLTCircularSlider::circularCell() const { return ns::dynamicCast<KLTCircularSliderCell>(cell()); }

long KLTCircularSlider::numberOfDivisions() const {
    KLTCircularSliderCell* dial = circularCell();
    return dial ? dial->numberOfTickMarks() : 0;
}

void KLTCircularSlider::setNumberOfDivisions(long count) {
    if (KLTCircularSliderCell* dial = circularCell()) dial->setNumberOfTickMarks(count);
    setNeedsDisplay(true);
}

bool KLTCircularSlider::isEditingTitle() const { return editing_ && editing_->isEditing(); }

// Does nothing while a session is running, so a second call does not replace it. The target and
// action are set before editing begins, so the typed text finds its way to takeValueFromTitleCell.
void KLTCircularSlider::editTitle(ns::Object*) {
    KLTCircularSliderCell* dial = circularCell();
    if (!dial || !dial->titleCellIsEditable() || isEditingTitle()) return;
    ns::Cell* title = dial->titleCell();
    title->setTarget(this);
    title->setAction(ns::SEL("takeValueFromTitleCell:"));
    editing_ = KLTEditingCellDelegate::withCell(title);
    editing_->editInView(this, dial->titleRectForBounds(bounds()));
}

void KLTCircularSlider::takeValueFromTitleCell(ns::Object*) {
    KLTCircularSliderCell* dial = circularCell();
    if (!dial) return;
    std::string text = dial->titleCell()->stringValue();
    char* end = nullptr;
    // strtod reads a leading number and stops there, so "45 deg" gives 45; `end` stays at the
    // start only when no number was read.
    double value = std::strtod(text.c_str(), &end);
    // Text that is no number leaves the value as it was.
    if (end == text.c_str()) {
        // Drawing rewrites the title from the value, so this redraw puts the old number back in
        // place of the typed text. No action is sent, as nothing changed.
        setNeedsDisplay(true);
        return;
    }
    dial->setDoubleValue(value);
    setNeedsDisplay(true);
    sendActionTo(action(), target());
}

void KLTCircularSlider::mouseDown(ns::Event* event) {
    KLTCircularSliderCell* dial = circularCell();
    // The title's rectangle is in the control's coordinates, so the window point must be converted
    // before the two are compared.
    ns::Point point = convertPointFromView(event->locationInWindow(), nullptr);
    // A click on an editable angle types it: turning the dial to the middle
    // would only name an angle no one pointed at, and make a step of it.
    if (dial && dial->titleCellIsEditable() && ns::MouseInRect(point, dial->titleRectForBounds(bounds()), isFlipped())) {
        editTitle(this);
        return;
    }
    Slider::mouseDown(event);
}
