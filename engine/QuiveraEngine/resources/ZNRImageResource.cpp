#include "QuiveraEngine/resources/ZNRImageResource.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QVKBasicApplication/KLTArchivedPasteboardObject.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/archives/Coder.h"
#include "foundation/files/RegularFile.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

#include <algorithm>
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
    image_ = decoded.image;
    pdf_ = decoded.pdf;
    return image_ != nullptr;
}

void ZNRImageResource::unloadContents() {
    image_ = nullptr;
    pdf_ = nullptr;
    thumbnail_ = nullptr;
    icon_ = nullptr;
}

void ZNRImageResource::drawInRect(ns::Rect rect) {
    if (!load()) return;
    if (pdf_) pdf_->drawInRect(rect);
    else if (image_) image_->drawInRect(rect, {}, ns::CompositeSourceOver, 1.0f);
}

ns::Image* ZNRImageResource::image() { return load() ? image_.get() : nullptr; }

ns::Size ZNRImageResource::originalImageSize() const { return isLoaded() && image_ ? image_->size() : ns::Size{}; }

ns::Image* ZNRImageResource::imageThumbnail() {
    if (!isLoaded() || !image_) return nullptr;
    if (!thumbnail_) {
        ns::Size size = image_->size();
        float longer = std::max(size.width, size.height);
        if (longer <= 64 || longer <= 0) {
            thumbnail_ = image_;
        } else {
            float scale = 64 / longer;
            thumbnail_ = ns::Image::imageByDrawingScaled(
                image_.get(), {std::max(1.0f, size.width * scale), std::max(1.0f, size.height * scale)});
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
    std::uintmax_t size = std::filesystem::file_size(path, failed);
    return failed ? 0 : std::uint64_t(size);
}

ns::Image* ZNRImageResource::icon() {
    if (!isLoaded() || !image_) return nullptr;
    if (!icon_) icon_ = ns::Image::imageByDrawingScaled(image_.get(), {16, 16});
    return icon_.get();
}

bool ZNRImageResource::updateWithFilename(const std::string& path, std::string* error) {
    ns::Ref<ns::Data> data = readImageFile(path, error);
    if (!data || !decodeImage(data.get(), lastComponent(path), error)) return false;
    if (isLocal()) {
        data_ = data;
        setLastResourcePath(path);
    } else {
        setResourcePath(path);
    }
    if (isLoaded() || loadAttemptFailed()) reload();
    return true;
}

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
    data_ = data;
    return ZNRResource::makeLocal(error);
}

bool ZNRImageResource::makeReferenced(std::string* error) {
    if (!isLocal()) return true;
    std::string original = lastResourcePath();
    ns::Ref<ns::Data> data = readImageFile(original, error);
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
    coder->encodeObject(data_.get());
}

ns::Ref<ns::Object> ZNRImageResource::initWithCoder(ns::Coder* coder) {
    ZNRResource::initWithCoder(coder);
    ns::Ref<ns::Object> data;
    if (coder->allowsKeyedCoding()) {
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
