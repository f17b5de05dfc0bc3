// Opening and saving a document package of 200 pages holding 10,000
// graphics (rectangles, ovals and plain rectangles with a fill and a line
// style each, a tenth of them grouped in pairs).
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"

#include "foundation/files/FileManager.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"
#include "foundation/text/String.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace ns;

namespace {

constexpr int pages = 200;
constexpr int graphicsPerPage = 50;

Ref<ZNRDocument> bigDocument() {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    // Off while the document is built, so that the 10,000 additions are not recorded for undo, and
    // on again before the document is handed out.
    document->undoManager()->disableUndoRegistration();
    const char* classes[] = {"ZNRRectangle", "ZNROval", "ZNRPlainRectangle"};
    for (int p = 0; p < pages; ++p) {
        // A new document already has its first page, so only the other 199 are added.
        ZNRPage* page = p == 0 ? document->firstPage() : document->addPage();
        for (int g = 0; g < graphicsPerPage; ++g) {
            Class* cls = Class::named(classes[g % 3]);
            auto graphic = dynamicCast<ZNRGraphic>(cls->createInstance());
            // Ten across and five down. Graphic 23 stands at x = 150, y = 120 and is 30 + 23 % 7 =
            // 32 high, so the sizes vary a little.
            graphic->setBounds({{float(g % 10) * 50, float(g / 10) * 60}, {40, 30 + float(g % 7)}});
            graphic->setStyles({dynamicCast<ZNRGraphicStyle>(ZNRGraphicFillStyle::classObject()->createInstance()),
                                dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance())});
            page->addGraphic(graphic.get());
        }
        // Kept in a local list, so that the indices below go on naming the same graphics while the
        // grouping changes the page.
        ZNRGraphicList all = page->selectedLayer()->graphics();
        // Takes the pairs 0 and 1 up to 8 and 9, which makes five groups on each page.
        for (int g = 0; g + 1 < 10; g += 2) page->groupGraphics({all[g], all[g + 1]});
    }
    document->undoManager()->enableUndoRegistration();
    return document;
}

std::string packagePath(const char* name) {
    return path::appendingComponent(temporaryDirectory(), name);
}

void SaveDocument(benchmark::State& state) {
    Ref<ZNRDocument> document = bigDocument();
    std::string path = packagePath("bench-save.qvdoc");
    std::string error;
    for (auto _ : state) {
        // The path stays the same, so from the second pass on the package is written over the one
        // before.
        if (!ZNRDocumentPackage::write(document.get(), path, &error)) state.SkipWithError(error.c_str());
    }
    FileManager::defaultManager()->removeItemAtPath(path);
}
BENCHMARK(SaveDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenDocument(benchmark::State& state) {
    Ref<ZNRDocument> document = bigDocument();
    std::string path = packagePath("bench-open.qvdoc");
    std::string error;
    // The package is written once ahead of the loop, so the passes time reading alone.
    if (!ZNRDocumentPackage::write(document.get(), path, &error)) state.SkipWithError(error.c_str());
    for (auto _ : state) {
        // A new document for each pass, so that no pass reads into one already filled.
        Ref<ZNRDocument> opened = make<ZNRDocument>();
        if (!ZNRDocumentPackage::read(opened.get(), path, &error)) state.SkipWithError(error.c_str());
        // Guards the figure: a read that reports success but brings back fewer pages would look
        // fast.
        if (opened->numberOfPages() != pages) state.SkipWithError("pages lost");
        benchmark::DoNotOptimize(opened.get());
    }
    FileManager::defaultManager()->removeItemAtPath(path);
}
BENCHMARK(OpenDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
