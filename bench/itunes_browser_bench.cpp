// The music-library browser where users wait, each beside its reference in
// the same run:
//   shown     a 50,000-track library read and its five tables filled, against
//             reading the same library alone (itunes_bench's BM_OpenLibrary);
//   playlist  a click on a playlist until its songs are redrawn;
//   keystroke a letter typed into the search field (coalesced) and the search
//             it sets off when the typist pauses;
//   print     10,000 songs handed to a report and printed to a PDF, against
//             merge_print_bench's merge of as many records (a child process).
// The library is the one itunes_bench reads (tests/tools/make_music_library.py;
// QUIVERA_MUSIC_LIBRARY_FOLDER names a folder holding another).
// QUIVERA_ITUNES_BROWSER_PLUGIN names another build of the browser's bundle.
#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRMergePrintParameters.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"
#include "QuiveraEngine/resources/ZNRResource.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"

#include "appkit/Application.h"
#include "appkit/SelectorCall.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "appkit/Window.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/IndexSet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace ns;

namespace {

namespace fs = std::filesystem;

double secondsOf(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double bestOf(int runs, const std::function<void()>& work) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) best = std::min(best, secondsOf(work));
    return best;
}

fs::path bigLibrary() {
    fs::path folder = std::getenv("QUIVERA_MUSIC_LIBRARY_FOLDER") ? fs::path(std::getenv("QUIVERA_MUSIC_LIBRARY_FOLDER"))
                                                                  : fs::temp_directory_path() / "quivera-itunes-50000";
    fs::path path = folder / "iTunes Music Library.xml";
    if (!fs::exists(path)) {
        fs::create_directories(folder);
        std::string command = std::string(QUIVERA_PYTHON) + " '" + QUIVERA_SOURCE_DIR +
                              "/tests/tools/make_music_library.py' --tracks 50000 '" + path.string() + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not make %s\n", path.c_str());
    }
    return path;
}

// 10,000 tracks with a name, an artist and an album, and the library playlist.
void writePrintLibrary(const fs::path& path, std::size_t tracks) {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Application Version</key><string>4.9</string><key>Tracks</key><dict>";
    for (std::size_t id = 1; id <= tracks; ++id)
        out << "<key>" << id << "</key><dict><key>Track ID</key><integer>" << id
            << "</integer><key>Name</key><string>Track number " << id << "</string><key>Artist</key><string>Artist "
            << id % 97 << "</string><key>Album</key><string>Album " << id % 331 << "</string><key>Genre</key><string>Genre "
            << id % 7 << "</string><key>Total Time</key><integer>" << 180000 + id % 60000 << "</integer></dict>";
    out << "</dict><key>Playlists</key><array><dict><key>Name</key><string>Library</string><key>Master</key><true/>"
           "<key>Playlist ID</key><integer>1</integer><key>Playlist Items</key><array>";
    for (std::size_t id = 1; id <= tracks; ++id) out << "<dict><key>Track ID</key><integer>" << id << "</integer></dict>";
    out << "</array></dict></array></dict></plist>\n";
}

// merge_print_bench's engine seconds for `records`, read from its table ("records engine pg/s ...").
double mergePrintReferenceSeconds(const fs::path& self, std::size_t records) {
    std::string command = (self.parent_path() / "merge_print_bench").string() + " " + std::to_string(records);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 0;
    char line[512];
    double seconds = 0;
    while (std::fgets(line, sizeof line, pipe)) {
        std::size_t shown = 0;
        double pagesPerSecond = 0;
        if (std::sscanf(line, "%zu %lf", &shown, &pagesPerSecond) == 2 && shown == records && pagesPerSecond > 0)
            seconds = records / pagesPerSecond;
    }
    pclose(pipe);
    return seconds;
}

template <class T>
T* outletOf(Object* browser, const char* name) {
    return dynamicCast<T>(browser->performSelector(SEL(name)).get());
}

} // namespace

