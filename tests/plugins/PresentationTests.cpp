// The presentation mode on a five-page document, headless on the harness's
// clock: paging by keys, clicks, the timer and the pane, the windows on one
// or two screens, stopping and starting again, and the pane's rules.
#include "PluginPanes.h"

#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QVKApplication/windows/KLTTipWindow.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/ColorWell.h"
#include "appkit/Cursor.h"
#include "appkit/Event.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Screen.h"
#include "appkit/Window.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/Timer.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Number.h"
#include "foundation/values/Value.h"

using namespace ns;

namespace {

// Runs a presentation through its keys, mouse events, timer and pane controls, and reads the
// outcome from the manager behind the pane. The fixture attaches the pane, takes the manager from
// it and talks to that by selector and key. A test sets its document choices, calls start(), and
// then sends input wrapped in an undo group. A show has a window in front and one behind holding
// the next page, so tests ask for the front window again after a page turn. The destructor ends a
// show still running and puts the shared choices back.
const Screen::Geometry presentationMainScreen{MakeRect(0, 0, 1440, 900), MakeRect(0, 0, 1440, 878)};
// Starts at x 1440, directly right of the main screen, and has other proportions (1200 by 960
// against 1440 by 900), so a rectangle worked out from the wrong screen cannot match by chance.
const Screen::Geometry presentationSecondScreen{MakeRect(1440, 0, 1200, 960), MakeRect(1440, 0, 1200, 960)};

// Records the menu's Quit.
class PresentationQuitCatcher : public Object {
    NS_OBJECT(PresentationQuitCatcher, Object)
    static void describeClass(ClassBuilder<PresentationQuitCatcher>& b) { NS_METHODS(b, terminate); }

public:
    int quits = 0;
    // Only counts, so a test can tell whether the Quit item fired, and how often, while the
    // program runs on.
    void terminate(Object*) { ++quits; }

protected:
    PresentationQuitCatcher() = default;
};

NS_DEFINE_CLASS(PresentationQuitCatcher)

} // namespace

// Setup cannot use a fatal assertion inside a constructor, so a pane that fails to attach leaves
// both pointers null. That is why the tests begin by asserting that manager is not null.
struct Presentation : PluginPanes {
    // Attached once by the constructor. A test that changes the document in a way the pane must
    // take up, such as removing pages, attaches it again.
    QVInspector* pane = nullptr;
    // Borrowed from the pane. It is a plain Object because no included header declares its class,
    // so calls to it go by selector or key and a misspelt name shows up only at run time.
    Object* manager = nullptr;

