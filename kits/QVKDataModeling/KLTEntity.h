#pragma once
// One kind of record of a model: the class its records are made of, its
// stored and derived attributes, its relationships, the subset of those that
// records show (class properties), and the entity it inherits from. Lookups
// by name that the entity cannot answer go on to its parent entity.
#include "QVKDataModeling/KLTAggregateAttribute.h"
#include "QVKDataModeling/KLTAttribute.h"
#include "QVKDataModeling/KLTDerivedAttribute.h"
#include "QVKDataModeling/KLTRelationship.h"

#include "foundation/runtime/Weak.h"

#include <string>
#include <vector>

class KLTClassDescription;
class KLTModel;

class NS_EXPORT KLTEntity : public ns::Object {
    NS_OBJECT(KLTEntity, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTEntity>& b);

    const std::string& name() const { return name_; }
    // Its model looks entities up by name, and learns of the change.
    void setName(std::string name);
    // The name of the class of the entity's records (the name itself when
    // unset); "className" by selector and key.
    std::string entityClassName() const { return className_.empty() ? name_ : className_; }
    void setEntityClassName(std::string name) { className_ = std::move(name); }
    std::string externalName() const { return externalName_; }
    void setExternalName(std::string name) { externalName_ = std::move(name); }
    bool isAbstractEntity() const { return abstract_; }
    void setAbstractEntity(bool abstract) { abstract_ = abstract; }
    std::string restrictingQualifier() const { return restrictingQualifier_; }
    void setRestrictingQualifier(std::string qualifier) { restrictingQualifier_ = std::move(qualifier); }

    KLTModel* model() const { return model_.get(); }
    void setModel(KLTModel* model);

    // Inheritance: the parent is found by name in the model.
    const std::string& parentEntityName() const { return parentName_; }
    void setParentEntityName(std::string name) { parentName_ = std::move(name); }
    KLTEntity* parentEntity() const;
    // The model's entities whose parent this is, in model order.
    std::vector<ns::Ref<KLTEntity>> subEntities() const;

    // Stored and flattened attributes; derived ones are kept apart.
    const std::vector<ns::Ref<KLTAttribute>>& attributes() const { return attributes_; }
    const std::vector<ns::Ref<KLTDerivedAttribute>>& derivedAttributes() const { return derived_; }
    const std::vector<ns::Ref<KLTRelationship>>& relationships() const { return relationships_; }
    // The aggregates added to the entity, else the standard collection operators.
    std::vector<ns::Ref<KLTAggregateAttribute>> aggregateAttributes() const;
    // Adding takes the property over (its entity becomes this one); a derived
    // attribute goes to the derived list, an aggregate to the aggregates.
    void addAttribute(ns::Ref<KLTAttribute> attribute);
    void addRelationship(ns::Ref<KLTRelationship> relationship);

    // The attributes and relationships records show, in the model's order;
    // all of them unless the model names some.
    std::vector<ns::Ref<KLTProperty>> classProperties() const;
    const std::vector<std::string>& classPropertyNames() const { return classPropertyNames_; }
    void setClassPropertyNames(std::vector<std::string> names) { classPropertyNames_ = std::move(names); }
    std::vector<ns::Ref<KLTAttribute>> primaryKeyAttributes() const;
    ns::Ref<ns::Array> classPropertyNamesArray() const;
    ns::Ref<ns::Array> primaryKeyNamesArray() const;
    const std::vector<std::string>& primaryKeyAttributeNames() const { return primaryKeyNames_; }
    void setPrimaryKeyAttributeNames(std::vector<std::string> names) { primaryKeyNames_ = std::move(names); }

    // By name, here first, then in the parent entities.
    KLTAttribute* attributeNamed(const std::string& name) const;
    KLTRelationship* relationshipNamed(const std::string& name) const;
    KLTProperty* propertyNamed(const std::string& name) const;

    // The class description of the entity's records, made on first use.
    KLTClassDescription* classDescriptionForInstances();

    std::string description() const override;

protected:
    KLTEntity();
    ~KLTEntity() override;

private:
    template <class Visit>
    auto findInLineage(Visit visit) const -> decltype(visit(this));

    std::string name_, className_, externalName_, parentName_, restrictingQualifier_;
    bool abstract_ = false;
    ns::Weak<KLTModel> model_;
    std::vector<ns::Ref<KLTAttribute>> attributes_;
    std::vector<ns::Ref<KLTDerivedAttribute>> derived_;
    std::vector<ns::Ref<KLTAggregateAttribute>> aggregates_;
    std::vector<ns::Ref<KLTRelationship>> relationships_;
    std::vector<std::string> classPropertyNames_, primaryKeyNames_;
    ns::Ref<KLTClassDescription> classDescription_;
};
