// The document's resource table: resources by type key and unique name,
// the classes it accepts, and the undoable changes to the table.
#include "QuiveraEngine/documents/ZNRDocument.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/resources/ZNRResource.h"

#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/files/PathContainment.h"
#include "foundation/files/RegularFile.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

#include <algorithm>

using namespace ns;

namespace {

// Asks the resource's own class for the key, so a subclass that answers a different key is filed
// under that one.
std::string typeOf(const ZNRResource* resource) {
    return metaclassCast<ZNRResource>(resource->isa())->resourceTypeKey();
}

// A dropped or chosen file is named by its path.
bool isFilePath(std::string_view name) { return name.starts_with('/') || name.starts_with("~/"); }

} // namespace

void ZNRDocument::acceptResourcesOfClass(Class* cls) {
    // Classes that are not resource classes are dropped here, which is why later code can use the
    // cast of a stored class without checking it.
    if (!metaclassCast<ZNRResource>(cls)) return;
    if (std::find(resourceClasses_.begin(), resourceClasses_.end(), cls) == resourceClasses_.end())
        resourceClasses_.push_back(cls);
}

std::vector<std::string> ZNRDocument::acceptableResourceTypes() const {
    // Images are accepted from the start, with no class registered. Several registered classes may
    // share a type key, so each key is listed once.
    std::vector<std::string> types{ZNRImageResource::resourceTypeKeyName()};
    for (Class* cls : resourceClasses_) {
        std::string type = metaclassCast<ZNRResource>(cls)->resourceTypeKey();
        if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    }
    return types;
}

void ZNRDocument::resourcesDidChange() {
    NotificationCenter::defaultCenter()->postNotificationName(ZNRDocumentDidChangeResourcesNotification, this);
}

// Returns a copy holding references, so callers may add or remove resources while iterating over
// the result.
std::vector<Ref<ZNRResource>> ZNRDocument::resourcesOfType(std::string_view type) const {
    std::vector<Ref<ZNRResource>> resources;
    auto it = resources_.find(type);
    if (it == resources_.end()) return resources;
    resources.reserve(it->second.size());
    for (const auto& [name, resource] : it->second) resources.push_back(resource);
    return resources;
}

std::vector<Ref<ZNRResource>> ZNRDocument::imageResources() const {
    return resourcesOfType(ZNRImageResource::resourceTypeKeyName());
}

ZNRResource* ZNRDocument::resourceWithNameOfType(std::string_view name, std::string_view type) const {
    auto it = resources_.find(type);
    if (it == resources_.end()) return nullptr;
    auto found = it->second.find(std::string(name));
    return found == it->second.end() ? nullptr : found->second.get();
}

// Files the resource under the name it has now. An entry already under that name would be
// replaced, so callers make sure the name is free first. Changing the name of a stored resource
// without dropping it first would leave it under the old key.
void ZNRDocument::storeResource(ZNRResource* resource) {
    resources_[typeOf(resource)][resource->name()] = resource;
    resource->setDocument(this);
}

// Finds the entry by the resource's present name, so it must run before a rename. The caller must
// hold a reference, because erasing the entry may release the last one and the resource is still
// used afterwards.
void ZNRDocument::dropResource(ZNRResource* resource) {
    auto it = resources_.find(typeOf(resource));
    if (it == resources_.end()) return;
    it->second.erase(resource->name());
    // A type whose last resource goes loses its entry too, so the table has no empty types.
    if (it->second.empty()) resources_.erase(it);
    if (resource->document() == this) resource->setDocument(nullptr);
}

