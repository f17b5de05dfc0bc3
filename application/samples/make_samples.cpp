// Writes the application's sample documents into the given folder: the
// welcome document and a two-page sample, each with a few rectangles that
// draw: a graphic without styles shows nothing on screen or paper.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "appkit/Color.h"

#include "ReportSample.h"

#include <iostream>
#include <string>

namespace {

// A tinted fill under a dark outline, the hue turning from one rectangle to the next.
std::vector<ns::Ref<ZNRGraphicStyle>> visibleStyles(int index) {
    double hue = 0.08 + 0.27 * index;
    hue -= static_cast<int>(hue);
    return {
        ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedHue(hue, 0.45, 0.95, 1).get()),
        ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(ns::Color::colorWithCalibratedWhite(0.15, 1).get(),
                                                         2, nullptr)};
}

bool writeSample(const std::string& path, const std::string& description, int pages, int rectangles) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    document->setDocumentDescription(description);
    for (int p = 1; p < pages; ++p) document->addPage();
    for (const auto& page : document->pages())
        for (int r = 0; r < rectangles; ++r) {
            ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
            rectangle->setBounds(ns::Rect{{72.0f + 40.0f * r, 72.0f + 30.0f * r}, {120, 80}});
            rectangle->setStyles(visibleStyles(r));
            page->addGraphic(rectangle.get());
        }
    std::string error;
    if (ZNRDocumentPackage::write(document.get(), path, &error)) return true;
    std::cerr << "make_samples: " << error << "\n";
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_samples FOLDER\n";
        return 2;
    }
    std::string folder = argv[1];
    bool written = writeSample(folder + "/Welcome.qvdoc", "Welcome to Quivera", 1, 3) &&
                   writeSample(folder + "/Poster.qvdoc", "A two-page poster", 2, 2);
    std::string error;
    if (written && !writeReportSample(folder + "/Report.qvdoc", &error)) {
        std::cerr << "make_samples: " << error << "\n";
        written = false;
    }
    return written ? 0 : 1;
}
