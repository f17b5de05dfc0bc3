/*
 * Checks how paragraph styles and character attributes show in text layout and in drawn pixels.
 * The first tests give ranges of a string their own styles, lay it out and compare origins, tops,
 * heights and sizes with values worked out from the font's own metrics. The later ones draw a
 * single solid block glyph into an offscreen image and measure the box of its ink, whose straight
 * edges make widening, slant, shadow and outline easy to tell apart.
 */
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/Shadow.h"
#include "appkit/TextLayout.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

ns::Ref<ns::MutableAttributedString> text(std::string_view string, float size = 12) {
    auto attributes = ns::make<ns::MutableDictionary>();
    attributes->setObjectForKey(ns::Font::fontWithNameSize("DejaVu Sans", size).get(), ns::NSFontAttributeName);
    return ns::MutableAttributedString::with(string, attributes.get());
}

// Each call builds a separate style in which only the given settings differ from a new one's, so
// two ranges never share a style object.
void styleRange(ns::MutableAttributedString* string, ns::Range range,
                const std::function<void(ns::MutableParagraphStyle*)>& set) {
    auto style = ns::make<ns::MutableParagraphStyle>();
    set(style.get());
    string->addAttribute(ns::NSParagraphStyleAttributeName, style.get(), range);
}

float lineHeight() { return ns::Font::fontWithNameSize("DejaVu Sans", 12)->defaultLineHeightForFont(); }

} // namespace

TEST(ParagraphLayout, EachParagraphTakesItsOwnAlignmentAndIndents) {
    auto string = text("Left\nRight\nMiddle"); // paragraphs at 0, 5 and 11
    // The range takes in the newline that ends the paragraph: four letters and the break make 5.
    styleRange(string.get(), {0, 5}, [](auto* s) { s->setAlignment(ns::TextAlignment::Left); });
    styleRange(string.get(), {5, 6}, [](auto* s) { s->setAlignment(ns::TextAlignment::Right); });
    styleRange(string.get(), {11, 6}, [](auto* s) {
        s->setFirstLineHeadIndent(40);
        s->setHeadIndent(40);
    });
    ns::TextLayout layout(string.get(), 200);
    ASSERT_EQ(layout.lines().size(), 3u);
    auto width = [](const std::string& s) { return ns::Font::fontWithNameSize("DejaVu Sans", 12)->widthOfString(s); };
    EXPECT_NEAR(layout.lines()[0].origin.x, 0, 0.01);
    // Right-aligned text ends at the layout's width of 200, so it starts at 200 less its own
    // measured width.
    EXPECT_NEAR(layout.lines()[1].origin.x, 200 - width("Right"), 0.5);
    EXPECT_NEAR(layout.lines()[2].origin.x, 40, 0.01);
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_NEAR(layout.lines()[i].top, i * lineHeight(), 0.01); // no spacing set: lines touch
}

// Both paragraphs are one line long and styled separately. The second line's top shows how much
// room the first took up, and its height shows its own style at work.
TEST(ParagraphLayout, SpacingAndLineHeightsPlaceTheLines) {
    struct Case {
        const char* what;
        std::function<void(ns::MutableParagraphStyle*)> first, second;
        float secondTop;    // in line heights and points: top = lines * lineHeight + points
        float secondHeight; // 0: the natural height
    };
    float h = lineHeight();
    const Case cases[] = {
        {"spacing after and before", [](auto* s) { s->setParagraphSpacing(10); },
         [](auto* s) { s->setParagraphSpacingBefore(5); }, h + 15, 0},
        {"line spacing", [](auto* s) { s->setLineSpacing(7); }, [](auto*) {}, h + 7, 0},
        {"minimum line height", [](auto* s) { s->setMinimumLineHeight(40); },
         [](auto* s) { s->setMinimumLineHeight(30); }, 40, 30},
        {"maximum line height", [](auto*) {}, [](auto* s) { s->setMaximumLineHeight(8); }, h, 8},
        {"line height multiple", [](auto* s) { s->setLineHeightMultiple(2); }, [](auto*) {}, 2 * h, 0},
    };
    for (const Case& c : cases) {
        auto string = text("One\nTwo");
        styleRange(string.get(), {0, 4}, c.first);
        styleRange(string.get(), {4, 3}, c.second);
        // Width 0 sets no limit, so each word still comes out as one line.
        ns::TextLayout layout(string.get(), 0);
        ASSERT_EQ(layout.lines().size(), 2u) << c.what;
        const auto& second = layout.lines()[1];
        float height = c.secondHeight > 0 ? c.secondHeight : h;
        EXPECT_NEAR(second.top, c.secondTop, 0.01) << c.what;
        EXPECT_NEAR(second.height, height, 0.01) << c.what;
        // The descent stays at the line's bottom; the size ends with the last line.
        float descent = -ns::Font::fontWithNameSize("DejaVu Sans", 12)->descender();
        // The font gives its descender as a negative number, hence the sign change above. Because
        // the baseline is measured from the bottom, a line made taller gets its extra room above
        // the text, and a capped one loses it there.
        EXPECT_NEAR(second.origin.y, second.top + height - descent, 0.5) << c.what;
        EXPECT_NEAR(layout.size().height, c.secondTop + height, 0.01) << c.what;
        // The string's own measuring call must agree with the layout; a box of 500 by 500 is large
        // enough not to affect the result.
        EXPECT_NEAR(string->boundingRectWithSize({500, 500}, ns::StringDrawingUsesLineFragmentOrigin).size.height,
                    c.secondTop + height, 0.01)
            << c.what;
    }
}

