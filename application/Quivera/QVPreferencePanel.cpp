/*
 * Supplies the preference panel's window class and registers a nib that builds the kit's panel
 * with it, so that a cancel command first leaves the field being edited.
 */
#include "Quivera/QVPreferencePanel.h"

#include "QVKPreferences/KLTPreferencePanel.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVPreferencePanel)

using namespace ns;

void QVPreferencePanel::describeClass(ClassBuilder<QVPreferencePanel>&) {}

void QVPreferencePanel::doCommandBySelector(SEL selector) {
    bool cancel = selector == SEL("cancelOperation:") || selector == SEL("cancel:");
    // The first cancel moves the focus to the panel itself; once the panel is first responder, the
    // next one reaches Panel's own handling.
    if (cancel && firstResponder() != this) {
        makeFirstResponder(this);
        return;
    }
    Panel::doCommandBySelector(selector);
}

namespace {

// The kit's panel, in a QVPreferencePanel.
void buildPreferencePanel(NibBuilder& nib) {
    // The kit builds the contents and calls this function only to create the window.
    KLTBuildPreferencePanelNib(nib, [](Rect rect, unsigned style) -> Ref<Window> {
        return make<QVPreferencePanel>(rect, style);
    });
}

} // namespace

void QuiveraRegisterPreferencePanelNib() {
    // A nib already registered under this name is kept, so this has to run before any other
    // registration of it.
    if (!Nib::isRegistered("KLTPreferencePanel")) Nib::registerNib("KLTPreferencePanel", &buildPreferencePanel);
}
