/*
 * Tests the graphic styles and the simple shadow both as values and as drawing. As values they are
 * copied, compared, archived in both forms and derived from one another without changing the
 * original; as drawing they are judged by pixels read back from small bitmap contexts. A shared
 * list with one style of every kind feeds the archive and sample tests, so a new kind has to join
 * that list. Styles draw into the current context, so each drawing test makes its own context
 * current first. The last test compares a graphic's own drawing with that of its styles one after
 * another.
 */
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/styles/ZNRDash.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLinearBlendStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicNoStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicRadialBlendStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QVKBasicApplication/KLTSimpleHorizontalLinearBlend.h"
#include "appkit/BezierPath.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Data.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Pure red at the start and pure blue at the end, so a pixel near either end shows a single strong
// channel.
ns::Ref<KLTSimpleBlend> redToBlue() {
    return ns::make<KLTSimpleHorizontalLinearBlend>(
        std::vector<KLTBlendStop>{{ns::Color::redColor(), 0}, {ns::Color::blueColor(), 1}});
}

// One style of every kind, each different from its kind's default.
std::vector<ns::Ref<ZNRGraphicStyle>> oneOfEachKind() {
    // Ink, width, dash, cap and clip are all moved away from their defaults, each step building on
    // the style before it. A field lost in an archive would then make the styles unequal.
    auto line = ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(ns::Color::redColor().get(), 2.5f,
                                                                 ZNRDash::dash_3_3()->dashBySteppingPatternPhase().get());
    line = ZNRGraphicLineStyle::strokeStyleWithStyleClip(ZNRGraphicLineStyle::strokeStyleWithStyleCap(line.get(), 1).get(), true);
    // The order matters: the archive test treats the first and last entries differently, because
    // the plain style and the no style have nothing set here.
    return {
        ns::make<ZNRGraphicStyle>(),
        line,
        ZNRGraphicFillStyle::fillStyleWithStyleWindingRule(ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::greenColor().get()).get(), 1),
        ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleAngle(
            ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleBlend(nullptr, redToBlue().get()).get(), 30),
        ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleCenter(
            ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleBlend(nullptr, redToBlue().get()).get(), {0.2f, 0.7f}),
        ZNRGraphicNoStyle::noStyle(),
    };
}

} // namespace

TEST(ZNRGraphicStyle, EveryKindCopiesComparesAndRoundTripsBothArchiveForms) {
    auto styles = oneOfEachKind();
    // Every registered kind is covered.
    EXPECT_EQ(ZNRGraphicStyle::styleClasses().size() + 1, styles.size());
    for (std::size_t i = 0; i < styles.size(); ++i) {
        ZNRGraphicStyle* style = styles[i].get();
        SCOPED_TRACE(style->isa()->name());
        auto copy = style->copy();
        // The copy must be another object, even for the no style, yet equal and with the same
        // hash, as equal objects must have in hashed collections.
        EXPECT_NE(copy.get(), style);
        EXPECT_TRUE(style->isEqual(copy.get()));
        EXPECT_EQ(style->hash(), copy->hash());
        // Each style equals itself and none of the others, which also checks that comparing two
        // different kinds answers no.
        for (std::size_t j = 0; j < styles.size(); ++j) EXPECT_EQ(style->isEqual(styles[j].get()), i == j);

        // The keyed and the sequential form are written and read by separate code, so each gets
        // its own round trip.
        auto keyed = ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(style).get());
        auto sequential = ns::Unarchiver::unarchiveObjectWithData(ns::Archiver::archivedDataWithRootObject(style).get());
        EXPECT_TRUE(style->isEqual(keyed.get()));
        EXPECT_TRUE(style->isEqual(sequential.get()));
        // The kind's default differs from the one above (so the round trip saw every field).
        auto fresh = ns::metaclassCast<ZNRGraphicStyle>(style->isa())->defaultStyle();
        // Skips the first and last entries, which have no attribute to set apart from the default.
        if (i > 0 && i + 1 < styles.size()) {
            EXPECT_FALSE(style->isEqual(fresh.get()));
        }
    }
}

