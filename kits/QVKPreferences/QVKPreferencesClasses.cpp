// Adds the preference operations to the application class when the library
// loads (the preference classes register themselves).
#include "QVKPreferences/KLTPreferenceManager.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKPreferences) {
    KLTRegisterApplicationPreferencePanel();
}
