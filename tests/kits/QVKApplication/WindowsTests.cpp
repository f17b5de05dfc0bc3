/*
 * Checks windows that load their contents from a nib, and the small tip window that follows the
 * pointer. For the first, a nib is registered in code under the class's name, then a panel kind
 * and a window kind run through the same typed test. For the second, TipFixture holds the shared
 * tip, whose text decides its size and whether it may show, and whose place is worked out from the
 * pointer, the screen and a rectangle to avoid.
 */
#include "QVKApplication/windows/KLTNibPanel.h"
#include "QVKApplication/windows/KLTNibWindow.h"
#include "QVKApplication/windows/KLTTipWindow.h"

#include "appkit/AttributedString.h"
#include "appkit/Nib.h"
#include "appkit/Screen.h"
#include "appkit/TextField.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A window of each nib kind whose nib gives it a content view and a field outlet.
template <class Base>
class FieldNibWindow : public Base {
public:
    ns::TextField* field() const { return field_.get(); }
    void setField(ns::TextField* field) { field_ = field; }

private:
    // Weak, because the window only refers to the field; the view tree holds it.
    ns::Weak<ns::TextField> field_;
};

// The C++ base is the template, but the runtime superclass is declared as KLTNibPanel. That is why
// TypeParam::super in the typed test gives the program's kind and not the template.
class TestNibPanel : public FieldNibWindow<KLTNibPanel> {
    NS_OBJECT(TestNibPanel, KLTNibPanel)
    TestNibPanel() = default;
};
NS_DEFINE_CLASS(TestNibPanel)

class TestNibWindow : public FieldNibWindow<KLTNibWindow> {
    NS_OBJECT(TestNibWindow, KLTNibWindow)
    TestNibWindow() = default;
};
NS_DEFINE_CLASS(TestNibWindow)

template <class T>
void registerFieldNib() {
    // Registered under the class's own name, since that is the name by which withNib looks for it.
    // The outlets are setters called on the window being loaded, which acts as the nib's owner.
    ns::Nib::registerNib(T::classObject()->name(), [](ns::NibBuilder& nib) {
        auto* content = nib.add(ns::make<ns::View>(ns::MakeRect(0, 0, 120, 60)));
        auto* field = nib.add(ns::make<ns::TextField>(ns::MakeRect(10, 10, 100, 22)));
        content->addSubview(field);
        nib.outlet(&ns::Window::setContentView, content);
        nib.outlet(&T::setField, field);
    });
}

template <class T>
struct NibWindowKinds : ::testing::Test {};
using Kinds = ::testing::Types<TestNibPanel, TestNibWindow>;
TYPED_TEST_SUITE(NibWindowKinds, Kinds);

TYPED_TEST(NibWindowKinds, LoadTheNibNamedAfterTheirClassOnceAndLogAMissingOne) {
    using Kind = typename TypeParam::super; // KLTNibPanel or KLTNibWindow
    AppHarness harness;
    // The nib has to be registered before withNib, which loads it at once.
    registerFieldNib<TypeParam>();
    auto window = Kind::template withNib<TypeParam>();
    EXPECT_TRUE(window->isNibLoaded());
    ASSERT_NE(window->field(), nullptr);
    EXPECT_EQ(window->field()->superview(), window->contentView());
    EXPECT_FALSE(window->isReleasedWhenClosed());
    ns::View* content = window->contentView();
    EXPECT_TRUE(window->loadNib());
    EXPECT_EQ(window->contentView(), content) << "a second load makes nothing again";
    // The content view and the field, both added with nib.add. A repeated load that built them
    // again would raise the count.
    EXPECT_EQ(ns::Nib::topLevelObjectsOfOwner(window.get()).size(), 2u);
    EXPECT_TRUE(ns::fromObject<bool>(window->performSelector("isNibLoaded").get()));

    // By class object, as code that knows only the class does it.
    auto byClass = Kind::withNibOfClass(TypeParam::classObject());
    ASSERT_TRUE(ns::isa<TypeParam>(byClass.get()));
    EXPECT_NE(ns::dynamicCast<TypeParam>(byClass.get())->field(), nullptr);
    // A class that is not of the window's kind is refused with an exception, and so is a null one.
    EXPECT_THROW(Kind::withNibOfClass(ns::View::classObject()), ns::Exception);
    EXPECT_THROW(Kind::withNibOfClass(nullptr), ns::Exception);

    // The capture must be in place before the call that logs. No nib is registered under the base
    // class's name, so the load fails, yet a window is still returned.
    ns::LogCapture log;
    auto empty = Kind::withNib();
    EXPECT_FALSE(empty->isNibLoaded());
    EXPECT_TRUE(log.contains("can't load the nib \"" + Kind::classObject()->name() + "\""));
}

