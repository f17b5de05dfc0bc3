/*
 * Fills a preference group with the launch switches and supplies its localized title. The base
 * initializer runs first with the identifier and domain; then each row of a constant table becomes
 * one boolean preference, added in table order.
 */
#include "Quivera/StartupPreferenceGroup.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(StartupPreferenceGroup)

using namespace ns;

void StartupPreferenceGroup::describeClass(ClassBuilder<StartupPreferenceGroup>&) {}

KLTPreferenceGroup* StartupPreferenceGroup::initWithIdentifierAndDomainName(std::string identifier,
                                                                            std::string domainName) {
    // The base must be initialized before preferences are added to it; both strings are moved, so
    // they are not usable afterwards.
    KLTPreferenceGroup::initWithIdentifierAndDomainName(std::move(identifier), std::move(domainName));
    static constexpr std::pair<const char*, bool> preferences[] = {
        {"startupLogInfoMessages", false},      {"startupOpenDocumentsPanel", false},
        {"startupOpenInspectorPanel", true},    {"startupOpenMergePanel", false},
        {"startupOpenToolBox", true},           {"startupOpenAppearancePanel", false},
        {"startupOpenFontPanel", false},        {"startupOpenColourPanel", false},
        {"startupOpenPreviousDocuments", true}, {"startupOpenUntitledDocument", true},
        {"floatingSplashPanel", true},
    };
    // A new row in the table is enough to add a switch.
    for (const auto& [name, value] : preferences) addPreference(KLTPreference::preferenceWithNameBOOLValue(name, value).get());
    return this;
}

std::string StartupPreferenceGroup::displayName() const {
    // The second argument is the fallback shown when the Preferences table has no entry for the
    // key.
    return Bundle::mainBundle()->localizedStringForKey("Application Launch", "Application Launch", "Preferences");
}
