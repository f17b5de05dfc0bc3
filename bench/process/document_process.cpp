// Saves or opens one document package, or writes or reads its archive's
// objects as a plain binary property list, once, as a whole process, for
// bench/whole_process.py. Prints the resident MiB when the step began, the
// resident MiB the document holds (what the process grew by while building or
// opening it) and the seconds the step itself took (the first, cold run of it
// in this process).
//
//     document_process save PACKAGE GRAPHICS   build a document of GRAPHICS graphics, then save it
//     document_process open PACKAGE            open the package
//     document_process plist-write ARCHIVE     read ARCHIVE as a property list, then write it as binary
//     document_process plist-read ARCHIVE      read ARCHIVE as a property list
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"

#include "foundation/files/RegularFile.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"

#include <chrono>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace ns;

namespace {

constexpr int graphicsPerPage = 50;

// Rectangles, ovals and plain rectangles with a fill and a line style each.
Ref<ZNRDocument> documentOf(int graphics) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    document->undoManager()->disableUndoRegistration();
    const char* classes[] = {"ZNRRectangle", "ZNROval", "ZNRPlainRectangle"};
    ZNRPage* page = document->firstPage();
    for (int g = 0; g < graphics; ++g) {
        int onPage = g % graphicsPerPage;
        if (g > 0 && onPage == 0) page = document->addPage();
        auto graphic = dynamicCast<ZNRGraphic>(Class::named(classes[g % 3])->createInstance());
        graphic->setBounds({{float(onPage % 10) * 50, float(onPage / 10) * 60}, {40, 30 + float(g % 7)}});
        graphic->setStyles(
            {dynamicCast<ZNRGraphicStyle>(ZNRGraphicFillStyle::classObject()->createInstance()),
             dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance())});
        page->addGraphic(graphic.get());
    }
    document->undoManager()->enableUndoRegistration();
    return document;
}

template <class Step> double timed(Step&& step) {
    auto begin = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

Ref<Object> readArchive(const char* path) {
    std::string reason;
    auto bytes = readRegularFile(path, {}, &reason);
    if (!bytes) raise(NSInvalidArgumentException, "cannot read %s: %@", path, reason);
    return PropertyListSerialization::propertyListWithData(*bytes);
}

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096 / (1 << 20);
}

int usage() {
    std::fprintf(stderr, "usage: document_process save PACKAGE GRAPHICS | open PACKAGE | plist-write ARCHIVE "
                         "| plist-read ARCHIVE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string_view mode = argv[1];
    std::string error;
    double seconds = 0;
    double held = 0;
    const double startingMiB = residentMiB();
    double residentBeforeStep = startingMiB;
    try {
        if (mode == "save" && argc == 4) {
            Ref<ZNRDocument> document = documentOf(std::atoi(argv[3]));
            residentBeforeStep = residentMiB();
            held = residentBeforeStep - startingMiB;
            bool saved = false;
            seconds = timed([&] { saved = ZNRDocumentPackage::write(document.get(), argv[2], &error); });
            if (!saved) raise(NSInvalidArgumentException, "cannot save: %@", error);
        } else if (mode == "open" && argc == 3) {
            Ref<ZNRDocument> document = make<ZNRDocument>();
            bool opened = false;
            seconds = timed([&] { opened = ZNRDocumentPackage::read(document.get(), argv[2], &error); });
            if (!opened) raise(NSInvalidArgumentException, "cannot open: %@", error);
            held = residentMiB() - startingMiB;
        } else if (mode == "plist-write" && argc == 3) {
            Ref<Object> plist = readArchive(argv[2]);
            Ref<Data> written;
            seconds = timed([&] {
                written =
                    PropertyListSerialization::dataWithPropertyList(plist.get(), PropertyListFormat::Binary);
            });
        } else if (mode == "plist-read" && argc == 3) {
            Ref<Object> plist;
            seconds = timed([&] { plist = readArchive(argv[2]); });
        } else {
            return usage();
        }
    } catch (const Exception& exception) {
        std::fprintf(stderr, "document_process: %s\n", exception.reason().c_str());
        return 1;
    }
    std::printf("%.1f %.1f %.6f\n", residentBeforeStep, held, seconds);
    // As an application that quits: the system takes the memory back whole.
    std::fflush(stdout);
    std::quick_exit(0);
}
