// The zoom of a document window: its limits and percentages, the steps in
// and out, the history, the pop-up's items, the zoom menu items and the
// "User Defined" sheet.
#include "QuiveraUI/documents/sheets/QVDocumentZoomPanel.h"
#include "QuiveraUI/documents/window/QVZoomHistory.h"
#include "QuiveraUI/documents/toolbar/QVZoomPopUpButton.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/MenuItem.h"
#include "appkit/TextField.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ns;

namespace {

// Checks zooming at two levels. The plain tests call the controller's static limit and rounding
// functions, the zoom history and the pop-up directly, without a window; the ZoomedWindow tests
// drive the controller of a real untitled document. The zoom itself is a float factor, but results
// are mostly compared as rounded percentages, which are also what the history, the pop-up and the
// change notification carry. Limits and user defaults belong to the process, so the limits test
// resets that state around its cases.
TEST(DocumentZoom, LimitsComeFromTheUserDefaults) {
    // The minimum setting is a divisor: 4 gives 1/4 = 0.25, and 100 would give 0.01 but is held at
    // 0.02. The maximum setting is a plain factor, held at 500. A setting of 0.5 is ignored for
    // either key, leaving 0.0625 and 64.
    struct Case {
        const char* key;
        float value;
        float minimum, maximum;
    } cases[] = {
        {nullptr, 0, 0.0625f, 64},
        {"ZNRDocumentWindowMinZoom", 100, 0.02f, 64},
        {"ZNRDocumentWindowMinZoom", 0.5f, 0.0625f, 64},
        {"ZNRDocumentWindowMinZoom", 4, 0.25f, 64},
        {"ZNRDocumentWindowMaxZoom", 1000, 0.0625f, 500},
        {"ZNRDocumentWindowMaxZoom", 0.5f, 0.0625f, 64},
        {"ZNRDocumentWindowMaxZoom", 8, 0.0625f, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.key ? c.key : "defaults") << " = " << c.value);
        // The limits are read once per process; each case is a fresh one.
        resetProcessState();
        // The first row has no key and so tests the built-in limits. The reset must also forget
        // the previous row's setting: the row after minimum 4 expects 0.0625 again.
        if (c.key)
            UserDefaults::standardUserDefaults()->setObjectForKey(Number::withFloat(c.value).get(), c.key);
        EXPECT_FLOAT_EQ(ZNRDocumentWindowController::minimumDocumentZoom(), c.minimum);
        EXPECT_FLOAT_EQ(ZNRDocumentWindowController::maximumDocumentZoom(), c.maximum);
    }
    // Without this reset the last row's maximum of 8 would still hold and the percentage below
    // would be 800, not 6400.
    resetProcessState();
    // 0.0625 is 6.25 %, which rounds to 6.
    EXPECT_EQ(ZNRDocumentWindowController::minimumDocumentZoomPercentage(), 6u);
    EXPECT_EQ(ZNRDocumentWindowController::maximumDocumentZoomPercentage(), 6400u);
}

// 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to 12 and 37.5 up
// to 38. Rounding halves up would give 13 for the first.
TEST(DocumentZoom, PercentagesRoundHalvesToEven) {
    for (auto [zoom, percentage] : {std::pair{0.125f, 12u},
                                    {0.375f, 38u},
                                    {0.333f, 33u},
                                    {1.0f, 100u},
                                    {1.4142135f, 141u},
                                    {0.0625f, 6u},
                                    {64.0f, 6400u}})
        EXPECT_EQ(ZNRDocumentWindowController::zoomPercentageForZoom(zoom), percentage) << zoom;
}

