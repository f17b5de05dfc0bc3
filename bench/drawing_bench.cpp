// A print merge draws pages of mixed graphics to PDF. This renders one letter
// page of 50 graphics (filled and stroked paths, linear and radial blends,
// shadowed shapes, text runs, an image) through the drawing layer, and the
// same page through bare cairo and pango calls, so the layer's cost over
// cairo shows as the ratio of the two pages-per-second figures.
#include "appkit/AttributeNames.h"
#include "appkit/BezierPath.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/Gradient.h"
#include "appkit/Image.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/Shadow.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Page size in points, at 72 to the inch: 612 x 792 is 8.5 x 11 inches. Both renderings use these
// same constants, so a change here keeps the two pages comparable.
constexpr double pageWidth = 612, pageHeight = 792;
// Exactly fills the 5 x 10 grid of cell(); a larger count would put rows above the top of the
// page. Indexes 0 to 48 cycle through five kinds of graphic and 49 is the image, which gives ten
// each of kinds 0 to 3 and nine text runs.
constexpr int graphicsPerPage = 50;
constexpr int imageSide = 64;
// 37 ASCII characters, so character ranges in the layer and byte offsets in pango agree. Both
// attribute tables are tied to this wording: change it and the ranges at 0, 14 and 20 must follow.
constexpr const char* words = "Dear customer, your order has shipped";

// Each graphic's cell on a 5 x 10 grid, in unflipped page coordinates.
ns::Rect cell(int i) {
    // A cell is 122.4 x 79.2 points with 8 points left free on each side. Index 7 is column 2, row
    // 1, so its rectangle starts at (252.8, 87.2) and measures 106.4 x 63.2.
    double w = pageWidth / 5, h = pageHeight / 10;
    return ns::MakeRect(static_cast<float>((i % 5) * w + 8), static_cast<float>((i / 5) * h + 8),
                        static_cast<float>(w - 16), static_cast<float>(h - 16));
}

std::vector<std::uint8_t> imagePixels() {
    std::vector<std::uint8_t> rgba(imageSide * imageSide * 4);
    for (int y = 0; y < imageSide; ++y)
        for (int x = 0; x < imageSide; ++x) {
            std::uint8_t* p = &rgba[(y * imageSide + x) * 4];
            // Red rises with x and green with y, up to 63 * 4 = 252, which still fits a byte; an
            // imageSide above 64 would wrap. Alpha is full, so premultiplied and plain colours are
            // the same bytes and both renderings can use them without conversion.
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 4);
            p[2] = 128;
            p[3] = 255;
        }
    return rgba;
}

// --- through the layer ---------------------------------------------------

struct LayerPage {
    ns::Ref<ns::Gradient> linear = ns::Gradient::gradientWithStartingColor(
        ns::Color::colorWithCalibratedRed(0.9, 0.2, 0.1, 1).get(), ns::Color::colorWithCalibratedRed(0.1, 0.2, 0.9, 1).get());
    ns::Ref<ns::Gradient> radial = ns::Gradient::gradientWithStartingColor(ns::Color::whiteColor().get(),
                                                                         ns::Color::darkGrayColor().get());
    ns::Ref<ns::Shadow> shadow = ns::make<ns::Shadow>();
    ns::Ref<ns::AttributedString> text;
    ns::Ref<ns::Image> image = ns::make<ns::Image>();

    // Runs once, before timing starts, so the cost of building the text, shadow and image stays
    // out of the figure for drawing a page.
    LayerPage() {
        shadow->setShadowOffset({3, -3});
        shadow->setShadowBlurRadius(4);
        auto run = ns::MutableAttributedString::with(words);
        run->addAttribute(ns::NSFontAttributeName, ns::Font::fontWithNameSize("Helvetica", 11).get(), {0, 14});
        // Ranges are location and length: {14, 23} runs to the end at 37, and {20, 5} below
        // colours the word "order" inside it while leaving its font alone.
        run->addAttribute(ns::NSFontAttributeName, ns::Font::fontWithNameSize("Times-Bold", 12).get(), {14, 23});
        run->addAttribute(ns::NSForegroundColorAttributeName, ns::Color::redColor().get(), {20, 5});
        text = ns::Ref<ns::AttributedString>(run.get());
        auto rep = ns::make<ns::BitmapImageRep>(imageSide, imageSide, 8, 4, true, false, "NSCalibratedRGBColorSpace",
                                                imageSide * 4, 32);
        std::vector<std::uint8_t> pixels = imagePixels();
        // One copy is enough because the rep was made with imageSide * 4 = 256 bytes a row, the
        // same unpadded layout as the pixel vector.
        std::memcpy(rep->bitmapData(), pixels.data(), pixels.size());
        image->addRepresentation(rep.get());
    }

