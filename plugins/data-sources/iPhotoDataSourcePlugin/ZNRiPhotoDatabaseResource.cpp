/*
 * Reads a photo library folder on demand and keeps the result. photos() starts the inherited load
 * when nothing is held and no attempt has failed; loadContents does the reading, fills photos_ and
 * fetches the model. A failure is logged with its cause, and then either returns false or leaves
 * as an exception. The library must be read from a folder, so a copy inside the document is
 * refused.
 */
#include "ZNRiPhotoDatabaseResource.h"

#include "KLTiPhotoModel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "foundation/files/Bundle.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Data.h"

NS_DEFINE_CLASS(ZNRiPhotoDatabaseResource)

void ZNRiPhotoDatabaseResource::describeClass(ns::ClassBuilder<ZNRiPhotoDatabaseResource>& b) {
    b.version(1);
    NS_METHODS(b, photos, model, loadFailed)
        .method("loadData", &ZNRiPhotoDatabaseResource::load)
        .method("loadModel", &ZNRiPhotoDatabaseResource::model)
        .method("_setLoadAttemptFailed:because:", &ZNRiPhotoDatabaseResource::setLoadAttemptFailedBecause)
        .method("_setLoadAttemptFailed:",
                +[](ZNRiPhotoDatabaseResource* self, bool failed) { self->setLoadAttemptFailedBecause(failed, {}); });
}

// Success is recorded only when no failure is given and a library is held; clearing the mark with
// none held still passes false. Only a failure is logged.
void ZNRiPhotoDatabaseResource::setLoadAttemptFailedBecause(bool failed, const std::string& reason) {
    if (failed) logLoadFailure(reason);
    recordLoadOutcome(!failed && photos_, reason);
}

// The English name serves both as the key and as the fallback, so a missing translation or bundle
// still gives a usable title.
std::string ZNRiPhotoDatabaseResource::Meta::displayName() const {
    ns::Bundle* bundle = ns::Bundle::bundleForClass(classObject());
    return bundle ? bundle->localizedStringForKey("iPhoto Library", "iPhoto Library") : "iPhoto Library";
}

std::string ZNRiPhotoDatabaseResource::Meta::defaultResourceDirectory() const {
    return ns::path::appendingComponent(ns::path::appendingComponent(ns::homeDirectory(), "Pictures"),
                                        "iPhoto Library");
}

// The false marks the resource as a reference to its folder rather than a copy in the document,
// the one form loadContents can read.
ns::Ref<ZNRiPhotoDatabaseResource> ZNRiPhotoDatabaseResource::resource(std::string name, std::string path) {
    auto made = ns::make<ZNRiPhotoDatabaseResource>();
    made->initWithResourceNamePathIsLocal(std::move(name), std::move(path), false);
    return made;
}

KLTiPhotoDatabase* ZNRiPhotoDatabaseResource::photos() {
    // After a failed attempt this returns nil at once, so repeated calls do not go back to the
    // disk. Once unloadContents has dropped the library, the next call may load it again.
    if (!photos_ && !loadAttemptFailed()) load();
    return photos_.get();
}

// Looked up once and kept as a plain pointer, which does not keep the model alive.
KLTModel* ZNRiPhotoDatabaseResource::model() {
    if (!model_) model_ = ns::metaclassCast<KLTModel>(KLTiPhotoModel::classObject())->model();
    return model_;
}

bool ZNRiPhotoDatabaseResource::makeLocal(std::string* error) {
    // A resource that is already local has nothing to do and counts as success; for others the
    // message is written only if the caller passed a place for it.
    if (isLocal()) return true;
    if (error)
        *error = ns::format("The %@ \xE2\x80\x9C%@\xE2\x80\x9D is always read from its own folder.",
                            ns::metaclassCast<ZNRResource>(isa())->displayName(), name());
    return false;
}

void ZNRiPhotoDatabaseResource::logLoadFailure(const std::string& reason) const {
    ns::Log("%@ %@ %@", "_setLoadAttemptFailed:because:", resourcePath(), reason);
}

// Returns true only with a library in photos_. For a referenced folder, error must point to a
// string, because the failure branches write to it unchecked.
bool ZNRiPhotoDatabaseResource::loadContents(std::string* error) {
    std::string kind = ns::metaclassCast<ZNRResource>(isa())->displayName();
    auto* owner = ns::dynamicCast<ZNRDocument>(document());
    // A resource outside a document raises instead of returning false. The log line comes first,
    // since nothing after the raise runs.
    if (!owner) {
        logLoadFailure(isLocal() ? "local: No document" : "ref: no document");
        ns::raise(ns::NSInternalInconsistencyException,
                  isLocal() ? "Attempt to load local %@ %@ with no Quivera document"
                            : "Attempt to load external %@ %@ with no Quivera document",
                  kind, description());
    }
    if (isLocal()) {
        // The reader makes a library only from a folder: a copy kept in the
        // document cannot be read, and the caller hears why.
        if (!owner->dataForResource(this)) {
            logLoadFailure("local: No data in document");
        } else {
            // Built before it is raised so that its name and reason can go to the log first.
            ns::Exception refused(ns::NSInvalidArgumentException,
                                  ns::format("The %@ \xE2\x80\x9C%@\xE2\x80\x9D cannot be read from a copy in the "
                                             "document; reference its folder instead.",
                                             kind, name()));
            logLoadFailure(ns::format("local: %@ %@", refused.name(), refused.reason()));
            refused.raise();
        }
    } else {
        std::string path = resolvedResourcePath();
        bool isFolder = false;
        // The empty path is tested first, so the file manager is never asked about one.
        if (path.empty() || !ns::FileManager::defaultManager()->fileExistsAtPath(path, &isFolder)) {
            logLoadFailure(ns::format("ref: No data from file '%@'", path));
            *error = ns::format("The %@ folder \xE2\x80\x9C%@\xE2\x80\x9D could not be found.", kind, path);
        } else {
            try {
                auto database = KLTiPhotoDatabase::initWithContentsOfDirectory(path);
                // A folder without a readable library holds no library object.
                if (database && database->library()) photos_ = database;
            } catch (const ns::Exception& e) {
                logLoadFailure(ns::format("ref: %@ %@", e.name(), e.reason()));
                // Passes the same exception on to the caller after logging it. photos_ is
                // unchanged, as it is assigned only after a successful read.
                throw;
            }
            if (!photos_) {
                logLoadFailure("ref: KLTiPhotoDatabase returned nil");
                *error = ns::format("\xE2\x80\x9C%@\xE2\x80\x9D holds no photo library that could be read.", path);
            }
        }
    }
    if (photos_) {
        // Fills model_ while loading, so the model is already at hand when rows are bound.
        model();
        return true;
    }
    // Reached by the failures that return, after their own log line; those that raise have left
    // before this.
    logLoadFailure("");
    return false;
}
