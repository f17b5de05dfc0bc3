// The page editor on the real display: a click on a page selects it, and a
// right click on a selected graphic opens the page's context menu.
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Color.h"
#include "appkit/Menu.h"
#include "appkit/display/MenuWindow.h"
#include "tools/display_fixture.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace ns;

namespace {

class PageEditorOnDisplay : public DisplayFixture {};

TEST_F(PageEditorOnDisplay, AClickSelectsAPageAndARightClickOpensTheContextMenu) {
    ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* second = document->addPage();
    document->setSelectedPage(document->firstPage());
    Ref<ZNRGraphic> graphic = make<ZNRRectangle>();
    graphic->setBounds({{150, 300}, {300, 200}});
    graphic->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::blueColor().get())});
    second->addGraphic(graphic.get());
    // Side by side at a quarter: both pages fit the window.
    Ref<ZNRDocumentView> documentView = ZNRDocumentView::documentViewWithDocument(document.get(), false);
    documentView->setViewScale(0.25f);
    ns::Window* window = showWindow({documentView.get()});
    auto* view = dynamicCast<ZNRPageEditorView>(documentView->pageViews().at(1).get());
    ASSERT_NE(view, nullptr);
    pumpFor(0.2);

    auto [x, y] = onScreen(view->convertPointToView({300, 400}, nullptr));
    client_->moveTo(x, y);
    client_->click(1);
    ASSERT_TRUE(pumpUntil([&] { return document->selectedPage() == second; }))
        << "the click selected no page";
    EXPECT_EQ(window->firstResponder(), view);

    second->setSelectedGraphic(graphic.get());
    pumpFor(0.2);
    // The menu is tracked inside the press: a second hand looks at it, keeps
    // a picture of it and closes it with Escape.
    std::size_t windowsBefore = client_->viewableWindows().size();
    std::atomic<bool> opened = false, done = false;
    std::thread user([&] {
        xvfb::Client hand(server_.name());
        for (int tries = 0; tries < 300 && !opened; ++tries) {
            opened = hand.viewableWindows().size() > windowsBefore;
            if (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (const char* path = std::getenv("QUIVERA_PAGE_EDITOR_SCREENSHOT"); path && opened) {
            std::string error;
            if (!hand.saveScreenshot(path, &error)) ADD_FAILURE() << error;
        }
        hand.tap("Escape");
        done = true;
    });
    client_->click(3);
    bool ended = pumpUntil([&] { return done && TrackedMenuWindow() == nullptr; }, 10);
    user.join();
    EXPECT_TRUE(opened) << "no context menu appeared";
    EXPECT_TRUE(ended) << "the context menu stayed open";
    auto* shown = dynamicCast<Menu>(view->menuForEvent(nullptr));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title(), "Page Context Menu");
    ZNRDocumentView::setPageViewClass(ZNRPageView::classObject());
}

} // namespace