    // Drawn as a user of the layer would: no clipping beyond the page's own.
    void draw() const {
        for (int i = 0; i < graphicsPerPage; ++i) {
            ns::Rect r = cell(i);
            if (i == graphicsPerPage - 1) {
                image->drawInRect(r, {}, ns::CompositeSourceOver, 1);
                continue;
            }
            switch (i % 5) {
            case 0: {
                auto path = ns::BezierPath::bezierPathWithRoundedRect(r, 8, 8);
                ns::Color::colorWithCalibratedRed(0.8, 0.9, 1, 1)->setFill();
                path->fill();
                auto curve = ns::BezierPath::bezierPath();
                curve->moveToPoint(r.origin);
                // The end point comes first here, then the two control points; cairo_curve_to
                // takes the same three points with the end point last.
                curve->curveToPoint({ns::MaxX(r), ns::MaxY(r)}, {ns::MidX(r), ns::MaxY(r) + 20}, {ns::MidX(r), r.origin.y - 20});
                curve->setLineWidth(2);
                ns::Color::blackColor()->setStroke();
                curve->stroke();
                break;
            }
            case 1: linear->drawInRect(r, 30); break;
            case 2: radial->drawInBezierPathRelativeCenterPosition(ns::BezierPath::bezierPathWithOvalInRect(r).get(), {0, 0}); break;
            case 3: {
                // Saving and restoring the state confines the shadow to this oval. Without the
                // pair it would also fall under the graphics drawn after it.
                ns::GraphicsContext::saveGraphicsState();
                shadow->set();
                ns::Color::colorWithCalibratedRed(0.2, 0.6, 0.3, 1)->setFill();
                ns::BezierPath::bezierPathWithOvalInRect(ns::InsetRect(r, 6, 6))->fill();
                ns::GraphicsContext::restoreGraphicsState();
                break;
            }
            case 4: text->drawAtPoint(r.origin); break;
            }
        }
    }
};

void BM_LayerPage(benchmark::State& state) {
    LayerPage page;
    for (auto _ : state) {
        auto context = ns::GraphicsContext::contextForPDFData({static_cast<float>(pageWidth), static_cast<float>(pageHeight)});
        ns::GraphicsContext::setCurrentContext(context.get());
        page.draw();
        // Asking for the PDF data inside the loop puts finishing the document into the timed work,
        // as cairo_surface_finish does in the bare version.
        benchmark::DoNotOptimize(context->pdfData());
        ns::GraphicsContext::setCurrentContext(nullptr);
    }
    // One iteration is one page, so the reported items per second read directly as pages per
    // second.
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("pages");
}
BENCHMARK(BM_LayerPage)->Unit(benchmark::kMillisecond);

