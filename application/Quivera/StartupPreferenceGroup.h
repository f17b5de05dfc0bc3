#pragma once
// The "Application Launch" page of the preference panel: what the launch
// shows and opens.
#include "QVKPreferences/KLTPreferenceGroup.h"

class NS_EXPORT StartupPreferenceGroup : public KLTPreferenceGroup {
    NS_OBJECT(StartupPreferenceGroup, KLTPreferenceGroup)
    static void describeClass(ns::ClassBuilder<StartupPreferenceGroup>& b);

    KLTPreferenceGroup* initWithIdentifierAndDomainName(std::string identifier, std::string domainName) override;
    std::string displayName() const override;
    long tag() const override { return 3; }
    float displayOrder() const override { return 10.0f; }
    bool wantsButtons() const override { return false; }

protected:
    StartupPreferenceGroup() = default;
};
