// The token look, probed pixel by pixel: layoutDrawn alone by the class operations
// and behind the tokens of a token text view's text.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenLayoutManager.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/TextContainer.h"
#include "appkit/TextStorage.h"
#include "foundation/runtime/Boxing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace ns;

namespace {

using LayoutPixel = std::array<std::uint8_t, 4>;

// Gives the four bytes a fully opaque pixel of this color should have. Components from 0 to 1 are
// scaled and rounded, so 0.5 becomes 127.5 and then 128. Alpha is fixed at 255 and not read from
// the color.
LayoutPixel pixelOf(Color* color) {
    auto rgb = color->colorUsingColorSpaceName("NSCalibratedRGBColorSpace");
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
    return {byte(rgb->redComponent()), byte(rgb->greenComponent()), byte(rgb->blueComponent()), 255};
}

// Compares channel by channel, alpha included, so an opaque black pixel does not pass for an empty
// one. With the usual tolerance 100 matches 112 but not 113.
bool near(LayoutPixel p, LayoutPixel want, int tolerance = 12) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(p[i]) - int(want[i])) > tolerance) return false;
    return true;
}

// Transparent black, the value of a pixel nothing has been drawn on.
const LayoutPixel empty{0, 0, 0, 0};

// Runs the drawing code with a fresh bitmap as the current context and returns that bitmap for
// probing. The state is saved and restored around it, so the previous context is current again
// afterwards.
Ref<GraphicsContext> layoutDrawn(int width, int height, const std::function<void()>& draw) {
    auto context = GraphicsContext::contextWithPixelSize(width, height, true);
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(context.get());
    draw();
    GraphicsContext::restoreGraphicsState();
    return context;
}

} // namespace

TEST(MergeTokenLayoutManager, ClassOperationsDrawTheTokenLook) {
    LayoutPixel fill = pixelOf(ZNRMergeTokenLayoutManager::mergeTokenBackgroundColor());
    LayoutPixel outline = pixelOf(ZNRMergeTokenLayoutManager::mergeTokenOutlineColor());
    // Covers x from 5 to 35 and y from 5 to 15. The last column inside is therefore 34, and the
    // probes at x 3 and y 16 lie just outside.
    Rect box{{5, 5}, {30, 10}};
    // Calling by selector passes objects, so the rectangle is boxed. The reference has to live
    // until the loop has run, because the case's closure uses it later.
    Ref<Object> boxed = toObject(box);
    struct Case {
        const char* name;
        std::function<void()> draw;
        // Tells the three operations apart: the background fills centre and edge alike, the
        // outline leaves the centre empty, and the full appearance shows fill inside and outline
        // at the edge.
        LayoutPixel centre, edge;
    } cases[] = {
        {"background", [&] { ZNRMergeTokenLayoutManager::drawMergeTokenBackgroundInRect(box); }, fill, fill},
        {"outline", [&] { ZNRMergeTokenLayoutManager::drawMergeTokenOutlineInRect(box, 1); }, empty, outline},
        {"appearance, by selector",
         [&] {
             ZNRMergeTokenLayoutManager::classObject()->performSelector("drawMergeTokenAppearanceInRect:", boxed.get());
         },
         fill, outline},
    };
    for (const auto& c : cases) {
        auto context = layoutDrawn(40, 20, c.draw);
        EXPECT_TRUE(near(context->pixelAt(20, 10), c.centre)) << c.name << " centre";
        EXPECT_TRUE(near(context->pixelAt(5, 10), c.edge)) << c.name << " left edge";
        EXPECT_TRUE(near(context->pixelAt(34, 10), c.edge)) << c.name << " right edge, inside the box";
        EXPECT_TRUE(near(context->pixelAt(3, 10), empty)) << c.name << " outside";
        EXPECT_TRUE(near(context->pixelAt(20, 16), empty)) << c.name << " below";
    }
}

