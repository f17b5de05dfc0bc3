/*
 * Supplies two contrasting groups: one applies a click at once and stores in the application's
 * domain, the other shows buttons and sorts first. Each adds its preferences while being
 * initialised, and the manager and panel then ask it for its title, order and buttons.
 */
#pragma once
// Preference groups as applications write them, for the preference tests.
#include "QVKPreferences/KLTIntSliderPreference.h"
#include "QVKPreferences/KLTPreferenceGroup.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"

// Applies changes at once; one switch and one slider.
class LaunchTestGroup : public KLTPreferenceGroup {
    NS_OBJECT(LaunchTestGroup, KLTPreferenceGroup)
    KLTPreferenceGroup* initWithIdentifierAndDomainName(std::string identifier, std::string domain) override {
        // The base runs first so that the identifier and domain are in place before a preference
        // is added.
        KLTPreferenceGroup::initWithIdentifierAndDomainName(std::move(identifier), std::move(domain));
        addPreference(KLTPreference::preferenceWithNameBOOLValue("startupOpenToolBox", true).get());
        auto limits = ns::make<ns::MutableDictionary>();
        limits->setObjectForKey(ns::toObject(5).get(), KLTPreferenceMinIntValue);
        limits->setObjectForKey(ns::toObject(20).get(), KLTPreferenceMaxIntValue);
        // Zero is no exception here, so setting 0 on this slider would give the minimum, 5.
        limits->setObjectForKey(ns::toObject(false).get(), KLTPreferenceZeroIsValid);
        addPreference(KLTIntSliderPreference::preferenceWithNameIntegerValueExtraInfo("toolBoxMaximumRows", 15,
                                                                                      limits.get()).get());
        return this;
    }
    std::string displayName() const override { return "Application Launch"; }
    long tag() const override { return 3; }
    // Higher than the saving group's 5, so this page comes second.
    float displayOrder() const override { return 10; }
    // Without buttons the panel hides OK and a click is stored immediately.
    bool wantsButtons() const override { return false; }
};

// Waits for OK; keeps its values in a domain of its own.
class SavingTestGroup : public KLTPreferenceGroup {
    NS_OBJECT(SavingTestGroup, KLTPreferenceGroup)
    KLTPreferenceGroup* initWithIdentifierAndDomainName(std::string identifier, std::string domain) override {
        KLTPreferenceGroup::initWithIdentifierAndDomainName(std::move(identifier), std::move(domain));
        addPreference(KLTPreference::preferenceWithNameBOOLValue("saveBackups", false).get());
        return this;
    }
    std::string displayName() const override { return "Saving"; }
    float displayOrder() const override { return 5; }
};
