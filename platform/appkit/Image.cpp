/*
 * Builds images from files, bytes or bundle resources and keeps a shared table of named ones. An
 * image is either decoded when made or holds a path with loaded_ false; loadFile then decodes it
 * once, when representations() or one of its callers needs pixels. size() gets by with the file's
 * header instead. The first entry of reps_ is the picture drawn and exported, so the order of that
 * vector matters. The lazy fields are mutable because const methods fill them in.
 */
#include "appkit/Image.h"

#include "appkit/ImageDecoders.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>
#include <map>

namespace ns {

NS_DEFINE_CLASS_NAMED(Image, "NSImage")
NS_DEFINE_CLASS_NAMED(CachedImageRep, "NSCachedImageRep")

namespace {

// The table holds strong references, so a named image stays alive until its name is changed or
// cleared.
std::map<std::string, Ref<Image>>& namedImages() {
    static std::map<std::string, Ref<Image>> images;
    return images;
}

} // namespace

void Image::describeClass(ClassBuilder<Image>& b) {
    b.classMethod("imageNamed:", &Image::imageNamed)
        NS_MEMBERS(setName, lockFocus, unlockFocus)
        .method("compositeToPoint:operation:", &Image::compositeToPoint)
        .method("dissolveToPoint:fraction:", &Image::dissolveToPoint)
        .method("TIFFRepresentation", &Image::TIFFRepresentation)
        NS_PROPERTIES((name), (size, setSize), (isValid), (isFlipped, setFlipped),
                      (scalesWhenResized, setScalesWhenResized), (cacheMode, setCacheMode),
                      (isDataRetained, setDataRetained), (isCachedSeparately, setCachedSeparately));
}

Ref<Image> Image::initWithContentsOfFile(const std::string& path) {
    Ref<BitmapImageRep> rep = BitmapImageRep::imageRepWithContentsOfFile(path);
    if (!rep) return nullptr;
    // loaded_ keeps its default of true here: the pixels are already in, and loadFile must not add
    // them again from path_.
    auto image = make<Image>();
    image->path_ = path;
    image->reps_.push_back(rep);
    return image;
}

Ref<Image> Image::initWithData(const Data* data) {
    Ref<BitmapImageRep> rep = BitmapImageRep::imageRepWithData(data);
    if (!rep) return nullptr;
    auto image = make<Image>();
    image->reps_.push_back(rep);
    return image;
}

// Looks in the table first, then in the main bundle, then in the frameworks; the first bundle with
// a matching resource wins. The image found is registered undecoded, so a damaged file is still
// returned and shows up later through isValid(). A miss is not recorded, and the next call
// searches again. The pointer is borrowed from the table.
Image* Image::imageNamed(const std::string& name) {
    auto& images = namedImages();
    if (auto found = images.find(name); found != images.end()) return found->second.get();
    std::vector<const Bundle*> bundles{Bundle::mainBundle()};
    for (Bundle* framework : Bundle::allFrameworks()) bundles.push_back(framework);
    for (const Bundle* bundle : bundles) {
        Ref<Image> image = imageNamedInBundle(name, bundle);
        if (!image) continue;
        image->name_ = name;
        images[name] = image;
        return image.get();
    }
    return nullptr;
}

Ref<Image> Image::imageNamedInBundle(const std::string& name, const Bundle* bundle) {
    if (!bundle || name.empty()) return nullptr;
    std::optional<std::string> path = bundle->pathForImageResource(name);
    return path ? initByReferencingFile(*path) : nullptr;
}

// Returns false, with the old name still in place, when another image holds the name. An empty
// name just withdraws the image from the table.
bool Image::setName(const std::string& name) {
    auto& images = namedImages();
    if (!name.empty()) {
        auto found = images.find(name);
        if (found != images.end() && found->second.get() != this) return false;
    }
    if (!name_.empty()) {
        auto mine = images.find(name_);
        if (mine != images.end() && mine->second.get() == this) images.erase(mine);
    }
    name_ = name;
    if (!name.empty()) images[name] = Ref<Image>(this);
    return true;
}

Ref<Image> Image::initByReferencingFile(const std::string& path) {
    auto image = make<Image>();
    image->path_ = path;
    image->loaded_ = false;
    return image;
}

void Image::loadFile() const {
    if (loaded_) return;
    // Marked before decoding, so a file that fails is not tried again on every request.
    loaded_ = true;
    if (Ref<BitmapImageRep> rep = BitmapImageRep::imageRepWithContentsOfFile(path_)) reps_.push_back(rep);
}

Size Image::size() const {
    if (sizeSet_) return size_;
    if (!reps_.empty()) return reps_.front()->size();
    if (!loaded_) {
        // The header is read once. A failure is stored too, as a zero size, which keeps repeated
        // calls from opening the file again.
        if (!fileSize_) {
            auto pixels = imageFilePixelSize(path_);
            fileSize_ = pixels ? Size{static_cast<float>(pixels->first), static_cast<float>(pixels->second)} : Size{};
        }
        return *fileSize_;
    }
    return Size{};
}

// The size set here wins over the representations from now on, even if it is zero; the pixels are
// untouched.
void Image::setSize(Size size) {
    size_ = size;
    sizeSet_ = true;
}

bool Image::isValid() const { return !representations().empty(); }

// Does not load a referenced file first, so a representation added before decoding precedes the
// file's own.
void Image::addRepresentation(BitmapImageRep* rep) {
    if (rep) reps_.push_back(Ref<BitmapImageRep>(rep));
}

void Image::removeRepresentation(BitmapImageRep* rep) {
    // Loads first, so that a pending file cannot add its representation after the removal.
    loadFile();
    reps_.erase(std::remove_if(reps_.begin(), reps_.end(), [rep](const Ref<BitmapImageRep>& r) { return r.get() == rep; }),
                reps_.end());
}

Ref<Data> Image::TIFFRepresentation() const {
    BitmapImageRep* rep = bestRepresentation();
    return rep ? rep->TIFFRepresentation() : nullptr;
}

Ref<Object> Image::copy() const {
    // Decoding first means the copy has loaded_ true and does not open the file again. The name is
    // not carried over, since the table ties a name to one image.
    loadFile();
    // This constructor sets sizeSet_, so the real flag is copied over it; otherwise an image of
    // unset size would copy as zero by zero.
    Ref<Image> image = make<Image>(size_);
    image->sizeSet_ = sizeSet_;
    image->path_ = path_;
    image->loaded_ = loaded_;
    image->fileSize_ = fileSize_;
    image->cachedSeparately_ = cachedSeparately_;
    image->flipped_ = flipped_;
    image->scalesWhenResized_ = scalesWhenResized_;
    image->dataRetained_ = dataRetained_;
    image->cacheMode_ = cacheMode_;
    for (const auto& rep : reps_) image->reps_.push_back(dynamicCast<BitmapImageRep>(rep->copy()));
    return image;
}

const std::vector<Ref<BitmapImageRep>>& Image::representations() const {
    loadFile();
    return reps_;
}

// The first is taken as best; nothing is compared. By inserting at the front, focusCache() makes
// its cache the picture shown.
BitmapImageRep* Image::bestRepresentation() const {
    const auto& reps = representations();
    return reps.empty() ? nullptr : reps.front().get();
}

} // namespace ns
