// Blend nodes: clamping, order, description, both archive forms (with the
// archives earlier versions and damaged files hold), and the blends' Variants
// group that takes blends apart into nodes and builds them again.
#include "QuiveraUI/styles/blend-editor/KLTBlendNode.h"
#include "QuiveraUI/styles/blend-editor/KLTSimpleBlend+Variants.h"

#include "QVKBasicApplication/KLTSimpleAngledLinearBlend.h"
#include "QVKBasicApplication/KLTSimpleCenteredRadialBlend.h"
#include "QVKBasicApplication/KLTSimpleHorizontalLinearBlend.h"
#include "appkit/Color.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/Coder.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "support/ArchiveForgery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace ns;

namespace {

// The factory gives a node the same value for both positions, so the initial one is set afterwards
// where a test needs the two to differ.
Ref<KLTBlendNode> nodeAt(float position, float initial, Ref<Color> color = Color::redColor()) {
    Ref<KLTBlendNode> n = KLTBlendNode::blendNodeWithColor(color.get(), position);
    n->setInitialPosition(Number::withFloat(initial).get());
    return n;
}

// The forgery is archived under the node's class, so reading it back runs the node's own decoding
// on whatever keys the test wrote. That allows archives the node itself would not write, with keys
// left out or values out of range.
Ref<Object> keyedForgery(std::function<void(Coder*)> write) {
    auto forgery = make<ArchiveForgery>();
    forgery->as = KLTBlendNode::classObject();
    forgery->write = std::move(write);
    return KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(forgery.get()).get());
}

// A sequential archive has no keys: values are read back in the order they were written, and the
// class version recorded with them tells the reader what to expect. The version is changed only
// while writing and put back before reading, so the old number exists in the archive alone, as it
// would with an old file.
Ref<Object> sequentialForgery(int version, std::function<void(Coder*)> write) {
    Class* cls = KLTBlendNode::classObject();
    int saved = cls->version();
    cls->setVersion(version);
    auto forgery = make<ArchiveForgery>();
    forgery->as = cls;
    forgery->write = std::move(write);
    Ref<Data> data = Archiver::archivedDataWithRootObject(forgery.get());
    cls->setVersion(saved);
    return Unarchiver::unarchiveObjectWithData(data.get());
}

// Colours and positions are paired by index, so callers pass lists of equal length. Anything else
// a kind has, such as an angle or a centre, is not set here and needs that class's own
// initializer.
template <class Blend>
Ref<Blend> blendOfClass(std::vector<Ref<Color>> colors, std::vector<float> positions) {
    Ref<Blend> blend = dynamicCast<Blend>(Blend::classObject()->createInstance());
    std::vector<Ref<Number>> numbers;
    for (float p : positions) numbers.push_back(Number::withFloat(p));
    blend->initWithColorsAndPositions(Array::with(colors).get(), Array::with(numbers).get());
    return blend;
}

TEST(BlendNode, FloatSettersClampAndNumbersAreKeptAsGiven) {
    // One value above the range, one below it and one inside, which must come through unchanged.
    const std::pair<float, float> cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.5f, 0.5f}};
    for (auto [given, stored] : cases) {
        auto n = nodeAt(0.4f, 0.4f);
        n->setPositionValue(given);
        n->setInitialPositionValue(given);
        EXPECT_EQ(n->positionValue(), stored) << given;
        EXPECT_EQ(n->initialPositionValue(), stored) << given;
    }
    Ref<Number> number = Number::withFloat(0.4f);
    auto n = KLTBlendNode::blendNodeWithColor(Color::blueColor().get(), number.get());
    // Compared by pointer: a Number passed in is kept as that object, and the factory uses the
    // same one for both positions.
    EXPECT_EQ(n->position(), number.get());
    EXPECT_EQ(n->initialPosition(), number.get());
    EXPECT_FALSE(n->positionIsAtLimit());
    // Only the current position moves to 1. The initial one stays at 0.4, so each limit check
    // looks at its own value.
    n->setPositionValue(1.0f);
    EXPECT_TRUE(n->positionIsAtLimit());
    EXPECT_FALSE(n->initialPositionIsAtLimit());
    // Only the float setters clamp. A Number goes in as it is, so code reading a position cannot
    // take the range 0 to 1 for granted.
    n->setPosition(Number::withFloat(1.7f).get());
    EXPECT_EQ(n->positionValue(), 1.7f);
}

