// The application: action messages along the responder chain, the event
// queue and its waits, modal sessions, sheets, termination.
#include "appkit/Application.h"
#include "appkit/DocumentController.h"
#include "appkit/Panel.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runloop/Timer.h"
#include "support/AppHarness.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Answers `act:` when told to and notes who answered.
class Actor : public ns::Responder {
    NS_OBJECT(Actor, ns::Responder)
    static void describeClass(ns::ClassBuilder<Actor>& b) {
        // The dispatcher finds these methods by selector string, so each string must match what a
        // test sends, colons included; a method left out here would count as not answering.
        b.method("act:", &Actor::act)
            .method("sheetDidEnd:returnCode:contextInfo:", &Actor::sheetDidEnd)
            .method("applicationShouldTerminate:", &Actor::applicationShouldTerminate)
            .method("applicationWillTerminate:", &Actor::applicationWillTerminate);
    }
    Actor() = default;
    explicit Actor(std::string name) : name(std::move(name)) {}
    void act(ns::Object*) { ++acts; }
    void sheetDidEnd(ns::Window* sheet, int code, ns::Object* context) {
        endedSheet = sheet;
        endedCode = code;
        endedContext = context;
    }
    // Reads the field on each call, so one delegate can answer differently from one terminate: to
    // the next.
    int applicationShouldTerminate(ns::Object*) { return terminateReply; }
    void applicationWillTerminate(ns::Object*) { ++willTerminate; }
    std::string name;
    int acts = 0;
    // This pointer and endedContext are borrowed and only compared for identity; the test holds
    // the references that keep the objects alive.
    ns::Window* endedSheet = nullptr;
    int endedCode = 0;
    ns::Object* endedContext = nullptr;
    int terminateReply = ns::TerminateNow;
    int willTerminate = 0;
};
NS_DEFINE_CLASS(Actor)

class FirstView : public ns::View {
    NS_OBJECT(FirstView, ns::View)
    using ns::View::View;
    bool acceptsFirstResponder() override { return true; }
};
NS_DEFINE_CLASS(FirstView)

// Takes each key as a change of its own, named by the key; "q" stops the application.
class KeyChanges : public ns::View {
    NS_OBJECT(KeyChanges, ns::View)
    using ns::View::View;
    bool acceptsFirstResponder() override { return true; }
    void keyDown(ns::Event* event) override {
        // Returns before touching the undo manager, so stopping leaves no undo step of its own.
        if (event->characters() == "q") return ns::App()->stop(nullptr);
        // The undo action does nothing: the test looks only at how changes are grouped and named.
        undo->registerUndoWithTarget(this, [] {});
        // The name belongs to the group open at this moment. If two keys shared a group, the
        // second name would replace the first and a single undo would take both away.
        undo->setActionName(event->characters());
    }

public:
    ns::Ref<ns::UndoManager> undo = ns::make<ns::UndoManager>();
};
NS_DEFINE_CLASS(KeyChanges)

class ChainDocument : public ns::Document {
    NS_OBJECT(ChainDocument, ns::Document)
    static void describeClass(ns::ClassBuilder<ChainDocument>& b) { b.method("act:", &ChainDocument::act); }
    // Same selector as Actor's, so a document competes with the delegates for one action and the
    // test can tell who came first.
    void act(ns::Object*) { ++acts; }
    int acts = 0;
};
NS_DEFINE_CLASS(ChainDocument)

class CustomApplication : public ns::Application {
    // Adds no behaviour; it exists to have a class object that differs from the base
    // application's.
    NS_OBJECT(CustomApplication, ns::Application)
};
NS_DEFINE_CLASS(CustomApplication)

} // namespace

TEST(ApplicationTest, SharedApplicationIsMadeOfTheClassAskedFirst) {
    // The cast gives a typed class object, so the call below goes through CustomApplication
    // although its static type is the base class's. No harness is made here, because the call
    // under test has to be the one that creates the application.
    auto* meta = ns::metaclassCast<ns::Application>(CustomApplication::classObject());
    ASSERT_TRUE(meta);
    ns::Application* app = meta->sharedApplication();
    EXPECT_TRUE(app->isKindOfClass(CustomApplication::classObject()));
    EXPECT_EQ(ns::App(), app);
}