// --- through bare cairo and pango ----------------------------------------

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    // Cairo may call this many times for one document, so each chunk is added at the end. The
    // vector passed as closure must live until the surface is finished.
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Three box passes each way over an A8 surface, as drawn shadows are blurred.
void blur(cairo_surface_t* surface, int radius) {
    // Cairo must complete pending drawing before the pixels are touched directly, and must be told
    // afterwards that they changed, hence the flush here and the mark_dirty at the end.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> line(static_cast<std::size_t>(std::max(w, h)));
    // One routine serves both directions: count lines of length pixels, with step bytes between
    // pixels and pitch bytes between lines. Each line is copied first because the results
    // overwrite the source that later averages still need.
    auto pass = [&](int count, int length, int step, int pitch) {
        for (int n = 0; n < count; ++n) {
            unsigned char* p = data + n * pitch;
            for (int i = 0; i < length; ++i) line[i] = p[i * step];
            int sum = 0, window = 2 * radius + 1;
            // Sets up the window centred on pixel 0, counting places beyond the line as zero. With
            // radius 2, a lone 255 at index 2 of a longer line becomes 255 / 5 = 51 at indexes 0
            // to 4.
            for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? line[i] : 0;
            for (int i = 0; i < length; ++i) {
                p[i * step] = static_cast<unsigned char>(sum / window);
                // Slides the window instead of summing it afresh, so the cost per pixel does not
                // depend on the radius. With radius 2, after pixel 3 is written, index 1 leaves
                // and index 6 enters.
                int out = i - radius, in = i + radius + 1;
                sum += (in < length ? line[in] : 0) - (out >= 0 ? line[out] : 0);
            }
        }
    };
    // Repeated box averages approach a Gaussian. Rows step by 1 byte and columns by the stride,
    // which may be wider than the surface.
    for (int k = 0; k < 3; ++k) {
        pass(h, w, 1, stride);
        pass(w, h, stride, 1);
    }
    cairo_surface_mark_dirty(surface);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Starts without a current point; otherwise cairo_arc would draw a line from wherever the last
    // path operation ended, such as the cairo_move_to of a text run. The arcs are joined by
    // straight edges and closing adds the last one.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void oval(cairo_t* cr, double x, double y, double w, double h) {
    // A unit circle is stretched to the rectangle. Restoring brings back the transform but keeps
    // the path, which cairo does not hold in the saved state. The caller must start with an empty
    // path, or the arc is joined to the old point.
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// One pango context for every page, as a careful caller keeps it, updated to
// each cairo context's transform before a layout is made in it.
void drawBarePage(cairo_t* cr, cairo_surface_t* image, PangoContext* pango, PangoFontDescription* sans,
                  PangoFontDescription* serif) {
    // The platform's coordinates: origin bottom left, y up.
    cairo_translate(cr, 0, pageHeight);
    // Together with the translation this maps y to 792 - y, so the bottom of cell 0 at y = 8 lands
    // 784 points below the top edge.
    cairo_scale(cr, 1, -1);
    for (int i = 0; i < graphicsPerPage; ++i) {
        ns::Rect r = cell(i);
        double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
        if (i == graphicsPerPage - 1) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // Scales one image pixel to its share of the cell, 106.4 / 64 = 1.6625 points across,
            // so the source can be painted unscaled at the origin.
            cairo_scale(cr, w / imageSide, h / imageSide);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            continue;
        }
        switch (i % 5) {
        case 0:
            roundedRect(cr, x, y, w, h, 8);
            cairo_set_source_rgb(cr, 0.8, 0.9, 1);
            cairo_fill(cr);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + w / 2, y + h + 20, x + w / 2, y - 20, x + w, y + h);
            cairo_set_line_width(cr, 2);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_stroke(cr);
            break;
        case 1: {
            double angle = 30 * M_PI / 180, cx = x + w / 2, cy = y + h / 2;
            // Half the box's extent along the gradient direction, so the end colours fall exactly
            // on two opposite corners. For a 106.4 x 63.2 cell at 30 degrees it is (92.1 + 31.6) /
            // 2, about 61.9.
            double half = (std::fabs(w * std::cos(angle)) + std::fabs(h * std::sin(angle))) / 2;
            cairo_pattern_t* p = cairo_pattern_create_linear(cx - half * std::cos(angle), cy - half * std::sin(angle),
                                                             cx + half * std::cos(angle), cy + half * std::sin(angle));
            cairo_pattern_add_color_stop_rgb(p, 0, 0.9, 0.2, 0.1);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.1, 0.2, 0.9);
            cairo_rectangle(cr, x, y, w, h);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            break;
        }
        case 2: {
            // The radius reaches the cell's corners, about 61.9 points, while the oval ends at
            // 53.2, so the clipped drawing stops at about 86 % of the way to the dark grey.
            double cx = x + w / 2, cy = y + h / 2, radius = std::hypot(w / 2, h / 2);
            cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
            cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
            cairo_pattern_add_color_stop_rgb(p, 1, 1.0 / 3, 1.0 / 3, 1.0 / 3);
            cairo_save(cr);
            oval(cr, x, y, w, h);
            cairo_clip(cr);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_pattern_destroy(p);
            break;
        }
        case 3: {
            // The shadow: the shape's alpha, blurred, offset, under the shape.
            double ox = x + 6, oy = y + 6, ow = w - 12, oh = h - 12;
            // The padding leaves room for the blur to spread, and the extra 2 covers the fraction
            // lost in the casts: an oval 94.4 wide gets a mask of 94 + 10 + 2 = 106 pixels.
            int pad = 5, mw = static_cast<int>(ow) + 2 * pad + 2, mh = static_cast<int>(oh) + 2 * pad + 2;
            cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, mw, mh);
            cairo_t* m = cairo_create(mask);
            oval(m, pad, pad, ow, oh);
            cairo_fill(m);
            cairo_destroy(m);
            blur(mask, 2);
            cairo_save(cr);
            cairo_set_source_rgba(cr, 0, 0, 0, 1.0 / 3);
            // Taking off pad lines the oval in the mask up with the real one; the 3 and -3 are the
            // layer's shadow offset. The oval itself is filled afterwards, so it covers the
            // shadow's middle.
            cairo_mask_surface(cr, mask, ox - pad + 3, oy - pad - 3);
            cairo_restore(cr);
            cairo_surface_destroy(mask);
            oval(cr, ox, oy, ow, oh);
            cairo_set_source_rgb(cr, 0.2, 0.6, 0.3);
            cairo_fill(cr);
            break;
        }
        case 4: {
            PangoLayout* layout = pango_layout_new(pango);
            pango_layout_set_text(layout, words, -1);
            PangoAttrList* list = pango_attr_list_new();
            PangoAttribute* a = pango_attr_font_desc_new(sans);
            // Pango takes start and end byte offsets, not lengths, so 14 to 37 here is {14, 23} in
            // the layer. Inserting hands each attribute to the list, which is why none is freed
            // here.
            a->start_index = 0, a->end_index = 14;
            pango_attr_list_insert(list, a);
            a = pango_attr_font_desc_new(serif);
            a->start_index = 14, a->end_index = 37;
            pango_attr_list_insert(list, a);
            a = pango_attr_foreground_new(65535, 0, 0);
            a->start_index = 20, a->end_index = 25;
            pango_attr_list_insert(list, a);
            pango_layout_set_attributes(layout, list);
            pango_attr_list_unref(list);
            int width, height;
            pango_layout_get_size(layout, &width, &height);
            cairo_save(cr);
            // Pango lays text downwards from its top, while the page's y runs up. Moving to the
            // top of the text and flipping again keeps the letters upright, with the layout's
            // bottom edge at the cell's origin.
            cairo_translate(cr, x, y + static_cast<double>(height) / PANGO_SCALE);
            cairo_scale(cr, 1, -1);
            pango_cairo_update_context(cr, pango);
            // A layout caches its measurements, so it must be told that the context took on a new
            // transform before it is shown.
            pango_layout_context_changed(layout);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, 0, 0);
            pango_cairo_show_layout(cr, layout);
            cairo_restore(cr);
            g_object_unref(layout);
            break;
        }
        }
    }
}

