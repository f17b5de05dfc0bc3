/*
 * Reaches an engine resource class by its name and uses it to find, describe and attach a
 * document's data file. Class, resource and model are looked up on each call, while the file types
 * and the application icon are kept in mutable optionals after the first successful or finished
 * search. attachFile ties the parts together: it finds or makes the resource, loads it, then shows
 * the model inspector.
 */
#include "QuiveraUIReporting/QVFileDataSource.h"

#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Workspace.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"

#include <filesystem>

using namespace ns;

// Not cached, so a class whose bundle is loaded later is found by the next call.
ZNRDataResource::Meta* QVFileDataSource::resourceClass() const {
    return metaclassCast<ZNRDataResource>(Class::named(description_.resourceClassName));
}

ZNRResource* QVFileDataSource::resourceOfDocument(ZNRDocument* document) const {
    return document ? document->firstResourceOfClassNamed(description_.resourceClassName) : nullptr;
}

KLTModel* QVFileDataSource::modelOfDocument(ZNRDocument* document) const {
    auto* resource = dynamicCast<ZNRDataResource>(resourceOfDocument(document));
    return resource ? resource->model() : nullptr;
}

std::string QVFileDataSource::reportGroupClassName() const {
    ZNRDataResource::Meta* cls = resourceClass();
    return cls ? cls->reportGroupClassName() : std::string();
}

// Only success is cached: without the class the optional stays empty and the next call asks again.
// The pointer refers to this object's own storage.
const std::vector<std::string>* QVFileDataSource::resourceFileTypes() const {
    if (!resourceFileTypes_)
        if (ZNRDataResource::Meta* cls = resourceClass()) resourceFileTypes_ = cls->resourceFileTypes();
    return resourceFileTypes_ ? &*resourceFileTypes_ : nullptr;
}

// The optional records that the search was made and the Ref inside it what was found, so a failed
// search is stored as a null Ref and not repeated.
Image* QVFileDataSource::applicationImage() const {
    if (!applicationImage_) {
        applicationImage_ = [this] {
            std::optional<std::string> path =
                Workspace::sharedWorkspace()->fullPathForApplication(description_.applicationName);
            Bundle* application = path ? Bundle::bundleWithPath(*path) : nullptr;
            if (!application) return Ref<Image>();
            // The icon file named in the application's Info dictionary comes first;
            // applicationIconName is used only when that key is missing.
            Ref<Object> named = application->objectForInfoDictionaryKey("CFBundleIconFile");
            std::optional<std::string> iconPath = application->pathForImageResource(
                named ? named->description() : description_.applicationIconName);
            Ref<Image> found = iconPath ? Image::initWithContentsOfFile(*iconPath) : nullptr;
            return found && found->isValid() ? found : Ref<Image>();
        }();
    }
    return applicationImage_->get();
}

// Works on a copy because the cached icon is shared; resizing that one would change it for every
// other holder.
Ref<Image> QVFileDataSource::applicationImageOfSize(Size size) const {
    Image* icon = applicationImage();
    Ref<Image> sized = icon ? dynamicCast<Image>(icon->copy()) : nullptr;
    if (!sized) return nullptr;
    sized->setScalesWhenResized(true);
    sized->setSize(size);
    return sized;
}

ZNRResource* QVFileDataSource::attachFile(ZNRDocument* document, const std::string& path,
                                          const std::string& actionName) const {
    ZNRDataResource::Meta* cls = resourceClass();
    if (!document || !cls || path.empty()) return nullptr;
    // A folder picked in a panel may come with a closing slash; it is the same folder.
    std::string file = path;
    while (file.size() > 1 && file.ends_with('/')) file.pop_back();
    // A file already attached is reused instead of added twice. Paths are compared as plain
    // strings, which is why closing slashes came off first.
    ZNRResource* resource = nullptr;
    for (const Ref<ZNRResource>& held : document->resourcesOfType(cls->resourceTypeKey()))
        if (held->resourcePath() == file) resource = held.get();
    if (!resource) {
        // Named as the person knows it, by the file's or folder's own name;
        // the full path stays the resource's path.
        auto made = dynamicCast<ZNRResource>(cls->createInstance());
        if (!made) return nullptr;
        // For "/Music/Library/" the trimmed path gives the name "Library"; with the slash left on,
        // filename() would be empty.
        made->initWithResourceNamePathIsLocal(std::filesystem::path(file).filename().string(), file, false);
        // Done before the document receives the resource, so a failure to add it leaves the
        // document without a half-prepared one.
        if (!description_.referencesOriginal) made->makeLocal();
        if (!document->addResource(made.get())) return nullptr;
        resource = made.get();
    }
    if (UndoManager* undo = document->undoManager()) undo->setActionName(actionName);
    // Read at once, so the resource pane tells loaded or why not, and the
    // model inspector and token pages have the entities to offer.
    resource->load();
    QVInspectorManager* inspectors = QVInspectorManager::sharedInspectorManager();
    inspectors->orderFrontInspectorPanelAndMakeKey(true);
    inspectors->selectInspectorNamed(description_.modelInspectorName);
    return resource;
}
