/*
 * Holds a picture as rows of 8-bit samples in pixels_, with colours not multiplied by alpha, and
 * converts it to and from image files and cairo surfaces. Decoded files arrive as tightly packed
 * four-sample rows and are copied straight in. Encoding and drawing both read through getRGBA,
 * which hides row padding and a missing alpha sample. The surface made for drawing is kept in
 * surface_ and handed out again until dropCairoSurface lets it go. Code that changes pixels_ has
 * to drop that surface first, or later drawing shows the old picture.
 */
#include "appkit/BitmapImageRep.h"

#include "appkit/GraphicsContext.h"
#include "appkit/ImageDecoders.h"
#include "appkit/ImageEncoders.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace ns {

NS_DEFINE_CLASS_NAMED(BitmapImageRep, "NSBitmapImageRep")

NS_DEFINE_STRINGS(NSCalibratedRGBColorSpace, NSDeviceRGBColorSpace, NSImageCompressionFactor);

BitmapImageRep::BitmapImageRep(int pixelsWide, int pixelsHigh, int bitsPerSample, int samplesPerPixel,
                               bool hasAlpha, bool isPlanar, std::string colorSpaceName, int bytesPerRow,
                               int bitsPerPixel)
    : pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh), samplesPerPixel_(samplesPerPixel), hasAlpha_(hasAlpha),
      bytesPerRow_(bytesPerRow), bitsPerPixel_(bitsPerPixel), colorSpaceName_(std::move(colorSpaceName)),
      size_{static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)} {
    // Four samples must come with alpha and three without, so hasAlpha_ and samplesPerPixel_ agree
    // from here on. getRGBA relies on this when it reads a fourth sample.
    bool supported = bitsPerSample == 8 && !isPlanar && (samplesPerPixel == 4 ? hasAlpha : samplesPerPixel == 3 && !hasAlpha);
    if (!supported)
        raise(NSInvalidArgumentException, "NSBitmapImageRep: unsupported layout of %d bits x %d samples%s", bitsPerSample,
              samplesPerPixel, isPlanar ? " (planar)" : "");
    // Zero for either layout value asks for the tightest one: 10 pixels of 3 samples become 24
    // bits a pixel and 30 bytes a row.
    if (bitsPerPixel == 0) bitsPerPixel_ = 8 * samplesPerPixel;
    if (bytesPerRow == 0) bytesPerRow_ = pixelsWide * bitsPerPixel_ / 8;
    // Sizes are bounded so that a damaged header can never ask for gigabytes.
    constexpr long long maximumBytes = 1LL << 30;
    // The products are widened before multiplying, so the checks themselves cannot overflow. The
    // limit is inclusive: 16384 x 16384 pixels of four samples take exactly 1 << 30 bytes and
    // pass, one more row is refused.
    if (pixelsWide < 0 || pixelsHigh < 0 || bitsPerPixel_ != 8 * samplesPerPixel ||
        static_cast<long long>(bytesPerRow_) < static_cast<long long>(pixelsWide) * samplesPerPixel ||
        static_cast<long long>(bytesPerRow_) * pixelsHigh > maximumBytes)
        raise(NSInvalidArgumentException, "NSBitmapImageRep: %d x %d pixels do not fit rows of %d bytes", pixelsWide,
              pixelsHigh, bytesPerRow_);
    // Zeroed samples make a new bitmap transparent black with alpha and plain black without.
    pixels_.assign(static_cast<std::size_t>(bytesPerRow_) * static_cast<std::size_t>(pixelsHigh), 0);
}

Ref<BitmapImageRep> BitmapImageRep::imageRepWithContentsOfFile(const std::string& path) {
    std::optional<DecodedImage> decoded = decodeImageFile(path);
    if (!decoded) return nullptr;
    auto rep = make<BitmapImageRep>(decoded->width, decoded->height, 8, 4, true, false, NSCalibratedRGBColorSpace,
                                    decoded->width * 4, 32);
    // One copy suffices because the rep was just made with rows of width * 4 bytes, without
    // padding between them. A wider row here would need a copy for each row.
    std::copy(decoded->rgba.begin(), decoded->rgba.end(), rep->pixels_.begin());
    return rep;
}

Ref<BitmapImageRep> BitmapImageRep::imageRepWithData(const Data* data) {
    if (!data) return nullptr;
    std::optional<DecodedImage> decoded = decodeImageData({data->bytes(), data->length()});
    if (!decoded) return nullptr;
    auto rep = make<BitmapImageRep>(decoded->width, decoded->height, 8, 4, true, false, NSCalibratedRGBColorSpace,
                                    decoded->width * 4, 32);
    std::copy(decoded->rgba.begin(), decoded->rgba.end(), rep->pixels_.begin());
    return rep;
}

Ref<BitmapImageRep> BitmapImageRep::imageRepWithFocusedViewRect(Rect rect) {
    GraphicsContext* context = GraphicsContext::currentContext();
    return context ? context->bitmapImageRepInRect(rect) : nullptr;
}

// The result has width * 4 bytes a row whatever bytesPerRow_ is, since each pixel is placed by its
// own index. This is the form encodeImage is given.
std::vector<std::uint8_t> BitmapImageRep::rgbaRows() const {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(pixelsWide_) * pixelsHigh_ * 4);
    for (int y = 0; y < pixelsHigh_; ++y)
        for (int x = 0; x < pixelsWide_; ++x) getRGBA(x, y, rows.data() + (static_cast<std::size_t>(y) * pixelsWide_ + x) * 4);
    return rows;
}