TEST(ZoomHistory, RecordsAtMostFiveDistinctNeighboursAndDropsWhatLayAhead) {
    auto percentages = [](QVZoomHistory* history) {
        std::vector<unsigned> list;
        for (const auto& item : history->zoomHistoryItems())
            list.push_back(item->zoomPercentage());
        return list;
    };
    Ref<QVZoomHistory> history = make<QVZoomHistory>();
    for (unsigned p : {100u, 100u, 50u, 75u, 100u, 200u, 400u, 800u})
        history->addZoomPercentage(p);
    // Only the five newest entries remain, so the 100 and 50 added at the start have dropped off
    // the front.
    EXPECT_EQ(percentages(history.get()), (std::vector<unsigned>{75, 100, 200, 400, 800}));
    EXPECT_EQ(history->indexOfZoomPercentage(100), 1u);
    EXPECT_EQ(history->indexOfZoomPercentage(33), NotFound);

    // Going back selects an item; new zooms then replace what lay after it.
    history->selectZoomHistoryItemAtIndex(1);
    // The selection is on 100, so 200, 400 and 800 go before 300 is appended.
    history->addZoomPercentage(300);
    EXPECT_EQ(percentages(history.get()), (std::vector<unsigned>{75, 100, 300}));
    // Adding 300 did not move the selection from 100, so 400 takes the place of 300 instead of
    // following it.
    history->addZoomPercentage(400);
    EXPECT_EQ(percentages(history.get()), (std::vector<unsigned>{75, 100, 400}));
    EXPECT_EQ(history->indexOfSelectedZoomHistoryItem(), 1u);

    // Nothing is recorded while disabled; the counter nests and refuses to underflow.
    history->disableZoomHistory();
    history->disableZoomHistory();
    history->addZoomPercentage(25);
    history->enableZoomHistory();
    // Two disables need two enables: after the first one the counter is still at one, and this 25
    // is dropped like the one before.
    history->addZoomPercentage(25);
    history->enableZoomHistory();
    EXPECT_EQ(percentages(history.get()), (std::vector<unsigned>{75, 100, 400}));
    EXPECT_THROW(history->enableZoomHistory(), Exception);
    // The refused call must leave the counter as it was, with recording still on.
    EXPECT_TRUE(history->isZoomHistoryEnabled());

    // Items are equal by percentage and offset; a copy is the item itself.
    Ref<QVZoomHistoryItem> a = QVZoomHistoryItem::zoomHistoryItemWithZoomPercentage(150);
    Ref<QVZoomHistoryItem> b = QVZoomHistoryItem::zoomHistoryItemWithZoomPercentage(150);
    EXPECT_TRUE(a->isEqual(b.get()));
    EXPECT_FALSE(a->isEqualToZoomHistoryItem(nullptr));
    // Copying returns the same object, so no caller may count on a copy being separate from its
    // source.
    EXPECT_EQ(a->copy().get(), a.get());
    // The hash is the percentage, so items that compare equal also hash alike.
    EXPECT_EQ(a->hash(), 150u);
}

TEST(ZoomHistory, PersistentPercentagesIncludeOneHundredInOrder) {
    // The strings are stored in falling order and without 100. The result must be sorted as
    // numbers, since sorting as text would put "5" last.
    UserDefaults::standardUserDefaults()->setObjectForKey(Array::withStrings({"20", "10", "5"}).get(),
                                                          "QVPersistentZoomPercentages");
    EXPECT_EQ(QVZoomHistory::persistentZoomPercentages(), (std::vector<unsigned>{5, 10, 20, 100}));
    Ref<QVZoomPopUpButton> popUp = make<QVZoomPopUpButton>(Rect{{0, 0}, {120, 24}});
    Ref<QVZoomHistory> history = make<QVZoomHistory>();
    history->addZoomPercentage(20);
    history->addZoomPercentage(141);
    popUp->configureZoomPopUpWithHistory(history.get());
    std::vector<std::string> titles;
    for (long i = 0; i < popUp->numberOfItems(); ++i)
        titles.push_back(popUp->itemAtIndex(i)->isSeparatorItem() ? "-" : popUp->itemAtIndex(i)->title());
    // 5 % lies below the smallest zoom and is not offered; 20 % stands twice.
    EXPECT_EQ(titles, (std::vector<std::string>{"Fit Page", "Fit All", "Zoom...", "-", "10 %", "20 %",
                                                "100 %", "-", "20 %", "141 %"}));
    EXPECT_EQ(popUp->action(), SEL("setDocumentZoom:"));
    // By AppKit convention an action without a target travels the responder chain, so the pop-up
    // is not tied to one controller.
    EXPECT_EQ(popUp->target(), nullptr);
    // The history's 20 % is found first, as the search runs from the end.
    popUp->selectZoomItemForPercentage(20);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 8);
    // 33 is in neither group; a percentage without an item leaves the selection where it was.
    popUp->selectZoomItemForPercentage(33);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 8);
}

