/*
 * Holds one colour stop as a colour, a current position and an initial position, so that a drag
 * can move the stop and still know where it began. The float setters and the decoder bring
 * positions into 0...1, and sorting goes by the current position first. Archives come in a keyed
 * and an unkeyed form, and the encoder and decoder must agree on the keys, the order and the class
 * version.
 */
#include "QuiveraUI/styles/blend-editor/KLTBlendNode.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"

#include <cmath>

NS_DEFINE_CLASS(KLTBlendNode)

using namespace ns;

void KLTBlendNode::describeClass(ClassBuilder<KLTBlendNode>& b) {
    // The decoder compares this number with the one in an unkeyed archive to learn whether an
    // initial position follows, so a change to the unkeyed layout needs a new number.
    b.version(2);
    NS_METHODS(b, positionValue, initialPositionValue, positionIsAtLimit, initialPositionIsAtLimit, compare, isSelected,
               setIsSelected, initialPosition)
        .classMethod("blendNodeWithColor:atPosition:", overload<Color*, Number*>(&KLTBlendNode::blendNodeWithColor))
        NS_PROPERTIES((color, setColor), (position, setPosition))
        .method("setPositionValue:", &KLTBlendNode::setPositionValue)
        .method("_setInitialPosition:", &KLTBlendNode::setInitialPosition)
        .method("_setInitialPositionValue:", &KLTBlendNode::setInitialPositionValue);
}

namespace {
float nodeClampedToUnit(float value) {
    if (value > 1.0f) return 1.0f;
    if (value < 0.0f) return 0.0f;
    return value;
}
// Exact comparison works here because clamping yields exactly 0 or 1 for values beyond the ends;
// 0.999 is not at the limit.
bool nodeValueIsAtLimit(float value) { return value == 0.0f || value == 1.0f; }
} // namespace

// Both positions start out as the same number; a later setPosition leaves the initial one behind
// as the reference.
KLTBlendNode::KLTBlendNode(Color* color, Number* position)
    : color_(color), initialPosition_(position), position_(position) {}

Ref<KLTBlendNode> KLTBlendNode::blendNodeWithColor(Color* color, Number* position) {
    return make<KLTBlendNode>(color, position);
}

void KLTBlendNode::setPositionValue(float value) { setPosition(Number::withFloat(nodeClampedToUnit(value)).get()); }

void KLTBlendNode::setInitialPositionValue(float value) {
    setInitialPosition(Number::withFloat(nodeClampedToUnit(value)).get());
}

bool KLTBlendNode::positionIsAtLimit() const { return nodeValueIsAtLimit(positionValue()); }

bool KLTBlendNode::initialPositionIsAtLimit() const { return nodeValueIsAtLimit(initialPositionValue()); }

// Orders by current position and settles ties by the initial one, so stops dragged onto the same
// place keep their former order: two nodes at 0.5 that began at 0.2 and 0.8 sort in that order. A
// null node sorts before this one.
ComparisonResult KLTBlendNode::compare(const KLTBlendNode* other) const {
    if (!other) return ComparisonResult::Descending;
    auto order = [](float mine, float theirs) {
        if (mine > theirs) return ComparisonResult::Descending;
        if (mine < theirs) return ComparisonResult::Ascending;
        return ComparisonResult::Same;
    };
    ComparisonResult result = order(positionValue(), other->positionValue());
    return result != ComparisonResult::Same ? result : order(initialPositionValue(), other->initialPositionValue());
}

// The constructor sets both positions to the current one, so the initial position has to be
// restored afterwards. The selection mark is not passed on.
Ref<Object> KLTBlendNode::copy() const {
    Ref<KLTBlendNode> node = make<KLTBlendNode>(color_.get(), position_.get());
    node->setInitialPosition(initialPosition_.get());
    return node;
}

std::string KLTBlendNode::description() const {
    return format("%p %@ at %.3f (%.3f) sel=%d %@", static_cast<const void*>(this), isa()->name(), positionValue(),
                  initialPositionValue(), isSelected_ ? 1 : 0, color_ ? color_->description() : std::string("(null)"));
}

void KLTBlendNode::encodeWithCoder(Coder* coder) const {
    float position = positionValue(), initialPosition = initialPositionValue();
    if (coder->allowsKeyedCoding()) {
        // This flag marks the keyed form; the decoder looks for its key before it reads the
        // others.
        coder->encodeBool(true, "KLTBlendNode");
        coder->encodeObject(color_.get(), "KLT.color");
        coder->encodeFloat(initialPosition, "KLT.initialPosition");
        coder->encodeFloat(position, "KLT.position");
        return;
    }
    // Without keys the order is the format: colour, position, initial position, just as the
    // decoder reads them.
    coder->encodeObject(color_.get());
    coder->encodeValueOfObjCType("f", &position);
    coder->encodeValueOfObjCType("f", &initialPosition);
}

// The check comes before clamping because NaN fails both comparisons there and would pass through
// unchanged. Both values are checked before either is stored, so a refusal leaves the old
// positions in place.
void KLTBlendNode::setPositions(float position, float initialPosition) {
    // A position that is no number would break the blend built from the node: the archive is refused.
    if (!std::isfinite(position) || !std::isfinite(initialPosition))
        raise(NSInvalidArgumentException, "%@: a blend node position is not a number", isa()->name());
    position_ = Number::withFloat(nodeClampedToUnit(position));
    initialPosition_ = Number::withFloat(nodeClampedToUnit(initialPosition));
}

Ref<Object> KLTBlendNode::initWithCoder(Coder* coder) {
    isSelected_ = false;
    if (coder->allowsKeyedCoding() && coder->containsValueForKey("KLTBlendNode")) {
        color_ = dynamicCast<Color>(coder->decodeObjectForKey("KLT.color"));
        if (!color_) raise(NSInvalidArgumentException, "%@: a blend node archive has no colour", isa()->name());
        float position = coder->decodeFloatForKey("KLT.position");
        // An archive without an initial position takes the current one, as a newly made node does.
        float initial = coder->containsValueForKey("KLT.initialPosition") ? coder->decodeFloatForKey("KLT.initialPosition")
                                                                          : position;
        setPositions(position, initial);
        return Ref<Object>(this);
    }
    int version = coder->versionForClassName("KLTBlendNode");
    color_ = dynamicCast<Color>(coder->decodeObject());
    if (!color_) raise(NSInvalidArgumentException, "%@: a blend node archive has no colour", isa()->name());
    float position = 0;
    coder->decodeValueOfObjCType("f", &position);
    float initial = position;
    // Version 1 data ends after the position, so reading on would take bytes that belong to
    // whatever follows; the initial position then stays equal to the position.
    if (version > 1) coder->decodeValueOfObjCType("f", &initial);
    setPositions(position, initial);
    return Ref<Object>(this);
}
