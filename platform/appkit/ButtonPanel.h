#pragma once
// A panel whose keys that no view took press the button with that key
// equivalent, without Command: Return for the default button, Escape for
// Cancel, as the platform's dialogs answer them.
#include "appkit/Panel.h"

namespace ns {

class NS_EXPORT ButtonPanel : public Panel {
    NS_OBJECT(ButtonPanel, Panel)
    static void describeClass(ClassBuilder<ButtonPanel>& b);

    static Ref<ButtonPanel> withContentRect(Rect contentRect, unsigned styleMask);

    void keyDown(Event* event) override;

protected:
    ButtonPanel() = default;
    ButtonPanel(Rect contentRect, unsigned styleMask) : Panel(contentRect, styleMask, BackingStoreType::Buffered, true) {}
};

} // namespace ns
