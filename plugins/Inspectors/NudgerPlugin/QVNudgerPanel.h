#pragma once
// The nudger's panel: Escape while a field is being edited ends the editing
// and keeps the field's former value; a second Escape is the panel's own.
#include "appkit/Panel.h"

class QVNudgerPanel : public ns::Panel {
    NS_OBJECT(QVNudgerPanel, ns::Panel)
    static void describeClass(ns::ClassBuilder<QVNudgerPanel>& b);

    void doCommandBySelector(ns::SEL selector) override;

protected:
    QVNudgerPanel() = default;
    QVNudgerPanel(ns::Rect contentRect, unsigned styleMask)
        : Panel(contentRect, styleMask, ns::BackingStoreType::Buffered, true) {}
};
