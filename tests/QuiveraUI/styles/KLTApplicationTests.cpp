// The application's routing of events meant for other windows to a
// registered pop-up window, before they are handled as usual.
#include "PopUpFixture.h"

#include "appkit/Event.h"
#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

using namespace ns;

namespace {

// Notes each press and key it receives and whether the pop-up was still up then.
class WitnessView : public View {
    NS_OBJECT(WitnessView, View)
    static void describeClass(ClassBuilder<WitnessView>&) {}
    // The state is read at the moment of delivery, so each entry records order: false means the
    // pop-up was already down when the view got the event. With no pop-up set the entry is false
    // as well.
    void mouseDown(Event*) override { popUpWasUp.push_back(popUp && popUp->isVisible()); }
    void keyDown(Event*) override { popUpWasUp.push_back(popUp && popUp->isVisible()); }
    bool acceptsFirstResponder() override { return true; }
    // Held weakly so that the witness never keeps a closed pop-up alive.
    Weak<Window> popUp;
    std::vector<bool> popUpWasUp;

protected:
    explicit WitnessView(Rect frame) : View(frame) {}
};

class PopUpDelegate : public Object {
    NS_OBJECT(PopUpDelegate, Object)
    static void describeClass(ClassBuilder<PopUpDelegate>& b) {
        // Registering the method under its selector is what makes the delegate answer the message;
        // the class shares no interface with the window.
        b.method("window:eventForOtherWindow:", &PopUpDelegate::eventForOtherWindow);
    }
    // Takes a reference to the event, since the tests look at it after dispatch has ended. A null
    // event is stored too and counts as a report.
    void eventForOtherWindow(Window*, Event* event) { events.emplace_back(event); }
    std::vector<Ref<Event>> events;

protected:
    PopUpDelegate() = default;
};

} // namespace

NS_DEFINE_CLASS(WitnessView)
NS_DEFINE_CLASS(PopUpDelegate)

TEST_F(PopUpTest, EventsElsewhereCloseThePopUpByTypeAndAreThenHandled) {
    // One row per event: withWindow says whether the event names the document window or no window,
    // closes says whether the pop-up must be gone afterwards. The type alone does not decide it: a
    // system-defined event closes the pop-up with a window and leaves it up without one.
    struct Case {
        const char* name;
        EventType type;
        bool withWindow;
        bool closes;
    };
    const Case cases[] = {
        {"mouse moved", EventType::MouseMoved, true, false},
        {"mouse entered", EventType::MouseEntered, true, false},
        {"mouse exited", EventType::MouseExited, true, false},
        {"kit defined", EventType::AppKitDefined, true, false},
        {"scroll wheel", EventType::ScrollWheel, true, false},
        {"system defined, window number 0", EventType::SystemDefined, false, false},
        {"system defined with a window", EventType::SystemDefined, true, true},
        {"mouse down", EventType::LeftMouseDown, true, true},
        {"right mouse down", EventType::RightMouseDown, true, true},
        {"key down", EventType::KeyDown, true, true},
        {"application defined, no window", EventType::ApplicationDefined, false, true},
    };
    // One document window serves every row; only the pop-up is made anew.
    Ref<Window> document = harness_.showWindow(MakeRect(0, 0, 200, 200));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<KLTPopUpWindow> popUp = showPopUp();
        // Without this a row that expects the pop-up to go could pass merely because it was never
        // registered.
        ASSERT_EQ(app_->popUpWindow(), popUp.get());
        Window* window = c.withWindow ? document.get() : nullptr;
        Ref<Event> event;
        // Each kind of event has its own factory; the last branch takes the mouse presses and the
        // moved, entered and exited events.
        if (c.type == EventType::KeyDown)
            event = Event::keyEvent(U'a', 0, window);
        else if (c.type == EventType::ScrollWheel)
            event = Event::scrollWheelEvent({10, 10}, 0, 1, 0, window);
        else if (c.type == EventType::SystemDefined || c.type == EventType::ApplicationDefined ||
                 c.type == EventType::AppKitDefined)
            event = Event::otherEvent(c.type, {10, 10}, 0, window, 0, 0, 0);
        else
            event = Event::mouseEvent(c.type, {10, 10}, 0, window);
        app_->sendEvent(event.get());
        // Visibility and registration are checked together, as a closed pop-up that stayed
        // registered would go on being told of events.
        EXPECT_EQ(popUp->isVisible(), !c.closes);
        EXPECT_EQ(app_->popUpWindow() == popUp.get(), !c.closes);
        // Rows that leave the pop-up up need this, so that the next row starts with none on the
        // screen.
        popUp->close();
    }
}

TEST_F(PopUpTest, AClickElsewhereClosesThePopUpFirstAndStillActs) {
    Ref<Window> document = harness_.showWindow(MakeRect(0, 0, 200, 200));
    auto witness = make<WitnessView>(MakeRect(0, 0, 200, 200));
    document->contentView()->addSubview(witness.get());
    Ref<KLTPopUpWindow> popUp = showPopUp();
    // Until this is set the witness would note false for any press, so it has to come before the
    // click.
    witness->popUp = popUp.get();
    // Time is read from the harness's clock, which the closing animation moves forward.
    ns::TimeInterval before = harness_.clock().now();

    harness_.click(document.get(), {50, 50});
    // One entry shows that the press still reached the view, and its value false that the pop-up
    // had closed by then. The release leaves no entry, as the witness notes only presses and keys.
    EXPECT_EQ(witness->popUpWasUp, std::vector<bool>{false});
    EXPECT_FALSE(popUp->isVisible());
    EXPECT_EQ(app_->popUpWindow(), nullptr);
    // It shrank with the animation before the click was handled.
    EXPECT_NEAR(harness_.clock().now() - before, 0.15, 1.0 / 60);

    // With no pop-up, events go their way untouched.
    harness_.click(document.get(), {50, 50});
    // The second false comes from a press with nothing registered; the size of two shows that it
    // was delivered once.
    EXPECT_EQ(witness->popUpWasUp, (std::vector<bool>{false, false}));
}

