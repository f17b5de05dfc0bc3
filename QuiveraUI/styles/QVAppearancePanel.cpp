#include "QuiveraUI/styles/QVAppearancePanel.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"

NS_DEFINE_CLASS(QVAppearancePanel)

using namespace ns;

namespace {
Ref<QVAppearancePanel>& shared() {
    static Ref<QVAppearancePanel> panel;
    return panel;
}
[[maybe_unused]] const bool resetRegistered = [] {
    addProcessReset([] { shared() = nullptr; });
    return true;
}();
} // namespace

void QVAppearancePanel::describeClass(ClassBuilder<QVAppearancePanel>& b) {
    NS_METHODS(b, appearancePanel);
}

QVAppearancePanel::QVAppearancePanel()
    : Panel(Rect{{0, 0}, {220, 300}}, TitledWindowMask | ClosableWindowMask | UtilityWindowMask,
            BackingStoreType::Buffered, true) {
    setTitle("Appearance");
    setFloatingPanel(true);
    setBecomesKeyOnlyIfNeeded(true);
}

QVAppearancePanel* QVAppearancePanel::appearancePanel() {
    if (!shared()) {
        shared() = make<QVAppearancePanel>();
        shared()->setFrameAutosaveName("Appearance Panel");
    }
    return shared().get();
}

bool QVAppearancePanel::appearancePanelExists() {
    return static_cast<bool>(shared());
}