struct TipFixture : ::testing::Test {
    AppHarness harness;
    KLTTipWindow* tip = KLTTipWindow::sharedTipWindow();
    ns::Rect screen = ns::Screen::mainScreen()->visibleFrame();
};

TEST_F(TipFixture, ShowsTextNextToThePointerAndHidesWhenEmpty) {
    EXPECT_EQ(KLTTipWindow::sharedTipWindow(), tip);
    // Setting the text sizes the window to it.
    tip->setTipStringWithFormat("Axis: %@", "(10, 20)");
    ns::Size text = tip->attributedTipString()->size();
    // The text's size is rounded up to whole points and a margin added on both sides: a text 61.2
    // wide needs 62 plus two margins.
    EXPECT_FLOAT_EQ(tip->frame().size.width, std::ceil(text.width) + 2 * KLTTipWindow::horizontalMargin);
    EXPECT_FLOAT_EQ(tip->frame().size.height, std::ceil(text.height) + 2 * KLTTipWindow::verticalMargin);

    tip->updateTipAtPoint({300, 400});
    EXPECT_TRUE(tip->isVisible());
    // The tip hangs below and to the right of the pointer. With y up, it is the top edge, not the
    // origin, that lies the offset below 400.
    EXPECT_FLOAT_EQ(tip->frame().origin.x, 300 + KLTTipWindow::pointerOffset);
    EXPECT_FLOAT_EQ(ns::MaxY(tip->frame()), 400 - KLTTipWindow::pointerOffset);

    // Near the screen's corner it stays on the screen.
    tip->updateTipAtPoint({ns::MaxX(screen) - 2, ns::MinY(screen) + 2});
    EXPECT_LE(ns::MaxX(tip->frame()), ns::MaxX(screen));
    EXPECT_GE(ns::MinY(tip->frame()), ns::MinY(screen));

    tip->setTipString("");
    EXPECT_FALSE(tip->isVisible());
    // Moving the pointer must not bring back a tip that has no text.
    tip->updateTipAtPoint({300, 400});
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(TipFixture, KeepsClearOfTheRectangleItMustNotCover) {
    tip->setTipString("Width: 12 pt");
    tip->sizeToFit();
    // The first rectangle spans x 290 to 490 and y 300 to 500, so it holds the point {300, 400}
    // and the usual offset is not enough. The second touches the screen's left and bottom edges,
    // which leaves no room on those sides.
    const ns::Rect avoids[] = {ns::MakeRect(290, 300, 200, 200),          // around the pointer
                               ns::MakeRect(ns::MinX(screen), ns::MinY(screen), 600, 300)}; // at the bottom
    const ns::Point points[] = {{300, 400}, {100, 100}};
    for (int i = 0; i < 2; ++i) {
        tip->updateTipAtPointAvoidingRect(points[i], avoids[i]);
        // Both must hold together: stepping clear of the rectangle may not push the tip off the
        // screen.
        EXPECT_FALSE(ns::IntersectsRect(tip->frame(), avoids[i])) << i;
        EXPECT_TRUE(ns::ContainsRect(screen, tip->frame())) << i;
    }
}

} // namespace
