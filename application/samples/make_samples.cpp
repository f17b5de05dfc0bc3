// Writes the application's sample documents into the given folder: the
// welcome document and a two-page sample, each with a few rectangles.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include <iostream>
#include <string>

namespace {

bool writeSample(const std::string& path, const std::string& description, int pages, int rectangles) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    document->setDocumentDescription(description);
    for (int p = 1; p < pages; ++p) document->addPage();
    for (const auto& page : document->pages())
        for (int r = 0; r < rectangles; ++r) {
            ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
            rectangle->setBounds(ns::Rect{{72.0f + 40.0f * r, 72.0f + 30.0f * r}, {120, 80}});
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
    return written ? 0 : 1;
}
