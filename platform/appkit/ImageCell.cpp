/*
 * Draws an image inside a cell: the frame style gives a border, and the scaling and alignment
 * settings turn the image's size into a rectangle within it. drawWithFrame paints the frame, clips
 * to the area inside and leaves the image to the inherited interior drawing. Both setters keep the
 * image and the object value the same.
 */
#include "appkit/ImageCell.h"

#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(ImageCell, "NSImageCell")

void ImageCell::describeClass(ClassBuilder<ImageCell>& b) {
    b NS_PROPERTIES((imageFrameStyle, setImageFrameStyle), (imageAlignment, setImageAlignment),
                    (imageScaling, setImageScaling));
}

// Naming Cell:: bypasses the overrides here, so neither setter runs the other.
void ImageCell::setImage(Image* image) {
    Cell::setImage(image);
    Cell::setObjectValue(image);
}

// Anything but an image clears it: an image cell shows nothing else.
void ImageCell::setObjectValue(Object* value) {
    auto* image = dynamicCast<Image>(nilIfNull(value));
    Cell::setImage(image);
    Cell::setObjectValue(image);
}

// Thickness of one side; cellSize() counts it twice in each direction.
Size ImageCell::borderSize() const {
    switch (frameStyle_) {
    case ImageFrameNone: return {0, 0};
    case ImageFramePhoto: return {2, 2};
    default: return {3, 3};
    }
}

Rect ImageCell::imageRectForBounds(Rect bounds) const {
    Rect inside = drawingRectForBounds(bounds);
    if (!image()) return {inside.origin, {0, 0}};
    Size size = image()->size();
    // A zero side would be a divisor below, so such an image keeps its size unscaled.
    if (size.width > 0 && size.height > 0) {
        float sx = inside.size.width / size.width, sy = inside.size.height / size.height;
        switch (scaling_) {
        case ScaleToFit: size = inside.size; break;
        case ScaleNone: break;
        case ScaleProportionally:
            // This mode does not enlarge: in a 100 x 50 area a 20 x 20 image stays as it is, while
            // a 200 x 200 one gets the factor min(0.5, 0.25) and becomes 50 x 50. The other
            // proportional mode would bring the small one to 50 x 50 too.
            if (sx >= 1 && sy >= 1) break;
            [[fallthrough]];
        case ScaleProportionallyUpOrDown: {
            float s = std::min(sx, sy);
            size = {size.width * s, size.height * s};
        }
        }
    }
    // Here y grows upwards, so top is the larger value. An unscaled image may extend past the
    // area; drawWithFrame clips the overhang.
    float left = inside.origin.x, right = MaxX(inside) - size.width, middleX = MidX(inside) - size.width / 2;
    float bottom = inside.origin.y, top = MaxY(inside) - size.height, middleY = MidY(inside) - size.height / 2;
    switch (alignment_) {
    case ImageAlignTop: return {{middleX, top}, size};
    case ImageAlignTopLeft: return {{left, top}, size};
    case ImageAlignTopRight: return {{right, top}, size};
    case ImageAlignLeft: return {{left, middleY}, size};
    case ImageAlignBottom: return {{middleX, bottom}, size};
    case ImageAlignBottomLeft: return {{left, bottom}, size};
    case ImageAlignBottomRight: return {{right, bottom}, size};
    case ImageAlignRight: return {{right, middleY}, size};
    default: return {{middleX, middleY}, size};
    }
}

Size ImageCell::cellSize() const {
    Size border = borderSize();
    Size size = image() ? image()->size() : Size{0, 0};
    return {size.width + 2 * border.width, size.height + 2 * border.height};
}

void ImageCell::drawWithFrame(Rect frame, View* view) {
    if (!GraphicsContext::currentContext()) return;
    switch (frameStyle_) {
    case ImageFrameNone: break;
    case ImageFrameGrayBezel:
        Color::controlColor()->setFill();
        RectFill(frame);
        Color::controlShadowColor()->set();
        FrameRectWithWidth(frame, 2);
        break;
    // Photo, groove and button styles get the same plain outline.
    default:
        Color::controlShadowColor()->set();
        FrameRect(frame);
    }
    if (image()) {
        // Saving the state confines the clip to this image.
        GraphicsContext::saveGraphicsState();
        RectClip(drawingRectForBounds(frame));
        drawInteriorWithFrame(frame, view);
        GraphicsContext::restoreGraphicsState();
    }
}

} // namespace ns
