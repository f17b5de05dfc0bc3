// The page view's index of what a redraw draws: after each edit of a page,
// the index's answer for a set of areas equals a plain scan of every graphic;
// and whatever a graphic inks outside its bounds is drawn again when a small
// area there is redrawn.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/AffineTransform.h"
#include "appkit/Application.h"
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Shadow.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runloop/UndoManager.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace ns;

namespace {

// A page with a view and 25 graphics, laid out so that areas can meet one, several or none of
// them. The edits refer to the graphics by their index in made: 0 to 11 are the row, 12 to 23 the
// column and 24 the big one.
struct IndexedPage {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    Ref<ZNRPageView> view = ZNRPageView::pageViewWithPage(page);
    // Holds a reference to each graphic, so one removed from the page stays alive and the indices
    // of the others do not shift.
    std::vector<Ref<ZNRGraphic>> made;

    IndexedPage() {
        // A row of graphics across the page, a column down it, and one big one.
        for (int i = 0; i < 12; ++i) add({{float(i) * 50, 100}, {30, 20}});
        for (int i = 0; i < 12; ++i) add({{300, float(i) * 60}, {25, 40}});
        // Overlaps part of the column, so the order in which an area's graphics are answered
        // matters there.
        add({{50, 400}, {400, 300}});
    }
    // Adds to the page and to made together; the edits use it too, so their new graphics take the
    // indices after 24.
    Ref<ZNRGraphic> add(Rect bounds) {
        Ref<ZNRGraphic> graphic = make<ZNRRectangle>();
        graphic->setBounds(bounds);
        graphic->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::blackColor().get())});
        page->addGraphic(graphic.get());
        made.push_back(graphic);
        return graphic;
    }
    // What drawing looked at before it had an index: every graphic of every
    // layer, in order, whose drawn box meets the area.
    ZNRGraphicList scan(Rect rect) const {
        // The test asks for the drawn box and not the bounds, so strokes and shadows count. Going
        // layer by layer keeps the drawing order, which the index must reproduce as well as the
        // set.
        ZNRGraphicList found;
        for (const auto& layer : page->layers())
            for (const auto& graphic : layer->graphics())
                if (IntersectsRect(view->drawnBoxForGraphic(graphic.get()), rect))
                    found.push_back(graphic);
        return found;
    }
};

// Turns each graphic into its address as text. Comparing two such lists checks identity and order,
// and a failure prints something readable.
std::vector<std::string> names(const ZNRGraphicList& graphics) {
    std::vector<std::string> out;
    for (const auto& graphic : graphics) out.push_back(std::to_string(reinterpret_cast<std::uintptr_t>(graphic.get())));
    return out;
}

// One change to the page, with the name a failure shows.
struct Edit {
    const char* name;
    std::function<void(IndexedPage&)> apply;
};

} // namespace

