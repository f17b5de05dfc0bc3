/*
 * Checks the drawing context from its coordinate system up to PDF output, by reading pixels back,
 * comparing the operation log, or running pdfinfo on a written file. The free drawing functions
 * take no context: they draw into the current one, which focusedImage sets, so the context made
 * last gets the drawing. Colours, compositing operation, shadow, clip and transform belong to a
 * state that saves and restores bracket, and each save needs its restore before the context is
 * left. Pixels are read by device row, counted from the top whichever way the context runs.
 */
#include "appkit/AffineTransform.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/runtime/Exception.h"

#include "DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {


// Returns what pdfinfo prints for the file. The page range makes it list the size of each page,
// and error output is mixed in so that it shows up in a failed check's message. If the tool can't
// be started, the text is empty or an error, and the searches in it fail.
std::string runPdfinfo(const std::string& path) {
    std::string command = "pdfinfo -f 1 -l 9 '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
    if (pipe) pclose(pipe);
    return out;
}

} // namespace

TEST(GraphicsContext, UnflippedOriginIsBottomLeftAndFlippedTopLeft) {
    for (bool flipped : {false, true}) {
        auto context = focusedImage(20, 20, flipped);
        context->setFillColor({1, 0, 0, 1}, "red");
        ns::RectFill(ns::MakeRect(0, 0, 5, 5));
        Pixel red{255, 0, 0, 255}, clear{0, 0, 0, 0};
        // Five units up from y 0 are rows 15 to 19 of an unflipped 20-high image, but rows 0 to 4
        // of a flipped one.
        EXPECT_EQ(context->pixelAt(0, flipped ? 0 : 19), red) << flipped;
        EXPECT_EQ(context->pixelAt(0, flipped ? 19 : 0), clear) << flipped;
        EXPECT_EQ(context->isFlipped(), flipped);
    }
}

TEST(GraphicsContext, RectFillReplacesAndOperationsComposite) {
    struct Case {
        ns::CompositingOperation operation;
        // Colour samples are not multiplied by alpha: a copy of half-transparent blue reads {0, 0,
        // 255, 128}, not 128 for blue. Source-over mixes half blue with half white, and
        // destination-out leaves white at half its alpha.
        Pixel expected;
    };
    // Half-transparent blue over opaque white.
    const Case cases[] = {
        {ns::CompositeCopy, {0, 0, 255, 128}},
        {ns::CompositeSourceOver, {127, 127, 255, 255}},
        {ns::CompositeClear, {0, 0, 0, 0}},
        {ns::CompositeDestinationOver, {255, 255, 255, 255}},
        {ns::CompositeDestinationOut, {255, 255, 255, 127}},
    };
    for (const Case& c : cases) {
        // A new image for each operation, so that no result is composited over the one before.
        auto context = focusedImage(4, 4);
        context->setFillColor({1, 1, 1, 1}, "white");
        ns::RectFill(ns::MakeRect(0, 0, 4, 4));
        context->setFillColor({0, 0, 1, 0.5}, "blue");
        ns::RectFillUsingOperation(ns::MakeRect(0, 0, 4, 4), c.operation);
        Pixel p = context->pixelAt(1, 1);
        // Two steps of tolerance, as 0.5 has no exact 8-bit value and dividing by alpha rounds
        // once more.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(p[i], c.expected[i], 2) << c.operation << " sample " << i;
    }
    // RectFill itself is a copy, like the platform's.
    auto context = focusedImage(2, 2);
    context->setFillColor({0, 0, 1, 0.5}, "blue");
    ns::RectFill(ns::MakeRect(0, 0, 2, 2));
    ns::RectFill(ns::MakeRect(0, 0, 2, 2));
    // Filled twice, the alpha is still 0.5; blending the second time would have raised it to 0.75,
    // about 191.
    EXPECT_NEAR(context->pixelAt(0, 0)[3], 128, 1);
    // A value outside the enumeration is refused when it is set, before any drawing uses it.
    EXPECT_THROW(context->setCompositingOperation(static_cast<ns::CompositingOperation>(99)), ns::Exception);
}

