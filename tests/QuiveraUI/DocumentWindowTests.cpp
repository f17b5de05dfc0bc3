// Document windows as the engine's documents open in them: the saved zoom,
// scroll point and frame restored in that order and written back when the
// document is saved, sample documents, the document-selected notification,
// the rulers' commands and the export of graphics.
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/window/QVDocumentScroller.h"
#include "QuiveraUI/documents/window/QVDocumentWindow.h"
#include "QuiveraUI/documents/window/ZNRDocument+UIWindowController.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/QVShapeTool.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/MenuItem.h"
#include "appkit/SavePanel.h"
#include "appkit/Screen.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Data.h"
#include "support/AppHarness.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

using namespace ns;

namespace {

// Documents written by the engine, as the sample maker writes them, and
// opened in windows through the shared document controller.
class DocumentWindows : public testing::Test {
protected:
    // Returns the path even when the write failed, since the failure is only recorded; the later
    // open then records its own. `pages` counts the page a new document already has, so the loop
    // adds pages - 1: 3 asks for two more, 1 for none.
    std::string write(const std::string& name, int pages,
                      const std::function<void(ZNRDocument*)>& setUp = {}) {
        std::string path = folder.path() + "/" + name;
        // A name may hold folders, as "Extras.qvui/Contents/Resources/Plug-in Sample.qvdoc" does,
        // and these must exist before the package is written.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Ref<ZNRDocument> document = make<ZNRDocument>();
        for (int p = 1; p < pages; ++p)
            document->addPage();
        // Each page gets one rectangle of 120 by 80 at 72, 72, so a test that selects graphics, or
        // counts them before adding its own, starts from one per page.
        for (const auto& page : document->pages()) {
            Ref<ZNRRectangle> rectangle = make<ZNRRectangle>();
            rectangle->setBounds(Rect{{72, 72}, {120, 80}});
            page->addGraphic(rectangle.get());
        }
        // Runs after the pages and rectangles are in place and before the write, so whatever it
        // sets on the document goes into the package. An empty function, the default, is skipped.
        if (setUp) setUp(document.get());
        std::string error;
        EXPECT_TRUE(ZNRDocumentPackage::write(document.get(), path, &error)) << error;
        return path;
    }
    // Returns null after recording the reason when the file does not open. The pointer is not
    // owned here: callers use it only while the document is open, and TearDown closes what a test
    // leaves behind.
    ZNRDocument* open(const std::string& path) {
        ZNRDocument* document =
            ZNRDocumentController::sharedDocumentController()->openDocumentWithContentsOfFile(path, true);
        EXPECT_TRUE(document) << ZNRDocumentController::sharedDocumentController()->lastOpenError();
        return document;
    }
    // Takes what open() returned without a check: a null document, an index past the last window
    // and a controller of another class all give null, so a single ASSERT_TRUE on the result
    // covers every case. Index 1 is the second window of the same document.
    static ZNRDocumentWindowController* controllerOf(ZNRDocument* document, std::size_t index = 0) {
        if (!document || document->windowControllers().size() <= index) return nullptr;
        return dynamicCast<ZNRDocumentWindowController>(document->windowControllers()[index].get());
    }
    // Works on its own list of references, so the loop holds even if closing a document changes
    // the controller's list. It runs before the members go, while the harness and the scratch
    // folder still exist.
    void TearDown() override {
        std::vector<Ref<Document>> documents = ZNRDocumentController::sharedDocumentController()->documents();
        for (const auto& document : documents)
            document->close();
    }

