#include "appkit/BitmapImageRep.h"

#include "appkit/ImageDecoders.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(BitmapImageRep, "NSBitmapImageRep")

const char* const NSCalibratedRGBColorSpace = "NSCalibratedRGBColorSpace";
const char* const NSDeviceRGBColorSpace = "NSDeviceRGBColorSpace";

BitmapImageRep::BitmapImageRep(int pixelsWide, int pixelsHigh, int bitsPerSample, int samplesPerPixel,
                               bool hasAlpha, bool isPlanar, std::string colorSpaceName, int bytesPerRow,
                               int bitsPerPixel)
    : pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh), samplesPerPixel_(samplesPerPixel), hasAlpha_(hasAlpha),
      bytesPerRow_(bytesPerRow), bitsPerPixel_(bitsPerPixel), colorSpaceName_(std::move(colorSpaceName)),
      size_{static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)} {
    bool supported = bitsPerSample == 8 && !isPlanar && (samplesPerPixel == 4 ? hasAlpha : samplesPerPixel == 3 && !hasAlpha);
    if (!supported)
        raise(NSInvalidArgumentException, "NSBitmapImageRep: unsupported layout of %d bits x %d samples%s", bitsPerSample,
              samplesPerPixel, isPlanar ? " (planar)" : "");
    if (bitsPerPixel == 0) bitsPerPixel_ = 8 * samplesPerPixel;
    if (bytesPerRow == 0) bytesPerRow_ = pixelsWide * bitsPerPixel_ / 8;
    // Sizes are bounded so that a damaged header can never ask for gigabytes.
    constexpr long long maximumBytes = 1LL << 30;
    if (pixelsWide < 0 || pixelsHigh < 0 || bitsPerPixel_ != 8 * samplesPerPixel ||
        static_cast<long long>(bytesPerRow_) < static_cast<long long>(pixelsWide) * samplesPerPixel ||
        static_cast<long long>(bytesPerRow_) * pixelsHigh > maximumBytes)
        raise(NSInvalidArgumentException, "NSBitmapImageRep: %d x %d pixels do not fit rows of %d bytes", pixelsWide,
              pixelsHigh, bytesPerRow_);
    pixels_.assign(static_cast<std::size_t>(bytesPerRow_) * static_cast<std::size_t>(pixelsHigh), 0);
}

Ref<BitmapImageRep> BitmapImageRep::imageRepWithContentsOfFile(const std::string& path) {
    std::optional<DecodedImage> decoded = decodeImageFile(path);
    if (!decoded) return nullptr;
    auto rep = make<BitmapImageRep>(decoded->width, decoded->height, 8, 4, true, false, NSCalibratedRGBColorSpace,
                                    decoded->width * 4, 32);
    std::copy(decoded->rgba.begin(), decoded->rgba.end(), rep->pixels_.begin());
    return rep;
}

void BitmapImageRep::getRGBA(int x, int y, std::uint8_t rgba[4]) const {
    if (x < 0 || y < 0 || x >= pixelsWide_ || y >= pixelsHigh_)
        raise(NSRangeException, "NSBitmapImageRep: pixel (%d, %d) outside %d x %d", x, y, pixelsWide_, pixelsHigh_);
    const std::uint8_t* p = pixels_.data() + static_cast<std::size_t>(y) * bytesPerRow_ + x * samplesPerPixel_;
    rgba[0] = p[0];
    rgba[1] = p[1];
    rgba[2] = p[2];
    rgba[3] = hasAlpha_ ? p[3] : 255;
}

} // namespace ns