TEST(ApplicationTest, NilTargetedActionsFollowThePlatformChain) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    auto view = ns::make<FirstView>(ns::MakeRect(0, 0, 10, 10));
    window->contentView()->addSubview(view.get());
    // The search for a target starts at the first responder. This view does not register act:, so
    // the search has to move on past it.
    window->makeFirstResponder(view.get());
    auto windowDelegate = ns::make<Actor>("window delegate");
    auto appDelegate = ns::make<Actor>("application delegate");
    auto document = ns::make<ChainDocument>();
    auto controller = ns::WindowController::withWindow(window.get());
    // The controller is the link that lets the search get from the window to the document; the
    // document is tied to the window in no other way.
    document->addWindowController(controller.get());
    harness.app()->setDelegate(appDelegate.get());
    ns::SEL act("act:");

    // Nobody in the window answers: the document does, before the application's delegate.
    EXPECT_EQ(harness.app()->targetForAction(act), document.get());
    // Now window delegate, document and application delegate could all answer, and the window's
    // delegate wins.
    window->setDelegate(windowDelegate.get());
    EXPECT_EQ(harness.app()->targetForAction(act), windowDelegate.get());
    // A null target makes sendAction search the chain as targetForAction does; the view is only
    // the sender.
    EXPECT_TRUE(harness.app()->sendAction(act, nullptr, view.get()));
    EXPECT_EQ(windowDelegate->acts, 1);
    // Taking away the two nearer answerers leaves the application's delegate, the last of the
    // three.
    window->setDelegate(nullptr);
    document->removeWindowController(controller.get());
    EXPECT_EQ(harness.app()->targetForAction(act), appDelegate.get());
    // An explicit target is used only when it answers.
    EXPECT_FALSE(harness.app()->sendAction(ns::SEL("unknownAction:"), appDelegate.get(), nullptr));
    // With no target given and nobody in the chain answering, the result is false, not an error.
    EXPECT_FALSE(harness.app()->sendAction(ns::SEL("unknownAction:"), nullptr, nullptr));
}

TEST(ApplicationTest, NextEventHonoursMaskDequeueDateAndDiscard) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    ns::Application* app = harness.app();
    harness.postMouse(ns::EventType::LeftMouseDown, window.get(), {5, 5});
    harness.postMouse(ns::EventType::LeftMouseDragged, window.get(), {6, 6});
    harness.postMouse(ns::EventType::LeftMouseUp, window.get(), {7, 7});
    // The harness clock moves only when waited on or advanced, so a date of now means look at the
    // queue without waiting.
    double now = harness.clock().now();

    // The mask passes over the mouse down at the head of the queue and finds the drag. The final
    // false leaves the event queued, hence the count of 3 below.
    auto peek = app->nextEventMatchingMask(0x44, now, ns::NSEventTrackingRunLoopMode, false);
    ASSERT_TRUE(peek);
    EXPECT_EQ(peek->type(), ns::EventType::LeftMouseDragged);
    EXPECT_EQ(peek->timestamp(), now);
    EXPECT_EQ(app->eventQueue().count(), 3u);
    // Down and dragged go, and the mouse up matches neither bit, so the unrestricted fetch that
    // follows must return it.
    app->discardEventsMatchingMask(ns::LeftMouseDownMask | ns::LeftMouseDraggedMask, nullptr);
    auto up = app->nextEventMatchingMask(ns::AnyEventMask, now, ns::NSDefaultRunLoopMode, true);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type(), ns::EventType::LeftMouseUp);
    // Taking an event off the queue also makes it the current event.
    EXPECT_EQ(app->currentEvent(), up.get());

    // Nothing queued: the wait runs the loop in the mode asked, until the date.
    int fired = 0;
    auto timer = ns::Timer::timer(0.5, false, [&](ns::Timer*) {
        ++fired;
        app->postEvent(ns::Event::keyEvent(U'x', 0, window.get()).get(), false);
    });
    // Added for the tracking mode alone, so a wait in the default mode cannot fire it.
    ns::RunLoop::mainRunLoop()->addTimer(timer.get(), ns::NSEventTrackingRunLoopMode);
    EXPECT_FALSE(app->nextEventMatchingMask(ns::AnyEventMask, now + 0.25, ns::NSDefaultRunLoopMode, true));
    // The timer fires during this wait at now + 0.5 and posts the key, which ends the wait there
    // and not at now + 10. The clock check below confirms it.
    auto key = app->nextEventMatchingMask(ns::KeyDownMask, now + 10, ns::NSEventTrackingRunLoopMode, true);
    ASSERT_TRUE(key);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(key->characters(), "x");
    EXPECT_DOUBLE_EQ(harness.clock().now(), now + 0.5);
}

