/*
 * Turns a drag into an image for the page. Both the drag and the drop walk through the offered
 * types, dropping each one that fails from a local list until one works or none is left. File
 * names are handed on as they are; the other usable types become a ZNRImageResource, with raw data
 * going through a temporary file first. The two performDragOperationWith methods do not change the
 * page themselves but pass the work to QVDeliverDropLater, so a successful drop means that the
 * change has been arranged.
 */
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerImage.h"

#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "QVKFoundation/QVKFolders.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/URL+Pasteboard.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/ProcessInfo.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/URL.h"

#include <algorithm>

NS_DEFINE_CLASS(QVDragHandlerImage)

using namespace ns;

namespace {

// Longer names give way to a unique one: file systems allow 255 bytes, and a
// number and the extension may follow.
constexpr std::size_t imageDataNameLimit = 200;

// A name taken from another program's URL becomes a file in our temporary
// folder: only a plain name, one that cannot lead out of the folder or hide
// control characters in a file name.
bool isPlainImageDataName(const std::string& name) {
    // The size is counted in bytes, not characters: 200 bytes pass and 201 do not, which leaves 55
    // of the 255 for the number and the extension. The dot names are refused because they stand
    // for folders.
    if (name.empty() || name == "." || name == ".." || name.size() > imageDataNameLimit) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, the bytes of a non-ASCII letter are negative: 0xC3 would be -61,
        // fall below 0x20 and be taken for a control character. The cast keeps such names usable.
        auto byte = static_cast<unsigned char>(c);
        return c == '/' || byte < 0x20 || byte == 0x7f;
    });
}

} // namespace

void QVDragHandlerImage::describeClass(ClassBuilder<QVDragHandlerImage>& b) {
    b.initialize(+[] { classObject()->setVersion(1); });
    b.classMethod("typeIsImageDataType:", &QVDragHandlerImage::typeIsImageDataType)
        .method("targetGraphicAtLocation:inPageView:", &QVDragHandlerImage::targetGraphicAtLocation)
        .method("updateImageTargetInPageView:locationInPageView:", &QVDragHandlerImage::updateImageTargetInPageView)
        .method("performDragOperationWithImageResource:graphics:location:pageView:",
                &QVDragHandlerImage::performDragOperationWithImageResource)
        .method("performDragOperationWithFilenames:graphics:location:pageView:",
                &QVDragHandlerImage::performDragOperationWithFilenames)
        .method("nameForImageDataOnPasteboard:withType:document:",
                &QVDragHandlerImage::nameForImageDataOnPasteboard);
}

QVDragHandlerImage::QVDragHandlerImage()
    : QVDragOperationHandler({.name = "Image handler", .priority = 100}) {
    for (const char* type : {ZNRImageResourcePasteboardType, NSFilenamesPboardType, NSPDFPboardType, NSTIFFPboardType,
                             NSPICTPboardType, NSURLPboardType})
        addPasteboardType(type);
}

bool QVDragHandlerImage::typeIsImageDataType(const std::string& type) {
    return type == NSTIFFPboardType || type == NSPICTPboardType || type == NSPDFPboardType;
}

ZNRGraphic* QVDragHandlerImage::targetGraphicAtLocation(Point location, ZNRPageView* pageView) const {
    // Filters the base class's choice and looks no further: if that graphic is not a shape, the
    // answer is null, even if a shape lies beneath it.
    ZNRGraphic* graphic = QVDragOperationHandler::targetGraphicAtLocation(location, pageView);
    return dynamicCast<ZNRShape>(graphic) ? graphic : nullptr;
}

DragOperation QVDragHandlerImage::draggingUpdated(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView, Point location) {
    if (!QVLocationIsInsideKeyGraphic(pageView, location)) return DragOperationNone;
    // A copy, because the loop strikes out each type that fails. With six registered types there
    // are at most six tries before no type is left and the drag is refused.
    std::vector<std::string> types = pasteboardTypes();
    for (;;) {
        const std::string type = QVOfferedDragType(info, types);
        if (type.empty()) return DragOperationNone;
        // A URL alone is never usable. Its type is registered but matches none of these tests; the
        // URL serves only to name image data that comes with it.
        const bool usable = type == ZNRImageResourcePasteboardType || typeIsImageDataType(type) ||
                            (type == NSFilenamesPboardType && filenamesAreImageFileTypes(QVDraggedFilenames(info)));
        if (usable)
            if (DragOperation operation = updateImageTargetInPageView(pageView, location)) return operation;
        std::erase(types, type);
    }
}

DragOperation QVDragHandlerImage::updateImageTargetInPageView(ZNRPageView* pageView, Point location) {
    // Tested even when there are shapes under the pointer, so a layer that takes no rectangles
    // refuses the drag altogether, before any highlight is set.
    if (!QVSelectedLayerAcceptsGraphicsOfClass(pageView, ZNRRectangle::classObject())) return DragOperationNone;
    return QVHighlightTargetsOrKeyGraphic(this, targetShapesAtLocation(location, pageView), pageView,
                                          DragOperationGeneric);
}

