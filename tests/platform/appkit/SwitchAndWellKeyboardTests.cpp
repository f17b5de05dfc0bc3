// Check boxes and colour wells by the keyboard alone: Tab and Shift-Tab reach
// them in the key-view loop (push buttons and disabled controls are passed
// over), Space clicks a check box, Space or Return clicks a well, and the
// control with the keyboard draws a focus ring.
#include "DrawingTestSupport.h"
#include "appkit/Button.h"
#include "appkit/ColorWell.h"
#include "appkit/TextField.h"
#include "support/ActionRecorder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Drives a window of controls by typed keys and watches who holds the keyboard, what state the
// controls end in and how many actions arrive. The controls share one target and action, so a
// single count covers them all. Focus is read from the window's first responder, with the field's
// editor mapped back to the field. The ring is looked for by drawing a view off screen and
// searching the pixels for the indicator colour.
struct SwitchAndWellKeyboard : ::testing::Test {
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(0, 0, 300, 200));
    ns::Ref<ActionRecorder> target = ActionRecorder::answering({"act:"});
    // Members are initialised in the order they are declared, and place uses both the window and
    // the target, so those two must stay above the controls. The same order is the order in which
    // the controls are added to the content view.
    ns::Ref<ns::TextField> field = place<ns::TextField>(ns::MakeRect(10, 160, 200, 24));
    ns::Ref<ns::Button> push = place<ns::Button>(ns::MakeRect(10, 130, 80, 24));
    ns::Ref<ns::Button> box = place<ns::Button>(ns::MakeRect(10, 100, 150, 22));
    ns::Ref<ns::Button> offBox = place<ns::Button>(ns::MakeRect(10, 70, 150, 22));
    ns::Ref<ns::ColorWell> well = place<ns::ColorWell>(ns::MakeRect(10, 20, 44, 30));
    ns::Ref<ns::ColorWell> otherWell = place<ns::ColorWell>(ns::MakeRect(70, 20, 44, 30));

    SwitchAndWellKeyboard() {
        field->setEditable(true);
        push->setTitle("OK");
        for (ns::Button* each : {box.get(), offBox.get()}) {
            each->setButtonType(ns::SwitchButton);
            each->setTitle("Hide repeated values");
        }
        // One check box and one well are disabled so that the walk by Tab has something of each
        // kind to pass over.
        offBox->setEnabled(false);
        otherWell->setEnabled(false);
    }
    // Runs during member initialisation, before the constructor's body, so it may touch only
    // members declared above the controls. The returned reference keeps the control for the test
    // to use.
    template <class T>
    ns::Ref<T> place(ns::Rect frame) {
        auto control = ns::make<T>(frame);
        window->contentView()->addSubview(control.get());
        control->setTarget(target.get());
        control->setAction(ns::SEL("act:"));
        return control;
    }
    // The view with the keyboard: a field's editor counts as its field.
    ns::Object* focused() const {
        ns::Responder* first = window->firstResponder();
        // The editor is tested for null first; otherwise a window with no first responder would
        // match a field with no editor and be taken for the field.
        return field->currentEditor() && first == field->currentEditor() ? field.get() : first;
    }
    // Whether drawing `view` alone paints the focus ring's colour anywhere.
    static bool drawsFocusRing(ns::View* view) {
        const ns::Rect bounds = view->bounds();
        auto context = focusedImage(int(bounds.size.width), int(bounds.size.height));
        view->drawRect(bounds);
        // The ring's colour is painted into a one-pixel image and read back, so it goes through
        // the same conversion as the drawing it is compared with.
        const Pixel ring = [] {
            auto probe = focusedImage(1, 1);
            ns::Color::keyboardFocusIndicatorColor()->setFill();
            ns::RectFill(ns::MakeRect(0, 0, 1, 1));
            return probe->pixelAt(0, 0);
        }();
        // Painting the probe needed it as the current context, so the view's own image is put
        // back.
        ns::GraphicsContext::setCurrentContext(context.get());
        // One exact match is enough. A pixel where the ring is blended with what lies under it
        // does not count.
        for (int y = 0; y < int(bounds.size.height); ++y)
            for (int x = 0; x < int(bounds.size.width); ++x)
                if (context->pixelAt(x, y) == ring) return true;
        return false;
    }
};

