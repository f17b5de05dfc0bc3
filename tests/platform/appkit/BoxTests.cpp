// Boxes: where the content view goes for each border and title position, the
// frame that fits a content frame, and what a custom box draws.
#include "appkit/Box.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"

#include <gtest/gtest.h>

namespace {

// Draws the view into a new bitmap context and returns the logged fills, frames and strings in
// drawing order. Other operations, such as saving state or clipping, are left out so that
// expectations concern only what becomes visible.
std::vector<std::string> drawingOf(ns::View* view) {
    auto context = ns::GraphicsContext::contextWithPixelSize(200, 200);
    context->setLogsOperations(true);
    view->displayRectIgnoringOpacityInContext(view->bounds(), context.get());
    std::vector<std::string> texts;
    for (const auto& op : context->operationLog())
        if (op.name == "fillRect" || op.name == "frameRect" || op.name == "drawString") texts.push_back(op.text());
    return texts;
}

} // namespace

TEST(Box, ContentViewSitsInsideBorderTitleAndMargins) {
    auto box = ns::make<ns::Box>(ns::MakeRect(0, 0, 200, 100));
    // The title's height depends on the font, so it is measured rather than written as a number,
    // and the expected frames below are given in terms of it. It must be positive, or the title
    // cases would prove nothing.
    float h = box->titleRect().size.height;
    ASSERT_GT(h, 0);
    struct Case {
        ns::BorderType border;
        ns::TitlePosition title;
        ns::Rect content;
    };
    // The margins are 5 on each side, and the border adds 0, 1 or 2, giving insets of 5, 6 and 7:
    // with a line border the width is 200 - 2 * 6 = 188. A title takes its height h from the side
    // it is on, so at the top it only shortens the content, while at the bottom it also lifts the
    // origin by h. At the top on the border line, h takes the place of the border's 1 as well.
    const Case cases[] = {
        {ns::NoBorder, ns::NoTitle, ns::MakeRect(5, 5, 190, 90)},
        {ns::LineBorder, ns::NoTitle, ns::MakeRect(6, 6, 188, 88)},
        {ns::GrooveBorder, ns::NoTitle, ns::MakeRect(7, 7, 186, 86)},
        {ns::LineBorder, ns::AtTop, ns::MakeRect(6, 6, 188, 100 - 6 - h - 5)},
        {ns::LineBorder, ns::BelowTop, ns::MakeRect(6, 6, 188, 100 - 12 - h)},
        {ns::LineBorder, ns::AboveTop, ns::MakeRect(6, 6, 188, 100 - 12 - h)},
        {ns::LineBorder, ns::BelowBottom, ns::MakeRect(6, h + 6, 188, 100 - 12 - h)},
        {ns::NoBorder, ns::AtBottom, ns::MakeRect(5, h + 5, 190, 90 - h)},
    };
    for (const Case& c : cases) {
        box->setBorderType(c.border);
        box->setTitlePosition(c.title);
        // The frame is read straight after the setters with no separate layout call, so each of
        // them has to place the content view itself.
        EXPECT_EQ(box->contentView()->frame(), c.content) << c.border << " " << c.title;
    }

    // Margins, a resize of the box and a new content view all keep the layout.
    box->setTitlePosition(ns::NoTitle);
    box->setBorderType(ns::NoBorder);
    // Without margins, border or title nothing is left to subtract, and the content view fills the
    // box.
    box->setContentViewMargins({0, 0});
    box->setFrameSize({300, 50});
    EXPECT_EQ(box->contentView()->frame(), ns::MakeRect(0, 0, 300, 50));
    // The new view starts with an empty frame, so the size checked below can only have come from
    // the box. The count of one subview shows that the old content view was taken out.
    auto replacement = ns::make<ns::View>(ns::Rect{});
    box->setContentView(replacement.get());
    EXPECT_EQ(replacement->superview(), box.get());
    EXPECT_EQ(replacement->frame(), ns::MakeRect(0, 0, 300, 50));
    EXPECT_EQ(box->subviews().size(), 1u);
}