// One page goes through all the edits, so each starts from what the earlier ones left. An index
// that missed one change would go on giving wrong answers in the later rounds.
TEST(GraphicDrawingIndex, AnswersAsAScanOfEveryGraphicAfterEachEdit) {
    const std::vector<Edit> edits = {
        {"nothing", [](IndexedPage&) {}},
        {"add far off", [](IndexedPage& p) { p.add({{500, 700}, {10, 10}}); }},
        {"add off the page", [](IndexedPage& p) { p.add({{-400, -300}, {50, 50}}); }},
        {"move across the page", [](IndexedPage& p) { p.made[0]->setBounds({{520, 20}, {30, 20}}); }},
        {"resize to cover the page", [](IndexedPage& p) { p.made[3]->setBounds({{0, 0}, {612, 792}}); }},
        {"shrink to nothing", [](IndexedPage& p) { p.made[3]->setBounds({{200, 200}, {0, 0}}); }},
        {"thicker stroke",
         [](IndexedPage& p) {
             // Half of a stroke lies outside the outline: 150 / 2 = 75. The graphic at x 250 to
             // 280, y 100 to 120 now inks from 175 to 355 and from 25 to 195, while its bounds
             // stay as they were.
             p.made[5]->setStyles({ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), 150, nullptr)});
         }},
        {"turn", [](IndexedPage& p) { p.made[14]->setRotation(45); }},
        {"remove", [](IndexedPage& p) { p.page->removeGraphic(p.made[7].get()); }},
        {"bring to front", [](IndexedPage& p) { p.page->selectedLayer()->bringGraphicsToFront({p.made[1]}); }},
        {"send to back", [](IndexedPage& p) { p.page->selectedLayer()->sendGraphicsToBack({p.made[24]}); }},
        {"group, then move a member",
         [](IndexedPage& p) {
             // After grouping, the layer holds the group in place of the three graphics. Moving a
             // member then changes the reach of the group, which must now be found near (100,
             // 600), where one of the areas looks.
             p.page->groupGraphics({p.made[8], p.made[9], p.made[10]});
             p.made[9]->setBounds({{100, 600}, {30, 20}});
         }},
        {"into a new layer above",
         [](IndexedPage& p) {
             // One graphic of the row and one of the column change layer. The scan goes through
             // the layers in turn, so both move to another place in the answer though their boxes
             // stay the same.
             ZNRLayer* layer = p.page->addNewLayer();
             p.page->moveGraphicsToLayer({p.made[2], p.made[16]}, layer);
         }},
        {"undo the last edits",
         [](IndexedPage& p) {
             // No run loop turns during the test, so a group opened for the event would stay open.
             // Each open level is closed first, so that undo() works on a finished group.
             UndoManager* undo = p.document->undoManager();
             while (undo->groupingLevel() > 0) undo->endUndoGrouping();
             undo->undo();
         }},
    };
    // The areas range from the whole page to a single point-sized square inside the column's
    // graphic at y 300, and an empty one. The one at (-500, -500) ends short of the graphic added
    // at (-400, -300), so it checks that a near miss is not answered.
    const std::vector<Rect> areas = {
        {{0, 0}, {612, 792}}, {{0, 90}, {60, 30}},   {{290, 0}, {40, 800}}, {{500, 0}, {112, 120}},
        {{-500, -500}, {100, 100}}, {{100, 550}, {50, 80}}, {{305, 305}, {1, 1}}, {{0, 0}, {0, 0}},
    };
    IndexedPage p;
    for (const Edit& edit : edits) {
        edit.apply(p);
        // Every area is asked after every edit, 14 edits by 8 areas, because a stale entry shows
        // only in areas near the graphic's old or new place.
        for (const Rect& area : areas)
            EXPECT_EQ(names(p.view->graphicsToDrawInRect(area)), names(p.scan(area)))
                << edit.name << " in " << area.origin.x << "," << area.origin.y << " " << area.size.width << "x"
                << area.size.height;
    }
}

TEST(GraphicDrawingIndex, FollowsTheViewToAnotherPage) {
    IndexedPage p;
    const Rect everywhere{{-1000, -1000}, {3000, 3000}};
    // Asking here makes the view answer for the first page before it is switched; the 25 graphics
    // must all be found.
    EXPECT_EQ(p.view->graphicsToDrawInRect(everywhere).size(), p.made.size());
    ZNRPage* other = p.document->addPage();
    Ref<ZNRGraphic> lone = make<ZNRRectangle>();
    lone->setBounds({{10, 10}, {10, 10}});
    // Added while the view still shows the first page, so the view has to find this graphic when
    // it switches to the page.
    other->addGraphic(lone.get());
    p.view->setPage(other);
    // Just the one graphic may come back; anything more would be left over from the first page.
    EXPECT_EQ(names(p.view->graphicsToDrawInRect(everywhere)), names({lone}));
}

