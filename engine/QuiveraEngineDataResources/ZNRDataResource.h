#pragma once
// A resource whose contents are records a document reports on and merges
// from: a music library, an address book. Its kind describes the records in
// a data model (entities and their attributes), which report groups and
// merge tokens bind to; the records themselves are read from the file the
// resource references, on demand. The file stays where it is: these
// resources are never copied into the document.
#include "QuiveraEngine/resources/ZNRResource.h"

#include <string>
#include <vector>

class KLTModel;
namespace ns {
class Array;
}

class NS_EXPORT ZNRDataResource : public ZNRResource {
    NS_OBJECT(ZNRDataResource, ZNRResource)
    struct NS_EXPORT Meta : ZNRResource::Meta {
        // A document holds at most one of each kind.
        bool allowsMultiple() const override;
        // The model of the kind's records; the same for every resource of the kind.
        virtual KLTModel* model() const { return nullptr; }
        // The kind's file names and the existing files it would suggest, for callers by name.
        ns::Ref<ns::Array> defaultResourceFilenamesArray() const;
        virtual std::vector<std::string> possibleResourceFilenames() const { return {}; }
        ns::Ref<ns::Array> possibleResourceFilenamesArray() const;
    };
    static void describeClass(ns::ClassBuilder<ZNRDataResource>& b);

    KLTModel* model() const;
    // The records of one of the model's entities, loading first; none when
    // the resource cannot load (its reason is in loadError) or the entity is
    // not the model's.
    std::vector<ns::Ref<ns::Object>> recordsForEntityName(const std::string& entityName);

    // Refused: the resource always reads the file it references.
    bool makeLocal(std::string* error = nullptr) override;

protected:
    ZNRDataResource() = default;
    // A clear reason, for the kinds' loading, why no file is there to read;
    // empty when it is.
    std::string missingFileReason(const std::string& path) const;
    // The loaded records of an entity (called only while loaded).
    virtual std::vector<ns::Ref<ns::Object>> loadedRecordsForEntityName(const std::string& entityName) = 0;
};