    Presentation() {
        Screen::setScreens({presentationMainScreen});
        while (document->numberOfPages() < 5) document->addPage();
        pane = attach("Presentation Inspector");
        if (pane) manager = pane->valueForKey("presentationManager").get();
    }
    // A failed assertion can leave a test early with the show still running, so it is stopped here
    // and not at the end of each test.
    ~Presentation() override {
        if (manager && flag("presentationRunning")) asOneEvent([&] { send("stopPresentation"); });
        // The pane and its manager live on into the next test, with these choices.
        if (manager) {
            send("setSmallWindow:", true);
            send("setOnScreenHints:", true);
        }
        // Work left over from stopping runs before the screen list is put back, so it still sees
        // the screens that the show used.
        harness.runUntilIdle();
        Screen::setScreens({presentationMainScreen});
    }
    Ref<Object> send(const char* selector) { return manager->performSelector(SEL(selector)); }
    // Boxes the argument, since performSelector passes objects. The temporary box lives until the
    // call has returned, but no longer.
    template <class T>
    Ref<Object> send(const char* selector, T value) {
        return manager->performSelector(SEL(selector), toObject(value).get());
    }
    // Answers come back boxed; this and flag() unbox them, so the type asked for has to fit what
    // the selector returns.
    int number(const char* selector) { return fromObject<int>(send(selector).get()); }
    bool flag(const char* selector) { return fromObject<bool>(send(selector).get()); }
    // The page the audience sees. It differs from pageCounter, which during a show is the page
    // waiting in the window behind: with page 2 shown the counter is 3.
    int shown() { return number("displayedPageNumber"); }
    // Looked up on each call, because a pointer kept from before a page turn may no longer be the
    // window in front.
    Window* front() { return dynamicCast<Window>(manager->valueForKey("displayWindow").get()); }
    Window* behind() { return dynamicCast<Window>(manager->valueForKey("nextWindow").get()); }
    // A missing timer and one that has been invalidated both answer false, so the tests need not
    // know which of the two the manager leaves behind.
    bool timerRuns() {
        auto* timer = dynamicCast<Timer>(manager->valueForKey("timer").get());
        return timer && timer->isValid();
    }
    // The window choice is made before the click, as the show opens its windows according to it.
    // The fatal assertion leaves only this helper: the calling test goes on after a failed start.
    void start(bool small = true) {
        send("setSmallWindow:", small);
        click(pane, "startPresentationButton");
        ASSERT_TRUE(flag("presentationRunning"));
    }
    // What the user does during a show is one undo group, as one event is in the program.
    void asOneEvent(const std::function<void()>& act) {
        UndoManager* undo = document->undoManager();
        undo->beginUndoGrouping();
        act();
        undo->endUndoGrouping();
    }
    void key(char32_t character, unsigned modifiers = 0) {
        asOneEvent([&] {
            // Keys go to the key window, as they would for a user. The front window of the show is
            // the fallback when no window is key.
            Window* window = harness.app()->keyWindow();
            harness.typeKey(window ? window : front(), character, modifiers);
        });
    }
    // Moves the clock on and runs what fell due.
    void wait(double seconds) { RunLoop::mainRunLoop()->runFor(seconds); }
    // The text of the presentation's own tip window.
    std::string tip() {
        // The tip window is asked of the class and not of the manager. The fallback text keeps "no
        // such window" apart from the empty string of a tip window that shows nothing.
        Ref<Object> window = Class::named("ZNRVXPresentationManager")->performSelector(SEL("sharedPresentationTipWindow"));
        auto* tipWindow = dynamicCast<KLTTipWindow>(window.get());
        return tipWindow ? tipWindow->tipString() : "<no tip window>";
    }
};

TEST_F(Presentation, PagesWithAndWithoutTheLoop) {
    ASSERT_NE(manager, nullptr);
    start();
    EXPECT_EQ(shown(), 1);
    // Space, right arrow and down arrow each page on by one, so three keys lead from page 1 to
    // page 4.
    for (char32_t next : {char32_t(' '), char32_t(RightArrowFunctionKey), char32_t(DownArrowFunctionKey)}) key(next);
    EXPECT_EQ(shown(), 4);
    key(EndFunctionKey);
    EXPECT_EQ(shown(), 5);
    EXPECT_EQ(text(pane, "pageCounterTextField"), "5");
    // Beeps are compared with this count, so sounds from earlier steps do not matter.
    const int beepsBefore = beeps();
    key('n');
    EXPECT_EQ(shown(), 5) << "loop off: no page after the last";
    EXPECT_EQ(beeps(), beepsBefore + 1);
    key(EndFunctionKey);
    EXPECT_EQ(shown(), 5);
    EXPECT_EQ(beeps(), beepsBefore + 1) << "End on the last page shows nothing new";
    EXPECT_FALSE(enabled(pane, "nextPageButton"));

    // The key changes the setting stored in the document, which is why the document and not the
    // manager is asked.
    key('l');
    EXPECT_TRUE(document->presentationRunInLoop());
    key(' ');
    EXPECT_EQ(shown(), 1) << "loop on: after the last page comes the first";
    key(LeftArrowFunctionKey);
    EXPECT_EQ(shown(), 5) << "and before the first the last";
    key(HomeFunctionKey);
    EXPECT_EQ(shown(), 1);
    key(PageDownFunctionKey);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(number("pageCounter"), 3) << "the window behind holds the next page";
    // Paging back to 1 makes the window behind hold page 2: it prepares the page after the one
    // shown, whichever way the show was paged.
    key('b');
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(number("pageCounter"), 2);
}

