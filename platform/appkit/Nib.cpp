/*
 * Keeps a process-wide table of interface builders and loads an interface by running its builder.
 * The builder fills a NibBuilder with objects and with connections that are still closures; the
 * load then runs the closures, hands the objects to the owner and sends awakeFromNib last, when
 * outlets and targets are in place. A builder has to be registered before its name is loaded.
 */
#include "appkit/Nib.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/Format.h"

#include <map>

namespace ns {

namespace {

// Registered by the libraries that hold the nibs, like classes, and kept for
// the whole process. Keyed by bundle path ("" for the main bundle) and nib name.
std::map<std::pair<std::string, std::string>, Nib::Builder>& registry() {
    // Built on the first call, so a registration made during static initialisation finds a live
    // table whatever the order of initialisation.
    static std::map<std::pair<std::string, std::string>, Nib::Builder> nibs;
    return nibs;
}

std::string keyOf(Bundle* bundle) {
    // Nil and the main bundle share the empty key, so a nib registered with one is found with the
    // other.
    return !bundle || bundle == Bundle::mainBundle() ? std::string() : bundle->bundlePath();
}

AssociationKey<std::vector<Ref<Object>>> topLevelObjectsKey;

bool loadNibNamedOwner(Class*, String* name, Object* owner) {
    return name && Nib::loadNibNamed(name->string(), owner);
}

} // namespace

void Nib::registerNib(std::string name, Builder builder, Bundle* bundle) {
    // A second registration under the same bundle and name replaces the first.
    registry()[{keyOf(bundle), std::move(name)}] = std::move(builder);
}

bool Nib::isRegistered(std::string_view name, Bundle* bundle) {
    return registry().count({keyOf(bundle), std::string(name)}) != 0;
}

bool Nib::loadNibNamed(std::string_view name, Object* owner) {
    Bundle* ownBundle = owner ? Bundle::bundleForClass(owner->isa()) : nullptr;
    if (ownBundle && isRegistered(name, ownBundle)) return loadNibNamedInBundle(name, owner, ownBundle);
    return loadNibNamedInBundle(name, owner, nullptr);
}

bool Nib::loadNibNamedInBundle(std::string_view name, Object* owner, Bundle* bundle) {
    auto it = registry().find({keyOf(bundle), std::string(name)});
    if (it == registry().end()) {
        logMessage(format("Nib: no interface named %@", name));
        return false;
    }
    // Holds the owner for the whole load, since setters and awakeFromNib run arbitrary code that
    // may release it.
    Ref<Object> keepOwner(owner);
    NibBuilder nib(owner);
    // Records the connections without making them. Those to the owner capture the address of
    // `nib`, so it must stay in place until they have run.
    it->second(nib);
    // Every connection is tried, so one load names all that cannot be made.
    std::string failures;
    for (const NibBuilder::Connection& c : nib.connections_) {
        std::string reason = c.make();
        if (!reason.empty()) failures += (failures.empty() ? "" : "; ") + c.name + ": " + reason;
    }
    if (!failures.empty())
        raise(NSInternalInconsistencyException, "the nib %@ cannot make its connections (%@)", name,
              failures);
    if (owner) {
        // Appends, so an owner that loads several nibs keeps the objects of all of them. Without
        // an owner, the load's own references end when it returns.
        auto& kept = owner->associated(topLevelObjectsKey);
        kept.insert(kept.end(), nib.objects_.begin(), nib.objects_.end());
    }
    SEL awake("awakeFromNib");
    for (const Ref<Object>& object : nib.objects_)
        if (object->respondsToSelector(awake)) object->performSelector(awake);
    if (owner && owner->respondsToSelector(awake)) owner->performSelector(awake);
    return true;
}

std::vector<Ref<Object>> Nib::topLevelObjectsOfOwner(Object* owner) {
    auto* kept = owner ? owner->findAssociated(topLevelObjectsKey) : nullptr;
    return kept ? *kept : std::vector<Ref<Object>>{};
}

// Enters loadNibNamed:owner: in the bundle class's table.
NS_DEFINE_CATEGORY(RegisterBundleNibLoading) { Category<Bundle>().classMethod("loadNibNamed:owner:", &loadNibNamedOwner); }

} // namespace ns
