/*
 * Fills the "General" preference group with its settings, each given by name and initial value.
 * The work happens in the initializer, which sets up the inherited group first and then adds the
 * preferences one by one.
 */
#include "QuiveraUI/Support/QVGeneralPreferenceGroup.h"
#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QVKPreferences/KLTIntSliderPreference.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

NS_DEFINE_CLASS(QVGeneralPreferenceGroup)

using namespace ns;

void QVGeneralPreferenceGroup::describeClass(ClassBuilder<QVGeneralPreferenceGroup>&) {}

KLTPreferenceGroup* QVGeneralPreferenceGroup::initWithIdentifierAndDomainName(std::string identifier,
                                                                              std::string domainName) {
    // The inherited part must have its identifier and domain before preferences are added to it.
    KLTPreferenceGroup::initWithIdentifierAndDomainName(std::move(identifier), std::move(domainName));
    addPreference(KLTPreference::preferenceWithNameBOOLValue("toolBoxFollowsDocument", true).get());
    // Limits for the slider below: whole numbers from 5 to 20, with zero declared not valid. The
    // initial 15 lies inside them, and a changed limit has to keep it there.
    auto limits = make<MutableDictionary>();
    limits->setObjectForKey(Number::withInt(5).get(), KLTPreferenceMinIntValue);
    limits->setObjectForKey(Number::withInt(20).get(), KLTPreferenceMaxIntValue);
    limits->setObjectForKey(Number::withBool(false).get(), KLTPreferenceZeroIsValid);
    addPreference(
        KLTIntSliderPreference::preferenceWithNameIntegerValueExtraInfo("toolBoxMaximumRows", 15, limits.get()).get());
    addPreference(KLTPreference::preferenceWithNameBOOLValue("warnWhenDeletingMergeTokens", true).get());
    addPreference(KLTPreference::preferenceWithNameBOOLValue("allowTextContentDragging", false).get());
    addPreference(KLTPreference::preferenceWithNameBOOLValue("showControlPointsDuringEditing", false).get());
    addPreference(KLTPreference::preferenceWithNameBOOLValue("QVPageNavigatorInScroller", true).get());
    return this;
}

std::string QVGeneralPreferenceGroup::displayName() const {
    return QVLocalizedString("General", "Preferences", "General");
}
