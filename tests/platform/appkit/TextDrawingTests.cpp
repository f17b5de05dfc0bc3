#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/StringDrawing.h"
#include "appkit/TextLayoutCache.h"
#include "foundation/values/Number.h"

#include "DrawingTestSupport.h"

#include <gtest/gtest.h>

namespace {


} // namespace

TEST(TextDrawing, SizesComeFromTheFontsMetrics) {
    auto font = ns::Font::fontWithNameSize("DejaVu Sans", 12);
    ns::Size size = ns::sizeWithAttributes("Hello", fontAttributes(12).get());
    EXPECT_NEAR(size.width, font->widthOfString("Hello"), 1e-3);
    EXPECT_NEAR(size.height, font->defaultLineHeightForFont(), 1e-3);
    EXPECT_NEAR(ns::sizeWithAttributes("Hello\nworld", fontAttributes(12).get()).height,
                2 * font->defaultLineHeightForFont(), 1e-2);

    auto kerned = ns::MutableAttributedString::with("Hello", fontAttributes(12).get());
    kerned->addAttribute(ns::NSKernAttributeName, ns::Number::withInt(2).get(), {0, 5});
    EXPECT_NEAR(kerned->size().width, size.width + 5 * 2, 1e-2); // after every letter, the last too

    // Without the line fragment origin the rectangle sits around the baseline.
    ns::Rect single = kerned->boundingRectWithSize({1000, 1000}, 0);
    EXPECT_NEAR(single.origin.y, font->descender(), 1e-2);
    // With it, lines break within the width.
    auto words = ns::AttributedString::with("one two three four five six", fontAttributes(12).get());
    ns::Rect wrapped = words->boundingRectWithSize({60, 1000}, ns::StringDrawingUsesLineFragmentOrigin);
    EXPECT_LE(wrapped.size.width, 60);
    EXPECT_GT(wrapped.size.height, 2.5f * font->defaultLineHeightForFont());
}

TEST(TextDrawing, ParagraphStylesAlignTruncateAndIndent) {
    struct Case {
        ns::TextAlignment alignment;
        ns::LineBreakMode mode;
        float headIndent;
        float minInkX, maxInkRight; // the ink's left edge and right end, in a 200-point box
    };
    const Case cases[] = {
        {ns::TextAlignment::Left, ns::LineBreakMode::WordWrapping, 0, 0, 60},
        {ns::TextAlignment::Right, ns::LineBreakMode::WordWrapping, 0, 140, 200},
        {ns::TextAlignment::Center, ns::LineBreakMode::WordWrapping, 0, 70, 130},
        {ns::TextAlignment::Left, ns::LineBreakMode::WordWrapping, 30, 30, 90},
    };
    for (const Case& c : cases) {
        auto style = ns::make<ns::MutableParagraphStyle>();
        style->setAlignment(c.alignment);
        style->setLineBreakMode(c.mode);
        style->setHeadIndent(c.headIndent);
        style->setFirstLineHeadIndent(c.headIndent);
        auto text = ns::MutableAttributedString::with("Short", fontAttributes(12).get());
        text->addAttribute(ns::NSParagraphStyleAttributeName, style.get(), {0, 5});
        ns::Rect ink = text->boundingRectWithSize({200, 100}, ns::StringDrawingUsesLineFragmentOrigin |
                                                                  ns::StringDrawingUsesDeviceMetrics);
        EXPECT_GE(ink.origin.x, c.minInkX) << static_cast<int>(c.alignment) << " " << c.headIndent;
        EXPECT_LE(ns::MaxX(ink), c.maxInkRight) << static_cast<int>(c.alignment) << " " << c.headIndent;
    }
    auto style = ns::make<ns::MutableParagraphStyle>();
    style->setLineBreakMode(ns::LineBreakMode::TruncatingTail);
    auto text = ns::MutableAttributedString::with("a rather long line that cannot fit", fontAttributes(12).get());
    text->addAttribute(ns::NSParagraphStyleAttributeName, style.get(), {0, static_cast<unsigned>(text->length())});
    ns::Rect truncated = text->boundingRectWithSize({80, 100}, ns::StringDrawingUsesLineFragmentOrigin);
    EXPECT_LE(truncated.size.width, 80);
    EXPECT_NEAR(truncated.size.height, ns::Font::fontWithNameSize("DejaVu Sans", 12)->defaultLineHeightForFont(), 1e-2);
}

TEST(TextDrawing, DrawingIsLoggedAndLandsOnTheRightSideInBothOrientations) {
    for (bool flipped : {false, true}) {
        auto context = focusedImage(100, 60, flipped);
        context->setLogsOperations(true);
        auto red = ns::Color::colorWithDeviceRed(1, 0, 0, 1);
        ns::drawAtPointWithAttributes("Hi", {10, 10}, fontAttributes(20, red.get()).get());
        ASSERT_EQ(context->operationLog().size(), 1u);
        EXPECT_EQ(context->operationLog()[0].text(), "drawString(Hi, {10, 10}, DejaVu Sans 20 pt.)");
        // The background fills the text's box, which starts at the point and
        // extends away from the origin: up when unflipped, down when flipped.
        auto row = [&](int y) { return flipped ? y : 59 - y; };
        EXPECT_EQ(context->pixelAt(12, row(12)), (Pixel{255, 0, 0, 255})) << flipped;
        EXPECT_EQ(context->pixelAt(12, row(8)), (Pixel{0, 0, 0, 0})) << flipped;
        // Glyphs are drawn right way up: the "H" has ink near the box's top, the
        // box's bottom (descender space) has none.
        float line = ns::Font::fontWithNameSize("DejaVu Sans", 20)->defaultLineHeightForFont();
        int top = static_cast<int>(10 + line) - 7, bottom = 11;
        int right = 10 + static_cast<int>(ns::sizeWithAttributes("Hi", fontAttributes(20).get()).width);
        auto inked = [&](int y) {
            for (int x = 11; x < right; ++x)
                if (context->pixelAt(x, row(y))[0] < 128) return true; // black glyph on red
            return false;
        };
        EXPECT_TRUE(inked(flipped ? bottom + 7 : top)) << flipped;
        EXPECT_FALSE(inked(flipped ? top + 3 : bottom)) << flipped;
    }
}