TEST_F(Presentation, TheTimerPagesOnAndStopsPagingAtTheLastPageWithoutTheLoop) {
    ASSERT_NE(manager, nullptr);
    asOneEvent([&] {
        document->setPresentationUseTimer(true);
        document->setPresentationSecondsPerPage(2);
        document->setPresentationStartPage(4);
    });
    // The manager has a counter of its own beside the document's start page. Typing in the pane
    // sets both; a test that writes to the document directly has to set the counter too.
    send("setPageCounter:", 4);
    start();
    EXPECT_EQ(shown(), 4);
    EXPECT_TRUE(timerRuns());
    // Just over one period of 2 seconds, so the timer fires once and takes the show from 4 to 5.
    wait(2.1);
    EXPECT_EQ(shown(), 5);
    // Brings the clock to 6.2 seconds, past the firings at 4 and 6. Both find the last page with
    // the loop off and must neither page nor end the timer.
    wait(4.1);
    EXPECT_EQ(shown(), 5) << "the last page stays";
    EXPECT_TRUE(timerRuns()) << "the timer keeps firing";

    key(HomeFunctionKey);
    EXPECT_FALSE(timerRuns()) << "paging by hand switches the timer off";
    EXPECT_FALSE(document->presentationUseTimer());
    // A digit does two things here: it stores the seconds in the document and starts the timer
    // that paging by hand had stopped.
    key('3');
    EXPECT_EQ(document->presentationSecondsPerPage(), 3);
    EXPECT_TRUE(timerRuns());
    EXPECT_EQ(shown(), 1) << "a digit sets the time without paging";
    EXPECT_EQ(tip(), "  Timer set to 3 seconds  ");
    key('t');
    EXPECT_FALSE(timerRuns());
    key('t');
    EXPECT_TRUE(timerRuns());
    EXPECT_EQ(shown(), 2) << "switching the timer on pages at once";

    // Zero keeps the document's wish for a timer but runs none, so the two answers differ. The
    // wait that follows shows that no page turns.
    key('0');
    EXPECT_EQ(document->presentationSecondsPerPage(), 0);
    EXPECT_TRUE(document->presentationUseTimer());
    EXPECT_FALSE(timerRuns()) << "no seconds per page: no timer racing through the pages";
    wait(5);
    EXPECT_EQ(shown(), 2);
}

TEST_F(Presentation, AOnePageDocumentHasNoTimerNoLoopAndBeepsWhenPaged) {
    ASSERT_NE(manager, nullptr);
    asOneEvent([&] {
        while (document->numberOfPages() > 1) document->removePage(document->pageAtIndex(1));
    });
    // The fixture attached the pane when there were five pages; attaching it again makes it judge
    // its boxes for a single page.
    pane = attach("Presentation Inspector");
    for (const char* box : {"useTimerTickBox", "loopTickBox"}) EXPECT_FALSE(enabled(pane, box)) << box;
    // Sets directly what the disabled boxes would not let a user choose. The show must still run
    // no timer, and the loop must not turn the only page into its own successor, so both paging
    // keys beep.
    asOneEvent([&] {
        document->setPresentationUseTimer(true);
        document->setPresentationRunInLoop(true);
    });
    start();
    EXPECT_FALSE(timerRuns());
    for (const char* button : {"nextPageButton", "previousPageButton"}) EXPECT_FALSE(enabled(pane, button)) << button;
    const int beepsBefore = beeps();
    key(' ');
    key('p');
    EXPECT_EQ(beeps(), beepsBefore + 2);
    EXPECT_EQ(shown(), 1);
}

TEST_F(Presentation, KeysThatStopAndKeysThatDoNot) {
    ASSERT_NE(manager, nullptr);
    struct Case {
        const char* name;
        char32_t character;
        unsigned modifiers;
        bool stops;
    };
    for (Case c : {Case{"q", 'q', 0, true}, Case{"Shift-Q", 'Q', ShiftKeyMask, true},
                   Case{"Escape", EscapeCharacter, 0, true}, Case{"Option-q", 'q', AlternateKeyMask, false}}) {
        // Three of the four cases end the show, so each case starts one of its own.
        start();
        const int page = shown();
        LogCapture log;
        key(c.character, c.modifiers);
        EXPECT_EQ(flag("presentationRunning"), !c.stops) << c.name;
        // A chord goes to the key bindings: the key table neither takes it
        // as a command nor treats it as an unknown key.
        EXPECT_FALSE(log.contains("unichar code")) << c.name;
        // For the chord it is not enough that the show goes on: an unchanged page and no help rule
        // out that the key was taken as some other command.
        if (!c.stops) {
            EXPECT_EQ(shown(), page) << c.name;
            EXPECT_FALSE(flag("showHelp")) << c.name;
        }
        // Option-q leaves the show running, and the next start() needs it ended.
        if (flag("presentationRunning")) send("stopPresentation");
        harness.runUntilIdle();
    }
}

