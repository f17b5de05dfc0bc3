// The document's image resources as a set the user manages: which graphics
// show each, replacing, updating and removing them, and images from the
// pasteboard. Each change is one undo step of the document.
#include "QuiveraEngine/documents/ZNRDocument.h"

#include "QuiveraEngine/graphics/ZNRContainer.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"

#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"

using namespace ns;

namespace {

// Every graphic showing `resource`, inside containers too, in page order.
void gatherImageUsers(ZNRGraphic* graphic, const ZNRImageResource* resource, ZNRGraphicList& found) {
    // The match is by object identity, so two resources with equal names or contents are never
    // confused. The two tests are independent: a graphic that is both a picture and a container is
    // recorded and then searched as well.
    if (auto* picture = dynamicCast<ZNRImageGraphic>(graphic); picture && picture->imageResource() == resource)
        found.emplace_back(graphic);
    if (auto* container = dynamicCast<ZNRContainer>(graphic))
        for (const auto& part : container->containedGraphics()) gatherImageUsers(part.get(), resource, found);
}

// Follows the page's layer order and each layer's graphic order, with a container's contents
// gathered where the container stands. The list holds references, so callers may change the page
// while walking it.
ZNRGraphicList imageUsersOnPage(const ZNRPage* page, const ZNRImageResource* resource) {
    ZNRGraphicList found;
    for (const auto& layer : page->layers())
        for (const auto& graphic : layer->graphics()) gatherImageUsers(graphic.get(), resource, found);
    return found;
}

} // namespace

ZNRGraphicList ZNRDocument::graphicsUsingImageResource(const ZNRImageResource* resource) const {
    ZNRGraphicList found;
    // Without this guard a null argument would match each image graphic that has no resource,
    // because the search compares pointers.
    if (!resource) return found;
    for (const auto& page : pages_)
        for (auto& graphic : imageUsersOnPage(page.get(), resource)) found.push_back(std::move(graphic));
    return found;
}

// Counts graphics, not pages: a resource shown twice on one page and once inside a group on
// another gives 3.
unsigned ZNRDocument::imageResourceUsageCount(const ZNRImageResource* resource) const {
    return static_cast<unsigned>(graphicsUsingImageResource(resource).size());
}

// Stops at the first resource with no graphic showing it. Each check walks all the pages again, so
// the cost grows with resources times graphics.
bool ZNRDocument::hasUnusedImageResources() const {
    for (const auto& resource : imageResources())
        if (imageResourceUsageCount(dynamicCast<ZNRImageResource>(resource.get())) == 0) return true;
    return false;
}

unsigned ZNRDocument::removeUnusedImageResources() {
    unsigned removed = 0;
    // The loop runs over a copied list of references, so removing entries from the table neither
    // disturbs the iteration nor frees the resource whose name is being passed. Each removal
    // records its own undo action and posts its own change notification.
    for (const auto& resource : imageResources())
        if (imageResourceUsageCount(dynamicCast<ZNRImageResource>(resource.get())) == 0 &&
            removeResourceOfType(resource->name(), ZNRImageResource::resourceTypeKeyName()))
            ++removed;
    return removed;
}

void ZNRDocument::loadAllImageResources() {
    for (const auto& resource : imageResources()) resource->load();
}

bool ZNRDocument::removeImageResource(ZNRImageResource* resource) {
    // The table must hold this very object under its name. A different resource that merely shares
    // the name is left alone and the answer is false.
    if (!resource || resourceWithNameOfType(resource->name(), ZNRImageResource::resourceTypeKeyName()) != resource)
        return false;
    return removeResourceOfType(resource->name(), ZNRImageResource::resourceTypeKeyName());
}

