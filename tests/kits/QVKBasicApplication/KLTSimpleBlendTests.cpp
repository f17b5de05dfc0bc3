/*
 * Checks the simple colour blends: how each kind lays out its stops, what bounds the drawing,
 * which stops are refused, and whether equality and archiving keep everything. Drawing tests make
 * a small bitmap context current, call drawInRect and probe single pixels. Blends are made in two
 * ways, by ns::make with a list of stops, or by createInstance followed by one of the init methods
 * that take arrays, and the tests show that both give equal blends. Most tests share the stops of
 * redToBlue.
 */
#include "QVKBasicApplication/KLTSimpleAngledLinearBlend.h"
#include "QVKBasicApplication/KLTSimpleBlend.h"
#include "QVKBasicApplication/KLTSimpleCenteredRadialBlend.h"
#include "QVKBasicApplication/KLTSimpleHorizontalLinearBlend.h"
#include "QVKBasicApplication/KLTSimpleRadialBlend.h"
#include "QVKBasicApplication/KLTSimpleVerticalLinearBlend.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Red at 0 and blue at 1, so a pixel's colour tells which end of the blend it is near.
std::vector<KLTBlendStop> redToBlue() { return {{ns::Color::redColor(), 0}, {ns::Color::blueColor(), 1}}; }

// Pixels are probed with row 0 at the top; the blends' geometry has y up.
enum class Probe { Red, Blue, Empty };

// The blend is given as a function, so it is built inside the loop, once that case's context is
// current.
struct BlendCase {
    const char* name;
    std::function<ns::Ref<KLTSimpleBlend>()> make;
    std::vector<std::pair<ns::Point, Probe>> probes;
};

// Red and Blue ask for a clear lead of 150 over the other channel. With an even mix the lead is
// 255 * (1 - 2t), so a Red probe must lie within about the first fifth of the blend. Empty looks
// at alpha alone, as nothing may have been drawn there.
void expectProbe(ns::GraphicsContext* context, ns::Point at, Probe probe, const char* name) {
    auto pixel = context->pixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
    SCOPED_TRACE(std::string(name) + " at " + ns::StringFromPoint(at));
    switch (probe) {
    case Probe::Red: EXPECT_GT(pixel[0], pixel[2] + 150); break;
    case Probe::Blue: EXPECT_GT(pixel[2], pixel[0] + 150); break;
    case Probe::Empty: EXPECT_EQ(pixel[3], 0); break;
    }
}

} // namespace

TEST(KLTSimpleBlend, EachKindLaysItsColoursAcrossTheRectangle) {
    // Row 96 is near the bottom, so the vertical blend starts with red below, and the one at 45
    // degrees runs from bottom left to top right. The base class draws like the horizontal kind.
    // Centres are fractions of the rectangle: {0, 0} is its bottom left corner, with blue reaching
    // the opposite one. The last kind ends at the inscribed ellipse, and the corners beyond it
    // keep the end colour.
    const std::vector<BlendCase> cases = {
        {"horizontal", [] { return ns::make<KLTSimpleHorizontalLinearBlend>(redToBlue()); },
         {{{3, 50}, Probe::Red}, {{96, 50}, Probe::Blue}}},
        {"base", [] { return ns::make<KLTSimpleBlend>(redToBlue()); }, {{{3, 50}, Probe::Red}, {{96, 50}, Probe::Blue}}},
        {"vertical", [] { return ns::make<KLTSimpleVerticalLinearBlend>(redToBlue()); },
         {{{50, 96}, Probe::Red}, {{50, 3}, Probe::Blue}}},
        {"angled 180", [] { return ns::make<KLTSimpleAngledLinearBlend>(180.0f, redToBlue()); },
         {{{3, 50}, Probe::Blue}, {{96, 50}, Probe::Red}}},
        {"angled 45", [] { return ns::make<KLTSimpleAngledLinearBlend>(45.0f, redToBlue()); },
         {{{2, 97}, Probe::Red}, {{97, 2}, Probe::Blue}}},
        {"centred radial", [] { return ns::make<KLTSimpleCenteredRadialBlend>(ns::Point{0.5f, 0.5f}, redToBlue()); },
         {{{50, 50}, Probe::Red}, {{1, 1}, Probe::Blue}, {{98, 98}, Probe::Blue}}},
        {"radial centred bottom left",
         [] { return ns::make<KLTSimpleCenteredRadialBlend>(ns::Point{0, 0}, redToBlue()); },
         {{{1, 98}, Probe::Red}, {{98, 1}, Probe::Blue}}},
        {"radial to inscribed ellipse", [] { return ns::make<KLTSimpleRadialBlend>(redToBlue()); },
         {{{50, 50}, Probe::Red}, {{1, 50}, Probe::Blue}, {{1, 1}, Probe::Blue}}},
    };
    for (const BlendCase& c : cases) {
        // A fresh context for each case, so that pixels left by one blend cannot satisfy the
        // probes of the next.
        auto context = ns::GraphicsContext::contextWithPixelSize(100, 100);
        ns::GraphicsContext::setCurrentContext(context.get());
        c.make()->drawInRect(ns::MakeRect(0, 0, 100, 100), nullptr);
        for (const auto& [at, probe] : c.probes) expectProbe(context.get(), at, probe, c.name);
        // Graphics states saved while drawing must be restored, or a clip would carry over into
        // later drawing.
        EXPECT_EQ(context->stateDepth(), 0u) << c.name;
    }
}

