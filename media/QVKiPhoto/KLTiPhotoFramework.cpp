/*
 * Looks up localised text in the bundle this class belongs to, and returns the key unchanged when
 * there is no bundle.
 */
#include "QVKiPhoto/KLTiPhotoFramework.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTiPhotoFramework)

ns::Bundle* KLTiPhotoFramework::bundle() { return ns::Bundle::bundleForClass(classObject()); }

std::string KLTiPhotoFramework::localizedString(std::string_view key, std::string_view table) {
    ns::Bundle* framework = bundle();
    return framework ? framework->localizedStringForKey(key, "", table) : std::string(key);
}