TEST_F(Presentation, AnUnknownKeyBeepsAndHelpsWithHintsOnAndIsOnlyLoggedWithHintsOff) {
    ASSERT_NE(manager, nullptr);
    start();
    {
        // The block closes this capture, so the log line expected after the second key press
        // cannot be satisfied by the first.
        LogCapture log;
        const int beepsBefore = beeps();
        key('z');
        EXPECT_EQ(beeps(), beepsBefore + 1);
        EXPECT_TRUE(flag("showHelp"));
        EXPECT_NE(tip().find("Presentation keys"), std::string::npos) << tip();
        // 7a is the character code of z in hexadecimal.
        EXPECT_TRUE(log.contains("unichar code: 7a"));
    }
    key('/');
    EXPECT_FALSE(flag("showHelp"));
    EXPECT_EQ(tip(), "") << "the help goes at once";
    // Switches the hints off. The same unknown key then neither beeps nor opens the help, and the
    // log line is all that remains.
    key('o');
    EXPECT_FALSE(flag("onScreenHints"));
    LogCapture log;
    const int beepsBefore = beeps();
    key('z');
    EXPECT_EQ(beeps(), beepsBefore);
    EXPECT_FALSE(flag("showHelp"));
    EXPECT_TRUE(log.contains("unichar code: 7a"));
}

TEST_F(Presentation, CommandQReachesTheMenuInTheSmallWindowAndStopsFullScreen) {
    ASSERT_NE(manager, nullptr);
    Ref<PresentationQuitCatcher> catcher = make<PresentationQuitCatcher>();
    Ref<Menu> menu = make<Menu>("Main");
    MenuItem* quit = menu->addItemWithTitle("Quit", SEL("terminate:"), "q");
    // With an explicit target the item calls the catcher itself and does not look for some other
    // object that answers terminate:.
    quit->setTarget(catcher.get());
    harness.app()->setMainMenu(menu.get());

    start(true);
    // In the small window the chord goes on to the main menu: the catcher counts it and the show
    // keeps running.
    key('q', CommandKeyMask);
    EXPECT_EQ(catcher->quits, 1);
    EXPECT_TRUE(flag("presentationRunning"));
    send("stopPresentation");

    start(false);
    EXPECT_TRUE(Cursor::isHidden()) << "full screen hides the pointer";
    // Full screen the same chord ends the show instead. The count staying at 1 shows that the menu
    // never got it.
    key('q', CommandKeyMask);
    EXPECT_EQ(catcher->quits, 1);
    EXPECT_FALSE(flag("presentationRunning"));
    EXPECT_FALSE(Cursor::isHidden()) << "stopping brings the pointer back";
    // Leaves the application without a menu whose Quit item points at this test's catcher.
    harness.app()->setMainMenu(nullptr);
}

TEST_F(Presentation, TheSmallWindowPagesOnAClickAndMovesBothWindowsOnADrag) {
    ASSERT_NE(manager, nullptr);
    start();
    Window* window = front();
    asOneEvent([&] { harness.click(window, {50, 50}); });
    EXPECT_EQ(shown(), 2);
    // The click turned the page, so the window in front is asked for again before it is dragged.
    window = front();
    const Point before = window->frame().origin;
    // The pointer moves 40 right and 20 up with the button down, and that movement is what sets
    // this apart from the click that paged above.
    asOneEvent([&] { harness.drag(window, {50, 50}, {90, 70}); });
    EXPECT_EQ(shown(), 2) << "a drag does not page";
    EXPECT_NE(front()->frame().origin.x, before.x);
    EXPECT_EQ(front()->frame().origin.x, behind()->frame().origin.x) << "the windows move together";
    EXPECT_EQ(front()->frame().origin.y, behind()->frame().origin.y);
    // Press and release are posted singly and then run inside the group, so the page turn they
    // cause falls into the same undo group.
    asOneEvent([&] {
        harness.postMouse(EventType::RightMouseDown, front(), {50, 50});
        harness.postMouse(EventType::RightMouseUp, front(), {50, 50});
        harness.runUntilIdle();
    });
    EXPECT_EQ(shown(), 1) << "a right click pages back";
}

