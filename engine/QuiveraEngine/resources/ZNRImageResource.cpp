/*
 * Loads an image from embedded bytes or from its file, draws it, and derives small pictures from
 * it. `loadContents` decodes once to learn the sizes; a PDF then keeps its vector picture and a
 * bitmap, while a bitmap image keeps the version last drawn, registered with the shared budget.
 * `image`, the thumbnail and the icon go through `decodedPicture`, which reuses what is held or
 * decodes the source again. New sources are decoded as a check before they replace the old. The
 * budget can drop `drawn_` when another image draws, so code must cope with its absence.
 */
#include "QuiveraEngine/resources/ZNRImageResource.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/resources/ZNRDecodedImageBudget.h"
#include "QVKBasicApplication/KLTArchivedPasteboardObject.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/archives/Coder.h"
#include "foundation/files/RegularFile.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

const char* const ZNRImageResourcePasteboardType = "ZNRImageResourcePasteboardType";

NS_DEFINE_CLASS(ZNRImageResource)

void ZNRImageResource::describeClass(ns::ClassBuilder<ZNRImageResource>& b) {
    NS_METHODS(b, image, originalImageSize, imageThumbnail, resourceUsageCount, imageFileSize, icon)
        .classMethod("imageResourceFromPasteboard:zone:",
                     +[](ns::Pasteboard* pasteboard, ns::Object*) { return ZNRImageResourceFromPasteboard(pasteboard); })
        .classMethod("writeImageResource:toPasteboard:", &ZNRWriteImageResourceToPasteboard)
        .classMethod("fileTypeForImagePasteboardType:", &ZNRImageResource::fileTypeForImagePasteboardType);
}

std::string ZNRImageResource::Meta::displayName() const { return QuiveraEngineLocalizedString("Image", "Image"); }

std::string ZNRImageResource::Meta::resourceTypeKey() const { return resourceTypeKeyName(); }

std::vector<std::string> ZNRImageResource::Meta::resourceFileTypes() const {
    return {"png", "jpg", "jpeg", "tif", "tiff", "gif", "pdf"};
}

std::string ZNRImageResource::resourceTypeKeyName() { return "ZNRImageResource"; }

std::string ZNRImageResource::fileTypeForImagePasteboardType(const std::string& type) {
    if (type == ns::NSTIFFPboardType) return "tiff";
    if (type == ns::NSPDFPboardType) return "pdf";
    return {};
}