// Opens an untitled document with an added page and takes its first window controller. The raw
// pointers own nothing, so a test that closes the document itself must set it to null, or TearDown
// would close it again. The harness is a member, so it is built before SetUp and destroyed after
// TearDown has closed the document.
class ZoomedWindow : public testing::Test {
protected:
    void SetUp() override {
        document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
            ZNRDocument::defaultDocumentType(), true);
        ASSERT_TRUE(document);
        document->addPage();
        controller = dynamicCast<ZNRDocumentWindowController>(document->windowControllers().front().get());
        ASSERT_TRUE(controller);
        // The history tests compare whole lists, so nothing recorded during setup may remain.
        controller->zoomHistory()->removeAllZoomHistoryItems();
    }
    void TearDown() override {
        if (document) document->close();
    }
    // Runs the steps in order and notes the rounded percentage after each, giving one entry per
    // step.
    std::vector<unsigned> afterEach(const std::vector<std::function<void()>>& steps) {
        std::vector<unsigned> seen;
        for (const auto& step : steps) {
            step();
            seen.push_back(controller->documentZoomPercentage());
        }
        return seen;
    }

    AppHarness harness;
    ZNRDocument* document = nullptr;
    ZNRDocumentWindowController* controller = nullptr;
};

TEST_F(ZoomedWindow, StepsAreTheSquareRootOfTwoAndStopAtTheLimits) {
    auto in = [&] { controller->zoomIn(); };
    auto out = [&] { controller->zoomOut(); };
    // The factor applies to the exact zoom, not to the rounded percentage: 141.42 times 1.4142 is
    // 200, whereas starting from 141 would end at 199.
    EXPECT_EQ(afterEach({in, in}), (std::vector<unsigned>{141, 200}));
    controller->zoomActualSize();
    EXPECT_EQ(afterEach({out, out}), (std::vector<unsigned>{71, 50}));
    // Out-of-range factors are clamped, not refused: 1000 becomes 64 and 0.001 becomes 0.0625.
    controller->setDocumentZoomTo(1000);
    EXPECT_EQ(controller->documentZoomPercentage(), 6400u);
    controller->setDocumentZoomTo(0.001f);
    EXPECT_EQ(controller->documentZoomPercentage(), 6u);
    // The menu items that cannot change the zoom are off.
    Ref<MenuItem> item = MenuItem::itemWithTitle("Zoom Out", SEL("zoomOut:"), "");
    EXPECT_FALSE(controller->validateMenuItem(item.get()));
    controller->setDocumentZoomPercentage(100);
    EXPECT_TRUE(controller->validateMenuItem(item.get()));
    // The same item keeps its title "Zoom Out", so validation must go by the action. At 100 % the
    // actual size is already set.
    item->setAction(SEL("zoomActualSize:"));
    EXPECT_FALSE(controller->validateMenuItem(item.get()));
}