namespace {

Ref<ZNRGraphic> filledBox(Rect bounds) {
    Ref<ZNRGraphic> graphic = make<ZNRRectangle>();
    graphic->setBounds(bounds);
    graphic->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedRed(0.1, 0.3, 0.9, 1).get())});
    return graphic;
}

// The ink is fully opaque, so where the shadow falls without blur its pixels are clearly darker
// than the limit the test uses for ink.
Ref<ZNRSimpleShadow> opaqueShadow(Size offset, float blur) {
    return ZNRSimpleShadow::shadowWithOffsetBlurRadiusInk(offset, blur, Color::colorWithCalibratedRed(0.8, 0.1, 0.1, 1).get());
}

// The page drawn whole at `scale`, then, when `part` is not empty, `part`
// drawn again over it as a window redraws a damaged area.
Ref<BitmapImageRep> drawnPage(ZNRPageView* view, float scale, Rect part) {
    const Rect page = view->page()->bounds();
    // The size is rounded up so that a fraction of a pixel at the edge still has room; 400 x 300
    // at 0.5 gives 200 x 150.
    Ref<GraphicsContext> context =
        GraphicsContext::contextWithPixelSize(int(std::ceil(page.size.width * scale)), int(std::ceil(page.size.height * scale)));
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(context.get());
    // The scale is put on the context here and is not taken from the view, so the caller must give
    // the view the same scale. The concat works on the current context and therefore follows
    // setCurrentContext.
    auto transform = make<AffineTransform>();
    transform->scaleBy(scale);
    transform->concat();
    view->drawPageInRect(page, false);
    // Draws into the same context over the first pass. Ink that the area's redraw covers but does
    // not draw again is then missing from the bitmap.
    if (!IsEmptyRect(part)) view->drawPageInRect(part, false);
    GraphicsContext::restoreGraphicsState();
    return context->bitmapImageRep();
}

// A graphic that inks outside its bounds, together with an area where that ink must be. The area
// depends on the scale because a shadow of 120 pixels is 120 points away at 1 but 240 points away
// at 0.5.
struct Reach {
    const char* name;
    // Adds the graphic to the page.
    std::function<void(ZNRPage*)> make;
    // Beside the graphic's bounds, where it inks at a scale (page
    // coordinates, y up): shadows fall a number of pixels away.
    std::function<Rect(float scale)> beside;
};

} // namespace

