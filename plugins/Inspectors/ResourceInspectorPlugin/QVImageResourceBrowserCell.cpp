/*
 * Shows one image resource as a browser row and lets it be dragged out. Setting the represented
 * object also stores it as an image, and the name, icon, path and drag data are read from that
 * pointer, so a row whose object is not an image stays blank and adds no data to a drag. The row's
 * picture is made on first request and dropped each time the object is set.
 */
#include "QVImageResourceBrowserCell.h"

#include "QuiveraUI/styles/controls/Image+QVAlphaFraction.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/View.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

using namespace ns;

NS_DEFINE_CLASS(QVImageResourceBrowserCell)

void QVImageResourceBrowserCell::describeClass(ClassBuilder<QVImageResourceBrowserCell>& b) {
    NS_METHODS(b, imageResource, icon, imageResourceDocumentPath);
}

QVImageResourceBrowserCell::QVImageResourceBrowserCell(const std::string& title) : KLTCustomBrowserCell(title) {
    setCanDragOut(true);
    setCanDragOutFromCellBody(true);
}

ZNRImageResource* QVImageResourceBrowserCell::imageResource() const { return image_; }

void QVImageResourceBrowserCell::setRepresentedObject(Object* object) {
    // The same image again (a refresh of a list that did not move) may
    // still have new contents: only its picture is made anew.
    representingImage_ = nullptr;
    // A nil object never takes this shortcut, so emptying a row also clears image_ below.
    if (object && object == representedObject()) return;
    KLTCustomBrowserCell::setRepresentedObject(object);
    // image_ is a plain pointer that keeps nothing alive, so it must change together with the
    // represented object.
    image_ = dynamicCast<ZNRImageResource>(object);
}

void QVImageResourceBrowserCell::setCellAttributesForRepresentedObject(Object*) { setLeaf(true); }

Ref<Color> QVImageResourceRowColour(ZNRImageResource* resource) {
    if (!resource) return nullptr;
    // Failure is tested first, so a failed image is red whatever its load state or usage count.
    if (resource->loadAttemptFailed()) return Color::redColor();
    const bool used = resource->resourceUsageCount() > 0;
    constexpr double blueHue = 240.0 / 359.0;
    if (resource->isLoaded()) return used ? nullptr : Color::colorWithCalibratedHue(blueHue, 1.0, 1.0, 1.0);
    return used ? Color::colorWithCalibratedWhite(0.5, 1.0) : Color::colorWithCalibratedHue(blueHue, 0.5, 1.0, 1.0);
}

Ref<Dictionary> QVImageResourceBrowserCell::stringAttributesForRepresentedObject(Object* object) const {
    Ref<Dictionary> base = KLTCustomBrowserCell::stringAttributesForRepresentedObject(object);
    // A highlighted row keeps the base's text colour, so the state colours never compete with the
    // highlight.
    Ref<Color> colour = isHighlighted() ? nullptr : QVImageResourceRowColour(dynamicCast<ZNRImageResource>(object));
    if (!colour) return base;
    // The base's attributes are copied because they come as an immutable dictionary; the colour is
    // set last so that it replaces one already there.
    Ref<MutableDictionary> attributes = make<MutableDictionary>();
    attributes->addEntriesFromDictionary(base.get());
    attributes->setObjectForKey(colour.get(), NSForegroundColorAttributeName);
    return attributes;
}

std::string QVImageResourceBrowserCell::stringValue() const {
    ZNRImageResource* resource = imageResource();
    return resource ? resource->resourceName() : std::string();
}

Image* QVImageResourceBrowserCell::icon() const {
    ZNRImageResource* resource = imageResource();
    return resource ? resource->icon() : nullptr;
}

Image* QVImageResourceBrowserCell::representingImage() const {
    // Without an icon nothing is cached, so the next call asks again and finds the picture once
    // the image has one.
    if (!representingImage_)
        if (Image* picture = icon())
            representingImage_ = Image::imageByDrawingScaled(picture, metaclassCast<KLTCustomBrowserCell>(isa())->sizeForRepresentingImages());
    return representingImage_.get();
}

std::string QVImageResourceBrowserCell::imageResourceDocumentPath() const {
    ZNRImageResource* resource = imageResource();
    return resource ? resource->lastResourcePath() : std::string();
}

Ref<Array> QVImageResourceBrowserCell::pasteboardTypes() const {
    Ref<MutableArray> types = make<MutableArray>();
    types->addObject(String::with(ZNRImageResourcePasteboardType).get());
    std::string path = imageResourceDocumentPath();
    // The file type is offered only while the file is on disk; the resource type is offered in
    // every case.
    if (!path.empty() && FileManager::defaultManager()->fileExistsAtPath(path))
        types->addObject(String::with(NSFilenamesPboardType).get());
    return types;
}

void QVImageResourceBrowserCell::setDataForDragPasteboard(Pasteboard* pasteboard) {
    ZNRImageResource* resource = imageResource();
    if (!resource) return;
    ZNRWriteImageResourceToPasteboard(resource, pasteboard);
    std::string path = imageResourceDocumentPath();
    // The same test as in pasteboardTypes, so the two must stay in step; it is repeated because
    // the file may have gone in the meantime.
    if (!path.empty() && FileManager::defaultManager()->fileExistsAtPath(path))
        pasteboard->setPropertyList(Array::withStrings({path}).get(), NSFilenamesPboardType);
}

Ref<Image> QVImageResourceBrowserCell::draggedImageWithFrame(Rect frame) {
    ZNRImageResource* resource = imageResource();
    Image* thumbnail = resource ? resource->imageThumbnail() : nullptr;
    // Without a thumbnail the base draws the drag image from the row itself.
    if (!thumbnail) return KLTCustomBrowserCell::draggedImageWithFrame(frame);
    return QVImageWithAlphaFraction(thumbnail, 0.85f);
}

void QVImageResourceBrowserCell::initiateDragFromLocationInFrameOfView(Event* event, Point, Rect frame, View* view) {
    // The picture hangs from the pointer by its top-left corner.
    Ref<Image> dragged = draggedImageWithFrame(frame);
    // A nil source view means that the point is in window coordinates.
    Point pointer = view->convertPointFromView(event->locationInWindow(), nullptr);
    float height = dragged ? dragged->size().height : 0;
    // The location is the picture's bottom-left corner, which lies one picture height below the
    // pointer on screen. With the pointer at y 100 and a height of 40 that is 140 in a flipped
    // view, where y grows downwards, and 60 in an unflipped one.
    Point location{pointer.x, view->isFlipped() ? pointer.y + height : pointer.y - height};
    KLTCustomBrowserCell::initiateDragFromLocationInFrameOfView(event, location, frame, view);
}
