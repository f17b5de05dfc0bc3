// Page views drawn into image contexts, probed pixel by pixel: one row per
// graphic family and style, plus what only screens show.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/styles/ZNRDash.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLinearBlendStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/AffineTransform.h"
#include "appkit/Application.h"
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/BezierPath.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using namespace ns;

namespace {

using DrawnPixel = std::array<std::uint8_t, 4>;

// Components run from 0 to 1 and alpha is fixed at 1, so a probe well inside such a fill can be
// compared with a plain opaque colour.
Ref<ZNRGraphicStyle> fill(double r, double g, double b) {
    return ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedRed(r, g, b, 1).get());
}

// Ink is black throughout. A null dash gives a solid line, and a width of 0 is used further down
// as a hairline, one device pixel wide at whatever zoom.
Ref<ZNRGraphicStyle> stroke(float width, ZNRDash* dash = nullptr) {
    return ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), width, dash);
}

// A 200 x 100 point page drawn at scale 1 into a 200 x 100 pixel image.
struct DrawnPage {
    // Members initialise in the order they are declared, so the document must stay above the page
    // read from it. The page is a raw pointer and takes no reference of its own.
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    // Null until the first draw, which makes a plain page view. A test that wants another class of
    // view assigns it here beforehand.
    Ref<ZNRPageView> view;
    Ref<GraphicsContext> context;

    DrawnPage() { page->setSize({200, 100}); }

    // Takes a new context for each call, so no pixel of an earlier draw can satisfy a later probe,
    // but keeps the view, so settings made on it last from one draw to the next. False draws as
    // for printing, true as on a screen.
    void draw(bool onScreen) {
        if (!view) view = ZNRPageView::pageViewWithPage(page);
        context = GraphicsContext::contextWithPixelSize(200, 100);
        context->setDrawingToScreen(onScreen);
        // The test's context is made current only between the save and the restore, so the drawing
        // does not leave it current for whatever runs next.
        GraphicsContext::saveGraphicsState();
        GraphicsContext::setCurrentContext(context.get());
        view->drawRect(view->bounds());
        GraphicsContext::restoreGraphicsState();
    }
    // Page coordinates (y up) to the image's rows (top first).
    DrawnPixel at(int x, int y) { return context->pixelAt(x, 99 - y); }
};

// Compares channel by channel, alpha included, and a difference equal to the tolerance still
// passes. Against red with the default of 40, a red channel of 215 is near and 214 is not. Alpha
// matters because an untouched transparent pixel would otherwise pass for black.
bool drawingNear(DrawnPixel p, DrawnPixel want, int tolerance = 40) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(p[i]) - int(want[i])) > tolerance) return false;
    return true;
}

constexpr DrawnPixel white{255, 255, 255, 255}, black{0, 0, 0, 255}, red{255, 0, 0, 255};

// Points are in page coordinates. The pixel read has the point as its lower left corner: y 0 reads
// row 99, the bottom one of 100, and y 35 reads row 64. A probe on an outline therefore samples
// just above and to the right of it.
struct Probe {
    int x, y;
    DrawnPixel want;
};

// The graphic comes from a function instead of being stored, so it is built inside the running
// test and not while the parameters are being registered, before main.
struct FamilyCase {
    const char* name;
    std::function<Ref<ZNRGraphic>()> make;
    std::vector<Probe> probes;
};

// Tests that mix styles pass the fill first and the stroke second. The last test in this file
// reads them back by those positions.
Ref<ZNRGraphic> drawingBox(Rect bounds, std::vector<Ref<ZNRGraphicStyle>> styles) {
    Ref<ZNRGraphic> graphic = make<ZNRRectangle>();
    graphic->setBounds(bounds);
    graphic->setStyles(styles);
    return graphic;
}

// Both texts of the token comparison take their font from here, so a difference in ink comes from
// the characters and not from the type.
Ref<Dictionary> fontOfSize(float size) {
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::fontWithNameSize("DejaVu Sans", size).get(), NSFontAttributeName);
    return attributes;
}