TEST(GraphicsContext, FrameRectDrawsInsideTheRectangle) {
    auto context = focusedImage(10, 10);
    context->setFillColor({0, 0, 0, 1}, "black");
    // The band is 2 wide inside the edges 2 and 8: pixels 2, 3 and 6, 7 are drawn and 4, 5 stay
    // empty. A frame centred on the edge would also have coloured pixel 1.
    ns::FrameRectWithWidth(ns::MakeRect(2, 2, 6, 6), 2);
    EXPECT_EQ(context->pixelAt(2, 2)[3], 255);
    EXPECT_EQ(context->pixelAt(3, 6)[3], 255);
    EXPECT_EQ(context->pixelAt(1, 1)[3], 0);  // outside
    EXPECT_EQ(context->pixelAt(4, 4)[3], 0);  // the hole
    EXPECT_EQ(context->pixelAt(8, 8)[3], 0);
}

TEST(GraphicsContext, ClassSaveRestoreBringsBackContextAndState) {
    auto outer = focusedImage(4, 4);
    outer->setFillColor({1, 0, 0, 1}, "red");
    // The class-level save remembers which context is current besides saving that context's state.
    ns::GraphicsContext::saveGraphicsState();
    outer->setFillColor({0, 1, 0, 1}, "green");
    outer->setCompositingOperation(ns::CompositeXOR);
    // Becomes the current context, with no save of its own; the restore has to act on the outer
    // one all the same.
    auto inner = focusedImage(2, 2);
    ns::GraphicsContext::restoreGraphicsState();
    EXPECT_EQ(ns::GraphicsContext::currentContext(), outer.get());
    EXPECT_EQ(outer->fillColorDescription(), "red");
    EXPECT_EQ(outer->compositingOperation(), ns::CompositeSourceOver);
    // An unmatched restore is refused instead of breaking the cairo context.
    EXPECT_THROW(ns::GraphicsContext::restoreGraphicsState(), ns::Exception);
    EXPECT_THROW(outer->restoreState(), ns::Exception);
    ns::RectFill(ns::MakeRect(0, 0, 1, 1));
    // The refused restores did no harm: the outer context still draws, in red, at its bottom row
    // 3.
    EXPECT_EQ(outer->pixelAt(0, 3), (Pixel{255, 0, 0, 255}));
}

TEST(GraphicsContext, RectFunctionsWithoutAContextRaise) {
    ns::GraphicsContext::setCurrentContext(nullptr);
    EXPECT_THROW(ns::RectFill(ns::MakeRect(0, 0, 1, 1)), ns::Exception);
    // A size that can't be used, here a zero side and then one far too long, gives null and no
    // exception.
    EXPECT_EQ(ns::GraphicsContext::contextWithPixelSize(0, 5), nullptr);
    EXPECT_EQ(ns::GraphicsContext::contextWithPixelSize(5, 40000), nullptr);
}

TEST(GraphicsContext, OperationLogRecordsWhatWasAsked) {
    auto context = focusedImage(10, 10);
    // Logging has to be on before the drawing, as earlier operations are not recorded.
    context->setLogsOperations(true);
    context->setFillColor({1, 0, 0, 1}, "red");
    ns::RectFillUsingOperation(ns::MakeRect(1, 2, 3, 4), ns::CompositeSourceOver);
    ns::FrameRect(ns::MakeRect(0, 0, 10, 10));
    ns::RectClip(ns::MakeRect(0, 0, 5, 5));
    ns::EraseRect(ns::MakeRect(0, 0, 1, 1));
    context->logOperation("drawString", {"hello"});
    std::vector<std::string> texts;
    for (const auto& op : context->operationLog()) texts.push_back(op.text());
    // The last number of a fill or frame is its compositing operation, 2 for source-over and 1 for
    // copy. Setting a colour makes no entry; its description appears in the operations that use
    // it. EraseRect saves and restores around its white fill, so the caller's red survives.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "fillRect({{1, 2}, {3, 4}}, red, 2)",
                         "frameRect({{0, 0}, {10, 10}}, 1, red, 1)",
                         "clipRect({{0, 0}, {5, 5}})",
                         "saveGraphicsState()",
                         "fillRect({{0, 0}, {1, 1}}, white, 1)",
                         "restoreGraphicsState()",
                         "drawString(hello)",
                     }));
}

