/*
 * Makes a picture of a PDF's first page and draws it in two ways. pictureWithData checks the
 * bytes, opens them with Poppler, measures the page and has renderBitmap draw it in a helper
 * program; only when all of that succeeds does a caller get a picture. From then on drawInRect
 * replays the page through Poppler inside this process, while bitmapImage hands back the bitmap
 * made at the start.
 */
#include "QuiveraEngine/resources/ZNRPDFPicture.h"

#include "QuiveraPDFRenderer/PopplerLibrary.h"
#include "QuiveraEngine/resources/ZNRBoundedWork.h"

#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

NS_DEFINE_CLASS(ZNRPDFPicture)

namespace {

// The helper that renders a page under the bound (engine/QuiveraPDFRenderer).
constexpr const char* pdfRendererProgram = "quivera-pdf-renderer";

// One limit for the whole process, read anew at each renderBitmap, so a change affects the next
// picture made and not those that exist.
unsigned& renderingSeconds() {
    static unsigned seconds = 10;
    return seconds;
}

} // namespace

void ZNRPDFPicture::setRenderingTimeLimit(unsigned seconds) {
    // A limit of 0 becomes 1 second.
    renderingSeconds() = std::max(seconds, 1u);
}

ZNRPDFPicture::~ZNRPDFPicture() {
    // Either pointer may still be null: pictureWithData drops a half-built picture when a later
    // check fails, and this releases whatever it had got so far.
    if (page_) g_object_unref(page_);
    if (document_) g_object_unref(document_);
}

bool ZNRPDFPicture::isPDFData(const ns::Data* data) {
    // The length test comes first so that memcmp never reads past short data. The signature must
    // be the very first bytes.
    if (!data || data->length() < 5) return false;
    return std::memcmp(data->span().data(), "%PDF-", 5) == 0;
}

ns::Ref<ZNRPDFPicture> ZNRPDFPicture::pictureWithData(const ns::Data* data, std::string* error) {
    auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return ns::Ref<ZNRPDFPicture>();
    };
    if (!isPDFData(data)) return fail("The data is no PDF document.");
    std::string missing;
    const PopplerLibrary* poppler = PopplerLibrary::shared(&missing);
    if (!poppler) return fail(missing);
    // Poppler may keep pointing into the bytes, so it gets its own copy.
    GBytes* bytes = g_bytes_new(data->span().data(), data->length());
    GError* gerror = nullptr;
    PopplerDocument* document = poppler->documentNewFromBytes(bytes, nullptr, &gerror);
    g_bytes_unref(bytes);
    if (!document) {
        // The message is copied into a string here because g_error_free releases it on the next
        // line.
        std::string reason = gerror && gerror->message ? gerror->message : "unreadable";
        if (gerror) g_error_free(gerror);
        return fail("The PDF document is damaged: " + reason + ".");
    }
    // The picture takes over the document at once, so each failure return below releases it
    // through the destructor.
    auto picture = ns::make<ZNRPDFPicture>();
    picture->document_ = document;
    if (poppler->documentGetNPages(document) < 1) return fail("The PDF document has no pages.");
    PopplerPage* page = poppler->documentGetPage(document, 0);
    if (!page) return fail("The PDF document's first page cannot be read.");
    picture->page_ = page;
    double width = 0, height = 0;
    poppler->pageGetSize(page, &width, &height);
    // Written as a negated "all good" test so that NaN is refused too, since every comparison with
    // NaN is false.
    if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height) && width < 1e6 &&
          height < 1e6))
        return fail("The PDF document's page has no size.");
    // renderBitmap works from size_, so it must be set before the call below.
    picture->size_ = {static_cast<float>(width), static_cast<float>(height)};
    std::string reason;
    picture->bitmap_ = picture->renderBitmap(data->span(), &reason);
    if (!picture->bitmap_) return fail("The PDF document's page " + reason + ".");
    return picture;
}

