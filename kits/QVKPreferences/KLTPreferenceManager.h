#pragma once
// The process's preferences by name, gathered from the registered groups
// (and from preferences registered on their own), and the preference panel
// that shows the groups. The delegate is asked "shouldLoadNibforPreferenceGroup:"
// before a group's page is made; NO leaves the group off the panel.
#include "QVKPreferences/KLTPreferenceGroup.h"

#include <string_view>
#include <vector>

class KLTPreferencePanel;

class NS_EXPORT KLTPreferenceManager : public ns::Object {
    NS_OBJECT(KLTPreferenceManager, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTPreferenceManager>& b);

    static KLTPreferenceManager* sharedPreferenceManager();

    ns::Object* delegate() const { return delegate_.get(); }
    void setDelegate(ns::Object* delegate) { delegate_ = delegate; }

    // A group registered twice is kept once.
    void addPreferenceGroup(KLTPreferenceGroup* group);
    // A preference of no group, kept in the application's domain.
    void addPreference(KLTPreference* preference);
    // The first preference of that name: the groups' in registration order, then the others.
    KLTPreference* preferenceNamed(const std::string& name) const;
    // The groups by display order, lowest first; equal orders keep registration order.
    std::vector<ns::Ref<KLTPreferenceGroup>> preferenceGroups() const;
    bool shouldLoadNibForPreferenceGroup(KLTPreferenceGroup* group) const;

    // The panel, made when `create` and none exists yet.
    KLTPreferencePanel* preferencePanel(bool create);
    void orderFrontPreferencePanel(ns::Object* sender);

protected:
    KLTPreferenceManager();
    ~KLTPreferenceManager() override;

private:
    ns::Weak<ns::Object> delegate_;
    std::vector<ns::Ref<KLTPreferenceGroup>> groups_;
    std::vector<ns::Ref<KLTPreference>> loose_;
    ns::Ref<KLTPreferencePanel> panel_;
};
