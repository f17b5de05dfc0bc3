/*
 * Connects the two-axis slider to events, its menu and the key-binding moves, while the values and
 * the geometry live in its cell. Input ends in the cell's setters, which clamp, and then the
 * action goes to the target; during a mouse drag the cell sends it itself. Methods here use the
 * cell without testing it unless they fetch it into a local first, so the slider needs a cell of
 * the two-axis kind.
 */
#include "QuiveraUI/styles/controls/KLT2DSlider.h"
#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QuiveraUI/styles/controls/KLTPopUpWindow.h"

#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLT2DSlider)

using namespace ns;

void KLT2DSlider::describeClass(ClassBuilder<KLT2DSlider>& b) {
    b.version(1);
    NS_METHODS(b, setCenterXValue, setXValue, xValue, takeXValueFrom, setCenterYValue, setYValue, yValue,
               takeYValueFrom, takeXYValuesFrom, setMinXValue, minXValue, setMaxXValue, maxXValue, xMagnitude,
               setMinYValue, minYValue, setMaxYValue, maxYValue, yMagnitude, centerXValue, centerYValue,
               setNumberOfTickMarks, numberOfTickMarks, setConstrainToX, constrainToX, setConstrainToY,
               constrainToY, setUnconstrained, drawRect, acceptsFirstMouse, mouseDown, scrollWheel,
               scrollWheelIncrementPercent, menuForEvent, validateMenuItem, setCenterValues,
               acceptsFirstResponder, needsPanelToBecomeKey, becomeFirstResponder, resignFirstResponder,
               sendActionAfterKeyBindingMethod, moveRight, moveLeft, moveUp, moveDown,
               centerSelectionInVisibleArea, expandControl, contractControl)
        .method("setCenterValues:", &KLT2DSlider::setCenterValuesFrom)
        .method("_windowChangedKeyState", &KLT2DSlider::windowChangedKeyState);
}

void KLT2DSlider::drawRect(Rect rect) {
    // The cell gets its geometry from the full bounds before drawing, whatever part of the view is
    // being redrawn.
    if (KLT2DSliderCell* cell = sliderCell()) cell->calcDrawInfo(bounds());
    Control::drawRect(rect);
    if (Window* window = this->window(); window && window->firstResponder() == this) {
        GraphicsContext::saveGraphicsState();
        SetFocusRingStyle(FocusRingOnly);
        RectFill(bounds());
        GraphicsContext::restoreGraphicsState();
    }
}

void KLT2DSlider::mouseDown(Event* event) {
    Cell* cell = this->cell();
    if (!cell || !cell->isEnabled()) return;
    // The action sent during tracking can run code that lets go of this slider, and updateCell
    // still needs it afterwards.
    Ref<KLT2DSlider> keep(this);
    cell->trackMouse(event, bounds(), this, metaclassCast<Cell>(cell->isa())->prefersTrackingUntilMouseUp());
    updateCell(cell);
}

void KLT2DSlider::scrollWheel(Event* event) {
    KLT2DSliderCell* cell = sliderCell();
    if (!cell) return;
    // The step is a share of the range: at 1 percent, a range of magnitude 2 moves by 0.02 per
    // unit of wheel delta, or by 0.002 with the Alternate key down.
    double step = scrollWheelIncrementPercent() / 100.0;
    if (event->modifierFlags() & AlternateKeyMask) step /= 10;
    // The tip would cover the knob while it moves.
    std::string tip = toolTip();
    setToolTip("");
    // The setter clamps, so scrolling past an edge stops there. The horizontal delta is subtracted
    // and the vertical one added.
    cell->setXValue(cell->xValue() - event->deltaX() * cell->xMagnitude() * step);
    cell->setYValue(cell->yValue() + event->deltaY() * cell->yMagnitude() * step);
    setToolTip(tip);
    sendActionAfterKeyBindingMethod();
}

Object* KLT2DSlider::menuForEvent(Event*) {
    auto menu = Menu::menuWithTitle("2DSlider");
    // The items act on this slider, which showed the menu, whoever has the keyboard.
    menu->addItemWithTitle(QVLocalizedString("Center", "KLT2DSlider"), kSetCenterValues.selector(), "")
        ->setTarget(this);
    menu->addItem(MenuItem::separatorItem().get());
    if (ns::isa<KLTPopUpWindow>(window()))
        menu->addItemWithTitle(QVLocalizedString("Contract", "KLT2DSlider"), NS_ACTION(KLT2DSlider::contractControl).selector(), "")
            ->setTarget(this);
    else
        menu->addItemWithTitle(QVLocalizedString("Expand", "KLT2DSlider"), NS_ACTION(KLT2DSlider::expandControl).selector(), "")
            ->setTarget(this);
    // The caller gets a bare pointer, so the menu has to be held by the slider once the local
    // reference ends.
    setMenu(menu.get());
    return menu.get();
}

bool KLT2DSlider::validateMenuItem(MenuItem* item) {
    SEL action = item->action();
    if (action == NS_ACTION(KLT2DSlider::expandControl).selector()) return isEnabled();
    if (action == kSetCenterValues.selector()) {
        // The check mark needs both values exactly at their centres, and a disabled slider never
        // shows it.
        bool centred = isEnabled() && xValue() == centerXValue() && yValue() == centerYValue();
        item->setState(centred ? OnState : OffState);
        return isEnabled();
    }
    return true;
}

void KLT2DSlider::setCenterValues() {
    sliderCell()->setCenterValues();
    sendActionTo(action(), target());
}

bool KLT2DSlider::becomeFirstResponder() {
    setNeedsDisplay(true);
    return false;
}

bool KLT2DSlider::resignFirstResponder() {
    setNeedsDisplay(true);
    return true;
}

// The action goes out even if the value did not change, for example on a move right when x is
// already at its maximum.
void KLT2DSlider::sendActionAfterKeyBindingMethod() {
    setNeedsDisplay(true);
    sendActionTo(action(), target());
}

void KLT2DSlider::moveRight(Object*) {
    // A move goes straight to the end of the range, not one step: x at 0.2 in a range from -1 to 1
    // becomes 1.
    setXValue(maxXValue());
    sendActionAfterKeyBindingMethod();
}

void KLT2DSlider::moveLeft(Object*) {
    setXValue(minXValue());
    sendActionAfterKeyBindingMethod();
}

void KLT2DSlider::moveUp(Object*) {
    setYValue(maxYValue());
    sendActionAfterKeyBindingMethod();
}

void KLT2DSlider::moveDown(Object*) {
    setYValue(minYValue());
    sendActionAfterKeyBindingMethod();
}

void KLT2DSlider::centerSelectionInVisibleArea(Object*) {
    sliderCell()->setCenterValues();
    sendActionAfterKeyBindingMethod();
}