TEST(MergeTokenLayoutManager, TokenTextViewsDrawTheirTokensWithTheLook) {
    auto view = ZNRMergeTokenTextView::withFrame({{0, 0}, {300, 40}});
    // The view is not given a layout manager, so the cast below shows that a token text view
    // installs the token drawing one by itself.
    auto* manager = dynamicCast<ZNRMergeTokenLayoutManager>(view->layoutManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->backgroundLayoutEnabled());
    EXPECT_FALSE(manager->usesScreenFonts());

    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::fontWithNameSize("DejaVu Sans", 14).get(), NSFontAttributeName);
    auto text = MutableAttributedString::with("Hi ", attributes.get());
    auto token = ZNRMergeToken::mergeToken("Person", "name", ZNRValueClassNameString);
    // The token's marks go into a copy. Adding them to the shared dictionary would mark the " and
    // more" appended later as a token too.
    auto tokenAttributes = dynamicCast<MutableDictionary>(attributes->mutableCopy());
    token->addAttributesForMergeToken(tokenAttributes.get());
    text->appendAttributedString(AttributedString::with(token->formattedTemplateString(), tokenAttributes.get()).get());
    text->appendAttributedString(AttributedString::with(" and more", attributes.get()).get());
    view->textStorage()->setAttributedString(text.get());

    // "Hi " takes characters 0 to 2, and the template "<<Name>>" has 8 characters, so the token
    // starts at 3. Character positions are used as glyph positions here, which needs one glyph per
    // character.
    Range tokenRange{3, 8};
    // The layout manager answers in the container's coordinates; adding the container's origin
    // turns that into view coordinates, which are the ones the pixels use.
    Rect box = OffsetRect(manager->boundingRectForGlyphRange(tokenRange, view->textContainer()),
                          view->textContainerOrigin().x, view->textContainerOrigin().y);
    LayoutPixel fill = pixelOf(ZNRMergeTokenLayoutManager::mergeTokenBackgroundColor());
    LayoutPixel outline = pixelOf(ZNRMergeTokenLayoutManager::mergeTokenOutlineColor());
    // Searches a whole column from top to bottom, so the checks depend on where the token lies
    // across the line and not on its height.
    auto columnHas = [](GraphicsContext* context, int x, LayoutPixel want, int tolerance = 12) {
        for (int y = 0; y < 40; ++y)
            if (near(context->pixelAt(x, y), want, tolerance)) return true;
        return false;
    };
    auto context = layoutDrawn(300, 40, [&] { view->drawRect(view->bounds()); });
    // Widens the box to whole pixels. A box from 20.4 to 80.6 would give left 20 and right 80, the
    // last column it touches.
    int left = static_cast<int>(std::floor(box.origin.x)), right = static_cast<int>(std::ceil(MaxX(box))) - 1;
    // The outline is one point wide inside the box: its column depends on where the glyphs start.
    auto outlineNear = [&](int x) {
        // Accepts two neighbouring columns and a wider tolerance, because a line that falls
        // between pixels is blended over both and neither has the pure color.
        return columnHas(context.get(), x, outline, 40) || columnHas(context.get(), x + 1, outline, 40);
    };
    EXPECT_TRUE(outlineNear(left));
    // Starts one column before the right end, so the pair examined is right - 1 and right and
    // stays inside the box.
    EXPECT_TRUE(outlineNear(right - 1));
    EXPECT_TRUE(columnHas(context.get(), (left + right) / 2, fill));
    // Three columns beyond each end fall on the neighbouring text, while 1 and 299 lie near the
    // view's own borders.
    for (int x : {left - 3, right + 3, 1, 299})
        EXPECT_FALSE(columnHas(context.get(), x, fill) || columnHas(context.get(), x, outline)) << "column " << x;

    // Laid out by a plain layout manager the same text shows no token look.
    auto plain = TextView::withFrame({{0, 0}, {300, 40}});
    // The text still carries the token attributes, so if the fill is absent it is the layout
    // manager that draws the look and not the attributes alone.
    plain->textStorage()->setAttributedString(text.get());
    auto plainContext = layoutDrawn(300, 40, [&] { plain->drawRect(plain->bounds()); });
    EXPECT_FALSE(columnHas(plainContext.get(), (left + right) / 2, fill));
}
