/*
 * Holds an entity's properties and finds them by name, in the entity itself and then up through
 * its parents. Parents are kept as names and looked up in the owning model at each use, so
 * entities can be added in whatever order, and one without a model has no parent. Adding a
 * property sets its entity and files it by class; the listing methods then work from those
 * separate lists. Class properties and primary keys are also kept as names and turned into objects
 * on request.
 */
#include "QVKDataModeling/KLTEntity.h"

#include "QVKDataModeling/KLTClassDescription.h"
#include "QVKDataModeling/KLTModel.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <algorithm>

NS_DEFINE_CLASS(KLTEntity)

void KLTEntity::describeClass(ns::ClassBuilder<KLTEntity>& b) {
    using T = KLTEntity;
    NS_METHODS(b, model, parentEntity, subEntities, attributes, derivedAttributes, relationships,
               aggregateAttributes, classProperties, primaryKeyAttributes, attributeNamed, relationshipNamed,
               propertyNamed, classDescriptionForInstances)
        NS_MEMBERS(addAttribute, addRelationship)
        .method("classPropertyNames", &T::classPropertyNamesArray)
        .method("primaryKeyAttributeNames", &T::primaryKeyNamesArray)
        .property("name", &T::name, &T::setName)
        .property("className", &T::entityClassName, &T::setEntityClassName)
        NS_PROPERTIES((externalName, setExternalName), (parentEntityName, setParentEntityName),
                      (isAbstractEntity, setAbstractEntity), (restrictingQualifier, setRestrictingQualifier));
}

KLTEntity::KLTEntity() = default;

void KLTEntity::setModel(KLTModel* model) { model_ = model; }

void KLTEntity::setName(std::string name) {
    name_ = std::move(name);
    // The owning model finds entities by name, so it has to hear of the change. An entity named
    // before it is added has no owner to tell.
    if (KLTModel* owner = model()) owner->entityWasRenamed();
}
KLTEntity::~KLTEntity() = default;

ns::Ref<ns::Array> KLTEntity::classPropertyNamesArray() const { return ns::Array::withStrings(classPropertyNames_); }
ns::Ref<ns::Array> KLTEntity::primaryKeyNamesArray() const { return ns::Array::withStrings(primaryKeyNames_); }

KLTEntity* KLTEntity::parentEntity() const {
    KLTModel* owner = model();
    // An unknown parent name answers nil just as no parent does, so the entity then counts as the
    // top of its line.
    return owner && !parentName_.empty() ? owner->entityNamed(parentName_) : nullptr;
}

std::vector<ns::Ref<KLTEntity>> KLTEntity::subEntities() const {
    std::vector<ns::Ref<KLTEntity>> children;
    if (KLTModel* owner = model())
        for (const auto& entity : owner->entities())
            if (entity->parentEntity() == this) children.push_back(entity);
    return children;
}

// Walks this entity and its parents. Entities built in code may name each
// other as parents; the bound stops such a loop.
template <class Visit>
auto KLTEntity::findInLineage(Visit visit) const -> decltype(visit(this)) {
    const KLTEntity* at = this;
    // At most 256 entities are visited, this one included. The first non-null answer ends the
    // walk, so an entity's own property hides one of the same name in a parent.
    for (int steps = 0; at && steps < 256; ++steps, at = at->parentEntity())
        if (auto found = visit(at)) return found;
    return nullptr;
}

std::vector<ns::Ref<KLTAggregateAttribute>> KLTEntity::aggregateAttributes() const {
    // Aggregates added to the entity replace the standard set instead of extending it. The
    // standard ones are bound to this entity but not stored in aggregates_, so attributeNamed does
    // not find them.
    if (!aggregates_.empty()) return aggregates_;
    auto standard = KLTAggregateAttribute::standardAggregateAttributes();
    for (const auto& aggregate : standard) aggregate->setEntity(const_cast<KLTEntity*>(this));
    return standard;
}

void KLTEntity::addAttribute(ns::Ref<KLTAttribute> attribute) {
    // Comes before the sorting because the last branch moves the reference away.
    attribute->setEntity(this);
    if (auto derived = ns::dynamicCast<KLTDerivedAttribute>(attribute)) {
        derived_.push_back(derived);
    } else if (auto aggregate = ns::dynamicCast<KLTAggregateAttribute>(attribute)) {
        aggregates_.push_back(aggregate);
    } else {
        attributes_.push_back(std::move(attribute));
    }
}

void KLTEntity::addRelationship(ns::Ref<KLTRelationship> relationship) {
    relationship->setEntity(this);
    relationships_.push_back(std::move(relationship));
}

std::vector<ns::Ref<KLTProperty>> KLTEntity::classProperties() const {
    std::vector<ns::Ref<KLTProperty>> properties;
    // With no names set, the entity's own stored attributes and relationships count, without those
    // of its parents. Once names are set, their order is kept, inherited properties can be named
    // too, and a name that matches nothing is skipped.
    if (classPropertyNames_.empty()) {
        for (const auto& attribute : attributes_) properties.emplace_back(attribute.get());
        for (const auto& relationship : relationships_) properties.emplace_back(relationship.get());
        return properties;
    }
    // Derived attributes are listed apart (derivedAttributes), even when the model names them here.
    for (const auto& name : classPropertyNames_) {
        KLTProperty* property = propertyNamed(name);
        if (property && !ns::isa<KLTDerivedAttribute>(property)) properties.push_back(ns::Ref<KLTProperty>(property));
    }
    return properties;
}

std::vector<ns::Ref<KLTAttribute>> KLTEntity::primaryKeyAttributes() const {
    std::vector<ns::Ref<KLTAttribute>> keys;
    // Names without a matching attribute are skipped, so the result may be shorter than the list
    // of names.
    for (const auto& name : primaryKeyNames_)
        if (KLTAttribute* attribute = attributeNamed(name)) keys.push_back(ns::Ref<KLTAttribute>(attribute));
    return keys;
}

KLTAttribute* KLTEntity::attributeNamed(const std::string& name) const {
    // Each entity is searched completely before its parent: stored attributes, then derived, then
    // aggregates. A derived "total" here therefore hides a stored "total" in the parent.
    return findInLineage([&](const KLTEntity* e) -> KLTAttribute* {
        for (const auto& a : e->attributes_)
            if (a->name() == name) return a.get();
        for (const auto& a : e->derived_)
            if (a->name() == name) return a.get();
        for (const auto& a : e->aggregates_)
            if (a->name() == name) return a.get();
        return nullptr;
    });
}

KLTRelationship* KLTEntity::relationshipNamed(const std::string& name) const {
    return findInLineage([&](const KLTEntity* e) -> KLTRelationship* {
        for (const auto& r : e->relationships_)
            if (r->name() == name) return r.get();
        return nullptr;
    });
}

KLTProperty* KLTEntity::propertyNamed(const std::string& name) const {
    // Attributes of the whole line come before relationships, so a parent's attribute "studio" is
    // found ahead of a relationship "studio" of this entity.
    if (KLTAttribute* attribute = attributeNamed(name)) return attribute;
    return relationshipNamed(name);
}

KLTClassDescription* KLTEntity::classDescriptionForInstances() {
    // Made on first request and then kept, so later calls answer the same object. The entity owns
    // it, and callers get a plain pointer.
    if (!classDescription_) classDescription_ = KLTClassDescription::classDescriptionWithEntity(this);
    return classDescription_.get();
}

std::string KLTEntity::description() const { return ns::format("<KLTEntity %@ (%@)>", name_, entityClassName()); }
