// Typed nib connections: outlets by setter, actions by member, and loads
// that stop when a connection cannot be made.
#include "appkit/Button.h"
#include "appkit/Nib.h"
#include "appkit/TextField.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Plays the nib's owner in both tests. Its method table lists take and awakeFromNib, so an action
// to take can be connected and a load can wake the object. The outlet goes through setField as a
// member pointer and needs no table entry.
class FormOwner : public ns::Object {
    NS_OBJECT(FormOwner, ns::Object)
    static void describeClass(ns::ClassBuilder<FormOwner>& b) { NS_METHODS(b, take, awakeFromNib); }

public:
    ns::TextField* field() const { return field_.get(); }
    void setField(ns::TextField* field) { field_ = field; }
    // Keeps the senders in order, so a test can check how often the action arrived and from which
    // object.
    void take(ns::Object* sender) { taken.push_back(sender); }
    // A member no method table names: an action to it cannot be connected.
    void unbound(ns::Object*) {}
    void awakeFromNib() { ++awakenings; }

    std::vector<ns::Object*> taken;
    int awakenings = 0;

private:
    // Held weakly, so the outlet does not keep the field alive: reading it after a load relies on
    // something else holding the view tree.
    ns::Weak<ns::TextField> field_;
};
NS_DEFINE_CLASS(FormOwner)

// What the compiler refuses: an outlet of the wrong kind, an action from an object that sends none.
template <class Setter, class Destination>
concept OutletConnects = requires(ns::NibBuilder& nib, Setter setter, Destination* destination) {
    // A call that fails to match here makes the concept false instead of breaking the build, which
    // is what lets the negated assertions below compile.
    nib.outlet(setter, destination);
};
template <class Sender>
concept ActionConnects = requires(ns::NibBuilder& nib, Sender* sender) {
    nib.action(sender, NS_ACTION(FormOwner::take));
};
static_assert(OutletConnects<decltype(&FormOwner::setField), ns::TextField>);
static_assert(!OutletConnects<decltype(&FormOwner::setField), ns::Button>);
static_assert(ActionConnects<ns::Button>);
static_assert(!ActionConnects<ns::View>);

struct Form {
    ns::Window* window = nullptr;
    ns::TextField* field = nullptr;
    ns::Button* button = nullptr;
};

// Gives both tests the same three objects. The refs are temporaries handed to add(), so the
// returned Form owns nothing and serves only to name the ends of connections while the nib is
// being built.
Form buildForm(ns::NibBuilder& nib) {
    Form form;
    form.window = nib.add(ns::Window::withContentRect(ns::MakeRect(0, 0, 200, 100), ns::TitledWindowMask));
    form.field = nib.add(ns::make<ns::TextField>(ns::MakeRect(10, 60, 180, 22)));
    form.button = nib.add(ns::make<ns::Button>(ns::MakeRect(10, 10, 80, 24)));
    form.window->contentView()->addSubview(form.field);
    // Added after the field on purpose: the first test finds the button as the last of the content
    // view's subviews.
    form.window->contentView()->addSubview(form.button);
    return form;
}

} // namespace

TEST(NibConnections, OutletsAndActionsReachTheMembersTheyName) {
    AppHarness harness;
    ns::Nib::registerNib("TypedForm", [](ns::NibBuilder& nib) {
        Form form = buildForm(nib);
        nib.outlet(&FormOwner::setField, form.field);
        // Here the object holding the outlet is named, so the window's delegate becomes the owner;
        // the form above sets an outlet on the owner itself.
        nib.outlet(form.window, &ns::Window::setDelegate, nib.owner());
        // No target is given, so the owner is used; the test confirms it through button->target().
        nib.action(form.button, NS_ACTION(FormOwner::take));
        // A target other than the owner: the field sends to the window's owner too.
        nib.action(form.field, ns::dynamicCast<FormOwner>(nib.owner()), NS_ACTION(FormOwner::take));
    });
    auto owner = ns::make<FormOwner>();
    ASSERT_TRUE(ns::Nib::loadNibNamed("TypedForm", owner.get()));
    ASSERT_NE(owner->field(), nullptr);
    auto* window = ns::dynamicCast<ns::Window>(owner->field()->window());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->delegate(), owner.get());

    auto* button = ns::dynamicCast<ns::Button>(window->contentView()->subviews().back().get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->target(), owner.get());
    EXPECT_EQ(button->action(), ns::SEL("take:"));
    button->performClick(nullptr);
    ASSERT_EQ(owner->taken.size(), 1u);
    // The recorded sender is the button itself, not the null passed to performClick.
    EXPECT_EQ(owner->taken[0], button);
    EXPECT_EQ(owner->field()->action(), ns::SEL("take:"));
    EXPECT_EQ(owner->awakenings, 1);
}

TEST(NibConnections, AConnectionThatCannotBeMadeStopsTheLoad) {
    AppHarness harness;
    ns::Nib::registerNib("UnboundAction", [](ns::NibBuilder& nib) {
        Form form = buildForm(nib);
        nib.outlet(&FormOwner::setField, form.field);
        // This compiles because unbound has the shape of an action; only the load can find that
        // the method table lacks it. The outlet before it is valid, so the action is what stops
        // this load.
        nib.action(form.button, NS_ACTION(FormOwner::unbound));
    });
    ns::Nib::registerNib("FormOutletOnly",
                         [](ns::NibBuilder& nib) { nib.outlet(&FormOwner::setField, buildForm(nib).field); });
    struct Case {
        const char* nib;
        ns::Ref<ns::Object> owner;
        const char* named; // what the failure names
    } cases[] = {
        {"UnboundAction", ns::make<FormOwner>(), "FormOwner does not answer unbound:"},
        {"FormOutletOnly", ns::make<ns::Object>(), "not of the outlet's class"},
        {"FormOutletOnly", nullptr, "not of the outlet's class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nib);
        try {
            ns::Nib::loadNibNamed(c.nib, c.owner.get());
            // Adds a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "the load went through";
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), ns::NSInternalInconsistencyException);
            EXPECT_NE(e.reason().find(c.nib), std::string::npos) << e.reason();
            EXPECT_NE(e.reason().find(c.named), std::string::npos) << e.reason();
        }
        // Nothing of a failed load stays with the owner or wakes up.
        EXPECT_TRUE(ns::Nib::topLevelObjectsOfOwner(c.owner.get()).empty());
        // Only the first case has a FormOwner to look at; the others load with a plain object and
        // with no owner.
        if (auto* owner = ns::dynamicCast<FormOwner>(c.owner.get())) {
            EXPECT_EQ(owner->awakenings, 0);
        }
    }
}
