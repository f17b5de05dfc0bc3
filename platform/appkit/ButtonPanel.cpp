#include "appkit/ButtonPanel.h"

#include "appkit/Event.h"
#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(ButtonPanel, "QVButtonPanel")

void ButtonPanel::describeClass(ClassBuilder<ButtonPanel>&) {}

Ref<ButtonPanel> ButtonPanel::withContentRect(Rect contentRect, unsigned styleMask) {
    return make<ButtonPanel>(contentRect, styleMask);
}

void ButtonPanel::keyDown(Event* event) {
    if (View* content = contentView();
        content && send(content, messages::performKeyEquivalent, &Responder::performKeyEquivalent, event))
        return;
    Panel::keyDown(event);
}

} // namespace ns
