// Merge print of a music library of 10,000 tracks (by default) through a
// table made for its master report group as a dropped group makes it (name,
// artist and album), into a PDF; beside merge_print_bench's merge of the same
// number of records, run as a child process in the same run.
//   track_table_merge_bench [tracks]
#include "QuiveraUIReporting/DragHandlers/ZNRDocument+ZNRMakeTable.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngineDataResources/ZNRDataResource.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRPrintMerge.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Application.h"
#include "appkit/Window.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace ns;

namespace {

namespace fs = std::filesystem;

// Writes the library with ids from 1 to tracks and a closing empty playlist array. Artists and
// albums repeat by remainder: track 400 gets Artist 12 (400 % 97), Album 69 (400 % 331) and a
// total time of 180400, so the default 10,000 tracks share 97 artists and 331 albums.
void writeLibrary(const fs::path& path, std::size_t tracks) {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Application Version</key><string>4.9</string><key>Tracks</key><dict>";
    for (std::size_t id = 1; id <= tracks; ++id)
        out << "<key>" << id << "</key><dict><key>Track ID</key><integer>" << id
            << "</integer><key>Name</key><string>Track number " << id << "</string><key>Artist</key><string>Artist "
            << id % 97 << "</string><key>Album</key><string>Album " << id % 331
            << "</string><key>Total Time</key><integer>" << 180000 + id % 60000 << "</integer></dict>";
    // The stream is closed when it goes out of scope here, so the file is complete before main
    // hands its path to the document.
    out << "</dict><key>Playlists</key><array></array></dict></plist>\n";
}

// A steady clock does not jump when the system time is set, so the difference stays a true
// duration.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// merge_print_bench's engine seconds for `records`, read from its table ("records engine pg/s ...").
double referenceSeconds(const fs::path& self, std::size_t records) {
    // The other benchmark is taken from the folder of this program. That needs a path with a
    // folder in it: for a bare program name parent_path() is empty and the shell would search PATH
    // instead.
    std::string command = (self.parent_path() / "merge_print_bench").string() + " " + std::to_string(records);
    FILE* pipe = popen(command.c_str(), "r");
    // Zero stands for "no reference" here and when no row matches; main then prints a ratio of
    // 0.00 instead of dividing by it.
    if (!pipe) return 0;
    char line[512];
    double seconds = 0;
    while (std::fgets(line, sizeof line, pipe)) {
        std::size_t shown = 0;
        double pagesPerSecond = 0;
        // Heading lines fail to parse as two numbers and rows for another record count are passed
        // over. One page is counted per record, so a row "10000 2500" gives 10000 / 2500 = 4
        // seconds.
        if (std::sscanf(line, "%zu %lf", &shown, &pagesPerSecond) == 2 && shown == records && pagesPerSecond > 0)
            seconds = records / pagesPerSecond;
    }
    // Waits for the child to end; its exit status is not looked at.
    pclose(pipe);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t tracks = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
    const fs::path self = fs::absolute(argv[0]);
    // The process id keeps the files of two runs at the same time apart.
    const fs::path folder = fs::temp_directory_path() / ("track-table-merge-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path library = folder / "iTunes Music Library.xml", pdf = folder / "tracks.pdf";
    writeLibrary(library, tracks);

    Bundle* bundle = Bundle::bundleWithPath(QUIVERA_ITUNES_RESOURCE_BUNDLE);
    std::string error;
    if (!bundle || !bundle->load(&error)) {
        std::fprintf(stderr, "cannot load the music library resource: %s\n", error.c_str());
        return 1;
    }
    ZNRPlugin::addPluginClass(bundle->principalClass());
    Application::sharedApplication();
    // Must come before the document view is made: the cast of its first page view below expects
    // this class.
    ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
    Ref<ZNRDocument> document = make<ZNRDocument>();
    document->undoManager()->disableUndoRegistration();
    // The class comes from the bundle loaded above and is reached by its name alone, so this
    // lookup cannot move before the load.
    auto* kind = metaclassCast<ZNRDataResource>(Class::named("ZNRiTunesLibraryResource"));
    document->acceptResourcesOfClass(kind);
    document->resourceWithNameOfTypeCreate(library.string(), kind->resourceTypeKey(), true, true);
    auto group = dynamicCast<ZNRBaseReportGroup>(Class::named(kind->reportGroupClassName())->createInstance());
    group->setName("Tracks");
    group->setEntityName("Track");
    ZNRDocumentAddReportGroup(document.get(), group.get());
    // The same entity as the group's, so that the merge runs over the tracks the table's tokens
    // belong to.
    ZNRDocumentSetMasterEntityName(document.get(), "Track");

    Ref<Window> window = Window::withContentRect({{0, 0}, {900, 1000}}, TitledWindowMask);
    Ref<ZNRDocumentView> documentView = ZNRDocumentView::documentViewWithDocument(document.get(), true);
    window->contentView()->addSubview(documentView.get());
    auto* view = dynamicCast<ZNRPageEditorView>(documentView->pageViews().at(0).get());
    // Takes the first three standard tokens, the columns of the table; the group must offer at
    // least three, as the iterator range is not checked.
    std::vector<Ref<ZNRMergeToken>> all = group->standardMergeTokens(), chosen(all.begin(), all.begin() + 3);
    auto tableStart = std::chrono::steady_clock::now();
    ZNRTable* table = ZNRDocumentMakeTableWithTokens(document.get(), {300, 740}, view, group.get(), chosen);
    const double tableSeconds = secondsSince(tableStart);
    if (!table) {
        std::fprintf(stderr, "no table was made\n");
        return 1;
    }

    // The clock starts after the table exists, so its making is timed apart from the merge.
    auto start = std::chrono::steady_clock::now();
    ZNRMergePrinter::Result result = ZNRDocumentPrintMergedWithParametersToPath(
        document.get(), ZNRMergePrintParameters::parameters().get(), pdf.string(), &error);
    const double mergeSeconds = secondsSince(start);
    if (result != ZNRMergePrinter::Result::printed) {
        std::fprintf(stderr, "merge failed: %s\n", error.c_str());
        return 1;
    }
    // Run only after the merge time is taken, so the child process does not compete with it for
    // the processor.
    const double reference = referenceSeconds(self, tracks);
    std::printf("table of 3 columns made in %.3f ms\n", tableSeconds * 1000);
    // Megabytes are of 1,000,000 bytes. A ratio above 1 means the table merge was the slower: 6 s
    // beside 4 s prints 1.50.
    std::printf("%zu tracks through the table: %.3f s (%.1f MB of PDF); merge_print_bench, %zu records: %.3f s; ratio %.2f\n",
                tracks, mergeSeconds, fs::file_size(pdf) / 1e6, tracks, reference,
                reference > 0 ? mergeSeconds / reference : 0.0);
    fs::remove_all(folder);
    return 0;
}
