#include "QVNudgerPanel.h"

#include "appkit/Control.h"
#include "appkit/Text.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(QVNudgerPanel)

void QVNudgerPanel::describeClass(ClassBuilder<QVNudgerPanel>& b) {
    b.method("doCommandBySelector:", &QVNudgerPanel::doCommandBySelector);
}

void QVNudgerPanel::doCommandBySelector(SEL selector) {
    if (selector.isNull()) return;
    const bool cancel = selector == SEL("cancelOperation:") || selector == SEL("_cancelKey:");
    if (!cancel || firstResponder() == this) return Panel::doCommandBySelector(selector);
    // Leaving the field editor would commit its text: the edited field
    // takes its former value back first.
    if (auto* editor = dynamicCast<Text>(firstResponder()))
        if (auto* field = dynamicCast<Control>(editor->delegate())) field->abortEditing();
    makeFirstResponder(this);
}