    // Declared before the folder, so it is built first and destroyed last.
    AppHarness harness;
    ScratchFolder folder;
};

// The frame string a window of that frame saves.
std::string savedFrame(Rect frame) {
    Ref<Window> window = Window::withContentRect(frame, TitledWindowMask, BackingStoreType::Buffered, true);
    // The window was made with `frame` as its content rectangle, and the title bar makes its outer
    // frame taller than that. Setting the frame again makes the saved string describe exactly the
    // given rectangle.
    window->setFrame(frame, false);
    return window->stringWithSavedFrame();
}

TEST_F(DocumentWindows, TheSavedStateIsRestoredZoomFirstThenScrollThenFrame) {
    // Stands for a saved coordinate that is not a number. The zoom saved beside it must still be
    // restored, so that case expects 250 percent and leaves the scroll point unchecked.
    const float nan = std::nanf("");
    struct Case {
        float zoom;
        Point scroll;
        // A usable zoom is multiplied by 100, so 2.5 gives 250. Zero and -3 are no zoom and fall
        // back to 100; 1000 would be 100000 percent and is held at 6400, a factor of 64.
        unsigned percentage;
        // True where the saved point must come back exactly. False means only that the scroll
        // point is not compared, not that it has to be zero.
        bool scrolled;
    } cases[] = {
        {0, {0, 0}, 100, false},       // no zoom saved
        {2.5f, {300, 900}, 250, true}, // the scroll point is where the saved zoom put it
        {2.5f, {nan, 900}, 250, false}, {-3, {0, 0}, 100, false},
        {1000, {0, 0}, 6400, false}, // within the limits
    };
    Rect frame{{60, 80}, {500, 420}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " scroll " << StringFromPoint(c.scroll));
        // Two cases share the zoom 2.5 and documents stay open until TearDown, so the scrolled
        // case has an s added to its path; otherwise it and the next case would use the same one.
        std::string path =
            write(format("Saved %@.qvdoc", c.zoom) + (c.scrolled ? "s" : ""), 3, [&](ZNRDocument* d) {
                d->setMainWindowZoom(c.zoom);
                d->setMainWindowScroll(c.scroll);
                d->setMainWindowFrame(savedFrame(frame));
            });
        ZNRDocumentWindowController* controller = controllerOf(open(path));
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->documentZoomPercentage(), c.percentage);
        // The comparison is exact, so a scroll point set before the zoom and then moved by it
        // would be noticed here.
        if (c.scrolled) {
            EXPECT_EQ(controller->documentScroll(), c.scroll);
        }
        // Applied last, the saved frame wins over the size the window was given.
        EXPECT_EQ(controller->window()->frame(), frame);
    }
}

TEST_F(DocumentWindows, AWindowWithASavedFrameIsNotCascaded) {
    Rect frame{{60, 80}, {500, 420}};
    std::string path =
        write("Framed.qvdoc", 1, [&](ZNRDocument* d) { d->setMainWindowFrame(savedFrame(frame)); });
    ZNRDocumentWindowController* controller = controllerOf(open(path));
    ASSERT_TRUE(controller);
    auto* window = dynamicCast<QVDocumentWindow>(controller->window());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->frame(), frame);
    // An ordinary window would move its top left corner to the point and answer one shifted for
    // the next window. This one hands the point back unchanged and, as the next line checks, stays
    // where it is.
    EXPECT_EQ(window->cascadeTopLeftFromPoint({300, 500}), (Point{300, 500}));
    EXPECT_EQ(window->frame(), frame);
}

TEST_F(DocumentWindows, ASavedDocumentReopensAsItWasLeftTilingIncluded) {
    std::string path = write("Round Trip.qvdoc", 4);
    ZNRDocument* document = open(path);
    ZNRDocumentWindowController* controller = controllerOf(document);
    ASSERT_TRUE(controller);
    // New windows tile top to bottom, so false is the value that proves the tiling was read from
    // the file. It is set before the zoom and the scroll point because it changes the layout these
    // apply to.
    controller->documentView()->setTileVertically(false);
    controller->setDocumentZoomPercentage(150);
    controller->setDocumentScrollTo({400, 60});
    // Read back instead of assuming 400, 60, as the view may hold a requested point within its
    // limits. What counts is that the reopened window shows the point this window really had.
    Point scroll = controller->documentScroll();
    Rect frame{{30, 40}, {640, 480}};
    controller->window()->setFrame(frame, false);
    std::string error;
    // The first document is still open under its own path, so the state goes into a second package
    // and has to be read from there into a new window.
    std::string copy = folder.path() + "/Round Trip Copy.qvdoc";
    ASSERT_TRUE(ZNRDocumentPackage::write(document, copy, &error)) << error;

    ZNRDocumentWindowController* reopened = controllerOf(open(copy));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->documentZoomPercentage(), 150u);
    EXPECT_EQ(reopened->documentScroll(), scroll);
    EXPECT_EQ(reopened->window()->frame(), frame);
    EXPECT_FALSE(reopened->documentView()->tileVertically());
}

