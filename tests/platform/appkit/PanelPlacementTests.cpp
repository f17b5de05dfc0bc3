// Where a panel first appears: centred, cascaded from the panel before it,
// kept on the screen, and left alone where someone placed it.
#include "appkit/FontPanel.h"
#include "appkit/Panel.h"
#include "appkit/Screen.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

constexpr ns::Rect screenFrame{{0, 0}, {800, 600}};
constexpr ns::Rect visibleFrame{{0, 0}, {800, 578}};

ns::Ref<ns::Panel> panelOfSize(float width, float height, ns::Point origin = {0, 0}) {
    return ns::Panel::withContentRect({origin, {width, height}}, ns::TitledWindowMask);
}

bool onScreen(ns::Rect frame) {
    return ns::MinX(frame) >= ns::MinX(visibleFrame) && ns::MaxX(frame) <= ns::MaxX(visibleFrame) &&
           ns::MaxY(frame) <= ns::MaxY(visibleFrame) && ns::MinY(frame) >= ns::MinY(visibleFrame);
}

class PanelPlacement : public testing::Test {
protected:
    void SetUp() override { ns::Screen::setScreens({{screenFrame, visibleFrame}}); }
    AppHarness harness_;
};

TEST_F(PanelPlacement, TheFirstPanelIsCentredAndTheNextCascadeFromIt) {
    ns::Ref<ns::Panel> first = panelOfSize(200, 100);
    first->orderFront(nullptr);
    // Centred across, a third of the free height above the middle's bottom.
    EXPECT_EQ(first->frame(), ns::MakeRect(300, 304, 200, 122));

    ns::Ref<ns::Panel> second = panelOfSize(200, 100);
    second->orderFront(nullptr);
    EXPECT_EQ(second->frame().origin.x, ns::MinX(first->frame()) + ns::TitleBarHeight);
    EXPECT_EQ(ns::MaxY(second->frame()), ns::MaxY(first->frame()) - ns::TitleBarHeight);

    // Once the panel it would cascade from is gone, the next is centred again.
    second->orderOut(nullptr);
    ns::Ref<ns::Panel> third = panelOfSize(200, 100);
    third->orderFront(nullptr);
    EXPECT_EQ(third->frame(), ns::MakeRect(300, 304, 200, 122));
}

TEST_F(PanelPlacement, PanelsStayOnTheScreenHoweverManyOpen) {
    std::vector<ns::Ref<ns::Panel>> panels;
    for (int i = 0; i < 30; ++i) {
        panels.push_back(panelOfSize(300, 200));
        panels.back()->orderFront(nullptr);
        EXPECT_TRUE(onScreen(panels.back()->frame()))
            << i << ": " << ns::StringFromRect(panels.back()->frame());
    }
    // No two panels in a row share a place.
    for (std::size_t i = 1; i < panels.size(); ++i)
        EXPECT_NE(panels[i]->frame().origin, panels[i - 1]->frame().origin) << i;

    // Taller than the screen: its title bar stays reachable.
    ns::Ref<ns::Panel> tall = panelOfSize(200, 900);
    tall->orderFront(nullptr);
    EXPECT_LE(ns::MaxY(tall->frame()), ns::MaxY(visibleFrame));
}

// The font panel is made at the origin and grows downward by its accessory
// view: that is no place anyone chose, so it is placed like the others.
TEST_F(PanelPlacement, APanelThatGrewDownwardFromTheOriginIsPlacedToo) {
    ns::FontPanel* fonts = ns::FontPanel::sharedFontPanel();
    ns::Ref<ns::View> accessory = ns::make<ns::View>(ns::MakeRect(0, 0, 200, 40));
    fonts->setAccessoryView(accessory.get());
    ASSERT_LT(fonts->frame().origin.y, 0) << "the accessory view no longer grows the panel downward";
    fonts->orderFront(nullptr);
    EXPECT_TRUE(onScreen(fonts->frame())) << ns::StringFromRect(fonts->frame());
    EXPECT_GT(fonts->frame().origin.x, 0);
}

TEST_F(PanelPlacement, APanelSomeonePlacedStaysWhereItWasPut) {
    ns::Ref<ns::Panel> given = panelOfSize(200, 100, {40, 50});
    given->orderFront(nullptr);
    EXPECT_EQ(given->frame().origin, (ns::Point{40, 50}));

    ns::Ref<ns::Panel> saved = panelOfSize(200, 100);
    ASSERT_TRUE(saved->setFrameFromString("120 130 200 122 0 0 800 578"));
    saved->orderFront(nullptr);
    EXPECT_EQ(saved->frame().origin, (ns::Point{120, 130}));

    // Placed once: shown again after the user moved it, it keeps the new place.
    ns::Ref<ns::Panel> moved = panelOfSize(200, 100);
    moved->orderFront(nullptr);
    moved->setFrameOrigin({0, 0});
    moved->orderOut(nullptr);
    moved->orderFront(nullptr);
    EXPECT_EQ(moved->frame().origin, (ns::Point{0, 0}));
}

// A utility panel serves the main window, yet covers no other document
// window either: with two documents side by side it goes beyond both.
TEST_F(PanelPlacement, AUtilityPanelCoversNoDocumentWindow) {
    ns::Screen::setScreens({{{{0, 0}, {1600, 1000}}, {{0, 0}, {1600, 978}}}});
    ns::Ref<ns::Window> main =
        ns::Window::withContentRect({{60, 100}, {680, 850}}, ns::TitledWindowMask | ns::ResizableWindowMask);
    ns::Ref<ns::Window> beside =
        ns::Window::withContentRect({{748, 200}, {500, 750}}, ns::TitledWindowMask | ns::ResizableWindowMask);
    beside->orderFront(nullptr);
    main->makeKeyAndOrderFront(nullptr);
    ns::Ref<ns::Panel> inspector = panelOfSize(250, 600);
    inspector->setFrameAutosaveName("PanelPlacementInspector");
    inspector->orderFront(nullptr);
    for (ns::Window* document : {main.get(), beside.get()})
        EXPECT_TRUE(ns::IsEmptyRect(ns::IntersectionRect(inspector->frame(), document->frame())))
            << ns::StringFromRect(inspector->frame()) << " covers " << ns::StringFromRect(document->frame());
    EXPECT_GE(ns::MinX(inspector->frame()), ns::MaxX(beside->frame()));
}

} // namespace
