// How big a document window is and where it stands: the first size and
// place in the room the tool box leaves, the smallest size, resizes with
// Command and Option, the zoom button and fitting the window to the page or
// the document; and the room a toolbar takes.
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/Support/Toolbar+ViewStuff.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/ClipView.h"
#include "appkit/Event.h"
#include "appkit/Screen.h"
#include "appkit/Toolbar.h"
#include "appkit/display/DisplayEvents.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ns;

namespace {

bool inside(Rect frame, Rect room) {
    return frame.origin.x >= room.origin.x && frame.origin.y >= room.origin.y && MaxX(frame) <= MaxX(room) &&
           MaxY(frame) <= MaxY(room);
}

// One screen whose visible frame is `visibleHeight` high, the tool box
// following documents, and untitled documents of letter pages in windows.
class WindowGeometry : public testing::Test {
protected:
    void SetUp() override {
        for (const auto& screen : Screen::screens())
            saved.push_back({screen->frame(), screen->visibleFrame()});
        resetProcessState();
        useScreen(1201);
        QVToolBox::toolBox()->setFollowsDocument(true);
        // The windows measured here show no toolbar; the last test adds one.
        Ref<MutableDictionary> hidden = make<MutableDictionary>();
        hidden->setObjectForKey(Number::withBool(false).get(), "TB Is Shown");
        UserDefaults::standardUserDefaults()->setObjectForKey(hidden.get(), toolbarDefaultsKey);
    }
    void TearDown() override {
        std::vector<Ref<Document>> documents = ZNRDocumentController::sharedDocumentController()->documents();
        for (const auto& document : documents)
            document->close();
        Screen::setScreens(saved);
        UserDefaults::standardUserDefaults()->removeObjectForKey(toolbarDefaultsKey);
    }
    static constexpr const char* toolbarDefaultsKey = "NSToolbar Configuration QuiveraDocumentToolbar";
    static void useScreen(float visibleHeight) {
        Screen::setScreens({{{{0, 0}, {1440, visibleHeight + 22}}, {{0, 0}, {1440, visibleHeight}}}});
    }
    // The room for documents: the visible frame less the tool box's column.
    Rect freeArea() const { return QVToolBox::toolBox()->maximumScreenFrameForWindow(nullptr); }
    ZNRDocumentWindowController* open(int pages = 1) {
        ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
            ZNRDocument::defaultDocumentType(), true);
        EXPECT_TRUE(document);
        if (!document) return nullptr;
        for (int p = 1; p < pages; ++p)
            document->addPage();
        document->setSelectedPageNumber(1);
        // The selection notice a new window queues for when the application idles goes out first.
        harness.runUntilIdle();
        return dynamicCast<ZNRDocumentWindowController>(document->windowControllers().front().get());
    }
    static Size shown(ZNRDocumentWindowController* controller) {
        return controller->scrollView()->contentView()->frame().size;
    }
    // The user drags the resize corner to a content size with the keys held.
    void userResizes(Window* window, Size content, unsigned flags) {
        harness.app()->postEvent(MakeDisplayEvent(DisplayEventSubtype::WindowResized, window,
                                                  {content.width, content.height}, flags)
                                     .get(),
                                 false);
        harness.runUntilIdle();
    }

    AppHarness harness;
    std::vector<Screen::Geometry> saved;
};

TEST_F(WindowGeometry, ANewWindowShowsTheFreeHeightLessAReserveOrThreeQuartersOfThePage) {
    struct Case {
        float visibleHeight;
        float documentHeight;
    } cases[] = {
        {1201, 1072}, // floor(1200 - 128)
        {701, 612},   // floor(0.75 x (792 + 2 x 12))
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "visible height " << c.visibleHeight);
        useScreen(c.visibleHeight);
        ZNRDocumentWindowController* controller = open(4);
        ASSERT_TRUE(controller);
        Window* window = controller->window();
        // Sized again now that the document is taller than the room.
        controller->configureWindowSize(window);
        EXPECT_EQ(shown(controller), (Size{612 + 2 * 12, c.documentHeight}));
        Rect room = freeArea(), frame = window->frame();
        EXPECT_EQ(frame.origin.x,
                  std::max(std::floor((room.size.width - frame.size.width) / 2), room.origin.x));
        EXPECT_EQ(frame.origin.y, room.origin.y + std::floor((room.size.height - frame.size.height) / 2));
        controller->document()->close();
    }
}