TEST(Box, FrameFromContentFrameAndSizeToFit) {
    auto superview = ns::make<ns::View>(ns::MakeRect(0, 0, 400, 400));
    auto box = ns::make<ns::Box>(ns::MakeRect(10, 10, 200, 100));
    superview->addSubview(box.get());
    box->setBorderType(ns::LineBorder);
    box->setTitlePosition(ns::NoTitle);
    // The argument is in the superview's coordinates. The line border and margin add 1 + 5 = 6 on
    // every side: 50 - 6 = 44, 60 - 6 = 54, 100 + 12 = 112 and 40 + 12 = 52.
    box->setFrameFromContentFrame(ns::MakeRect(50, 60, 100, 40));
    EXPECT_EQ(box->frame(), ns::MakeRect(44, 54, 112, 52));
    EXPECT_EQ(box->convertRectToView(box->contentView()->frame(), superview.get()), ns::MakeRect(50, 60, 100, 40));

    // The box closes around its subviews, which keep their relative places.
    auto a = ns::make<ns::View>(ns::MakeRect(20, 30, 10, 10));
    auto b = ns::make<ns::View>(ns::MakeRect(40, 35, 20, 25));
    box->contentView()->addSubview(a.get());
    box->contentView()->addSubview(b.get());
    // Together the subviews span x from 20 to 60 and y from 30 to 60, which gives 40 by 30. Both
    // move by (-20, -30) so that this area starts at the origin: the second goes from (40, 35) to
    // (20, 5). The box itself keeps its origin.
    box->sizeToFit();
    EXPECT_EQ(box->contentView()->frame().size, ns::MakeSize(40, 30));
    EXPECT_EQ(a->frame().origin, ns::MakePoint(0, 0));
    EXPECT_EQ(b->frame().origin, ns::MakePoint(20, 5));
    EXPECT_EQ(box->frame().origin, ns::MakePoint(44, 54));

    // A title wider than the content keeps the box wide enough to show it.
    box->setTitlePosition(ns::AtTop);
    box->setTitle("A rather long title for this box");
    box->sizeToFit();
    // The exact width depends on the font, so only the lower limit is checked.
    EXPECT_GE(box->frame().size.width, box->titleRect().size.width);
}

TEST(Box, CustomBoxDrawsItsFillAndBorderColoursAndNoBorderDrawsNone) {
    auto box = ns::make<ns::Box>(ns::MakeRect(0, 0, 100, 50));
    box->setTitlePosition(ns::NoTitle);
    box->setBoxType(ns::BoxCustom);
    box->setBorderType(ns::LineBorder);
    box->setBorderWidth(3);
    box->setFillColor(ns::Color::redColor().get());
    box->setBorderColor(ns::Color::blueColor().get());
    auto drawn = drawingOf(box.get());
    ASSERT_EQ(drawn.size(), 2u);
    // The fill stays inside the border: 3 on each side leaves 94 by 44. The search stops before
    // the end of the logged text because the colour follows there and is checked by itself.
    EXPECT_NE(drawn[0].find("fillRect({{3, 3}, {94, 44}}"), std::string::npos) << drawn[0];
    EXPECT_NE(drawn[0].find(ns::Color::redColor()->description()), std::string::npos) << drawn[0];
    EXPECT_NE(drawn[1].find("frameRect({{0, 0}, {100, 50}}, 3"), std::string::npos) << drawn[1];
    EXPECT_NE(drawn[1].find(ns::Color::blueColor()->description()), std::string::npos) << drawn[1];
    // The custom border width replaces the usual 1, so the content is inset by 3 + 5 = 8 on each
    // side.
    EXPECT_EQ(box->contentView()->frame(), ns::MakeRect(8, 8, 84, 34));

    box->setBorderType(ns::NoBorder);
    // A null fill colour means no fill at all. Together with no border and no title, nothing
    // visible is left to draw.
    box->setFillColor(nullptr);
    EXPECT_TRUE(drawingOf(box.get()).empty());
    box->setTitlePosition(ns::AtTop);
    drawn = drawingOf(box.get());
    ASSERT_EQ(drawn.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(drawn[0].rfind("drawString", 0), 0u) << drawn[0];
}
