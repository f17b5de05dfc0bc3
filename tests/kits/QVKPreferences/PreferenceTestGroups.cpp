#include "PreferenceTestGroups.h"

NS_DEFINE_CLASS(LaunchTestGroup)
NS_DEFINE_CLASS(SavingTestGroup)
