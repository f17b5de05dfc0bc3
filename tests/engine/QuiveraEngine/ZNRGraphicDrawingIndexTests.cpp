// The page view's index of what a redraw draws: after each edit of a page,
// the index's answer for a set of areas equals a plain scan of every graphic.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Color.h"
#include "foundation/runloop/UndoManager.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace ns;

namespace {

struct IndexedPage {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    Ref<ZNRPageView> view = ZNRPageView::pageViewWithPage(page);
    std::vector<Ref<ZNRGraphic>> made;

    IndexedPage() {
        // A row of graphics across the page, a column down it, and one big one.
        for (int i = 0; i < 12; ++i) add({{float(i) * 50, 100}, {30, 20}});
        for (int i = 0; i < 12; ++i) add({{300, float(i) * 60}, {25, 40}});
        add({{50, 400}, {400, 300}});
    }
    Ref<ZNRGraphic> add(Rect bounds) {
        Ref<ZNRGraphic> graphic = make<ZNRRectangle>();
        graphic->setBounds(bounds);
        graphic->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::blackColor().get())});
        page->addGraphic(graphic.get());
        made.push_back(graphic);
        return graphic;
    }
    // What drawing looked at before it had an index: every graphic of every
    // layer, in order, whose grown box meets the area.
    ZNRGraphicList scan(Rect rect) const {
        ZNRGraphicList found;
        for (const auto& layer : page->layers())
            for (const auto& graphic : layer->graphics())
                if (IntersectsRect(InsetRect(view->baseBoundingBoxForGraphic(graphic.get()), -64, -64), rect))
                    found.push_back(graphic);
        return found;
    }
};

std::vector<std::string> names(const ZNRGraphicList& graphics) {
    std::vector<std::string> out;
    for (const auto& graphic : graphics) out.push_back(std::to_string(reinterpret_cast<std::uintptr_t>(graphic.get())));
    return out;
}

struct Edit {
    const char* name;
    std::function<void(IndexedPage&)> apply;
};

} // namespace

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
             p.made[5]->setStyles({ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), 150, nullptr)});
         }},
        {"turn", [](IndexedPage& p) { p.made[14]->setRotation(45); }},
        {"remove", [](IndexedPage& p) { p.page->removeGraphic(p.made[7].get()); }},
        {"bring to front", [](IndexedPage& p) { p.page->selectedLayer()->bringGraphicsToFront({p.made[1]}); }},
        {"send to back", [](IndexedPage& p) { p.page->selectedLayer()->sendGraphicsToBack({p.made[24]}); }},
        {"group, then move a member",
         [](IndexedPage& p) {
             p.page->groupGraphics({p.made[8], p.made[9], p.made[10]});
             p.made[9]->setBounds({{100, 600}, {30, 20}});
         }},
        {"into a new layer above",
         [](IndexedPage& p) {
             ZNRLayer* layer = p.page->addNewLayer();
             p.page->moveGraphicsToLayer({p.made[2], p.made[16]}, layer);
         }},
        {"undo the last edits",
         [](IndexedPage& p) {
             UndoManager* undo = p.document->undoManager();
             while (undo->groupingLevel() > 0) undo->endUndoGrouping();
             undo->undo();
         }},
    };
    const std::vector<Rect> areas = {
        {{0, 0}, {612, 792}}, {{0, 90}, {60, 30}},   {{290, 0}, {40, 800}}, {{500, 0}, {112, 120}},
        {{-500, -500}, {100, 100}}, {{100, 550}, {50, 80}}, {{305, 305}, {1, 1}}, {{0, 0}, {0, 0}},
    };
    IndexedPage p;
    for (const Edit& edit : edits) {
        edit.apply(p);
        for (const Rect& area : areas)
            EXPECT_EQ(names(p.view->graphicsToDrawInRect(area)), names(p.scan(area)))
                << edit.name << " in " << area.origin.x << "," << area.origin.y << " " << area.size.width << "x"
                << area.size.height;
    }
}

TEST(GraphicDrawingIndex, FollowsTheViewToAnotherPage) {
    IndexedPage p;
    const Rect everywhere{{-1000, -1000}, {3000, 3000}};
    EXPECT_EQ(p.view->graphicsToDrawInRect(everywhere).size(), p.made.size());
    ZNRPage* other = p.document->addPage();
    Ref<ZNRGraphic> lone = make<ZNRRectangle>();
    lone->setBounds({{10, 10}, {10, 10}});
    other->addGraphic(lone.get());
    p.view->setPage(other);
    EXPECT_EQ(names(p.view->graphicsToDrawInRect(everywhere)), names({lone}));
}