bool ZNRDocument::addResource(ZNRResource* resource) {
    if (!resource) return false;
    std::string type = typeOf(resource);
    std::vector<std::string> acceptable = acceptableResourceTypes();
    if (std::find(acceptable.begin(), acceptable.end(), type) == acceptable.end()) return false;
    // Adding a resource that is already stored succeeds without an undo step or a notification.
    if (resourceWithNameOfType(resource->name(), type) == resource) return true;
    if (!metaclassCast<ZNRResource>(resource->isa())->allowsMultiple() && !resourcesOfType(type).empty()) return false;
    std::string base = resource->name().empty() ? metaclassCast<ZNRResource>(resource->isa())->displayName()
                                                : resource->name();
    std::string name = base;
    // Counts up from 2 until the name is free: with "Logo" and "Logo 2" present, a new "Logo"
    // becomes "Logo 3". An unnamed resource starts from its class's display name. Names need to be
    // unique only within a type.
    for (int n = 2; resourceWithNameOfType(name, type); ++n) name = format("%@ %d", base, n);
    resource->setName(name);
    Ref<ZNRResource> keep(resource);
    storeResource(resource);
    // The name is read when the undo runs, not now, so the action looks for the resource under the
    // name it has at that time.
    recordUndo([this, keep, type] { removeResourceOfType(keep->name(), type); });
    resourcesDidChange();
    return true;
}

bool ZNRDocument::removeResourceOfType(std::string_view name, std::string_view type) {
    // The table may hold the only reference. This one keeps the resource alive through the drop,
    // and the copy in the undo action keeps it for being added back.
    Ref<ZNRResource> resource(resourceWithNameOfType(name, type));
    if (!resource) return false;
    dropResource(resource.get());
    recordUndo([this, resource] { addResource(resource.get()); });
    resourcesDidChange();
    return true;
}

bool ZNRDocument::renameResourceWithNameOfType(std::string_view name, std::string_view type, std::string_view newName) {
    Ref<ZNRResource> resource(resourceWithNameOfType(name, type));
    // A name already in use is refused, not numbered as in addResource. Renaming a resource to its
    // present name is therefore refused too.
    if (!resource || newName.empty() || resourceWithNameOfType(newName, type)) return false;
    // Drop, rename, store must stay in this order: the drop needs the old name to find the entry,
    // and the store files it under the new one.
    dropResource(resource.get());
    resource->setName(std::string(newName));
    storeResource(resource.get());
    recordUndo([this, old = std::string(name), now = std::string(newName), t = std::string(type)] {
        renameResourceWithNameOfType(now, t, old);
    });
    resourcesDidChange();
    return true;
}

ZNRResource* ZNRDocument::resourceWithNameOfTypeCreate(std::string_view name, std::string_view type, bool create,
                                                       bool referenceOriginal) {
    if (ZNRResource* found = resourceWithNameOfType(name, type)) return found;
    if (!create) return nullptr;
    Class* cls = nullptr;
    if (type == ZNRImageResource::resourceTypeKeyName()) cls = ZNRImageResource::classObject();
    // The loop does not stop at a match, so the class accepted last wins for a shared key. An
    // accepted class with the image key thus takes the place of ZNRImageResource.
    for (Class* accepted : resourceClasses_)
        if (metaclassCast<ZNRResource>(accepted)->resourceTypeKey() == type) cls = accepted;
    if (!cls) return nullptr;
    auto resource = dynamicCast<ZNRResource>(cls->createInstance());
    if (!resource) return nullptr;
    // A resource named by a file's path references that file; unless asked to
    // reference it, it then takes a copy when its kind can keep one (a kind
    // that reads a large outside file, such as a music library, refuses and
    // stays referenced).
    std::string path = isFilePath(name) ? std::string(name) : std::string();
    // The last argument says whether the resource starts out local. "Sales" has no path and starts
    // local, unless the original is to be referenced. "/tmp/a.png" starts as a reference to that
    // file, and the next step asks it to become local unless referenceOriginal is set.
    resource->initWithResourceNamePathIsLocal(std::string(name), path, path.empty() && !referenceOriginal);
    if (!path.empty() && !referenceOriginal) resource->makeLocal();
    return addResource(resource.get()) ? resource.get() : nullptr;
}