TEST_F(Presentation, UsesTheSecondScreenWhenThereIsOne) {
    ASSERT_NE(manager, nullptr);
    struct Case {
        const char* name;
        std::vector<Screen::Geometry> screens;
        bool small;
        Rect expected;
    };
    // A small window starts at a tenth of the screen's size and is a third of it: 1440 by 900
    // gives 144, 90, 480 and 300, and 1200 by 960 gives 120, 96, 400 and 320. The whole frame
    // counts, without taking off the menu bar's 22 points. Full screen takes the second screen's
    // frame as it is.
    for (const Case& c : {Case{"one screen, small", {presentationMainScreen}, true, MakeRect(144, 90, 480, 300)},
                          Case{"two screens, small", {presentationMainScreen, presentationSecondScreen}, true,
                               MakeRect(120, 96, 400, 320)},
                          Case{"two screens, full", {presentationMainScreen, presentationSecondScreen}, false,
                               presentationSecondScreen.frame}}) {
        // The screens are in place before the show starts, since it chooses its screen and
        // rectangle then.
        Screen::setScreens(c.screens);
        start(c.small);
        EXPECT_TRUE(EqualRects(fromObject<Rect>(send("screenRect").get()), c.expected)) << c.name;
        // The expected rectangle is the content area. A window's frame may be larger by its title
        // bar, so it is converted back before the comparison.
        EXPECT_TRUE(EqualRects(front()->contentRectForFrameRect(front()->frame()), c.expected)) << c.name;
        EXPECT_EQ(front()->level(), c.small ? NormalWindowLevel : ScreenSaverWindowLevel + 1) << c.name;
        send("stopPresentation");
        harness.runUntilIdle();
    }
}

TEST_F(Presentation, ShowsTheUsersLayersWhateverTheirFlagsAndTheGridOnlyWhenItPrints) {
    ASSERT_NE(manager, nullptr);
    ZNRLayer* user = document->pageAtIndex(0)->selectedLayer();
    ZNRGridLayer* grid = document->pageAtIndex(0)->gridLayer();
    ASSERT_NE(grid, nullptr);
    asOneEvent([&] {
        user->setPrintable(false);
        user->setVisible(false);
        grid->setPrintable(false);
    });
    start();
    Object* view = front()->valueForKey("pageView").get();
    ASSERT_NE(view, nullptr);
    // Asks the page view itself whether it would draw a layer, so the test needs no pixels.
    auto shows = [&](ZNRLayer* layer) {
        return fromObject<bool>(view->performSelector(SEL("shouldDisplayLayer:forPage:"), layer, document->pageAtIndex(0)).get());
    };
    EXPECT_TRUE(shows(user)) << "a user layer neither shown nor printed";
    EXPECT_FALSE(shows(grid)) << "a grid that does not print";
    // Changed while the show runs: the same view has to answer differently without a new start.
    asOneEvent([&] { grid->setPrintable(true); });
    EXPECT_TRUE(shows(grid));
    EXPECT_FALSE(fromObject<bool>(view->performSelector(SEL("shouldDrawControlPointsForGraphics")).get()));
}

