/*
 * Checks gradients and shadows by drawing into small images and reading pixels back, and shadows
 * also through copies and archives. Pixel rows count from the top while these images have their
 * origin at the bottom left, so a rectangle at y 10 with height 10 in a 40-high image covers rows
 * 20 to 29. A shadow belongs to the graphics state: it is set after a save, affects what is drawn
 * next, and goes away with the restore.
 */
#include "appkit/BezierPath.h"
#include "appkit/Gradient.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/Shadow.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include "DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

} // namespace

TEST(Gradient, StopsAndInterpolation) {
    // The stops are out of order on purpose; sorted they read red at 0, black at 0.5, white at 1.
    auto gradient = ns::Gradient::gradientWithColorsAtLocations(
        {ns::Color::whiteColor(), ns::Color::redColor(), ns::Color::blackColor()}, {1.0, 0.0, 0.5});
    ASSERT_TRUE(gradient);
    // Starts at a value no stop has, so the 0 found below must have been written by the call.
    double location = -1;
    EXPECT_TRUE(gradient->colorAtIndex(0, &location)->isEqual(ns::Color::redColor().get()));  // sorted by location
    EXPECT_EQ(location, 0);
    // Halfway between red at 0 and black at 0.5, so the red component falls from 1 to 0.5;
    // likewise 0.75 is halfway from black to white.
    EXPECT_EQ(gradient->interpolatedColorAtLocation(0.25)->redComponent(), 0.5);
    EXPECT_EQ(gradient->interpolatedColorAtLocation(0.75)->greenComponent(), 0.5);
    // Locations past the last stop give the colour of that stop; nothing is extrapolated.
    EXPECT_TRUE(gradient->interpolatedColorAtLocation(2)->isEqual(ns::Color::whiteColor().get()));
    auto pattern = ns::Color::colorWithPatternImage(ns::make<ns::Image>(ns::Size{1, 1}).get());
    // A pattern has no components to blend, so no gradient is made. The same goes for the next
    // line, where one colour comes with two locations.
    EXPECT_FALSE(ns::Gradient::gradientWithStartingColor(ns::Color::redColor().get(), pattern.get()));
    EXPECT_FALSE(ns::Gradient::gradientWithColorsAtLocations({ns::Color::redColor()}, {0.0, 1.0}));
    // A single colour is used for both ends, since a gradient needs two stops.
    EXPECT_EQ(ns::Gradient::gradientWithColors({ns::Color::redColor()})->numberOfColorStops(), 2);
}

TEST(Gradient, LinearByAngleAndRadialFromCentre) {
    auto blend = ns::Gradient::gradientWithStartingColor(ns::Color::blackColor().get(), ns::Color::whiteColor().get());
    struct Case {
        float angle;
        int darkX, darkY, lightX, lightY;  // device pixels, row 0 at the top
    };
    // The angle turns counterclockwise from left-to-right: at 90 the dark end is at the bottom,
    // row 99, and the light end at the top, row 0.
    for (Case c : {Case{0, 0, 50, 99, 50}, Case{90, 50, 99, 50, 0}, Case{180, 99, 50, 0, 50}}) {
        auto context = focusedImage(100, 100);
        blend->drawInRect(ns::MakeRect(0, 0, 100, 100), c.angle);
        // Not exactly 0, because a pixel is sampled at its centre: half a pixel along a blend of
        // 100 is already about 1 of 255.
        EXPECT_LT(context->pixelAt(c.darkX, c.darkY)[0], 5) << c.angle;
        EXPECT_GT(context->pixelAt(c.lightX, c.lightY)[0], 250) << c.angle;
        EXPECT_NEAR(context->pixelAt(50, 50)[0], 128, 4) << c.angle;
    }
    auto context = focusedImage(100, 100);
    context->setLogsOperations(true);
    auto circle = ns::BezierPath::bezierPathWithOvalInRect(ns::MakeRect(0, 0, 100, 100));
    // The centre is relative to the bounds of the path, {0, 0} being their middle and not their
    // corner.
    blend->drawInBezierPathRelativeCenterPosition(circle.get(), {0, 0});
    EXPECT_LT(context->pixelAt(50, 50)[0], 5);     // black at the centre
    EXPECT_GT(context->pixelAt(85, 50)[0], 60);    // lighter outwards
    EXPECT_EQ(context->pixelAt(1, 1)[3], 0);       // outside the path
    ASSERT_EQ(context->operationLog().size(), 1u);
    // The whole gradient is logged as one operation, with the bounds of its path and not the path
    // itself.
    EXPECT_EQ(context->operationLog()[0].text(), "drawRadialGradientInPath({{0, 0}, {100, 100}}, {0, 0})");
}

