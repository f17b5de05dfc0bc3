// The expression drag well: its placeholder, the token rendered from a copy
// of a cell, its tool tip, and redrawing when the window's key state changes.
#include "ExpressionUITestSupport.h"

#include "QVKExpressionUI/KLTDragExpressionCell.h"
#include "QVKExpressionUI/KLTExpressionDragWell.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Image.h"
#include "appkit/ImageCell.h"
#include "foundation/runtime/Category.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace expressionuitest;

namespace {

// The window has to exist before the constructor adds the well to it. The well's size of 60 by 30
// is the base of the image sizes expected below.
struct Well {
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(100, 100, 200, 100));
    ns::Ref<KLTExpressionDragWell> well = ns::make<KLTExpressionDragWell>(ns::MakeRect(10, 10, 60, 30));
    Well() { window->contentView()->addSubview(well.get()); }
};

// The colour at a point of an image, drawn alone into a pixel context.
std::array<std::uint8_t, 4> pixelOf(ns::Image* image, ns::Point at) {
    ns::Size size = image->size();
    // The canvas has the image's own size and is not flipped, so points are pixels of the image.
    // The empty source rectangle draws the whole image, and copying replaces the canvas pixels
    // instead of blending with them.
    Canvas canvas(int(size.width), int(size.height), false);
    image->drawInRect(ns::MakeRect(0, 0, size.width, size.height), {}, ns::CompositeCopy, 1.0f);
    return canvas.context->pixelAt(int(at.x), int(at.y));
}

} // namespace

TEST(KLTExpressionDragWell, ShowsAPlaceholderUntilItGetsACellAndRedWithoutOne) {
    Well w;
    w.well->awakeFromNib();
    ns::Image* placeholder = w.well->image();
    ASSERT_NE(placeholder, nullptr);
    // The placeholder is 4 narrower and 2 lower than the 60 by 30 well, and {28, 14} is its
    // centre.
    EXPECT_EQ(ns::StringFromSize(placeholder->size()), "{56, 28}");
    auto lavender = pixelOf(placeholder, {28, 14});
    EXPECT_EQ(int(lavender[0]), 214);
    EXPECT_EQ(int(lavender[1]), 214);
    EXPECT_EQ(int(lavender[2]), 255);

    // Without a cell, updateImage still makes an image, filled red. It has the token's size, 60 -
    // 12 = 48 by 30 - 8 = 22, not the placeholder's.
    w.well->updateImage();
    ASSERT_NE(w.well->image(), placeholder);
    EXPECT_EQ(ns::StringFromSize(w.well->image()->size()), "{48, 22}");
    auto red = pixelOf(w.well->image(), {24, 11});
    EXPECT_EQ(int(red[0]), 255);
    EXPECT_EQ(int(red[1]), 0);
    EXPECT_FALSE(w.well->isOpaque());
    EXPECT_EQ(KLTExpressionDragWell::utilityImageCell()->imageFrameStyle(), ns::ImageFrameGrayBezel);
}

// The well owns a deep copy, cell and tree, so later changes to the source cell do not alter what
// is offered for dragging.
TEST(KLTExpressionDragWell, KeepsACopyOfTheCellAndTakesTheToolTipOfItsKindOfNode) {
    Well w;
    auto cell = KLTDragExpressionCell::textCell("");
    cell->setExpression(binary<KLTBinaryAddOperation>(constant("1"), constant("2")).get());
    w.well->setImageFromExpressionCell(cell.get());
    KLTExpressionCell* held = w.well->expressionCell();
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, cell.get());
    EXPECT_TRUE(ns::isa<KLTDragExpressionCell>(held));
    EXPECT_NE(held->expression(), cell->expression());
    EXPECT_EQ(w.well->toolTip(), "A expression with an operation using 2 arguments");
    EXPECT_FALSE(w.well->image()->isFlipped());
    // The token, not red: its blend is bluish in a key window.
    auto token = pixelOf(w.well->image(), {24, 11});
    EXPECT_GT(int(token[2]), int(token[0]));

    // The cell already held is not copied again.
    w.well->setImageFromExpressionCell(held);
    EXPECT_EQ(w.well->expressionCell(), held);
    auto leaf = KLTDragExpressionCell::textCell("");
    leaf->setExpression(keyPath("name").get());
    w.well->setImageFromExpressionCell(leaf.get());
    EXPECT_EQ(w.well->toolTip(),
              "A expression that returns the value for the derived property identified by a given key path");
    // A class that answers its own tool tip is asked for it.
    ns::Category<KLTKeyPathValueExpression>().classMethod(
        "toolTip", +[](ns::Class*) { return std::string("custom"); });
    w.well->setImageFromExpressionCell(w.well->expressionCell());
    EXPECT_EQ(w.well->toolTip(), "custom");
}

TEST(KLTExpressionDragWell, RedrawsItsTokenWhenTheWindowChangesKeyStateOrSize) {
    Well w;
    auto cell = KLTDragExpressionCell::textCell("");
    cell->setExpression(constant("5").get());
    w.well->setImageFromExpressionCell(cell.get());
    // Draws once while the window is key, so that the image remembered next belongs to the key
    // state.
    w.window->displayIfNeeded();
    ns::Image* keyImage = w.well->image();

    auto other = w.harness.showWindow(ns::MakeRect(300, 300, 100, 100));
    w.harness.runUntilIdle();
    // Without a real loss of key state the comparison of images below would mean nothing.
    ASSERT_FALSE(w.window->isKeyWindow());
    w.window->display();
    ASSERT_NE(w.well->image(), keyImage);
    auto grey = pixelOf(w.well->image(), {40, 11});
    EXPECT_EQ(grey[0], grey[2]);

    // The image follows at once, with no display call between: 80 - 12 = 68 and 40 - 8 = 32.
    w.well->setFrame(ns::MakeRect(10, 10, 80, 40));
    EXPECT_EQ(ns::StringFromSize(w.well->image()->size()), "{68, 32}");
    // The frame stays 80 by 40 here, so the result shows that the size is taken from the bounds:
    // 40 - 12 = 28 and 20 - 8 = 12.
    w.well->setBoundsSize({40, 20});
    EXPECT_EQ(ns::StringFromSize(w.well->image()->size()), "{28, 12}");
}
