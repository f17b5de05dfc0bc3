/*
 * Offers a key-down that reaches the panel first to the content view as a key equivalent, then to
 * the escape button, and last to Panel, stopping at the first taker.
 */
#include "appkit/ButtonPanel.h"

#include "appkit/Button.h"
#include "appkit/Event.h"
#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(ButtonPanel, "QVButtonPanel")

void ButtonPanel::describeClass(ClassBuilder<ButtonPanel>&) {}

Ref<ButtonPanel> ButtonPanel::withContentRect(Rect contentRect, unsigned styleMask) {
    return make<ButtonPanel>(contentRect, styleMask);
}

Button* ButtonPanel::escapeButton() const { return escapeButton_.get(); }

// Held weakly, so the panel does not keep the button alive; passing null removes it.
void ButtonPanel::setEscapeButton(Button* button) { escapeButton_ = Weak<Button>(button); }

void ButtonPanel::keyDown(Event* event) {
    if (View* content = contentView();
        content && send(content, messages::performKeyEquivalent, &Responder::performKeyEquivalent, event))
        return;
    // Shift is not tested, so Shift-Escape still presses the button.
    const bool plain = !(event->modifierFlags() & (ControlKeyMask | AlternateKeyMask | CommandKeyMask));
    if (Button* escape = escapeButton(); escape && plain && event->charactersIgnoringModifiers() == "\x1b") {
        escape->performClick(this);
        return;
    }
    Panel::keyDown(event);
}

} // namespace ns