TEST_F(SwitchAndWellKeyboard, TabWalksFieldSwitchAndWellPassingOverPushButtonsAndDisabledControls) {
    // The point lies in the field's frame, 10 to 210 across and 160 to 184 up, so the walk starts
    // from the field with its editor in place.
    harness.click(window.get(), {50, 170});
    ASSERT_EQ(focused(), field.get());
    harness.typeKey(window.get(), ns::TabCharacter);
    EXPECT_EQ(focused(), box.get()) << "the push button is passed over";
    harness.typeKey(window.get(), ns::TabCharacter);
    EXPECT_EQ(focused(), well.get()) << "the disabled check box is passed over";
    harness.typeKey(window.get(), ns::TabCharacter);
    EXPECT_EQ(focused(), field.get()) << "the disabled well is passed over and the loop closes";
    // Going back is tried in both forms: a tab character with Shift held, and the back-tab
    // character without a modifier.
    harness.typeKey(window.get(), ns::TabCharacter, ns::ShiftKeyMask);
    EXPECT_EQ(focused(), well.get());
    harness.typeKey(window.get(), ns::BackTabCharacter);
    EXPECT_EQ(focused(), box.get());
    EXPECT_EQ(target->count("act:"), 0u) << "reaching a control clicks nothing";
}

TEST_F(SwitchAndWellKeyboard, SpaceClicksTheCheckBoxWithTheKeyboardAndItsRingShows) {
    // The focus is given directly, without a click, so the action count still stands at zero when
    // the first Space is typed.
    ASSERT_TRUE(window->makeFirstResponder(box.get()));
    EXPECT_TRUE(drawsFocusRing(box.get()));
    harness.typeKey(window.get(), ' ');
    EXPECT_EQ(box->state(), ns::OnState);
    EXPECT_EQ(target->count("act:"), 1u);
    EXPECT_EQ(target->lastSender(), box.get());
    harness.typeKey(window.get(), ' ');
    EXPECT_EQ(box->state(), ns::OffState);
    // Space with Command held is not a click; Tab goes on and takes the ring along.
    harness.typeKey(window.get(), ' ', ns::CommandKeyMask);
    EXPECT_EQ(box->state(), ns::OffState);
    harness.typeKey(window.get(), ns::TabCharacter);
    EXPECT_FALSE(drawsFocusRing(box.get()));
    EXPECT_TRUE(drawsFocusRing(well.get()));
    // The two plain presses of Space account for both actions; Command-Space and Tab added none.
    EXPECT_EQ(target->count("act:"), 2u);

    // Disabled while it has the keyboard: Space does nothing.
    ASSERT_TRUE(window->makeFirstResponder(box.get()));
    // Disabled only after it has the keyboard, so the key is still sent its way and must be turned
    // down there.
    box->setEnabled(false);
    harness.typeKey(window.get(), ' ');
    EXPECT_EQ(box->state(), ns::OffState);
    EXPECT_FALSE(push->acceptsFirstResponder());
}

TEST_F(SwitchAndWellKeyboard, SpaceOrReturnClicksTheWellAsTheMouseDoes) {
    std::vector<ns::ColorWell*> shown;
    // Notes the wells in the order they are passed to the hook. The hook refers to the local
    // vector, so it has to be cleared before the test returns.
    ns::ColorWell::setColorPanelHook([&](ns::ColorWell* each) { shown.push_back(each); });
    otherWell->setEnabled(true);
    // This point is inside the second well, 70 to 114 across and 20 to 50 up. Making that well
    // active first gives Space on the other one something to switch off.
    harness.click(window.get(), {90, 35});
    ASSERT_TRUE(otherWell->isActive());

    ASSERT_TRUE(window->makeFirstResponder(well.get()));
    EXPECT_FALSE(drawsFocusRing(otherWell.get()));
    harness.typeKey(window.get(), ' ');
    EXPECT_TRUE(well->isActive());
    EXPECT_FALSE(otherWell->isActive()) << "as a click, the activation is exclusive";
    // The mouse click comes first and Space second, each reported once; by now both ways have gone
    // through the same hook.
    EXPECT_EQ(shown, (std::vector<ns::ColorWell*>{otherWell.get(), well.get()}));
    harness.typeKey(window.get(), '\r');
    EXPECT_FALSE(well->isActive()) << "Return on the active well deactivates it";
    // Enter works as Return does, and activates the well again because Return has just switched it
    // off.
    harness.typeKey(window.get(), ns::EnterCharacter);
    EXPECT_TRUE(well->isActive());
    EXPECT_EQ(target->count("act:"), 0u) << "activating sends no colour";

    // A borderless well is never activated, by the keyboard either.
    well->deactivate();
    // The well was shut just above, so if it is active after the Space, the key must have done it.
    well->setBordered(false);
    harness.typeKey(window.get(), ' ');
    EXPECT_FALSE(well->isActive());
    // The hook is set on the class, not on one well, so it would outlast this test and its vector.
    ns::ColorWell::setColorPanelHook(nullptr);
}

} // namespace
