/*
 * Connects a kind of model resource, described by a class name, an inspector name and a folder
 * test, to the documents that can hold it. The document queries begin with resourceClass(), which
 * looks the class up by name at each call, so an absent class gives nil or false. Adding a
 * resource first asks whether the document accepts one, then creates it, names the undo step and
 * shows the inspector.
 */
#include "QuiveraUIReporting/ModelResources/QVModelResourceKind.h"

#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"

#include "QVKDataModeling/KLTModel.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "foundation/runloop/UndoManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace ns;

namespace {

// One of the names is enough. The error_code overloads turn a failed lookup into false instead of
// an exception, so a missing or unreadable path just doesn't match.
bool isFolderHolding(const std::string& path, std::initializer_list<const char*> names) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) return false;
    return std::any_of(names.begin(), names.end(), [&](const char* name) {
        return std::filesystem::exists(std::filesystem::path(path) / name, error);
    });
}

// The extension is compared case-sensitively: Sales.eomodeld with its index inside matches,
// Sales.EOMODELD does not.
bool isDatabaseModelFolder(const std::string& path) {
    return std::filesystem::path(path).extension() == ".eomodeld" && isFolderHolding(path, {"index.eomodeld"});
}

bool isPhotoLibraryFolder(const std::string& path) {
    return isFolderHolding(path, {"AlbumData.xml", "Library6.iPhoto", "Library.iPhoto", "Library.data"});
}

} // namespace

ZNRResource::Meta* QVModelResourceKind::resourceClass() const {
    return metaclassCast<ZNRResource>(Class::named(resourceClassName));
}

ZNRResource* QVModelResourceKind::resourceOfDocument(ZNRDocument* document) const {
    ZNRResource::Meta* cls = resourceClass();
    if (!document || !cls) return nullptr;
    // These references are released on return, so the pointer handed out stays valid only while
    // something else, such as the document, holds the resource.
    std::vector<Ref<ZNRResource>> found = document->resourcesOfType(cls->resourceTypeKey());
    return found.empty() ? nullptr : found.front().get();
}

KLTModel* QVModelResourceKind::modelOfDocument(ZNRDocument* document) const {
    ZNRResource* resource = resourceOfDocument(document);
    // The class is known only by name here, so the model is asked for by selector, and a resource
    // without that method gives nil.
    if (!resource || !resource->respondsToSelector("model")) return nullptr;
    // The resource keeps its model: the answer outlives this call.
    return dynamicCast<KLTModel>(resource->performSelector("model").get());
}

bool QVModelResourceKind::documentAcceptsAnother(ZNRDocument* document) const {
    ZNRResource::Meta* cls = resourceClass();
    if (!document || !cls) return false;
    const std::vector<std::string> types = document->acceptableResourceTypes();
    if (std::find(types.begin(), types.end(), cls->resourceTypeKey()) == types.end()) return false;
    // A class that doesn't allow several is accepted while the document has none and refused once
    // it has one.
    return cls->allowsMultiple() || !resourceOfDocument(document);
}

ZNRResource* QVModelResourceKind::addToDocument(ZNRDocument* document, const std::string& path) const {
    ZNRResource::Meta* cls = resourceClass();
    // This also rules out a null document and an absent class, which is why both are used
    // unchecked below.
    if (!documentAcceptsAnother(document)) return nullptr;
    ZNRResource* resource = document->resourceWithNameOfTypeCreate(path, cls->resourceTypeKey(), true, true);
    if (!resource) return nullptr;
    // Done after creation, so that a refused resource leaves the current undo name alone.
    if (UndoManager* undo = document->undoManager()) KLTSetActionNameWithFormat(undo, "add %@", cls->displayName());
    QVInspectorManager* inspectors = QVInspectorManager::sharedInspectorManager();
    inspectors->orderFrontInspectorPanelAndMakeKey(true);
    inspectors->selectInspectorNamed(inspectorName);
    return resource;
}

const QVModelResourceKind& QVDatabaseModelResourceKind() {
    // A static gives the kind a fixed address, so the pointers in QVModelResourceKinds() stay
    // valid.
    static const QVModelResourceKind kind{"ZNRKLTEOModelResource", "EO Model Inspector",
                                          isDatabaseModelFolder};
    return kind;
}

const QVModelResourceKind& QVPhotoLibraryResourceKind() {
    static const QVModelResourceKind kind{"ZNRiPhotoDatabaseResource", "Photo Library Model Inspector",
                                          isPhotoLibraryFolder};
    return kind;
}

std::vector<const QVModelResourceKind*> QVModelResourceKinds() {
    return {&QVDatabaseModelResourceKind(), &QVPhotoLibraryResourceKind()};
}