bool QVDragHandlerImage::performDragOperation(DraggingInfo* info, ZNRDocument* document, ZNRPageEditorView* pageView) {
    if (!pageView || !document) return false;
    const Point location = QVDraggingLocationInView(info, pageView);
    // Worked out once, before the loop, so that whichever type succeeds is delivered to the same
    // shapes.
    const ZNRGraphicList shapes = targetShapesAtLocation(location, pageView);
    std::vector<std::string> types = pasteboardTypes();
    for (;;) {
        const std::string type = QVOfferedDragType(info, types);
        if (type.empty()) return false;
        if (type == NSFilenamesPboardType) {
            // False means that these are not image files. The drop then goes on to the next type,
            // so image data offered beside an unsuitable file name can still be used.
            if (performDragOperationWithFilenames(QVDraggedFilenames(info), shapes, location, pageView)) return true;
        } else if (Ref<ZNRImageResource> resource = imageResourceForType(type, info, document)) {
            return performDragOperationWithImageResource(resource.get(), shapes, location, pageView);
        }
        std::erase(types, type);
    }
}

Ref<ZNRImageResource> QVDragHandlerImage::imageResourceForType(const std::string& type, DraggingInfo* info,
                                                               ZNRDocument* document) {
    Pasteboard* pasteboard = info->draggingPasteboard();
    const std::string resourceType = ZNRImageResource::resourceTypeKeyName();
    std::string path;
    if (type == ZNRImageResourcePasteboardType) {
        Ref<ZNRImageResource> resource = ZNRImageResourceFromPasteboard(pasteboard);
        if (!resource) return nullptr;
        // A resource the document already has under this name is used directly. Any other must be
        // local, so that it can be read again from its file below; one that is not local fails
        // this type.
        if (document->resourceWithNameOfType(resource->resourceName(), resourceType)) return resource;
        if (!resource->isLocal()) return nullptr;
        path = resource->lastResourcePath();
    } else if (typeIsImageDataType(type)) {
        Ref<Data> data = pasteboard->dataForType(type);
        if (!data) {
            Log("No data for type %@", type);
            return nullptr;
        }
        // The file name also becomes the resource's name, which is why it is chosen with the
        // document at hand, clear of the image resources already there.
        path = path::appendingComponent(KLTTemporaryDirectoryForProcess(),
                                        nameForImageDataOnPasteboard(pasteboard, type, document));
        std::string error;
        if (!writeToFile(data->span(), path, true, &error)) {
            Log("Can't write the dragged %@ data to %@: %@", type, path, error);
            return nullptr;
        }
    } else {
        return nullptr;
    }
    // Named after the file; nil for a file that is missing or no image we can
    // read. The page view's operations add it to the document as they place
    // it, so the whole drop is one undo step.
    std::string error;
    Ref<ZNRImageResource> read = ZNRImageResource::imageResourceWithFilename(path, true, &error);
    if (!read) Log("Can't take the dragged image %@: %@", path, error);
    return read;
}

bool QVDragHandlerImage::performDragOperationWithImageResource(ZNRImageResource* resource,
                                                               const ZNRGraphicList& graphics, Point location,
                                                               ZNRPageView* pageView) {
    // Both ways of placing the image are named by selector, so these strings must match methods of
    // the page view, colons included. The result is true as soon as the delivery is handed over
    // and says nothing of how the placing turns out.
    QVDeliverDropLater(pageView, resource, graphics, location, "depositDraggedImageResource:location:",
                       "setDraggedImageResource:graphics:");
    return true;
}

bool QVDragHandlerImage::performDragOperationWithFilenames(const std::vector<std::string>& filenames,
                                                           const ZNRGraphicList& graphics, Point location,
                                                           ZNRPageView* pageView) {
    // The only check of the names on the way to a drop: performDragOperation passes them on
    // untested and relies on false to try another type.
    if (!filenamesAreImageFileTypes(filenames)) return false;
    QVDeliverDropLater(pageView, Array::withStrings(filenames).get(), graphics, location,
                       "depositDraggedImageFilenames:location:", "setDraggedImageFilenames:graphics:");
    return true;
}

std::string QVDragHandlerImage::nameForImageDataOnPasteboard(Pasteboard* pasteboard, const std::string& type,
                                                             ZNRDocument* document) {
    const std::string extension = ZNRImageResource::fileTypeForImagePasteboardType(type);
    std::string base;
    if (Ref<URL> url = URLFromPasteboard(pasteboard)) base = path::deletingExtension(path::lastPathComponent(url->path()));
    // Covers two cases at once: without a URL the base is still empty, and an empty name is not
    // plain either.
    if (!isPlainImageDataName(base)) base = ProcessInfo::processInfo()->globallyUniqueString();
    auto withExtension = [&](const std::string& stem) { return extension.empty() ? stem : stem + "." + extension; };
    std::string name = withExtension(base);
    const std::string resourceType = ZNRImageResource::resourceTypeKeyName();
    // The number is always put after the original base, so names do not pile up suffixes. If the
    // base is "cat" and the extension "tiff", a taken "cat.tiff" leads to "cat-1.tiff", then
    // "cat-2.tiff". Without a document the loop ends at its first test.
    for (int number = 1; document && document->resourceWithNameOfType(name, resourceType); ++number)
        name = withExtension(format("%@-%d", base, number));
    return name;
}