TEST(GraphicsContext, ShadowFallsByItsOffsetInBaseSpace) {
    for (bool flipped : {false, true}) {
        auto context = focusedImage(40, 40, flipped);
        context->setFillColor({0, 0, 1, 1}, "blue");
        // The fields are offset, blur radius and colour. The same offset serves both runs, because
        // flipping the context must not turn the shadow upwards.
        context->setShadow(ns::ShadowState{{10, -10}, 0, {0, 0, 0, 1}});
        // A 10 x 10 square at the device's top left, whichever way the context runs.
        ns::RectFillUsingOperation(ns::MakeRect(0, flipped ? 0 : 30, 10, 10), ns::CompositeSourceOver);
        EXPECT_EQ(context->pixelAt(5, 5), (Pixel{0, 0, 255, 255})) << flipped;
        // Shadow: right 10 and down 10 on the device (the offset's y points up).
        EXPECT_EQ(context->pixelAt(15, 15), (Pixel{0, 0, 0, 255})) << flipped;
        // The shadow ends at row and column 19, so a pixel at 25 would show one that was moved
        // twice.
        EXPECT_EQ(context->pixelAt(25, 25)[3], 0) << flipped;
    }
    auto blurred = focusedImage(40, 40);
    blurred->setFillColor({0, 0, 1, 1}, "blue");
    blurred->setShadow(ns::ShadowState{{0, 0}, 8, {0, 0, 0, 1}});
    ns::RectFillUsingOperation(ns::MakeRect(10, 10, 20, 20), ns::CompositeSourceOver);
    // Two pixels left of the square, whose edge is at column 10, so the blur must leave something
    // between nothing and full black.
    int outside = blurred->pixelAt(8, 20)[3];
    EXPECT_GT(outside, 20);
    EXPECT_LT(outside, 200);
    // Ten pixels from the edge, beyond a blur radius of 8, so next to nothing may be left.
    EXPECT_LT(blurred->pixelAt(0, 20)[3], 10);
}