TEST_F(DocumentWindows, WithoutAWindowTheArchiveGetsTheEmptyStateAndTheTilingPreference) {
    // Made directly and not through the document controller, so it has no window controller to ask
    // and the functions below must answer with their fallbacks: an empty frame, a zero point, a
    // zoom of 1 and the tiling preference.
    Ref<ZNRDocument> document = make<ZNRDocument>();
    EXPECT_EQ(ZNRDocumentMainWindowFrame(document.get()), "");
    EXPECT_EQ(ZNRDocumentMainWindowScroll(document.get()), (Point{0, 0}));
    EXPECT_EQ(ZNRDocumentMainWindowZoom(document.get()), 1.0f);
    // Registered by the framework with YES: new windows tile top to bottom.
    EXPECT_TRUE(ZNRDocumentMainWindowTileVertically(document.get()));
    EXPECT_TRUE(ZNRNewDocumentTilePagesVerticallyPreference());
    // The selectors answer the live state; the saved state stays the engine's.
    document->setMainWindowZoom(3);
    // With no window the live zoom stays 1 although 3 was just saved, while initialWindowZoom
    // answers the saved 3. Mixing the two up would make both lines fail.
    EXPECT_EQ(fromObject<float>(document->performSelector("mainWindowZoom").get()), 1.0f);
    EXPECT_EQ(fromObject<float>(document->performSelector("initialWindowZoom").get()), 3.0f);
}

TEST_F(DocumentWindows, DocumentsShippedWithTheProgramOrAPlugInAreSamples) {
    std::string inPlugIn = write("Extras.qvui/Contents/Resources/Plug-in Sample.qvdoc", 1);
    std::string plain = write("Mine.qvdoc", 1);
    std::string inProgram = Bundle::mainBundle()->bundlePath() + "/Resources/SampleDocuments/Welcome.qvdoc";
    // Checked first, so that a sample absent from the bundle stops the test here and is not taken
    // for a wrong answer about samples.
    ASSERT_TRUE(std::filesystem::exists(inProgram));
    // A folder whose name only begins like the program's is not the program's.
    std::string besideFolder = Bundle::mainBundle()->bundlePath() + " 2";
    std::filesystem::create_directories(besideFolder);
    std::string besideProgram = besideFolder + "/Beside.qvdoc";
    std::filesystem::copy(plain, besideProgram, std::filesystem::copy_options::recursive);
    for (auto [path, sample] :
         {std::pair{inPlugIn, true}, {plain, false}, {inProgram, true}, {besideProgram, false}}) {
        ZNRDocument* document = open(path);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->isSampleDocument(), sample) << path;
    }
    // This folder lies beside the program and not in the scratch folder, so the test clears it
    // away itself.
    std::filesystem::remove_all(besideFolder);
    // An untitled document has no file and therefore no folder that could make it a sample.
    ZNRDocument* untitled = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
        ZNRDocument::defaultDocumentType(), true);
    ASSERT_TRUE(untitled);
    EXPECT_FALSE(untitled->isSampleDocument());
}

TEST_F(DocumentWindows, AnUnlockedSampleOpensOnItsFirstPageAtAZoomForTheScreen) {
    std::string path = Bundle::mainBundle()->bundlePath() + "/Resources/SampleDocuments/Poster.qvdoc";
    // Room 1000 high gives 100 percent and room 900 high gives 75. The height at which the zoom
    // changes lies somewhere between and is not pinned down here.
    for (auto [height, percentage] : {std::pair{1000.0f, 100u}, {900.0f, 75u}}) {
        Screen::setScreens({{Rect{{0, 0}, {1440, height + 22}}, Rect{{0, 0}, {1440, height}}}});
        ZNRDocument* document = open(path);
        ZNRDocumentWindowController* controller = controllerOf(document);
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->documentZoomPercentage(), percentage);
        EXPECT_EQ(document->selectedPageNumber(), 1u);
        // The window is sized to the page: all of it across.
        ZNRDocumentView* view = controller->documentView();
        // Both this rectangle and visibleRect are in the document view's own coordinates, so the
        // widths compare directly at either zoom. The tolerance of 1 allows for a window size
        // rounded to whole points.
        Rect page = view->rectForPageView(controller->selectedPageView());
        EXPECT_NEAR(view->visibleRect().size.width, page.size.width, 1.0f);
        EXPECT_FALSE(document->undoManager()->canUndo()) << "laying out a sample is no undoable step";
        // Closed within the loop so that the next pass opens the same path afresh and lays it out
        // for the other screen height.
        document->close();
    }
}