TEST(ZNRGraphicStyle, FactoriesChangeOneAttributeAndLeaveTheOriginal) {
    auto line = ZNRGraphicLineStyle::strokeStyle();
    auto wide = ZNRGraphicLineStyle::strokeStyleWithStyleWidth(line.get(), 4);
    EXPECT_EQ(line->width(), 1);
    EXPECT_EQ(wide->width(), 4);
    // Asking for the width it already has gives a style equal to the original.
    EXPECT_TRUE(ZNRGraphicLineStyle::strokeStyleWithStyleWidth(line.get(), 1)->isEqual(line.get()));
    // Values out of range are corrected instead of refused: a width of -3 becomes 0 and a cap of 7
    // becomes 0, while a join of 2 is in range and stays.
    EXPECT_EQ(ZNRGraphicLineStyle::strokeStyleWithStyleWidth(line.get(), -3)->width(), 0);
    EXPECT_EQ(ZNRGraphicLineStyle::strokeStyleWithStyleCap(line.get(), 7)->cap(), 0);
    // The dash check that follows compares addresses, so dash_3_3 must answer one shared object
    // and the style must keep that object instead of a copy.
    EXPECT_EQ(ZNRGraphicLineStyle::strokeStyleWithStyleJoin(line.get(), 2)->join(), 2);
    EXPECT_EQ(ZNRGraphicLineStyle::strokeStyleWithStyleDash(line.get(), ZNRDash::dash_3_3().get())->dash(),
              ZNRDash::dash_3_3().get());

    // By name, through the class side, as the inspectors call them.
    auto red = ns::Color::redColor();
    // The selector is looked up at run time, so renaming the method would still compile and fail
    // only here.
    auto inked = ZNRGraphicFillStyle::classObject()->performSelector(ns::SEL("styleWithStyle:ink:"),
                                                                     ZNRGraphicFillStyle::fillStyle().get(), red.get());
    auto* fill = ns::dynamicCast<ZNRGraphicFillStyle>(inked.get());
    ASSERT_TRUE(fill);
    EXPECT_TRUE(fill->ink()->isEqual(red.get()));
    auto madeByName = ns::Class::named("ZNRGraphicRadialBlendStyle")->performSelector(ns::SEL("radialBlendStyle"));
    EXPECT_TRUE(ns::isa<ZNRGraphicRadialBlendStyle>(madeByName.get()));
    // Kinds without an ink answer an equal copy.
    auto blend = ZNRGraphicLinearBlendStyle::linearBlendStyle();
    // Asking a blend for an ink is not an error: the ink is ignored and the answer still equals
    // the original.
    EXPECT_TRUE(blend->styleWithInk(red.get())->isEqual(blend.get()));
}

namespace {
// An archive whose every object is a number: where a style expects a colour,
// dash or blend it finds the wrong class.
class EverythingIsANumberCoder : public ns::Coder {
public:
    // Sends initWithCoder down its keyed branch, where the answers below apply.
    bool allowsKeyedCoding() const override { return true; }
    // Claims that every key is there, so no reader can fall back to a default for a missing part
    // and miss the wrong object.
    bool containsValueForKey(std::string_view) const override { return true; }
    ns::Ref<ns::Object> decodeObjectForKey(std::string_view) override { return ns::Number::withInt(3); }
    // The plain numbers stay small and ordinary, so that the class of the decoded objects is what
    // is wrong with this archive.
    std::int64_t decodeInt64ForKey(std::string_view) override { return 0; }
    double decodeDoubleForKey(std::string_view) override { return 1; }
};
} // namespace

TEST(ZNRGraphicStyle, ArchivesWithPartsOfTheWrongClassRaise) {
    for (ns::Class* cls : {ZNRGraphicFillStyle::classObject(), ZNRGraphicLineStyle::classObject(),
                           ZNRGraphicLinearBlendStyle::classObject(), ZNRGraphicRadialBlendStyle::classObject(),
                           ZNRSimpleShadow::classObject(), ZNRDash::classObject()}) {
        auto coder = ns::make<EverythingIsANumberCoder>();
        // The class must be checked while decoding. An object of the wrong class kept as a colour
        // or dash would otherwise fail later, far from its cause.
        EXPECT_THROW(cls->createInstance()->initWithCoder(coder.get()), ns::Exception) << cls->name();
    }
}

