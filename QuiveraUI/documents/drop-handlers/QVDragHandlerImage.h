#pragma once
// Takes images dragged onto a page: the document's image resources, image
// files, and image data (TIFF, PICT, PDF), which is first written to a file
// of its own. The shapes under the pointer show the image; with none, it
// becomes a new graphic. The page changes 0.1 s after the drop.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class ZNRGraphic;
class ZNRImageResource;
namespace ns {
class Pasteboard;
}

class NS_EXPORT QVDragHandlerImage : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandlerImage, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandlerImage>& b);

    QV_PAGE_DROP_OPERATIONS

    // Only shapes show images.
    ZNRGraphic* targetGraphicAtLocation(ns::Point location, ZNRPageView* pageView) const;
    // TIFF, PICT and PDF.
    static bool typeIsImageDataType(const std::string& type);
    ns::DragOperation updateImageTargetInPageView(ZNRPageView* pageView, ns::Point location);
    bool performDragOperationWithImageResource(ZNRImageResource* resource, const ZNRGraphicList& graphics,
                                               ns::Point location, ZNRPageView* pageView);
    bool performDragOperationWithFilenames(const std::vector<std::string>& filenames, const ZNRGraphicList& graphics,
                                           ns::Point location, ZNRPageView* pageView);
    // The file name for image data of `type`: the last component of the URL
    // the pasteboard also holds, when it is a plain name, else a unique
    // string; numbered ("-1", "-2" ...) past the document's image resources;
    // with the type's extension.
    std::string nameForImageDataOnPasteboard(ns::Pasteboard* pasteboard, const std::string& type,
                                             ZNRDocument* document);

protected:
    QVDragHandlerImage();

private:
    // The resource an offered type gives the document, or nil: that type fails.
    ns::Ref<ZNRImageResource> imageResourceForType(const std::string& type, ns::DraggingInfo* info,
                                                   ZNRDocument* document);
};
