#pragma once
// What the records of one entity hold, in the terms of key-value coding: the
// keys of their attributes, of their to-one and of their to-many
// relationships, and the class description a relationship leads to. Class
// descriptions are found by entity name in the registered models.
#include "foundation/runtime/Weak.h"
#include "foundation/values/Array.h"
#include "foundation/text/String.h"

#include <string>

namespace ns {
template <class T>
class ClassBuilder;
}
class KLTEntity;

class NS_EXPORT KLTClassDescription : public ns::Object {
    NS_OBJECT(KLTClassDescription, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTClassDescription>& b);

    // The description of the entity of that name in the registered models, or nil.
    static KLTClassDescription* classDescriptionForEntityName(const std::string& name);
    static ns::Ref<KLTClassDescription> classDescriptionWithEntity(KLTEntity* entity);

    // The entity described; nil once its model is gone.
    KLTEntity* entity() const { return entity_.get(); }
    std::string entityName() const;
    // The class-property attributes, then the derived attributes.
    ns::Ref<ns::Array> attributeKeys() const;
    ns::Ref<ns::Array> toOneRelationshipKeys() const;
    ns::Ref<ns::Array> toManyRelationshipKeys() const;
    KLTClassDescription* classDescriptionForDestinationKey(const std::string& key) const;
    ns::Ref<ns::String> inverseForRelationshipKey(const std::string& key) const;

    std::string description() const override;

protected:
    KLTClassDescription() = default;

private:
    ns::Ref<ns::Array> relationshipKeys(bool toMany) const;

    ns::Weak<KLTEntity> entity_;
};
