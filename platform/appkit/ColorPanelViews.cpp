/*
 * Draws a view showing one colour and a view showing a grid of them, and lets a press on either
 * turn into a drag of the colour pressed. Both mouseDown methods give the press to dragsColourOut,
 * which tracks the mouse until the pointer has moved far enough or the button goes up. The grid
 * uses the answer to tell a click from a drag, and records the colour and sends its action just
 * for a click. Drawing and hit testing both go through rectOfSwatch, so a colour is picked where
 * it is seen.
 */
#include "appkit/ColorPanelViews.h"

#include "appkit/ActionDispatch.h"
#include "appkit/ColorPanel.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MouseTracker.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>

namespace ns {

namespace {

constexpr float colourDragThreshold = 3;

// Follows a press on `view` to its release: once the pointer has moved a few
// points, `colour` is dragged out as a swatch. Answers whether it was.
bool dragsColourOut(View* view, Color* colour, Event* press) {
    if (!colour || !view->window()) return false;
    // The drag can run code that lets go of the view, which the handler below still uses.
    Ref<View> keep(view);
    const Point start = press->locationInWindow();
    bool dragged = false;
    MouseTracker()
        .onDrag([&](Event* drag) {
            const Point at = drag->locationInWindow();
            // True keeps tracking: a move of 2 across and 2 down is about 2.83 points and still a
            // click, while 3 and 1 is about 3.16 and starts the drag.
            if (std::hypot(at.x - start.x, at.y - start.y) < colourDragThreshold) return true;
            // The drag starts from the original press, not from the event that crossed the
            // threshold.
            dragged = ColorPanel::dragColor(colour, press, view);
            return false;
        })
        .track();
    return dragged;
}

} // namespace

NS_DEFINE_CLASS_NAMED(ColorSampleView, "QVColorSampleView")
NS_DEFINE_CLASS_NAMED(ColorSwatchesView, "QVColorSwatchesView")

void ColorSampleView::describeClass(ClassBuilder<ColorSampleView>& b) {
    b.property("color", &ColorSampleView::color, &ColorSampleView::setColor);
}

void ColorSampleView::setColor(Color* color) {
    color_ = Ref<Color>(color);
    setNeedsDisplay(true);
}

void ColorSampleView::mouseDown(Event* event) { dragsColourOut(this, color_.get(), event); }

void ColorSampleView::drawRect(Rect) {
    Rect inside = InsetRect(bounds(), 1, 1);
    if (color_) color_->drawSwatchInRect(inside);
    Color::grayColor()->set();
    FrameRect(bounds());
}

void ColorSwatchesView::describeClass(ClassBuilder<ColorSwatchesView>& b) {
    b NS_PROPERTIES((clickedColor), (target, setTarget), (action, setAction));
}

ColorSwatchesView::ColorSwatchesView() : ColorSwatchesView(Rect{}) {}

ColorSwatchesView::ColorSwatchesView(Rect frame) : View(frame) {
    auto rgb = [](double r, double g, double b) { return Color::colorWithCalibratedRed(r, g, b, 1); };
    colors_ = {Color::blackColor(), rgb(0.33, 0.33, 0.33), Color::grayColor(),   rgb(0.8, 0.8, 0.8),
               Color::whiteColor(), Color::brownColor(),   rgb(0, 0, 0.5),       rgb(0, 0.4, 0),
               Color::redColor(),   Color::orangeColor(),  Color::yellowColor(), Color::greenColor(),
               Color::cyanColor(),  Color::blueColor(),    Color::purpleColor(), Color::magentaColor()};
}

Rect ColorSwatchesView::rectOfSwatch(long index) const {
    // Rounds up, so a partly filled last row gets its full height: 16 colours in 8 columns make 2
    // rows, 17 would make 3. In a view of 160 by 40, index 10 is column 2 of row 1, at (40, 20)
    // and 20 by 20 in size.
    long rows = (static_cast<long>(colors_.size()) + columns - 1) / columns;
    float width = bounds().size.width / columns;
    float height = bounds().size.height / static_cast<float>(rows);
    return {{width * static_cast<float>(index % columns), height * static_cast<float>(index / columns)},
            {width, height}};
}

long ColorSwatchesView::swatchAtPoint(Point point) const {
    for (long i = 0; i < static_cast<long>(colors_.size()); ++i)
        if (mouseInRect(point, rectOfSwatch(i))) return i;
    return -1;
}

void ColorSwatchesView::mouseDown(Event* event) {
    long index = swatchAtPoint(convertPointFromView(event->locationInWindow(), nullptr));
    if (index < 0) return;
    // Picked when released where it was pressed: a swatch dragged away is
    // meant for where it lands, not for the panel's current colour.
    Ref<Color> pressed = colors_[index];
    if (dragsColourOut(this, pressed.get(), event)) return;
    // Set before the action goes out, because the receiver reads clickedColor() from the sender.
    clicked_ = pressed;
    if (!action_.isNull()) sendAction(action_, target_.get(), this);
}

void ColorSwatchesView::drawRect(Rect) {
    for (long i = 0; i < static_cast<long>(colors_.size()); ++i) {
        // The inset leaves a gap between neighbours in the drawing alone; a click in the gap still
        // picks the swatch whose cell it falls in.
        Rect swatch = InsetRect(rectOfSwatch(i), 1, 1);
        colors_[i]->drawSwatchInRect(swatch);
        Color::grayColor()->set();
        FrameRect(swatch);
    }
}

} // namespace ns
