#pragma once
// Turns the property lists of an EOModel into a model's entities, checking
// every value it takes: a model file from elsewhere that is not what it
// should be raises KLTEOFModelException naming the file, the entity and the
// fault, and never leaves half-resolved links behind.
#include "foundation/values/Dictionary.h"

#include <string>

class KLTEOFModel;
class KLTEntity;

class NS_EXPORT KLTEOFModelReader {
public:
    explicit KLTEOFModelReader(KLTEOFModel* model) : model_(model) {}

    // "<folder>/index.eomodeld", then "<folder>/<Entity>.plist" for each entity.
    void readFolder(const std::string& folder);
    // One property list holding the index and the entities' dictionaries.
    void readSingleFile(const std::string& file);
    void readSerializedRepresentation(ns::Object* representation);

private:
    enum class EntitySource { Inline, Files };
    void readIndex(const ns::Dictionary* index, EntitySource source, const std::string& folder);
    ns::Ref<KLTEntity> readEntity(const ns::Dictionary* plist, const std::string& indexClassName);
    void resolve();
    ns::Ref<ns::Object> readPropertyList(const std::string& file);

    KLTEOFModel* model_;
    std::string where_;  // the file being read, for messages
};
