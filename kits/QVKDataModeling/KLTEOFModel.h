#pragma once
// A model read from the property lists of an EOModel: a "*.eomodeld" folder
// ("index.eomodeld" naming the entities, one "<Entity>.plist" each) or the
// single-file form "*.eomodel", whose index holds the entities' dictionaries
// themselves. The reader keeps inheritance (parent entities), prototypes
// (attributes take the settings of the prototype they name), flattened and
// derived attributes, to-one, to-many and flattened relationships.
#include "QVKDataModeling/KLTModel.h"

extern NS_EXPORT const char* const KLTEOFModelException;

class NS_EXPORT KLTEOFModel : public KLTModel {
    NS_OBJECT(KLTEOFModel, KLTModel)
    static void describeClass(ns::ClassBuilder<KLTEOFModel>& b);

    // Fill this new model; each answers it. A path that names nothing
    // readable answers nil (logged); a model that is not well formed raises
    // KLTEOFModelException with the file and what is wrong.
    ns::Ref<KLTEOFModel> initWithContentsOfFile(std::string path);
    // The single-file form as a dictionary, or the bytes or text of a
    // property list that holds one.
    ns::Ref<KLTEOFModel> initWithSerializedRepresentation(ns::Ref<ns::Object> representation);

    // "EOModelVersion" of the index.
    std::string modelVersion() const { return modelVersion_; }
    void setModelVersion(std::string version) { modelVersion_ = std::move(version); }

protected:
    KLTEOFModel() = default;

private:
    std::string modelVersion_;
};
