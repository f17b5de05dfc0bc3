/*
 * Opens the preference panel inside a running application harness and checks it as a user meets
 * it: tab order, control values, when a click is stored, and a group the delegate refuses. The
 * fixture makes and initialises two groups before the panel is asked for. The tests reach the
 * controls through the groups' key-value names, click them, and read the outcome back from the
 * shared manager.
 */
#include "PreferenceTestGroups.h"

#include "QVKPreferences/KLTPreferenceManager.h"
#include "QVKPreferences/KLTPreferencePanel.h"

#include "support/AppHarness.h"

#include "appkit/Button.h"
#include "appkit/Slider.h"
#include "appkit/TabView.h"
#include "appkit/TabViewItem.h"
#include "appkit/TextField.h"

#include <gtest/gtest.h>

namespace {

// Leaves one group off the panel.
class PanelDelegate : public ns::Object {
    NS_OBJECT(PanelDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<PanelDelegate>& b) {
        b.method("shouldLoadNibforPreferenceGroup:", &PanelDelegate::shouldLoad);
    }
    // Compares class-like identifiers: a group made with plain init has its class name as
    // identifier, so refused holds a name such as "SavingTestGroup". False keeps the group off.
    bool shouldLoad(KLTPreferenceGroup* group) { return group->identifier() != refused; }
    std::string refused;
};
NS_DEFINE_CLASS(PanelDelegate)

class KLTPreferencePanelTest : public testing::Test {
protected:
    void SetUp() override {
        // The groups are defined with the unlisted macro, so each fixture registers them by hand
        // before making one.
        ns::registerClass<LaunchTestGroup>();
        ns::registerClass<SavingTestGroup>();
        launch_ = ns::make<LaunchTestGroup>();
        // init is what makes a group known to the shared manager. The launch group goes first
        // although it displays second, so the order test can tell sorting from registration order.
        launch_->init();
        saving_ = ns::make<SavingTestGroup>();
        saving_->init();
    }
    KLTPreferenceManager* manager() { return KLTPreferenceManager::sharedPreferenceManager(); }
    // Sends the application the panel action by its selector name and lets the run loop settle
    // before fetching the panel from the manager. A test that wants a delegate sets it before
    // calling this.
    KLTPreferencePanel* showPanel() {
        harness_.app()->performSelector("orderFrontPreferencePanel:", nullptr);
        harness_.runUntilIdle();
        return manager()->preferencePanel(false);
    }
    // Declared first, so the application is built before the groups and destroyed after them.
    AppHarness harness_;
    ns::Ref<LaunchTestGroup> launch_;
    ns::Ref<SavingTestGroup> saving_;
};

TEST_F(KLTPreferencePanelTest, ShowsTheGroupsInOrderWithControlsNamedAfterTheirPreferences) {
    KLTPreferencePanel* panel = showPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->window()->isVisible());
    EXPECT_EQ(harness_.app()->keyWindow(), panel->window());
    ns::TabView* tabs = panel->tabView();
    ASSERT_EQ(tabs->numberOfTabViewItems(), 2);
    // Display order 5 sorts ahead of 10, so Saving is first.
    EXPECT_EQ(tabs->tabViewItemAtIndex(0)->label(), "Saving");
    EXPECT_EQ(tabs->tabViewItemAtIndex(1)->label(), "Application Launch");

    // A control is found under its preference's name with "Control" appended.
    auto* toolBox = ns::dynamicCast<ns::Button>(launch_->valueForKey("startupOpenToolBoxControl").get());
    auto* rows = ns::dynamicCast<ns::Slider>(launch_->valueForKey("toolBoxMaximumRowsControl").get());
    ASSERT_TRUE(toolBox && rows);
    EXPECT_EQ(toolBox->intValue(), 1);
    EXPECT_EQ(rows->intValue(), 15);
    // The limit comes from the dictionary the group gave its slider preference.
    EXPECT_EQ(rows->maxValue(), 20);

    // A change elsewhere shows in the control, and in the slider's label.
    manager()->preferenceNamed("toolBoxMaximumRows")->setIntValue(7);
    EXPECT_EQ(rows->intValue(), 7);
    bool labelled = false;
    // The label is looked for among the slider's siblings, and only its ending is compared, so the
    // wording before the number may change.
    for (const auto& view : rows->superview()->subviews())
        if (auto* label = ns::dynamicCast<ns::TextField>(view.get()))
            labelled = labelled || label->stringValue().ends_with(": 7");
    EXPECT_TRUE(labelled) << "the slider's value shows nowhere";

    // Every page shows whole in the tab view: no row of it is cut off below or at the right.
    for (long i = 0; i < tabs->numberOfTabViewItems(); ++i) {
        tabs->selectTabViewItemAtIndex(i);
        ns::View* page = tabs->tabViewItemAtIndex(i)->view();
        for (const auto& row : page->subviews()) {
            ns::Rect frame = row->frame();
            EXPECT_GE(frame.origin.y, 0) << tabs->tabViewItemAtIndex(i)->label();
            // One point of slack keeps a rounded width from failing the check.
            EXPECT_LE(frame.origin.x + frame.size.width, page->bounds().size.width + 1)
                << tabs->tabViewItemAtIndex(i)->label();
        }
    }
}

TEST_F(KLTPreferencePanelTest, ControlsApplyAtOnceOrOnOKAsTheGroupWants) {
    KLTPreferencePanel* panel = showPanel();
    ASSERT_TRUE(panel);

    // The launch group has no buttons: a click is the change.
    panel->tabView()->selectTabViewItemAtIndex(1);
    EXPECT_TRUE(panel->okButton()->isHidden());
    auto* toolBox = ns::dynamicCast<ns::Button>(launch_->valueForKey("startupOpenToolBoxControl").get());
    // The switch starts on, as its default is true, so one click must store false with no button
    // pressed.
    toolBox->performClick(nullptr);
    EXPECT_FALSE(manager()->preferenceNamed("startupOpenToolBox")->BOOLValue());

    // The saving group waits for OK; Revert shows the stored value again.
    panel->tabView()->selectTabViewItemAtIndex(0);
    EXPECT_FALSE(panel->okButton()->isHidden());
    auto* backups = ns::dynamicCast<ns::Button>(saving_->valueForKey("saveBackupsControl").get());
    KLTPreference* saveBackups = manager()->preferenceNamed("saveBackups");
    // From the default false the click turns only the control on. Revert sets it back to 0, the
    // second click turns it on again, and OK then stores true.
    backups->performClick(nullptr);
    EXPECT_FALSE(saveBackups->BOOLValue());
    panel->revertButton()->performClick(nullptr);
    EXPECT_EQ(backups->intValue(), 0);
    backups->performClick(nullptr);
    panel->okButton()->performClick(nullptr);
    EXPECT_TRUE(saveBackups->BOOLValue());
}

TEST_F(KLTPreferencePanelTest, TheDelegateMayLeaveAGroupOff) {
    auto delegate = ns::make<PanelDelegate>();
    delegate->refused = "SavingTestGroup";
    manager()->setDelegate(delegate.get());
    KLTPreferencePanel* panel = showPanel();
    ASSERT_EQ(panel->tabView()->numberOfTabViewItems(), 1);
    EXPECT_EQ(panel->tabView()->tabViewItemAtIndex(0)->label(), "Application Launch");
    // A refused group gets no controls at all, not merely a missing tab.
    EXPECT_EQ(saving_->valueForKey("saveBackupsControl"), nullptr);
}

} // namespace