TEST(ZNRGraphicStyle, DrawingFillsStrokesAndBlendsThePath) {
    auto context = ns::GraphicsContext::contextWithPixelSize(100, 100);
    ns::GraphicsContext::setCurrentContext(context.get());
    // The square runs from 10 to 90 on both axes; the pixels read below lie on either side of
    // these edges.
    auto square = ns::BezierPath::bezierPathWithRect(ns::MakeRect(10, 10, 80, 80));

    ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::greenColor().get())->drawPath(square.get());
    // Channels are red, green, blue and alpha from 0 to 3, so this reads green and the next line
    // reads alpha outside the square.
    EXPECT_EQ(context->pixelAt(50, 50)[1], 255);
    EXPECT_EQ(context->pixelAt(5, 5)[3], 0);

    auto stroke = ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(ns::Color::redColor().get(), 4, nullptr);
    stroke->drawPath(square.get());
    // The stroke is 4 wide and centred on the edge at 10, so it covers 8 to 12 and pixel 9 lies
    // outside the square.
    EXPECT_EQ(context->pixelAt(9, 50)[0], 255); // outer half of the stroke
    EXPECT_EQ(context->pixelAt(9, 50)[1], 0);
    EXPECT_EQ(context->pixelAt(50, 50)[0], 0);  // the fill inside stays

    // A clipped stroke shows only inside the path.
    auto clipped = ns::GraphicsContext::contextWithPixelSize(100, 100);
    ns::GraphicsContext::setCurrentContext(clipped.get());
    ZNRGraphicLineStyle::strokeStyleWithStyleClip(stroke.get(), true)->drawPath(square.get());
    // With the clip only the half from 10 to 12 remains: pixel 8 is empty and pixel 11 is fully
    // covered.
    EXPECT_EQ(clipped->pixelAt(8, 50)[3], 0);
    EXPECT_EQ(clipped->pixelAt(11, 50)[3], 255);

    // A hairline (width 0) still shows, one device pixel wide.
    auto thin = ns::GraphicsContext::contextWithPixelSize(20, 20);
    ns::GraphicsContext::setCurrentContext(thin.get());
    auto line = ns::BezierPath::bezierPath();
    // The height of 10.5 is the middle of a pixel, so a line one pixel wide covers y 10 to 11
    // exactly. Rows count from the top, which makes it row 20 - 1 - 10 = 9, with rows 8 and 10
    // empty.
    line->moveToPoint({0, 10.5f});
    line->lineToPoint({20, 10.5f});
    ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(nullptr, 0, nullptr)->drawPath(line.get());
    EXPECT_EQ(thin->pixelAt(10, 9)[3], 255);
    EXPECT_EQ(thin->pixelAt(10, 8)[3], 0);
    EXPECT_EQ(thin->pixelAt(10, 10)[3], 0);

    // Blends fill the path's bounds; a highlight ink fills plainly.
    auto blended = ns::GraphicsContext::contextWithPixelSize(100, 100);
    ns::GraphicsContext::setCurrentContext(blended.get());
    auto linear = ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleBlend(nullptr, redToBlue().get());
    linear->drawPath(square.get());
    // Pixel 12 is about 3 % along the way from 10 to 90 and so almost pure red; pixel 88 is as
    // close to the blue end.
    EXPECT_GT(blended->pixelAt(12, 50)[0], 200);
    EXPECT_GT(blended->pixelAt(88, 50)[2], 200);
    EXPECT_EQ(blended->pixelAt(5, 50)[3], 0);
    // The third argument is the highlight ink. It takes the place of the blend, so even the red
    // end turns to full green.
    linear->drawPath(square.get(), nullptr, ns::Color::greenColor().get());
    EXPECT_EQ(blended->pixelAt(12, 50)[1], 255);
    auto radial = ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleBlend(nullptr, redToBlue().get());
    radial->drawPath(square.get());
    // The default centre is in the middle of the square, so the first stop shows there and the
    // last near the corners. Both pixels were green before, so the blend must have been drawn over
    // them.
    EXPECT_GT(blended->pixelAt(50, 50)[0], 200);
    EXPECT_GT(blended->pixelAt(11, 11)[2], 200);
    // Each save of the graphics state made while drawing into this context has been matched by a
    // restore.
    EXPECT_EQ(blended->stateDepth(), 0u);
}

