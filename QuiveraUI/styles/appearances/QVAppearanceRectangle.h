#pragma once
// The sample graphic of appearance swatches: a plain rectangle drawn as a
// dog-eared card, whose strokes run only along its lower and right edges and
// the cut corner, so a sample shows fills and strokes apart.
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"

#include "QVKBasicApplication/KLTBezierPath.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/values/Dictionary.h"

namespace ns {
}

class NS_EXPORT QVAppearanceRectangle : public ZNRPlainRectangle {
    NS_OBJECT(QVAppearanceRectangle, ZNRPlainRectangle)
public:
    struct NS_EXPORT Meta : ZNRPlainRectangle::Meta {
        // Never offered by the tool box, never a user's graphic.
        ns::Class* toolBoxClass() const override { return nullptr; }
        std::string graphicType() const override;
    };
    static void describeClass(ns::ClassBuilder<QVAppearanceRectangle>& b);

    // Extra styles kept for callers; nothing draws them.
    NS_OUTLET(ns::Dictionary, additionalStyles, setAdditionalStyles)

    // The open polyline along which line styles are drawn (built with the outline).
    const KLTBezierPath* strokePath() const;

    ns::Ref<ns::Object> copy() const override { return ns::make<QVAppearanceRectangle>(*this); }

protected:
    QVAppearanceRectangle() = default;
    QVAppearanceRectangle(const QVAppearanceRectangle& other);
    // The card's outline: the rectangle with its far corner cut off by a
    // quarter of the shorter side, and a small square in the opposite corner.
    ns::Ref<ns::BezierPath> constructPath() const override;
    // Fills go over the outline; line styles over the open stroke path.
    void drawStylesAndContents() const override;

private:
    mutable ns::Ref<KLTBezierPath> strokePath_;
    ns::Ref<ns::Dictionary> additionalStyles_;
};
