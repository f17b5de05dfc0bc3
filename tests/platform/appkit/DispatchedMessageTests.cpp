// Messages the layer sends through the method table: which entry runs when
// groups (categories) and C++ overrides meet along the superclass chain, that
// every C++ override is in its class's table without the class saying so,
// and that events, drawing and the first responder's questions reach a
// group's operation through the real window paths.
#include "appkit/Application.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One log serves the views, the category functions and the tests. It is static and outlives each
// fixture, so whoever compares it must clear it first.
std::vector<std::string>& heard() {
    static std::vector<std::string> log;
    return log;
}

// Each level says who took the press; Middle has no describeClass and enters nothing by hand.
class BaseClickView : public ns::View {
    NS_OBJECT(BaseClickView, ns::View)
    static void describeClass(ns::ClassBuilder<BaseClickView>&) {}
    using ns::View::View;

public:
    void mouseDown(ns::Event*) override { heard().push_back("BaseClickView"); }
};
NS_DEFINE_CLASS(BaseClickView)

class MiddleClickView : public BaseClickView {
    // With neither a describeClass nor an override, this class has no mouseDown: entry of its own,
    // so a lookup here has to go on to BaseClickView.
    NS_OBJECT(MiddleClickView, BaseClickView)
    using BaseClickView::BaseClickView;
};
NS_DEFINE_CLASS(MiddleClickView)

class LeafClickView : public MiddleClickView {
    NS_OBJECT(LeafClickView, MiddleClickView)
    using MiddleClickView::MiddleClickView;

public:
    void mouseDown(ns::Event*) override { heard().push_back("LeafClickView"); }
    // Drawing writes to the same log as clicks, which is why clickA clears it between displaying
    // and clicking.
    void drawRect(ns::Rect) override { heard().push_back("LeafClickView draws"); }
};
NS_DEFINE_CLASS(LeafClickView)

void categoryMouseDown(ns::View* view, ns::Event* event) {
    // className names the receiver, not the class the category was added to: a category on
    // BaseClickView reports MiddleClickView when such a view is clicked. The x coordinate shows
    // that the real event came through as the argument.
    heard().push_back("category on " + view->className() + " at " +
                      std::to_string(int(event->locationInWindow().x)));
}
void categoryDrawRect(ns::View* view, ns::Rect rect) {
    // The width tells whether the view's own rectangle was passed: a view 120 wide logs 120.
    heard().push_back("category draws " + view->className() + " " + std::to_string(int(rect.size.width)));
}
bool categoryAcceptsFirstResponder(ns::View*) {
    return true;
}
void categoryKeyDown(ns::View* view, ns::Event* event) {
    heard().push_back("category key " + event->characters() + " on " + view->className());
}

class DispatchedMessageTest : public testing::Test {
protected:
    // The log survives from the test before, unlike the harness and window, which are new for each
    // test.
    void SetUp() override { heard().clear(); }
    // Shows a view of class V filling the window and clicks it.
    template <class V> std::vector<std::string> clickA() {
        // The view covers the 200 by 100 window, so the click at (20, 20) is sure to land on it.
        auto view = ns::make<V>(ns::MakeRect(0, 0, 200, 100));
        window->contentView()->addSubview(view.get());
        window->displayIfNeeded();
        heard().clear();
        harness.click(window.get(), {20, 20});
        // Taken out again so that the next call's view does not share the window with this one.
        view->removeFromSuperview();
        return heard();
    }

    AppHarness harness;
    // Initialised through harness, so it must stay declared after it; members are built in the
    // order of declaration and destroyed in reverse.
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(100, 100, 200, 100));
};

TEST_F(DispatchedMessageTest, EveryOverrideIsInItsOwnClassTableWithoutBeingNamed) {
    ns::SEL mouseDown("mouseDown:");
    const ns::Method* base = BaseClickView::classObject()->instanceMethodForSelector(mouseDown);
    const ns::Method* leaf = LeafClickView::classObject()->instanceMethodForSelector(mouseDown);
    ASSERT_TRUE(base && leaf);
    // Both entries are marked as calling the virtual function, so these are the entries made for
    // C++ overrides.
    EXPECT_TRUE(base->callsVirtual && leaf->callsVirtual);
    EXPECT_NE(base, leaf) << "the leaf's override is its own entry";
    EXPECT_EQ(MiddleClickView::classObject()->instanceMethodForSelector(mouseDown), base)
        << "a class that does not override inherits the entry";
    // LeafClickView overrides drawRect: but its superclass must not notice: the lookup from the
    // middle class ends at the same entry as one from ns::View.
    EXPECT_EQ(MiddleClickView::classObject()->instanceMethodForSelector("drawRect:"),
              ns::View::classObject()->instanceMethodForSelector("drawRect:"));
    // Reachable by selector like any operation.
    auto leafView = ns::make<LeafClickView>(ns::MakeRect(0, 0, 10, 10));
    heard().clear();
    // A null event will do, since the leaf's override never looks at it.
    leafView->performSelector(mouseDown, nullptr);
    EXPECT_EQ(heard(), std::vector<std::string>{"LeafClickView"});
}