int main(int, char** argv) {
    const fs::path self = fs::absolute(argv[0]);
    const fs::path home = fs::temp_directory_path() / ("itunes-browser-bench-" + std::to_string(getpid()));
    fs::create_directories(home / "Music" / "iTunes");
    const fs::path big = bigLibrary();
    // The reader reads the library file of the folder it is given a file in.
    const fs::path small = home / "Print" / "iTunes Music Library.xml";
    fs::create_directories(small.parent_path());
    writePrintLibrary(small, 10000);
    ::setenv("QUIVERA_HOME", home.c_str(), 1);

    Application::sharedApplication();
    ZNRDocumentController::sharedDocumentController()->setShouldCreateUI(false);
    Bundle* engine = Bundle::bundleWithPath(QUIVERA_ITUNES_RESOURCE_BUNDLE);
    // Another build of the browser's bundle (an earlier one, to compare) may be named in the environment.
    const char* browserPath = std::getenv("QUIVERA_ITUNES_BROWSER_PLUGIN");
    Bundle* browserBundle = Bundle::bundleWithPath(browserPath ? browserPath : QUIVERA_ITUNES_BROWSER_PLUGIN);
    std::string error;
    if (!engine || !engine->load(&error) || !browserBundle || !browserBundle->load(&error)) {
        std::fprintf(stderr, "cannot load the plug-ins: %s\n", error.c_str());
        return 1;
    }
    ZNRPlugin::addPluginClass(engine->principalClass());
    Object* browser = Class::named("QViTunesController")->performSelector(SEL("sharediTunesController")).get();
    outletOf<Window>(browser, "tunesPanel")->orderFront(nullptr);

    // Shown: read plus five tables, against the read alone, taken in turns so
    // that both meet the same load on a machine shared with other work.
    double readAlone = 1e9, shown = 1e9;
    for (int turn = 0; turn < 5; ++turn) {
        readAlone = std::min(readAlone, bestOf(1, [&] { KLTiTunesMusicLibrary::libraryWithContentsOfFile(big.string()); }));
        shown = std::min(shown, bestOf(1, [&] {
                             browser->performSelector(SEL("fetchDataFromFile:"), String::with(big.string()).get());
                         }));
    }
    auto* songs = outletOf<TableView>(browser, "songsTable");
    auto* playlists = outletOf<TableView>(browser, "playlistsTable");
    auto* searchField = outletOf<TextField>(browser, "searchField");
    std::size_t songCount = outletOf<Array>(browser, "displayedSongs")->count();
    std::printf("library shown (read + five tables), %zu songs: %.3f s; read alone %.3f s; ratio %.2f (target <= 1.3)\n",
                songCount, shown, readAlone, shown / readAlone);

    // A click on each of the first playlists after the library: cascade, then the songs table drawn. On a
    // machine shared with other work each figure is the best of five rounds.
    const int rounds = 5;
    int rows = std::min(playlists->numberOfRows(), 8);
    std::vector<double> clicks(std::size_t(rows), 1e9);
    for (int round = 0; round < rounds; ++round)
        for (int row = 1; row < rows; ++row)
            clicks[std::size_t(row)] = std::min(clicks[std::size_t(row)], secondsOf([&] {
                                                    playlists->selectRow(row, false);
                                                    songs->display();
                                                }));
    double worstClick = 0;
    for (int row = 1; row < rows; ++row) {
        worstClick = std::max(worstClick, clicks[std::size_t(row)]);
        std::printf("  playlist row %d: %.1f ms\n", row, clicks[std::size_t(row)] * 1000);
    }
    std::printf("playlist click to songs redrawn, worst of %d playlists (each best of %d): %.1f ms (target <= 50)\n",
                rows - 1, rounds, worstClick * 1000);

    // Typing into the search over every song: the keystroke itself, then the coalesced search and redraw.
    const std::string word = "love";
    std::vector<double> keystrokes(word.size(), 1e9), searches(word.size(), 1e9);
    std::size_t found = 0;
    for (int round = 0; round < rounds; ++round) {
        playlists->selectRow(0, false);
        for (std::size_t letter = 0; letter < word.size(); ++letter) {
            searchField->setStringValue(word.substr(0, letter + 1));
            keystrokes[letter] = std::min(keystrokes[letter], secondsOf([&] {
                                              browser->performSelector(SEL("controlTextDidChange:"), nullptr);
                                          }));
            searches[letter] = std::min(searches[letter], secondsOf([&] {
                                            browser->performSelector(SEL("findSongsForSearchString"));
                                            songs->display();
                                        }));
        }
        found = outletOf<Array>(browser, "displayedSongs")->count();
        searchField->setStringValue("");
        browser->performSelector(SEL("controlTextDidChange:"), nullptr);
        browser->performSelector(SEL("findSongsForSearchString"));
    }
    for (std::size_t letter = 0; letter < word.size(); ++letter)
        std::printf("  search \"%s\": %.1f ms\n", word.substr(0, letter + 1).c_str(), searches[letter] * 1000);
    double keystroke = *std::max_element(keystrokes.begin(), keystrokes.end());
    double search = *std::max_element(searches.begin(), searches.end());
    std::printf("search keystroke: %.2f ms; the coalesced search with redraw, worst letter (each best of %d): %.1f ms "
                "(target <= 16), %zu songs found\n",
                keystroke * 1000, rounds, search * 1000, found);

    // Print of 10,000 songs: every song selected, handed to a report over them, printed to a PDF.
    browser->performSelector(SEL("fetchDataFromFile:"), String::with(small.string()).get());
    auto* kind = metaclassCast<ZNRResource>(Class::named("ZNRiTunesLibraryResource"));
    ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType("", false);
    document->resourceWithNameOfTypeCreate(small.string(), kind->resourceTypeKey(), true, true);
    auto group = dynamicCast<ZNRBaseReportGroup>(Class::named(kind->reportGroupClassName())->createInstance());
    group->setName("Songs");
    group->setEntityName("Track");
    ZNRDocumentAddReportGroup(document, group.get());
    ZNRDocumentSetMasterEntityName(document, "Track");
    auto table = make<ZNRTable>();
    for (const char* key : {"name", "artist", "album"})
        table->addColumn(ZNRTableColumn::tableColumnWithMergeTokenWidth(
                             ZNRDatabaseMergeToken::databaseMergeToken("Track", key, ZNRValueClassNameString).get(), 150)
                             .get());
    table->setBounds({{36, 36}, {table->bounds().size.width, 700}});
    table->setMergeDataSource(group.get());
    document->pages().front()->addGraphic(table.get());
    songs->selectAll(nullptr);
    const fs::path pdf = home / "songs.pdf";
    double print = secondsOf([&] {
        auto parameters = ZNRMergePrintParameters::parameters();
        browser->setValueForKey(document, "mergeDocument");
        auto objects = dynamicCast<Array>(browser->performSelector(SEL("masters")));
        dynamicCast<ZNRInMemoryReportGroup>(ZNRDocumentMasterReportGroup(document))
            ->setObjectArray(std::vector<Ref<Object>>(objects->begin(), objects->end()));
        parameters->setMergeShouldExecuteDefaultFetchSpecification(false);
        sendWithArguments(document, SEL("printMergedWithParameters:toPath:"),
                          {parameters.get(), String::with(pdf.string()).get()});
        browser->setValueForKey(nullptr, "mergeDocument");
    });
    double reference = mergePrintReferenceSeconds(self, 10000);
    std::printf("print of %zu songs: %.2f s; merge_print_bench 10000 records %.2f s; ratio %.2f (target <= 1.1), pdf %s\n",
                outletOf<Array>(browser, "displayedSongs")->count(), print, reference,
                reference > 0 ? print / reference : 0.0, fs::exists(pdf) ? "written" : "MISSING");
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return 0;
}