TEST_F(DocumentWindows, ALockedSampleOpensInTheScreensTopCornerAwayFromTheDock) {
    // Starts 40 above the screen's foot and ends at 900, below the 22 left for the menu bar. The
    // window's top edge must therefore be at 900, not at the frame's 922.
    Rect visible{{0, 40}, {1400, 860}};
    Screen::setScreens({{Rect{{0, 0}, {1400, 922}}, visible}});
    // The path inside a .qvui folder makes this a sample, and the lock is what sets it apart from
    // the samples fitted to the screen: its saved zoom of 2 is kept, hence the 200 percent below.
    std::string path = write("Locked.qvui/Contents/Resources/Locked.qvdoc", 1, [](ZNRDocument* d) {
        d->setLocked(true);
        d->setMainWindowZoom(2);
    });
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    // The empty string stands for no orientation entry at all. "RIGHT" in capitals shows that the
    // comparison ignores case.
    for (const char* dock : {"", "bottom", "RIGHT"}) {
        SCOPED_TRACE(dock);
        Ref<MutableDictionary> domain = make<MutableDictionary>();
        if (*dock) domain->setObjectForKey(String::with(dock).get(), "orientation");
        // Replaces the whole domain, so nothing is left from the pass before. It must come before
        // the open, since the window's corner is chosen while the document opens.
        defaults->setPersistentDomainForName(domain.get(), "com.apple.dock");
        ZNRDocument* document = open(path);
        ZNRDocumentWindowController* controller = controllerOf(document);
        ASSERT_TRUE(controller);
        Rect frame = controller->window()->frame();
        EXPECT_EQ(frame.origin.y + frame.size.height, visible.origin.y + visible.size.height);
        // The window goes to the right corner, its left edge at 1400 less its width, unless the
        // dock is on the right; then it goes to the left corner, at 0.
        EXPECT_EQ(frame.origin.x, std::string(dock) == "RIGHT"
                                      ? visible.origin.x
                                      : visible.origin.x + visible.size.width - frame.size.width);
        EXPECT_EQ(controller->documentZoomPercentage(), 200u);
        document->close();
    }
    // Taken out again so that no later test finds a dock orientation left over.
    defaults->removePersistentDomainForName("com.apple.dock");
}

TEST_F(DocumentWindows, ZoomingInKeepsTheSelectionInTheMiddleAndZoomingOutKeepsTheMiddle) {
    ZNRDocument* document = open(write("Selection.qvdoc", 2));
    ZNRDocumentWindowController* controller = controllerOf(document);
    ASSERT_TRUE(controller);
    ZNRDocumentView* view = controller->documentView();
    // Asks the view anew at each call, so it gives the middle shown at that moment, in the
    // document view's coordinates.
    auto middleShown = [&] {
        Rect shown = view->visibleRect();
        return Point{shown.origin.x + shown.size.width / 2, shown.origin.y + shown.size.height / 2};
    };
    // The first page: far enough from the document's ends that nothing is held back.
    document->setSelectedPageNumber(1);
    ZNRPage* page = document->selectedPage();
    ZNRPageView* pageView = controller->selectedPageView();
    // Selects the page's one rectangle. Zooming in centres on the selection, so without one there
    // would be no box to aim at.
    page->setSelectedGraphics(page->allGraphics());
    // Measured before the zoom and compared after it. This works because the document view's
    // coordinates do not scale with the zoom; only the part of them that is visible shrinks.
    Rect box =
        view->convertRectFromView(pageView->baseBoundingBoxForGraphics(page->selectedGraphics()), pageView);
    controller->setDocumentZoomPercentage(400);
    Point middle = middleShown();
    EXPECT_NEAR(middle.x, box.origin.x + box.size.width / 2, 1.0f);
    EXPECT_NEAR(middle.y, box.origin.y + box.size.height / 2, 1.0f);
    // Compared with the middle that zooming in left behind, and not with the selection's box.
    controller->zoomOut();
    Point after = middleShown();
    EXPECT_NEAR(after.x, middle.x, 1.0f);
    EXPECT_NEAR(after.y, middle.y, 1.0f);
}