TEST_F(Presentation, StartsAgainAtPageOneUnlessAStartPageWasTyped) {
    ASSERT_NE(manager, nullptr);
    start();
    // The first show ends on page 5, so page 1 in the next one cannot be a leftover of the place
    // where it stopped.
    key(EndFunctionKey);
    key(EscapeCharacter);
    EXPECT_FALSE(flag("presentationRunning"));
    EXPECT_EQ(Cursor::currentCursor(), Cursor::arrowCursor());
    start();
    EXPECT_EQ(shown(), 1);
    send("stopPresentation");

    // Typing while idle stores the start page in the document and sets the manager's counter,
    // which the next lines check one after the other.
    EXPECT_EQ(type(pane, "pageCounterTextField", "4"), "set start page number");
    EXPECT_EQ(document->presentationStartPage(), 4);
    click(pane, "useTimerTickBox");
    EXPECT_EQ(number("pageCounter"), 4) << "switching the timer on while idle does not move the start";
    start();
    EXPECT_EQ(shown(), 4);
    // During a show the same field both stores the start page and pages to it at once.
    EXPECT_EQ(type(pane, "pageCounterTextField", "5"), "set start page number");
    EXPECT_EQ(shown(), 5) << "the next page, as the next-page button";
    EXPECT_FALSE(document->presentationUseTimer()) << "which switches the timer off";
    // The document has five pages, so 99 is brought down to 5.
    type(pane, "pageCounterTextField", "99");
    EXPECT_EQ(shown(), 5) << "past the last page: the last";
}

TEST_F(Presentation, ThePaneNamesEachDocumentChangeAndKeepsTheWindowChoicesOutOfTheDocument) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(pane->displayName(), "Presentation Inspector");
    // 21.01 has no exact binary form, so the comparison needs a float literal; the double of the
    // same digits is another number.
    EXPECT_EQ(pane->displayOrder(), 21.01f);
    EXPECT_EQ(click(pane, "useTimerTickBox"), "set timer on");
    EXPECT_EQ(click(pane, "useTimerTickBox"), "set timer off");
    EXPECT_EQ(click(pane, "loopTickBox"), "set run in loop on");
    EXPECT_EQ(type(pane, "timerAdjustmentTextField", "7"), "set presentation timer");
    EXPECT_EQ(document->presentationSecondsPerPage(), 7);
    EXPECT_EQ(outlet<Control>(pane, "timerAdjustmentSlider")->intValue(), 7);

    auto* well = outlet<ColorWell>(pane, "backgroundColorWell");
    ASSERT_NE(well, nullptr);
    // Gives the well the colour it should already have, so sending its action must leave no undo
    // step, while the grey below must leave one.
    well->setColor(document->presentationBackgroundColor());
    EXPECT_EQ(step([&] { harness.app()->sendAction(well->action(), well->target(), well); }), std::nullopt)
        << "the colour object the document holds";
    Ref<Color> grey = Color::colorWithCalibratedWhite(0.3, 1);
    well->setColor(grey.get());
    EXPECT_EQ(step([&] { harness.app()->sendAction(well->action(), well->target(), well); }), "set background color");

    EXPECT_TRUE(outlet<Button>(pane, "smallWindowTickBox")->state() == OnState);
    EXPECT_FALSE(enabled(pane, "onScreenHintsTickBox")) << "hints only choosable full screen";
    // The window choices belong to the manager and not to the document, so switching them gives no
    // undo name.
    EXPECT_EQ(click(pane, "smallWindowTickBox"), std::nullopt) << "not saved, not undoable";
    EXPECT_TRUE(enabled(pane, "onScreenHintsTickBox"));
    EXPECT_EQ(click(pane, "onScreenHintsTickBox"), std::nullopt);
    EXPECT_FALSE(flag("onScreenHints"));
    // Both choices were switched off above and are put on again, so the part about the running
    // show begins with the usual ones.
    send("setOnScreenHints:", true);
    click(pane, "smallWindowTickBox");

    for (const char* button : {"nextPageButton", "previousPageButton", "stopPresentationButton"})
        EXPECT_FALSE(enabled(pane, button)) << button << " while idle";
    start();
    EXPECT_FALSE(enabled(pane, "smallWindowTickBox")) << "while running";
    EXPECT_FALSE(enabled(pane, "startPresentationButton"));
    click(pane, "nextPageButton");
    EXPECT_EQ(shown(), 2);
    click(pane, "stopPresentationButton");
    EXPECT_FALSE(flag("presentationRunning"));
    // The show had reached page 2; once it stops, the field goes back to the page where the next
    // show will start.
    EXPECT_EQ(text(pane, "pageCounterTextField"), "1");
}