TEST_F(ZoomedWindow, BackAndForwardWalkTheHistoryWithoutRecordingTheWalk) {
    for (unsigned p : {50u, 100u, 200u})
        controller->setDocumentZoomPercentage(p);
    auto back = [&] { controller->zoomToPrevious(); };
    auto forward = [&] { controller->zoomToNext(); };
    // From 200 the walk goes to 100, to 50 and forward to 100, which leaves the selection on the
    // middle item.
    EXPECT_EQ(afterEach({back, back, forward}), (std::vector<unsigned>{100, 50, 100}));
    controller->setDocumentZoomPercentage(300);
    controller->setDocumentZoomPercentage(400);
    std::vector<unsigned> items;
    for (const auto& item : controller->zoomHistory()->zoomHistoryItems())
        items.push_back(item->zoomPercentage());
    // 300 replaced the 200 ahead of the selection, and 400 then replaced 300. Had the walk been
    // recorded, its steps would show up here too.
    EXPECT_EQ(items, (std::vector<unsigned>{50, 100, 400}));
    // After a fit the current zoom is in no item: neither way is open.
    controller->zoomToFitDocument();
    controller->zoomHistory()->removeAllZoomHistoryItems();
    controller->zoomHistory()->addZoomPercentage(100);
    controller->zoomHistory()->addZoomPercentage(200);
    // The fitted zoom depends on the window and page sizes and may happen to be 100 or 200. It
    // would then match an item and a way could be open, so the check is skipped.
    if (controller->documentZoomPercentage() != 100 && controller->documentZoomPercentage() != 200) {
        EXPECT_FALSE(controller->canZoomToNext());
        EXPECT_FALSE(controller->canZoomToPrevious());
    }
}

TEST_F(ZoomedWindow, EveryChangeIsAnnouncedWithItsPercentage) {
    std::vector<int> announced;
    Ref<Object> observer = make<Object>();
    // Passing the controller as the object limits the observer to this window's zooms.
    NotificationCenter::defaultCenter()->addObserver(
        observer.get(), ZNRDocumentWindowDidSetZoomNotification, controller, [&](Notification* n) {
            announced.push_back(dynamicCast<Number>(n->userInfo()->objectForKey("percentage"))->intValue());
        });
    controller->setDocumentZoomPercentage(250);
    controller->zoomOut();
    // 250 divided by 1.4142 is 176.8, announced as 177.
    EXPECT_EQ(announced, (std::vector<int>{250, 177}));
    // The block writes to a local list, so it must be gone before the test returns and TearDown
    // closes the document.
    NotificationCenter::defaultCenter()->removeObserver(observer.get());
}

TEST_F(ZoomedWindow, FittingThePageDependsOnTheTiling) {
    ZNRDocumentView* view = controller->documentView();
    Size content = controller->scrollViewContentSize();
    for (bool vertically : {true, false}) {
        view->setTileVertically(vertically);
        controller->zoomToFitPage();
        Rect page = view->rectForPageView(controller->selectedPageView());
        float s = view->pageViewSpacing();
        float rx = content.width / (page.size.width + 2 * s),
              ry = content.height / (page.size.height + 2 * s);
        // Tiled vertically, the larger ratio wins and the page may run past the view one way;
        // tiled across, the smaller one shows it whole. With a spacing of 10, a 600 by 800 page in
        // a 620 by 410 view has ratios 1 and 0.5, so it fits at 100 % or 50 %.
        EXPECT_EQ(controller->documentZoomPercentage(), ZNRDocumentWindowController::zoomPercentageForZoom(
                                                            vertically ? std::max(rx, ry) : std::min(rx, ry)))
            << (vertically ? "vertically" : "across");
    }
}

TEST_F(ZoomedWindow, ZoomItemsActByTheirType) {
    // Builds a menu item as the controller reads it: type and scale travel in the represented
    // object. A scale of 0 leaves the scale key out.
    auto itemOfType = [](const char* type, unsigned scale = 0) {
        Ref<MutableDictionary> info = make<MutableDictionary>();
        info->setObjectForKey(String::with(type).get(), QVZoomItemTypeKey);
        if (scale) info->setObjectForKey(Number::withUnsigned(scale).get(), QVZoomItemScaleKey);
        Ref<MenuItem> item = MenuItem::itemWithTitle(type, SEL("setDocumentZoom:"), "");
        item->setRepresentedObject(info.get());
        return item;
    };
    controller->setDocumentZoom(itemOfType(QVZoomItemTypePersistent, 300).get());
    EXPECT_EQ(controller->documentZoomPercentage(), 300u);
    controller->setDocumentZoom(itemOfType(QVZoomItemTypeTemporary, 75).get());
    EXPECT_EQ(controller->documentZoomPercentage(), 75u);
    // 20 % lies within the limits, so only the unknown type can make the controller ignore this
    // item. The next one has no represented object at all.
    controller->setDocumentZoom(itemOfType("Nonsense", 20).get());
    controller->setDocumentZoom(MenuItem::itemWithTitle("plain").get());
    EXPECT_EQ(controller->documentZoomPercentage(), 75u);
}