TEST_F(PopUpTest, EventsOfThePopUpItselfAreNotReported) {
    Ref<KLTPopUpWindow> popUp = showPopUp();
    auto delegate = make<PopUpDelegate>();
    popUp->setDelegate(delegate.get());
    // The click goes to the pop-up's own window, so it is no event for another window and the
    // delegate must hear nothing.
    harness_.click(popUp.get(), {38, 38});
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_TRUE(popUp->isVisible());
    // The delegate is a local declared after the window and so is destroyed first; it is taken off
    // while both still exist.
    popUp->setDelegate(nullptr);
    popUp->close();
}

TEST_F(PopUpTest, ADelegateThatAnswersTakesOverTheWholeDecision) {
    Ref<Window> document = harness_.showWindow(MakeRect(0, 0, 200, 200));
    Ref<KLTPopUpWindow> popUp = showPopUp();
    auto delegate = make<PopUpDelegate>();
    popUp->setDelegate(delegate.get());

    harness_.click(document.get(), {10, 10});
    // The window's own handling never ran: it is still up and registered.
    EXPECT_TRUE(popUp->isVisible());
    // Hiding the application is reported through the same message, and here the delegate's silence
    // about closing keeps the pop-up registered.
    app_->hide(nullptr);
    // The click accounts for the first two reports and hiding for the third, which carries no
    // event because none caused it. The size is asserted since the lines below index into the
    // vector.
    ASSERT_EQ(delegate->events.size(), 3u);
    EXPECT_EQ(delegate->events[0]->type(), EventType::LeftMouseDown);
    EXPECT_EQ(delegate->events[2], nullptr);
    EXPECT_EQ(app_->popUpWindow(), popUp.get());
    app_->unhide(nullptr);
    // Once the delegate is gone the window decides for itself again, and the local delegate can go
    // out of scope.
    popUp->setDelegate(nullptr);
    popUp->close();
}

TEST_F(PopUpTest, HidingClosesThePopUpAtOnceBeforeTheApplicationHides) {
    harness_.showWindow(MakeRect(0, 0, 200, 200));
    Ref<KLTPopUpWindow> popUp = showPopUp();
    ns::TimeInterval before = harness_.clock().now();
    app_->hide(nullptr);
    EXPECT_TRUE(app_->isHidden());
    EXPECT_EQ(app_->popUpWindow(), nullptr);
    // While the application is hidden its windows are out of sight anyway, so visibility tells
    // something only after it is shown again.
    app_->unhide(nullptr);
    EXPECT_FALSE(popUp->isVisible()); // closed, not merely hidden with the rest
    // Exact equality: a click elsewhere costs 0.15 seconds of shrinking, while hiding must not run
    // the animation at all.
    EXPECT_EQ(harness_.clock().now(), before);
}

TEST_F(PopUpTest, AWindowThatCannotBeToldIsReportedOnceAndTheEventStillActs) {
    Ref<Window> document = harness_.showWindow(MakeRect(0, 0, 200, 200));
    auto witness = make<WitnessView>(MakeRect(0, 0, 200, 200));
    document->contentView()->addSubview(witness.get());
    // A plain window answers neither message and has no delegate, so the application finds nobody
    // to tell.
    Ref<Window> plain = Window::withContentRect(MakeRect(300, 300, 50, 50), BorderlessWindowMask);
    app_->setPopUpWindow(plain.get());

    Ref<Event> press = Event::mouseEvent(EventType::LeftMouseDown, {10, 10}, 0, document.get());
    try {
        app_->sendEvent(press.get());
        // Reached only if sendEvent returned normally, which would otherwise let the test pass
        // without checking anything.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInternalInconsistencyException);
        EXPECT_EQ(e.reason(),
                  "KLTApplication notifyEventForOtherWindow: - a popUpWindow is registered, but neither "
                  "it responds to -eventForOtherWindow: nor its delegate responds to "
                  "-window:eventForOtherWindow:");
    }
    // The press was delivered although sendEvent threw, so the exception must not cut dispatch
    // short. Only the count matters here, as this witness was given no pop-up.
    EXPECT_EQ(witness->popUpWasUp.size(), 1u);
    // The registration is dropped with the first failure. That is why the release sent below
    // raises nothing, instead of each further event throwing again.
    EXPECT_EQ(app_->popUpWindow(), nullptr);
    // The program goes on responding.
    EXPECT_NO_THROW(
        app_->sendEvent(Event::mouseEvent(EventType::LeftMouseUp, {10, 10}, 0, document.get()).get()));
}

TEST_F(PopUpTest, RegistrationFollowsTheLastPopUpBroughtUp) {
    Ref<KLTPopUpWindow> first = showPopUp();
    Ref<KLTPopUpWindow> second = showPopUp(MakeRect(500, 300, 76, 76));
    EXPECT_EQ(app_->popUpWindow(), second.get());
    EXPECT_TRUE(first->isVisible()); // let go of, not closed

    first->close();
    // Closing a window that no longer holds the registration must not clear the one that does.
    EXPECT_EQ(app_->popUpWindow(), second.get());
    second->close();
    // The registered window does clear it, and the first one does not get it back.
    EXPECT_EQ(app_->popUpWindow(), nullptr);
}
