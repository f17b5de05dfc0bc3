// Renders the first page of the PDF document it is given into the shared
// bitmap, under the bound ZNRBoundedWork::run set on it (see
// QuiveraEngine/resources/ZNRPDFPicture.cpp). Arguments after the bound's:
// the bitmap's width, height and bytes per row. Exits 0 when the page drew.
#include "QuiveraPDFRenderer/PopplerLibrary.h"
#include "QuiveraPDFRenderer/BoundedWorkChild.h"

#include <cairo.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

bool render(const ZNRBoundedWorkChild::Work& work) {
    if (work.arguments.size() != 3) return false;
    const int wide = std::atoi(work.arguments[0].c_str());
    const int high = std::atoi(work.arguments[1].c_str());
    const int stride = std::atoi(work.arguments[2].c_str());
    if (wide <= 0 || high <= 0 || stride < wide * 4 ||
        static_cast<std::size_t>(stride) * static_cast<std::size_t>(high) > work.output.size())
        return false;
    const PopplerLibrary* poppler = PopplerLibrary::shared(nullptr);
    if (!poppler) return false;
    GBytes* bytes = g_bytes_new_static(work.input.data(), work.input.size());
    PopplerDocument* document = poppler->documentNewFromBytes(bytes, nullptr, nullptr);
    g_bytes_unref(bytes);
    if (!document || poppler->documentGetNPages(document) < 1) return false;
    PopplerPage* page = poppler->documentGetPage(document, 0);
    if (!page) return false;
    double width = 0, height = 0;
    poppler->pageGetSize(page, &width, &height);
    if (!(width > 0 && height > 0)) return false;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(work.output.data(), CAIRO_FORMAT_ARGB32, wide, high, stride);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, wide / width, high / height);
    poppler->pageRender(page, cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return drawn;
}

} // namespace

int main(int argc, char** argv) {
    ZNRBoundedWorkChild::Work work;
    if (!ZNRBoundedWorkChild::begin(argc, argv, &work)) return 2;
    // Nothing of the process (poppler's caches, leak checks) is worth a clean exit.
    ::_exit(render(work) ? 0 : 1);
}
