#pragma once
// A bitmap held in memory: 8 bits per sample, three or four samples a pixel
// (alpha last), rows top to bottom. Files are decoded by the image decoders
// (JPEG, PNG, TIFF) into four samples with alpha.
#include "foundation/runtime/Object.h"
#include "foundation/values/Data.h"
#include "foundation/values/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace ns {

NS_EXPORT_STRINGS(NSCalibratedRGBColorSpace, NSDeviceRGBColorSpace);

class Dictionary;

// The platform's file types for representationUsingType.
enum BitmapImageFileType : int { TIFFFileType = 0, BMPFileType = 1, GIFFileType = 2, JPEGFileType = 3, PNGFileType = 4 };
// The properties key of JPEG's quality (a number from 0 to 1).
NS_EXPORT extern const char* const NSImageCompressionFactor;

class NS_EXPORT BitmapImageRep : public Object {
    NS_OBJECT(BitmapImageRep, Object)

    // The decoded file as 4 samples with alpha; nil when it is no readable JPEG, PNG or TIFF.
    static Ref<BitmapImageRep> imageRepWithContentsOfFile(const std::string& path);
    // The same for a file's bytes (JPEG, PNG, TIFF or GIF).
    static Ref<BitmapImageRep> imageRepWithData(const Data* data);
    // The pixels of the current graphics context under a rectangle of its
    // coordinates (the platform's initWithFocusedViewRect); nil without a
    // context with pixels, or for a rectangle outside them.
    static Ref<BitmapImageRep> imageRepWithFocusedViewRect(Rect rect);

    // The bitmap as a file of the type; nil for BMP (not written here) or when
    // the encoder fails. Properties: NSImageCompressionFactor for JPEG.
    Ref<Data> representationUsingType(BitmapImageFileType type, const Dictionary* properties = nullptr) const;
    Ref<Data> TIFFRepresentation() const { return representationUsingType(TIFFFileType); }

    int pixelsWide() const { return pixelsWide_; }
    int pixelsHigh() const { return pixelsHigh_; }
    int bitsPerSample() const { return 8; }
    int samplesPerPixel() const { return samplesPerPixel_; }
    bool hasAlpha() const { return hasAlpha_; }
    bool isPlanar() const { return false; }
    int bytesPerRow() const { return bytesPerRow_; }
    int bitsPerPixel() const { return bitsPerPixel_; }
    const std::string& colorSpaceName() const { return colorSpaceName_; }
    // Size in points; the pixel size unless set otherwise.
    Size size() const { return size_; }
    void setSize(Size size) { size_ = size; }

    // Asking for writable pixels drops the kept cairo surface, so the next
    // drawing sees the writes made before it; a pointer kept across a drawing
    // must be asked for again before writing.
    std::uint8_t* bitmapData();
    const std::uint8_t* bitmapData() const { return pixels_.data(); }
    // The pixel's samples as red, green, blue, alpha (alpha 255 without one).
    void getRGBA(int x, int y, std::uint8_t rgba[4]) const;

    // The pixels as a new cairo image surface (premultiplied ARGB32) that the
    // caller destroys, and the pixels of such a surface of the same size back.
    cairo_surface_t* newCairoSurface() const;
    void copyFromCairoSurface(cairo_surface_t* surface);
    // The pixels as a surface kept with the bitmap until they change (not
    // the caller's to destroy). It carries a unique id, so a PDF embeds the
    // picture once however many pages draw it.
    cairo_surface_t* cairoSurface() const;

    Ref<Object> copy() const override { return make<BitmapImageRep>(*this); }

    // The rows as red, green, blue, alpha whatever the layout.
    std::vector<std::uint8_t> rgbaRows() const;

protected:
    BitmapImageRep() = default;
    ~BitmapImageRep() override;
    // A copy of another's pixels and layout.
    BitmapImageRep(const BitmapImageRep& other)
        : Object(), pixelsWide_(other.pixelsWide_), pixelsHigh_(other.pixelsHigh_),
          samplesPerPixel_(other.samplesPerPixel_), hasAlpha_(other.hasAlpha_), bytesPerRow_(other.bytesPerRow_),
          bitsPerPixel_(other.bitsPerPixel_), colorSpaceName_(other.colorSpaceName_), size_(other.size_),
          pixels_(other.pixels_) {}
    // Raises NSInvalidArgumentException for layouts other than 8-bit,
    // non-planar, 3 or 4 samples with alpha last, or rows too short for the pixels.
    BitmapImageRep(int pixelsWide, int pixelsHigh, int bitsPerSample, int samplesPerPixel, bool hasAlpha,
                   bool isPlanar, std::string colorSpaceName, int bytesPerRow, int bitsPerPixel);

private:
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    int samplesPerPixel_ = 4;
    bool hasAlpha_ = true;
    int bytesPerRow_ = 0;
    int bitsPerPixel_ = 32;
    std::string colorSpaceName_;
    Size size_{};
    std::vector<std::uint8_t> pixels_;
    mutable cairo_surface_t* surface_ = nullptr;

    void dropCairoSurface();
};

} // namespace ns
