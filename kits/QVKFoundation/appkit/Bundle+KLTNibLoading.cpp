/*
 * Loads interface files in two ways: from the bundle a class belongs to, or by the plain loader
 * with a log line and an alert on failure. The static adapters at the end receive the bundle class
 * as receiver, ignore it and pass the rest on.
 */
#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"

#include "appkit/AlertPanels.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Log.h"

bool KLTLoadNibNamedFromBundleForClass(const std::string& name, ns::Object* owner, ns::Class* cls) {
    // Only a nil class picks the main bundle here; for other classes bundleForClass decides.
    ns::Bundle* bundle = cls ? ns::Bundle::bundleForClass(cls) : ns::Bundle::mainBundle();
    return ns::Nib::loadNibNamedInBundle(name, owner, bundle);
}

bool KLTLoadWithAlertNibNamed(const std::string& name, ns::Object* owner) {
    if (ns::Nib::loadNibNamed(name, owner)) return true;
    // The log also names the owner's class, which helps find the caller; the alert names just the
    // file. The owner may be nil here.
    ns::Log("Couldn't load the interface file %@ for %@", name, owner ? owner->className() : std::string("nil"));
    ns::RunCriticalAlertPanel("Missing Interface File",
                          ns::format("The interface file \"%@\" could not be loaded. The application may be damaged.",
                                     name),
                          "OK");
    return false;
}

namespace {

bool loadFromBundleForClassBySelector(ns::Class*, const std::string& name, ns::Object* owner, ns::Class* cls) {
    return KLTLoadNibNamedFromBundleForClass(name, owner, cls);
}

bool loadWithAlertBySelector(ns::Class*, const std::string& name, ns::Object* owner) {
    return KLTLoadWithAlertNibNamed(name, owner);
}

} // namespace

NS_DEFINE_CATEGORY(KLTRegisterNibLoading) {
    ns::Category<ns::Bundle>()
        .classMethod("loadNibNamed:owner:fromBundleForClass:", &loadFromBundleForClassBySelector)
        .classMethod("loadWithAlertNibNamed:owner:", &loadWithAlertBySelector);
}