TEST(ApplicationTest, EachEventIsAStepToUndoThoughTheNextWaitsAlready) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    auto view = ns::make<KeyChanges>(ns::MakeRect(0, 0, 10, 10));
    window->contentView()->addSubview(view.get());
    window->makeFirstResponder(view.get());
    // All queued before the loop runs, as keys typed faster than the program takes them.
    harness.postText(window.get(), "ab");
    // Posted behind "a" and "b", so both are handled before the application stops.
    harness.app()->postEvent(ns::Event::keyEvent(U'q', 0, window.get()).get(), false);
    // Three events are ready, so the loop never has to wait between keys. Undo groups closed only
    // on an idle loop would merge "a" and "b"; here undoing "b" must leave "a" on top.
    harness.app()->run();
    EXPECT_EQ(view->undo->undoActionName(), "b");
    view->undo->undo();
    EXPECT_EQ(view->undo->undoActionName(), "a");
}

TEST(ApplicationTest, PeriodicEventsComeOneAtATimeOnTheClock) {
    AppHarness harness;
    ns::Application* app = harness.app();
    double start = harness.clock().now();
    // First event after 0.2, then one every 0.1. Only one such series may run, so a second start
    // throws.
    ns::Event::startPeriodicEventsAfterDelay(0.2, 0.1);
    EXPECT_THROW(ns::Event::startPeriodicEventsAfterDelay(0.2, 0.1), ns::Exception);
    auto first = app->nextEventMatchingMask(ns::PeriodicMask, start + 5, ns::NSEventTrackingRunLoopMode, true);
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->timestamp(), start + 0.2);
    // One second spans about ten periods of 0.1, yet the two fetches below find one event and then
    // none. Their date, start, has already passed, so neither waits.
    harness.clock().advance(1); // a slow handler does not make a backlog
    EXPECT_TRUE(app->nextEventMatchingMask(ns::PeriodicMask, start, ns::NSEventTrackingRunLoopMode, true));
    EXPECT_FALSE(app->nextEventMatchingMask(ns::PeriodicMask, start, ns::NSEventTrackingRunLoopMode, true));
    ns::Event::stopPeriodicEvents();
    // A further second would hold about ten events if the series were still running.
    EXPECT_FALSE(app->nextEventMatchingMask(ns::PeriodicMask, harness.clock().now() + 1,
                                            ns::NSEventTrackingRunLoopMode, true));
}

TEST(ApplicationTest, ModalSessionsAnswerStopAbortAndCodes) {
    AppHarness harness;
    auto main = harness.showWindow(ns::MakeRect(0, 0, 300, 200));
    auto panel = ns::Panel::withContentRect(ns::MakeRect(0, 0, 100, 50), ns::TitledWindowMask);
    ns::Application* app = harness.app();

    // runModalForWindow does not return until the session ends, so what the user does must be
    // scripted before the call.
    harness.thenUser([&](ns::Window* modal) {
        EXPECT_EQ(modal, panel.get());
        EXPECT_EQ(app->modalWindow(), panel.get());
        EXPECT_TRUE(panel->isKeyWindow());
        app->stopModal();
    });
    EXPECT_EQ(app->runModalForWindow(panel.get()), ns::RunStoppedResponse);
    harness.thenAbortModal();
    EXPECT_EQ(app->runModalForWindow(panel.get()), ns::RunAbortedResponse);
    // A code given to the stop comes back unchanged as the result of the run.
    harness.thenStopModal(42);
    EXPECT_EQ(app->runModalForWindow(panel.get()), 42);
    EXPECT_EQ(app->modalWindow(), nullptr);

    // Clicks in other windows are refused with a beep while the session runs.
    int beeps = ns::BeepCount();
    // This answer only posts the click and leaves the session running; the next one stops it,
    // after the click has been refused. The beep count is a running total, so the test compares
    // the difference.
    harness.thenUser([&](ns::Window*) {
        harness.postMouse(ns::EventType::LeftMouseDown, main.get(), {10, 10});
    });
    harness.thenStopModal();
    app->runModalForWindow(panel.get());
    EXPECT_EQ(ns::BeepCount(), beeps + 1);

    // A session driven step by step continues until stopped.
    ns::ModalSession* session = app->beginModalSessionForWindow(panel.get());
    EXPECT_EQ(app->runModalSession(session), ns::RunContinuesResponse);
    // Outside a running pass the stop is only recorded; the next runModalSession reports 7. The
    // session still has to be closed with endModalSession.
    app->stopModalWithCode(7);
    EXPECT_EQ(app->runModalSession(session), 7);
    app->endModalSession(session);
    // A leftover answer would mean that some modal run ended without using its script.
    EXPECT_EQ(harness.answersLeft(), 0u);
}

