/*
 * Draws a ruler whose marks follow the coordinates of a client view, or of the scroll view's
 * document when no client is set. Setters that can change the ruler's thickness or direction have
 * the scroll view tile again; the others only ask for a redraw. Drawing converts points between
 * client and ruler for each mark, so scrolling and scaling need no bookkeeping here. The unit name
 * is checked when it is set and turned into points only when drawing.
 */
#include "appkit/RulerView.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ScrollView.h"
#include "appkit/StringDrawing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Dictionary.h"

#include <cmath>
#include <string>

namespace ns {

NS_DEFINE_CLASS_NAMED(RulerView, "NSRulerView")

void RulerView::describeClass(ClassBuilder<RulerView>& b) {
    NS_METHODS(b, requiredThickness, baselineLocation)
        NS_PROPERTIES((scrollView, setScrollView), (orientation, setOrientation), (clientView, setClientView),
                      (measurementUnits, setMeasurementUnits), (originOffset, setOriginOffset),
                      (ruleThickness, setRuleThickness),
                      (reservedThicknessForMarkers, setReservedThicknessForMarkers),
                      (reservedThicknessForAccessoryView, setReservedThicknessForAccessoryView),
                      (accessoryView, setAccessoryView));
}

RulerView::RulerView(ScrollView* scrollView, int orientation)
    : scrollView_(scrollView), orientation_(orientation) {}

// Gives 0 for an unknown name, which setMeasurementUnits takes as its sign to refuse it. Names
// must match exactly, case included. A centimetre comes to about 28.35 points.
double RulerView::pointsPerUnit(const std::string& unitName) {
    if (unitName == "Inches") return 72;
    if (unitName == "Centimeters") return 72 / 2.54;
    if (unitName == "Millimeters") return 72 / 25.4;
    if (unitName == "Points") return 1;
    if (unitName == "Picas") return 12;
    return 0;
}

// The scroll view shares out the space between its parts, so a new thickness takes effect through
// its tiling. A ruler without a scroll view is just redrawn.
void RulerView::retile() {
    if (ScrollView* sv = scrollView()) sv->tile();
    setNeedsDisplay(true);
}

void RulerView::setOrientation(int orientation) {
    // Any value other than VerticalRuler counts as horizontal, so the drawing code has just two
    // cases.
    orientation_ = orientation == VerticalRuler ? VerticalRuler : HorizontalRuler;
    retile();
}

void RulerView::setClientView(View* view) {
    clientView_ = view;
    setNeedsDisplay(true);
}

void RulerView::setMeasurementUnits(const std::string& unitName) {
    // Checked before the assignment, so a refused name leaves the old unit in force.
    if (pointsPerUnit(unitName) == 0)
        raise(NSInvalidArgumentException, "NSRulerView: unknown measurement unit \"%@\"", unitName);
    units_ = unitName;
    setNeedsDisplay(true);
}

void RulerView::setOriginOffset(float offset) {
    originOffset_ = offset;
    setNeedsDisplay(true);
}

void RulerView::setRuleThickness(float thickness) {
    // Negative thicknesses become 0 here and in the two setters below, which keeps them from
    // shrinking the sum in requiredThickness.
    ruleThickness_ = std::max(0.0f, thickness);
    retile();
}

void RulerView::setReservedThicknessForMarkers(float thickness) {
    markersThickness_ = std::max(0.0f, thickness);
    retile();
}

void RulerView::setReservedThicknessForAccessoryView(float thickness) {
    accessoryThickness_ = std::max(0.0f, thickness);
    retile();
}

// The reserved accessory space is a minimum that a larger accessory view exceeds. With a rule of
// 16, markers of 15 and 10 reserved, an accessory 24 high makes a horizontal ruler 55 thick.
float RulerView::requiredThickness() const {
    float accessory = accessoryThickness_;
    if (View* v = accessoryView()) {
        Size s = v->frame().size;
        accessory = std::max(accessory, orientation_ == HorizontalRuler ? s.height : s.width);
    }
    return ruleThickness_ + markersThickness_ + accessory;
}

void RulerView::setAccessoryView(View* view) {
    // The old view leaves before the member is overwritten, as it is found through that member.
    // Setting the same view again does not take it out, and null just removes the old one.
    if (View* old = accessoryView(); old && old != view) old->removeFromSuperview();
    accessoryView_ = view;
    if (view) {
        addSubview(view);
        view->setFrameOrigin({0, 0});
    }
    retile();
}

namespace {

Ref<Dictionary> rulerNumberAttributes() {
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::systemFontOfSize(9).get(), NSFontAttributeName);
    attributes->setObjectForKey(Color::controlTextColor().get(), NSForegroundColorAttributeName);
    return attributes;
}

} // namespace

