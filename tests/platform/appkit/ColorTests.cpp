/*
 * Checks colour values from creation to storage and drawing: component arithmetic, conversion
 * between colour spaces, keyed, sequential and pasteboard archives, and painting into a graphics
 * context. Where a conversion or decoding has no answer the tests expect an empty reference, while
 * reading a component that the colour's space lacks must throw. The archive tests go through two
 * helpers that parse a keyed archive as a property list, so the stored keys and bytes are checked
 * as well as the round trip. The drawing test installs a process-wide current context and must
 * clear it again.
 */
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Dictionary.h"

#include <gtest/gtest.h>

TEST(Color, HSBRoundTripsThroughRGB) {
    struct Case {
        double h, s, b;
    };
    for (Case c : {Case{0.6685, 1.0, 1.0}, Case{0.6685, 0.5, 1.0}, Case{0.0, 1.0, 0.5}, Case{0.99, 0.3, 0.7},
                   Case{0.5, 0.25, 0.8}}) {
        auto color = ns::Color::colorWithCalibratedHue(c.h, c.s, c.b, 0.4);
        EXPECT_EQ(color->colorSpaceName(), ns::NSCalibratedRGBColorSpace);
        EXPECT_NEAR(color->hueComponent(), c.h, 1e-9) << c.h;
        EXPECT_NEAR(color->saturationComponent(), c.s, 1e-9) << c.h;
        EXPECT_NEAR(color->brightnessComponent(), c.b, 1e-9) << c.h;
        EXPECT_DOUBLE_EQ(color->alphaComponent(), 0.4);
    }
    auto red = ns::Color::redColor();
    // Pure primaries are compared exactly: red must give 0 rather than 1, the other end of the hue
    // circle, and green exactly a third.
    EXPECT_EQ(red->hueComponent(), 0);
    EXPECT_EQ(ns::Color::colorWithCalibratedRed(0, 1, 0, 1)->hueComponent(), 1.0 / 3.0);
    EXPECT_EQ(ns::Color::colorWithDeviceHue(0.5, 1, 1, 1)->colorSpaceName(), ns::NSDeviceRGBColorSpace);
    // Grey has no hue or saturation.
    auto grey = ns::Color::colorWithCalibratedRed(0.4, 0.4, 0.4, 1);
    // With all components equal, the maximum minus the minimum is 0, and the usual hue formula
    // would divide by it; the expected answer is a plain 0.
    EXPECT_EQ(grey->hueComponent(), 0);
    EXPECT_EQ(grey->saturationComponent(), 0);
}

