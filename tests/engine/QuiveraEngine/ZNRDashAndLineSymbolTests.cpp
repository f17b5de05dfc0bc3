/*
 * Checks that line dashes and line end symbols work as shared objects found by name, and that
 * their geometry comes out right when applied, drawn or archived. The dash tests step a dash's
 * phase, apply it to a path and read drawn pixels; the symbol tests go from the registry through
 * the outlines to drawing. Stepping a dash gives a separate object, so the shared one keeps its
 * phase. The symbol registry is shared too, and one test adds "Wedge" to it, so that test compares
 * with the names it read beforehand.
 */
#include "QuiveraEngine/styles/ZNRDash.h"
#include "QuiveraEngine/styles/ZNRLineSymbol.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/runtime/Class.h"
#include "foundation/values/Array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(ZNRDash, NamedDashesAreSharedAndFoundByName) {
    EXPECT_EQ(ZNRDash::dashWithName(ZNRDashName_SolidLine), ZNRDash::solidLine());
    EXPECT_EQ(ZNRDash::dashWithName(ZNRDashName_3_3), ZNRDash::dash_3_3());
    EXPECT_TRUE(ZNRDash::solidLine()->isSolid());
    EXPECT_EQ(ZNRDash::dash_3_3()->pattern(), (std::vector<float>{3, 3}));
    // An unknown name gives null and not a solid line, so a caller has to check.
    EXPECT_FALSE(ZNRDash::dashWithName("NoSuchDash"));
    auto all = ZNRDash::dashPatterns();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all.front(), ZNRDash::solidLine());
}

TEST(ZNRDash, SteppingThePhaseMarchesAndWrapsAtThePatternLength) {
    auto dash = ZNRDash::dash_3_3();
    std::vector<float> phases;
    for (int i = 0; i < 7; ++i) {
        // Starts each step from the result of the last one. The pattern is 3 + 3 = 6 long, so the
        // sixth step wraps to 0 and the seventh gives 1.
        dash = dash->dashBySteppingPatternPhase();
        phases.push_back(dash->phase());
    }
    EXPECT_EQ(phases, (std::vector<float>{1, 2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(dash->name(), ZNRDashName_3_3);
    EXPECT_EQ(ZNRDash::dash_3_3()->phase(), 0); // the shared dash is untouched
    // The phase is part of equality, although name and pattern are the same.
    EXPECT_FALSE(dash->isEqual(ZNRDash::dash_3_3().get()));
    // A solid line has no pattern to march along, so stepping returns the very same object.
    EXPECT_EQ(ZNRDash::solidLine()->dashBySteppingPatternPhase(), ZNRDash::solidLine());

    // Lengths scale with wide lines, never below one unit.
    auto path = ns::BezierPath::bezierPath();
    // The phase scales along with the lengths: at width 4 the 3 becomes 12 and the phase of 1
    // becomes 4.
    dash->applyToPath(path.get(), 4);
    EXPECT_EQ(path->lineDashPattern(), (std::vector<float>{12, 12}));
    EXPECT_EQ(path->lineDashPhase(), 4);
    // A width of 0 would shrink the pattern to nothing, so it is treated as 1 and the lengths stay
    // at 3.
    dash->applyToPath(path.get(), 0);
    EXPECT_EQ(path->lineDashPattern(), (std::vector<float>{3, 3}));

    // Takes the stepped dash, whose phase is 1, and the solid one. As equality looks at the phase,
    // the first proves that both kinds of archive keep it.
    for (ZNRDash* d : {dash.get(), ZNRDash::solidLine().get()}) {
        EXPECT_TRUE(d->isEqual(ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(d).get()).get()));
        EXPECT_TRUE(d->isEqual(ns::Unarchiver::unarchiveObjectWithData(ns::Archiver::archivedDataWithRootObject(d).get()).get()));
    }
}

TEST(ZNRDash, SampleDrawsDashesWithGaps) {
    auto context = ns::GraphicsContext::contextWithPixelSize(60, 12);
    ns::GraphicsContext::setCurrentContext(context.get());
    ns::Color::blackColor()->setStroke();
    ZNRDash::dashWithName(ZNRDashName_6_3)->drawSampleInRect(ns::MakeRect(0, 0, 60, 12), 0, 0);
    // Width 3 scales the pattern to 18 on, 9 off, starting at x = 2.
    EXPECT_EQ(context->pixelAt(10, 6)[3], 255);
    // The first dash covers 2 to 20 and the gap 20 to 29, where 24 lies; the next dash runs from
    // 29 to 47 and holds 32.
    EXPECT_EQ(context->pixelAt(24, 6)[3], 0);
    EXPECT_EQ(context->pixelAt(32, 6)[3], 255);
}

TEST(ZNRLineSymbol, RegistryListsNoneFirstAndKeepsNamesUnique) {
    auto names = ZNRLineSymbol::symbolNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), ZNRLineSymbolName_None);
    EXPECT_EQ(ZNRLineSymbol::symbolWithName(ZNRLineSymbolName_None), ZNRLineSymbol::noneSymbol());
    EXPECT_TRUE(ZNRLineSymbol::noneSymbol()->isNoneSymbol());
    EXPECT_FALSE(ZNRLineSymbol::symbolWithName("Nothing"));

    // The outline has its tip at the origin and its body at negative x, the layout that the
    // placing of symbols relies on.
    auto star = ZNRLineSymbol::symbolWithOutline("Wedge", {{{0, 0}, {-1, 1}, {-1, -1}}});
    EXPECT_TRUE(ZNRLineSymbol::registerSymbol(star.get()));
    // The name alone decides: a different outline under a taken name is refused, and the first
    // symbol stays registered.
    EXPECT_FALSE(ZNRLineSymbol::registerSymbol(ZNRLineSymbol::symbolWithOutline("Wedge", {{{0, 0}, {-1, 0}}}).get()));
    EXPECT_EQ(ZNRLineSymbol::symbolNames().back(), "Wedge");
    EXPECT_EQ(ZNRLineSymbol::symbolWithName("Wedge"), star.get());
    auto byName = ZNRLineSymbol::classObject()->performSelector(ns::SEL("symbolNames"));
    // names was copied before "Wedge" went in, so the list is now one longer.
    EXPECT_EQ(ns::dynamicCast<ns::Array>(byName.get())->count(), names.size() + 1);
}

