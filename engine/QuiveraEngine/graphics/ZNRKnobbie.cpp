/*
 * Works out and draws the squares that mark control points. Sizes are given in screen pixels and
 * divided by the view scale, with a scale of zero or less taken as 1. Single and grouped drawing
 * both get their squares from knobbieRectAtPoint, so they line up.
 */
#include "QuiveraEngine/graphics/ZNRKnobbie.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRKnobbie)

void ZNRKnobbie::describeClass(ns::ClassBuilder<ZNRKnobbie>& b) {
    NS_METHODS(b, Meta::maxImageSize).classMethod("knobbieRectAtPoint:viewScale:selected:", &ZNRKnobbie::knobbieRectAtPoint);
}

ns::Rect ZNRKnobbie::knobbieRectAtPoint(ns::Point location, float viewScale, bool selected) {
    ns::Size size = ns::metaclassCast<ZNRKnobbie>(classObject())->maxImageSize();
    // Unselected knobbies are a size smaller, so a selected one stands out.
    const float pixels = selected ? size.width : size.width - 2;
    // At scale 2 a selected knobbie of 9 pixels is 4.5 units wide, and an unselected one of 7
    // pixels is 3.5.
    const float side = pixels / (viewScale > 0 ? viewScale : 1);
    return {{location.x - side / 2, location.y - side / 2}, {side, side}};
}

void ZNRKnobbie::drawAtPoint(ns::Point location, float viewScale, bool selected) {
    ns::Rect rect = knobbieRectAtPoint(location, viewScale, selected);
    ns::GraphicsContext::saveGraphicsState();
    auto path = ns::BezierPath::bezierPathWithRect(rect);
    path->setLineWidth(1 / (viewScale > 0 ? viewScale : 1));
    ns::Color::whiteColor()->setFill();
    ns::Color::blackColor()->setStroke();
    // Replaces the white fill set above; the outline is black either way.
    if (selected) ns::Color::blackColor()->setFill();
    path->fill();
    path->stroke();
    ns::GraphicsContext::restoreGraphicsState();
}

void ZNRKnobbie::drawSelectedAtPoints(const std::vector<ns::Point>& locations, float viewScale) {
    if (locations.empty()) return;
    const float scale = viewScale > 0 ? viewScale : 1;
    // The outline is one pixel wide on the square's edge: half of it lies outside.
    const float half = 0.5f / scale;
    auto shape = ns::BezierPath::bezierPath();
    shape->setWindingRule(ns::NonZeroWindingRule); // overlaps are one shape
    // Negative insets enlarge the square: at scale 2 each side moves out by 0.25, so 4.5 units
    // become 5, the same area that a fill and a one-pixel stroke would cover.
    for (ns::Point location : locations)
        shape->appendBezierPathWithRect(ns::InsetRect(knobbieRectAtPoint(location, viewScale, true), -half, -half));
    ns::GraphicsContext::saveGraphicsState();
    ns::Color::blackColor()->setFill();
    shape->fill();
    ns::GraphicsContext::restoreGraphicsState();
}
