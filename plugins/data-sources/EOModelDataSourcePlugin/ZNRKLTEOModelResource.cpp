/*
 * Holds one database model for a document and keeps it on KLTModel's shared list while it is held.
 * model() starts a load on first use; loadContents finds the folder through modelFolderPath, reads
 * it and registers the result. The two loadWith methods go through replaceModel instead, which
 * drops the old model first and records the outcome itself. The methods share model_, so code that
 * sets it must register it, and code that clears it must take it off the list first.
 */
#include "ZNRKLTEOModelResource.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "foundation/files/FileManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include "QVKFoundation/Object+KLTStructuredDescription.h"

NS_DEFINE_CLASS(ZNRKLTEOModelResource)

void ZNRKLTEOModelResource::describeClass(ns::ClassBuilder<ZNRKLTEOModelResource>& b) {
    b.version(1);
    NS_METHODS(b, model, loadFailed, loadWithContentsOfFile, loadWithSerializedRepresentation)
        .method("describeWithDictionary:", &ZNRKLTEOModelResource::describeWithDictionary)
        .method("_setLoadAttemptFailed:because:", &ZNRKLTEOModelResource::setLoadAttemptFailedBecause)
        .method("_setLoadAttemptFailed:",
                +[](ZNRKLTEOModelResource* self, bool failed) { self->setLoadAttemptFailedBecause(failed, {}); });
}

// Success is passed to the base only when `failed` is false and a model is held, so clearing the
// mark without a model does not count as loaded.
void ZNRKLTEOModelResource::setLoadAttemptFailedBecause(bool failed, const std::string& reason) {
    if (failed) ns::Log("%@ %@ %@", "_setLoadAttemptFailed:because:", resourcePath(), reason);
    recordLoadOutcome(!failed && model_, reason);
}

ns::Ref<ZNRKLTEOModelResource> ZNRKLTEOModelResource::resource(std::string name, std::string path, bool isLocal) {
    auto made = ns::make<ZNRKLTEOModelResource>();
    made->initWithResourceNamePathIsLocal(std::move(name), std::move(path), isLocal);
    return made;
}

// The failure check keeps callers that ask repeatedly, such as a redraw, from reading a bad folder
// each time; they get null instead.
KLTModel* ZNRKLTEOModelResource::model() {
    if (!model_ && !loadAttemptFailed()) load();
    return model_.get();
}

// The result is false in every case, so a caller can return it directly. The first non-empty
// message wins: after "could not be found" is stored, the closing call in loadContents leaves it
// in place.
bool ZNRKLTEOModelResource::failLoading(const std::string& reason, std::string* error, std::string message) {
    ns::Log("%@ %@ %@", "_setLoadAttemptFailed:because:", resourcePath(), reason);
    if (error && error->empty()) *error = std::move(message);
    return false;
}

bool ZNRKLTEOModelResource::loadContents(std::string* error) {
    std::string kind = ns::metaclassCast<ZNRResource>(isa())->displayName();
    auto* owner = ns::dynamicCast<ZNRDocument>(document());
    const char* tag = isLocal() ? "local" : "ref";
    // Without a document modelFolderPath has only an empty path to give, so this is raised as a
    // programming error and not reported as a missing file.
    if (!owner) {
        failLoading(isLocal() ? "local: No document" : "ref: no document", error);
        ns::raise(ns::NSInternalInconsistencyException,
                  isLocal() ? "Attempt to load local %@ %@ with no Quivera document"
                            : "Attempt to load external %@ %@ with no Quivera document",
                  kind, description());
    }
    std::string path = modelFolderPath();
    // Only a referenced folder is checked here; a local path goes straight to the reader, whose
    // null result is handled below.
    if (!isLocal() && (path.empty() || !ns::FileManager::defaultManager()->fileExistsAtPath(path))) {
        failLoading(ns::format("ref: No data from file '%@'", path), error,
                    ns::format("The %@ file \xE2\x80\x9C%@\xE2\x80\x9D could not be found.", kind, path));
    } else {
        try {
            model_ = ns::make<KLTEOFModel>()->initWithContentsOfFile(path);
        } catch (const ns::Exception& e) {
            failLoading(ns::format("%@: %@ %@", tag, e.name(), e.reason()), error);
            // Rethrown after logging, so the caller sees the reader's own exception and not just
            // false.
            throw;
        }
        if (!model_)
            failLoading(isLocal() ? ns::format("%@ returned nil", path) : std::string("ref: KLTEOFModel returned nil"),
                        error, ns::format("\xE2\x80\x9C%@\xE2\x80\x9D holds no database model that could be read.", path));
    }
    if (model_) {
        registerModel();
        return true;
    }
    return failLoading("", error);
}