TEST(Shadow, SetPutsTheShadowInTheContextUntilRestore) {
    auto context = focusedImage(40, 40);
    auto shadow = ns::make<ns::Shadow>();
    EXPECT_DOUBLE_EQ(shadow->shadowColor()->alphaComponent(), 1.0 / 3.0);
    shadow->setShadowOffset({3, -3});
    shadow->setShadowBlurRadius(-2);
    // A negative blur radius is raised to 0 when it is set.
    EXPECT_EQ(shadow->shadowBlurRadius(), 0);
    shadow->setShadowColor(ns::Color::blackColor().get());
    ns::GraphicsContext::saveGraphicsState();
    shadow->set();
    ASSERT_TRUE(context->shadow());
    EXPECT_EQ(context->shadow()->offset, (ns::Size{3, -3}));
    ns::Color::whiteColor()->set();
    ns::BezierPath::fillRect(ns::MakeRect(10, 10, 10, 10));
    ns::GraphicsContext::restoreGraphicsState();
    EXPECT_FALSE(context->shadow());
    // The square covers columns 10 to 19 and rows 20 to 29; moved by {3, -3}, y pointing up, its
    // shadow covers columns 13 to 22 and rows 23 to 32. This pixel lies in the shadow alone, the
    // next one in both, where the shape is on top.
    EXPECT_EQ(context->pixelAt(21, 31), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));  // shadow right and below
    EXPECT_EQ(context->pixelAt(15, 25), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    auto copy = ns::dynamicCast<ns::Shadow>(shadow->copy());
    EXPECT_TRUE(copy->isEqual(shadow.get()));
}

// The shadow's mask covers only the shape and its blur; a shape outside the
// clip still casts the part of its shadow that falls inside, and text and
// images cast theirs too.
TEST(Shadow, CoversTheShapeAndBlurOnlyButFallsIntoTheClip) {
    auto context = focusedImage(60, 40);
    auto shadow = ns::make<ns::Shadow>();
    shadow->setShadowOffset({12, 0});
    shadow->setShadowBlurRadius(2);
    shadow->setShadowColor(ns::Color::blackColor().get());
    ns::GraphicsContext::saveGraphicsState();
    // Clipped after the save, so that the restore lifts the clip before the pixels are checked.
    ns::RectClip(ns::MakeRect(20, 0, 40, 40));
    shadow->set();
    ns::Color::whiteColor()->set();
    // Columns 4 to 17, left of the clip at 20. Its shadow, 12 to the right, covers 16 to 29, of
    // which the part from 20 on must appear.
    ns::BezierPath::fillRect(ns::MakeRect(4, 10, 14, 20));    // outside the clip
    ns::BezierPath::fillRect(ns::MakeRect(40, 10, 4, 4));     // a small one far from the first
    ns::GraphicsContext::restoreGraphicsState();
    EXPECT_EQ(context->pixelAt(12, 20)[3], 0);                // the shape itself is clipped away
    EXPECT_EQ(context->pixelAt(24, 20), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));  // its shadow is not
    // The first shadow ends at column 29 and the second shape starts at 40, so a mask spanning
    // both shapes would show here.
    EXPECT_EQ(context->pixelAt(35, 20)[3], 0);                // nothing between the shadows
    // The shadow is 4 pixels wide, columns 52 to 55, and the blur thins it, hence a threshold
    // instead of full black.
    EXPECT_GT(context->pixelAt(54, 28)[3], 100);              // the small shape's shadow
    EXPECT_EQ(context->pixelAt(42, 28), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
}