TEST_F(DispatchedMessageTest, TheEntryThatRunsFollowsThePlatformsRule) {
    struct Case {
        const char* why;
        ns::Class* categoryOn; // nil: no category
        std::string middle, leaf;
    } cases[] = {
        {"without a category the overrides run", nullptr, "BaseClickView", "LeafClickView"},
        {"a category on a class replaces that class's own entry", BaseClickView::classObject(),
         "category on MiddleClickView at 20", "LeafClickView"},
        {"a subclass's own override beats a category on its superclass", ns::View::classObject(),
         "BaseClickView", "LeafClickView"},
        {"a category on the class itself replaces its override", LeafClickView::classObject(),
         "BaseClickView", "category on LeafClickView at 20"},
    };
    // Each case is clicked on a middle view, which has no press handler of its own, and on a leaf
    // view, which has one. With the category on BaseClickView, the middle view inherits the
    // replaced entry and logs the category, while the leaf finds its own entry first.
    for (const Case& c : cases) {
        // Categories change tables shared by the process, so each case is undone before the next;
        // otherwise the one on BaseClickView would still answer in the ns::View case.
        ns::Class::Checkpoint checkpoint = ns::Class::checkpoint();
        // The class is a template argument of Category and must be known at compile time, so the
        // value from the table is matched against each candidate. A null class matches none and
        // adds nothing.
        if (c.categoryOn == BaseClickView::classObject())
            ns::Category<BaseClickView>().method("mouseDown:", &categoryMouseDown);
        else if (c.categoryOn == ns::View::classObject())
            ns::Category<ns::View>().method("mouseDown:", &categoryMouseDown);
        else if (c.categoryOn == LeafClickView::classObject())
            ns::Category<LeafClickView>().method("mouseDown:", &categoryMouseDown);
        EXPECT_EQ(clickA<MiddleClickView>(), std::vector<std::string>{c.middle}) << c.why;
        EXPECT_EQ(clickA<LeafClickView>(), std::vector<std::string>{c.leaf}) << c.why;
        ns::Class::restore(checkpoint);
    }
    EXPECT_EQ(clickA<LeafClickView>(), std::vector<std::string>{"LeafClickView"})
        << "taking the category back restores the override";
}

TEST_F(DispatchedMessageTest, AnEventNobodyTakesGoesUpTheChainToACategory) {
    // The plain view passes the press on to its superview, whose category takes it.
    ns::Category<MiddleClickView>().method("mouseDown:", &categoryMouseDown);
    // Both views contain (20, 20), with inner on top, so the press goes to inner first. The log
    // names MiddleClickView, which shows that the event moved up to outer.
    auto outer = ns::make<MiddleClickView>(ns::MakeRect(0, 0, 200, 100));
    auto inner = ns::make<ns::View>(ns::MakeRect(0, 0, 100, 100));
    outer->addSubview(inner.get());
    window->contentView()->addSubview(outer.get());
    harness.click(window.get(), {20, 20});
    EXPECT_EQ(heard(), std::vector<std::string>{"category on MiddleClickView at 20"});
}

TEST_F(DispatchedMessageTest, DrawingAndTheKeyboardReachACategory) {
    // Three methods go on one class, and LeafClickView inherits from it. The leaf still draws
    // through its own drawRect: because its entry is nearer than the category's.
    ns::Category<MiddleClickView>()
        .method("drawRect:", &categoryDrawRect)
        .method("acceptsFirstResponder", &categoryAcceptsFirstResponder)
        .method("keyDown:", &categoryKeyDown);
    auto middle = ns::make<MiddleClickView>(ns::MakeRect(0, 0, 120, 100));
    auto leaf = ns::make<LeafClickView>(ns::MakeRect(120, 0, 80, 100));
    window->contentView()->addSubview(middle.get());
    window->contentView()->addSubview(leaf.get());
    window->display();
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"category draws MiddleClickView 120", "LeafClickView draws"}));

    // The category lets the view take the keyboard, and then its keys.
    ASSERT_TRUE(window->makeFirstResponder(middle.get()));
    // Drops the drawing entries, and whatever taking the keyboard may have redrawn, so that the
    // key press stands alone.
    heard().clear();
    harness.typeKey(window.get(), 'q');
    EXPECT_EQ(heard(), std::vector<std::string>{"category key q on MiddleClickView"});
}

} // namespace
