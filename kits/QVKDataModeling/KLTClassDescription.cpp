/*
 * Answers questions about one entity's keys by asking the entity anew at each call, so later
 * changes to the model show at once. What is stored is a weak link to the entity; once that is
 * nil, the lists come back empty, the name is an empty string and lookups answer nil. Following a
 * relationship goes from its name to the destination entity, which hands out its own description.
 */
#include "QVKDataModeling/KLTClassDescription.h"

#include "QVKDataModeling/KLTModel.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(KLTClassDescription)

void KLTClassDescription::describeClass(ns::ClassBuilder<KLTClassDescription>& b) {
    NS_METHODS(b, classDescriptionForEntityName, entity, entityName, attributeKeys, toOneRelationshipKeys,
               toManyRelationshipKeys, classDescriptionForDestinationKey, inverseForRelationshipKey);
}

KLTClassDescription* KLTClassDescription::classDescriptionForEntityName(const std::string& name) {
    KLTEntity* entity = KLTModel::classEntityNamed(name);
    return entity ? entity->classDescriptionForInstances() : nullptr;
}

// The link to the entity is weak because the entity holds on to its description; a strong link
// back would keep both alive for good.
ns::Ref<KLTClassDescription> KLTClassDescription::classDescriptionWithEntity(KLTEntity* entity) {
    auto description = ns::make<KLTClassDescription>();
    description->entity_ = entity;
    return description;
}

std::string KLTClassDescription::entityName() const { return entity() ? entity()->name() : std::string(); }

ns::Ref<ns::Array> KLTClassDescription::attributeKeys() const {
    auto keys = ns::make<ns::MutableArray>();
    if (KLTEntity* described = entity()) {
        for (const auto& property : described->classProperties())
            if (ns::isa<KLTAttribute>(property.get())) keys->addObject(ns::String::with(property->name()).get());
        // Derived attributes need this second pass because classProperties() leaves them out,
        // which also keeps a key from being listed twice.
        for (const auto& derived : described->derivedAttributes())
            keys->addObject(ns::String::with(derived->name()).get());
    }
    return keys;
}

ns::Ref<ns::Array> KLTClassDescription::relationshipKeys(bool toMany) const {
    auto keys = ns::make<ns::MutableArray>();
    if (KLTEntity* described = entity())
        for (const auto& property : described->classProperties())
            if (auto* relationship = ns::dynamicCast<KLTRelationship>(property.get());
                relationship && relationship->isToMany() == toMany)
                keys->addObject(ns::String::with(relationship->name()).get());
    return keys;
}

ns::Ref<ns::Array> KLTClassDescription::toOneRelationshipKeys() const { return relationshipKeys(false); }
ns::Ref<ns::Array> KLTClassDescription::toManyRelationshipKeys() const { return relationshipKeys(true); }

KLTClassDescription* KLTClassDescription::classDescriptionForDestinationKey(const std::string& key) const {
    // The lookup also searches parent entities, so an inherited relationship can be followed by
    // its key even when the key lists of this entity do not show it.
    KLTRelationship* relationship = entity() ? entity()->relationshipNamed(key) : nullptr;
    KLTEntity* destination = relationship ? relationship->destinationEntity() : nullptr;
    return destination ? destination->classDescriptionForInstances() : nullptr;
}

ns::Ref<ns::String> KLTClassDescription::inverseForRelationshipKey(const std::string& key) const {
    KLTRelationship* relationship = entity() ? entity()->relationshipNamed(key) : nullptr;
    KLTRelationship* inverse = relationship ? relationship->inverseRelationship() : nullptr;
    return inverse ? ns::String::with(inverse->name()) : nullptr;
}

std::string KLTClassDescription::description() const { return ns::format("<%@ %@>", className(), entityName()); }
