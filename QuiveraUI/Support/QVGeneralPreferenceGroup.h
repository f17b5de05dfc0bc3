#pragma once
// The "General" page of the preference panel: the framework-wide settings of
// the tool box, the text editor, the tools and the document windows.
#include "QVKPreferences/KLTPreferenceGroup.h"

class NS_EXPORT QVGeneralPreferenceGroup : public KLTPreferenceGroup {
    NS_OBJECT(QVGeneralPreferenceGroup, KLTPreferenceGroup)
    static void describeClass(ns::ClassBuilder<QVGeneralPreferenceGroup>& b);

    KLTPreferenceGroup* initWithIdentifierAndDomainName(std::string identifier, std::string domainName) override;
    std::string displayName() const override;
    long tag() const override { return 1; }
    float displayOrder() const override { return 5.0f; }
    bool wantsButtons() const override { return false; }

protected:
    QVGeneralPreferenceGroup() = default;
};