// Paints an 8 by 8 image and encodes it, so the image case needs no file on disk. Being one flat
// colour, it can be stretched over a 60 point box and still give a predictable pixel in the
// middle.
Ref<Data> redSquarePNG() {
    auto context = GraphicsContext::contextWithPixelSize(8, 8);
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(context.get());
    Color::redColor()->setFill();
    BezierPath::fillRect({{0, 0}, {8, 8}});
    GraphicsContext::restoreGraphicsState();
    return context->bitmapImageRep()->representationUsingType(PNGFileType);
}

class PageViewFamilyDrawing : public ::testing::TestWithParam<FamilyCase> {};

// Each family is drawn alone on a fresh page with its default background, which the white probes
// rely on. The probes outside the shape matter as much as those inside: they catch a graphic drawn
// too large or in the wrong place.
TEST_P(PageViewFamilyDrawing, DrawsWhereTheGraphicLiesAndNothingElsewhere) {
    DrawnPage drawn;
    drawn.page->addGraphic(GetParam().make().get());
    drawn.draw(false);
    for (const Probe& probe : GetParam().probes) {
        DrawnPixel got = drawn.at(probe.x, probe.y);
        EXPECT_TRUE(drawingNear(got, probe.want)) << GetParam().name << " at " << probe.x << "," << probe.y << ": "
                                          << int(got[0]) << " " << int(got[1]) << " " << int(got[2]) << " " << int(got[3]);
    }
}

