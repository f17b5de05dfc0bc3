/*
 * Sets up the floating inspector window and remembers which inspectors were preferred, newest
 * first.
 */
#include "QuiveraUI/inspection/QVInspectorPanel.h"

#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

NS_DEFINE_CLASS(QVInspectorPanel)

using namespace ns;

void QVInspectorPanel::describeClass(ClassBuilder<QVInspectorPanel>& b) {
    NS_METHODS(b, preferredInspector, setPreferredInspector);
}

QVInspectorPanel::QVInspectorPanel()
    : Panel(Rect{{0, 0}, {270, 400}}, TitledWindowMask | ClosableWindowMask | UtilityWindowMask, BackingStoreType::Buffered,
            true) {
    setTitle("Inspector");
    setFloatingPanel(true);
    setBecomesKeyOnlyIfNeeded(true);
}

// Takes the newest preferred inspector that is also shown: with A, B preferred and B, C shown, the
// answer is B. A stays listed and wins again once it is shown.
Object* QVInspectorPanel::preferredInspector() const {
    for (const auto& inspector : preferred_)
        if (std::find(shown_.begin(), shown_.end(), inspector) != shown_.end()) return inspector.get();
    return nullptr;
}

void QVInspectorPanel::setPreferredInspector(Object* inspector) {
    if (!inspector) return;
    // Removing the old entry first keeps the list free of duplicates: A, B, C with B chosen
    // becomes B, A, C, while a new D gives D, A, B and drops C.
    std::erase_if(preferred_, [&](const Ref<Object>& o) { return o.get() == inspector; });
    preferred_.insert(preferred_.begin(), Ref<Object>(inspector));
    if (preferred_.size() > MaximumPreferredInspectors) preferred_.resize(MaximumPreferredInspectors);
}