// A user-defined item opens a sheet instead of zooming. A refused value beeps, is replaced by the
// nearest limit and keeps the sheet open; "abc" ends at the minimum, as a too small number does.
// An accepted value loses its fraction, so 150.7 gives 150 and not 151.
TEST_F(ZoomedWindow, TheUserDefinedSheetTakesOnlyValuesWithinTheLimits) {
    struct Case {
        const char* typed;
        unsigned zoom;     // the window's zoom afterwards
        const char* shown; // the field's text afterwards when the sheet stays
    } cases[] = {
        {"5", 100, "6"},         {"7000", 100, "6400"},   {"abc", 100, "6"},
        {"6400", 6400, nullptr}, {"150.7", 150, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case must start from 100, which fills the field and is the zoom a refused value
        // leaves in place.
        controller->setDocumentZoomPercentage(100);
        Ref<MutableDictionary> info = make<MutableDictionary>();
        info->setObjectForKey(String::with(QVZoomItemTypeUserDefined).get(), QVZoomItemTypeKey);
        Ref<MenuItem> item = MenuItem::itemWithTitle("Zoom...", SEL("setDocumentZoom:"), "");
        item->setRepresentedObject(info.get());
        controller->setDocumentZoom(item.get());
        auto* panel = dynamicCast<QVDocumentZoomPanel>(controller->window()->attachedSheet());
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->zoomTextField()->stringValue(), "100");
        panel->zoomTextField()->setStringValue(c.typed);
        // The text was set from code, so the OK button's state is brought up to date explicitly.
        panel->update();
        EXPECT_EQ(panel->okButton()->isEnabled(), c.shown == nullptr);
        int beeps = BeepCount();
        // Calls the action directly, past the disabled button, so the action has to check the
        // range itself.
        panel->setUserDocumentZoom(nullptr);
        EXPECT_EQ(controller->documentZoomPercentage(), c.zoom);
        if (c.shown) {
            EXPECT_EQ(BeepCount(), beeps + 1);
            EXPECT_EQ(panel->zoomTextField()->stringValue(), c.shown);
            EXPECT_EQ(controller->window()->attachedSheet(), panel);
            // A refused value leaves the sheet attached; cancelling it lets the next case open its
            // own.
            panel->cancelUserDocumentZoom(nullptr);
        }
        EXPECT_EQ(controller->window()->attachedSheet(), nullptr);
    }
}

TEST_F(ZoomedWindow, TheSheetOutlivingItsWindowIsNoFault) {
    // This reference keeps the panel alive after the window and its controller are gone.
    Ref<QVDocumentZoomPanel> panel = QVDocumentZoomPanel::zoomPanel();
    panel->setMinZoomMaxZoom(6, 6400);
    panel->runModalWithDocumentWindowController(controller, 100);
    EXPECT_EQ(panel->windowController(), controller);
    document->close();
    document = nullptr;
    // Lets work left over from closing run before the panel is expected to have lost its
    // controller.
    harness.runUntilIdle();
    EXPECT_EQ(panel->windowController(), nullptr);
    panel->zoomTextField()->setStringValue("200");
    // 200 is within the limits, so the call is not turned away for its value and meets the missing
    // controller. Returning normally is the whole check.
    panel->setUserDocumentZoom(nullptr);
}

} // namespace
