/*
 * Shows an image through an image cell and, while editable, accepts images dropped on it. Settings
 * are read from and written to the cell, followed by updateCell; a view whose cell is of another
 * kind answers with defaults and ignores changes. For a drop, operationFor decides at entering, at
 * updating and once more at performing; then the image is read from the best pasteboard type and
 * set, and the action is sent.
 */
#include "appkit/ImageView.h"

#include "appkit/DraggingInfo.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/values/Array.h"
#include "foundation/text/String.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(ImageView, "NSImageView")

void ImageView::describeClass(ClassBuilder<ImageView>& b) {
    NS_METHODS(b, draggingEntered, draggingUpdated, performDragOperation)
        NS_PROPERTIES((image, setImage), (imageScaling, setImageScaling), (imageAlignment, setImageAlignment),
                      (imageFrameStyle, setImageFrameStyle))
        .property("editable", &ImageView::isEditable, &ImageView::setEditable);
}

Image* ImageView::image() const { return imageCell() ? imageCell()->image() : nullptr; }
void ImageView::setImage(Image* image) {
    if (ImageCell* cell = imageCell()) {
        cell->setImage(image);
        updateCell(cell);
    }
}

ImageScaling ImageView::imageScaling() const { return imageCell() ? imageCell()->imageScaling() : ScaleProportionally; }
void ImageView::setImageScaling(ImageScaling scaling) {
    if (ImageCell* cell = imageCell()) {
        cell->setImageScaling(scaling);
        updateCell(cell);
    }
}

ImageAlignment ImageView::imageAlignment() const { return imageCell() ? imageCell()->imageAlignment() : ImageAlignCenter; }
void ImageView::setImageAlignment(ImageAlignment alignment) {
    if (ImageCell* cell = imageCell()) {
        cell->setImageAlignment(alignment);
        updateCell(cell);
    }
}

ImageFrameStyle ImageView::imageFrameStyle() const { return imageCell() ? imageCell()->imageFrameStyle() : ImageFrameNone; }
void ImageView::setImageFrameStyle(ImageFrameStyle style) {
    if (ImageCell* cell = imageCell()) {
        cell->setImageFrameStyle(style);
        updateCell(cell);
    }
}

void ImageView::setEditable(bool flag) {
    editable_ = flag;
    if (flag)
        registerForDraggedTypes(imagePasteboardTypes());
    else
        unregisterDraggedTypes();
}

std::vector<std::string> ImageView::imagePasteboardTypes() { return {NSTIFFPboardType, NSFilenamesPboardType}; }

unsigned ImageView::operationFor(DraggingInfo* info) const {
    // A disabled view, or one that is not editable, refuses, as it does a pasteboard with none of
    // the readable types.
    if (!info || !isEditable() || !isEnabled()) return DragOperationNone;
    Pasteboard* pasteboard = info->draggingPasteboard();
    if (!pasteboard || pasteboard->availableTypeFromArray(imagePasteboardTypes()).empty()) return DragOperationNone;
    DragOperation mask = info->draggingSourceOperationMask();
    // A source that allows both copy and generic gets copy; with neither, the masking below leaves
    // 0.
    if (mask & DragOperationCopy) return DragOperationCopy;
    return mask & DragOperationGeneric;
}

unsigned ImageView::draggingEntered(DraggingInfo* info) { return operationFor(info); }
unsigned ImageView::draggingUpdated(DraggingInfo* info) { return operationFor(info); }

namespace {
// Null means nothing readable: no data, a property list that is not an array, or a list without a
// loadable image.
Ref<Image> imageFrom(Pasteboard* pasteboard, const std::string& type) {
    if (type == NSTIFFPboardType) {
        Ref<Data> data = pasteboard->dataForType(type);
        return data ? Image::initWithData(data.get()) : nullptr;
    }
    // A list of files: the first one that is an image.
    Ref<Object> list = pasteboard->propertyListForType(type);
    auto* files = dynamicCast<Array>(list.get());
    if (!files) return nullptr;
    // Entries that are not strings, or whose file does not load, are passed over, so a text file
    // before a picture does not spoil the drop.
    for (std::size_t i = 0; i < files->count(); ++i)
        if (auto* path = dynamicCast<String>(files->objectAtIndex(i)))
            if (Ref<Image> image = Image::initWithContentsOfFile(path->string())) return image;
    return nullptr;
}
} // namespace

bool ImageView::performDragOperation(DraggingInfo* info) {
    // Asked again here, because the view's state may have changed since the last update.
    if (operationFor(info) == DragOperationNone) return false;
    Pasteboard* pasteboard = info->draggingPasteboard();
    Ref<Image> image = imageFrom(pasteboard, pasteboard->availableTypeFromArray(imagePasteboardTypes()));
    if (!image) return false;
    // The image is in place before the action goes out, so a target that asks the view for it gets
    // the new one.
    setImage(image.get());
    sendActionTo(action(), target());
    return true;
}

} // namespace ns
