/*
 * Zooms by giving the clip view bounds that differ in size from its frame. Both a new scale and a
 * new frame end in `applyScale`, which derives the bounds from the frame and the stored `scale_`.
 */
#include "QVKApplication/scrolling/KLTAccessoryScrollView.h"

#include "appkit/ClipView.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <cmath>

NS_DEFINE_CLASS(KLTAccessoryScrollView)

void KLTAccessoryScrollView::describeClass(ns::ClassBuilder<KLTAccessoryScrollView>& b) {
    b.property("contentUnitSquareScaledSize", &KLTAccessoryScrollView::contentUnitSquareScaledSize,
               &KLTAccessoryScrollView::setContentUnitSquareScaledSize);
}

ns::Size KLTAccessoryScrollView::contentUnitSquareScaledSize() const { return scale_; }

void KLTAccessoryScrollView::setContentUnitSquareScaledSize(ns::Size size) {
    // Written as "not greater than zero" so that NaN is refused as well. The exception leaves the
    // old scale in place.
    if (!(size.width > 0) || !(size.height > 0) || !std::isfinite(size.width) || !std::isfinite(size.height))
        ns::raise(ns::NSInvalidArgumentException, "invalid content scale %@", ns::StringFromSize(size));
    scale_ = size;
    applyScale();
}

void KLTAccessoryScrollView::setFrame(ns::Rect frame) {
    ScrollView::setFrame(frame);
    applyScale();
}

void KLTAccessoryScrollView::applyScale() {
    ns::ClipView* clip = contentView();
    // A clip view of no size has no scale yet; the next frame applies it.
    if (!clip || clip->frame().size.width <= 0 || clip->frame().size.height <= 0) return;
    // The middle must be taken before the bounds change. With a 400 x 300 frame, scale 2 and
    // bounds of 400 x 300 at (100, 100), the middle is (300, 250), the new bounds are 200 x 150
    // and the scroll point is (200, 175).
    ns::Rect visible = clip->bounds();
    ns::Point middle{visible.origin.x + visible.size.width / 2, visible.origin.y + visible.size.height / 2};
    ns::Size frameSize = clip->frame().size;
    ns::Size shown{frameSize.width / scale_.width, frameSize.height / scale_.height};
    clip->setBoundsSize(shown);
    clip->scrollToPoint({middle.x - shown.width / 2, middle.y - shown.height / 2});
    reflectScrolledClipView(clip);
}
