#include "Quivera/QVPreferencePanel.h"

#include "appkit/Button.h"
#include "appkit/Nib.h"
#include "appkit/TabView.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVPreferencePanel)

using namespace ns;

void QVPreferencePanel::describeClass(ClassBuilder<QVPreferencePanel>&) {}

void QVPreferencePanel::doCommandBySelector(SEL selector) {
    bool cancel = selector == SEL("cancelOperation:") || selector == SEL("cancel:");
    if (cancel && firstResponder() != this) {
        makeFirstResponder(this);
        return;
    }
    Panel::doCommandBySelector(selector);
}

namespace {

// A tab view above OK and Revert, in a QVPreferencePanel.
void buildPreferencePanel(NibBuilder& nib) {
    constexpr float width = 480, height = 400, buttonWidth = 90, buttonHeight = 24, margin = 12;
    auto* window = nib.add(make<QVPreferencePanel>(MakeRect(200, 200, width, height), TitledWindowMask | ClosableWindowMask));
    window->setTitle("Preferences");
    auto* tabs = nib.add(
        make<TabView>(MakeRect(margin, buttonHeight + 2 * margin, width - 2 * margin, height - buttonHeight - 3 * margin)));
    window->contentView()->addSubview(tabs);
    auto* ok = nib.add(make<Button>(MakeRect(width - margin - buttonWidth, margin, buttonWidth, buttonHeight)));
    ok->setTitle("OK");
    ok->setKeyEquivalent("\r");
    auto* revert = nib.add(make<Button>(MakeRect(width - 2 * (margin + buttonWidth), margin, buttonWidth, buttonHeight)));
    revert->setTitle("Revert");
    window->contentView()->addSubview(ok);
    window->contentView()->addSubview(revert);
    nib.connect("window", window);
    nib.connect("tabView", tabs);
    nib.connect("okButton", ok);
    nib.connect("revertButton", revert);
    nib.connectAction(ok, nib.owner(), "ok:");
    nib.connectAction(revert, nib.owner(), "revert:");
}

} // namespace

void QuiveraRegisterPreferencePanelNib() {
    if (!Nib::isRegistered("KLTPreferencePanel")) Nib::registerNib("KLTPreferencePanel", &buildPreferencePanel);
}