TEST(ZNRLineSymbol, ShapesLieWithTheirTipOnTheEndPointAlongTheLine) {
    ZNRLineSymbol* arrow = ZNRLineSymbol::symbolWithName(ZNRLineSymbolName_Arrow);
    ASSERT_TRUE(arrow);
    // Length 0.25 x (40 + 8) = 12, width 9.6.
    EXPECT_FLOAT_EQ(ZNRLineSymbol::symbolLength(0.25f, 1), 12);
    struct Case {
        float angle;
        ns::Rect bounds;
    };
    // The tip stays at (100, 50) while the body turns around it. At angle 0 it spans x from 88 to
    // 100 and y from 50 - 4.8 = 45.2; at pi it lies on the other side, from 100 to 112; at pi / 2
    // length and width change places.
    const Case cases[] = {
        {0, ns::MakeRect(88, 45.2f, 12, 9.6f)},
        {static_cast<float>(std::numbers::pi), ns::MakeRect(100, 45.2f, 12, 9.6f)},
        {static_cast<float>(std::numbers::pi / 2), ns::MakeRect(95.2f, 38, 9.6f, 12)},
    };
    // Compared with a small tolerance, since turning by a rounded pi leaves tiny errors in the
    // coordinates.
    for (const Case& c : cases) {
        ns::Rect bounds = arrow->pathAtPoint({100, 50}, c.angle, 0.25f, 1)->bounds();
        EXPECT_NEAR(bounds.origin.x, c.bounds.origin.x, 1e-3) << c.angle;
        EXPECT_NEAR(bounds.origin.y, c.bounds.origin.y, 1e-3) << c.angle;
        EXPECT_NEAR(bounds.size.width, c.bounds.size.width, 1e-3) << c.angle;
        EXPECT_NEAR(bounds.size.height, c.bounds.size.height, 1e-3) << c.angle;
    }
    // The line stops inside a filled head, runs on under open ones.
    EXPECT_FLOAT_EQ(arrow->lineInset(0.25f, 1), 6);
    EXPECT_EQ(ZNRLineSymbol::symbolWithName(ZNRLineSymbolName_OpenArrow)->lineInset(0.25f, 1), 0);
    // The none symbol answers with an empty path, not null, so drawing code needs no special case.
    EXPECT_TRUE(ZNRLineSymbol::noneSymbol()->pathAtPoint({0, 0}, 0, 1, 1)->isEmpty());
    // A circle sits behind the tip, on the line.
    ns::Rect circle = ZNRLineSymbol::symbolWithName(ZNRLineSymbolName_Circle)->pathAtPoint({0, 0}, 0, 0.25f, 1)->bounds();
    EXPECT_NEAR(circle.origin.x, -9.6f, 1e-3);
    EXPECT_NEAR(circle.origin.y + circle.size.height / 2, 0, 1e-3);
}

TEST(ZNRLineSymbol, DrawsInItsInkAndArchivesByName) {
    auto context = ns::GraphicsContext::contextWithPixelSize(40, 20);
    ns::GraphicsContext::setCurrentContext(context.get());
    ZNRLineSymbol* arrow = ZNRLineSymbol::symbolWithName(ZNRLineSymbolName_Arrow);
    arrow->drawAtPoint({36, 10}, 0, ns::Color::redColor().get(), 0.15f, 5, nullptr);
    // The tip is at x = 36 and the body lies to the left of it, so 31 is inside the head and 38
    // past it.
    auto inside = context->pixelAt(31, 10);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[3], 255);
    EXPECT_EQ(context->pixelAt(38, 10)[3], 0); // beyond the tip
    // Drawing has to restore each graphics state it saves, or its ink would leak into what is
    // drawn next.
    EXPECT_EQ(context->stateDepth(), 0u);

    auto keyed = ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(arrow).get());
    EXPECT_EQ(keyed.get(), arrow); // the shared symbol, not a copy
    auto sequential = ns::Unarchiver::unarchiveObjectWithData(ns::Archiver::archivedDataWithRootObject(arrow).get());
    EXPECT_EQ(sequential.get(), arrow);
}