TEST(Color, ConversionsBetweenSpaces) {
    auto white = ns::Color::colorWithCalibratedWhite(0.25, 0.5);
    auto rgb = white->colorUsingColorSpaceName(ns::NSCalibratedRGBColorSpace);
    ASSERT_TRUE(rgb);
    // A white value spreads to all three components and alpha carries over unchanged, so
    // converting back gives exactly 0.25 again.
    EXPECT_EQ(rgb->redComponent(), 0.25);
    EXPECT_EQ(rgb->blueComponent(), 0.25);
    EXPECT_EQ(rgb->alphaComponent(), 0.5);
    EXPECT_EQ(rgb->colorUsingColorSpaceName(ns::NSCalibratedWhiteColorSpace)->whiteComponent(), 0.25);
    // Same space: the receiver itself.
    EXPECT_EQ(white->colorUsingColorSpaceName(ns::NSCalibratedWhiteColorSpace).get(), white.get());
    // Calibrated and device share components, but are different colours.
    auto device = ns::Color::redColor()->colorUsingColorSpaceName(ns::NSDeviceRGBColorSpace);
    EXPECT_EQ(device->redComponent(), 1);
    // Equality takes the colour space into account, not just the numbers: both colours here have a
    // red component of 1.
    EXPECT_FALSE(device->isEqual(ns::Color::redColor().get()));
    EXPECT_TRUE(ns::Color::colorWithCalibratedRed(1, 0, 0, 1)->isEqual(ns::Color::redColor().get()));
    // Equal colours must hash alike, or they would be lost as keys in hashed collections.
    EXPECT_EQ(ns::Color::colorWithCalibratedRed(1, 0, 0, 1)->hash(), ns::Color::redColor()->hash());
    // CMYK both ways.
    auto cmyk = ns::Color::colorWithCalibratedRed(1, 0.5, 0, 1)->colorUsingColorSpaceName(ns::NSDeviceCMYKColorSpace);
    // Each ink is one minus its component: (1, 0.5, 0) becomes cyan 0, magenta 0.5, yellow 1. The
    // smallest ink is 0, so there is no common part to move into black.
    EXPECT_EQ(cmyk->cyanComponent(), 0);
    EXPECT_EQ(cmyk->magentaComponent(), 0.5);
    EXPECT_EQ(cmyk->yellowComponent(), 1);
    EXPECT_EQ(cmyk->blackComponent(), 0);
    EXPECT_EQ(cmyk->colorUsingColorSpaceName(ns::NSDeviceRGBColorSpace)->greenComponent(), 0.5);
    // Named system colours resolve; patterns and unknown spaces give nil.
    auto shadow = ns::Color::controlShadowColor();
    // A named colour keeps its name and its own space until it is converted; only the converted
    // copy has RGB components, which is why asking the unconverted colour for its hue throws
    // further down.
    EXPECT_EQ(shadow->colorSpaceName(), ns::NSNamedColorSpace);
    EXPECT_EQ(shadow->colorNameComponent(), "controlShadowColor");
    EXPECT_EQ(shadow->colorUsingColorSpaceName(ns::NSCalibratedRGBColorSpace)->redComponent(), 0.5);
    auto pattern = ns::Color::colorWithPatternImage(ns::make<ns::Image>(ns::Size{2, 2}).get());
    EXPECT_FALSE(pattern->colorUsingColorSpaceName(ns::NSCalibratedRGBColorSpace));
    // A pattern has no alpha to replace, so the receiver itself comes back; the comparison is of
    // pointers, not of values.
    EXPECT_EQ(pattern->colorWithAlphaComponent(0.5).get(), pattern.get());
    EXPECT_FALSE(ns::Color::redColor()->colorUsingColorSpaceName("NSNoSuchColorSpace"));
    // Components of another space are refused rather than made up.
    EXPECT_THROW(white->redComponent(), ns::Exception);
    EXPECT_THROW(ns::Color::redColor()->whiteComponent(), ns::Exception);
    EXPECT_THROW(shadow->hueComponent(), ns::Exception);
}

TEST(Color, AlphaBlendAndClamping) {
    auto half = ns::Color::redColor()->colorWithAlphaComponent(0.5);
    EXPECT_EQ(half->alphaComponent(), 0.5);
    EXPECT_EQ(half->colorSpaceName(), ns::NSCalibratedRGBColorSpace);
    // A named colour accepts a new alpha too, although its components cannot be read directly.
    EXPECT_EQ(ns::Color::controlTextColor()->colorWithAlphaComponent(0.5)->alphaComponent(), 0.5);
    // The fraction is the share of the other colour: 0.75 * 0 + 0.25 * 1 gives red 0.25. The mix
    // must answer redComponent, so it has to be an RGB colour.
    auto mix = ns::Color::blackColor()->blendedColorWithFraction(0.25, ns::Color::redColor().get());
    ASSERT_TRUE(mix);
    EXPECT_EQ(mix->redComponent(), 0.25);
    EXPECT_EQ(mix->greenComponent(), 0);
    auto pattern = ns::Color::colorWithPatternImage(ns::make<ns::Image>(ns::Size{2, 2}).get());
    // A pattern cannot be turned into components, so there is nothing to mix and the result is
    // empty.
    EXPECT_FALSE(ns::Color::blackColor()->blendedColorWithFraction(0.5, pattern.get()));
    // Out-of-range components are pulled to the nearest end of 0 to 1 instead of being refused: 2
    // becomes 1, -1 becomes 0 and alpha 7 becomes 1.
    auto clamped = ns::Color::colorWithCalibratedRed(2, -1, 0.5, 7);
    EXPECT_EQ(clamped->redComponent(), 1);
    EXPECT_EQ(clamped->greenComponent(), 0);
    EXPECT_EQ(clamped->alphaComponent(), 1);
}