std::string ZNRKLTEOModelResource::modelFolderPath() {
    auto* owner = ns::dynamicCast<ZNRDocument>(document());
    if (!owner) return {};
    return isLocal() ? owner->pathForResource(this) : resolvedResourcePath();
}

// With "no server" noted twice, the first call answers true and the second false; an empty reason
// then answers true again, so a later "no server" counts as new.
bool ZNRKLTEOModelResource::noteRowsProblem(const std::string& reason) {
    if (reason == rowsProblem_) return false;
    rowsProblem_ = reason;
    return true;
}

// Entities are found by name through the registered models (class
// descriptions, the model inspector's browser): the model read is one of
// them while it is held.
void ZNRKLTEOModelResource::registerModel() {
    if (model_) KLTModel::addModel(model_);
}

// The model leaves the shared list before the reference is dropped, because removal needs the
// pointer.
void ZNRKLTEOModelResource::unloadContents() {
    if (model_) KLTModel::removeModel(model_.get());
    model_ = nullptr;
}

// Repeats the removal of unloadContents because a base destructor can no longer reach an override
// in this class.
ZNRKLTEOModelResource::~ZNRKLTEOModelResource() {
    if (model_) KLTModel::removeModel(model_.get());
}

// The old model is unloaded before `read` runs, so a failed read leaves the resource with no
// model. `tag` only marks the log line with the way the model was read.
bool ZNRKLTEOModelResource::replaceModel(const std::function<ns::Ref<KLTEOFModel>()>& read, const char* tag) {
    unload();
    std::string error;
    try {
        model_ = read();
    } catch (const ns::Exception& e) {
        failLoading(ns::format("%@: %@ %@", tag, e.name(), e.reason()), &error);
        // The outcome is recorded before the rethrow, since the lines below that normally do it
        // are skipped.
        recordLoadOutcome(false, e.reason());
        throw;
    }
    if (!model_) failLoading(ns::format("%@: KLTEOFModel returned nil", tag), &error);
    registerModel();
    recordLoadOutcome(model_ != nullptr, error);
    return model_ != nullptr;
}

bool ZNRKLTEOModelResource::loadWithContentsOfFile(const std::string& path) {
    return replaceModel([&] { return ns::make<KLTEOFModel>()->initWithContentsOfFile(path); }, "con");
}

bool ZNRKLTEOModelResource::loadWithSerializedRepresentation(ns::Ref<ns::Object> representation) {
    return replaceModel([&] { return ns::make<KLTEOFModel>()->initWithSerializedRepresentation(representation); },
                        "ser");
}

// The four entries are set after the general description, so they replace whatever it stored under
// the same keys.
void ZNRKLTEOModelResource::describeWithDictionary(ns::MutableDictionary* dictionary) const {
    KLTDescribeObjectWithDictionary(this, dictionary);
    dictionary->setObjectForKey(ns::String::with(name()), "name");
    dictionary->setObjectForKey(ns::String::with(resourcePath()), "path");
    dictionary->setObjectForKey(ns::String::with(isLocal() ? "Yes" : "No"), "isLocal");
    dictionary->setObjectForKey(ns::String::with("Lightweight"), "Other");
}