TEST(KLTSimpleBlend, ClippingPathAndRectangleBoundTheDrawing) {
    auto context = ns::GraphicsContext::contextWithPixelSize(100, 100);
    ns::GraphicsContext::setCurrentContext(context.get());
    auto blend = ns::make<KLTSimpleHorizontalLinearBlend>(redToBlue());
    // The oval is a circle of radius 50 about the middle. The pixel at (1, 1) is about 69 from it
    // and stays empty; (5, 50) is 45 away and is painted.
    blend->drawInRect(ns::MakeRect(0, 0, 100, 100), ns::BezierPath::bezierPathWithOvalInRect(ns::MakeRect(0, 0, 100, 100)).get());
    expectProbe(context.get(), {1, 1}, Probe::Empty, "outside the oval");
    expectProbe(context.get(), {5, 50}, Probe::Red, "inside the oval");
    // An empty rectangle draws nothing at all.
    auto other = ns::GraphicsContext::contextWithPixelSize(10, 10);
    ns::GraphicsContext::setCurrentContext(other.get());
    // The width alone is zero; that is enough to make the rectangle empty.
    blend->drawInRect(ns::MakeRect(0, 0, 0, 10), nullptr);
    expectProbe(other.get(), {5, 5}, Probe::Empty, "empty rectangle");
}

TEST(KLTSimpleBlend, UnsortedPositionsDrawInPositionOrderAndKeepTheirGivenOrder) {
    // Three stops given out of order, two of them at the same place.
    auto grey = ns::Color::colorWithCalibratedWhite(0.5, 1);
    auto light = ns::Color::colorWithCalibratedWhite(0.9, 1);
    // Colours and positions take turns: grey at 0.55, light at 0, grey at 0.55 again.
    auto list = ns::Array::with(std::vector<ns::Ref<ns::Object>>{grey, ns::Number::withFloat(0.55f), light,
                                                                 ns::Number::withFloat(0), grey,
                                                                 ns::Number::withFloat(0.55f)});
    // Made through the class object and then initialised, since the array initialisers work on an
    // existing instance.
    auto blend = ns::dynamicCast<KLTSimpleVerticalLinearBlend>(KLTSimpleVerticalLinearBlend::classObject()->createInstance());
    blend->initWithAlternatingColorsAndPositions(list.get());
    ASSERT_EQ(blend->numberOfColors(), 3);
    // The accessors give the stops as they were passed in, so the light one is still second
    // although it is drawn first.
    EXPECT_FLOAT_EQ(blend->positions()[1]->floatValue(), 0);
    EXPECT_TRUE(blend->colors()[1]->isEqual(light.get()));

    auto context = ns::GraphicsContext::contextWithPixelSize(10, 100);
    ns::GraphicsContext::setCurrentContext(context.get());
    blend->drawInRect(ns::MakeRect(0, 0, 10, 100), nullptr);
    // White 0.9 is about 229 of 255, and 0.5 about 128. Row 2 is near position 0.98, past the last
    // stop, where the last colour goes on.
    EXPECT_NEAR(context->pixelAt(5, 99)[0], 229, 4); // bottom: the light stop at 0
    EXPECT_NEAR(context->pixelAt(5, 2)[0], 128, 4);  // top: grey from 0.55 on
}

TEST(KLTSimpleBlend, InitialisersRefuseMalformedStops) {
    // Each case gets a new instance, so a refused initialiser cannot affect the next one.
    auto make = [] { return ns::dynamicCast<KLTSimpleBlend>(KLTSimpleBlend::classObject()->createInstance()); };
    auto red = ns::Color::redColor();
    auto half = ns::Number::withFloat(0.5f);
    // Calls are stored and not made here, so that the exception is raised inside EXPECT_THROW. The
    // odd list ends in a colour without a position. In the two cases after it, a colour stands
    // where a number belongs and a number where a colour belongs. NAN is a number, so it has to be
    // refused by value and not by class.
    std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"no colours", [&] { make()->initWithColorsAndPositions(ns::Array::with(std::vector<ns::Ref<ns::Object>>{}).get(),
                                                                 ns::Array::with(std::vector<ns::Ref<ns::Object>>{}).get()); }},
        {"lengths differ", [&] { make()->initWithColorsAndPositions(ns::Array::with(std::vector<ns::Ref<ns::Object>>{red}).get(),
                                                                     ns::Array::with(std::vector<ns::Ref<ns::Object>>{}).get()); }},
        {"odd alternating list", [&] { make()->initWithAlternatingColorsAndPositions(
                                           ns::Array::with(std::vector<ns::Ref<ns::Object>>{red, half, red}).get()); }},
        {"position not a number", [&] { make()->initWithAlternatingColorsAndPositions(
                                            ns::Array::with(std::vector<ns::Ref<ns::Object>>{red, red}).get()); }},
        {"colour not a colour", [&] { make()->initWithAlternatingColorsAndPositions(
                                          ns::Array::with(std::vector<ns::Ref<ns::Object>>{half, half}).get()); }},
        {"position not finite", [&] { make()->initWithAlternatingColorsAndPositions(
                                          ns::Array::with(std::vector<ns::Ref<ns::Object>>{red, ns::Number::withDouble(NAN)}).get()); }},
    };
    for (auto& [name, call] : cases) EXPECT_THROW(call(), ns::Exception) << name;
}

