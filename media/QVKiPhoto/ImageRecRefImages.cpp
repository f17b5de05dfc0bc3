// The photo's images: the picture, its thumbnails (falling back on the
// library's thumbnail cache) and the unedited picture reduced to 240 points.
#include "QVKiPhoto/ImageRecRef.h"

#include "QVKiPhoto/KLTiPhotoDatabase.h"
#include "foundation/runtime/Class.h"

#include <algorithm>
#include <cmath>

// Chosen on the first call and then fixed, so a "KLTAttributedImage" loaded later is not picked
// up. The subclass test matters because newImage() casts the instance to Image.
ns::Class* ImageRecRef::imageClass() {
    static ns::Class* chosen = [] {
        ns::Class* attributed = ns::Class::named("KLTAttributedImage");
        return attributed && attributed->isSubclassOfClass(ns::Image::classObject()) ? attributed
                                                                                      : ns::Image::classObject();
    }();
    return chosen;
}

ns::Ref<ns::Image> ImageRecRef::newImage() const {
    ns::Ref<ns::Image> made = ns::dynamicCast<ns::Image>(imageClass()->createInstance());
    return made ? made : ns::make<ns::Image>();
}

ns::Ref<ns::Image> ImageRecRef::imageWithPath(const std::string& path) {
    // One entry: the last image asked for.
    static std::string lastPath;
    // Shared by all photos. A request for another path replaces the image, so a caller that needs
    // the raw pointer from image() beyond that must hold its own Ref.
    static ns::Ref<ns::Image> lastImage;
    if (lastImage && lastPath == path) return lastImage;
    lastImage = ns::Image::initByReferencingFile(path);
    lastImage->setCachedSeparately(true);
    lastPath = path;
    return lastImage;
}

ns::Image* ImageRecRef::image() {
    std::optional<std::string> path = imagePath();
    if (!path) return nullptr;
    return imageWithPath(*path).get();
}

// Tries the thumbnail file, then the database's cache. Only a found image is remembered in the
// caller's slot; after a failure the next call tries again.
ns::Image* ImageRecRef::thumbnailInto(ns::Ref<ns::Image>& held) {
    if (held) return held.get();
    std::optional<std::string> path = thumbnailPath();
    ns::Ref<ns::Image> made = path ? ns::Image::initByReferencingFile(*path) : nullptr;
    if (!made || !made->isValid()) {
        made = nullptr;
        if (database_ && key()) made = database_->thumbnailForKey(key(), imageSize());
    }
    if (made) made->setCachedSeparately(true);
    held = made;
    return held.get();
}

// A photo counts as edited when both paths exist and differ. The answer is worked out once, so
// later path changes do not affect it.
bool ImageRecRef::hasBeenEdited() {
    if (!hasBeenEditedIsValid_) {
        std::optional<std::string> original = originalImagePath();
        std::optional<std::string> current = imagePath();
        hasBeenEdited_ = original && current && *original != *current;
        hasBeenEditedIsValid_ = true;
    }
    return hasBeenEdited_;
}

ns::Image* ImageRecRef::originalImage() {
    if (!hasBeenEdited()) return image();
    // An edited photo had an original path when that was decided, which this dereference relies
    // on.
    return imageWithPath(*originalImagePath()).get();
}

ns::Image* ImageRecRef::originalThumbnail() {
    if (!hasBeenEdited()) return thumbnail();
    if (originalThumbnail_) return originalThumbnail_.get();
    // Holds the original while it is drawn, even if the shared slot in imageWithPath() is
    // refilled.
    ns::Ref<ns::Image> original(originalImage());
    if (!original) return nullptr;
    ns::Size size = original->size();
    float longer = std::max(size.width, size.height);
    // Small originals are used as they are, never enlarged; this also keeps a zero size out of the
    // division below.
    if (longer <= 240) {
        originalThumbnail_ = original;
    } else {
        // Multiplying before dividing keeps 1000 x 333 at 240 x 80 where a rounded factor would give 241.
        auto side = [&](float length) { return static_cast<float>(std::ceil(double(length) * 240.0 / double(longer))); };
        // Rounding up keeps a thin side from vanishing: 2400 x 5 becomes 240 x 1, not 240 x 0.
        ns::Size reduced{side(size.width), side(size.height)};
        originalThumbnail_ = ns::Image::imageByDrawingScaled(original.get(), reduced);
    }
    return originalThumbnail_.get();
}
