// The font panel's default-font button.
#include "QuiveraUI/Support/QVFontPanel.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "appkit/Button.h"
#include "appkit/Font.h"
#include "appkit/FontManager.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace ns;

// Compares the panel's default-font button with a button built here from the same title, small
// control size and small system font, then clicks it and reads the font the panel shows. The
// factory has to be set before the shared panel is first asked for, or the panel would not be a
// QVFontPanel.
TEST(QVFontPanel, TheButtonIsSixPointsLargerThanItsTitleAndShowsTheDefaultFont) {
    AppHarness harness;
    FontManager::setFontPanelFactory(QVFontPanel::classObject());
    auto* panel = dynamicCast<QVFontPanel>(FontPanel::sharedFontPanel());
    ASSERT_NE(panel, nullptr);
    Button* button = panel->defaultFontButton();
    EXPECT_EQ(button->title(), "Select Default Font");

    Ref<Button> fitted = make<Button>(MakeRect(0, 0, 30, 30));
    fitted->cell()->setControlSize(ControlSize::Small);
    fitted->setFont(Font::systemFontOfSize(Font::smallSystemFontSize()).get());
    fitted->setTitle(button->title());
    // Comes after the control size, font and title, because all three decide the fitted size; the
    // 30 by 30 frame is only a start.
    fitted->sizeToFit();
    EXPECT_FLOAT_EQ(button->frame().size.width, fitted->frame().size.width + 6);
    EXPECT_FLOAT_EQ(button->frame().size.height, fitted->frame().size.height + 6);

    button->performClick(nullptr);
    Ref<Font> expected = metaclassCast<ZNRGraphic>(ZNRGraphic::classObject())->defaultFont();
    ASSERT_NE(panel->panelFont(), nullptr);
    EXPECT_EQ(panel->panelFont()->fontName(), expected->fontName());
    EXPECT_EQ(panel->panelFont()->pointSize(), expected->pointSize());
}
