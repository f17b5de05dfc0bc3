#pragma once
// Nib loading for the base frameworks: from the bundle of a given class, and
// with an alert that tells the user when an interface file is missing.
#include "appkit/Nib.h"
#include "foundation/files/Bundle.h"

#include <string>

// Loads the nib from the bundle of `cls` (the main bundle for classes outside
// bundles). Also answered by the bundle class as "loadNibNamed:owner:fromBundleForClass:".
NS_EXPORT bool KLTLoadNibNamedFromBundleForClass(const std::string& name, ns::Object* owner, ns::Class* cls);
// Loads the nib as loadNibNamed:owner: does (outlets are connected on
// return); when it cannot be loaded, a critical alert names it and the
// answer is NO. Also "loadWithAlertNibNamed:owner:" of the bundle class.
NS_EXPORT bool KLTLoadWithAlertNibNamed(const std::string& name, ns::Object* owner);
