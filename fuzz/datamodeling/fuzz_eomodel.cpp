// Feeds arbitrary bytes to the EOModel reader as a single-file model, then
// walks what it read: every link between entities, attributes and
// relationships must resolve or answer nothing, never loop or crash.
#include "QVKDataModeling/KLTClassDescription.h"
#include "QVKDataModeling/KLTEOFModel.h"

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (ns::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    ns::Ref<KLTEOFModel> model;
    try {
        model = ns::make<KLTEOFModel>()->initWithSerializedRepresentation(ns::Data::with(std::span<const std::uint8_t>(data, size)));
    } catch (const ns::Exception&) {
        return 0;
    }
    for (const auto& entity : model->entities()) {
        entity->parentEntity();
        entity->subEntities();
        entity->classProperties();
        entity->primaryKeyAttributes();
        for (const auto& attribute : entity->attributes()) {
            attribute->valueClassName();
            attribute->width();
            attribute->allowsNull();
        }
        for (const auto& relationship : entity->relationships()) {
            relationship->destinationEntity();
            relationship->isToMany();
            relationship->inverseRelationship();
        }
        KLTClassDescription* description = entity->classDescriptionForInstances();
        description->attributeKeys();
        auto toMany = description->toManyRelationshipKeys();
        for (const auto& key : *toMany)
            description->classDescriptionForDestinationKey(ns::format("%@", key));
    }
    return 0;
}