TEST(GraphicsContext, PDFPagesAndSizes) {
    std::string path = ns::temporaryDirectory() + "/pages.pdf";
    std::string error;
    auto context = ns::GraphicsContext::contextForPDFFile(path, ns::MakeSize(200, 100), &error);
    ASSERT_TRUE(context) << error;
    EXPECT_FALSE(context->isDrawingToScreen());
    ns::GraphicsContext::setCurrentContext(context.get());
    ns::RectFill(ns::MakeRect(10, 10, 20, 20));
    // Ends the page being drawn and gives the size of the next one: page 1 keeps 200 x 100 and
    // page 2 gets 300 x 400.
    context->showPage(ns::MakeSize(300, 400));
    ns::RectFill(ns::MakeRect(10, 10, 20, 20));
    context->showPage();
    // Completes the file on disk; pdfinfo has to run after this.
    context->finish();
    // The trailing showPage leaves no blank third page.
    EXPECT_EQ(context->pageCount(), 2);
    std::string info = runPdfinfo(path);
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    1 size:  200 x 100 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  300 x 400 pts"), std::string::npos) << info;

    // A document nothing was drawn in still has its one blank page.
    auto data = ns::GraphicsContext::contextForPDFData(ns::MakeSize(50, 50));
    EXPECT_EQ(data->pageCount(), 1);
    auto bytes = data->pdfData();
    // An assertion that stops the test, since the next line reads five bytes from the data.
    ASSERT_GT(bytes->length(), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->bytes()), 5), "%PDF-");
    std::string blankPath = ns::temporaryDirectory() + "/blank.pdf";
    // The stream is a temporary that is destroyed at the end of the statement, so the file is
    // flushed and closed before pdfinfo opens it.
    std::ofstream(blankPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes->bytes()),
                                                     static_cast<std::streamsize>(bytes->length()));
    std::string blankInfo = runPdfinfo(blankPath);
    EXPECT_NE(blankInfo.find("Pages:           1"), std::string::npos) << blankInfo;
    EXPECT_NE(blankInfo.find("50 x 50 pts"), std::string::npos) << blankInfo;

    // Opening fails at once, with null and a message that names the path, not later when the pages
    // are written.
    EXPECT_FALSE(ns::GraphicsContext::contextForPDFFile("/nonexistent-folder/x.pdf", ns::MakeSize(10, 10), &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.pdf"), std::string::npos);
}

TEST(GraphicsContext, FocusRingStyleLastsUntilRestore) {
    auto context = focusedImage(30, 30);
    context->setLogsOperations(true);
    context->setFillColor({1, 0, 0, 1}, "red");
    ns::GraphicsContext::saveGraphicsState();
    // The style is part of the graphics state, which is why it is set after the save and needs no
    // reset of its own.
    ns::SetFocusRingStyle(ns::FocusRingOnly);
    ns::RectFillUsingOperation(ns::MakeRect(10, 10, 10, 10), ns::CompositeSourceOver);
    // Only the ring: around the edge, nothing red inside.
    EXPECT_GT(context->pixelAt(9, 15)[3], 0);
    EXPECT_EQ(context->pixelAt(15, 15)[3], 0);
    ns::GraphicsContext::restoreGraphicsState();
    ns::RectFillUsingOperation(ns::MakeRect(10, 10, 10, 10), ns::CompositeSourceOver);
    EXPECT_EQ(context->pixelAt(15, 15), (Pixel{255, 0, 0, 255}));
    std::vector<std::string> names;
    for (const auto& op : context->operationLog()) names.push_back(op.name);
    // A fill drawn as a ring is logged as the fill that was asked for, followed by "focusRing".
    // Setting the style leaves no entry, and the fill after the restore has no ring.
    EXPECT_EQ(names, (std::vector<std::string>{"saveGraphicsState", "fillRect", "focusRing", "restoreGraphicsState",
                                               "fillRect"}));
}

TEST(GraphicsContext, PatternColoursStrokeWithTheirImageUntilAColourIsSet) {
    auto tile = ns::make<ns::Image>(ns::Size{2, 2});
    tile->lockFocus();
    ns::Color::redColor()->set();
    ns::RectFill(ns::MakeRect(0, 0, 2, 2));
    // Balances lockFocus; the tile has to be complete before it is used as a pattern.
    tile->unlockFocus();
    auto context = focusedImage(20, 20);
    auto line = ns::BezierPath::bezierPathWithRect(ns::MakeRect(4, 4, 12, 12));
    line->setLineWidth(2);
    ns::Color::colorWithPatternImage(tile.get())->setStroke();
    line->stroke();
    EXPECT_EQ(context->pixelAt(4, 10), (Pixel{255, 0, 0, 255}));
    // A plain colour has to displace the pattern as the stroke's source, or the second stroke
    // would be red again.
    ns::Color::blueColor()->setStroke();
    line->stroke();
    EXPECT_EQ(context->pixelAt(4, 10), (Pixel{0, 0, 255, 255}));
}

TEST(GraphicsContext, AFillsOperationAndAStrokesSettingsEndWithThem) {
    auto context = focusedImage(8, 8, true);
    context->setFillColor({1, 0, 0, 1}, "red");
    ns::RectFillUsingOperation(ns::MakeRect(0, 0, 8, 8), ns::CompositeSourceOver);
    // A copy replaces what is below; the next fill blends again.
    context->setFillColor({0, 0, 1, 0.5}, "half blue");
    ns::RectFillUsingOperation(ns::MakeRect(0, 0, 1, 1), ns::CompositeCopy);
    ns::BezierPath::bezierPathWithRect(ns::MakeRect(1, 0, 1, 1))->fill();
    // The copy left no red here, while the half-blue fill beside it blended with the red below and
    // keeps about 127 of it.
    EXPECT_EQ(context->pixelAt(0, 0)[0], 0);
    EXPECT_GT(context->pixelAt(1, 0)[0], 100);
    // A wide stroke leaves the port's own line width (cairo's 2) to what
    // strokes with it next.
    auto wide = ns::BezierPath::bezierPath();
    wide->moveToPoint({1, 3});
    wide->lineToPoint({2, 3});
    wide->setLineWidth(5);
    wide->setLineCapStyle(ns::RoundLineCapStyle);
    context->setStrokeColor({0, 1, 0, 1}, "green");
    wide->stroke();
    auto thin = ns::BezierPath::bezierPath();
    thin->moveToPoint({4, 7});
    thin->lineToPoint({6, 7});
    // Strokes through the cairo port: thin supplies just its outline, and the line width is
    // whatever the port holds.
    context->strokeShape([&](cairo_t* port) { thin->appendToCairo(port); });
    EXPECT_EQ(context->pixelAt(5, 6), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(context->pixelAt(5, 4), (Pixel{255, 0, 0, 255})) << "2 wide, not 5";
}

// Saves are only made real when something changes under them: each restore
// must still put back exactly what changed at its own level, whether through
// the context (colours, patterns, operation) or through its cairo port
// (transform, clip), and nothing at the levels that changed nothing.
TEST(GraphicsContext, EachRestorePutsBackWhatChangedUnderItsSave) {
    auto tile = ns::make<ns::Image>(ns::Size{2, 2});
    tile->lockFocus();
    ns::Color::blueColor()->set();
    ns::RectFill(ns::MakeRect(0, 0, 2, 2));
    tile->unlockFocus();
    auto context = focusedImage(8, 8, true);
    ns::Color::colorWithPatternImage(tile.get())->setFill();
    ns::GraphicsContext::saveGraphicsState(); // changes nothing
    ns::GraphicsContext::saveGraphicsState(); // a colour, the transform, the clip
    context->setFillColor({0, 1, 0, 1}, "green");
    auto moved = ns::make<ns::AffineTransform>();
    moved->translateXBy(4, 0);
    moved->concat();
    // Clips in the moved coordinates, so the clip is columns 4 and 5 and rows 0 and 1 of the
    // device.
    ns::RectClip(ns::MakeRect(0, 0, 2, 2));
    ns::GraphicsContext::saveGraphicsState(); // the same colour again: no change
    ns::Ref<ns::Color> green = ns::Color::greenColor();
    context->setFillColor(green->rgba(), green.get());
    context->setFillColor(green->rgba(), green.get());
    // Counts the saves asked for, including the two that have changed nothing.
    EXPECT_EQ(context->stateDepth(), 3u);
    ns::GraphicsContext::restoreGraphicsState();
    // Fills far more than the clip allows. Green in columns 4 and 5 alone shows that dropping the
    // empty third level undid neither the colour, the transform nor the clip of the second.
    ns::RectFill(ns::MakeRect(0, 0, 8, 8));
    EXPECT_EQ(context->pixelAt(4, 0), (Pixel{0, 255, 0, 255})) << "translated and clipped";
    EXPECT_EQ(context->pixelAt(0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(context->pixelAt(6, 6), (Pixel{0, 0, 0, 0}));
    ns::GraphicsContext::restoreGraphicsState();
    EXPECT_EQ(context->stateDepth(), 1u);
    ns::RectFill(ns::MakeRect(0, 0, 8, 8));
    EXPECT_EQ(context->pixelAt(0, 0), (Pixel{0, 0, 255, 255})) << "the pattern again, nothing clipped or moved";
    // The far corner was outside the clip and shows that the clip went together with the
    // transform.
    EXPECT_EQ(context->pixelAt(7, 7), (Pixel{0, 0, 255, 255}));
    ns::GraphicsContext::restoreGraphicsState();
    EXPECT_EQ(context->stateDepth(), 0u);
    EXPECT_THROW(context->restoreState(), ns::Exception);
    // Changes at the context's own level are kept: there is nothing to restore to.
    moved->concat();
    context->setFillColor({1, 0, 0, 1}, "red");
    ns::RectFill(ns::MakeRect(0, 0, 1, 1));
    // The rectangle at x 0 lands at device column 4, so the transform set with no save open is in
    // force.
    EXPECT_EQ(context->pixelAt(4, 0), (Pixel{255, 0, 0, 255}));
}
