/*
 * Gives every kind of data resource its common behavior: finding the kind's model, handing out
 * records by entity, and explaining why a file cannot be read. What differs by kind comes from the
 * subclass, through its metaclass and loadedRecordsForEntityName.
 */
#include "QuiveraEngineDataResources/ZNRDataResource.h"

#include "QVKDataModeling/KLTModel.h"

#include "foundation/files/FileManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(ZNRDataResource)

void ZNRDataResource::describeClass(ns::ClassBuilder<ZNRDataResource>& b) {
    b.classMethod("model", &Meta::model)
        .classMethod("defaultResourceFilenames", &Meta::defaultResourceFilenamesArray)
        .classMethod("possibleResourceFilenames", &Meta::possibleResourceFilenamesArray)
        NS_MEMBERS(model, recordsForEntityName);
}

bool ZNRDataResource::Meta::allowsMultiple() const { return false; }

ns::Ref<ns::Array> ZNRDataResource::Meta::defaultResourceFilenamesArray() const {
    return ns::Array::withStrings(defaultResourceFilenames());
}

ns::Ref<ns::Array> ZNRDataResource::Meta::possibleResourceFilenamesArray() const {
    return ns::Array::withStrings(possibleResourceFilenames());
}

// Asks the metaclass of the object's actual class, so a kind that overrides Meta::model is
// answered with its own model.
KLTModel* ZNRDataResource::model() const { return ns::metaclassCast<ZNRDataResource>(isa())->model(); }

std::vector<ns::Ref<ns::Object>> ZNRDataResource::recordsForEntityName(const std::string& entityName) {
    KLTModel* kindModel = model();
    // The entity is checked before load(), so a name the model does not know never causes the file
    // to be read. The order also keeps the rule that loadedRecordsForEntityName runs only after a
    // successful load.
    if (!kindModel || !kindModel->entityNamed(entityName) || !load()) return {};
    return loadedRecordsForEntityName(entityName);
}

bool ZNRDataResource::makeLocal(std::string* error) {
    // A resource that already counts as local succeeds without any change; otherwise the call
    // fails, and the reason is written only if the caller passed a place for it.
    if (!isLocal()) {
        if (error)
            *error = ns::format("The %@ \xE2\x80\x9C%@\xE2\x80\x9D is always read from its own file.",
                                ns::metaclassCast<ZNRResource>(isa())->displayName(), name());
        return false;
    }
    return true;
}

std::string ZNRDataResource::missingFileReason(const std::string& path) const {
    std::string kind = ns::metaclassCast<ZNRResource>(isa())->displayName();
    // The empty path is tested first because it has its own message: there is no path to quote in
    // the other one.
    if (path.empty())
        return ns::format("The %@ \xE2\x80\x9C%@\xE2\x80\x9D names no file.", kind, name());
    if (!ns::FileManager::defaultManager()->fileExistsAtPath(path))
        return ns::format("The %@ file \xE2\x80\x9C%@\xE2\x80\x9D could not be found.", kind, path);
    return {};
}