// The one rendering a page may take longer than it should runs first, in a
// helper program under a bound: a page that renders within it draws in about
// that time again, as vectors or into the bitmap kept here.
ns::Ref<ns::Image> ZNRPDFPicture::renderBitmap(std::span<const std::uint8_t> pdf, std::string* error) const {
    // A page of any size costs at most a bounded bitmap.
    constexpr float longestSide = 2048;
    // A page of 612 by 792 points keeps scale 1 and gives 612 by 792 pixels; one of 4096 by 1000
    // gets scale 0.5 and gives 2048 by 500.
    float scale = std::min(1.0f, longestSide / std::max(size_.width, size_.height));
    int wide = std::max(1, static_cast<int>(std::ceil(size_.width * scale)));
    int high = std::max(1, static_cast<int>(std::ceil(size_.height * scale)));
    // Cairo answers -1 for a width it cannot handle, which the test below turns into a refusal.
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, wide);
    ns::Ref<ns::GraphicsContext> context = ns::GraphicsContext::contextWithPixelSize(wide, high);
    if (!context || stride <= 0) {
        if (error) *error = "is too large to draw";
        return nullptr;
    }
    // The surface wraps the pixels without copying them, so it is painted and destroyed before
    // this callback returns.
    auto keep = [&](std::span<const std::uint8_t> pixels) {
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            const_cast<std::uint8_t*>(pixels.data()), CAIRO_FORMAT_ARGB32, wide, high, stride);
        context->paint([&](cairo_t* cr) {
            // The rows run down from the page's top, as the bitmap's do.
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, surface, 0, 0);
            cairo_paint(cr);
        });
        cairo_surface_destroy(surface);
    };
    std::string reason;
    ZNRBoundedWork::Limits limits;
    limits.seconds = renderingSeconds();
    if (!ZNRBoundedWork::run(ZNRBoundedWork::helperProgram(pdfRendererProgram),
                             {std::to_string(wide), std::to_string(high), std::to_string(stride)}, pdf,
                             static_cast<std::size_t>(stride) * high, keep, limits, &reason)) {
        // The pieces join into one sentence: pictureWithData puts "The PDF document's page " in
        // front of this text.
        if (error) *error = "cannot be drawn: it " + reason;
        return nullptr;
    }
    // The image is sized in points, not pixels, so a page scaled down to 2048 pixels still reports
    // its full size.
    auto image = ns::make<ns::Image>(size_);
    image->addRepresentation(context->bitmapImageRep().get());
    return image;
}

void ZNRPDFPicture::drawInRect(ns::Rect rect) const {
    ns::GraphicsContext* context = ns::GraphicsContext::currentContext();
    // An empty rectangle would also give a zero scale below, a matrix cairo rejects.
    if (!context || rect.size.width <= 0 || rect.size.height <= 0) return;
    if (context->logsOperations()) context->logOperation("drawPDF", {ns::StringFromRect(rect)});
    auto* page = static_cast<PopplerPage*>(page_);
    const ns::Size size = size_;
    context->paint([&](cairo_t* cr) {
        // The page's rows run down from its top; user space runs up.
        cairo_save(cr);
        // cairo_save does not set the current path aside, so leftovers from earlier drawing would
        // otherwise join the clip.
        cairo_new_path(cr);
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_clip(cr);
        // For a 612 by 792 page in a rectangle at (10, 20) of 306 by 396, the origin moves to (10,
        // 416) and the scale is 0.5 by -0.5, so the page's far corner lands at (316, 20).
        cairo_translate(cr, rect.origin.x, rect.origin.y + rect.size.height);
        cairo_scale(cr, rect.size.width / size.width, -rect.size.height / size.height);
        PopplerLibrary::shared(nullptr)->pageRender(page, cr);
        cairo_restore(cr);
    });
}

ns::Ref<ns::Image> ZNRPDFPicture::bitmapImage() const {
    return bitmap_;
}
