/*
 * Resolves relationships by name at the time of asking and caches nothing, so changes to the model
 * show at the next call. An ordinary relationship looks its destination up in its entity's model.
 * A flattened one first expands its definition into ordinary components, and its destination and
 * to-many flag are both worked out from that list.
 */
#include "QVKDataModeling/KLTRelationship.h"

#include "QVKDataModeling/KLTEntity.h"
#include "QVKDataModeling/KLTModel.h"

#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

NS_DEFINE_CLASS(KLTRelationship)

void KLTRelationship::describeClass(ns::ClassBuilder<KLTRelationship>& b) {
    using T = KLTRelationship;
    NS_METHODS(b, destinationEntity, joins, componentRelationships, inverseRelationship, isFlattened)
        .method("destination", &T::destinationEntity)
        NS_PROPERTIES((destinationEntityName, setDestinationEntityName), (isToMany, setToMany),
                      (joinSemantic, setJoinSemantic), (definition, setDefinition),
                      (deleteRule, setDeleteRule), (isMandatory, setMandatory),
                      (ownsDestination, setOwnsDestination), (propagatesPrimaryKey, setPropagatesPrimaryKey));
}

namespace {

// Follows a definition from `start`, expanding components that are flattened
// in turn. Definitions that name each other would loop; the depth bound cuts
// such a model off instead of following it forever.
bool appendComponents(KLTEntity* start, std::string_view definition, int depth,
                      std::vector<ns::Ref<KLTRelationship>>& path) {
    constexpr int maxDepth = 32;
    // Depth alone would not bound the work: definitions that each name the next one twice double
    // the path per level, passing 256 at the ninth.
    constexpr std::size_t maxComponents = 256;
    if (depth > maxDepth) return false;
    KLTEntity* at = start;
    while (!definition.empty()) {
        // Takes one name per turn: "toCasting.talent" gives "toCasting" and leaves "talent"; with
        // no dot left, the rest becomes empty and the loop ends.
        std::size_t dot = definition.find('.');
        std::string name(definition.substr(0, dot));
        definition = dot == std::string_view::npos ? std::string_view() : definition.substr(dot + 1);
        KLTRelationship* step = at ? at->relationshipNamed(name) : nullptr;
        if (!step) return false;
        if (step->isFlattened()) {
            // Expands from the current entity into the same path. The temporary definition string
            // outlives the call, so the view into it stays valid.
            if (!appendComponents(at, step->definition(), depth + 1, path)) return false;
        } else {
            path.push_back(ns::Ref<KLTRelationship>(step));
        }
        if (path.size() > maxComponents) return false;
        // The path cannot be empty here, since a non-empty definition either adds a component or
        // fails. Its last entry is an ordinary relationship, so asking for its destination does
        // not expand anything again.
        at = path.back()->destinationEntity();
    }
    return true;
}

} // namespace

std::vector<ns::Ref<KLTRelationship>> KLTRelationship::componentRelationships() const {
    if (!isFlattened()) return {ns::Ref<KLTRelationship>(const_cast<KLTRelationship*>(this))};
    std::vector<ns::Ref<KLTRelationship>> path;
    // A failure may leave the first components in `path`; they are dropped so that callers see a
    // whole path or none.
    if (!appendComponents(entity(), definition_, 0, path)) return {};
    return path;
}

KLTEntity* KLTRelationship::destinationEntity() const {
    if (isFlattened()) {
        auto path = componentRelationships();
        return path.empty() ? nullptr : path.back()->destinationEntity();
    }
    KLTModel* owner = model();
    return owner ? owner->entityNamed(destinationName_) : nullptr;
}

bool KLTRelationship::isToMany() const {
    if (!isFlattened()) return toMany_;
    auto path = componentRelationships();
    // A path that cannot be resolved is empty and so answers false.
    return std::any_of(path.begin(), path.end(), [](const auto& r) { return r->isToMany(); });
}

KLTRelationship* KLTRelationship::inverseRelationship() const {
    KLTEntity* destination = destinationEntity();
    // Without joins the all_of below would hold for any candidate that has none either, so such a
    // relationship has no inverse.
    if (!destination || isFlattened() || joins_.empty()) return nullptr;
    for (const auto& candidate : destination->relationships()) {
        if (candidate->isFlattened() || candidate->destinationEntity() != entity()) continue;
        // The test below only looks for a partner to each join of this relationship; equal counts
        // rule out a candidate with further joins.
        if (candidate->joins_.size() != joins_.size()) continue;
        // The order of the joins does not matter: (talentID = id) is matched by (id = talentID)
        // anywhere in the candidate's list. The first candidate that fits is answered.
        bool reversed = std::all_of(joins_.begin(), joins_.end(), [&](const auto& join) {
            return std::any_of(candidate->joins_.begin(), candidate->joins_.end(), [&](const auto& other) {
                return other->sourceAttributeName() == join->destinationAttributeName() &&
                       other->destinationAttributeName() == join->sourceAttributeName();
            });
        });
        if (reversed) return candidate.get();
    }
    return nullptr;
}
