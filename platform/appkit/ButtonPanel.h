#pragma once
// A panel whose keys that no view took press the button with that key
// equivalent, without Command: Return for the default button, Escape for
// Cancel, as the platform's dialogs answer them. A panel with no Cancel may
// name the button Escape presses instead (an alert's only OK).
#include "appkit/Panel.h"
#include "foundation/runtime/Weak.h"

namespace ns {

class Button;

class NS_EXPORT ButtonPanel : public Panel {
    NS_OBJECT(ButtonPanel, Panel)
    static void describeClass(ClassBuilder<ButtonPanel>& b);

    static Ref<ButtonPanel> withContentRect(Rect contentRect, unsigned styleMask);

    void keyDown(Event* event) override;

    // The button Escape presses when no button of the panel answers to it.
    Button* escapeButton() const;
    void setEscapeButton(Button* button);

protected:
    ButtonPanel() = default;
    ButtonPanel(Rect contentRect, unsigned styleMask) : Panel(contentRect, styleMask, BackingStoreType::Buffered, true) {}

private:
    Weak<Button> escapeButton_;
};

} // namespace ns