TEST(GraphicDrawingIndex, RedrawsWhatAGraphicInksOutsideItsBounds) {
    Application::sharedApplication();
    // Each graphic's bounds lie around (100..140, 100..130) of a 400 x 300 page.
    const Rect bounds{{100, 100}, {40, 30}};
    // The stroke replaces the fill and lies half outside the bounds: a width of 40 inks 20 points
    // beyond, to x 160, and the area looked at runs from 142 to 154.
    auto stroked = [&](float width) {
        Ref<ZNRGraphic> graphic = filledBox(bounds);
        graphic->setStyles({ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), width, nullptr)});
        return graphic;
    };
    // At scale 1 an offset of 120 puts the shadow at x 220 to 260, at 0.5 at 340 to 380. Both
    // still fit on the page 400 wide.
    auto shadowed = [&](Size offset, float blur) {
        Ref<ZNRGraphic> graphic = filledBox(bounds);
        graphic->setShadow(opaqueShadow(offset, blur).get());
        return graphic;
    };
    const std::vector<Reach> reaches = {
        {"thick stroke", [&](ZNRPage* page) { page->addGraphic(stroked(40).get()); },
         [](float) { return Rect{{142, 104}, {12, 12}}; }},
        {"shadow far right", [&](ZNRPage* page) { page->addGraphic(shadowed({120, 0}, 0).get()); },
         [](float scale) { return Rect{{100 + 120 / scale + 2, 104}, {16, 16}}; }},
        {"blurred shadow below", [&](ZNRPage* page) { page->addGraphic(shadowed({0, -40}, 6).get()); },
         [](float scale) { return Rect{{110, 130 - 40 / scale - 12}, {16, 16}}; }},
        {"turned, stroked and shadowed",
         [&](ZNRPage* page) {
             Ref<ZNRGraphic> graphic = stroked(12);
             graphic->setRotation(45);
             graphic->setShadow(opaqueShadow({45, 0}, 0).get());
             page->addGraphic(graphic.get());
         },
         // From the turned corner's stroke into the shadow.
         [](float scale) { return Rect{{146, 112}, {45 / scale + 20, 12}}; }},
        {"member of a group",
         [&](ZNRPage* page) {
             // The shadow belongs to the member and not to the group, so the group's reach has to
             // include what its members ink. The second member stands far from the area and adds
             // nothing there.
             Ref<ZNRGraphic> member = shadowed({120, 0}, 0);
             Ref<ZNRGraphic> other = filledBox({{20, 20}, {10, 10}});
             page->addGraphic(member.get());
             page->addGraphic(other.get());
             page->groupGraphics({member, other});
         },
         [](float scale) { return Rect{{100 + 120 / scale + 2, 104}, {16, 16}}; }},
        {"text with a shadow",
         [&](ZNRPage* page) {
             Ref<ZNRParagraphText> text = make<ZNRParagraphText>();
             // Keeps the bounds at 80 x 50 when the text is set, so the area's place does not
             // depend on the size of the text.
             text->setAutosizeToText(false);
             text->setBounds({{100, 100}, {80, 50}});
             auto attributes = make<MutableDictionary>();
             attributes->setObjectForKey(Font::fontWithNameSize("DejaVu Sans", 40).get(), NSFontAttributeName);
             // This shadow is an attribute of the text, not the graphic's own, so the reach must
             // also take account of the attributed string.
             auto shadow = make<Shadow>();
             shadow->setShadowOffset({100, 0});
             shadow->setShadowColor(Color::blackColor().get());
             attributes->setObjectForKey(shadow.get(), NSShadowAttributeName);
             text->setAttributedString(AttributedString::with("MM", attributes.get()).get());
             page->addGraphic(text.get());
         },
         [](float scale) { return Rect{{100 + 100 / scale + 4, 100}, {20, 50}}; }},
        {"last cell of a matrix",
         [&](ZNRPage* page) {
             // Cells 20 wide at 100, 120 and 140.
             Ref<ZNRGraphic> prototype = filledBox({{100, 100}, {20, 20}});
             // At scale 1 the third cell, at x 140, casts its shadow from 240 to 260. The first
             // two cells' shadows end at 220 and 240, so ink in the area from 244 to 256 comes
             // from the last cell alone.
             prototype->setShadow(opaqueShadow({100, 0}, 0).get());
             page->addGraphic(prototype.get());
             Ref<ZNRMatrix> matrix = ZNRMatrix::matrixWithGraphic(prototype.get());
             matrix->setNumberOfColumns(3);
             matrix->setDrawsPreview(true);
             page->addGraphic(matrix.get());
         },
         [](float scale) { return Rect{{140 + 100 / scale + 4, 104}, {12, 12}}; }},
    };
    for (const Reach& reach : reaches)
        for (float scale : {1.0f, 0.5f}) {
            SCOPED_TRACE(std::string(reach.name) + " at " + std::to_string(scale));
            // A new document for each graphic and scale keeps one case's ink out of the next.
            Ref<ZNRDocument> document = make<ZNRDocument>();
            ZNRPage* page = document->selectedPage();
            page->setSize({400, 300});
            reach.make(page);
            Ref<ZNRPageView> view = ZNRPageView::pageViewWithPage(page);
            view->setViewScale(scale);
            Ref<BitmapImageRep> whole = drawnPage(view.get(), scale, {});
            const Rect beside = reach.beside(scale);
            // Drawn from the start again, then the area once more, so the two bitmaps differ only
            // by that second pass.
            Ref<BitmapImageRep> redrawn = drawnPage(view.get(), scale, beside);
            const std::uint8_t* a = whole->bitmapData();
            const std::uint8_t* b = redrawn->bitmapData();
            const int bytes = whole->bytesPerRow() * whole->pixelsHigh();
            int inked = 0, differing = 0;
            // The area's own pixels (rows top first): ink is there, and the
            // redraw put back every level of it.
            const int height = whole->pixelsHigh();
            for (int y = int(MinY(beside) * scale); y < int(MaxY(beside) * scale); ++y)
                for (int x = int(MinX(beside) * scale); x < int(MaxX(beside) * scale); ++x)
                    for (int c = 0; c < 3; ++c) {
                        // The area counts y upward but the bitmap's rows start at the top: with
                        // 300 rows, y 104 is row 195. A pixel takes four bytes, and c stops at 2
                        // to leave out the alpha.
                        const std::size_t at = std::size_t(height - 1 - y) * whole->bytesPerRow() + std::size_t(x) * 4 + c;
                        // A level below 200 counts as ink. The shadow's red of 0.8 lies just above
                        // that, but its green and blue of 0.1 lie far below.
                        inked += a[at] < 200;
                        // Differences of up to 8 levels pass, so slight rounding at soft edges is
                        // not taken for lost ink.
                        differing += std::abs(int(a[at]) - int(b[at])) > 8;
                    }
            // Without this, an area placed where nothing is drawn would pass the comparison below
            // with no meaning.
            EXPECT_GT(inked, 0) << "nothing is inked beside the bounds";
            EXPECT_EQ(differing, 0);
            EXPECT_EQ(bytes, redrawn->bytesPerRow() * redrawn->pixelsHigh());
        }
}

