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

// A panel whose nib gives it a content view and a field outlet.
class TestNibPanel : public KLTNibPanel {
    NS_OBJECT(TestNibPanel, KLTNibPanel)
    static void describeClass(ns::ClassBuilder<TestNibPanel>& b) {
        b.property("field", &TestNibPanel::field, &TestNibPanel::setField);
    }

public:
    ns::TextField* field() const { return field_.get(); }
    void setField(ns::TextField* field) { field_ = field; }

protected:
    TestNibPanel() = default;

private:
    ns::Weak<ns::TextField> field_;
};
NS_DEFINE_CLASS(TestNibPanel)

TEST(KLTNibWindow, LoadsTheNibNamedAfterItsClassAndLogsAMissingOne) {
    AppHarness harness;
    ns::Nib::registerNib("TestNibPanel", [](ns::NibBuilder& nib) {
        auto* content = nib.add(ns::make<ns::View>(ns::MakeRect(0, 0, 120, 60)));
        auto* field = nib.add(ns::make<ns::TextField>(ns::MakeRect(10, 10, 100, 22)));
        content->addSubview(field);
        nib.connect("contentView", content);
        nib.connect("field", field);
    });
    auto panel = KLTNibPanel::withNib<TestNibPanel>();
    EXPECT_TRUE(panel->isNibLoaded());
    ASSERT_NE(panel->field(), nullptr);
    EXPECT_EQ(panel->field()->superview(), panel->contentView());

    // By class object, as code that knows only the class does it.
    auto byClass = KLTNibPanel::withNibOfClass(TestNibPanel::classObject());
    EXPECT_TRUE(ns::isa<TestNibPanel>(byClass.get()));
    EXPECT_NE(ns::dynamicCast<TestNibPanel>(byClass.get())->field(), nullptr);

    ns::LogCapture log;
    auto window = KLTNibWindow::withNib();
    EXPECT_FALSE(window->isNibLoaded());
    EXPECT_TRUE(log.contains("can't load the nib \"KLTNibWindow\""));
    EXPECT_THROW(KLTNibWindow::withNibOfClass(ns::View::classObject()), ns::Exception);
}

struct TipFixture : ::testing::Test {
    AppHarness harness;
    KLTTipWindow* tip = KLTTipWindow::sharedTipWindow();
    ns::Rect screen = ns::Screen::mainScreen()->visibleFrame();
};

TEST_F(TipFixture, ShowsTextNextToThePointerAndHidesWhenEmpty) {
    EXPECT_EQ(KLTTipWindow::sharedTipWindow(), tip);
    tip->setTipStringWithFormat("Axis: %@", "(10, 20)");
    tip->sizeToFit();
    ns::Size text = tip->attributedTipString()->size();
    EXPECT_FLOAT_EQ(tip->frame().size.width, std::ceil(text.width) + 2 * KLTTipWindow::horizontalMargin);
    EXPECT_FLOAT_EQ(tip->frame().size.height, std::ceil(text.height) + 2 * KLTTipWindow::verticalMargin);

    tip->updateTipAtPoint({300, 400});
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FLOAT_EQ(tip->frame().origin.x, 300 + KLTTipWindow::pointerOffset);
    EXPECT_FLOAT_EQ(ns::MaxY(tip->frame()), 400 - KLTTipWindow::pointerOffset);

    // Near the screen's corner it stays on the screen.
    tip->updateTipAtPoint({ns::MaxX(screen) - 2, ns::MinY(screen) + 2});
    EXPECT_LE(ns::MaxX(tip->frame()), ns::MaxX(screen));
    EXPECT_GE(ns::MinY(tip->frame()), ns::MinY(screen));

    tip->setTipString("");
    EXPECT_FALSE(tip->isVisible());
    tip->updateTipAtPoint({300, 400});
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(TipFixture, KeepsClearOfTheRectangleItMustNotCover) {
    tip->setTipString("Width: 12 pt");
    tip->sizeToFit();
    const ns::Rect avoids[] = {ns::MakeRect(290, 300, 200, 200),          // around the pointer
                               ns::MakeRect(ns::MinX(screen), ns::MinY(screen), 600, 300)}; // at the bottom
    const ns::Point points[] = {{300, 400}, {100, 100}};
    for (int i = 0; i < 2; ++i) {
        tip->updateTipAtPointAvoidingRect(points[i], avoids[i]);
        EXPECT_FALSE(ns::IntersectsRect(tip->frame(), avoids[i])) << i;
        EXPECT_TRUE(ns::ContainsRect(screen, tip->frame())) << i;
    }
}

} // namespace