namespace {

// The colour's own dictionary in a keyed archive: the object the root refers to.
ns::Dictionary* archivedColorEntry(const ns::Data* archive, ns::Ref<ns::Object>& keep) {
    // The parsed tree is handed to the caller through `keep`, because the returned pointer is
    // borrowed from it; `keep` must live as long as the entry is used.
    keep = ns::PropertyListSerialization::propertyListWithData({archive->bytes(), archive->length()});
    auto* objects = ns::dynamicCast<ns::Array>(ns::dynamicCast<ns::Dictionary>(keep.get())->objectForKey("$objects"));
    // The entry is found by its NSColorSpace key, not by following the root reference. Objects
    // that are not dictionaries are skipped, and the first match wins.
    for (std::size_t i = 0; i < objects->count(); ++i)
        if (auto* d = ns::dynamicCast<ns::Dictionary>(objects->objectAtIndex(i)); d && d->objectForKey("NSColorSpace"))
            return d;
    return nullptr;
}

std::string bytesText(ns::Object* data) {
    auto* d = ns::dynamicCast<ns::Data>(data);
    return d ? std::string(reinterpret_cast<const char*>(d->bytes()), d->length()) : "<none>";
}

} // namespace

TEST(Color, KeyedArchivesUseThePlatformsKeysAndRoundTrip) {
    struct Case {
        ns::Ref<ns::Color> color;
        int space;
        const char* key;
        // Built with an explicit length, since the terminating NUL is part of the stored bytes: "1
        // 0 0" plus NUL is 6.
        std::string text;
    };
    // Alpha is written as a last number only when it is not 1: opaque red stores three numbers,
    // the half-transparent device colour four, and the white with alpha 0 stores "1 0".
    const Case cases[] = {
        {ns::Color::redColor(), 1, "NSRGB", std::string("1 0 0\0", 6)},
        {ns::Color::colorWithDeviceRed(0.25, 0.5, 0.75, 0.5), 2, "NSRGB", std::string("0.25 0.5 0.75 0.5\0", 18)},
        {ns::Color::colorWithCalibratedWhite(0.3, 1), 3, "NSWhite", std::string("0.3\0", 4)},
        {ns::Color::colorWithDeviceWhite(1, 0), 4, "NSWhite", std::string("1 0\0", 4)},
        {ns::Color::colorWithDeviceCyan(0.1, 0.2, 0.3, 0.4, 1), 5, "NSCMYK", std::string("0.1 0.2 0.3 0.4\0", 16)},
    };
    for (const Case& c : cases) {
        auto archive = ns::KeyedArchiver::archivedDataWithRootObject(c.color.get());
        ns::Ref<ns::Object> keep;
        ns::Dictionary* entry = archivedColorEntry(archive.get(), keep);
        ASSERT_TRUE(entry) << c.color->description();
        EXPECT_EQ(ns::fromObject<int>(entry->objectForKey("NSColorSpace")), c.space);
        EXPECT_EQ(bytesText(entry->objectForKey(c.key)), c.text);
        auto back = ns::dynamicCast<ns::Color>(ns::KeyedUnarchiver::unarchiveObjectWithData(archive.get()));
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->isEqual(c.color.get())) << back->description() << " vs " << c.color->description();
    }
    auto named = ns::KeyedArchiver::archivedDataWithRootObject(ns::Color::selectedControlTextColor().get());
    auto back = ns::dynamicCast<ns::Color>(ns::KeyedUnarchiver::unarchiveObjectWithData(named.get()));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(ns::Color::selectedControlTextColor().get()));
    auto pattern = ns::Color::colorWithPatternImage(ns::make<ns::Image>(ns::Size{2, 2}).get());
    // A pattern colour cannot be archived; the archiver must throw rather than write an entry that
    // cannot be read back.
    EXPECT_THROW(ns::KeyedArchiver::archivedDataWithRootObject(pattern.get()), ns::Exception);
}

