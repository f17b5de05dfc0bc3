#pragma once
// The content of a window that carries an image off the screen: the image on
// a clear ground, so that only the image is seen while its window fades.
#include "appkit/View.h"
#include "foundation/runtime/Outlet.h"

namespace ns {
class Image;
}

class NS_EXPORT QVFlyingImageView : public ns::View {
    NS_OBJECT(QVFlyingImageView, ns::View)
    static void describeClass(ns::ClassBuilder<QVFlyingImageView>& b);

    NS_OUTLET(ns::Image, image, setImage)
    void drawRect(ns::Rect rect) override;

protected:
    using View::View;

private:
    ns::Ref<ns::Image> image_;
};
