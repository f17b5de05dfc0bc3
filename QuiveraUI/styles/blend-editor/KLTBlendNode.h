#pragma once
// One colour stop of a blend, as the blend editor handles it: a colour, a
// position from 0 to 1, the position it had when it was made or last given
// one explicitly (which tells end stops from inner ones during a drag and
// orders stops at equal positions), and a mark the editor sets on the stop
// being dragged so that it can find it again after sorting. The mark is
// neither archived nor copied. Positions set as numbers are kept as given;
// the float setters clamp them to 0...1.
#include "appkit/Color.h"
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

namespace ns {
class Coder;
template <class T>
class ClassBuilder;
} // namespace ns

class NS_EXPORT KLTBlendNode : public ns::Object {
    NS_OBJECT(KLTBlendNode, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTBlendNode>& b);

    static ns::Ref<KLTBlendNode> blendNodeWithColor(ns::Color* color, ns::Number* position);
    static ns::Ref<KLTBlendNode> blendNodeWithColor(ns::Color* color, float position) {
        return blendNodeWithColor(color, ns::Number::withFloat(position).get());
    }

    NS_OUTLET(ns::Color, color, setColor)
    NS_OUTLET(ns::Number, position, setPosition)
    NS_OUTLET(ns::Number, initialPosition, setInitialPosition)

    float positionValue() const { return position_ ? position_->floatValue() : 0.0f; }
    void setPositionValue(float value);
    float initialPositionValue() const { return initialPosition_ ? initialPosition_->floatValue() : 0.0f; }
    void setInitialPositionValue(float value);
    // Exactly 0 or exactly 1.
    bool positionIsAtLimit() const;
    bool initialPositionIsAtLimit() const;

    // By position, then by initial position, ascending.
    ns::ComparisonResult compare(const KLTBlendNode* other) const;

    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool flag) { isSelected_ = flag; }

    ns::Ref<Object> copy() const override;
    std::string description() const override;
    // Keyed: YES under "KLTBlendNode", then "KLT.color", "KLT.initialPosition"
    // and "KLT.position" (floats). Sequential: the colour, the position and
    // the initial position as floats (class version 2; version 1 has no
    // initial position). Archives whose positions are no finite number, or
    // without a colour, raise NSInvalidArgumentException.
    bool supportsCoding() const override { return true; }
    void encodeWithCoder(ns::Coder* coder) const override;
    ns::Ref<Object> initWithCoder(ns::Coder* coder) override;

protected:
    KLTBlendNode() = default;
    KLTBlendNode(ns::Color* color, ns::Number* position);

private:
    void setPositions(float position, float initialPosition);

    ns::Ref<ns::Color> color_;
    ns::Ref<ns::Number> initialPosition_;
    ns::Ref<ns::Number> position_;
    bool isSelected_ = false;
};
