/*
 * Puts off loading bundles until one of their declared classes is asked for. A single process-wide
 * object holds the waiting bundles and is installed with the runtime as its provider of classes on
 * demand. A request by name or by base class is compared with the class lists read from the Info
 * dictionaries; a matching entry is taken off the list and its stored function is called. Requests
 * are left alone while a module is being opened and off the main thread.
 */
#include "foundation/files/BundlesOnDemand.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/ClassesOnDemand.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/MainThread.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ns {

const char* const QVBundleClassesKey = "QVBundleClasses";
const char* const QVBundleLoadsAtLaunchKey = "QVBundleLoadsAtLaunch";

namespace {

// The bundle pointer owns nothing, so the bundle must outlive its entry. The class list is a copy
// taken when the bundle was put off.
struct WaitingBundle {
    Bundle* bundle;
    std::map<std::string, std::string> classes;
    std::function<void(Bundle*)> load;
};

class WaitingBundles final : public ClassesOnDemand {
public:
    std::vector<WaitingBundle> waiting; // in the order they were put off
    // A count rather than a flag, so that openings may nest: when the inner of two ends, it falls
    // from 2 to 1 and loading is still held back.
    int openingModules = 0;

    void provideClassNamed(std::string_view name) override {
        if (!canLoadNow() || !declared_.contains(name)) return;
        for (const WaitingBundle& entry : waiting)
            if (entry.classes.contains(std::string(name))) {
                // The call erases from the list being walked, so the loop must end here. When two
                // bundles list the same name, the one put off first is loaded.
                loadNow(entry.bundle);
                return;
            }
    }

    void provideSubclassesOf(const Class* base) override {
        if (!base || !canLoadNow()) return;
        // Matches are gathered before anything loads, because loading changes `waiting`. A bundle
        // that an earlier one has already brought in is no longer waiting at its turn, and
        // `loadNow` passes over it.
        std::vector<Bundle*> due;
        for (const WaitingBundle& entry : waiting)
            for (const auto& [name, superclass] : entry.classes)
                if (derivesFrom(nullptr, superclass, base)) {
                    due.push_back(entry.bundle);
                    break;
                }
        for (Bundle* bundle : due) loadNow(bundle);
    }

    // Follows superclass names through `first`'s list and the waiting lists
    // to a registered class. Registered classes are found in the runtime's
    // index, without `Class::named`, which would run their initializers.
    bool derivesFrom(const std::map<std::string, std::string>* first, std::string name, const Class* base) {
        // A list that names a class as its own ancestor must not hold the lookup for ever.
        for (std::size_t steps = 0; steps < 256 && !name.empty(); ++steps) {
            // With Knob listed under Control and Control under View, a walk from Knob for the base
            // View compares Knob, Control and View, and matches on the third. A name equal to the
            // base counts as derived.
            if (name == base->name()) return true;
            if (const std::string* superclass = declaredSuperclass(first, name)) {
                name = *superclass;
                continue;
            }
            // No list knows the name, so the rest of the chain can come only from a registered
            // class. A name unknown here too answers false.
            const Class* cls = registeredClassNamed(name);
            return cls && cls->isSubclassOfClass(base);
        }
        return false;
    }

    bool loadNow(Bundle* bundle) {
        auto found = std::find_if(waiting.begin(), waiting.end(),
                                  [bundle](const WaitingBundle& entry) { return entry.bundle == bundle; });
        if (found == waiting.end()) return false;
        // The entry is taken out before its function runs: a lookup made during the load then
        // cannot start the same bundle again, and changes to the list cannot destroy the function
        // while it is running.
        std::function<void(Bundle*)> load = std::move(found->load);
        waiting.erase(found);
        waitingChanged();
        // A lookup anywhere in the program may get here: what the load raises
        // is the bundle's trouble, not the looker's.
        try {
            load(bundle);
        } catch (const Exception& e) {
            Log("cannot load the bundle %@: %@", bundle->bundlePath(), e.reason());
        }
        // True says that the entry was found and its function called, even when that raised. The
        // entry is gone either way, so a failed load is not repeated from here.
        return true;
    }

    // Every waiting bundle's classes in one index, for the walks up the superclass names.
    void waitingChanged() {
        // Rebuilt whole, since two bundles may list the same name and removing one bundle's names
        // would lose the other's. `insert` keeps the first entry, so the bundle put off earliest
        // decides the superclass.
        declared_.clear();
        for (const WaitingBundle& entry : waiting) declared_.insert(entry.classes.begin(), entry.classes.end());
    }

private:
    std::map<std::string, std::string, std::less<>> declared_;

    bool canLoadNow() const { return !waiting.empty() && openingModules == 0 && isMainThread(); }

    const std::string* declaredSuperclass(const std::map<std::string, std::string>* first, const std::string& name) {
        // The caller's own list goes before the shared index, so a bundle is judged by what it
        // declares itself even if a waiting one lists the same name.
        if (first)
            if (auto it = first->find(name); it != first->end()) return &it->second;
        auto it = declared_.find(name);
        return it == declared_.end() ? nullptr : &it->second;
    }

};

WaitingBundles& waitingBundles() {
    static WaitingBundles* bundles = [] {
        auto* made = new WaitingBundles(); // asked by the runtime for the whole process
        setClassesOnDemand(made);
        return made;
    }();
    return *bundles;
}

} // namespace

std::map<std::string, std::string> declaredClassesOfBundle(const Bundle* bundle) {
    std::map<std::string, std::string> classes;
    auto* list = dynamicCast<Dictionary>(bundle->objectForInfoDictionaryKey(QVBundleClassesKey).get());
    if (!list) return classes;
    Ref<Array> names = list->allKeys();
    for (std::size_t i = 0; i < names->count(); ++i) {
        auto* name = dynamicCast<String>(names->objectAtIndex(i));
        // An entry whose key or value is not a string is skipped, and the others still count.
        auto* superclass = name ? dynamicCast<String>(list->objectForKey(name->string())) : nullptr;
        if (name && superclass) classes.emplace(name->string(), superclass->string());
    }
    return classes;
}

bool declaredClassDerivesFrom(const Bundle* bundle, std::string_view name, const Class* base) {
    if (!base) return false;
    std::map<std::string, std::string> own = declaredClassesOfBundle(bundle);
    return waitingBundles().derivesFrom(&own, std::string(name), base);
}

void loadBundleWhenItsClassesAreNeeded(Bundle* bundle, std::function<void(Bundle*)> load) {
    WaitingBundles& bundles = waitingBundles();
    for (WaitingBundle& entry : bundles.waiting)
        if (entry.bundle == bundle) {
            // The entry keeps its place and its class list, so the index needs no rebuilding.
            entry.load = std::move(load);
            return;
        }
    bundles.waiting.push_back({bundle, declaredClassesOfBundle(bundle), std::move(load)});
    bundles.waitingChanged();
}

bool bundleWaitsForItsClasses(const Bundle* bundle) {
    const auto& waiting = waitingBundles().waiting;
    return std::any_of(waiting.begin(), waiting.end(),
                       [bundle](const WaitingBundle& entry) { return entry.bundle == bundle; });
}

namespace detail {

// Skips the checks that lookups go through, because here the bundle itself is asked for.
bool loadWaitingBundle(Bundle* bundle) { return waitingBundles().loadNow(bundle); }

OpeningModule::OpeningModule() { ++waitingBundles().openingModules; }
OpeningModule::~OpeningModule() { --waitingBundles().openingModules; }

} // namespace detail

} // namespace ns