Ref<Data> BitmapImageRep::representationUsingType(BitmapImageFileType type, const Dictionary* properties) const {
    ImageFileFormat format;
    switch (type) {
    case TIFFFileType: format = ImageFileFormat::TIFF; break;
    case GIFFileType: format = ImageFileFormat::GIF; break;
    case JPEGFileType: format = ImageFileFormat::JPEG; break;
    case PNGFileType: format = ImageFileFormat::PNG; break;
    // BMP and unknown values leave here before any pixels are converted.
    default: return nullptr;
    }
    // This quality stands when there are no properties or the key is absent. A given factor is
    // passed on as it is, without clamping.
    double quality = 0.9;
    if (properties)
        if (Object* factor = properties->objectForKey(NSImageCompressionFactor)) quality = fromObject<double>(factor);
    auto bytes = encodeImage(format, pixelsWide_, pixelsHigh_, rgbaRows(), quality);
    if (!bytes) return nullptr;
    return Data::with(std::span<const std::uint8_t>(bytes->data(), bytes->size()));
}

// Rows are found by bytesPerRow_ and not by the width, so padding is skipped: in a three-sample
// bitmap with rows of 32 bytes, pixel (2, 1) starts at 32 + 2 * 3 = 38.
void BitmapImageRep::getRGBA(int x, int y, std::uint8_t rgba[4]) const {
    if (x < 0 || y < 0 || x >= pixelsWide_ || y >= pixelsHigh_)
        raise(NSRangeException, "NSBitmapImageRep: pixel (%d, %d) outside %d x %d", x, y, pixelsWide_, pixelsHigh_);
    const std::uint8_t* p = pixels_.data() + static_cast<std::size_t>(y) * bytesPerRow_ + x * samplesPerPixel_;
    rgba[0] = p[0];
    rgba[1] = p[1];
    rgba[2] = p[2];
    rgba[3] = hasAlpha_ ? p[3] : 255;
}

// Cairo's pixels are native-endian words of premultiplied alpha, red, green, blue.
cairo_surface_t* BitmapImageRep::newCairoSurface() const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide_, pixelsHigh_);
    // Cairo reports failure through a surface in an error state, not a null pointer, so callers
    // check the status and destroy the result in either case.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
    // Cairo wants a flush before its pixels are touched directly and mark_dirty afterwards, so
    // that it does not go on using what it had cached.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < pixelsHigh_; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < pixelsWide_; ++x) {
            std::uint8_t p[4];
            getRGBA(x, y, p);
            // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
            // Alpha 255 returns the colour unchanged and alpha 0 gives 0.
            auto pre = [&](std::uint8_t c) { return static_cast<std::uint32_t>((c * p[3] + 127) / 255); };
            row[x] = (static_cast<std::uint32_t>(p[3]) << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

BitmapImageRep::~BitmapImageRep() { dropCairoSurface(); }

// This gives up only the bitmap's own reference; a cairo context that still uses the surface holds
// another. Clearing the pointer makes a second call harmless and has cairoSurface build a new one.
void BitmapImageRep::dropCairoSurface() {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
}

std::uint8_t* BitmapImageRep::bitmapData() {
    dropCairoSurface();
    return pixels_.data();
}

cairo_surface_t* BitmapImageRep::cairoSurface() const {
    if (surface_) return surface_;
    surface_ = newCairoSurface();
    // A failed surface is kept too and returned by later calls until it is dropped, but gets no
    // id.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return surface_;
    // Cairo's PDF writer reuses an embedded picture for surfaces with the
    // same id; the id lives as long as this surface, so it names these pixels.
    static std::atomic<unsigned long long> lastID{0};
    // The atomic increment gives each surface its own number, even when bitmaps are drawn on
    // several threads.
    std::string id = "quivera-bitmap-" + std::to_string(++lastID);
    auto* bytes = static_cast<unsigned char*>(std::malloc(id.size()));
    std::memcpy(bytes, id.data(), id.size());
    // Cairo takes over the bytes and calls std::free on them when it lets the data go, which is
    // why they come from malloc and not from new.
    cairo_surface_set_mime_data(surface_, CAIRO_MIME_TYPE_UNIQUE_ID, bytes, id.size(), std::free, bytes);
    return surface_;
}

void BitmapImageRep::copyFromCairoSurface(cairo_surface_t* surface) {
    dropCairoSurface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Only the part both pictures share is copied. When the surface is smaller, the remaining
    // pixels keep their old values.
    int width = std::min(pixelsWide_, cairo_image_surface_get_width(surface));
    int height = std::min(pixelsHigh_, cairo_image_surface_get_height(surface));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        std::uint8_t* out = pixels_.data() + static_cast<std::size_t>(y) * bytesPerRow_;
        for (int x = 0; x < width; ++x) {
            std::uint32_t word = row[x];
            std::uint32_t alpha = word >> 24;
            auto straight = [&](int shift) {
                std::uint32_t c = (word >> shift) & 0xff;
                // Undoes the premultiplication with rounding: 100 at alpha 128 gives 25564 / 128 =
                // 199, so a trip through cairo may shift a colour slightly. Alpha 0 has no colour
                // to recover and must not be divided by; the cap handles words whose colour
                // exceeds their alpha.
                return static_cast<std::uint8_t>(alpha ? std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha) : 0);
            };
            std::uint8_t p[4] = {straight(16), straight(8), straight(0), static_cast<std::uint8_t>(alpha)};
            // With three samples the alpha is left out and the colour is not blended with
            // anything: half-transparent red is stored as solid red.
            std::copy_n(p, samplesPerPixel_, out + samplesPerPixel_ * x);
        }
    }
}

} // namespace ns