TEST_F(DocumentWindows, EverySelectionAndDeselectionIsPostedOnceInOrderWhenIdle) {
    // Holds the object of each notice in the order of arrival: the document when it is selected,
    // null when none is. The pointers are only compared, never followed.
    std::vector<Object*> posted;
    Ref<Object> observer = make<Object>();
    NotificationCenter::defaultCenter()->addObserver(observer.get(), ZNRDocumentDidBecomeSelectedNotification,
                                                     nullptr,
                                                     [&](Notification* n) { posted.push_back(n->object()); });
    ZNRDocument* document = open(write("Two Windows.qvdoc", 2));
    ASSERT_TRUE(document);
    EXPECT_TRUE(posted.empty()) << "posted before the run loop was idle";
    harness.runUntilIdle();
    // Must stop the test when nothing came, because back() on an empty vector is undefined.
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back(), document);
    posted.clear();

    // Sent by selector, as a menu command would be, and opens a second window on the same document
    // rather than a second document.
    document->performSelector("newDocumentWindow:", nullptr);
    ASSERT_EQ(document->windowControllers().size(), 2u);
    ZNRDocumentWindowController* second = controllerOf(document, 1);
    EXPECT_EQ(second->documentZoomPercentage(), 100u);
    // The run loop is not allowed to idle between building and closing, so both notices wait
    // together. One replacing the other would show in the counts below.
    second->window()->close();
    harness.runUntilIdle();
    // Built (the document), then closed (none), each once and in that order.
    // The first window becoming main again then selects the document anew.
    auto closed = std::find(posted.begin(), posted.end(), nullptr);
    ASSERT_NE(closed, posted.end());
    EXPECT_GT(closed - posted.begin(), 0) << "the second window's document came first";
    EXPECT_EQ(std::count(posted.begin(), posted.end(), nullptr), 1);
    // Everything that is not the single null must be the document. For document, null, document
    // the size is 3 and the count is 2.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), document), static_cast<long>(posted.size()) - 1);
    EXPECT_EQ(document->windowControllers().size(), 1u);
    NotificationCenter::defaultCenter()->removeObserver(observer.get());
}

TEST_F(DocumentWindows, TheRulerCommandsSwitchWhichRulerShows) {
    ZNRDocumentWindowController* controller = controllerOf(
        open(write("Rulers.qvdoc", 1, [](ZNRDocument* d) { d->setMeasurementUnitName("Millimeters"); })));
    ASSERT_TRUE(controller);
    ScrollView* rulers = controller->scrollView();
    EXPECT_EQ(rulers->horizontalRulerView()->measurementUnits(), "Millimeters");
    EXPECT_EQ(rulers->verticalRulerView()->measurementUnits(), "Millimeters");
    // A ruler shows only when `visible` and its own flag are both true; with `visible` false the
    // two flags are merely kept.
    struct State {
        bool visible, horizontal, vertical;
    };
    auto state = [&] {
        return State{rulers->rulersVisible(), rulers->hasHorizontalRuler(), rulers->hasVerticalRuler()};
    };
    // With the rulers hidden, a command shows its own ruler alone: both flags set and vertical
    // toggled gives vertical only. With the rulers visible, it adds its ruler if absent and
    // removes it if the other one remains. If its ruler is the only one, `visible` goes off and
    // the flag stays, so true, false, true becomes false, false, true.
    struct Step {
        State before;
        bool vertical; // the command toggles the vertical ruler, else the horizontal one
        State after;
    } steps[] = {
        {{false, true, true}, true, {true, false, true}},  {{true, false, true}, true, {false, false, true}},
        {{false, true, true}, false, {true, true, false}}, {{true, true, false}, false, {false, true, false}},
        {{true, true, true}, true, {true, true, false}},   {{true, true, false}, true, {true, true, true}},
        {{true, true, true}, false, {true, false, true}},
    };
    // Both items start with the title "x", so a title that validation failed to set cannot pass
    // for a right one. The selector tells validation which ruler an item stands for.
    Ref<MenuItem> horizontalItem = MenuItem::itemWithTitle("x", SEL("toggleHorizontalRuler:"), "");
    Ref<MenuItem> verticalItem = MenuItem::itemWithTitle("x", SEL("toggleVerticalRuler:"), "");
    for (const Step& step : steps) {
        // All three flags are set in each pass, so no step depends on where the one before it
        // ended.
        rulers->setHasHorizontalRuler(step.before.horizontal);
        rulers->setHasVerticalRuler(step.before.vertical);
        rulers->setRulersVisible(step.before.visible);
        if (step.vertical)
            controller->toggleVerticalRuler(nullptr);
        else
            controller->toggleHorizontalRuler(nullptr);
        State after = state();
        EXPECT_EQ(after.visible, step.after.visible);
        EXPECT_EQ(after.horizontal, step.after.horizontal);
        EXPECT_EQ(after.vertical, step.after.vertical);
        // Validation also writes the item's title from the present state, so it has to run before
        // the titles are read.
        EXPECT_TRUE(controller->validateMenuItem(horizontalItem.get()));
        EXPECT_TRUE(controller->validateMenuItem(verticalItem.get()));
        EXPECT_EQ(horizontalItem->title(),
                  after.visible && after.horizontal ? "Hide Horizontal Ruler" : "Show Horizontal Ruler");
        EXPECT_EQ(verticalItem->title(),
                  after.visible && after.vertical ? "Hide Vertical Ruler" : "Show Vertical Ruler");
    }
    // A ruler that comes back takes the other one's unit.
    rulers->setHasHorizontalRuler(true);
    rulers->setHasVerticalRuler(true);
    rulers->setRulersVisible(true);
    // Only the horizontal unit changes; the vertical ruler was last seen with Millimeters. Finding
    // Centimeters after it is removed and toggled back shows that the unit came from the other
    // ruler.
    rulers->horizontalRulerView()->setMeasurementUnits("Centimeters");
    rulers->setHasVerticalRuler(false);
    controller->toggleVerticalRuler(nullptr);
    EXPECT_EQ(rulers->verticalRulerView()->measurementUnits(), "Centimeters");
}