TEST(TextDrawing, DrawInRectWrapsAndClipsToTheRectangle) {
    auto context = focusedImage(100, 100, true);
    auto red = ns::Color::colorWithDeviceRed(1, 0, 0, 1);
    ns::drawInRectWithAttributes("one two three four five six seven", ns::MakeRect(10, 10, 50, 30),
                                 fontAttributes(12, red.get()).get());
    EXPECT_EQ(context->pixelAt(11, 11)[0], 255);
    EXPECT_EQ(context->pixelAt(11, 39)[0], 255); // the third line is cut at the rectangle
    EXPECT_EQ(context->pixelAt(11, 41), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(context->pixelAt(61, 11), (Pixel{0, 0, 0, 0}));
    // A font set on the context is the port's font for cairo's own text calls.
    context->setLogsOperations(true);
    ns::Font::fontWithNameSize("Times-Bold", 9)->set();
    EXPECT_EQ(context->operationLog().back().text(), "setFont(Times-Bold 9 pt.)");
}

// A kept layout must follow the string and the rectangle's size: a new
// string, an edited mutable one or a narrower box is laid out again.
TEST(TextDrawing, TextLayoutCacheFollowsTheStringAndTheSize) {
    auto context = focusedImage(200, 60, true);
    context->setLogsOperations(true);
    auto red = ns::Color::colorWithDeviceRed(1, 0, 0, 1);
    ns::TextLayoutCache cache;
    auto one = ns::AttributedString::with("one two", fontAttributes(12, red.get()).get());
    auto other = ns::AttributedString::with("three", fontAttributes(12).get());
    auto edited = ns::MutableAttributedString::with("four", fontAttributes(12).get());
    cache.drawInRect(one.get(), ns::MakeRect(0, 0, 200, 40));
    cache.drawInRect(one.get(), ns::MakeRect(0, 0, 200, 40));
    cache.drawInRect(other.get(), ns::MakeRect(0, 0, 200, 40));
    cache.drawInRect(edited.get(), ns::MakeRect(0, 0, 200, 40));
    edited->replaceCharactersInRange({0, 4}, "five");
    cache.drawInRect(edited.get(), ns::MakeRect(0, 0, 200, 40));
    std::vector<std::string> drawn;
    for (const auto& operation : context->operationLog())
        if (operation.text().starts_with("drawString(")) drawn.push_back(operation.text().substr(11, 5));
    EXPECT_EQ(drawn, (std::vector<std::string>{"one t", "one t", "three", "four,", "five,"}));

    // The red background shows where lines are: one line in the wide box,
    // two once the box is too narrow for both words.
    auto lines = focusedImage(200, 60, true);
    int second = static_cast<int>(ns::Font::fontWithNameSize("DejaVu Sans", 12)->defaultLineHeightForFont()) + 3;
    cache.drawInRect(one.get(), ns::MakeRect(0, 0, 200, 40));
    EXPECT_EQ(lines->pixelAt(1, second), (Pixel{0, 0, 0, 0}));
    cache.drawInRect(one.get(), ns::MakeRect(0, 0, 35, 40));
    EXPECT_GT(lines->pixelAt(1, second)[3], 0);
}

// Measuring through the cache answers what boundingRectWithSize does: the
// kept layout at any height its width was drawn at, and a fresh one for
// another width, another string or a mutable string edited since.
TEST(TextDrawing, TextLayoutCacheMeasuresAsTheBoundingRectDoes) {
    auto context = focusedImage(200, 60, true);
    ns::TextLayoutCache cache;
    auto paragraph = ns::AttributedString::with("one two three four five six seven eight nine ten", fontAttributes(12).get());
    auto other = ns::AttributedString::with("eleven twelve", fontAttributes(12).get());
    auto edited = ns::MutableAttributedString::with("one two", fontAttributes(12).get());
    cache.drawInRect(paragraph.get(), ns::MakeRect(0, 0, 120, 30));
    cache.drawInRect(edited.get(), ns::MakeRect(0, 0, 120, 30));
    edited->replaceCharactersInRange({0, 3}, "thirteen fourteen fifteen sixteen");
    struct Case {
        const ns::AttributedString* text;
        ns::Size size;
    } cases[] = {
        {paragraph.get(), {120, 30}},
        {paragraph.get(), {120, 1e6f}},
        {paragraph.get(), {60, 30}},
        {other.get(), {120, 30}},
        {edited.get(), {120, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text->string() + " at " + std::to_string(c.size.width));
        ns::Size expected = c.text->boundingRectWithSize({c.size.width, 1e6f}, ns::StringDrawingUsesLineFragmentOrigin).size;
        ns::Size measured = cache.sizeOfText(c.text, c.size);
        EXPECT_EQ(measured.width, expected.width);
        EXPECT_EQ(measured.height, expected.height);
    }
    EXPECT_GT(cache.sizeOfText(paragraph.get(), {120, 30}).height, 30) << "the lines past the box were not measured";
}