// The box covers x 20 to 60 and y 20 to 50, so the fill probes lie at its middle and 10 points to
// either side. A stroke of 6 straddles the outline, 3 points each way: x 17 to 23 on the left and
// y 47 to 53 at the top, which puts 20,35 and 40,50 on the ink.
INSTANTIATE_TEST_SUITE_P(
    Families, PageViewFamilyDrawing,
    ::testing::Values(
        FamilyCase{"fill", [] { return drawingBox({{20, 20}, {40, 30}}, {fill(1, 0, 0)}); },
                   {{40, 35, red}, {10, 35, white}, {70, 35, white}}},
        FamilyCase{"wide stroke over fill",
                   [] { return drawingBox({{20, 20}, {40, 30}}, {fill(1, 0, 0), stroke(6)}); },
                   {{40, 35, red}, {20, 35, black}, {40, 50, black}}},
        FamilyCase{"oval",
                   [] {
                       // The circle has its centre at 50,50 and a radius of 30. The point 23,23 is
                       // inside the bounding box but about 38 from the centre, so it stays white
                       // only if the curve is filled and not the box.
                       Ref<ZNRGraphic> oval = make<ZNROval>();
                       oval->setBounds({{20, 20}, {60, 60}});
                       oval->setStyles({fill(0, 0, 1)});
                       return oval;
                   },
                   {{50, 50, {0, 0, 255, 255}}, {23, 23, white}}},
        FamilyCase{"rotation turns the outline",
                   [] {
                       // Upright, the bar covers x 90 to 110 and y 10 to 90. A quarter turn about
                       // its centre, 100,50, makes that x 60 to 140 and y 40 to 60. So 65,50
                       // becomes covered, 100,15 is uncovered, and the centre is red either way.
                       auto bar = drawingBox({{90, 10}, {20, 80}}, {fill(1, 0, 0)});
                       bar->setRotation(90);
                       return bar;
                   },
                   {{65, 50, red}, {100, 15, white}, {100, 50, red}}},
        FamilyCase{"shadow falls beside the shape",
                   [] {
                       // The shape covers x 20 to 60 and y 40 to 80. An offset of 20,-20 moves the
                       // shadow right and down, to x 40 to 80 and y 20 to 60, so 70,30 is under
                       // the shadow alone. With no blur its edge is sharp and the probe can expect
                       // full black.
                       auto shape = drawingBox({{20, 40}, {40, 40}}, {fill(1, 0, 0)});
                       shape->setShadow(ZNRSimpleShadow::shadowWithOffsetBlurRadiusInk({20, -20}, 0,
                                                                                       Color::blackColor().get())
                                            .get());
                       return shape;
                   },
                   {{40, 60, red}, {70, 30, black}, {10, 90, white}}},
        FamilyCase{"image",
                   [] {
                       // The small square is stretched to x 100 to 160 and y 20 to 80. One probe
                       // takes the middle of that and the other lies 10 points left of its edge.
                       auto resource = ZNRImageResource::imageResourceWithData("red", redSquarePNG().get());
                       Ref<ZNRGraphic> image = ZNRImageGraphic::graphicWithImageResource(resource.get());
                       image->setBounds({{100, 20}, {60, 60}});
                       return image;
                   },
                   {{130, 50, red}, {90, 50, white}}},
        FamilyCase{"table",
                   [] {
                       // There is a stroke and no fill. The left border covers x 18 to 22, so
                       // 20,50 is on the ink, while 100,50 inside the table must still show the
                       // white page.
                       Ref<ZNRGraphic> table = ZNRTable::tableWithColumns(2);
                       table->setBounds({{20, 20}, {160, 60}});
                       table->setStyles({stroke(4)});
                       return table;
                   },
                   {{20, 50, black}, {100, 50, white}}}),
    [](const ::testing::TestParamInfo<FamilyCase>& info) {
        // Test names may hold only letters, digits and underscores, so "wide stroke over fill"
        // becomes wide_stroke_over_fill. Two cases must not become equal after this replacement.
        // The cast is needed because isalnum is undefined for negative char values.
        std::string name;
        for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(PageViewDrawing, BlendsDashesAndTextLeaveTheirMarks) {
    DrawnPage dashed;
    dashed.page->addGraphic(drawingBox({{20, 20}, {160, 40}}, {stroke(4, ZNRDash::dash_3_3().get())}).get());
    dashed.draw(false);
    // Walks 140 pixels along the bottom edge, starting 10 points in from the left corner and
    // stopping as far short of the right one. Row 20 lies within the stroke's y 18 to 22. A solid
    // edge would leave no gaps and a missing one no ink, so asking for more than 20 of both rules
    // out either.
    int inked = 0, gaps = 0;
    for (int x = 30; x < 170; ++x) (dashed.at(x, 20)[0] < 100 ? inked : gaps) += 1;
    EXPECT_GT(inked, 20);
    EXPECT_GT(gaps, 20) << "a dashed edge has gaps";

    DrawnPage blend;
    // The blend keeps its default colours, so the test asks only that the two ends differ by more
    // than 60 in at least one channel, not which colours they are.
    blend.page->addGraphic(drawingBox({{0, 0}, {200, 100}}, {ZNRGraphicLinearBlendStyle::linearBlendStyle()}).get());
    blend.draw(false);
    EXPECT_FALSE(drawingNear(blend.at(5, 50), blend.at(195, 50), 60)) << "a blend differs from end to end";

    DrawnPage text;
    Ref<ZNRParagraphText> paragraph = make<ZNRParagraphText>();
    paragraph->setBounds({{10, 10}, {180, 80}});
    paragraph->setAttributedString(AttributedString::with("MMMM", fontOfSize(40).get()).get());
    text.page->addGraphic(paragraph.get());
    text.draw(false);
    // Counts dark pixels by the red channel, which is enough for dark text on white. More than 100
    // out of 180 by 80 shows that glyphs were drawn, without tying the test to their exact shape
    // or position.
    int dark = 0;
    for (int x = 10; x < 190; ++x)
        for (int y = 10; y < 90; ++y) dark += text.at(x, y)[0] < 128;
    EXPECT_GT(dark, 100) << "the text's glyphs are drawn";
}

// Outside a merge a token has no value: it shows as its template, as a token
// inserted from the tokens panel does, never as a blank.
TEST(PageViewDrawing, ATokenOutsideAMergeShowsAsItsTemplate) {
    // Returns how many dark pixels a text leaves when drawn on screen. The token and its spelled
    // out template go through the same steps, so the two counts can be compared directly.
    auto inkOf = [](Ref<AttributedString> text) {
        DrawnPage drawn;
        Ref<ZNRParagraphText> paragraph = make<ZNRParagraphText>();
        // Set before the bounds and the text, so that both texts are laid out in the same 180 by
        // 80 box.
        paragraph->setAutosizeToText(false);
        paragraph->setBounds({{10, 10}, {180, 80}});
        paragraph->setAttributedString(text.get());
        drawn.page->addGraphic(paragraph.get());
        drawn.draw(true);
        int dark = 0;
        for (int x = 10; x < 190; ++x)
            for (int y = 10; y < 90; ++y) dark += drawn.at(x, y)[0] < 128;
        // The template is only a way of showing the token. Drawing must not write it into the
        // paragraph's text, which would change the length.
        EXPECT_EQ(paragraph->attributedString()->length(), text->length()) << "the drawing changed the text";
        return dark;
    };
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeToken("Customer", "name", "NSString", "Name");
    const int tokenInk = inkOf(ZNRMergeToken::attributedStringWithMergeToken(token.get(), fontOfSize(14).get()));
    const int spelled = inkOf(AttributedString::with("<<Name>>", fontOfSize(14).get()));
    // Without this floor two blank drawings would agree at 0 and the comparison below would pass.
    // The allowed difference is a tenth of the spelled ink in whole numbers, so 457 dark pixels
    // allow 45.
    EXPECT_GT(spelled, 30);
    EXPECT_NEAR(tokenInk, spelled, spelled / 10) << "the token does not show as <<Name>>";
}

TEST(PageViewDrawing, PageColourUnderEverythingAndSelectionOnlyOnScreen) {
    DrawnPage drawn;
    drawn.page->setBackgroundColor(Color::colorWithCalibratedRed(0, 1, 0, 1).get());
    auto shape = drawingBox({{50, 30}, {100, 40}}, {fill(1, 0, 0)});
    drawn.page->addGraphic(shape.get());
    // The selection is made before the first draw and stays for all three, so only the kind of
    // drawing and the view's setting decide whether knobbies appear.
    drawn.page->setSelectedGraphic(shape.get());

    drawn.draw(false);
    EXPECT_TRUE(drawingNear(drawn.at(5, 5), {0, 255, 0, 255}));
    EXPECT_TRUE(drawingNear(drawn.at(50, 30), red)) << "printing shows no knobbies";

    // The point 47,27 lies 3 points outside the shape's corner at 50,30, on neither fill nor
    // outline. Black there can only be the knobbie, and with control points turned off the green
    // page shows again.
    drawn.draw(true);
    EXPECT_TRUE(drawingNear(drawn.at(47, 27), black)) << "the corner knobbie is drawn on screen";
    drawn.view->setShouldDrawControlPointsForGraphics(false, {shape});
    drawn.draw(true);
    EXPECT_TRUE(drawingNear(drawn.at(47, 27), {0, 255, 0, 255})) << "control points turned off for the graphic";
}

// A graphic draws from what it read of its styles until the list changes:
// each new list shows at the next draw, from a plain fill and outline to
// another, to a fill alone, to a dashed line, and back.
TEST(PageViewDrawing, EachChangeOfStylesShowsAtTheNextDraw) {
    DrawnPage drawn;
    auto shape = drawingBox({{20, 20}, {60, 40}}, {fill(1, 0, 0), stroke(4)});
    drawn.page->addGraphic(shape.get());
    struct Step {
        std::vector<Ref<ZNRGraphicStyle>> styles;
        DrawnPixel inside, onEdge;
    };
    // The edge probe at 19,21 lies just left of the outline at x 20: inside a stroke of 4, which
    // covers x 18 to 22, but outside the fill. That is why the step with a fill alone expects
    // white there. The dashed step expects black, so the probe near the corner must fall on a
    // dash.
    const Step steps[] = {{{fill(1, 0, 0), stroke(4)}, red, black},
                          {{fill(0, 0, 1), stroke(4)}, {0, 0, 255, 255}, black},
                          {{fill(0, 1, 0)}, {0, 255, 0, 255}, white},
                          {{fill(0, 0, 1), stroke(4, ZNRDash::dash_3_3().get())}, {0, 0, 255, 255}, black},
                          {{fill(1, 0, 0), stroke(4)}, red, black}};
    for (const Step& step : steps) {
        // The index is worked out from the step's address, so the loop variable has to stay a
        // reference into the array. A copy would give a meaningless number.
        SCOPED_TRACE(&step - steps);
        shape->setStyles(step.styles);
        drawn.draw(true);
        EXPECT_TRUE(drawingNear(drawn.at(50, 40), step.inside));
        EXPECT_TRUE(drawingNear(drawn.at(19, 21), step.onEdge));
    }
}

TEST(PageViewDrawing, HiddenAndUnprintableLayersAreLeftOut) {
    DrawnPage drawn;
    drawn.page->addGraphic(drawingBox({{20, 20}, {40, 30}}, {fill(1, 0, 0)}).get());
    // Printable and visible are separate flags: the first only keeps the layer out of printed
    // drawing, the second also hides it on screen. Drawing both ways between the two changes tells
    // them apart.
    drawn.page->selectedLayer()->setPrintable(false);
    drawn.draw(false);
    EXPECT_TRUE(drawingNear(drawn.at(40, 35), white));
    drawn.draw(true);
    EXPECT_TRUE(drawingNear(drawn.at(40, 35), red)) << "unprintable layers still show on screen";
    drawn.page->selectedLayer()->setVisible(false);
    drawn.draw(true);
    EXPECT_TRUE(drawingNear(drawn.at(40, 35), white));
}

// A view that shows the page rather than edits it: no knobbies, no
// highlights, and the layers it chooses.
class ShowingPageView : public ZNRPageView {
    NS_OBJECT(ShowingPageView, ZNRPageView)
    static void describeClass(ClassBuilder<ShowingPageView>&) {}

public:
    // Must be set before the view first draws, since calling an empty std::function throws. The
    // view asks it about layers instead of using the layers' own visible flag.
    std::function<bool(ZNRLayer*)> shows;
    bool shouldDrawControlPointsForGraphics() const override { return false; }
    bool shouldDrawHighlightsForGraphics() const override { return false; }
    bool shouldDisplayLayerForPage(ZNRLayer* layer, ZNRPage*) const override { return shows(layer); }

protected:
    ShowingPageView() = default;
};

NS_DEFINE_CLASS(ShowingPageView)

TEST(PageViewDrawing, ASubclassTurnsOffKnobbiesAndHighlightsAndChoosesTheLayers) {
    DrawnPage drawn;
    drawn.page->setBackgroundColor(Color::colorWithCalibratedRed(0, 1, 0, 1).get());
    auto shape = drawingBox({{50, 30}, {100, 40}}, {fill(1, 0, 0)});
    drawn.page->addGraphic(shape.get());
    drawn.page->setSelectedGraphic(shape.get());
    // Selected and highlighted together, so the shape would give both marks something to draw if
    // the overrides were not consulted.
    shape->setHighlighted();
    Ref<ShowingPageView> showing = make<ShowingPageView>();
    showing->initWithPage(drawn.page);
    ZNRLayer* user = drawn.page->selectedLayer();
    bool userShown = true;
    // Captures userShown by reference, so flipping the variable later changes the answer without
    // setting a new function. Layers other than the user's are always let through.
    showing->shows = [&](ZNRLayer* layer) { return layer != user || userShown; };
    drawn.view = Ref<ZNRPageView>(showing.get());

    // The layer's own flag is set against the view's answer both times: hidden but chosen, then
    // visible but left out. The view's choice has to win in each direction.
    user->setVisible(false);
    drawn.draw(true);
    EXPECT_TRUE(drawingNear(drawn.at(47, 27), {0, 255, 0, 255})) << "no knobbie, no highlight";
    EXPECT_TRUE(drawingNear(drawn.at(100, 50), red)) << "a hidden layer the view chooses to show";
    userShown = false;
    user->setVisible(true);
    drawn.draw(true);
    EXPECT_TRUE(drawingNear(drawn.at(100, 50), {0, 255, 0, 255})) << "a visible layer the view leaves out";
    // The subclass registers nothing in its describeClass, so the selector has to be found through
    // the base class and still end in the override. The result comes back boxed and is unboxed
    // before the check.
    EXPECT_FALSE(fromObject<bool>(showing->performSelector(SEL("shouldDrawHighlightsForGraphics")).get()))
        << "other layers reach the hook by selector";
}

TEST(PageViewDrawing, ImagesAndPDFOfGraphicsAlone) {
    DrawnPage drawn;
    auto shape = drawingBox({{20, 20}, {40, 30}}, {fill(1, 0, 0)});
    drawn.page->addGraphic(shape.get());
    auto view = ZNRPageView::pageViewWithPage(drawn.page);

    // The last argument is the scale from points to pixels: 40 by 30 points at 2 gives 80 by 60.
    Ref<Image> image = view->imageOfGraphicsInRect({shape}, {{20, 20}, {40, 30}}, 2);
    ASSERT_TRUE(image);
    BitmapImageRep* rep = image->bestRepresentation();
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->pixelsWide(), 80);
    EXPECT_EQ(rep->pixelsHigh(), 60);

    Ref<Data> pdf = view->PDFDataForGraphics({shape}, 5);
    ASSERT_TRUE(pdf);
    // Built with an explicit length because PDF data may contain zero bytes, which would end a
    // plain C string early. The border of 5 is added on both sides, so the page is 40 + 10 by 30 +
    // 10, the "50 40" looked for below.
    std::string bytes(reinterpret_cast<const char*>(pdf->bytes()), pdf->length());
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_NE(bytes.find("50 40"), std::string::npos) << "the page is the bounding box grown by the border";
    EXPECT_FALSE(view->PDFDataForGraphics({}, 0)) << "no graphics, no picture";
}

// A page redrawn piece by piece in a window, while part of a selection
// interleaved with other graphics moves and turns, shows what one redraw of
// the whole page shows: highlights and knobbies drawn only where the redraw
// goes leave nothing behind and miss nothing.
TEST(PageViewDrawing, RedrawsAfterMovesAndTurnsMatchAWholeRedraw) {
    Application::sharedApplication();
    // The exact cases move by whole pixels once scaled: 4,-8 at 25 % is 1,-2 pixels, and 10,-30 at
    // 10 % is 1,-3. Graphics then keep their position within a pixel, and partial redraws can be
    // held to equality.
    struct Case {
        const char* name;
        float scale;
        bool exact; // no stroke cut by an area's edge changes there
        std::function<void(ZNRPageView*, const ZNRGraphicList&)> change;
    } cases[] = {
        {"drag by whole pixels at 25 %", 0.25f, true,
         [](ZNRPageView* view, const ZNRGraphicList& moving) { view->moveGraphics(moving, {4, -8}); }},
        // Graphics smaller than their knobbies, whose highlights these hide.
        {"drag by whole pixels at 10 %", 0.1f, true,
         [](ZNRPageView* view, const ZNRGraphicList& moving) { view->moveGraphics(moving, {10, -30}); }},
        {"drag by parts of pixels at 100 %", 1, false,
         [](ZNRPageView* view, const ZNRGraphicList& moving) { view->moveGraphics(moving, {2.3f, 1.7f}); }},
        {"turn at 100 %", 1, false,
         // The turned graphics mark where they were and where they are themselves.
         [](ZNRPageView* view, const ZNRGraphicList&) { view->page()->rotateSelectionByDegrees(7, {200, 150}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ZNRDocument> document = make<ZNRDocument>();
        ZNRPage* page = document->selectedPage();
        page->setSize({400, 300});
        ZNRGraphicList selection;
        // Sixty graphics in 10 columns and 6 rows, rectangles and ovals in turn. Columns are 38
        // points apart and graphics 46 wide, so neighbours in a row overlap by 8, while rows 45
        // apart and 40 high leave a gap of 5.
        for (int g = 0; g < 60; ++g) {
            Ref<ZNRGraphic> graphic = g % 2 ? Ref<ZNRGraphic>(make<ZNROval>()) : Ref<ZNRGraphic>(make<ZNRRectangle>());
            // Neighbours overlap, so the selection lies above some graphics and under others.
            graphic->setBounds({{float(g % 10) * 38 + 6, float(g / 10) * 45 + 8}, {46, 40}});
            graphic->setStyles({fill(g % 3 / 2.0, 0.3, 1 - g % 5 / 4.0), stroke(g % 4 + 1)});
            page->addGraphic(graphic.get());
            // A few in the middle, so each redraw covers part of the page.
            if (g % 10 >= 3 && g % 10 <= 6 && g / 10 >= 2 && g / 10 <= 3 && g % 2 == 1) selection.push_back(graphic);
        }
        // The condition above picks graphics 23, 25, 33 and 35. They are ovals, and each lies over
        // the unselected rectangle before it and under the one after it.
        page->setSelectedGraphics(selection);
        Ref<Window> window = Window::withContentRect({{0, 0}, {400 * c.scale, 300 * c.scale}}, BorderlessWindowMask);
        Ref<ZNRPageView> view = ZNRPageView::pageViewWithPage(page);
        view->setViewScale(c.scale);
        window->contentView()->addSubview(view.get());
        window->graphicsContext()->setDrawingToScreen(true);
        // Draws everything once. From here displayIfNeeded has only the areas marked by each
        // change to redraw, which is what the test is about.
        window->display();
        // Each change is drawn before the next one is made, so marks left behind would stay in the
        // window and pile up over five steps.
        for (int step = 0; step < 5; ++step) {
            c.change(view.get(), selection);
            window->displayIfNeeded();
        }
        // Must be taken before the whole redraw below, which draws into the same window and would
        // paint over leftovers.
        Ref<BitmapImageRep> pieces = window->graphicsContext()->bitmapImageRep();
        view->setNeedsDisplay(true);
        window->displayIfNeeded();
        Ref<BitmapImageRep> whole = window->graphicsContext()->bitmapImageRep();
        // An assertion, not an expectation: the loop below reads both bitmaps up to the first
        // one's size and must not start if they differ.
        ASSERT_EQ(pieces->bytesPerRow() * pieces->pixelsHigh(), whole->bytesPerRow() * whole->pixelsHigh());
        int differing = 0, largest = 0;
        const std::uint8_t* a = pieces->bitmapData();
        const std::uint8_t* b = whole->bitmapData();
        for (int i = 0; i < pieces->bytesPerRow() * pieces->pixelsHigh(); ++i) {
            const int difference = std::abs(int(a[i]) - int(b[i]));
            differing += difference != 0;
            largest = std::max(largest, difference);
        }
        // Cairo rasterises a stroke cut by the redrawn area's edge a few
        // levels apart from the uncut one along that edge, up to a dozen
        // where the edge meets a curve's flat top (an oval's), whose rows
        // it then steps otherwise; a seam, a knobbie left behind or one
        // missing is far more.
        EXPECT_LE(largest, 16) << differing << " samples differ";
        if (c.exact) {
            EXPECT_EQ(differing, 0);
        }
    }
}

// Graphics drawn by the page view at several zooms, pixel for pixel as the
// same paths filled and stroked one by one through plain path calls: each a
// copy of the graphic's path carrying its style's winding rule or line
// settings. Colours in every space, dashes, caps, joins, hairlines and an
// even-odd fill.
TEST(PageViewDrawing, StylesDrawAsPlainPathCallsAtEveryZoom) {
    Application::sharedApplication();
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    page->setSize({300, 200});
    // The third ink is translucent, so a graphic painted twice or in another order would give
    // other pixels where neighbours overlap.
    Ref<Color> inks[] = {Color::colorWithCalibratedRed(0.9, 0.2, 0.1, 1), Color::colorWithDeviceCyan(0.2, 0.7, 0, 0.1, 1),
                         Color::colorWithCalibratedWhite(0.4, 0.8), Color::colorWithCalibratedHue(0.6, 0.5, 0.9, 1)};
    // The cast pointer is borrowed from this reference, which has to outlive it. The derived
    // styles below are made from it, one with another cap, the other with another width and join,
    // and the dash is meant to come along.
    Ref<ZNRGraphicStyle> dashed = stroke(5, ZNRDash::dash_3_3().get());
    auto* thick = dynamicCast<ZNRGraphicLineStyle>(dashed.get());
    Ref<ZNRGraphicStyle> lines[] = {
        stroke(0), stroke(1.5f), ZNRGraphicLineStyle::strokeStyleWithStyleCap(thick, 1),
        ZNRGraphicLineStyle::strokeStyleWithStyleJoin(ZNRGraphicLineStyle::strokeStyleWithStyleWidth(thick, 7).get(), 2)};
    // Columns are 47.3 points apart and graphics 52.6 wide, so neighbours in a row overlap by 5.3.
    // The last column ends at 294.1 and the top row at 184.3, so nothing is cut off by the 300 by
    // 200 page.
    for (int g = 0; g < 24; ++g) {
        Ref<ZNRGraphic> graphic = g % 2 ? Ref<ZNRGraphic>(make<ZNROval>()) : Ref<ZNRGraphic>(make<ZNRRectangle>());
        // Neighbours overlap, and edges fall on parts of pixels.
        graphic->setBounds({{float(g % 6) * 47.3f + 5, float(g / 6) * 45.7f + 6}, {52.6f, 41.2f}});
        auto filled = ZNRGraphicFillStyle::fillStyleWithColor(inks[g % 4].get());
        if (g % 5 == 0) filled = ZNRGraphicFillStyle::fillStyleWithStyleWindingRule(filled.get(), EvenOddWindingRule);
        // Ink changes with each graphic and line with every second one, so a rectangle and the
        // oval after it share a line style. The plain drawing below relies on this order, fill at
        // 0 and line at 1.
        graphic->setStyles({filled, lines[g / 2 % 4]});
        page->addGraphic(graphic.get());
    }
    Ref<ZNRPageView> view = ZNRPageView::pageViewWithPage(page);
    for (float scale : {0.37f, 1.0f, 2.5f}) {
        SCOPED_TRACE(scale);
        view->setViewScale(scale);
        // Rounded up so that a part pixel at the page's edge still has room. At 2.5 the image is
        // 750 by 500.
        const int wide = int(std::ceil(300 * scale)), high = int(std::ceil(200 * scale));
        // Both pictures go through the same context set-up and scaling, so only the drawing passed
        // in can make them differ. The transform has to be applied after the context is made
        // current, since it acts on the current one.
        auto drawn = [&](const std::function<void()>& draw) {
            Ref<GraphicsContext> context = GraphicsContext::contextWithPixelSize(wide, high);
            GraphicsContext::saveGraphicsState();
            GraphicsContext::setCurrentContext(context.get());
            auto transform = make<AffineTransform>();
            transform->scaleBy(scale);
            transform->concat();
            draw();
            GraphicsContext::restoreGraphicsState();
            return context->bitmapImageRep();
        };
        Ref<BitmapImageRep> byView = drawn([&] { view->drawPageInRect(page->bounds(), false); });
        Ref<BitmapImageRep> plain = drawn([&] {
            Color::whiteColor()->setFill();
            BezierPath::fillRect(page->bounds());
            for (const auto& graphic : page->allGraphics()) {
                auto* fillStyle = dynamicCast<ZNRGraphicFillStyle>(graphic->styles().at(0).get());
                // Works on a copy because the winding rule is set on the path itself and would
                // otherwise stay on the graphic's own path and affect later drawings.
                auto path = dynamicCast<BezierPath>(graphic->bezierPath()->copy());
                path->setWindingRule(static_cast<WindingRule>(fillStyle->windingRule()));
                GraphicsContext::saveGraphicsState();
                fillStyle->ink()->setFill();
                path->fill();
                GraphicsContext::restoreGraphicsState();
                auto* lineStyle = dynamicCast<ZNRGraphicLineStyle>(graphic->styles().at(1).get());
                // A fresh copy, so the stroke does not inherit the winding rule set for the fill.
                path = dynamicCast<BezierPath>(graphic->bezierPath()->copy());
                // A width of 0 stands for a hairline. Dividing 1 by the scale gives one pixel
                // after scaling: at 2.5 the width is 0.4 points.
                lineStyle->configurePathWithWidth(path.get(), lineStyle->width() > 0 ? lineStyle->width() : 1 / scale);
                GraphicsContext::saveGraphicsState();
                lineStyle->ink()->setStroke();
                path->stroke();
                GraphicsContext::restoreGraphicsState();
            }
        });
        const int bytes = byView->bytesPerRow() * byView->pixelsHigh();
        ASSERT_EQ(bytes, plain->bytesPerRow() * plain->pixelsHigh());
        // No tolerance here, unlike the other tests: a single differing byte fails. The size check
        // above keeps the comparison inside both bitmaps.
        EXPECT_EQ(std::memcmp(byView->bitmapData(), plain->bitmapData(), bytes), 0);
    }
}

} // namespace
