/*
 * Fills a new model from a folder, a single file or a property list already in memory. The model
 * settles its own name and path first, then hands itself to a short-lived reader that adds the
 * entities. A missing path is logged and answered with nil, while faults in the content surface as
 * exceptions from the reader.
 */
#include "QVKDataModeling/KLTEOFModel.h"

#include "QVKDataModeling/KLTEOFModelReader.h"

#include "foundation/files/FileManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"

const char* const KLTEOFModelException = "KLTEOFModelException";

NS_DEFINE_CLASS(KLTEOFModel)

void KLTEOFModel::describeClass(ns::ClassBuilder<KLTEOFModel>& b) {
    using T = KLTEOFModel;
    NS_METHODS(b, initWithContentsOfFile, initWithSerializedRepresentation)
        .property("modelVersion", &T::modelVersion, &T::setModelVersion);
}

ns::Ref<KLTEOFModel> KLTEOFModel::initWithContentsOfFile(std::string path) {
    bool isFolder = false;
    if (path.empty() || !ns::FileManager::defaultManager()->fileExistsAtPath(path, &isFolder)) {
        ns::Log("-[%@ initWithContentsOfFile:]: no model at '%@'", className(), path);
        return nullptr;
    }
    // The index file of a folder model stands for its folder.
    if (!isFolder && ns::path::lastPathComponent(path) == "index.eomodeld") {
        path = ns::path::deletingLastComponent(path);
        isFolder = true;
    }
    // Runs after the index file was swapped for its folder: "/data/Movies.eomodeld/index.eomodeld"
    // gives the name "Movies", not "index".
    setName(ns::path::deletingExtension(ns::path::lastPathComponent(path)));
    setPath(ns::String::with(path));
    KLTEOFModelReader reader(this);
    if (isFolder) reader.readFolder(path);
    else reader.readSingleFile(path);
    return ns::Ref<KLTEOFModel>(this);
}

ns::Ref<KLTEOFModel> KLTEOFModel::initWithSerializedRepresentation(ns::Ref<ns::Object> representation) {
    KLTEOFModelReader reader(this);
    reader.readSerializedRepresentation(representation.get());
    return ns::Ref<KLTEOFModel>(this);
}