TEST_F(WindowGeometry, ANewWindowIsNoLargerThanItsDocumentNorItsRoom) {
    ZNRDocumentWindowController* controller = open(1);
    ASSERT_TRUE(controller);
    EXPECT_EQ(shown(controller), controller->documentView()->frame().size) << "one page shows whole, no more";
    // A screen lower than three quarters of a page: the window still opens wholly on it.
    useScreen(401);
    ZNRDocumentWindowController* low = open(1);
    ASSERT_TRUE(low);
    EXPECT_TRUE(inside(low->window()->frame(), freeArea())) << StringFromRect(low->window()->frame());
    EXPECT_EQ(low->window()->frame().size.height, freeArea().size.height);
}

TEST_F(WindowGeometry, NewWindowsCascadeInsideTheFreeArea) {
    ZNRDocumentWindowController* first = open(1);
    ZNRDocumentWindowController* second = open(1);
    ASSERT_TRUE(first && second);
    Rect a = first->window()->frame(), b = second->window()->frame();
    EXPECT_EQ(b.origin.x, a.origin.x + 21);
    EXPECT_EQ(MaxY(b), MaxY(a) - 23);
    for (Rect frame : {a, b})
        EXPECT_TRUE(inside(frame, freeArea())) << "never under the tool box: " << StringFromRect(frame);
    // With no room left below, the next window starts again at the free area's top left.
    ZNRDocumentWindowController* third = nullptr;
    for (int i = 0; i < 20 && (!third || MaxY(third->window()->frame()) != MaxY(freeArea())); ++i)
        third = open(1);
    ASSERT_TRUE(third);
    EXPECT_EQ(MaxY(third->window()->frame()), MaxY(freeArea()));
    EXPECT_TRUE(inside(third->window()->frame(), freeArea()));
}

TEST_F(WindowGeometry, TheSmallestWindowShowsA144By72DocumentArea) {
    ZNRDocumentWindowController* controller = open(1);
    ASSERT_TRUE(controller);
    userResizes(controller->window(), {20, 20}, 0);
    EXPECT_EQ(shown(controller), (Size{144, 72}));
}