// The unarchiver is given only the data, so it has to work out the byte order from the archive
// itself. The components are all exact binary fractions, so exact equality is a fair demand.
TEST(Color, SequentialArchivesRoundTripInBothByteOrders) {
    const ns::Ref<ns::Color> colors[] = {
        ns::Color::colorWithCalibratedRed(0.5, 0.25, 1, 0.75), ns::Color::colorWithDeviceWhite(0.5, 1),
        ns::Color::colorWithDeviceCyan(0.5, 0, 0.25, 1, 1), ns::Color::controlShadowColor()};
    for (auto order : {ns::Archiver::ByteOrder::LittleEndian, ns::Archiver::ByteOrder::BigEndian}) {
        for (const auto& color : colors) {
            auto archive = ns::Archiver::archivedDataWithRootObject(color.get(), order);
            auto back = ns::dynamicCast<ns::Color>(ns::Unarchiver::unarchiveObjectWithData(archive.get()));
            ASSERT_TRUE(back) << color->description();
            EXPECT_TRUE(back->isEqual(color.get())) << back->description() << " vs " << color->description();
        }
    }
}

TEST(Color, PasteboardBytesRoundTripAndRefuseJunk) {
    auto color = ns::Color::colorWithCalibratedHue(0.3, 0.6, 0.9, 1);
    auto back = ns::Color::colorFromPasteboardData(color->pasteboardData().get());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(color.get()));
    EXPECT_FALSE(ns::Color::colorFromPasteboardData(ns::Data::with(std::string_view("not a colour")).get()));
    // A well-formed archive whose root is a string, not a colour, must be refused just like bytes
    // that are no archive at all.
    EXPECT_FALSE(ns::Color::colorFromPasteboardData(
        ns::KeyedArchiver::archivedDataWithRootObject(ns::String::with("text").get()).get()));
    EXPECT_FALSE(ns::Color::colorFromPasteboardData(nullptr));
}

TEST(Color, SetFillStrokeAndSwatch) {
    auto context = ns::GraphicsContext::contextWithPixelSize(10, 10);
    ns::GraphicsContext::setCurrentContext(context.get());
    ns::Color::greenColor()->setFill();
    ns::Color::controlShadowColor()->setStroke();
    EXPECT_EQ(context->fillColor(), (ns::RGBA{0, 1, 0, 1}));
    EXPECT_EQ(context->strokeColor(), (ns::RGBA{0.5, 0.5, 0.5, 1}));
    EXPECT_EQ(context->strokeColorDescription(), "NSNamedColorSpace System controlShadowColor");
    // Logging starts after the fill and stroke are set, and the whole swatch must count as a
    // single logged operation.
    context->setLogsOperations(true);
    ns::Color::blueColor()->colorWithAlphaComponent(0.5)->drawSwatchInRect(ns::MakeRect(0, 0, 10, 10));
    ASSERT_EQ(context->operationLog().size(), 1u);
    EXPECT_EQ(context->operationLog()[0].name, "drawSwatch");
    // Over white at the top left, over black at the bottom right.
    EXPECT_EQ(context->pixelAt(1, 1)[0], 127);
    EXPECT_EQ(context->pixelAt(8, 8)[0], 0);
    // Half-transparent blue over black is 0.5 * 255 = 127.5, which may land on either neighbour,
    // hence the tolerance of 1. Over white, the same half leaves 127 of red.
    EXPECT_NEAR(context->pixelAt(8, 8)[2], 128, 1);
    EXPECT_EQ(context->fillColor(), (ns::RGBA{0, 1, 0, 1}));  // the swatch leaves the state as it was
    // The current context is global state and `context` is local, so it is cleared before the test
    // ends; this also sets up the check that setting a colour without a context throws.
    ns::GraphicsContext::setCurrentContext(nullptr);
    EXPECT_THROW(ns::Color::redColor()->set(), ns::Exception);
}

TEST(Color, ReachableByName) {
    auto* cls = ns::Color::classObject();
    auto black = cls->performSelector(ns::SEL("blackColor"));
    EXPECT_TRUE(black->isEqual(ns::Color::blackColor().get()));
    auto hue = ns::Color::colorWithCalibratedHue(0.25, 1, 1, 1);
    EXPECT_NEAR(ns::fromObject<double>(hue->valueForKey("hueComponent").get()), 0.25, 1e-9);
    // Called by selector, the method takes its space name as a string object and returns a plain
    // object, which has to be cast back to a colour.
    auto converted = ns::Color::blackColor()->performSelector(ns::SEL("colorUsingColorSpaceName:"),
                                                              ns::String::with(ns::NSCalibratedRGBColorSpace).get());
    EXPECT_EQ(ns::dynamicCast<ns::Color>(converted)->colorSpaceName(), ns::NSCalibratedRGBColorSpace);
}
