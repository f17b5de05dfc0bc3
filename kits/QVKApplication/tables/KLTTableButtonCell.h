#pragma once
// A toggle cell of a table that shows one image when on and another when
// off, without border or title: the display, print and lock switches of a
// list of layers.
#include "appkit/ButtonCell.h"

namespace ns {
class Bundle;
}

class NS_EXPORT KLTTableButtonCell : public ns::ButtonCell {
    NS_OBJECT(KLTTableButtonCell, ns::ButtonCell)
    static void describeClass(ns::ClassBuilder<KLTTableButtonCell>& b);

    // A cell showing the image `onImageName` when on and `offImageName` when
    // off, both image resources of `bundle` (nil: any image by name). A missing
    // image is logged and shows nothing.
    static ns::Ref<KLTTableButtonCell> buttonCellWithImagesNamed(const std::string& onImageName,
                                                                 const std::string& offImageName,
                                                                 ns::Bundle* bundle);
    ns::Ref<ns::Object> copy() const override { return ns::make<KLTTableButtonCell>(*this); }

protected:
    KLTTableButtonCell();
    KLTTableButtonCell(const KLTTableButtonCell& other) = default;
};