TEST(ZNRSimpleShadow, DefaultsInkCopiesAndArchives) {
    auto shadow = ZNRSimpleShadow::shadow();
    EXPECT_EQ(shadow->shadowOffset(), (ns::Size{3, -3}));
    auto red = shadow->shadowWithInk(ns::Color::redColor().get());
    // The new ink makes an unequal shadow, while the next line shows that the one it was made from
    // still equals the default.
    EXPECT_FALSE(red->isEqual(shadow.get()));
    EXPECT_TRUE(ZNRSimpleShadow::shadow()->isEqual(shadow.get()));
    for (ZNRSimpleShadow* s : {shadow.get(), red.get()}) {
        auto keyed = ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(s).get());
        auto sequential = ns::Unarchiver::unarchiveObjectWithData(ns::Archiver::archivedDataWithRootObject(s).get());
        EXPECT_TRUE(s->isEqual(keyed.get()));
        EXPECT_TRUE(s->isEqual(sequential.get()));
    }
    // The rectangle moves by (3, -3) and grows by 4 on each side: x from 3 - 4 = -1, y from -3 - 4
    // = -7, size 10 + 8 = 18. The answer is the shadow's box alone and does not include the
    // rectangle.
    EXPECT_EQ(shadow->shadowBoundsForRect(ns::MakeRect(0, 0, 10, 10)), ns::MakeRect(-1, -7, 18, 18));
    // A negative blur is raised to 0.
    EXPECT_EQ(ZNRSimpleShadow::shadowWithOffsetBlurRadiusInk({0, 0}, -5, nullptr)->shadowBlurRadius(), 0);
}

TEST(ZNRGraphicStyle, SamplesDrawInsideTheirRectangleAndNothingForTheNoStyle) {
    for (const ns::Ref<ZNRGraphicStyle>& style : oneOfEachKind()) {
        SCOPED_TRACE(style->isa()->name());
        auto context = ns::GraphicsContext::contextWithPixelSize(60, 30);
        ns::GraphicsContext::setCurrentContext(context.get());
        style->drawSampleInRect(ns::MakeRect(10, 5, 40, 20));
        // The plain style is compared by its exact class, because the other styles descend from it
        // and a kind test would match them too.
        bool drawsNothing = style->isa() == ZNRGraphicStyle::classObject() || ns::isa<ZNRGraphicNoStyle>(style.get());
        // Compares two truth values, so it fails both when a style that should draw leaves the
        // middle empty and when one that should not draw leaves ink.
        EXPECT_EQ(context->pixelAt(30, 15)[3] == 0, drawsNothing);
        // The sample runs from x 10 to 50, so x 5 and x 55 lie outside it and must stay clear.
        EXPECT_EQ(context->pixelAt(5, 15)[3], 0);
        EXPECT_EQ(context->pixelAt(55, 2)[3], 0);
        EXPECT_EQ(context->stateDepth(), 0u);
    }
}

TEST(ZNRGraphicStyle, TableColumnBackgroundsAreLightGreyFillsOrTheKindsDefault) {
    // tableColumnOddStyle and tableColumnEvenStyle belong to the class side, so the class object
    // is cast to the metaclass type to call them directly.
    auto* fills = ns::metaclassCast<ZNRGraphicFillStyle>(ZNRGraphicFillStyle::classObject());
    ns::Ref<ZNRGraphicStyle> oddStyle = fills->tableColumnOddStyle(), evenStyle = fills->tableColumnEvenStyle();
    auto* odd = ns::dynamicCast<ZNRGraphicFillStyle>(oddStyle.get());
    auto* even = ns::dynamicCast<ZNRGraphicFillStyle>(evenStyle.get());
    ASSERT_TRUE(odd && even);
    EXPECT_TRUE(odd->color()->isEqual(ns::Color::colorWithCalibratedWhite(0.95, 1).get()));
    EXPECT_TRUE(even->color()->isEqual(ns::Color::colorWithCalibratedWhite(0.9, 1).get()));
    // Through the class table, as the column inspector reaches them by name.
    ns::Ref<ns::Object> byName = ZNRGraphicLinearBlendStyle::classObject()->performSelector(ns::SEL("tableColumnOddStyle"));
    ASSERT_TRUE(ns::isa<ZNRGraphicLinearBlendStyle>(byName.get()));
    auto* blends = ns::metaclassCast<ZNRGraphicLinearBlendStyle>(ZNRGraphicLinearBlendStyle::classObject());
    // The linear blend gives no light grey of its own for columns; its answer equals its default
    // style.
    EXPECT_TRUE(byName->isEqual(blends->defaultStyle().get()));
}

