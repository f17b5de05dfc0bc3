#pragma once
// A link from one entity to another: to-one or to-many, made by joins of
// attributes, or flattened, when its definition follows other relationships
// ("toCasting.talent"). A flattened relationship's destination is the one its
// last component reaches, and it is to-many when any component is.
#include "QVKDataModeling/KLTJoin.h"
#include "QVKDataModeling/KLTProperty.h"

#include "foundation/values/Array.h"

#include <vector>

class NS_EXPORT KLTRelationship : public KLTProperty {
    NS_OBJECT(KLTRelationship, KLTProperty)
    static void describeClass(ns::ClassBuilder<KLTRelationship>& b);

    // The destination entity's name as the model gives it (empty when flattened).
    const std::string& destinationEntityName() const { return destinationName_; }
    void setDestinationEntityName(std::string name) { destinationName_ = std::move(name); }
    // The entity reached, found in the source entity's model; nil when the
    // model has no such entity or a flattened path leads nowhere.
    KLTEntity* destinationEntity() const;
    bool isToMany() const;
    void setToMany(bool toMany) { toMany_ = toMany; }

    const std::vector<ns::Ref<KLTJoin>>& joins() const { return joins_; }
    void addJoin(ns::Ref<KLTJoin> join) { joins_.push_back(std::move(join)); }
    std::string joinSemantic() const { return joinSemantic_; }
    void setJoinSemantic(std::string semantic) { joinSemantic_ = std::move(semantic); }

    std::string definition() const { return definition_; }
    void setDefinition(std::string definition) { definition_ = std::move(definition); }
    bool isFlattened() const { return !definition_.empty(); }
    // The relationships a flattened one goes through, in order; empty when a
    // component is missing. An ordinary relationship answers itself.
    std::vector<ns::Ref<KLTRelationship>> componentRelationships() const;

    std::string deleteRule() const { return deleteRule_; }
    void setDeleteRule(std::string rule) { deleteRule_ = std::move(rule); }
    bool isMandatory() const { return mandatory_; }
    void setMandatory(bool mandatory) { mandatory_ = mandatory; }
    bool ownsDestination() const { return ownsDestination_; }
    void setOwnsDestination(bool owns) { ownsDestination_ = owns; }
    bool propagatesPrimaryKey() const { return propagatesPrimaryKey_; }
    void setPropagatesPrimaryKey(bool propagates) { propagatesPrimaryKey_ = propagates; }

    // The destination's relationship back to the source entity with the same
    // joins reversed, or nil.
    KLTRelationship* inverseRelationship() const;

protected:
    KLTRelationship() = default;

private:
    std::string destinationName_;
    bool toMany_ = false;
    std::vector<ns::Ref<KLTJoin>> joins_;
    std::string joinSemantic_;
    std::string definition_;
    std::string deleteRule_;
    bool mandatory_ = false, ownsDestination_ = false, propagatesPrimaryKey_ = false;
};