TEST(ParagraphLayout, TabsFollowTheStopsThenTheDefaultInterval) {
    float b = ns::Font::fontWithNameSize("DejaVu Sans", 12)->widthOfString("b");
    auto string = text("\t\tb");
    styleRange(string.get(), {0, 3}, [](auto* s) {
        s->setTabStops({ns::TextTab::with(ns::TextTabType::Left, 30)});
        s->setDefaultTabInterval(50);
    });
    // The first tab goes to the stop at 30. No stop lies beyond it, so the second goes on to the
    // next multiple of the interval, 50, and not to 30 + 50 = 80.
    EXPECT_NEAR(string->size().width, 50 + b, 0.5);
    auto plain = text("\tb");
    styleRange(plain.get(), {0, 2}, [](auto* s) {
        // With an empty list there is no stop to use, and the very first tab goes to the
        // interval's 50.
        s->setTabStops({});
        s->setDefaultTabInterval(50);
    });
    EXPECT_NEAR(plain->size().width, 50 + b, 0.5);
}

namespace {

// The sides are inclusive pixel positions, hence the + 1. They start inside out, so the first ink
// pixel replaces all four; with no ink the width stays far below zero and the tests' check for
// more than 10 fails.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// A full block drawn at (10, 10) in a flipped image, with extra attributes;
// answers the ink's box and the context for probes.
ns::Ref<ns::GraphicsContext> drawBlock(const std::function<void(ns::MutableAttributedString*)>& set, Box& ink) {
    auto context = ns::GraphicsContext::contextWithPixelSize(160, 120, true);
    // Text draws into the current context, so the image is made current before the drawing and
    // released from that role at the end.
    ns::GraphicsContext::setCurrentContext(context.get());
    auto string = text("\u2588", 40);
    set(string.get());
    string->drawAtPoint({10, 10});
    // Element 3 of a pixel is its alpha. Counting only values above 128 keeps faint, smoothed edge
    // pixels from widening the box.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            if (context->pixelAt(x, y)[3] > 128) {
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            }
    ns::GraphicsContext::setCurrentContext(nullptr);
    return context;
}

void add(ns::MutableAttributedString* s, const char* name, ns::Ref<ns::Object> value) {
    s->addAttribute(name, value.get(), {0, static_cast<unsigned>(s->length())});
}

} // namespace

TEST(ParagraphLayout, ObliquenessExpansionAndShadowChangeTheInk) {
    Box plain;
    drawBlock([](auto*) {}, plain);
    ASSERT_GT(plain.width(), 10);

    Box expanded;
    drawBlock([](auto* s) { add(s, ns::NSExpansionAttributeName, ns::Number::withDouble(0.5)); }, expanded);
    // The attribute is the logarithm of the stretch: 0.5 makes the glyph e^0.5, about 1.65, times
    // as wide.
    EXPECT_NEAR(expanded.width(), plain.width() * std::exp(0.5), 2);
    EXPECT_NEAR(expanded.height(), plain.height(), 1); // stretched sideways only

    Box slanted;
    drawBlock([](auto* s) { add(s, ns::NSObliquenessAttributeName, ns::Number::withDouble(0.25)); }, slanted);
    EXPECT_NEAR(slanted.height(), plain.height(), 1);
    EXPECT_GT(slanted.right, plain.right + 3); // the top leans right

    Box shadowed;
    auto shadow = ns::make<ns::Shadow>();
    // A negative height moves the shadow down. Rows count downwards in the flipped image, so the
    // ink's bottom grows by 12.
    shadow->setShadowOffset({12, -12});
    shadow->setShadowColor(ns::Color::colorWithCalibratedRed(0, 0, 1, 1).get());
    auto context = drawBlock([&](auto* s) { add(s, ns::NSShadowAttributeName, shadow); }, shadowed);
    EXPECT_NEAR(shadowed.right, plain.right + 12, 1);
    EXPECT_NEAR(shadowed.bottom, plain.bottom + 12, 1);
    // Just inside the lower right corner of the joint box only the shadow has ink, as the block
    // itself ends 12 pixels short on both axes.
    auto corner = context->pixelAt(shadowed.right - 1, shadowed.bottom - 1);
    EXPECT_GT(corner[2], 200); // the shadow's colour
    EXPECT_LT(corner[0], 50);
}

TEST(ParagraphLayout, StrokeWidthOutlinesOrFillsAndOutlines) {
    struct Case {
        double width;
        bool filledInside;
    };
    // The sign picks the mode and the magnitude the thickness: 6 draws the outline alone and
    // leaves the centre clear, -6 draws the outline and keeps the fill.
    for (Case c : {Case{6, false}, Case{-6, true}}) {
        Box ink;
        auto context = drawBlock(
            [&](auto* s) {
                add(s, ns::NSStrokeWidthAttributeName, ns::Number::withDouble(c.width));
                add(s, ns::NSStrokeColorAttributeName, ns::Color::colorWithCalibratedRed(1, 0, 0, 1));
            },
            ink);
        ASSERT_GT(ink.width(), 10) << c.width;
        auto centre = context->pixelAt((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2);
        // One pixel in from the left at mid height falls within the outline, clear of the fill.
        auto edge = context->pixelAt(ink.left + 1, (ink.top + ink.bottom) / 2);
        EXPECT_EQ(centre[3] > 128, c.filledInside) << c.width;
        if (c.filledInside) { // the black fill
            EXPECT_LT(centre[0], 50) << c.width;
        }
        EXPECT_GT(edge[0], 200) << c.width; // the red outline
        EXPECT_LT(edge[1], 50) << c.width;
    }
}