// A change of style or shadow, or a zoom, moves how far a graphic reaches:
// the index follows it through the graphic's notices.
TEST(GraphicDrawingIndex, FollowsAGraphicsReachThroughChangesAndZooms) {
    // The graphic ends at x 520 and the area starts at 600, so it must reach 80 points beyond its
    // bounds to be answered.
    IndexedPage p;
    Ref<ZNRGraphic> graphic = p.add({{500, 720}, {20, 20}});
    const Rect right{{600, 725}, {5, 5}};
    auto reaches = [&](Rect area) {
        const ZNRGraphicList found = p.view->graphicsToDrawInRect(area);
        return std::find(found.begin(), found.end(), graphic) != found.end();
    };
    EXPECT_FALSE(reaches(right));
    graphic->setShadow(ZNRSimpleShadow::shadowWithOffsetBlurRadiusInk({60, 0}, 4, nullptr).get());
    EXPECT_FALSE(reaches(right)) << "a shadow 60 points right ends short of 80";
    p.view->setViewScale(0.5f);
    // The shadow itself now lies from about 620 to 640, beyond the area. The area is still met
    // because the drawn box spans the graphic and its shadow together.
    EXPECT_TRUE(reaches(right)) << "at 50 % the shadow falls 120 points right";
    p.view->setViewScale(2);
    // At 200 % the 60 pixels are 30 points, so the shadow ends near 550.
    EXPECT_FALSE(reaches(right));
    // The shadow goes first, so the next answer rests on the stroke alone: 520 + 85 = 605, just
    // past 600.
    graphic->setShadow(nullptr);
    graphic->setStyles({ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), 170, nullptr)});
    EXPECT_TRUE(reaches(right)) << "a stroke 170 wide reaches 85 points out";
    graphic->setStyles({ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), 2, nullptr)});
    // Half of 2 reaches to 521, so the index must also shrink the box again.
    EXPECT_FALSE(reaches(right));
    EXPECT_EQ(names(p.view->graphicsToDrawInRect({{0, 0}, {612, 792}})), names(p.scan({{0, 0}, {612, 792}})));
}