TEST_F(WindowGeometry, ResizingWithCommandStopsAtTheDocumentOrWithShiftAtThePage) {
    ZNRDocumentWindowController* controller = open(3);
    ASSERT_TRUE(controller);
    Window* window = controller->window();
    controller->setDocumentZoomTo(0.25f);
    Size page = controller->maximumPageWindowSize(window), whole = controller->maximumWindowSize(window);
    ASSERT_LT(page.height, whole.height);
    struct Case {
        unsigned flags;
        Size frame;
    } cases[] = {
        {CommandKeyMask, {std::ceil(whole.width), std::ceil(whole.height)}},
        {CommandKeyMask | ShiftKeyMask, {std::ceil(page.width), std::ceil(page.height)}},
        {0, {1000, 1100 + TitleBarHeight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        window->setFrame({{100, 50}, {300, 300}}, false);
        userResizes(window, {1000, 1100}, c.flags);
        EXPECT_EQ(window->frame().size, c.frame);
        EXPECT_EQ(MaxY(window->frame()), 350) << "the top stays";
    }
}

TEST_F(WindowGeometry, EndingAResizeWithOptionZoomsToFitThePageOrWithShiftTheDocument) {
    ZNRDocumentWindowController* controller = open(3);
    ASSERT_TRUE(controller);
    Window* window = controller->window();
    struct Case {
        unsigned flags;
        void (ZNRDocumentWindowController::*fit)();
    } cases[] = {
        {AlternateKeyMask, &ZNRDocumentWindowController::zoomToFitPage},
        {AlternateKeyMask | ShiftKeyMask, &ZNRDocumentWindowController::zoomToFitDocument},
    };
    float width = 500;
    for (const Case& c : cases) {
        controller->setDocumentZoomTo(1);
        userResizes(window, {width += 20, 420}, c.flags);
        float zoomed = controller->documentZoom();
        EXPECT_NE(zoomed, 1.0f);
        controller->setDocumentZoomTo(1);
        (controller->*c.fit)();
        EXPECT_FLOAT_EQ(zoomed, controller->documentZoom()) << "flags " << c.flags;
    }
    controller->setDocumentZoomTo(1);
    userResizes(window, {480, 400}, CommandKeyMask | AlternateKeyMask);
    EXPECT_EQ(controller->documentZoom(), 1.0f) << "Command holds the zoom";
}

TEST_F(WindowGeometry, FittingTheWindowShowsThePageOrTheDocumentWithTheTopLeftKept) {
    ZNRDocumentWindowController* controller = open(2);
    ASSERT_TRUE(controller);
    Window* window = controller->window();
    controller->documentView()->setTileVertically(false);
    controller->setDocumentZoomTo(0.25f);
    ZNRDocumentView* view = controller->documentView();
    Size page = view->rectForPageView(controller->selectedPageView()).size;
    struct Case {
        void (ZNRDocumentWindowController::*fit)(Object*);
        Size shows;
    } cases[] = {
        {&ZNRDocumentWindowController::sizeWindowToPage, {page.width / 4, page.height / 4}},
        {&ZNRDocumentWindowController::sizeWindowToDocument, view->frame().size},
    };
    for (const Case& c : cases) {
        window->setFrame({{200, 100}, {700, 700}}, false);
        (controller->*c.fit)(nullptr);
        EXPECT_EQ(shown(controller), c.shows);
        EXPECT_EQ(window->frame().origin.x, 200);
        EXPECT_EQ(MaxY(window->frame()), 800);
    }
    // A page larger than the screen: as large as the free room on it, the
    // window moved into the room (its foot was under the screen's edge).
    controller->setDocumentZoomTo(8);
    controller->sizeWindowToPage(nullptr);
    EXPECT_EQ(window->frame().size, freeArea().size);
    EXPECT_TRUE(inside(window->frame(), freeArea())) << StringFromRect(window->frame());
}

// A screen 800 high with a dock along its foot: a new window, and one
// fitted to its page as an unlocked sample's is, stand wholly in the room
// between the dock and the menu bar.
TEST_F(WindowGeometry, WindowsStandBetweenTheDockAndTheMenuBar) {
    Screen::setScreens({{{{0, 0}, {1280, 800}}, {{0, 48}, {1280, 730}}}});
    ZNRDocumentWindowController* controller = open(2);
    ASSERT_TRUE(controller);
    Window* window = controller->window();
    EXPECT_TRUE(inside(window->frame(), freeArea())) << "new: " << StringFromRect(window->frame());
    controller->setDocumentZoomTo(1);
    controller->sizeWindowToPage(nullptr);
    EXPECT_TRUE(inside(window->frame(), freeArea())) << "fitted: " << StringFromRect(window->frame());
}

TEST_F(WindowGeometry, TheZoomButtonShowsTheWholeDocumentWithinTheFreeArea) {
    ZNRDocumentWindowController* controller = open(1);
    ASSERT_TRUE(controller);
    Window* window = controller->window();
    controller->setDocumentZoomTo(0.5f);
    Rect user{{300, 200}, {400, 300}};
    window->setFrame(user, false);
    window->performZoom(nullptr);
    EXPECT_EQ(window->frame().size, controller->maximumWindowSize(window));
    EXPECT_EQ(MaxY(window->frame()), MaxY(user)) << "the top edge stays";
    EXPECT_EQ(shown(controller), controller->documentView()->frame().size);
    window->performZoom(nullptr);
    EXPECT_EQ(window->frame(), user) << "a second click gives the user's frame back";

    // Larger than the room and near its right edge: the frame moves into the room, not out of it.
    controller->setDocumentZoomTo(4);
    Rect room = freeArea();
    window->setFrame({{MaxX(room) - 250, room.origin.y + 40}, {200, 200}}, false);
    window->performZoom(nullptr);
    EXPECT_EQ(window->frame().size, room.size);
    EXPECT_TRUE(inside(window->frame(), room)) << StringFromRect(window->frame());
}

TEST_F(WindowGeometry, AShownToolbarAddsItsHeightToEveryWindowSize) {
    ZNRDocumentWindowController* controller = open(1);
    ASSERT_TRUE(controller);
    Window* window = controller->window();
    // The document's own toolbar put aside, this one alone counts.
    window->setToolbar(nullptr);
    Size without = controller->windowSizeForDocumentSize(window, {300, 200});
    Ref<Toolbar> toolbar = Toolbar::toolbarWithIdentifier("WindowGeometry.Toolbar");
    EXPECT_EQ(QVToolbarSize(toolbar.get()), (Size{0, 0})) << "no window yet";
    window->setToolbar(toolbar.get());
    float height = QVToolbarSize(toolbar.get()).height;
    ASSERT_GT(height, 0);
    EXPECT_EQ(controller->windowSizeForDocumentSize(window, {300, 200}),
              (Size{without.width, without.height + height}));
    toolbar->setVisible(false);
    EXPECT_EQ(controller->windowSizeForDocumentSize(window, {300, 200}), without);
    window->setToolbar(nullptr);
}

} // namespace