TEST(Shadow, ArchivesRoundTripInBothForms) {
    auto shadow = ns::make<ns::Shadow>();
    shadow->setShadowOffset({3.5, -2});
    shadow->setShadowBlurRadius(4);
    shadow->setShadowColor(ns::Color::colorWithCalibratedRed(0, 0, 1, 0.5).get());
    auto plain = ns::make<ns::Shadow>(); // the default colour stays the default
    for (const auto& original : {shadow, plain}) {
        auto keyed = ns::KeyedArchiver::archivedDataWithRootObject(original.get());
        auto back = ns::dynamicCast<ns::Shadow>(ns::KeyedUnarchiver::unarchiveObjectWithData(keyed.get()));
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->isEqual(original.get()));
        // The sequential form depends on byte order and the reader is not told which was used, so
        // it has to find out from the data.
        for (auto order : {ns::Archiver::ByteOrder::LittleEndian, ns::Archiver::ByteOrder::BigEndian}) {
            auto sequential = ns::Archiver::archivedDataWithRootObject(original.get(), order);
            auto again = ns::dynamicCast<ns::Shadow>(ns::Unarchiver::unarchiveObjectWithData(sequential.get()));
            ASSERT_TRUE(again);
            EXPECT_TRUE(again->isEqual(original.get()));
        }
    }

    // The keyed form carries the platform's keys.
    auto keyed = ns::KeyedArchiver::archivedDataWithRootObject(shadow.get());
    auto plist = ns::PropertyListSerialization::propertyListWithData({keyed->bytes(), keyed->length()});
    auto* objects = ns::dynamicCast<ns::Array>(ns::dynamicCast<ns::Dictionary>(plist.get())->objectForKey("$objects"));
    ns::Dictionary* entry = nullptr;
    // A keyed archive keeps its objects in one flat array among strings and class entries, so the
    // shadow is found by a key it must have and not by a fixed index.
    for (std::size_t i = 0; i < objects->count(); ++i)
        if (auto* d = ns::dynamicCast<ns::Dictionary>(objects->objectAtIndex(i)); d && d->objectForKey("NSShadowHoriz"))
            entry = d;
    ASSERT_TRUE(entry);
    EXPECT_DOUBLE_EQ(ns::fromObject<double>(entry->objectForKey("NSShadowHoriz")), 3.5);
    EXPECT_DOUBLE_EQ(ns::fromObject<double>(entry->objectForKey("NSShadowVert")), -2);
    EXPECT_DOUBLE_EQ(ns::fromObject<double>(entry->objectForKey("NSShadowBlurRadius")), 4);
    // Only its presence is checked: in a keyed archive this is a reference to another entry, not
    // the colour itself.
    EXPECT_TRUE(entry->objectForKey("NSShadowColor"));
}

// Offsets and blurs a hostile archive may hold: bounded before they become
// pixel counts, so drawing goes on and the shape itself still shows.
TEST(Shadow, HugeOrNonFiniteOffsetsAndBlursAreBounded) {
    struct Case {
        ns::Size offset;
        float blur;
    };
    // Each row drives a different part out of range: the offset, the blur, both, then values that
    // are not finite. 1.7e10 is beyond what a 32-bit pixel count can hold.
    const Case cases[] = {
        {{1.7e10f, -1.7e10f}, 0},
        {{3, -3}, 1.7e10f},
        {{-1.7e10f, 1.7e10f}, 1.7e10f},
        {{INFINITY, NAN}, INFINITY},
    };
    for (const auto& c : cases) {
        auto context = focusedImage(40, 40);
        auto shadow = ns::make<ns::Shadow>();
        shadow->setShadowOffset(c.offset);
        shadow->setShadowBlurRadius(c.blur);
        shadow->setShadowColor(ns::Color::blackColor().get());
        ns::GraphicsContext::saveGraphicsState();
        shadow->set();
        ns::Color::whiteColor()->set();
        ns::BezierPath::fillRect(ns::MakeRect(10, 10, 10, 10));
        ns::GraphicsContext::restoreGraphicsState();
        // The middle of the shape, columns 10 to 19 and rows 20 to 29. Where the bounded shadow
        // falls is left open.
        EXPECT_EQ(context->pixelAt(15, 25), (std::array<std::uint8_t, 4>{255, 255, 255, 255}))
            << c.offset.width << " " << c.blur;
    }
}
