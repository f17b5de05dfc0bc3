#pragma once
// A bitmap held in memory: 8 bits per sample, three or four samples a pixel
// (alpha last), rows top to bottom. Files are decoded by the image decoders
// (JPEG, PNG, TIFF) into four samples with alpha.
#include "foundation/values/Geometry.h"
#include "foundation/runtime/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ns {

extern NS_EXPORT const char* const NSCalibratedRGBColorSpace;
extern NS_EXPORT const char* const NSDeviceRGBColorSpace;

class NS_EXPORT BitmapImageRep : public Object {
    NS_OBJECT(BitmapImageRep, Object)

    BitmapImageRep() = default;
    // Raises NSInvalidArgumentException for layouts other than 8-bit,
    // non-planar, 3 or 4 samples with alpha last, or rows too short for the pixels.
    BitmapImageRep(int pixelsWide, int pixelsHigh, int bitsPerSample, int samplesPerPixel, bool hasAlpha,
                   bool isPlanar, std::string colorSpaceName, int bytesPerRow, int bitsPerPixel);
    // The decoded file as 4 samples with alpha; nil when it is no readable JPEG, PNG or TIFF.
    static Ref<BitmapImageRep> imageRepWithContentsOfFile(const std::string& path);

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

    std::uint8_t* bitmapData() { return pixels_.data(); }
    const std::uint8_t* bitmapData() const { return pixels_.data(); }
    // The pixel's samples as red, green, blue, alpha (alpha 255 without one).
    void getRGBA(int x, int y, std::uint8_t rgba[4]) const;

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
};

} // namespace ns
