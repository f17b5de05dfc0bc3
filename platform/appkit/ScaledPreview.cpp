/*
 * Copies the pixels an image-backed window already holds under a view, and later draws that copy
 * stretched to wherever the same part of the content has moved. capture stores the pixels with
 * their rectangle in the content's coordinates; coverage and paint convert that rectangle back
 * through the view, so a change of scale or place in between shows up in the conversion alone. The
 * memory of a preview that ends passes through a process-wide spare to the next capture. Nothing
 * here locks that spare, so previews must not be made or destroyed on several threads at once.
 */
#include "appkit/ScaledPreview.h"

#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/View.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace ns {

namespace {

// The memory of the last preview that ended, for the next one.
struct SpareBuffer {
    std::unique_ptr<unsigned char[]> bytes;
    // Goes back to 0 when the bytes are handed out; capture asks for more than 0 bytes, so an
    // empty spare never matches.
    std::size_t size = 0;
};

// Never destroyed: a clip view may end its preview while the process exits.
SpareBuffer& spareBuffer() {
    static SpareBuffer* spare = new SpareBuffer;
    return *spare;
}

} // namespace

// The surface uses buffer_ without owning it, so it goes before the memory does. The larger buffer
// survives: a 4 MB preview ending over a 1 MB spare replaces it, while a smaller one is freed with
// its preview.
ScaledPreview::~ScaledPreview() {
    cairo_surface_destroy(pixels_);
    SpareBuffer& spare = spareBuffer();
    if (bufferSize_ >= spare.size) {
        spare.bytes = std::move(buffer_);
        spare.size = bufferSize_;
    }
}

std::unique_ptr<ScaledPreview> ScaledPreview::capture(View* view, View* content) {
    const Rect visible = view->visibleRect();
    // The lock is tried last, so a return from here leaves no focus to undo. After it, unlockFocus
    // has to run before any return.
    if (!content || IsEmptyRect(visible) || !view->lockFocusIfCanDraw()) return nullptr;
    GraphicsContext* context = GraphicsContext::currentContext();
    cairo_t* cr = context->portKeepingState();
    cairo_surface_t* window = cr ? cairo_get_target(cr) : nullptr;
    std::optional<DeviceBox> area;
    cairo_matrix_t toDevice{};
    if (window && cairo_surface_get_type(window) == CAIRO_SURFACE_TYPE_IMAGE) area = context->deviceBoxOfRect(visible);
    const bool readable = area.has_value();
    // The matrix is the focused view's, so it is read before the focus is given up.
    if (readable) cairo_get_matrix(cr, &toDevice);
    view->unlockFocus();
    if (!readable) return nullptr;
    const cairo_format_t format = cairo_image_surface_get_format(window);
    // Both formats take four bytes a pixel, which the copy below counts on.
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return nullptr;

    // Edges are rounded to whole pixels and cut to the window: a box from -3.4 to 200.6 in a
    // window 150 wide reads columns 0 to 150.
    const int left = std::max(0, int(std::lround(area->left))), top = std::max(0, int(std::lround(area->top)));
    const int right = std::min(cairo_image_surface_get_width(window), int(std::lround(area->right)));
    const int bottom = std::min(cairo_image_surface_get_height(window), int(std::lround(area->bottom)));
    if (right <= left || bottom <= top) return nullptr;
    const int stride = cairo_format_stride_for_width(format, right - left);
    const std::size_t size = std::size_t(stride) * std::size_t(bottom - top);
    SpareBuffer& spare = spareBuffer();
    std::unique_ptr<unsigned char[]> buffer;
    std::size_t bufferSize = size;
    if (spare.size >= size) {
        buffer = std::move(spare.bytes);
        // The full size moves along with the bytes, so a large buffer lent to a small preview
        // comes back as a large spare.
        bufferSize = std::exchange(spare.size, 0);
    } else {
        // Plain new leaves the bytes unset, where make_unique would clear them first for nothing.
        buffer.reset(new unsigned char[size]);
    }
    // Drawing still pending in cairo must reach the image before its memory is read directly.
    cairo_surface_flush(window);
    const unsigned char* from = cairo_image_surface_get_data(window);
    const std::size_t fromStride = std::size_t(cairo_image_surface_get_stride(window));
    for (int y = top; y < bottom; ++y)
        std::memcpy(buffer.get() + std::size_t(y - top) * std::size_t(stride),
                    from + std::size_t(y) * fromStride + std::size_t(left) * 4, std::size_t(right - left) * 4);
    cairo_surface_t* pixels =
        cairo_image_surface_create_for_data(buffer.get(), format, right - left, bottom - top, stride);
    if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pixels);
        return nullptr;
    }

    // The whole pixels read, back in the view's coordinates, then the content's.
    cairo_matrix_t toUser = toDevice;
    cairo_matrix_invert(&toUser);
    double x0 = left, y0 = top, x1 = right, y1 = bottom;
    cairo_matrix_transform_point(&toUser, &x0, &y0);
    cairo_matrix_transform_point(&toUser, &x1, &y1);
    // A flipped axis swaps the corners, hence the minimum and the absolute value: y0 = 10 and y1 =
    // 2 give an origin of 2 and a height of 8.
    const Rect read = MakeRect(float(std::min(x0, x1)), float(std::min(y0, y1)), float(std::fabs(x1 - x0)),
                               float(std::fabs(y1 - y0)));
    return std::unique_ptr<ScaledPreview>(
        new ScaledPreview(std::move(buffer), bufferSize, pixels, content->convertRectFromView(read, view)));
}

// Compares areas in the view's coordinates: 50 x 100 covered of a visible 100 x 100 gives 0.5. An
// empty visible rect gives 0 rather than a division by zero.
double ScaledPreview::coverage(View* view, View* content) const {
    const Rect visible = view->visibleRect();
    const Rect covered = IntersectionRect(view->convertRectFromView(shown_, content), visible);
    const double whole = double(visible.size.width) * double(visible.size.height);
    return whole > 0 ? double(covered.size.width) * double(covered.size.height) / whole : 0;
}

Rect ScaledPreview::paint(View* view, View* content, Color* background) const {
    const Rect visible = view->visibleRect();
    if (background) {
        background->setFill();
        RectFillUsingOperation(visible, CompositeCopy);
    }
    GraphicsContext* context = GraphicsContext::currentContext();
    cairo_t* cr = context->portKeepingState();
    const std::optional<DeviceBox> area = context->deviceBoxOfRect(view->convertRectFromView(shown_, content));
    const int width = cairo_image_surface_get_width(pixels_), height = cairo_image_surface_get_height(pixels_);
    if (area && area->right > area->left && area->bottom > area->top) {
        cairo_save(cr);
        // The box is already in device pixels, so the view's own matrix must not apply again.
        cairo_identity_matrix(cr);
        cairo_translate(cr, area->left, area->top);
        // Stretches each axis by itself: 200 kept pixels over a box 300 wide scale by 1.5.
        cairo_scale(cr, (area->right - area->left) / width, (area->bottom - area->top) / height);
        cairo_set_source_surface(cr, pixels_, 0, 0);
        // Padded, so that the picture's edges stay as sharp as its inside.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        // Replaces what is there, so translucent pixels do not mix with the background just
        // filled.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return view->convertRectToView(visible, nullptr);
}

} // namespace ns