ZNRResource* ZNRDocument::resourceWithResource(ZNRResource* resource, bool create) {
    if (!resource) return nullptr;
    // The match is by name and type alone; contents are not compared. A resource of that name
    // already here is returned and nothing is copied.
    if (ZNRResource* found = resourceWithNameOfType(resource->name(), typeOf(resource))) return found;
    if (!create) return nullptr;
    // A resource of another document comes in as an archived copy, so the two
    // stay apart and a local one brings its bytes: its path names a file in
    // the other document's package, which this document cannot read.
    Ref<ZNRResource> added(resource);
    // A resource with no document, or belonging to this one, is added as the same object. Only one
    // owned by another document is copied, and if archiving or decoding fails nothing is added.
    if (resource->document() && resource->document() != this) {
        Ref<Data> archive = KeyedArchiver::archivedDataWithRootObject(resource);
        Ref<Object> decoded = archive ? KeyedUnarchiver::unarchiveObjectWithData(archive.get()) : Ref<Object>();
        auto* copy = dynamicCast<ZNRResource>(decoded.get());
        if (!copy) return nullptr;
        added = Ref<ZNRResource>(copy);
    }
    return addResource(added.get()) ? added.get() : nullptr;
}

ZNRImageResource* ZNRDocument::newImageResourceWithFilename(const std::string& path) {
    std::string error;
    Ref<ZNRImageResource> resource = ZNRImageResource::imageResourceWithFilename(path, true, &error);
    if (!resource) {
        documentMessage(error);
        return nullptr;
    }
    return addResource(resource.get()) ? resource.get() : nullptr;
}

std::vector<Ref<ZNRImageResource>> ZNRDocument::newImageResourcesWithFilenames(const std::vector<std::string>& paths) {
    std::vector<Ref<ZNRImageResource>> resources;
    // Files that cannot be used are skipped after their message, so the result can be shorter than
    // the list of paths and must not be matched to it by index.
    for (const auto& path : paths)
        if (ZNRImageResource* resource = newImageResourceWithFilename(path)) resources.emplace_back(resource);
    return resources;
}

std::string ZNRDocument::resourcePath() const {
    // Empty until the document has a file name; after that it is the "Resources" folder inside the
    // package.
    return fileName().empty() ? std::string() : path::appendingComponent(fileName(), "Resources");
}

std::string ZNRDocument::pathForResource(ZNRResource* resource) const {
    if (!resource) return {};
    // An absolute path, or any path while the document has no file, is returned as it stands. A
    // relative local path is resolved inside the resource folder, and the result is empty when
    // pathInside gives none.
    const std::string& path = resource->resourcePath();
    // A local resource's path is relative to the package's resource folder.
    if (resource->isLocal() && !path.empty() && path.front() != '/' && !resourcePath().empty())
        return pathInside(resourcePath(), path).value_or(std::string());
    return path;
}

Ref<Data> ZNRDocument::dataForResource(ZNRResource* resource) const {
    // Image bytes held in memory come first, so they are available even before the document has a
    // file. Otherwise the file is read, and null means there was no path or the read failed.
    if (auto* image = dynamicCast<ZNRImageResource>(resource); image && image->localData())
        return Ref<Data>(image->localData());
    std::string path = pathForResource(resource);
    if (path.empty()) return nullptr;
    auto bytes = readRegularFile(path);
    return bytes ? Data::with(*bytes) : nullptr;
}

ZNRResource* ZNRDocument::firstResourceOfClassNamed(std::string_view className) const {
    auto* kind = metaclassCast<ZNRResource>(Class::named(className));
    if (!kind) return nullptr;
    // The lookup uses the class's type key, so the result may be of another class that shares that
    // key.
    auto resources = resourcesOfType(kind->resourceTypeKey());
    return resources.empty() ? nullptr : resources.front().get();
}
