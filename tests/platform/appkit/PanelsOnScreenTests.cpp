// Panels open wholly on the screen, and a panel that closes gives the
// keyboard back to the window it took it from.
#include "appkit/Application.h"
#include "appkit/Panel.h"
#include "appkit/Screen.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

ns::Ref<ns::Panel> utilityPanel(ns::Rect contentRect) {
    return ns::Panel::withContentRect(contentRect, ns::TitledWindowMask | ns::ClosableWindowMask | ns::UtilityWindowMask);
}

bool liesWithin(ns::Rect frame, ns::Rect area) {
    return ns::MinX(frame) >= ns::MinX(area) && ns::MaxX(frame) <= ns::MaxX(area) &&
           ns::MinY(frame) >= ns::MinY(area) && ns::MaxY(frame) <= ns::MaxY(area);
}

} // namespace

// Where a document leaves no room beside it, nor above or below a panel
// already there, a utility panel still opens on the screen.
TEST(PanelsOnScreen, APanelWithNoFreePlaceBesideTheDocumentStillOpensOnTheScreen) {
    AppHarness harness; // one screen, visible frame 0 0 1440 878
    const ns::Rect visible = ns::Screen::mainScreen()->visibleFrame();
    harness.showWindow(ns::MakeRect(0, 0, 1400, 850));
    auto inspector = utilityPanel(ns::MakeRect(0, 0, 300, 700));
    inspector->setFrameAutosaveName("Test Inspector");
    inspector->orderFront(nullptr);
    EXPECT_TRUE(liesWithin(inspector->frame(), visible));
    auto palette = utilityPanel(ns::MakeRect(0, 0, 320, 400));
    palette->setFrameAutosaveName("Test Palette");
    palette->orderFront(nullptr);
    EXPECT_TRUE(liesWithin(palette->frame(), visible));
}

TEST(PanelsOnScreen, AClosedPanelGivesTheKeyboardBackToTheWindowThatHadIt) {
    AppHarness harness;
    ns::Application* app = harness.app();
    auto document = harness.showWindow(ns::MakeRect(0, 0, 400, 300));
    auto browser = utilityPanel(ns::MakeRect(500, 100, 300, 300));
    browser->setFloatingPanel(true);
    browser->makeKeyAndOrderFront(nullptr);
    ASSERT_EQ(app->keyWindow(), browser.get());

    // A panel opened over the browser, then closed: the browser has the keyboard again.
    auto savePanel = utilityPanel(ns::MakeRect(100, 100, 300, 200));
    savePanel->makeKeyAndOrderFront(nullptr);
    ASSERT_EQ(app->keyWindow(), savePanel.get());
    savePanel->close();
    EXPECT_EQ(app->keyWindow(), browser.get());
    EXPECT_EQ(app->mainWindow(), document.get());

    // Opened over the document, it gives it back to the document.
    document->makeKeyAndOrderFront(nullptr);
    savePanel->makeKeyAndOrderFront(nullptr);
    savePanel->orderOut(nullptr);
    EXPECT_EQ(app->keyWindow(), document.get());

    // The window that had it gone meanwhile: the main window takes it.
    browser->makeKeyAndOrderFront(nullptr);
    savePanel->makeKeyAndOrderFront(nullptr);
    browser->orderOut(nullptr);
    savePanel->close();
    EXPECT_EQ(app->keyWindow(), document.get());
}