void RulerView::drawRect(Rect rect) {
    Color::controlColor()->setFill();
    RectFill(rect);
    Rect b = bounds();
    bool horizontal = orientation_ == HorizontalRuler;
    float base = baselineLocation();
    Color::controlShadowColor()->setFill();
    RectFill(horizontal ? MakeRect(MinX(b), base, b.size.width, 1)
                        : MakeRect(base, MinY(b), 1, b.size.height));
    // Ticks every unit, counted from the origin offset in the client's (or document's) coordinates.
    View* client = clientView();
    if (!client && scrollView()) client = scrollView()->documentView();
    double unit = pointsPerUnit(units_);
    // Without a view to measure there is no scale, so the ruler shows only its background and
    // baseline.
    if (!client || unit <= 0) return;
    // The whole bounds are converted, not just the rectangle to redraw, so the marks do not depend
    // on which part is being drawn.
    Rect inClient = client->convertRectFromView(b, this);
    double from = horizontal ? MinX(inClient) : MinY(inClient),
           to = horizontal ? MaxX(inClient) : MaxY(inClient);
    // A unit's length on the ruler decides how many units a number stands for
    // (1, 2, 5, 10 ...), so the numbers never crowd, and whether halves get a tick.
    Point zero = convertPointFromView(Point{0, 0}, client);
    Point one = convertPointFromView(horizontal ? Point{float(unit), 0} : Point{0, float(unit)}, client);
    double spacing = std::fabs(horizontal ? one.x - zero.x : one.y - zero.y);
    if (spacing <= 0) return;
    long every = 1;
    // The first step that puts numbers at least 28 apart wins. Unscaled inches (72) are numbered
    // one by one, picas (12) every 5 and points (1) every 50. If even 1000 is too close, it stays
    // at 1000.
    for (long step : {1L, 2L, 5L, 10L, 20L, 50L, 100L, 200L, 500L, 1000L})
        if ((every = step) * spacing >= 28) break;
    Ref<Dictionary> numberAttributes = rulerNumberAttributes();
    // Starts at the first whole unit at or after the visible edge. With an offset of 10, a unit of
    // 72 and an edge at 100, that is 154, which is number 2.
    for (double at = originOffset_ + std::ceil((from - originOffset_) / unit) * unit; at <= to; at += unit) {
        Point p = convertPointFromView(horizontal ? Point{float(at), 0} : Point{0, float(at)}, client);
        // Rounded because repeated adding leaves small errors, and cutting them off could give the
        // number below.
        long number = std::lround((at - originOffset_) / unit);
        // Units before the origin have negative numbers, and their multiples leave a remainder of
        // 0 as well, so they are numbered in the same way.
        bool numbered = number % every == 0;
        float length = numbered ? ruleThickness_ : ruleThickness_ / 2;
        Color::controlShadowColor()->setFill();
        RectFill(horizontal ? MakeRect(p.x, base, 1, length) : MakeRect(base, p.y, length, 1));
        // Closer units get no half ticks, since the marks would run together.
        if (spacing >= 16) {
            Point half = convertPointFromView(horizontal ? Point{float(at + unit / 2), 0} : Point{0, float(at + unit / 2)},
                                              client);
            RectFill(horizontal ? MakeRect(half.x, base, 1, ruleThickness_ / 4)
                                : MakeRect(base, half.y, ruleThickness_ / 4, 1));
        }
        if (numbered)
            drawAtPointWithAttributes(std::to_string(number),
                                      horizontal ? MakePoint(p.x + 3, base + 1) : MakePoint(base + 3, p.y + 1),
                                      numberAttributes.get());
    }
}

} // namespace ns
