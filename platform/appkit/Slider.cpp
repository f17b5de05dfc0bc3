/*
 * Forwards the slider's settings to its cell, which holds the values and does the geometry.
 * Setters run through one helper that changes the cell and then reports it to updateCell; getters
 * fall back to a fixed answer when the control has no slider cell. The cell works from a track
 * rectangle of its own, so the bounds are handed to it before an orientation query, a mouse press
 * or drawing.
 */
#include "appkit/Slider.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Slider, "NSSlider")

void Slider::describeClass(ClassBuilder<Slider>& b) {
    NS_METHODS(b, closestTickMarkValueToValue, isVertical, knobThickness)
        NS_PROPERTIES((minValue, setMinValue), (maxValue, setMaxValue),
                      (altIncrementValue, setAltIncrementValue), (numberOfTickMarks, setNumberOfTickMarks),
                      (allowsTickMarkValuesOnly, setAllowsTickMarkValuesOnly));
}

namespace {
template <class Change>
void sliderChangeCell(Slider* slider, Change change) {
    // Without a slider cell the change is dropped silently.
    if (SliderCell* cell = slider->sliderCell()) {
        change(cell);
        slider->updateCell(cell);
    }
}
} // namespace

double Slider::minValue() const { return sliderCell() ? sliderCell()->minValue() : 0; }
void Slider::setMinValue(double value) {
    sliderChangeCell(this, [&](SliderCell* c) { c->setMinValue(value); });
}
double Slider::maxValue() const { return sliderCell() ? sliderCell()->maxValue() : 0; }
void Slider::setMaxValue(double value) {
    sliderChangeCell(this, [&](SliderCell* c) { c->setMaxValue(value); });
}
// The fallback is -1 here, unlike the 0 of the other numeric settings.
double Slider::altIncrementValue() const { return sliderCell() ? sliderCell()->altIncrementValue() : -1; }
void Slider::setAltIncrementValue(double value) {
    sliderChangeCell(this, [&](SliderCell* c) { c->setAltIncrementValue(value); });
}
long Slider::numberOfTickMarks() const { return sliderCell() ? sliderCell()->numberOfTickMarks() : 0; }
void Slider::setNumberOfTickMarks(long count) {
    sliderChangeCell(this, [&](SliderCell* c) { c->setNumberOfTickMarks(count); });
}
bool Slider::allowsTickMarkValuesOnly() const { return sliderCell() && sliderCell()->allowsTickMarkValuesOnly(); }
void Slider::setAllowsTickMarkValuesOnly(bool flag) {
    sliderChangeCell(this, [&](SliderCell* c) { c->setAllowsTickMarkValuesOnly(flag); });
}
double Slider::closestTickMarkValueToValue(double value) const {
    // With no cell there are no marks to snap to, so the value comes back unchanged.
    return sliderCell() ? sliderCell()->closestTickMarkValueToValue(value) : value;
}
int Slider::isVertical() const {
    if (SliderCell* cell = sliderCell()) {
        // The cell judges orientation by its track's proportions, so a resized slider would get a
        // stale answer without this.
        cell->setTrackRect(bounds());
        return cell->isVertical();
    }
    return -1;
}
float Slider::knobThickness() const { return sliderCell() ? sliderCell()->knobThickness() : 0; }

void Slider::mouseDown(Event* event) {
    // Must precede the tracking in Control, because the cell turns mouse points into values
    // relative to its track.
    if (SliderCell* cell = sliderCell()) cell->setTrackRect(bounds());
    Control::mouseDown(event);
}

void Slider::drawRect(Rect rect) {
    if (SliderCell* cell = sliderCell()) cell->setTrackRect(bounds());
    Control::drawRect(rect);
}

} // namespace ns
