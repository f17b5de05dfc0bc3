#pragma once
// An image a document shows in its image graphics. A referenced image reads
// its file when loaded; a local one keeps the file's bytes, which travel in
// the document's archive, so the document opens with it wherever the
// original went. Either way the file it came from is remembered
// (`lastResourcePath`), so a local copy can be updated from it. A PDF
// document (clip art) is an image too: its first page is drawn as vectors.
#include "QuiveraEngine/resources/ZNRPDFPicture.h"
#include "QuiveraEngine/resources/ZNRResource.h"
#include "appkit/Image.h"
#include "foundation/values/Data.h"
#include "foundation/values/Geometry.h"

#include <cstdint>

namespace ns {
class Pasteboard;
}

NS_EXPORT extern const char* const ZNRImageResourcePasteboardType;

class NS_EXPORT ZNRImageResource : public ZNRResource {
    NS_OBJECT(ZNRImageResource, ZNRResource)
    struct Meta : ZNRResource::Meta {
        std::string displayName() const override;
        std::string resourceTypeKey() const override;
        std::vector<std::string> resourceFileTypes() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRImageResource>& b);

    // "ZNRImageResource", the key of image resources in a document's table.
    static std::string resourceTypeKeyName();
    // The file extension for image data of a pasteboard type ("tiff", "pdf"),
    // empty for a type that holds no image.
    static std::string fileTypeForImagePasteboardType(const std::string& type);
    // A resource named after the file (its last path component). A local one
    // reads the bytes now; nil, with the reason in `error`, when the file
    // cannot be read or is no image we can decode. A referenced one only
    // checks that the file is an image it can read, for the same answer.
    static ns::Ref<ZNRImageResource> imageResourceWithFilename(const std::string& path, bool isLocal,
                                                               std::string* error = nullptr);
    // A local resource of image bytes (a paste); nil, with the reason, when
    // they are no image.
    static ns::Ref<ZNRImageResource> imageResourceWithData(const std::string& name, const ns::Data* data,
                                                           std::string* error = nullptr);

    // The image at its file's full size (loading it on demand, and kept
    // while loaded); nil when it cannot be loaded. For a PDF document, its
    // first page rendered at one pixel per point. Drawing needs none of it:
    // ask `hasImage` to know whether there is a picture.
    ns::Image* image();
    // Whether the picture can be loaded (loading it on demand).
    bool hasImage() { return load(); }
    // Whether the picture is a PDF document (loading it on demand).
    bool isPDF() { return load() && pdf_ != nullptr; }
    // Draws the picture stretched into `rect` of the current context: a PDF
    // page as vectors, a bitmap as pixels. Nothing when it cannot be loaded.
    // A bitmap is decoded at the size it covers on the device (on paper, at
    // most 300 pixels an inch), never larger than its file's, and that
    // picture alone is kept, within its document's budget of decoded pixels
    // (ZNRDecodedImageBudget.h).
    void drawInRect(ns::Rect rect);
    // The pixel size of the picture kept for drawing; zero when none is kept.
    std::pair<int, int> drawnPixelSize() const { return {drawnWide_, drawnHigh_}; }
    // The loaded image's size in points; zero while not loaded.
    ns::Size originalImageSize() const;
    // At most 64 points on its longer side; nil while not loaded.
    ns::Image* imageThumbnail();
    // The bytes of a local image (nil for a referenced one).
    ns::Data* localData() const { return data_.get(); }
    // How many graphics of its document show it (0 without a document).
    unsigned resourceUsageCount() const;
    // The bytes of the image: a local copy's, else its file's size on disk;
    // 0 when unknown (no file). 64 bits: image files beyond 4 GiB exist.
    std::uint64_t imageFileSize() const;
    // A 16 x 16 picture of the loaded image for lists; nil while not loaded.
    ns::Image* icon();
    // Takes the image at `path` in place of its own (a local image its
    // bytes, a referenced one its path) and reads it again when it was
    // loaded; false, with the reason and nothing changed, when it is no image.
    bool updateWithFilename(const std::string& path, std::string* error = nullptr);
    // Puts back what `updateWithFilename` replaced.
    void restoreContents(const std::string& path, const std::string& lastPath, ns::Data* data);
    // Making it local reads its file's bytes; referenced, it reads its
    // original file again. Either refuses, changing nothing, when that file
    // cannot be read or is no image.
    bool makeLocal(std::string* error = nullptr) override;
    bool makeReferenced(std::string* error = nullptr) override;

    // Keyed: the resource's keys and, for a local image, its bytes under
    // "ZNRImageData"; sequential: the same (the bytes as a data object, nil
    // for a referenced image).
    NS_CODING_OVERRIDES

    ~ZNRImageResource() override;

protected:
    ZNRImageResource() = default;
    ZNRImageResource(std::string name, std::string path, bool isLocal) : ZNRResource(std::move(name), std::move(path), isLocal) {}
    bool loadContents(std::string* error) override;
    void unloadContents() override;

private:
    // The file's picture decoded whole, for as long as the caller holds it.
    ns::Ref<ns::Image> decodedPicture() const;
    void letGoOfDrawnPicture();
    void keepDrawnPicture(ns::Ref<ns::Image> picture, int wide, int high);

    ns::Size imageSize_{};
    int pixelsWide_ = 0, pixelsHigh_ = 0;
    ns::Ref<ns::Image> drawn_;
    int drawnWide_ = 0, drawnHigh_ = 0;
    ns::Ref<ns::Image> image_;
    ns::Ref<ns::Image> thumbnail_;
    ns::Ref<ns::Image> icon_;
    ns::Ref<ns::Data> data_;
    ns::Ref<ZNRPDFPicture> pdf_;
};

// Image resources on pasteboards (`+imageResourceFromPasteboard:zone:`,
// `+writeImageResource:toPasteboard:`): nil for absent, damaged or foreign content.
NS_EXPORT ns::Ref<ZNRImageResource> ZNRImageResourceFromPasteboard(ns::Pasteboard* pasteboard);
NS_EXPORT bool ZNRWriteImageResourceToPasteboard(ZNRImageResource* resource, ns::Pasteboard* pasteboard);