TEST(ApplicationTest, ModalWaitOnAnEmptyQueueFailsInsteadOfHanging) {
    ns::Ref<ns::Panel> panel;
    int response = 0;
    // Passes only if the block produces exactly one nonfatal failure containing this text. The
    // harness lives inside the block, so its failure is caught here, while panel and response are
    // declared outside to outlast it.
    EXPECT_NONFATAL_FAILURE(
        {
            AppHarness harness;
            panel = ns::Panel::withContentRect(ns::MakeRect(0, 0, 100, 50), ns::TitledWindowMask);
            response = harness.app()->runModalForWindow(panel.get());
        },
        "waits on an empty event queue");
    EXPECT_EQ(response, ns::RunAbortedResponse);
}

TEST(ApplicationTest, SheetsAttachAndTellTheModalDelegate) {
    AppHarness harness;
    auto document = harness.showWindow(ns::MakeRect(0, 0, 300, 200));
    auto sheet = ns::Panel::withContentRect(ns::MakeRect(0, 0, 100, 50), ns::TitledWindowMask);
    auto delegate = ns::make<Actor>();
    auto context = ns::String::with("context");
    ns::Application* app = harness.app();
    // The selector's three parts line up with the sheet, code and context parameters of
    // Actor::sheetDidEnd.
    app->beginSheet(sheet.get(), document.get(), delegate.get(), ns::SEL("sheetDidEnd:returnCode:contextInfo:"),
                    context.get());
    EXPECT_EQ(document->attachedSheet(), sheet.get());
    EXPECT_TRUE(sheet->isSheet());
    // A window holds one sheet at a time, so a second beginSheet throws while the first is
    // attached.
    EXPECT_THROW(app->beginSheet(sheet.get(), document.get(), nullptr, {}, nullptr), ns::Exception);
    // No loop runs here, so the delegate must have been told by the time endSheet returns.
    app->endSheet(sheet.get(), 3);
    EXPECT_EQ(document->attachedSheet(), nullptr);
    EXPECT_EQ(delegate->endedSheet, sheet.get());
    EXPECT_EQ(delegate->endedCode, 3);
    EXPECT_EQ(delegate->endedContext, context.get());
}

TEST(ApplicationTest, TerminationFollowsTheDelegatesReply) {
    AppHarness harness;
    ns::Application* app = harness.app();
    auto delegate = ns::make<Actor>();
    app->setDelegate(delegate.get());
    delegate->terminateReply = ns::TerminateCancel;
    app->terminate(nullptr);
    EXPECT_FALSE(app->isTerminated());
    // Leaves the request open: the application goes on until replyToApplicationShouldTerminate
    // settles it.
    delegate->terminateReply = ns::TerminateLater;
    app->terminate(nullptr);
    EXPECT_FALSE(app->isTerminated());
    app->replyToApplicationShouldTerminate(true);
    EXPECT_TRUE(app->isTerminated());
    // Neither the cancelled nor the postponed request sent the notice; only the final yes did.
    EXPECT_EQ(delegate->willTerminate, 1);

    // run ends once terminated from an event handler.
    ns::performSelector(app, ns::SEL("terminate:"), nullptr, 0.1);
    // Set in time although the perform is already scheduled: it fires only once run turns the
    // loop, 0.1 later, and the reply is read then.
    delegate->terminateReply = ns::TerminateNow;
    app->run();
    // The count goes from 1 to 2, so the second termination came from inside run.
    EXPECT_EQ(delegate->willTerminate, 2);
}
