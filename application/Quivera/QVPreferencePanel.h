#pragma once
// The preference panel's window: Escape while a field is being edited ends
// the editing and leaves the panel open; a second Escape gets the platform's
// handling.
#include "appkit/Panel.h"

class NS_EXPORT QVPreferencePanel : public ns::Panel {
    NS_OBJECT(QVPreferencePanel, ns::Panel)
    static void describeClass(ns::ClassBuilder<QVPreferencePanel>& b);

    void doCommandBySelector(ns::SEL selector) override;

protected:
    QVPreferencePanel() = default;
    QVPreferencePanel(ns::Rect contentRect, unsigned styleMask) : Panel(contentRect, styleMask, ns::BackingStoreType::Buffered, true) {}
};

// Registers the application's "KLTPreferencePanel" nib, whose window is a QVPreferencePanel.
NS_EXPORT void QuiveraRegisterPreferencePanelNib();
