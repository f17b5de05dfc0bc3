#pragma once
// Plug-in bundles whose module loads when one of its classes is first
// needed. The bundle's Info dictionary lists the classes its module defines
// under "QVBundleClasses" (each name with its superclass's name; the build
// writes it, see cmake/QuiveraBundle.cmake), so the runtime can tell which
// bundle to load before a lookup by name or an enumeration of subclasses
// answers (foundation/runtime/ClassesOnDemand.h).
#include "foundation/runtime/Export.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ns {

class Bundle;
class Class;

// The Info dictionary's key of the classes a bundle's module defines.
extern NS_EXPORT const char* const QVBundleClassesKey;
// The key the build sets when loading the module does more than register its
// classes (categories on other classes, a principal class with an
// initializer): its text says what, and such a bundle is loaded at launch.
extern NS_EXPORT const char* const QVBundleLoadsAtLaunchKey;

// The classes the Info dictionary lists, by name, each with its superclass's
// name; empty when it lists none.
NS_EXPORT std::map<std::string, std::string> declaredClassesOfBundle(const Bundle* bundle);

// Whether the class `name`, listed by `bundle` or by a bundle still waiting,
// or registered, is `base` or derives from it, judged from the lists alone.
NS_EXPORT bool declaredClassDerivesFrom(const Bundle* bundle, std::string_view name, const Class* base);

// Leaves `bundle` unloaded until one of the classes it lists is needed: a
// lookup by name of one of them, an enumeration of the subclasses of a class
// one of them derives from, or a load of the bundle by any other road runs
// `load` once first (which is to load the bundle and announce it). Lookups on
// other threads, and lookups made while a module is being opened, find only
// what is registered. Asking again for the same bundle replaces its `load`.
NS_EXPORT void loadBundleWhenItsClassesAreNeeded(Bundle* bundle, std::function<void(Bundle*)> load);
NS_EXPORT bool bundleWaitsForItsClasses(const Bundle* bundle);

namespace detail {
// Runs the waiting `load` of `bundle` now; false when it was not waiting.
bool loadWaitingBundle(Bundle* bundle);
// While one lives, a module is being opened: its static set-up may look
// classes up, and no other bundle is loaded from inside the loader.
struct OpeningModule {
    OpeningModule();
    ~OpeningModule();
    OpeningModule(const OpeningModule&) = delete;
    OpeningModule& operator=(const OpeningModule&) = delete;
};
} // namespace detail

} // namespace ns