namespace {

std::string quoted(const std::string& text) { return "\xE2\x80\x9C" + text + "\xE2\x80\x9D"; }

std::string lastComponent(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file's bytes, or nothing with a reason for the user.
ns::Ref<ns::Data> readImageFile(const std::string& path, std::string* error) {
    std::string reason;
    std::optional<std::vector<std::uint8_t>> bytes = path.empty() ? std::nullopt : ns::readRegularFile(path, {}, &reason);
    if (!bytes) {
        // An empty path is refused without a read and leaves no reason, so the message then ends
        // with a plain full stop.
        if (error) *error = "The image file " + quoted(path) + " could not be read" + (reason.empty() ? "." : ": " + reason);
        return nullptr;
    }
    return ns::Data::with(std::span<const std::uint8_t>(*bytes));
}

// What an image resource shows: a bitmap, or a PDF document's first page.
struct Decoded {
    ns::Ref<ns::Image> image;
    ns::Ref<ZNRPDFPicture> pdf;
    explicit operator bool() const { return image != nullptr; }
};

// For a PDF both members are set, for a bitmap `pdf` stays null, and that is how callers tell them
// apart. Data recognised as PDF is never tried as a bitmap, so its error carries the PDF reader's
// reason.
Decoded decodeImage(const ns::Data* data, const std::string& name, std::string* error) {
    if (ZNRPDFPicture::isPDFData(data)) {
        std::string reason;
        if (ns::Ref<ZNRPDFPicture> pdf = ZNRPDFPicture::pictureWithData(data, &reason))
            if (ns::Ref<ns::Image> image = pdf->bitmapImage()) return {image, pdf};
        if (error) *error = "The image " + quoted(name) + " cannot be read: " + reason;
        return {};
    }
    ns::Ref<ns::Image> image = data ? ns::Image::initWithData(data) : nullptr;
    if (image && image->isValid()) return {image, nullptr};
    if (error) *error = "The image " + quoted(name) + " is damaged or in a format that cannot be read.";
    return {};
}

} // namespace

ns::Ref<ZNRImageResource> ZNRImageResource::imageResourceWithFilename(const std::string& path, bool isLocal,
                                                                      std::string* error) {
    ns::Ref<ns::Data> data = readImageFile(path, error);
    // The decoded picture is thrown away: this is a check, and the resource decodes again when it
    // is loaded. A referenced resource drops the bytes too and keeps the path.
    if (!data || !decodeImage(data.get(), lastComponent(path), error)) return nullptr;
    auto resource = ns::make<ZNRImageResource>(lastComponent(path), isLocal ? std::string() : path, isLocal);
    if (isLocal) resource->setLastResourcePath(path);
    if (isLocal) resource->data_ = data;
    return resource;
}

ns::Ref<ZNRImageResource> ZNRImageResource::imageResourceWithData(const std::string& name, const ns::Data* data,
                                                                  std::string* error) {
    if (!decodeImage(data, name, error)) return nullptr;
    auto resource = ns::make<ZNRImageResource>(name, std::string(), true);
    resource->data_ = ns::Data::with(data->span());
    return resource;
}

// Embedded bytes win over the file. A local image without them fails instead of reading the path,
// since its document is meant to carry its contents. The members are set after the decode has
// succeeded, so a failure leaves them as they were.
bool ZNRImageResource::loadContents(std::string* error) {
    ns::Ref<ns::Data> data = data_;
    if (!data) {
        if (isLocal()) {
            if (error) *error = "The image " + quoted(name()) + " has no copy in the document.";
            return false;
        }
        data = readImageFile(resolvedResourcePath(), error);
        if (!data) return false;
    }
    Decoded decoded = decodeImage(data.get(), name(), error);
    if (!decoded) return false;
    imageSize_ = decoded.image->size();
    const ns::BitmapImageRep* rep = decoded.image->bestRepresentation();
    pixelsWide_ = rep ? int(rep->pixelsWide()) : 0;
    pixelsHigh_ = rep ? int(rep->pixelsHigh()) : 0;
    pdf_ = decoded.pdf;
    // A PDF page is drawn as vectors; its small bitmap stays. A bitmap's
    // whole picture serves the first drawing (which keeps it only at the size
    // drawn), within the document's budget like any drawn picture.
    if (pdf_) {
        image_ = decoded.image;
    } else {
        keepDrawnPicture(decoded.image, pixelsWide_, pixelsHigh_);
    }
    return true;
}

// Drops the pictures but keeps `data_`, the source for the next load. The sizes also stay behind,
// which is why `originalImageSize` asks `isLoaded` first.
void ZNRImageResource::unloadContents() {
    image_ = nullptr;
    pdf_ = nullptr;
    thumbnail_ = nullptr;
    icon_ = nullptr;
    letGoOfDrawnPicture();
}

// The budget's callback holds a bare `this`; an entry left behind would later call into a
// destroyed object.
ZNRImageResource::~ZNRImageResource() { ZNRDecodedImageBudget::forget(this); }

// Runs both from this class and as the budget's callback. In the second case the entry is already
// off the list, so `forget` finds nothing to remove. `image_`, the thumbnail and the icon are not
// touched.
void ZNRImageResource::letGoOfDrawnPicture() {
    drawn_ = nullptr;
    drawnWide_ = drawnHigh_ = 0;
    ZNRDecodedImageBudget::forget(this);
}

void ZNRImageResource::keepDrawnPicture(ns::Ref<ns::Image> picture, int wide, int high) {
    drawn_ = std::move(picture);
    drawnWide_ = wide;
    drawnHigh_ = high;
    // Counted at 4 bytes a pixel, so 1000 x 500 makes 2000000. Widening before the multiplication
    // matters: 30000 x 30000 x 4 is 3600000000, too much for an int.
    ZNRDecodedImageBudget::noteKept(document(), this, std::size_t(wide) * std::size_t(high) * 4,
                                    [this] { letGoOfDrawnPicture(); });
}

// Tries the cheapest source first: the kept full picture, then the drawn one if it happens to have
// the file's pixel size, and last a fresh decode that is not stored here. For a referenced image
// that last step reads the file again, so it gives null if the file has gone since loading.
ns::Ref<ns::Image> ZNRImageResource::decodedPicture() const {
    if (image_) return image_;
    if (drawn_ && drawnWide_ == pixelsWide_ && drawnHigh_ == pixelsHigh_) return drawn_;
    ns::Ref<ns::Data> data = data_ ? data_ : readImageFile(resolvedResourcePath(), nullptr);
    return data ? decodeImage(data.get(), name(), nullptr).image : nullptr;
}

namespace {

// Pixels on the device for `rect` of the current context (on paper at most
// 300 an inch), never more than the picture's own.
std::pair<int, int> devicePixelsFor(ns::Rect rect, int pixelsWide, int pixelsHigh) {
    ns::GraphicsContext* context = ns::GraphicsContext::currentContext();
    double wide = rect.size.width, high = rect.size.height;
    // Without a context or a cairo port, the rectangle's own units are taken as pixels.
    if (cairo_t* cr = context ? context->portKeepingState() : nullptr) {
        // Each side is transformed as a vector of its own and then measured, so rotation does not
        // distort the result: 100 x 50 turned by 90 degrees becomes (0, 100) and (-50, 0), still
        // 100 and 50 long.
        double wx = rect.size.width, wy = 0, hx = 0, hy = rect.size.height;
        cairo_user_to_device_distance(cr, &wx, &wy);
        cairo_user_to_device_distance(cr, &hx, &hy);
        wide = std::hypot(wx, wy);
        high = std::hypot(hx, hy);
        // Off screen, 72 device units count as an inch: a side of 72 asks for 300 pixels, and a
        // picture only 200 wide is then held to 200.
        if (!context->isDrawingToScreen()) {
            wide *= 300.0 / 72;
            high *= 300.0 / 72;
        }
    }
    auto clamp = [](double wanted, int most) {
        // A whole number of pixels reached through rounding errors stays that number.
        return std::isfinite(wanted) ? std::clamp(int(std::ceil(wanted - 1e-3)), 1, std::max(1, most)) : std::max(1, most);
    };
    return {clamp(wide, pixelsWide), clamp(high, pixelsHigh)};
}

} // namespace

void ZNRImageResource::drawInRect(ns::Rect rect) {
    if (!load()) return;
    if (pdf_) {
        pdf_->drawInRect(rect);
        return;
    }
    const auto [wide, high] = devicePixelsFor(rect, pixelsWide_, pixelsHigh_);
    // A change of size in either direction needs a new picture made from the full one; scaling the
    // kept picture up would lose detail.
    if (!drawn_ || drawnWide_ != wide || drawnHigh_ != high) {
        // Fetched before the old picture is let go, because `drawn_` may itself be the full
        // picture, as it is right after loading, and then saves a decode.
        ns::Ref<ns::Image> full = decodedPicture();
        letGoOfDrawnPicture();
        if (!full) return;
        const bool whole = wide == pixelsWide_ && high == pixelsHigh_;
        // At full size the decoded picture is kept as it is. Otherwise the scaled copy is kept,
        // and the full one is released when this block ends unless someone else holds it.
        keepDrawnPicture(whole ? full : ns::Image::imageByDrawingScaled(full.get(), {float(wide), float(high)}), wide, high);
    } else {
        // The most recently drawn picture is the last let go.
        keepDrawnPicture(drawn_, wide, high);
    }
    // Held while drawing: a budget met by others' drawing lets go of it only afterwards.
    ns::Ref<ns::Image> picture = drawn_;
    picture->drawInRect(rect, {}, ns::CompositeSourceOver, 1.0f);
}

ns::Image* ZNRImageResource::image() {
    if (!load()) return nullptr;
    // Once asked for, the full picture stays in `image_` until unloading and is not counted in the
    // budget. Later calls to `decodedPicture` return it at once. The caller gets a plain pointer,
    // so it needs a reference of its own to outlast an unload.
    if (!image_) image_ = decodedPicture();
    return image_.get();
}

ns::Size ZNRImageResource::originalImageSize() const { return isLoaded() ? imageSize_ : ns::Size{}; }

ns::Image* ZNRImageResource::imageThumbnail() {
    // Unlike `image`, this does not start a load, so listing resources does not load those not in
    // use.
    if (!isLoaded()) return nullptr;
    if (!thumbnail_) {
        ns::Ref<ns::Image> full = decodedPicture();
        if (!full) return nullptr;
        ns::Size size = full->size();
        float longer = std::max(size.width, size.height);
        // Small pictures are shared, not enlarged. 640 x 480 is scaled by 0.1 to 64 x 48; 6400 x
        // 32 is scaled by 0.01, and its height of 0.32 is raised to 1 so that the thumbnail is
        // never empty.
        if (longer <= 64 || longer <= 0) {
            thumbnail_ = full;
        } else {
            float scale = 64 / longer;
            thumbnail_ = ns::Image::imageByDrawingScaled(
                full.get(), {std::max(1.0f, size.width * scale), std::max(1.0f, size.height * scale)});
        }
    }
    return thumbnail_.get();
}

unsigned ZNRImageResource::resourceUsageCount() const {
    auto* owner = ns::dynamicCast<ZNRDocument>(document());
    return owner ? owner->imageResourceUsageCount(this) : 0;
}

std::uint64_t ZNRImageResource::imageFileSize() const {
    if (data_) return data_->length();
    std::string path = resolvedResourcePath();
    if (path.empty()) return 0;
    std::error_code failed;
    // The form with an error code does not throw, so a missing file gives 0.
    std::uintmax_t size = std::filesystem::file_size(path, failed);
    return failed ? 0 : std::uint64_t(size);
}

ns::Image* ZNRImageResource::icon() {
    if (!isLoaded()) return nullptr;
    if (!icon_) {
        ns::Ref<ns::Image> full = decodedPicture();
        if (!full) return nullptr;
        icon_ = ns::Image::imageByDrawingScaled(full.get(), {16, 16});
    }
    return icon_.get();
}

bool ZNRImageResource::updateWithFilename(const std::string& path, std::string* error) {
    ns::Ref<ns::Data> data = readImageFile(path, error);
    // Nothing has been changed up to here, so a refusal needs no undoing.
    if (!data || !decodeImage(data.get(), lastComponent(path), error)) return false;
    if (isLocal()) {
        data_ = data;
        setLastResourcePath(path);
    } else {
        setResourcePath(path);
    }
    // An image that failed before gets another try with its new source; one never loaded waits
    // until it is needed.
    if (isLoaded() || loadAttemptFailed()) reload();
    return true;
}

// Sets all three values whichever kind the resource is, so the caller must have saved them before
// the update. `data` is null for a referenced image.
void ZNRImageResource::restoreContents(const std::string& path, const std::string& lastPath, ns::Data* data) {
    setResourcePath(path);
    setLastResourcePath(lastPath);
    data_ = ns::Ref<ns::Data>(data);
    if (isLoaded() || loadAttemptFailed()) reload();
}

bool ZNRImageResource::makeLocal(std::string* error) {
    if (isLocal()) return true;
    ns::Ref<ns::Data> data = readImageFile(resolvedResourcePath(), error);
    if (!data || !decodeImage(data.get(), name(), error)) return false;
    // The bytes must be in place for the local state, since a local image without them cannot
    // load.
    data_ = data;
    return ZNRResource::makeLocal(error);
}

bool ZNRImageResource::makeReferenced(std::string* error) {
    if (!isLocal()) return true;
    std::string original = lastResourcePath();
    ns::Ref<ns::Data> data = readImageFile(original, error);
    // The original file is checked, not the embedded copy, because it becomes the only source.
    // `data_` is dropped last, so that a refusal at any step keeps the embedded bytes.
    if (!data || !decodeImage(data.get(), name(), error) || !ZNRResource::makeReferenced(error)) return false;
    data_ = nullptr;
    return true;
}

void ZNRImageResource::encodeWithCoder(ns::Coder* coder) const {
    ZNRResource::encodeWithCoder(coder);
    if (coder->allowsKeyedCoding()) {
        if (data_) coder->encodeObject(data_.get(), "ZNRImageData");
        return;
    }
    // Written even when null: a sequential archive has no keys, so the reader must find one object
    // here to stay in step.
    coder->encodeObject(data_.get());
}

ns::Ref<ns::Object> ZNRImageResource::initWithCoder(ns::Coder* coder) {
    ZNRResource::initWithCoder(coder);
    ns::Ref<ns::Object> data;
    if (coder->allowsKeyedCoding()) {
        // A missing key means a referenced image and leaves `data` null, which passes the class
        // check below; an object of another class raises.
        if (coder->containsValueForKey("ZNRImageData")) data = coder->decodeObjectForKey("ZNRImageData");
    } else {
        data = coder->decodeObject();
    }
    if (data && !ns::isa<ns::Data>(data.get()))
        ns::raise(ns::NSInvalidArgumentException, "ZNRImageResource: the archived image is not data");
    data_ = ns::Ref<ns::Data>(ns::dynamicCast<ns::Data>(data.get()));
    // Damaged image bytes are kept as they are: loading reports them, and the
    // document loses nothing it had.
    return ns::Ref<Object>(this);
}

ns::Ref<ZNRImageResource> ZNRImageResourceFromPasteboard(ns::Pasteboard* pasteboard) {
    return ns::dynamicCast<ZNRImageResource>(
        KLTArchivedObjectFromPasteboard(pasteboard, ZNRImageResourcePasteboardType, ZNRImageResource::classObject()));
}

bool ZNRWriteImageResourceToPasteboard(ZNRImageResource* resource, ns::Pasteboard* pasteboard) {
    return KLTWriteArchivedObjectToPasteboard(resource, pasteboard, ZNRImageResourcePasteboardType);
}
