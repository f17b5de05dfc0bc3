/*
 * Draws a rectangle with one corner cut off and a small ear at the opposite corner. constructPath
 * builds two paths together: it returns the outline and refills strokePath_ on the side.
 * strokePath_ is therefore current only after bezierPath() has been called, and both strokePath
 * and the drawing method call that first.
 */
#include "QuiveraUI/styles/appearances/QVAppearanceRectangle.h"

#include "QuiveraEngine/styles/ZNRGraphicStyle.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

NS_DEFINE_CLASS(QVAppearanceRectangle)

void QVAppearanceRectangle::describeClass(ns::ClassBuilder<QVAppearanceRectangle>& b) {
    NS_METHODS(b, setAdditionalStyles, additionalStyles)
        .method("strokePath", &QVAppearanceRectangle::strokePath);
}

std::string QVAppearanceRectangle::Meta::graphicType() const { return ZNRGraphicTypeSystem; }

// strokePath_ is not copied: constructPath refills it in place, so a shared path would change
// under both rectangles.
QVAppearanceRectangle::QVAppearanceRectangle(const QVAppearanceRectangle& other)
    : ZNRPlainRectangle(other), additionalStyles_(other.additionalStyles_) {}

const KLTBezierPath* QVAppearanceRectangle::strokePath() const {
    bezierPath(); // builds both paths when the outline is out of date
    return strokePath_.get();
}

ns::Ref<ns::BezierPath> QVAppearanceRectangle::constructPath() const {
    const ns::Rect box = bounds();
    const float x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    // A quarter of the shorter side: a 60 by 40 box gives 10.
    const float cut = std::min(w, h) * 0.25f;
    const float strokeInset = maxStrokeWidth() / 2;
    auto outline = KLTBezierPath::bezierPath();
    outline->moveToPoint({x, y});
    outline->lineToPoint({x + w, y});
    outline->lineToPoint({x + w, y + h - cut});
    outline->lineToPoint({x + w - cut, y + h});
    outline->lineToPoint({x, y + h});
    outline->closePath();
    // Keeps the ear in the box's proportions, here 15 by 10; a zero height would otherwise divide
    // by zero.
    const float earWidth = h > 0 ? cut * w / h : 0;
    outline->moveToPoint({x + earWidth, y});
    outline->lineToPoint({x + earWidth, y + cut});
    outline->lineToPoint({x, y + cut});
    outline->lineToPoint({x, y});
    outline->closePath();

    if (!strokePath_) strokePath_ = KLTBezierPath::bezierPath();
    strokePath_->removeAllPoints();
    // An open path along two sides and the cut, its ends drawn in by half the widest stroke.
    strokePath_->moveToPoint({x + w, y + strokeInset});
    strokePath_->lineToPoint({x + w, y + h - cut});
    strokePath_->lineToPoint({x + w - cut, y + h});
    strokePath_->lineToPoint({x + strokeInset, y + h});
    return outline;
}

void QVAppearanceRectangle::drawStylesAndContents() const {
    const ns::BezierPath* outline = bezierPath();
    for (const auto& style : styles())
        style->drawPath(style->isStrokeStyle() ? strokePath_.get() : outline, const_cast<QVAppearanceRectangle*>(this));
    drawContents();
}