TEST(KLTSimpleBlend, EqualityAndBothArchiveFormsKeepKindStopsAndGeometry) {
    // The stops are the same throughout, so what tells these apart is their kind. The base and
    // horizontal blends draw alike but still must not be equal.
    std::vector<ns::Ref<KLTSimpleBlend>> blends = {
        ns::make<KLTSimpleBlend>(redToBlue()),
        ns::make<KLTSimpleHorizontalLinearBlend>(redToBlue()),
        ns::make<KLTSimpleVerticalLinearBlend>(redToBlue()),
        ns::make<KLTSimpleAngledLinearBlend>(30.0f, redToBlue()),
        ns::make<KLTSimpleCenteredRadialBlend>(ns::Point{0.25f, 0.75f}, redToBlue()),
        ns::make<KLTSimpleRadialBlend>(redToBlue()),
    };
    for (std::size_t i = 0; i < blends.size(); ++i) {
        KLTSimpleBlend* blend = blends[i].get();
        SCOPED_TRACE(blend->isa()->name());
        // Equal to itself alone: the expected answer is true just where both indexes agree.
        for (std::size_t j = 0; j < blends.size(); ++j) EXPECT_EQ(blend->isEqual(blends[j].get()), i == j);
        // The keyed and the sequential archive are separate encodings, so a field left out of one
        // of them would show up only in that one.
        auto keyed = ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(blend).get());
        auto sequential = ns::Unarchiver::unarchiveObjectWithData(ns::Archiver::archivedDataWithRootObject(blend).get());
        EXPECT_TRUE(blend->isEqual(keyed.get()));
        EXPECT_TRUE(blend->isEqual(sequential.get()));
    }
    // Same kind and stops, one degree apart: the angle has to count in the comparison.
    EXPECT_FALSE(ns::make<KLTSimpleAngledLinearBlend>(30.0f, redToBlue())
                     ->isEqual(ns::make<KLTSimpleAngledLinearBlend>(31.0f, redToBlue()).get()));
    auto moved = redToBlue();
    // Moving the blue stop from 1 to 0.9 is enough to make two horizontal blends differ.
    moved[1].position = 0.9f;
    EXPECT_FALSE(blends[1]->isEqual(ns::make<KLTSimpleHorizontalLinearBlend>(moved).get()));
}

TEST(KLTSimpleBlend, RuntimeInitialisersOfTheGeometricKinds) {
    // Colours and positions come as parallel arrays here, matched by index, and spell out the same
    // stops as redToBlue.
    auto colors = ns::Array::with(std::vector<ns::Ref<ns::Object>>{ns::Color::redColor(), ns::Color::blueColor()});
    auto positions = ns::Array::with(std::vector<ns::Ref<ns::Object>>{ns::Number::withFloat(0), ns::Number::withFloat(1)});
    auto angled = ns::dynamicCast<KLTSimpleAngledLinearBlend>(KLTSimpleAngledLinearBlend::classObject()->createInstance());
    angled->initWithAngleColorsPositions(45, colors.get(), positions.get());
    // Equality with the blend from ns::make shows that angle, colours and positions all arrived.
    EXPECT_TRUE(angled->isEqual(ns::make<KLTSimpleAngledLinearBlend>(45.0f, redToBlue()).get()));
    auto radial = ns::dynamicCast<KLTSimpleCenteredRadialBlend>(KLTSimpleCenteredRadialBlend::classObject()->createInstance());
    radial->initWithCenterColorsPositions({0.2f, 0.3f}, colors.get(), positions.get());
    EXPECT_EQ(radial->blendCenter(), (ns::Point{0.2f, 0.3f}));
    // The initialiser must also be known to the runtime under its selector, for callers that go by
    // name.
    EXPECT_TRUE(ns::Class::named("KLTSimpleAngledLinearBlend")->instancesRespondToSelector(ns::SEL("initWithAngle:colors:positions:")));
}
