// Escape on the preference panel ends the editing of a field first.
#include "Quivera/QVPreferencePanel.h"

#include "QVKPreferences/KLTPreferenceManager.h"
#include "QVKPreferences/KLTPreferencePanel.h"
#include "appkit/TextField.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace ns;

// Puts a text field into the shared preference panel, makes it first responder and types Escape,
// then checks that the panel itself has become first responder and is still visible.
TEST(QVPreferencePanel, EscapeWhileEditingEndsTheEditingAndKeepsThePanelOpen) {
    AppHarness harness;
    QuiveraRegisterPreferencePanelNib();
    KLTPreferenceManager::sharedPreferenceManager()->orderFrontPreferencePanel(nullptr);
    auto* panel = dynamicCast<QVPreferencePanel>(
        KLTPreferenceManager::sharedPreferenceManager()->preferencePanel(false)->window());
    ASSERT_NE(panel, nullptr);
    Ref<TextField> field = make<TextField>(MakeRect(10, 10, 100, 22));
    panel->contentView()->addSubview(field.get());
    ASSERT_TRUE(panel->makeFirstResponder(field.get()));
    // If the panel were first responder already, the check after the key would pass without
    // showing that Escape did anything.
    ASSERT_NE(panel->firstResponder(), panel);

    harness.typeKey(panel, U'\x1b');
    EXPECT_EQ(panel->firstResponder(), panel);
    EXPECT_TRUE(panel->isVisible());
}