TEST_F(DocumentWindows, ScrollersFollowThePageNumberPreferenceAndTheTiling) {
    ZNRDocumentWindowController* controller = controllerOf(open(write("Numbers.qvdoc", 5)));
    ASSERT_TRUE(controller);
    auto* horizontal = dynamicCast<QVDocumentScroller>(controller->scrollView()->horizontalScroller());
    auto* vertical = dynamicCast<QVDocumentScroller>(controller->scrollView()->verticalScroller());
    ASSERT_TRUE(horizontal && vertical);
    EXPECT_TRUE(horizontal->shouldDrawPageNumbers());
    // The new value travels as the notification's object. One post must reach both scrollers.
    NotificationCenter::defaultCenter()->postNotificationName("preferenceQVPageNavigatorInScrollerDidChange",
                                                              toObject(false).get());
    EXPECT_FALSE(horizontal->shouldDrawPageNumbers());
    EXPECT_FALSE(vertical->shouldDrawPageNumbers());
}

TEST_F(DocumentWindows, AnExportThatCannotBeWrittenSaysSoInAnAlert) {
    ZNRDocumentWindowController* controller = controllerOf(open(write("Export.qvdoc", 1)));
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->exportGraphicsDirectory(), homeDirectory());
    // The document's name without its extension, then "-export.pdf": Export.qvdoc gives
    // Export-export.pdf.
    EXPECT_EQ(controller->proposedExportFileName(), "Export-export.pdf");
    Ref<Data> pdf = Data::with(std::string_view("%PDF-1.4\n"));
    // A folder of the chosen name is in the way of the second export.
    std::filesystem::create_directories(folder.path() + "/exports");
    std::filesystem::create_directories(folder.path() + "/blocked/Out.pdf");
    for (auto [folderName, written] :
         {std::pair{std::string("exports"), true}, {std::string("blocked"), false}}) {
        Ref<SavePanel> panel = SavePanel::savePanel();
        panel->setDirectory(folder.path() + "/" + folderName);
        panel->setNameFieldStringValue("Out.pdf");
        std::string target = panel->filename();
        // Calls the panel's end handler directly, without running the panel. The 1 is the result
        // for OK, and the data to write is passed as the context.
        controller->exportGraphicsSavePanelDidEnd(panel.get(), 1, pdf.get());
        // In the blocked case something does exist at the target, but it is a folder, so the check
        // asks for a regular file and not for mere existence.
        EXPECT_EQ(std::filesystem::is_regular_file(target), written) << target;
        EXPECT_EQ(controller->window()->attachedSheet() != nullptr, !written)
            << "the alert of a failed export";
        // Dismisses the alert so that no sheet is still attached when the window closes.
        if (Window* sheet = controller->window()->attachedSheet()) harness.pressButton(sheet, "OK");
    }
}

