/*
 * Holds the one class definition for each shared test group.
 */
#include "PreferenceTestGroups.h"

NS_DEFINE_CLASS_UNLISTED(LaunchTestGroup)
NS_DEFINE_CLASS_UNLISTED(SavingTestGroup)
