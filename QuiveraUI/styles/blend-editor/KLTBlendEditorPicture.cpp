#include "QuiveraUI/styles/blend-editor/KLTBlendEditorPicture.h"

#include <cairo.h>

#include <cmath>
#include <optional>

using namespace ns;

namespace {

bool isWholePixel(double value) { return std::fabs(value - std::round(value)) < 1e-6; }

// Restores the picture's state and the current context even when the drawing raises.
struct PictureFocus {
    GraphicsContext* picture;
    explicit PictureFocus(GraphicsContext* context) : picture(context) {
        GraphicsContext::saveGraphicsState();
        GraphicsContext::setCurrentContext(picture);
        picture->saveState();
    }
    ~PictureFocus() {
        picture->restoreState();
        GraphicsContext::restoreGraphicsState();
    }
    PictureFocus(const PictureFocus&) = delete;
    PictureFocus& operator=(const PictureFocus&) = delete;
};

} // namespace

bool KLTBlendEditorPicture::paint(GraphicsContext* context, Rect bounds, Subject subject,
                                  const std::function<void()>& drawing) {
    if (!context || !context->drawsPlainShapes()) return false;
    cairo_t* cr = context->graphicsPort();
    const std::optional<DeviceBox> box = context->deviceBoxOfRect(bounds);
    if (!box) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // A pixel the bounds cover in part would be blended over what lies below
    // by each drawing step, but only once by a copy.
    for (double edge : {box->left, box->top, box->right, box->bottom})
        if (!isWholePixel(edge)) return false;
    const int left = static_cast<int>(std::lround(box->left)), top = static_cast<int>(std::lround(box->top));
    const int width = static_cast<int>(std::lround(box->right - box->left)), height = static_cast<int>(std::lround(box->bottom - box->top));
    if (width <= 0 || height <= 0 || width > maximumSide || height > maximumSide) return false;

    const bool sameSize = picture_ && cairo_image_surface_get_width(cairo_get_target(picture_->graphicsPort())) == width &&
                          cairo_image_surface_get_height(cairo_get_target(picture_->graphicsPort())) == height;
    if (!sameSize || !(subject == subject_) || m.xx != scaleX_ || m.yy != scaleY_) {
        subject_ = {};
        if (!sameSize) picture_ = GraphicsContext::contextWithPixelSize(width, height);
        if (!picture_) return false;
        {
            PictureFocus focus(picture_.get());
            cairo_matrix_t local = m;
            local.x0 -= left;
            local.y0 -= top;
            cairo_set_matrix(picture_->graphicsPort(), &local);
            picture_->setDrawingToScreen(context->isDrawingToScreen());
            picture_->setImageInterpolation(context->imageInterpolation());
            drawing();
        }
        cairo_surface_flush(cairo_get_target(picture_->graphicsPort()));
        subject_ = std::move(subject);
        scaleX_ = m.xx;
        scaleY_ = m.yy;
    }

    cairo_save(cr);
    cairo_identity_matrix(cr);
    // The picture is opaque over the whole of it (the drawing begins by
    // filling the bounds), so replacing what is below shows what painting over it would.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, cairo_get_target(picture_->graphicsPort()), left, top);
    cairo_new_path(cr);
    cairo_rectangle(cr, left, top, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}
