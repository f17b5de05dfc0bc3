/*
 * Puts dropped pictures on a page, either into existing graphics or as new rectangles. Dropped
 * resources are first turned into resources of the view's document, while dropped file names are
 * handed to the document to make resources from. Both then meet in one of two shared steps:
 * setting the picture on the given graphics, or depositing one rectangle for each drawable
 * picture. Names for the undo step are set after the change, and the graphics concerned end up as
 * the selection.
 */
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView+ImageDragging.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"

#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Format.h"

using namespace ns;

namespace {
namespace pageEditorImageDragging {

const SEL setImageResourceSelector("setImageResource:");

std::string imageResourceType() {
    return ZNRImageResource::resourceTypeKeyName();
}

// Exactly one graphic gives the message with that graphic's name in it; other counts, an empty
// list included, take the plural message. This is also why front() is read only when the list has
// an element.
void nameDrop(ZNRPageEditorView* view, const char* one, const char* several, const ZNRGraphicList& graphics) {
    UndoManager* undo = view->undoManager();
    if (!undo) return;
    undo->setActionName(graphics.size() == 1
                            ? format(QVLocalizedString(one, "CoreClasses"), graphics.front()->localizedNameForUndo())
                            : QVLocalizedString(several, "CoreClasses"));
}

// This document's image of the dropped resource: its own of that name, else
// one made from the dropped resource, which is checked to be a picture before
// it joins the document, so a damaged drop leaves nothing behind.
ZNRImageResource* documentImageResource(ZNRDocument* document, ZNRImageResource* dropped) {
    // The match is by name and type alone: a dropped picture called Logo gives the document's own
    // Logo, whatever the two contain.
    if (auto* own = dynamicCast<ZNRImageResource>(document->resourceWithNameOfType(dropped->name(), imageResourceType())))
        return own;
    Ref<ZNRImageResource> made;
    std::string error;
    // Three sources are tried in turn: the resource itself, its bytes, its file. One that already
    // belongs to a document is not handed over itself; a new resource is made from its bytes or
    // its file instead.
    if (!dropped->document() && dropped->hasImage()) {
        made = dropped; // a picture of no document (from a pasteboard) joins as it is
    } else if (Data* bytes = dropped->localData()) {
        made = ZNRImageResource::imageResourceWithData(dropped->name(), bytes, &error);
    } else {
        auto* owner = dynamicCast<ZNRDocument>(dropped->document());
        // The owning document is asked for the path when there is one, otherwise the resource is.
        // An empty path leaves both the result and the error empty, which leads to the fixed
        // message below.
        std::string path = owner ? owner->pathForResource(dropped) : dropped->resourcePath();
        if (!path.empty()) made = ZNRImageResource::imageResourceWithFilename(path, false, &error);
    }
    if (!made) {
        document->documentMessage(error.empty() ? "The dropped image has no file to read." : error);
        return nullptr;
    }
    // The cast can give null, so callers test the result before they use it.
    return dynamicCast<ZNRImageResource>(document->resourceWithResource(made.get(), true));
}

} // namespace pageEditorImageDragging
} // namespace

// Sizes only shrink. On a 612 by 792 page the limits are 576 by 756: a picture of 1000 by 2000
// first becomes 576 by 1152, then 378 by 756, while one of 100 by 100 is returned unchanged. A
// page of 36 points or less in one direction sets no limit in that direction.
Size ZNRPageEditorViewSizeFittedToPage(Size size, Size pageSize) {
    constexpr double margin = 36.0;
    double width = pageSize.width - margin, height = pageSize.height - margin;
    if (size.width > width && width > 0) {
        float factor = static_cast<float>(width / size.width);
        size = {size.width * factor, size.height * factor};
    }
    // Tests the height left by the width step. This second step scales by less than one, so the
    // width stays within its limit.
    if (size.height > height && height > 0) {
        float factor = static_cast<float>(height / size.height);
        size = {size.width * factor, size.height * factor};
    }
    return size;
}

// Graphics that do not respond to the selector are passed over without a message, yet they still
// become part of the selection.
void ZNRPageEditorViewSetImageResource(ZNRPageEditorView* view, ZNRImageResource* resource,
                                       const ZNRGraphicList& graphics) {
    using namespace pageEditorImageDragging;
    if (!resource) return;
    for (const auto& graphic : graphics)
        if (graphic->respondsToSelector(setImageResourceSelector))
            graphic->performSelector(setImageResourceSelector, resource);
    if (graphics != view->selectedGraphics()) view->setSelectedGraphics(graphics);
}

void ZNRPageEditorViewSetDraggedImageResource(ZNRPageEditorView* view, ZNRImageResource* resource,
                                              const ZNRGraphicList& graphics) {
    ZNRDocument* document = view->document();
    if (!document || !resource) return;
    // The graphics get the document's resource, not the dropped one. When none can be had, this
    // returns before the graphics, the selection or the undo name are touched.
    ZNRImageResource* own = pageEditorImageDragging::documentImageResource(document, resource);
    if (!own) return;
    ZNRPageEditorViewSetImageResource(view, own, graphics);
    pageEditorImageDragging::nameDrop(view, "drop image on %@", "drop image on graphics", graphics);
}

void ZNRPageEditorViewSetDraggedImageFilenames(ZNRPageEditorView* view, const std::vector<std::string>& filenames,
                                               const ZNRGraphicList& graphics) {
    ZNRDocument* document = view->document();
    if (!document || filenames.empty()) return;
    // Only the first file is used, since a graphic is given one picture here; further names are
    // ignored.
    ZNRImageResource* resource = document->newImageResourceWithFilename(filenames.front());
    if (!resource) return;
    ZNRPageEditorViewSetImageResource(view, resource, graphics);
    pageEditorImageDragging::nameDrop(view, "drop image on %@", "drop image on graphics", graphics);
}

