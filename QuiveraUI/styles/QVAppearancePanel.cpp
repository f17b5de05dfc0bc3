/*
 * Builds a floating utility panel and hands out one shared instance of it. appearancePanel makes
 * the panel on the first call, while appearancePanelExists only looks and never creates one.
 */
#include "QuiveraUI/styles/QVAppearancePanel.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"

NS_DEFINE_CLASS(QVAppearancePanel)

using namespace ns;

namespace {
SharedInstance<QVAppearancePanel>& shared() {
    static SharedInstance<QVAppearancePanel> instance;
    return instance;
}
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
    return shared().get([] {
        Ref<QVAppearancePanel> panel = make<QVAppearancePanel>();
        // Named after construction, so that a frame stored under this name replaces the 220 by 300
        // one from the constructor.
        panel->setFrameAutosaveName("Appearance Panel");
        return panel;
    });
}

bool QVAppearancePanel::appearancePanelExists() {
    return shared().existing() != nullptr;
}
