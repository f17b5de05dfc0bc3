// Registers the preference classes when the library loads, in a fixed order.
#include "QVKPreferences/KLTBOOLPreference.h"
#include "QVKPreferences/KLTIntSliderPreference.h"
#include "QVKPreferences/KLTPreferenceManager.h"
#include "QVKPreferences/KLTPreferencePanel.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKPreferences) {
    ns::registerClass<KLTPreference>();
    ns::registerClass<KLTBOOLPreference>();
    ns::registerClass<KLTIntSliderPreference>();
    ns::registerClass<KLTPreferenceGroup>();
    ns::registerClass<KLTPreferenceManager>();
    ns::registerClass<KLTPreferencePanel>();
    KLTRegisterApplicationPreferencePanel();
}
