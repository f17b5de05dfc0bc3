// Key bindings, interpretation of key events and the responder chain.
#include "appkit/Application.h"
#include "appkit/KeyBindings.h"
#include "appkit/View.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Checks the path of a key from event to effect: the standard table turns it into a command or
// leaves it as text, the first responder acts on it, and commands it lacks go up the responder
// chain. CommandView writes what reaches it into a journal, while ChainParent, its superview,
// counts the tabs passed up to it. A command that nobody takes ends in a beep.
class CommandView : public ns::View {
    NS_OBJECT(CommandView, ns::View)
    static void describeClass(ns::ClassBuilder<CommandView>& b) {
        // Only commands registered here are found by selector; any other, such as insertTab:,
        // passes on to the next responder.
        b.method("moveLeft:", &CommandView::moveLeft).method("cancelOperation:", &CommandView::cancelOperation);
    }
    using ns::View::View;
    // Lets makeFirstResponder accept the view, without which typed keys would not reach it.
    bool acceptsFirstResponder() override { return true; }
    // Leaves the decision to the key bindings: interpretKeyEvents comes back through insertText
    // for text or through a registered command method.
    void keyDown(ns::Event* event) override { interpretKeyEvents({ns::Ref<ns::Event>(event)}); }
    void insertText(ns::Object* text) override { journal += "text:" + ns::fromObject<std::string>(text) + " "; }
    void moveLeft(ns::Object*) { journal += "moveLeft "; }
    void cancelOperation(ns::Object*) { journal += "cancel "; }
    std::string journal;
};
NS_DEFINE_CLASS(CommandView)

class ChainParent : public ns::View {
    NS_OBJECT(ChainParent, ns::View)
    static void describeClass(ns::ClassBuilder<ChainParent>& b) { b.method("insertTab:", &ChainParent::insertTab); }
    using ns::View::View;
    void insertTab(ns::Object*) { ++tabs; }
    int tabs = 0;
};
NS_DEFINE_CLASS(ChainParent)

} // namespace

// Shift-Tab is covered both as Tab with Shift and as the back-tab character. Function keys appear
// with and without FunctionKeyMask, so the lookup must not depend on that flag. Plain, shifted and
// Alternate letters have no command, but Control-l does.
TEST(KeyBindingsTest, StandardTableMapsKeysToCommands) {
    struct Case {
        char16_t key;
        unsigned modifiers;
        const char* command; // nullptr: the key types its text
    } cases[] = {
        {ns::TabCharacter, 0, "insertTab:"},
        {ns::TabCharacter, ns::ShiftKeyMask, "insertBacktab:"},
        {ns::BackTabCharacter, ns::ShiftKeyMask, "insertBacktab:"},
        {ns::CarriageReturnCharacter, 0, "insertNewline:"},
        {ns::EnterCharacter, 0, "insertNewline:"},
        {ns::BackspaceCharacter, 0, "deleteBackward:"},
        {ns::DeleteFunctionKey, ns::FunctionKeyMask, "deleteForward:"},
        {ns::EscapeCharacter, 0, "cancelOperation:"},
        {ns::LeftArrowFunctionKey, ns::FunctionKeyMask | ns::NumericPadKeyMask, "moveLeft:"},
        {ns::UpArrowFunctionKey, ns::ShiftKeyMask, "moveUpAndModifySelection:"},
        {ns::PageDownFunctionKey, 0, "scrollPageDown:"},
        {u'l', ns::ControlKeyMask, "centerSelectionInVisibleArea:"},
        {u'a', 0, nullptr},
        {u'A', ns::ShiftKeyMask | ns::AlphaShiftKeyMask, nullptr},
        {u'a', ns::AlternateKeyMask, nullptr},
    };
    for (const Case& c : cases) {
        auto binding = ns::StandardKeyBinding(c.key, c.modifiers);
        if (c.command) {
            // Ends the test on a missing binding, since the next line dereferences it. The cast to
            // int makes the key print as a number.
            ASSERT_TRUE(binding) << "key 0x" << std::hex << int(c.key);
            EXPECT_EQ(binding->name(), c.command);
        } else {
            EXPECT_FALSE(binding) << "key 0x" << std::hex << int(c.key);
        }
    }
}

TEST(ResponderTest, KeysBecomeTextOrCommandsAndUnhandledCommandsBeep) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 200, 100));
    auto parent = ns::make<ChainParent>(ns::MakeRect(0, 0, 200, 100));
    auto view = ns::make<CommandView>(ns::MakeRect(0, 0, 50, 50));
    window->contentView()->addSubview(parent.get());
    parent->addSubview(view.get());
    ASSERT_TRUE(window->makeFirstResponder(view.get()));

    // Each character arrives as its own key event, hence two text entries in the journal.
    harness.typeText(window.get(), "ab");
    harness.typeKey(window.get(), ns::LeftArrowFunctionKey);
    harness.typeKey(window.get(), ns::EscapeCharacter);
    harness.typeKey(window.get(), ns::TabCharacter); // performed by the superview
    // Beeps are compared with the count taken here, so earlier ones do not matter.
    int beeps = ns::BeepCount();
    harness.typeKey(window.get(), ns::PageUpFunctionKey); // nobody scrolls
    EXPECT_EQ(view->journal, "text:a text:b moveLeft cancel ");
    EXPECT_EQ(parent->tabs, 1);
    EXPECT_EQ(ns::BeepCount(), beeps + 1);
}

// No window is needed, since addSubview alone makes the parent the child's next responder. The
// child passes insertTab: up to the parent, but the parent cannot hand moveLeft: down to the
// child.
TEST(ResponderTest, TryToPerformWalksTheChainOnlyUpwards) {
    auto parent = ns::make<ChainParent>(ns::MakeRect(0, 0, 10, 10));
    auto child = ns::make<CommandView>(ns::MakeRect(0, 0, 10, 10));
    parent->addSubview(child.get());
    EXPECT_TRUE(child->tryToPerform(ns::SEL("insertTab:"), nullptr));
    EXPECT_EQ(parent->tabs, 1);
    EXPECT_FALSE(parent->tryToPerform(ns::SEL("moveLeft:"), nullptr));
    EXPECT_EQ(child->nextResponder(), parent.get());
    // Leaving the superview must also cut the link upwards, or commands would still go to a view
    // the child no longer belongs to.
    child->removeFromSuperview();
    EXPECT_EQ(child->nextResponder(), nullptr);
}
