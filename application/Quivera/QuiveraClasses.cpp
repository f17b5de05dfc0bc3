// Registers the application's classes when the program starts.
#include "Quivera/Controller.h"
#include "Quivera/QVPreferencePanel.h"
#include "Quivera/QuiveraApplication.h"
#include "Quivera/QuiveraInfoPanel.h"
#include "Quivera/StartupPreferenceGroup.h"

#include "foundation/runtime/ClassBuilder.h"

// A further application class needs its own line here to join this group. QVTextFinder is not in
// the list; callers reach it through its sharedInstance.
NS_REGISTER_CLASSES(QuiveraShell) {
    ns::registerClass<QuiveraApplication>();
    ns::registerClass<Controller>();
    ns::registerClass<QuiveraInfoPanel>();
    ns::registerClass<StartupPreferenceGroup>();
    ns::registerClass<QVPreferencePanel>();
}