void BM_BareCairoPage(benchmark::State& state) {
    std::vector<std::uint8_t> rgba = imagePixels();
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, imageSide, imageSide);
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < imageSide; ++y)
        for (int x = 0; x < imageSide; ++x) {
            const std::uint8_t* p = &rgba[(y * imageSide + x) * 4];
            // The stride is in bytes, so the row is found before the cast and x then counts whole
            // pixels. ARGB32 is a native-endian word: the pixel at x = 1, y = 2 becomes
            // 0xff040880.
            auto* out = reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
            *out = 0xff000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        }
    cairo_surface_mark_dirty(image);
    PangoFontDescription* sans = pango_font_description_from_string("DejaVu Sans");
    // An absolute size is in device units, not points scaled by a font resolution, so 11 means 11
    // units of the page.
    pango_font_description_set_absolute_size(sans, 11 * PANGO_SCALE);
    PangoFontDescription* serif = pango_font_description_from_string("DejaVu Serif Bold");
    pango_font_description_set_absolute_size(serif, 12 * PANGO_SCALE);
    PangoContext* pango = pango_font_map_create_context(pango_cairo_font_map_get_default());
    for (auto _ : state) {
        std::vector<unsigned char> bytes;
        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, pageWidth, pageHeight);
        cairo_t* cr = cairo_create(surface);
        drawBarePage(cr, image, pango, sans, serif);
        cairo_destroy(cr);
        // Finishing writes the rest of the PDF through appendBytes, so it must come before the
        // bytes are read and while the vector still exists.
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        benchmark::DoNotOptimize(bytes.data());
    }
    g_object_unref(pango);
    pango_font_description_free(sans);
    pango_font_description_free(serif);
    cairo_surface_destroy(image);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("pages");
}
BENCHMARK(BM_BareCairoPage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