TEST(ZNRGraphicStyle, AGraphicFilledThenOutlinedDrawsTheSamePixelsAsItsStylesOneByOne) {
    // A fill followed by a line draws through the outline built once; the
    // pixels must be those of each style drawing the outline itself, for
    // every line and fill, and after a pair the next style draws as ever.
    auto blue = ns::Color::colorWithCalibratedRed(0.1, 0.3, 0.9, 0.8);
    auto red = ns::Color::colorWithCalibratedRed(0.9, 0.1, 0.1, 1);
    auto fill = ZNRGraphicFillStyle::fillStyleWithColor(blue.get());
    auto line = ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(red.get(), 3, nullptr);
    auto dashed = ZNRGraphicLineStyle::strokeStyleWithStyleDash(line.get(), ZNRDash::dashWithName(ZNRDashName_3_3).get());
    auto hairline = ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(red.get(), 0, nullptr);
    auto clipping = ZNRGraphicLineStyle::strokeStyleWithStyleClip(line.get(), true);
    auto evenOdd = ZNRGraphicFillStyle::fillStyleWithStyleWindingRule(fill.get(), ns::EvenOddWindingRule);
    // The cases cover a fill and a line as a pair, two pairs in a row, and a line that comes
    // before the first fill. The blue ink is partly transparent, so a fill drawn twice or in the
    // wrong order changes the pixels.
    const std::vector<std::pair<const char*, std::vector<ns::Ref<ZNRGraphicStyle>>>> cases{
        {"fill, line", {fill, line}},
        {"fill, dashed line", {fill, dashed}},
        {"fill, hairline", {fill, hairline}},
        {"fill, clipping line", {fill, clipping}},
        {"even-odd fill, line", {evenOdd, line}},
        {"fill, line, fill, dashed line", {fill, line, fill, dashed}},
        {"line, fill, line", {line, fill, line}},
    };
    for (bool shadowed : {false, true}) {
        for (const auto& named : cases) {
            const auto& name = named.first;
            const auto& styles = named.second;
            SCOPED_TRACE(std::string(name) + (shadowed ? " with a shadow" : ""));
            auto graphic = ns::make<ZNRRectangle>();
            graphic->setBounds({{10, 12}, {50, 40}});
            graphic->setStyles(styles);
            if (shadowed) graphic->setShadow(ZNRSimpleShadow::shadowWithOffsetBlurRadiusInk({3, -3}, 2, red.get()).get());
            // Draws the same graphic into a new context each time: false uses the graphic's own
            // draw, true sends the outline to each style in turn.
            auto drawn = [&](bool oneByOne) {
                auto context = ns::GraphicsContext::contextWithPixelSize(80, 70);
                ns::GraphicsContext::setCurrentContext(context.get());
                if (!oneByOne) {
                    graphic->draw();
                } else {
                    ns::GraphicsContext::saveGraphicsState();
                    // The shadow is set once for all the styles, so each of them casts its own.
                    // The graphic's own drawing must give the same result, and the restore keeps
                    // the shadow from what is drawn afterwards.
                    if (shadowed) graphic->shadow()->set();
                    for (auto& style : styles) style->drawPath(graphic->bezierPath(), graphic.get());
                    ns::GraphicsContext::restoreGraphicsState();
                }
                auto bitmap = context->bitmapImageRep();
                const std::uint8_t* pixels = bitmap->bitmapData();
                // Copies the bytes out, as the context and its bitmap are released when the block
                // returns.
                return std::vector<std::uint8_t>(pixels, pixels + bitmap->bytesPerRow() * bitmap->pixelsHigh());
            };
            auto pixels = drawn(false);
            // Every byte must match, with no tolerance, as both ways are meant to draw the same
            // shapes.
            EXPECT_EQ(pixels, drawn(true));
            // Fails when all bytes are zero, since two empty bitmaps would also be equal.
            EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0), static_cast<std::ptrdiff_t>(pixels.size()));
        }
    }
}
