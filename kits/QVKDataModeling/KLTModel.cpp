/*
 * Keeps the process's list of models and, within each model, its entities. The class side's
 * model() asks the list first, and only then reads the resource and registers the result, so the
 * next call finds it there. A model finds entities through a name index kept beside its ordered
 * list; the index holds plain pointers, which the references in the list keep alive, and it must
 * be rebuilt whenever an entity's name changes.
 */
#include "QVKDataModeling/KLTModel.h"

#include "QVKDataModeling/KLTEOFModel.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/ProcessReset.h"

#include <algorithm>

NS_DEFINE_CLASS(KLTModel)

namespace {

std::vector<ns::Ref<KLTModel>>& registry() {
    // Allocated once and not destroyed at exit, so late callers still find a vector; a process
    // reset empties it instead.
    static auto* models = [] {
        ns::addProcessReset([] { registry().clear(); });
        return new std::vector<ns::Ref<KLTModel>>();
    }();
    return *models;
}

} // namespace

void KLTModel::describeClass(ns::ClassBuilder<KLTModel>& b) {
    using T = KLTModel;
    NS_METHODS(b, modelNamed, addModel, removeModel, models, Meta::modelName, Meta::model, entities, entityNamed,
               addEntity)
        .classMethod("entityNamed:", &T::classEntityNamed)
        .method("entityNames", &T::entityNamesArray)
        NS_PROPERTIES((name, setName), (path, setPath), (adaptorName, setAdaptorName),
                      (connectionDictionary, setConnectionDictionary));
}

std::string KLTModel::Meta::modelName() const {
    std::string className = name();
    constexpr std::string_view suffix = "Model";
    // "KLTiPhotoModel" has 14 characters and loses 5, leaving "KLTiPhoto". A class named just
    // "Model" keeps its name, since the size must exceed the suffix's.
    if (className.size() > suffix.size() && className.ends_with(suffix)) className.resize(className.size() - suffix.size());
    return className;
}

KLTModel* KLTModel::Meta::model() const {
    std::string wanted = modelName();
    if (KLTModel* known = modelNamed(wanted)) return known;
    ns::Bundle* bundle = ns::Bundle::bundleForClass(this);
    for (std::string_view type : {"eomodeld", "eomodel"}) {
        auto path = bundle ? bundle->pathForResource(wanted, type) : std::nullopt;
        if (!path) continue;
        auto read = ns::make<KLTEOFModel>()->initWithContentsOfFile(*path);
        // A resource that is found but cannot be read ends the search: "eomodel" is tried only
        // when no "eomodeld" exists.
        if (!read) break;
        // Set before registering, because addModel replaces by name and the next call looks for
        // exactly this name.
        read->setName(wanted);
        addModel(read);
        return read.get();
    }
    ns::Log("+[%@ model]: no model named %@ in %@", name(), wanted, bundle ? bundle->bundlePath() : std::string("(no bundle)"));
    return nullptr;
}

KLTModel* KLTModel::modelNamed(const std::string& name) {
    // Compares each model's present name, so a registered model that is renamed is found under its
    // new name at once.
    for (const auto& model : registry())
        if (model->name() == name) return model.get();
    return nullptr;
}

void KLTModel::addModel(ns::Ref<KLTModel> model) {
    if (!model) return;
    auto& models = registry();
    // Dropping the same object too keeps a model added twice from being listed twice. The newcomer
    // goes to the end, so a replacement also loses its predecessor's place in the order
    // classEntityNamed searches.
    std::erase_if(models, [&](const auto& known) { return known->name() == model->name() || known == model; });
    models.push_back(std::move(model));
}

void KLTModel::removeModel(KLTModel* model) {
    std::erase_if(registry(), [&](const auto& known) { return known.get() == model; });
}

std::vector<ns::Ref<KLTModel>> KLTModel::models() { return registry(); }

KLTEntity* KLTModel::classEntityNamed(const std::string& name) {
    for (const auto& model : registry())
        if (KLTEntity* entity = model->entityNamed(name)) return entity;
    return nullptr;
}

std::vector<std::string> KLTModel::entityNames() const {
    std::vector<std::string> names;
    names.reserve(entities_.size());
    for (const auto& entity : entities_) names.push_back(entity->name());
    return names;
}

KLTEntity* KLTModel::entityNamed(const std::string& name) const {
    auto found = entitiesByName_.find(name);
    // The second name check makes an index entry whose entity now has another name answer nil
    // instead of the wrong entity.
    return found != entitiesByName_.end() && found->second->name() == name ? found->second : nullptr;
}

void KLTModel::entityWasRenamed() {
    entitiesByName_.clear();
    // emplace keeps the entry already there, so when a rename leaves two entities with one name,
    // the earlier in model order is found.
    for (const auto& entity : entities_)
        entitiesByName_.emplace(entity->name(), entity.get());
}

void KLTModel::addEntity(ns::Ref<KLTEntity> entity) {
    if (!entity) ns::raise(ns::NSInvalidArgumentException, "-[%@ addEntity:]: nil entity", className());
    // Both checks come before any change, so a refused entity leaves the model as it was.
    if (entityNamed(entity->name()))
        ns::raise(ns::NSInvalidArgumentException, "-[%@ addEntity:]: the model %@ already has an entity named %@",
                  className(), name_, entity->name());
    entity->setModel(this);
    // Must precede the push_back, which moves the reference out of `entity`.
    entitiesByName_.emplace(entity->name(), entity.get());
    entities_.push_back(std::move(entity));
}

std::string KLTModel::description() const {
    return ns::format("<%@ %@ (%@ entities)>", className(), name_, entities_.size());
}