bool ZNRDocument::replaceImageResourceWithResource(ZNRImageResource* old, ZNRImageResource* replacement) {
    const std::string type = ZNRImageResource::resourceTypeKeyName();
    if (!old || !replacement || old == replacement || resourceWithNameOfType(old->name(), type) != old) return false;
    Ref<ZNRImageResource> keepOld(old), keepNew(replacement);
    // The order matters from here. The users are gathered while they still point at the old
    // resource, and the old one is removed before the new one is added. With "Logo" still in the
    // table, addResource would store the replacement as "Logo 2".
    ZNRGraphicList users = graphicsUsingImageResource(old);
    removeResourceOfType(old->name(), type);
    replacement->setName(old->name());
    // The replacement can still be refused, for example when its type is not accepted. The old
    // resource then goes back under the name just freed, and the graphics have not been touched
    // yet.
    if (!addResource(replacement)) {
        addResource(old);
        return false;
    }
    // The cast needs no check because gatherImageUsers lists a graphic only after it has cast to
    // ZNRImageGraphic.
    for (const auto& graphic : users) static_cast<ZNRImageGraphic*>(graphic.get())->setImageResource(replacement);
    return true;
}

void ZNRDocument::restoreImageResourceContents(ZNRImageResource* resource, const std::string& path,
                                               const std::string& lastPath, Data* data) {
    Ref<ZNRImageResource> keep(resource);
    Ref<Data> nowData(resource->localData());
    // The present state is captured before it is overwritten, and the undo action calls this same
    // method. Running it therefore records the opposite change, which is what makes redo work.
    recordUndo([this, keep, nowPath = resource->resourcePath(), nowLast = resource->lastResourcePath(), nowData] {
        restoreImageResourceContents(keep.get(), nowPath, nowLast, nowData.get());
    });
    resource->restoreContents(path, lastPath, data);
    resourcesDidChange();
}

bool ZNRDocument::updateImageResourceWithFilename(ZNRImageResource* resource, const std::string& path) {
    if (!resource) return false;
    Ref<ZNRImageResource> keep(resource);
    // The old contents must be read before the update, which changes the resource in place. The
    // undo is recorded only after success, so a file that cannot be read leaves a message but no
    // undo step.
    Ref<Data> oldData(resource->localData());
    std::string oldPath = resource->resourcePath(), oldLast = resource->lastResourcePath();
    std::string error;
    if (!resource->updateWithFilename(path, &error)) {
        documentMessage(error);
        return false;
    }
    recordUndo([this, keep, oldPath, oldLast, oldData] {
        restoreImageResourceContents(keep.get(), oldPath, oldLast, oldData.get());
    });
    resourcesDidChange();
    return true;
}

bool ZNRDocument::locateImageResource(const ZNRImageResource* resource) {
    if (!resource) return false;
    // A picture inside a group is found by selecting the group.
    for (const auto& page : pages_) {
        // Collects the top-level graphics of one page. The first page with a match wins, and users
        // on later pages are not selected.
        ZNRGraphicList outermost;
        for (const auto& layer : page->layers())
            for (const auto& graphic : layer->graphics()) {
                ZNRGraphicList inside;
                gatherImageUsers(graphic.get(), resource, inside);
                // The top-level graphic is added once, however many matching pictures it contains.
                if (!inside.empty()) outermost.push_back(graphic);
            }
        if (outermost.empty()) continue;
        setSelectedPage(page.get());
        page->setSelectedGraphics(outermost);
        return true;
    }
    return false;
}

ZNRImageResource* ZNRDocument::imageResourceFromPasteboardType(Pasteboard* pasteboard, const std::string& type) {
    if (!pasteboard || type.empty()) return nullptr;
    Ref<Data> data = pasteboard->dataForType(type);
    // A pasteboard without this type is answered quietly with null, while data that makes no image
    // also gives a message.
    if (!data) return nullptr;
    std::string error;
    Ref<ZNRImageResource> resource =
        ZNRImageResource::imageResourceWithData(type == NSPDFPboardType ? "Pasted PDF" : "Pasted Image", data.get(), &error);
    if (!resource) {
        documentMessage(error);
        return nullptr;
    }
    // addResource makes the name unique, so a second paste becomes "Pasted Image 2". The raw
    // pointer stays valid because the table holds a reference to the resource.
    return addResource(resource.get()) ? resource.get() : nullptr;
}
