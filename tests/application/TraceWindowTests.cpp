// The controller's trace window and its menu validation.
#include "Quivera/Controller.h"
#include "Quivera/QuiveraApplication.h"

#include "QVKFoundation/KLTTrace.h"
#include "appkit/MenuItem.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "foundation/runtime/Selector.h"
#include "foundation/text/String.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <regex>

using namespace ns;

namespace {

class TraceWindow : public testing::Test {
protected:
    void SetUp() override {
        Application::sharedApplicationOfClass(QuiveraApplication::classObject());
        harness_ = std::make_unique<AppHarness>();
        controller_ = make<Controller>();
    }
    void TearDown() override {
        if (Window* window = controller_->debugWindow()) window->orderOut(nullptr);
        KLTTraceEnable(false);
    }
    bool validates(const char* action) {
        Ref<MenuItem> item = MenuItem::itemWithTitle("item", SEL(action));
        return controller_->validateMenuItem(item.get());
    }
    std::unique_ptr<AppHarness> harness_;
    Ref<Controller> controller_;
};

TEST_F(TraceWindow, TraceLinesAreStampedAndClearTraceIsEnabledOnlyWithText) {
    EXPECT_FALSE(validates("clearTrace:")) << "no trace window yet";
    controller_->showDebugWindow(nullptr);
    ASSERT_NE(controller_->debugWindow(), nullptr);
    EXPECT_TRUE(controller_->debugWindow()->isVisible());
    EXPECT_FALSE(validates("clearTrace:")) << "an empty trace";
    controller_->traceLine("first");
    controller_->traceLine("second");
    std::string text = controller_->debugText()->string();
    EXPECT_TRUE(
        std::regex_match(text, std::regex(R"(\d\d:\d\d:\d\d:\d\d\d first\n\d\d:\d\d:\d\d:\d\d\d second\n)")))
        << text;
    EXPECT_TRUE(validates("clearTrace:"));
    controller_->clearTrace(nullptr);
    EXPECT_EQ(controller_->debugText()->string(), "");
    EXPECT_FALSE(validates("clearTrace:"));
}

// The installed notes are rich text: they arrive as their text, after what
// the trace already holds, and bring the window forward.
TEST_F(TraceWindow, ReleaseNotesAreReadAsRichTextIntoTheTrace) {
    controller_->showDebugWindow(nullptr);
    controller_->traceLine("before");
    controller_->debugWindow()->orderOut(nullptr);

    controller_->performSelector(SEL("showReleaseNotes:"), nullptr);
    std::string text = controller_->debugText()->string();
    EXPECT_NE(text.find(" before\nRecently Done\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Help > Release Notes shows these notes."), std::string::npos) << text;
    EXPECT_EQ(text.find("\\rtf1"), std::string::npos) << "the notes were shown as source";
    EXPECT_TRUE(controller_->debugWindow()->isVisible());
}

TEST_F(TraceWindow, ToggleTraceFlipsTracingAndItsItemShowsIt) {
    KLTTraceEnable(false);
    Ref<MenuItem> item = MenuItem::itemWithTitle("Trace", SEL("toggleTrace:"));
    controller_->toggleTrace(nullptr);
    EXPECT_TRUE(KLTTraceEnabled());
    EXPECT_TRUE(controller_->validateMenuItem(item.get()));
    EXPECT_EQ(item->state(), OnState);
    controller_->toggleTrace(nullptr);
    controller_->validateMenuItem(item.get());
    EXPECT_EQ(item->state(), OffState);
}

TEST_F(TraceWindow, DescribeGraphicsWithoutADocumentNamesTheStyleClasses) {
    EXPECT_FALSE(validates("describeGraphics:"));
    controller_->describeGraphics(nullptr);
    ASSERT_NE(controller_->debugText(), nullptr);
    EXPECT_EQ(controller_->debugText()->string(),
              "\nNo current Document\nZNRGraphicLineStyle\nZNRGraphicFillStyle\nZNRSimpleShadow\n");
    EXPECT_TRUE(controller_->debugWindow()->isVisible());
}

} // namespace
