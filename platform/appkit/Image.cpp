#include "appkit/Image.h"

#include "appkit/ImageDecoders.h"
#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Image, "NSImage")

Ref<Image> Image::initByReferencingFile(const std::string& path) {
    auto image = make<Image>();
    image->path_ = path;
    image->loaded_ = false;
    return image;
}

void Image::loadFile() const {
    if (loaded_) return;
    loaded_ = true;
    if (Ref<BitmapImageRep> rep = BitmapImageRep::imageRepWithContentsOfFile(path_)) reps_.push_back(rep);
}

Size Image::size() const {
    if (sizeSet_) return size_;
    if (!reps_.empty()) return reps_.front()->size();
    if (!loaded_) {
        if (!fileSize_) {
            auto pixels = imageFilePixelSize(path_);
            fileSize_ = pixels ? Size{static_cast<float>(pixels->first), static_cast<float>(pixels->second)} : Size{};
        }
        return *fileSize_;
    }
    return Size{};
}

void Image::setSize(Size size) {
    size_ = size;
    sizeSet_ = true;
}

bool Image::isValid() const { return !representations().empty(); }

void Image::addRepresentation(BitmapImageRep* rep) {
    if (rep) reps_.push_back(Ref<BitmapImageRep>(rep));
}

const std::vector<Ref<BitmapImageRep>>& Image::representations() const {
    loadFile();
    return reps_;
}

BitmapImageRep* Image::bestRepresentation() const {
    const auto& reps = representations();
    return reps.empty() ? nullptr : reps.front().get();
}

} // namespace ns
