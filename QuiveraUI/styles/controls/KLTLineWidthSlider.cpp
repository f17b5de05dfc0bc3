/*
 * Fits a slider with the cell its class names, both when built from a frame and when unarchived
 * with a plain cell. The delegate is kept by that cell, not the slider. A press is handed to the
 * cell to track, and double-clicks get their own rules for first mouse and key panels.
 */
#include "QuiveraUI/styles/controls/KLTLineWidthSlider.h"

#include "appkit/Event.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTLineWidthSlider)

using namespace ns;

void KLTLineWidthSlider::describeClass(ClassBuilder<KLTLineWidthSlider>& b) {
    b.version(1);
    NS_METHODS(b, needsPanelToBecomeKey, acceptsFirstMouse, mouseDown)
        .property("delegate", &KLTLineWidthSlider::delegate, &KLTLineWidthSlider::setDelegate);
}

Ref<KLTLineWidthSlider> KLTLineWidthSlider::withFrame(Rect frame) {
    Ref<KLTLineWidthSlider> slider = make<KLTLineWidthSlider>(frame);
    Class* cellClass = metaclassCast<Control>(slider->isa())->cellClass();
    if (auto cell = dynamicCast<Cell>(cellClass ? cellClass->createInstance() : nullptr)) slider->setCell(cell.get());
    slider->sizeToFit();
    return slider;
}

Object* KLTLineWidthSlider::delegate() const {
    KLTLineWidthSliderCell* cell = lineWidthCell();
    return cell ? cell->delegate() : nullptr;
}

void KLTLineWidthSlider::setDelegate(Object* delegate) {
    // Without a line width cell the delegate is dropped, and the getter then answers null.
    if (KLTLineWidthSliderCell* cell = lineWidthCell()) cell->setDelegate(delegate);
}

Ref<Object> KLTLineWidthSlider::awakeAfterUsingCoder(Coder* coder) {
    Ref<Object> self = Slider::awakeAfterUsingCoder(coder);
    SliderCell* plain = sliderCell();
    // The match is exact: a cell of any SliderCell subclass is left as it was unarchived.
    if (!plain || plain->isa() != SliderCell::classObject()) return self;
    Class* cellClass = metaclassCast<Control>(isa())->cellClass();
    auto cell = dynamicCast<SliderCell>(cellClass ? cellClass->createInstance() : nullptr);
    if (!cell) return self;
    cell->setMinValue(plain->minValue());
    cell->setMaxValue(plain->maxValue());
    cell->setDoubleValue(plain->doubleValue());
    cell->setContinuous(plain->isContinuous());
    // One hundredth of the range: 0 to 50 gives steps of 0.5.
    cell->setAltIncrementValue((plain->maxValue() - plain->minValue()) / 100);
    setCell(cell.get());
    sizeToFit();
    return self;
}

void KLTLineWidthSlider::mouseDown(Event* event) {
    SliderCell* cell = sliderCell();
    if (!cell || !cell->isEnabled()) return;
    // Tracking can send actions that release the slider, which is still used afterwards.
    Ref<KLTLineWidthSlider> keep(this);
    cell->setTrackRect(bounds());
    // Compared after tracking: a drag from 2 to 5 and back to 2 sends no action from here.
    double before = cell->doubleValue();
    cell->trackMouse(event, bounds(), this, true);
    // A continuous cell sent its action as the value moved.
    if (!cell->isContinuous() && cell->doubleValue() != before) sendActionTo(cell->action(), cell->target());
    setNeedsDisplay(true);
}

bool KLTLineWidthSlider::acceptsFirstMouse(Event* event) { return event && event->clickCount() == 2; }

bool KLTLineWidthSlider::needsPanelToBecomeKey() {
    if (Slider::needsPanelToBecomeKey()) return true;
    Event* event = window() ? window()->currentEvent() : nullptr;
    // The count must be exactly 2, so a third quick click does not qualify.
    return event && event->type() == EventType::LeftMouseDown && event->clickCount() == 2;
}