TEST(BlendNode, ComparesByPositionThenByInitialPosition) {
    struct Case {
        float position, initial, otherPosition, otherInitial;
        ComparisonResult expected;
    };
    // The first two cases are decided by the position. The next two share the position 0.5, so the
    // initial position decides, and that keeps stops dragged onto each other in a stable order.
    // Only when both values agree are the nodes the same.
    const Case cases[] = {{0.3f, 0.3f, 0.6f, 0.6f, ComparisonResult::Ascending},
                          {0.6f, 0.6f, 0.3f, 0.3f, ComparisonResult::Descending},
                          {0.5f, 0.2f, 0.5f, 0.8f, ComparisonResult::Ascending},
                          {0.5f, 0.8f, 0.5f, 0.2f, ComparisonResult::Descending},
                          {0.5f, 0.5f, 0.5f, 0.5f, ComparisonResult::Same}};
    for (const Case& c : cases)
        EXPECT_EQ(nodeAt(c.position, c.initial)->compare(nodeAt(c.otherPosition, c.otherInitial).get()), c.expected)
            << c.position << " " << c.initial;
}

TEST(BlendNode, CopiesAndDescriptionsLeaveOutOrShowTheMark) {
    auto n = nodeAt(0.5f, 0.25f);
    n->setIsSelected(true);
    auto copy = dynamicCast<KLTBlendNode>(n->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), n.get());
    // The copy is shallow: colour and both numbers are the same objects as in the original. The
    // selection mark is the one thing that starts afresh.
    EXPECT_EQ(copy->color(), n->color());
    EXPECT_EQ(copy->position(), n->position());
    EXPECT_EQ(copy->initialPosition(), n->initialPosition());
    EXPECT_FALSE(copy->isSelected());
    std::string text = n->description();
    // The position comes first and the initial position follows in brackets, both with three
    // decimals.
    EXPECT_NE(text.find("KLTBlendNode at 0.500 (0.250) sel=1 "), std::string::npos) << text;
    EXPECT_NE(copy->description().find("sel=0"), std::string::npos);
}

TEST(BlendNode, BothArchiveFormsGiveTheNodeBackWithoutItsMark) {
    // The positions 0.75 and 0.25 have exact binary forms, so they can be compared without a
    // tolerance after the round trip. The colour has an alpha of 0.5, so losing the alpha would
    // show up too.
    auto n = nodeAt(0.75f, 0.25f, Color::colorWithCalibratedRed(0.25, 0.5, 0.75, 0.5));
    n->setIsSelected(true);
    auto keyed = dynamicCast<KLTBlendNode>(KeyedUnarchiver::unarchiveObjectWithData(
        KeyedArchiver::archivedDataWithRootObject(n.get()).get()));
    auto sequential = dynamicCast<KLTBlendNode>(
        Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(n.get()).get()));
    for (KLTBlendNode* read : {keyed.get(), sequential.get()}) {
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->color()->isEqual(n->color())) << read->color()->description() << " / " << n->color()->description();
        EXPECT_EQ(read->positionValue(), 0.75f);
        EXPECT_EQ(read->initialPositionValue(), 0.25f);
        EXPECT_FALSE(read->isSelected());
    }
}

TEST(BlendNode, OlderAndOutOfRangeArchivesReadAsTheirNodes) {
    // There is no key for the initial position here. The reader then takes the position for it, so
    // both come back as 0.7.
    auto keyed = dynamicCast<KLTBlendNode>(keyedForgery([](Coder* c) {
        c->encodeBool(true, "KLTBlendNode");
        c->encodeObject(Color::greenColor().get(), "KLT.color");
        c->encodeFloat(0.7f, "KLT.position");
    }));
    ASSERT_NE(keyed, nullptr);
    EXPECT_FLOAT_EQ(keyed->positionValue(), 0.7f);
    EXPECT_FLOAT_EQ(keyed->initialPositionValue(), 0.7f);

    // A version 1 archive holds the colour and a single float, which serves for both positions.
    // Reading a second float here would run past what was written, so the reader has to go by the
    // version.
    auto versionOne = dynamicCast<KLTBlendNode>(sequentialForgery(1, [](Coder* c) {
        c->encodeObject(Color::greenColor().get());
        float position = 0.25f;
        c->encodeValueOfObjCType("f", &position);
    }));
    ASSERT_NE(versionOne, nullptr);
    EXPECT_EQ(versionOne->positionValue(), 0.25f);
    EXPECT_EQ(versionOne->initialPositionValue(), 0.25f);

    // Finite values outside the range are brought to the nearest end, 4 to 1 and -3 to 0, and the
    // archive is still accepted.
    auto clamped = dynamicCast<KLTBlendNode>(keyedForgery([](Coder* c) {
        c->encodeBool(true, "KLTBlendNode");
        c->encodeObject(Color::greenColor().get(), "KLT.color");
        c->encodeFloat(-3.0f, "KLT.initialPosition");
        c->encodeFloat(4.0f, "KLT.position");
    }));
    ASSERT_NE(clamped, nullptr);
    EXPECT_EQ(clamped->positionValue(), 1.0f);
    EXPECT_EQ(clamped->initialPositionValue(), 0.0f);
}

