/*
 * Keeps the registered groups and loose preferences alive, finds preferences by name, and makes
 * the panel on demand. Groups arrive from their own initWithDomainName; the panel then asks for
 * them in display order, with the delegate's verdict on each, whenever it rebuilds its tabs. An
 * application method forwards to the shared manager, so a menu action sent to the application
 * opens the panel.
 */
#include "QVKPreferences/KLTPreferenceManager.h"

#include "QVKPreferences/KLTPreferencePanel.h"
#include "appkit/Application.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"

#include <algorithm>

NS_DEFINE_CLASS(KLTPreferenceManager)

void KLTPreferenceManager::describeClass(ns::ClassBuilder<KLTPreferenceManager>& b) {
    NS_METHODS(b, sharedPreferenceManager, addPreferenceGroup, addPreference, preferenceGroups,
               orderFrontPreferencePanel);
    b.property("delegate", &KLTPreferenceManager::delegate, &KLTPreferenceManager::setDelegate)
        .method("preferenceNamed:", &KLTPreferenceManager::preferenceNamed);
}

// Defined here because the header only declares KLTPreferencePanel, while here the type held by
// panel_ is complete.
KLTPreferenceManager::KLTPreferenceManager() = default;
KLTPreferenceManager::~KLTPreferenceManager() = default;

KLTPreferenceManager* KLTPreferenceManager::sharedPreferenceManager() {
    static ns::SharedInstance<KLTPreferenceManager> shared;
    return shared.get();
}

void KLTPreferenceManager::addPreferenceGroup(KLTPreferenceGroup* group) {
    // Compares objects, not identifiers, so two groups with equal identifiers are both kept.
    if (!group || std::any_of(groups_.begin(), groups_.end(), [group](const auto& g) { return g.get() == group; }))
        return;
    groups_.emplace_back(group);
}

void KLTPreferenceManager::addPreference(KLTPreference* preference) {
    if (preference) loose_.emplace_back(preference);
}

KLTPreference* KLTPreferenceManager::preferenceNamed(const std::string& name) const {
    for (const auto& group : groups_)
        if (KLTPreference* preference = group->preferenceNamed(name)) return preference;
    for (const auto& preference : loose_)
        if (preference->name() == name) return preference.get();
    return nullptr;
}

std::vector<ns::Ref<KLTPreferenceGroup>> KLTPreferenceManager::preferenceGroups() const {
    // Sorts a copy, since preferenceNamed relies on groups_ staying in registration order. Groups
    // A, B, C with orders 2, 0, 2 come out as B, A, C.
    std::vector<ns::Ref<KLTPreferenceGroup>> ordered = groups_;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a->displayOrder() < b->displayOrder(); });
    return ordered;
}

bool KLTPreferenceManager::shouldLoadNibForPreferenceGroup(KLTPreferenceGroup* group) const {
    // The selector has a lower-case "for", unlike this method's name. A delegate that does not
    // answer to exactly this spelling is not asked, and the group is loaded.
    static const ns::SEL question("shouldLoadNibforPreferenceGroup:");
    ns::Ref<ns::Object> asked = delegate_.strong();
    if (!asked || !asked->respondsToSelector(question)) return true;
    return ns::fromObject<bool>(asked->performSelector(question, group).get());
}

KLTPreferencePanel* KLTPreferenceManager::preferencePanel(bool create) {
    // The manager owns the panel and the panel refers back weakly, so the two do not keep each
    // other alive.
    if (!panel_ && create) panel_ = ns::make<KLTPreferencePanel>(this);
    return panel_.get();
}

void KLTPreferenceManager::orderFrontPreferencePanel(ns::Object*) { preferencePanel(true)->orderFront(); }

namespace {
void orderFrontFromApplication(ns::Application*, ns::Object* sender) {
    KLTPreferenceManager::sharedPreferenceManager()->orderFrontPreferencePanel(sender);
}
} // namespace

// Enters "orderFrontPreferencePanel:" in the application's table.
NS_DEFINE_CATEGORY(KLTRegisterApplicationPreferencePanel) {
    ns::Category<ns::Application>().method("orderFrontPreferencePanel:", &orderFrontFromApplication);
}
