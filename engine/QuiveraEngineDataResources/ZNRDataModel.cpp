/*
 * Turns a table of entity descriptions into a KLTModel and shares one such model per name. The
 * first request for a name builds it, and later ones get the same object.
 */
#include "QuiveraEngineDataResources/ZNRDataModel.h"

#include <map>

namespace {

ns::Ref<KLTModel> buildModel(const std::string& modelName, const std::vector<ZNRDataModelEntity>& entities) {
    auto model = ns::make<KLTModel>();
    model->setName(modelName);
    for (const auto& description : entities) {
        auto entity = ns::make<KLTEntity>();
        entity->setName(description.name);
        entity->setEntityClassName(description.className);
        for (const auto& property : description.properties) {
            // The destination alone decides the kind: without one the property becomes an
            // attribute and toMany is not read; with one it becomes a relationship and
            // valueClassName is not read.
            if (property.destination.empty()) {
                auto attribute = ns::make<KLTAttribute>();
                attribute->setName(property.name);
                attribute->setValueClassName(property.valueClassName);
                entity->addAttribute(attribute);
            } else {
                auto relationship = ns::make<KLTRelationship>();
                relationship->setName(property.name);
                relationship->setDestinationEntityName(property.destination);
                relationship->setToMany(property.toMany);
                entity->addRelationship(relationship);
            }
        }
        model->addEntity(entity);
    }
    return model;
}

} // namespace

KLTModel* ZNRSharedDataModel(const std::string& modelName, const std::vector<ZNRDataModelEntity>& entities) {
    // Kept past process resets: a model never changes once built.
    static std::map<std::string, ns::Ref<KLTModel>> models;
    auto& model = models[modelName];
    // The table counts only on the first call for a name; a later call with other entities still
    // gets the first model. The static map's reference keeps the returned pointer valid.
    if (!model) model = buildModel(modelName, entities);
    if (KLTModel::modelNamed(modelName) != model.get()) KLTModel::addModel(model);
    return model.get();
}