// A rectangle added to a document read from a file goes with one Undo,
// without a question about the last save, and the page shows it gone: added
// as a tool adds it, and drawn with the Rectangle tool, whose drag shapes it
// after adding it, so Undo first takes back the shaping, then the adding.
// The program's page views are page editors, which take the tools' events.
TEST_F(DocumentWindows, ARectangleAddedToAnOpenedDocumentGoesWithOneUndo) {
    // Set before any document opens, because the page views are built from this class as the
    // window is made.
    ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
    // The class is shared by the whole process. A destructor puts it back on every way out,
    // including a failed ASSERT, which returns from the test at once.
    struct PlainPageViewsAgain {
        ~PlainPageViewsAgain() { ZNRDocumentView::setPageViewClass(ZNRPageView::classObject()); }
    } plainAgain;
    QVToolBox* box = QVToolBox::toolBox();
    box->registerTool("Shape", make<QVShapeTool>().get());
    for (bool dragged : {false, true}) {
        SCOPED_TRACE(dragged ? "drawn with the tool" : "added");
        ZNRDocument* document = open(write(dragged ? "Drawn In.qvdoc" : "Added To.qvdoc", 1));
        ZNRDocumentWindowController* controller = controllerOf(document);
        ASSERT_TRUE(controller);
        harness.runUntilIdle();
        Window* window = controller->window();
        ZNRPageView* pageView = controller->selectedPageView();
        ASSERT_TRUE(pageView);
        ZNRPage* page = document->selectedPage();
        const std::size_t before = page->allGraphics().size();
        UndoManager* undo = document->undoManager();
        if (dragged) {
            box->selectGraphicClassNamed("ZNRRectangle");
            // The points are given in the page view and converted to the window, where the events
            // happen. From 300, 300 to 400, 380 is the 100 by 80 expected below for both passes.
            harness.drag(window, pageView->convertPointToView({300, 300}, nullptr),
                         pageView->convertPointToView({400, 380}, nullptr));
            EXPECT_EQ(undo->undoActionName(), "create Rectangle");
        } else {
            // With grouping by event on, the explicit group would sit inside one that stays open
            // until the run loop comes round. Off, endUndoGrouping closes the outermost group and
            // the addition is a complete step. It is turned on again before Undo is sent.
            undo->setGroupsByEvent(false);
            undo->beginUndoGrouping();
            Ref<ZNRRectangle> rectangle = make<ZNRRectangle>();
            rectangle->setBounds(Rect{{300, 300}, {100, 80}});
            pageView->addGraphic(rectangle.get());
            undo->setActionName("create Rectangle");
            undo->endUndoGrouping();
            undo->setGroupsByEvent(true);
        }
        ASSERT_EQ(page->allGraphics().size(), before + 1) << "nothing was drawn";
        ZNRGraphic* rectangle = page->allGraphics().back().get();
        EXPECT_EQ(rectangle->bounds().size, (Size{100, 80}));
        EXPECT_TRUE(document->isDocumentEdited());
        // Taken while the rectangle is still on the page. After the undo only this copy is used,
        // not the graphic.
        Rect drawn = pageView->baseBoundingBoxForGraphic(rectangle);
        // Drawing empties the list of invalid rectangles, so whatever is in it after the undo was
        // put there by the undo.
        window->displayIfNeeded();
        ASSERT_TRUE(pageView->invalidRects().empty());

        // With no target the action goes along the responder chain, as it would from the menu.
        Application::sharedApplication()->sendAction(SEL("undo:"), nullptr, nullptr);
        EXPECT_EQ(window->attachedSheet(), nullptr) << "the undo asked about the last save";
        EXPECT_EQ(page->allGraphics().size(), before);
        EXPECT_FALSE(document->isDocumentEdited());
        bool erased = false;
        // A single invalid rectangle must cover the whole drawn box; one that only touches it
        // would leave part of the old drawing on the page.
        for (const Rect& dirty : pageView->invalidRects())
            erased = erased || ContainsRect(dirty, drawn);
        EXPECT_TRUE(erased) << "the page still shows the rectangle";
        // Empties the invalid rectangles once more, so that the redo is judged by its own and not
        // by those of the undo.
        window->displayIfNeeded();

        // Redone, it shows again.
        Application::sharedApplication()->sendAction(SEL("redo:"), nullptr, nullptr);
        EXPECT_EQ(page->allGraphics().size(), before + 1);
        bool shown = false;
        for (const Rect& dirty : pageView->invalidRects())
            shown = shown || ContainsRect(dirty, drawn);
        EXPECT_TRUE(shown) << "the page does not show the rectangle again";
        document->close();
    }
}

} // namespace
