#pragma once
// A data model: named entities in a fixed order, where it was read from, and
// the process's registry of models by name. A subclass stands for one model
// that ships with its code: its class side answers that model (`+model`),
// read on first use from the resource of the model's name in the subclass's
// bundle and registered ("KLTiPhotoModel" answers the model "KLTiPhoto").
#include "QVKDataModeling/KLTEntity.h"

#include "foundation/runtime/Class.h"
#include "foundation/values/Dictionary.h"

#include <string>
#include <unordered_map>
#include <vector>

class NS_EXPORT KLTModel : public ns::Object {
    NS_OBJECT(KLTModel, ns::Object)
    struct Meta : ns::Object::Meta {
        // The name of the model the class stands for: its own name less a
        // trailing "Model".
        virtual std::string modelName() const;
        // That model, registered on first use; nil (logged) when the class's
        // bundle holds no such model.
        virtual KLTModel* model() const;
    };
    static void describeClass(ns::ClassBuilder<KLTModel>& b);

    // The registry. A model registered under a name taken replaces the older one.
    static KLTModel* modelNamed(const std::string& name);
    static void addModel(ns::Ref<KLTModel> model);
    static void removeModel(KLTModel* model);
    static std::vector<ns::Ref<KLTModel>> models();
    // The entity of that name in the registered models, in registration order.
    static KLTEntity* classEntityNamed(const std::string& name);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The file or folder the model was read from; nil for a model made in code.
    ns::Ref<ns::String> path() const { return path_; }
    void setPath(ns::Ref<ns::String> path) { path_ = std::move(path); }
    std::string adaptorName() const { return adaptorName_; }
    void setAdaptorName(std::string name) { adaptorName_ = std::move(name); }
    ns::Ref<ns::Dictionary> connectionDictionary() const { return connectionDictionary_; }
    void setConnectionDictionary(ns::Ref<ns::Dictionary> connection) { connectionDictionary_ = std::move(connection); }

    const std::vector<ns::Ref<KLTEntity>>& entities() const { return entities_; }
    std::vector<std::string> entityNames() const;
    ns::Ref<ns::Array> entityNamesArray() const { return ns::Array::withStrings(entityNames()); }
    KLTEntity* entityNamed(const std::string& name) const;
    // Adds the entity at the end; one of a name already present raises
    // NSInvalidArgumentException.
    void addEntity(ns::Ref<KLTEntity> entity);
    // Called by an entity of the model whose name changed.
    void entityWasRenamed();

    std::string description() const override;

protected:
    KLTModel() = default;

private:
    std::string name_;
    ns::Ref<ns::String> path_;
    std::string adaptorName_;
    ns::Ref<ns::Dictionary> connectionDictionary_;
    std::vector<ns::Ref<KLTEntity>> entities_;
    // Parents and destinations are found by name at every use: the first
    // entity of each name.
    std::unordered_map<std::string, KLTEntity*> entitiesByName_;
};
