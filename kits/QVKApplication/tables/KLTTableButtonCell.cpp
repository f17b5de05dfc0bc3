/*
 * Builds borderless, image-only toggle cells from a pair of image names. The constructor fixes the
 * look, and the factory then looks up both images and puts them into the cell's two image slots.
 */
#include "QVKApplication/tables/KLTTableButtonCell.h"

#include "appkit/Color.h"
#include "appkit/Image.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"

NS_DEFINE_CLASS(KLTTableButtonCell)

namespace {
// A null bundle means the lookup by name alone. A failed lookup is logged but not fatal, so the
// caller still gets its cell.
ns::Ref<ns::Image> imageNamed(const std::string& name, ns::Bundle* bundle) {
    ns::Ref<ns::Image> image = bundle ? ns::Image::imageNamedInBundle(name, bundle) : ns::Ref<ns::Image>(ns::Image::imageNamed(name));
    if (!image) ns::Log("KLTTableButtonCell: no image \"%@\"", name);
    return image;
}
} // namespace

void KLTTableButtonCell::describeClass(ns::ClassBuilder<KLTTableButtonCell>& b) {
    b.classMethod("buttonCellWithImagesNamed:and:inBundle:", &KLTTableButtonCell::buttonCellWithImagesNamed);
}

KLTTableButtonCell::KLTTableButtonCell() : ButtonCell(std::string()) {
    setButtonType(ns::ToggleButton);
    setBordered(false);
    setImagePosition(ns::ImageOnly);
}

ns::Ref<KLTTableButtonCell> KLTTableButtonCell::buttonCellWithImagesNamed(const std::string& onImageName,
                                                                         const std::string& offImageName,
                                                                         ns::Bundle* bundle) {
    auto cell = ns::make<KLTTableButtonCell>();
    // A toggle button shows its alternate image while on, so the on image goes here and the off
    // image is the plain one; swapping them would invert what the cell shows.
    cell->setAlternateImage(imageNamed(onImageName, bundle).get());
    cell->setImage(imageNamed(offImageName, bundle).get());
    return cell;
}