TEST(BlendNode, ArchivesThatWouldBreakTheirBlendAreRefused) {
    // Unlike a finite value out of range, these are not clamped. NaN compares false with every
    // number, so it could slip through a clamp and would then leave the stops without a defined
    // order.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf}) {
        EXPECT_THROW(keyedForgery([bad](Coder* c) {
                         c->encodeBool(true, "KLTBlendNode");
                         c->encodeObject(Color::greenColor().get(), "KLT.color");
                         c->encodeFloat(bad, "KLT.position");
                     }),
                     Exception);
        // Version 2 stores two floats. The first is a valid 0.5, so the exception can only come
        // from the second, and this shows that both are checked.
        EXPECT_THROW(sequentialForgery(2, [bad](Coder* c) {
                         c->encodeObject(Color::greenColor().get());
                         float position = 0.5f;
                         c->encodeValueOfObjCType("f", &position);
                         c->encodeValueOfObjCType("f", &bad);
                     }),
                     Exception);
    }
    // The position is valid and only the colour is absent. A node without a colour is refused and
    // not given a default.
    EXPECT_THROW(keyedForgery([](Coder* c) {
                     c->encodeBool(true, "KLTBlendNode");
                     c->encodeFloat(0.5f, "KLT.position");
                 }),
                 Exception);
}

TEST(BlendVariants, ABlendTakenApartAndBuiltAgainKeepsItsKindAndGeometry) {
    auto angled = blendOfClass<KLTSimpleAngledLinearBlend>(
        {Color::redColor(), Color::greenColor(), Color::blueColor()}, {0.0f, 0.3f, 1.0f});
    // The helper cannot set an angle, so the blend is initialized again with 30 degrees. Both
    // arrays are built from its own stops before the call starts.
    angled->initWithAngleColorsPositions(30.0f, Array::with(angled->colors()).get(), Array::with(angled->positions()).get());
    std::vector<Ref<KLTBlendNode>> nodes = KLTBlendNodesOfBlend(angled.get());
    ASSERT_EQ(nodes.size(), 3u);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The node holds the same colour object as the stop, not an equal copy.
        EXPECT_EQ(nodes[i]->color(), angled->stops()[i].color.get());
        EXPECT_EQ(nodes[i]->positionValue(), angled->stops()[i].position);
        // Fresh nodes start with both positions equal, as stops that have not been moved.
        EXPECT_EQ(nodes[i]->initialPositionValue(), nodes[i]->positionValue());
        EXPECT_FALSE(nodes[i]->isSelected());
    }
    EXPECT_NE(KLTBlendNodesOfBlend(angled.get())[0].get(), nodes[0].get()) << "each call makes new nodes";

    // Through the runtime, as other code reaches the group.
    Ref<Object> rebuilt = KLTSimpleAngledLinearBlend::classObject()->performSelector(
        SEL("blendWithBlend:blendNodes:"), angled.get(), Array::with(nodes).get());
    ASSERT_TRUE(ns::isa<KLTSimpleAngledLinearBlend>(rebuilt.get()));
    EXPECT_TRUE(rebuilt->isEqual(angled.get()));

    auto radial = blendOfClass<KLTSimpleCenteredRadialBlend>({Color::redColor(), Color::blueColor()}, {0.0f, 1.0f});
    // The centre is deliberately off the middle, so a rebuild that fell back to a default centre
    // would not pass.
    radial->initWithCenterColorsPositions(Point{0.2f, 0.9f}, Array::with(radial->colors()).get(),
                                          Array::with(radial->positions()).get());
    auto radialCopy = dynamicCast<KLTSimpleCenteredRadialBlend>(
        KLTBlendWithBlendNodes(radial->isa(), radial.get(), KLTBlendNodesOfBlend(radial.get())));
    ASSERT_NE(radialCopy, nullptr);
    EXPECT_EQ(radialCopy->blendCenter().x, 0.2f);
    EXPECT_EQ(radialCopy->blendCenter().y, 0.9f);

    // The class argument decides the kind of the result, not the blend passed as the source: an
    // angled blend goes in and a horizontal one comes out, with the same three stops.
    auto horizontal = KLTBlendWithBlendNodes(KLTSimpleHorizontalLinearBlend::classObject(), angled.get(), nodes);
    EXPECT_TRUE(ns::isa<KLTSimpleHorizontalLinearBlend>(horizontal.get()));
    EXPECT_EQ(horizontal->numberOfColors(), 3);

    // Reached through its selector, the group hands the nodes over as an Array object, where the
    // C++ function returns a vector.
    Ref<Object> array = angled->performSelector(SEL("blendNodes"));
    auto* list = dynamicCast<Array>(array.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3u);
}

} // namespace