void ZNRPageEditorViewDepositDraggedImageResource(ZNRPageEditorView* view, ZNRImageResource* resource,
                                                  Point location) {
    ZNRDocument* document = view->document();
    if (!document || !resource) return;
    if (ZNRImageResource* own = pageEditorImageDragging::documentImageResource(document, resource))
        ZNRPageEditorViewDepositImageResources(view, {Ref<ZNRImageResource>(own)}, location);
}

void ZNRPageEditorViewDepositDraggedImageFilenames(ZNRPageEditorView* view, const std::vector<std::string>& filenames,
                                                   Point location) {
    ZNRDocument* document = view->document();
    if (!document) return;
    ZNRPageEditorViewDepositImageResources(view, document->newImageResourcesWithFilenames(filenames), location);
}

// Places the pictures one after another, starting at the drop point. An empty list, a missing
// page, or a missing or locked layer ends the method before anything is added.
void ZNRPageEditorViewDepositImageResources(ZNRPageEditorView* view,
                                            const std::vector<Ref<ZNRImageResource>>& resources, Point location) {
    ZNRGraphic* key = view->keyGraphic();
    ZNRGridManager* grid = view->currentGridManager();
    ZNRPage* page = view->page();
    ZNRLayer* layer = view->selectedLayer();
    if (resources.empty() || !page || !layer || layer->isLocked()) return;
    Size pageSize = page->size();
    view->setPasteLocation(location);
    // Prepares the increment that moves the running point at the end of each pass of the loop.
    page->initializeGraphicPasteIncrement();
    // At the top of the page there is no key graphic: the page is the space.
    Size keySize = key ? key->bounds().size : pageSize;
    // The default cell is asked of the class of the grid in use, so a subclass can answer with its
    // own; without a grid, ZNRGridManager itself is asked.
    Size defaultCell = metaclassCast<ZNRGridManager>(grid ? grid->isa() : ZNRGridManager::classObject())->defaultGridCellSize();
    Point running = location;
    ZNRGraphicList deposited;
    for (const auto& resource : resources) {
        // A picture that cannot be drawn would make an empty rectangle.
        if (!resource || !resource->hasImage()) continue;
        Size size = ZNRPageEditorViewSizeFittedToPage(resource->originalImageSize(), pageSize);
        Ref<ZNRImageGraphic> rectangle = make<ZNRImageGraphic>();
        rectangle->initWithStylesShadow(nullptr, nullptr);
        view->addGraphic(rectangle.get());
        // The page runs down from its top edge: the pointer marks the picture's
        // top-left corner, so it hangs below the pointer as a person reads it.
        Point inKey = key ? key->convertPointFromBase(running) : running;
        // The grid is looked up with the running point in base coordinates, while the edge tests
        // below use the same point in the key graphic's coordinates.
        ZNRGridRegion* region = grid ? grid->gridRegionForPoint(running) : nullptr;
        Size cell = region ? region->cellSize() : defaultCell;
        // Past the far (right, bottom) edge of the key graphic, start again at its near edge.
        if (inKey.x + cell.width >= keySize.width - cell.width) inKey.x = 0;
        // Both tests keep two cells clear of the far edge. In a key graphic of 600 by 800 with
        // cells of 50 by 50, an x of 500 or more becomes 0. A y of 100 gives 800 - 100 + 50 = 750,
        // which reaches 800 - 50, so y goes back to 800, the top.
        if (keySize.height - inKey.y + cell.height >= keySize.height - cell.height) inKey.y = keySize.height;
        rectangle->setBoundsSize(size);
        // The origin is the lower left corner because y grows upwards: a picture 200 high with its
        // top at 700 has its origin at 500.
        const Point corner{inKey.x, inKey.y - size.height};
        rectangle->setOriginAtLocation(key ? key->convertPointToBase(corner) : corner, view);
        rectangle->setCornerRadius(0);
        rectangle->setImageResource(resource.get());
        deposited.push_back(rectangle);
        Size increment = view->graphicPasteIncrement();
        running = {running.x + increment.width, running.y + increment.height};
    }
    // When no picture could be drawn, the undo name, the selection and the inspector stay as they
    // were.
    if (deposited.empty()) return;
    if (UndoManager* undo = view->undoManager())
        undo->setActionName(QVLocalizedString(deposited.size() == 1 ? "drop image" : "drop images", "CoreClasses"));
    view->setSelectedGraphics(deposited);
    QVDragOperationHandler::selectInspectorNamedIfRegistered("Shape Content Inspector");
}

NS_DEFINE_CATEGORY(ZNRRegisterPageEditorViewImageDragging) {
    Category<ZNRPageEditorView>()
        .method("setDraggedImageResource:graphics:", &ZNRPageEditorViewSetDraggedImageResource)
        .method("setDraggedImageFilenames:graphics:", &ZNRPageEditorViewSetDraggedImageFilenames)
        .method("_setImageResource:graphics:", &ZNRPageEditorViewSetImageResource)
        .method("depositDraggedImageResource:location:", &ZNRPageEditorViewDepositDraggedImageResource)
        .method("depositDraggedImageFilenames:location:", &ZNRPageEditorViewDepositDraggedImageFilenames)
        .method("_depositImageResources:location:", &ZNRPageEditorViewDepositImageResources);
}
