#pragma once
// An image: a size in points and bitmap representations. An image made by
// referencing a file keeps only the path until its size, validity or pixels
// are asked for, so a library of thousands of photos costs nothing until shown.
#include "appkit/BitmapImageRep.h"
#include "appkit/GraphicsContext.h"
#include "foundation/values/Array.h"

#include <optional>
#include <string>
#include <vector>

namespace ns {

class Bundle;

// The off-screen bitmap an image draws into between lockFocus and unlockFocus.
class NS_EXPORT CachedImageRep : public BitmapImageRep {
    NS_OBJECT(CachedImageRep, BitmapImageRep)
    CachedImageRep() = default;
    CachedImageRep(int pixelsWide, int pixelsHigh)
        : BitmapImageRep(pixelsWide, pixelsHigh, 8, 4, true, false, NSCalibratedRGBColorSpace, pixelsWide * 4, 32) {}
};

enum ImageCacheMode : int { ImageCacheDefault = 0, ImageCacheAlways = 1, ImageCacheBySize = 2, ImageCacheNever = 3 };

class NS_EXPORT Image : public Object {
    NS_OBJECT(Image, Object)
    static void describeClass(ClassBuilder<Image>& b);

    static Ref<Image> initByReferencingFile(const std::string& path);
    // Decoded at once; nil for a file that is missing or no readable image.
    static Ref<Image> initWithContentsOfFile(const std::string& path);
    static Ref<Image> initWithData(const Data* data);

    // An image by name: one named with setName, else the main bundle's image
    // resource of that name, else a framework's; nil when there is none.
    // Images found are kept under their name.
    static Image* imageNamed(const std::string& name);
    // An image resource of a bundle (not kept by name), referenced lazily.
    static Ref<Image> imageNamedInBundle(const std::string& name, const Bundle* bundle);
    // Registers (or, with an empty name, unregisters) the image under a name;
    // false when another image has that name.
    bool setName(const std::string& name);
    const std::string& name() const { return name_; }

    // The size set, else the first representation's, else the referenced
    // file's pixel size (read from its header); zero when none is known.
    Size size() const;
    void setSize(Size size);
    bool isValid() const;

    void addRepresentation(BitmapImageRep* rep);
    void removeRepresentation(BitmapImageRep* rep);
    // The representations; a referenced file is decoded on this first request.
    const std::vector<Ref<BitmapImageRep>>& representations() const;
    BitmapImageRep* bestRepresentation() const;

    // The image keeps its own off-screen cache instead of sharing one.
    void setCachedSeparately(bool flag) { cachedSeparately_ = flag; }
    bool isCachedSeparately() const { return cachedSeparately_; }
    const std::string& filePath() const { return path_; }
    // How the platform cached images on screen; kept for callers that set it,
    // since every image here is its own bitmap.
    ImageCacheMode cacheMode() const { return cacheMode_; }
    void setCacheMode(ImageCacheMode mode) { cacheMode_ = mode; }
    bool isDataRetained() const { return dataRetained_; }
    void setDataRetained(bool flag) { dataRetained_ = flag; }

    // A flipped image has its origin at the top left: drawing into it after
    // lockFocus runs downwards, and it is drawn upside down compared with an
    // unflipped one (so that it shows upright in a flipped view).
    bool isFlipped() const { return flipped_; }
    void setFlipped(bool flag) { flipped_ = flag; }
    // With scaling (the default, as the platform's later releases always
    // did), representations are drawn at the image's size; without it, at their own.
    bool scalesWhenResized() const { return scalesWhenResized_; }
    void setScalesWhenResized(bool flag) { scalesWhenResized_ = flag; }

    // Drawing into the image: makes a context over its cached representation
    // current (made on first use, with the image's current picture) until
    // unlockFocus. Raises NSInvalidArgumentException for an image of no size.
    void lockFocus();
    void unlockFocus();

    // Draws the part `fromRect` of the image (ZeroRect: all of it), in the
    // image's coordinates, into `rect` of the current context, at `fraction` opacity.
    void drawInRect(Rect rect, Rect fromRect, CompositingOperation operation, float fraction) const;
    void drawAtPoint(Point point, Rect fromRect, CompositingOperation operation, float fraction) const;
    // The older forms: unscaled at a point.
    void compositeToPoint(Point point, CompositingOperation operation) const;
    void compositeToPointFromRect(Point point, Rect fromRect, CompositingOperation operation) const;
    void dissolveToPoint(Point point, float fraction) const;

    // The best representation as a TIFF file; nil for an image without pixels.
    Ref<Data> TIFFRepresentation() const;

    // A copy has its own representations (copied bitmaps) and no name.
    Ref<Object> copy() const override;

    // A new image of `size` (pixel size rounded up), cleared, with `source`
    // drawn into the whole of it, source over, at full opacity.
    static Ref<Image> imageByDrawingScaled(const Image* source, Size size);

protected:
    Image() = default;
    explicit Image(Size size) : size_(size), sizeSet_(true) {}

private:
    void loadFile() const;
    CachedImageRep* focusCache();

    Size size_{};
    bool sizeSet_ = false;
    std::string path_;
    mutable bool loaded_ = true;
    mutable std::optional<Size> fileSize_;
    mutable std::vector<Ref<BitmapImageRep>> reps_;
    bool cachedSeparately_ = false;
    bool flipped_ = false;
    bool scalesWhenResized_ = true;
    bool dataRetained_ = false;
    ImageCacheMode cacheMode_ = ImageCacheDefault;
    std::string name_;
    Ref<GraphicsContext> focusContext_;
};

} // namespace ns
