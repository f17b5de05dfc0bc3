// The music-library browser: its Tools menu item, the library picker, the
// five tables and their cascade, sorting, the search, the information
// lines, and Print with its document chooser, over small libraries written
// into a temporary home.
#include "support/AppHarness.h"
#include "support/ScratchHome.h"

#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"
#include "QuiveraEngine/resources/ZNRResource.h"

#include "QVKFoundation/KLTSortOrdering.h"

#include "appkit/Alert.h"
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/Cell+FirstResponder.h"
#include "appkit/Cell.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/OpenPanel.h"
#include "appkit/Panel.h"
#include "appkit/PopUpButton.h"
#include "appkit/SavePanel.h"
#include "appkit/SelectorCall.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace ns;
namespace fs = std::filesystem;

namespace {

// Writes small music libraries as property lists into a temporary home, opens the browser on them
// and drives it by selector, then compares its tables, information lines and printed PDFs with
// what is expected. The fixture opens the browser and reads its outlets by name, and running the
// loop until idle lets pending work finish before a check. Searches may also need the harness
// clock moved on. Two tests work out the expected rows a second way, with a plain stable sort and
// with the library's own grouping methods. Printing tests add documents and queue the answers to
// modal windows before they start the print.
struct BrowserSong {
    std::string name, artist, album, genre;
    // Three minutes, 3 * 60 * 1000, used for songs whose length does not matter to the test.
    long long milliseconds = 180000;
    long long bytes = 4000000;
    // Written without its artist, album and genre keys.
    bool bare = false;
};

// The numbers are written out in the order given, so a song may stand in a playlist twice. They
// are not checked against the songs of the library.
struct BrowserPlaylist {
    std::string name;
    std::vector<int> songs; // 1-based song numbers
};

// Only the two characters that would start markup inside an element's text are replaced, so "Simon
// & Garfunkel" is written as "Simon &#38; Garfunkel". Other bytes pass unchanged, which keeps
// UTF-8 names whole.
std::string browserEscaped(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '&' ? std::string("&#38;") : c == '<' ? std::string("&#60;") : std::string(1, c);
    return out;
}

// A library file: the songs as tracks 1..n, the library playlist of all, then the given playlists.
std::string browserLibraryXml(const std::vector<BrowserSong>& songs, const std::vector<BrowserPlaylist>& playlists) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                      "<key>Application Version</key><string>4.9</string><key>Tracks</key><dict>";
    for (std::size_t i = 0; i < songs.size(); ++i) {
        const BrowserSong& s = songs[i];
        // Used both as the dictionary key and as the Track ID, and playlists refer to the same
        // number: the song at index 0 is track 1.
        std::string id = std::to_string(i + 1);
        xml += "<key>" + id + "</key><dict><key>Track ID</key><integer>" + id + "</integer><key>Name</key><string>" +
               browserEscaped(s.name) + "</string>";
        // A bare song lacks the three keys altogether, while a song with empty texts gets the keys
        // with empty strings. The grouping test needs both forms.
        if (!s.bare)
            xml += "<key>Artist</key><string>" + browserEscaped(s.artist) + "</string><key>Album</key><string>" +
                   browserEscaped(s.album) + "</string><key>Genre</key><string>" + browserEscaped(s.genre) + "</string>";
        // Track numbers run from 1 to 20 and start over: index 19 gives 20 and index 20 gives 1
        // again.
        xml += "<key>Total Time</key><integer>" + std::to_string(s.milliseconds) +
               "</integer><key>Size</key><integer>" + std::to_string(s.bytes) + "</integer><key>Track Number</key><integer>" +
               std::to_string(i % 20 + 1) + "</integer></dict>";
    }
    // The library playlist takes playlist ID 1 and lists the songs in file order; the given
    // playlists follow it in the same array.
    xml += "</dict><key>Playlists</key><array><dict><key>Name</key><string>Library</string><key>Master</key><true/>"
           "<key>Playlist ID</key><integer>1</integer><key>Playlist Items</key><array>";
    for (std::size_t i = 0; i < songs.size(); ++i)
        xml += "<dict><key>Track ID</key><integer>" + std::to_string(i + 1) + "</integer></dict>";
    xml += "</array></dict>";
    // Starts after the library playlist's 1 and goes up with each playlist, so the IDs stay
    // distinct.
    int id = 2;
    for (const BrowserPlaylist& p : playlists) {
        // Only the name needs escaping; the other inserted values are numbers.
        xml += "<dict><key>Name</key><string>" + browserEscaped(p.name) + "</string><key>Playlist ID</key><integer>" +
               std::to_string(id++) + "</integer><key>Playlist Items</key><array>";
        for (int song : p.songs) xml += "<dict><key>Track ID</key><integer>" + std::to_string(song) + "</integer></dict>";
        xml += "</array></dict>";
    }
    return xml + "</array></dict></plist>\n";
}

// `count` songs named "Song n" over three genres, five artists and ten albums.
std::vector<BrowserSong> browserSongs(int count) {
    static const char* genres[] = {"Jazz", "Rock", "Folk"};
    std::vector<BrowserSong> songs;
    // The remainders spread the songs: song 3 is by "Artist 3" on "Album 3" in Jazz, song 5 by
    // "Artist 0" on "Album 5" in Folk. Multiples of 3 are Jazz, 1, 4, 7 Rock and 2, 5, 8 Folk, and
    // tests below count on this.
    for (int i = 1; i <= count; ++i)
        songs.push_back({"Song " + std::to_string(i), "Artist " + std::to_string(i % 5),
                         "Album " + std::to_string(i % 10), genres[i % 3]});
    return songs;
}

// Makes the folders above the file and replaces a file already there. The stream is a temporary
// that closes at the end of its statement, so the text is on disk when the function returns.
void browserWrite(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Records a failure that does not end the test; the caller has to look at the result and stop if
// it must.
bool browserLoadBundle(const char* path) {
    Bundle* bundle = Bundle::bundleWithPath(path);
    std::string error;
    if (!bundle || !bundle->load(&error)) {
        ADD_FAILURE() << "cannot load " << path << ": " << error;
        return false;
    }
    return true;
}

// A null menu gives an empty list, since the loop tests the menu before it asks for the number of
// items.
std::vector<std::string> browserTitles(Menu* menu) {
    std::vector<std::string> titles;
    for (long i = 0; menu && i < menu->numberOfItems(); ++i) titles.push_back(menu->itemAtIndex(i)->title());
    return titles;
}

// The bundles load before the first test, when the suite runs: what a test
// adds to classes is taken back after it.
class BrowserBundleEnvironment : public ::testing::Environment {
    // The test framework calls this before any suite starts. A suite left out by the filter has no
    // tests to run, so a run of unrelated tests loads neither bundle.
    void SetUp() override {
        const ::testing::UnitTest* tests = ::testing::UnitTest::GetInstance();
        for (int i = 0; i < tests->total_test_suite_count(); ++i) {
            const ::testing::TestSuite* suite = tests->GetTestSuite(i);
            if (std::string(suite->name()).starts_with("ITunesBrowser") && suite->test_to_run_count() > 0) {
                // The resource bundle comes first, and its principal class is registered as a
                // plug-in, so the engine knows the library's resource kind by the time the browser
                // is used.
                if (Bundle* engine = Bundle::bundleWithPath(QUIVERA_ITUNES_RESOURCE_BUNDLE); engine && engine->load(nullptr))
                    ZNRPlugin::addPluginClass(engine->principalClass());
                if (Bundle* bundle = Bundle::bundleWithPath(QUIVERA_ITUNES_BROWSER_PLUGIN)) bundle->load(nullptr);
                // One matching suite is enough; the bundles are loaded once for the whole process.
                return;
            }
        }
    }
};
// The variable exists for its initialiser, which registers the environment before main starts. The
// test framework takes ownership of the object, so nothing here deletes it.
[[maybe_unused]] const ::testing::Environment* const browserBundleEnvironment =
    ::testing::AddGlobalTestEnvironment(new BrowserBundleEnvironment);

} // namespace

// A temporary home whose music folder holds the libraries a test writes.
struct ITunesBrowser : ::testing::Test {
    AppHarness harness;
    ScratchHome home;
    // Null until open() has run. The outlets below depend on it and answer null while it is unset.
    Object* browser = nullptr;

    // Switched off before a test makes a document, so documents are opened without windows.
    ITunesBrowser() {
        ZNRDocumentController::sharedDocumentController()->setShouldCreateUI(false);
    }
    // The body runs before the members are destroyed, so harness and home still exist when the
    // sheet is ended. A test that did not open the browser has nothing to close.
    ~ITunesBrowser() override {
        // A sheet left open keeps its window, and the window it, past the test.
        if (Panel* p = browser ? panel() : nullptr)
            if (Window* sheet = p->attachedSheet()) harness.app()->endSheet(sheet);
    }
    // The folder under the temporary home where the browser looks for libraries by itself; files
    // written here are offered in its picker.
    fs::path musicFolder() const { return fs::path(home.path()) / "Music" / "iTunes"; }
    // The default name is that of the library the browser selects at the start. Another name puts
    // a second library beside it. The path is returned for tests that attach the file to a
    // document.
    std::string writeLibrary(const std::vector<BrowserSong>& songs, const std::vector<BrowserPlaylist>& playlists = {},
                             const std::string& name = "iTunes Music Library.xml") {
        fs::path path = musicFolder() / name;
        browserWrite(path, browserLibraryXml(songs, playlists));
        return path.string();
    }
    // The browser, made as the Tools menu item makes it.
    Object* open() {
        // Looked up by name because the class comes from a loaded bundle; null means the bundle is
        // absent, and the test is told so instead of failing on a null pointer later.
        Class* cls = Class::named("QViTunesController");
        if (!cls) {
            ADD_FAILURE() << "the browser's bundle did not load";
            return nullptr;
        }
        browser = cls->performSelector(SEL("sharediTunesController")).get();
        // The selector takes a sender, so null is passed for it. The tables are ready to read only
        // after the loop has run, which is why callers see the browser after the next step.
        if (browser) browser->performSelector(SEL("orderFrontTunesPanel:"), nullptr);
        harness.runUntilIdle();
        return browser;
    }
    template <class T>
    T* outlet(const char* name) const {
        // Calls the accessor of that name and casts its result. A browser that is not open and an
        // object of another class both give null, so tests that use the result directly rely on
        // open() having succeeded.
        return browser ? dynamicCast<T>(browser->performSelector(SEL(name)).get()) : nullptr;
    }
    TableView* table(const char* name) const { return outlet<TableView>(name); }
    Array* displayed(const char* name) const { return outlet<Array>(name); }
    // A missing list counts as 0, just as an empty one does.
    std::size_t count(const char* name) const { return displayed(name) ? displayed(name)->count() : 0; }
    Panel* panel() const { return outlet<Panel>("tunesPanel"); }
    // A click on rows of a table, as the user selects them (the cascade runs).
    void select(const char* tableName, std::vector<unsigned> rows) {
        TableView* t = table(tableName);
        // Ends this helper only; the test that called it goes on with the recorded failure.
        ASSERT_NE(t, nullptr) << tableName;
        Ref<MutableIndexSet> set = make<MutableIndexSet>();
        for (unsigned row : rows) set->addIndex(row);
        // The false replaces the selection instead of adding to it, so an empty list of rows
        // deselects what was selected.
        t->selectRowIndexes(set.get(), false);
        harness.runUntilIdle();
    }
    // A missing table or column gives "<no column>" and a null value gives "", so a wrong
    // identifier cannot pass for an empty cell.
    std::string cell(const char* tableName, const char* column, int row) const {
        TableView* t = table(tableName);
        TableColumn* c = t ? t->tableColumnWithIdentifier(String::with(column).get()) : nullptr;
        if (!t || !c) return "<no column>";
        Ref<Object> value = t->objectValueForCell(c, row);
        return value ? value->description() : std::string();
    }
    // Reads the rows from top to bottom as they are shown, so comparing the result checks the
    // order as well as the contents. A missing table gives an empty list.
    std::vector<std::string> column(const char* tableName, const char* columnName) const {
        std::vector<std::string> values;
        for (int row = 0; table(tableName) && row < table(tableName)->numberOfRows(); ++row)
            values.push_back(cell(tableName, columnName, row));
        return values;
    }
    std::string text(const char* field) const {
        TextField* f = outlet<TextField>(field);
        // The placeholder keeps a missing field from being taken for an empty one.
        return f ? f->stringValue() : "<no field>";
    }
    // Typing in the search field: its text changes, and its delegate hears of it.
    void type(const std::string& search) {
        // The loop is not run here, so a test can look at the tables while a search is still
        // waiting, and move the clock itself.
        outlet<TextField>("searchField")->setStringValue(search);
        browser->performSelector(SEL("controlTextDidChange:"), nullptr);
    }
    int playlistRow(const std::string& name) const {
        std::vector<std::string> names = column("playlistsTable", "playlist");
        // Shown names start with a letter and two spaces, so "P  Evening" is compared from its
        // fourth character on, as "Evening".
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i].substr(3) == name) return int(i);
        // Callers turn the row into an unsigned number, so a -1 would become a huge row index;
        // those unsure of the name check for it first.
        return -1;
    }
};

// First in the file: the plug-in's class is set up once per process, when its bundle loads.
TEST_F(ITunesBrowser, TheToolsMenuGetsItsItemOneTurnAfterLoadingAndTheApplicationOpensTheBrowser) {
    // Builds a menu bar with a Tools submenu between two others, so the item has a place to go and
    // the test can tell which menu received it.
    Ref<Menu> bar = Menu::menuWithTitle("MainMenu");
    for (const char* title : {"File", "Tools", "Window"}) {
        Ref<MenuItem> item = MenuItem::itemWithTitle(title);
        bar->addItem(item.get());
        bar->setSubmenuForItem(Menu::menuWithTitle(title).get(), item.get());
    }
    // The bar has to be the main menu before the loop runs, because the browser's item is added to
    // its Tools submenu in that turn.
    harness.app()->setMainMenu(bar.get());
    ASSERT_TRUE(browserLoadBundle(QUIVERA_ITUNES_BROWSER_PLUGIN));
    Bundle::bundleWithPath(QUIVERA_ITUNES_BROWSER_PLUGIN)->principalClass();
    Menu* tools = bar->itemWithTitle("Tools")->submenu();
    harness.runUntilIdle();
    std::vector<std::string> titles = browserTitles(tools);
    // Checked with a fatal assertion because the item is looked up by title and used directly
    // afterwards.
    ASSERT_NE(std::find(titles.begin(), titles.end(), "iTunes Browser..."), titles.end());
    MenuItem* item = tools->itemWithTitle("iTunes Browser...");
    EXPECT_EQ(item->action(), SEL("showiTunesBrowser:"));
    EXPECT_EQ(item->target(), nullptr) << "the action goes up the responder chain";
    EXPECT_EQ(item->keyEquivalent(), "");
    // The program's application class answers the item.
    Class* application = Class::named("KLTApplication");
    ASSERT_NE(application, nullptr);
    EXPECT_TRUE(application->instancesRespondToSelector(SEL("showiTunesBrowser:")));
    EXPECT_TRUE(application->instancesRespondToSelector(SEL("sharediTunesController")));
}

TEST_F(ITunesBrowser, WithoutAnyLibraryThePickerOnlyOffersToChooseOneAndTheOpenPanelComesAtOnce) {
    // A hidden library and a file that is no library are never offered.
    browserWrite(musicFolder() / ".Hidden.xml", browserLibraryXml(browserSongs(2), {}));
    // This one has a library's extension but not its contents, so the extension alone does not get
    // a file into the picker.
    browserWrite(musicFolder() / "notes.xml", "just notes");
    ASSERT_NE(open(), nullptr);
    auto* picker = outlet<PopUpButton>("tunesFilePicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(browserTitles(picker->menu()), std::vector<std::string>{"Choose an iTunes Library"});
    auto* sheet = outlet<OpenPanel>("openPanel");
    // With nothing to offer, the open panel is already attached to the browser's panel when open()
    // returns; no click is needed.
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(panel()->attachedSheet(), sheet);
    EXPECT_EQ(text("songsInfo"), "No Songs");
    EXPECT_FALSE(outlet<Button>("nextStepButton")->isEnabled()) << "nothing to print without a library";

    // Choosing a library file adds it before the choose item and loads it.
    // The open panel starts in the home folder; the reader reads the library file of the folder chosen in.
    std::string chosen = (fs::path(home.path()) / "iTunes Music Library.xml").string();
    // The file is written before the panel is answered, since the answer makes the browser read
    // it.
    browserWrite(chosen, browserLibraryXml(browserSongs(3), {}));
    AppHarness::userChooses(sheet, {chosen});
    harness.runUntilIdle();
    EXPECT_EQ(browserTitles(picker->menu()),
              (std::vector<std::string>{path::abbreviatingWithTilde(chosen), "Choose an iTunes Library"}));
    EXPECT_EQ(picker->titleOfSelectedItem(), path::abbreviatingWithTilde(chosen));
    // The three songs prove that the chosen library was read, not merely added to the picker.
    EXPECT_EQ(count("displayedSongs"), 3u);
    EXPECT_TRUE(outlet<Button>("nextStepButton")->isEnabled());
}

TEST_F(ITunesBrowser, TheDefaultLibraryFillsTheFiveTablesAndTheSelectionLineCountsAndSums) {
    // Three songs of different lengths and sizes, one with an empty genre and one with an
    // ampersand in its artist. The playlist names them in an order that is neither the file's nor
    // the alphabet's.
    writeLibrary({{"Blue Train", "John Coltrane", "Blue Train", "Jazz", 643000, 10000000},
                  {"So What", "Miles Davis", "Kind of Blue", "Jazz", 562000, 9000000},
                  {"Mrs. Robinson", "Simon & Garfunkel", "Bookends", "", 244000, 4000000}},
                 {{"Evening", {2, 1}}});
    // A second library beside the default one: the picker has to list both and still start with
    // the default.
    writeLibrary(browserSongs(1), {}, "Other.xml");
    ASSERT_NE(open(), nullptr);
    auto* picker = outlet<PopUpButton>("tunesFilePicker");
    EXPECT_EQ(picker->titleOfSelectedItem(), path::abbreviatingWithTilde((musicFolder() / "iTunes Music Library.xml").string()));
    EXPECT_EQ(picker->numberOfItems(), 4) << "two libraries, the separator, the choose item";
    EXPECT_EQ(column("playlistsTable", "playlist"), (std::vector<std::string>{"L  Library", "P  Evening"}));
    // The empty genre appears as "[No name]" and is counted, which gives 2 genres with Jazz; it
    // sorts before the named one.
    EXPECT_EQ(column("genresTable", "genre"), (std::vector<std::string>{"All (2 Genres)", "[No name]", "Jazz"}));
    EXPECT_EQ(column("artistsTable", "artist").front(), "All (3 Artists)");
    EXPECT_EQ(column("albumsTable", "album").front(), "All (3 Albums)");
    // The songs sort by name at first.
    EXPECT_EQ(column("songsTable", "name"), (std::vector<std::string>{"Blue Train", "Mrs. Robinson", "So What"}));
    // Clicking the time and name headers leaves the keyboard with the table.
    for (auto [identifier, refuses] : {std::pair{"time", true}, {"name", true}, {"artist", false}})
        EXPECT_EQ(CellRefusesFirstResponder(table("songsTable")->tableColumnWithIdentifier(String::with(identifier).get())->headerCell()),
                  refuses) << identifier;
    EXPECT_EQ(cell("songsTable", "artist", 0), "John Coltrane");
    // The times add up to 643 + 562 + 244 = 1449 seconds, shown as 24:09. The 23,000,000 bytes
    // divided by 1,048,576 give 21.93, shown as 21.9 MB.
    EXPECT_EQ(text("songsInfo"), "3 Songs, 24:09 total time, 21.9 MB");
    // Row 2 is "So What" in name order: 562 seconds are 9:22, and 9,000,000 bytes are 8.58 MB,
    // rounded to 8.6.
    select("songsTable", {2});
    EXPECT_EQ(text("songsInfo"), "3 Songs, 24:09 total time, 21.9 MB    (Selected: 1 Song, 9:22 total time, 8.6 MB)");
    EXPECT_TRUE(outlet<Button>("clearSongSelectionButton")->isEnabled());
    // The button's action is sent directly; afterwards both the selection and the button that
    // clears it have to be off again.
    browser->performSelector(SEL("clearSongSelection:"), nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(table("songsTable")->numberOfSelectedRows(), 0);
    EXPECT_FALSE(outlet<Button>("clearSongSelectionButton")->isEnabled());
}

TEST_F(ITunesBrowser, AnUnreadableLibraryIsNamedInAnAlertAndPrintStaysOff) {
    // A playlist item whose Track ID is text makes reading the library raise.
    std::string textTrackId = browserLibraryXml({{"One", "Artist", "Album", "Rock"}}, {{"Mix", {1}}});
    // The closing array tag is part of the searched text, so it matches only the last entry of a
    // list of playlist items.
    const std::string item = "<dict><key>Track ID</key><integer>1</integer></dict></array>";
    // With a single song the library playlist ends in the same text as "Mix". Searching from the
    // end picks the one in "Mix" and leaves the library playlist intact.
    const std::size_t at = textTrackId.rfind(item);
    ASSERT_NE(at, std::string::npos);
    textTrackId.replace(at, item.size(), "<dict><key>Track ID</key><string>one</string></dict></array>");
    struct Case {
        const char* what;
        std::string contents;
        const char* told;
    } cases[] = {{"not a library", "<?xml version=\"1.0\"?><plist><broken", "is missing, unreadable"},
                 {"a text Track ID", textTrackId, "Track ID"}};
    for (const auto& c : cases) {
        browserWrite(musicFolder() / "iTunes Music Library.xml", c.contents);
        // The first case meets the bad file while the browser opens, the second when an open
        // browser is told to read the file again. Both ways must end in the same alert.
        if (!browser) {
            ASSERT_NE(open(), nullptr);
        } else {
            browser->performSelector(SEL("fetchDataFromFile:"),
                                     String::with((musicFolder() / "iTunes Music Library.xml").string()).get());
            harness.runUntilIdle();
        }
        Window* sheet = panel()->attachedSheet();
        ASSERT_NE(sheet, nullptr) << c.what << ": the alert is on the panel";
        std::string told = AppHarness::fieldTextStartingWith(sheet, "The file");
        EXPECT_NE(told.find("iTunes Music Library.xml"), std::string::npos) << c.what;
        EXPECT_NE(told.find(c.told), std::string::npos) << c.what << ": " << told;
        EXPECT_FALSE(outlet<Button>("nextStepButton")->isEnabled()) << c.what;
        // The tables are emptied as well, so nothing of a library that failed halfway stays on
        // show.
        EXPECT_EQ(count("displayedPlaylists"), 0u) << c.what;
        EXPECT_EQ(text("songsInfo"), "No Songs") << c.what;
        // The print action is sent although its button is off, and while the alert is still up; it
        // has to do nothing rather than raise.
        EXPECT_NO_THROW(browser->performSelector(SEL("mergeReports:"), nullptr));
        // Ended here so that the sheet found in the next case is that case's own alert.
        harness.app()->endSheet(sheet);
        harness.runUntilIdle();
    }
}

TEST_F(ITunesBrowser, TotalsOfMoreThanFourGigabytesAreSummedWhole) {
    // 3,221,225,472 + 2,147,483,648 = 5,368,709,120 bytes, exactly 5 * 1,073,741,824. A sum kept
    // in 32 bits would wrap to 1,073,741,824 and show 1 GB.
    writeLibrary({{"Long A", "A", "A", "Jazz", 1000, 3221225472LL}, {"Long B", "B", "B", "Jazz", 1000, 2147483648LL}});
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(text("songsInfo"), "2 Songs, 0:02 total time, 5 GB");
}

TEST_F(ITunesBrowser, OnePlaylistShowsPlacesAndKeepsDuplicatesTwoShowEachSongOnce) {
    // "Twice" holds song 3 at places 1 and 3, and song 1 is in both playlists, so places and the
    // merging of duplicates can be told apart.
    writeLibrary(browserSongs(4), {{"Twice", {3, 1, 3}}, {"Other", {1, 2}}});
    ASSERT_NE(open(), nullptr);
    select("playlistsTable", {unsigned(playlistRow("Twice"))});
    TableView* songs = table("songsTable");
    ASSERT_NE(songs->tableColumnWithIdentifier(String::with("position").get()), nullptr);
    // The position column exists only while it is needed, and it is put in front of the others.
    EXPECT_EQ(songs->tableColumns().front()->identifier()->description(), "position");
    EXPECT_EQ(column("songsTable", "position"), (std::vector<std::string>{"1", "2", "3"}));
    // The songs appear in the playlist's order, not by name, and the repeated song keeps both of
    // its rows.
    EXPECT_EQ(column("songsTable", "name"), (std::vector<std::string>{"Song 3", "Song 1", "Song 3"}));
    // The search finds the placed songs, both places of the song that is there twice.
    type("3");
    EXPECT_EQ(column("songsTable", "position"), (std::vector<std::string>{"1", "3"}));
    type("");
    // Gives a search that might still be waiting the time to finish, so that it cannot run into
    // the next selection.
    harness.clock().advance(0.05);
    harness.runUntilIdle();

    select("playlistsTable", {unsigned(playlistRow("Twice")), unsigned(playlistRow("Other"))});
    // Places mean nothing across two playlists, so the column goes away, and songs 1 and 3 are
    // shown once although they occur more often.
    EXPECT_EQ(songs->tableColumnWithIdentifier(String::with("position").get()), nullptr);
    std::vector<std::string> names = column("songsTable", "name");
    // Sorted here because this check is about which songs are shown, not about their order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Song 1", "Song 2", "Song 3"}));
}

// The number of songs of one playlist, and the position column's width for it.
struct ITunesBrowserPositionWidth : ITunesBrowser, ::testing::WithParamInterface<std::pair<int, float>> {};

// Runs once for each pair listed below, with a single playlist that holds the whole library.
TEST_P(ITunesBrowserPositionWidth, ThePositionColumnWidensWithTheNumberOfSongs) {
    const auto [songs, width] = GetParam();
    BrowserPlaylist all{"All of them", {}};
    for (int i = 1; i <= songs; ++i) all.songs.push_back(i);
    writeLibrary(browserSongs(songs), {all});
    ASSERT_NE(open(), nullptr);
    // Fatal, because the row is turned into an unsigned number next and a -1 would select a row
    // that does not exist.
    ASSERT_GE(playlistRow("All of them"), 0);
    select("playlistsTable", {unsigned(playlistRow("All of them"))});
    TableColumn* position = table("songsTable")->tableColumnWithIdentifier(String::with("position").get());
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->width(), width) << songs << " songs";
}

// The width grows by 8 for each digit of the highest place: 99 has two digits and gets 16, 100 has
// three and gets 24, 10000 has five and gets 40. All three are exact as floats, so plain equality
// works.
INSTANTIATE_TEST_SUITE_P(Songs, ITunesBrowserPositionWidth,
                         ::testing::Values(std::pair{99, 16.0f}, std::pair{100, 24.0f}, std::pair{10000, 40.0f}));

// Follows two rules through the cascade: row 0 is selected just when no other row is, and a row
// selected before a change stays selected if its text is still listed.
TEST_F(ITunesBrowser, AllIsNeverPartOfASelectionAndWhatStaysShownStaysSelected) {
    writeLibrary(browserSongs(30), {{"Jazz only", {3, 6, 9}}, {"Mixed", {3, 4, 5, 6}}});
    ASSERT_NE(open(), nullptr);
    // "Folk" is row 1 (after "All"), "Jazz" row 2, "Rock" row 3.
    select("genresTable", {0, 2});
    TableView* genres = table("genresTable");
    // Both rows were clicked, but "All" gives way to the real genre.
    EXPECT_FALSE(genres->isRowSelected(0));
    EXPECT_TRUE(genres->isRowSelected(2));
    EXPECT_EQ(count("displayedArtists"), 5u) << "Jazz has songs 3, 6, ..., 30: every artist";
    select("genresTable", {});
    EXPECT_TRUE(genres->isRowSelected(0)) << "no genre selected is All";

    select("artistsTable", {1}); // "Artist 0"
    // Remembered by name, because the row number changes once the playlist shortens the list of
    // artists.
    std::string artist = cell("artistsTable", "artist", 1);
    select("playlistsTable", {unsigned(playlistRow("Mixed"))});
    // Songs 3-6 are by artists 3, 4, 0 and 1: the artist chosen before is still shown and selected.
    std::vector<std::string> artists = column("artistsTable", "artist");
    auto at = std::find(artists.begin(), artists.end(), artist);
    ASSERT_NE(at, artists.end());
    EXPECT_TRUE(table("artistsTable")->isRowSelected(int(at - artists.begin())));
    EXPECT_FALSE(table("artistsTable")->isRowSelected(0));
    // Of the songs in "Mixed" only song 5 is by "Artist 0", since 5 % 5 is 0; the kept artist
    // therefore still limits the song table.
    EXPECT_EQ(column("songsTable", "name"), (std::vector<std::string>{"Song 5"}));
}

TEST_F(ITunesBrowser, SongColumnsSortBothWaysAndKeepTheirDirection) {
    writeLibrary({{"b", "The Zombies", "Odessey", "Rock"}, {"a", "ABBA", "Arrival", "Pop"}, {"c", "Zappa", "Apostrophe", "Rock"}});
    ASSERT_NE(open(), nullptr);
    TableView* songs = table("songsTable");
    // Sends what a click on a column header sends, without going through mouse events. The table
    // sorts within the call, so no run of the loop is needed.
    auto click = [&](const char* identifier) {
        browser->performSelector(SEL("tableView:didClickTableColumn:"), songs,
                                 songs->tableColumnWithIdentifier(String::with(identifier).get()));
    };
    EXPECT_EQ(column("songsTable", "name"), (std::vector<std::string>{"a", "b", "c"}));
    // The table starts sorted by name ascending, so the first click made here already turns it
    // round.
    click("name");
    EXPECT_EQ(column("songsTable", "name"), (std::vector<std::string>{"c", "b", "a"})) << "a second click reverses";
    // Artists sort by their sort name: "The Zombies" as "Zombies".
    click("artist");
    EXPECT_EQ(column("songsTable", "artist"), (std::vector<std::string>{"ABBA", "Zappa", "The Zombies"}));
    // A click on another column only brings that column back to the front: name is still
    // descending from before. A further click on the same column would reverse it.
    click("name");
    EXPECT_EQ(column("songsTable", "name"), (std::vector<std::string>{"c", "b", "a"})) << "name kept its direction";
}

// Runs of digits are compared as numbers: 9 comes before 10 and 10 before 100, where a comparison
// of characters would put "Vol 10" before "vol 9". With equal numbers the longer text, "Vol 9b",
// comes second.
TEST_F(ITunesBrowser, NamesWithNumbersSortByTheirValueWhateverTheCase) {
    writeLibrary({{"x", "A", "Vol 10", "Jazz"}, {"y", "A", "vol 9", "Jazz"}, {"z", "A", "Vol 100", "Jazz"},
                  {"w", "A", "Vol 9b", "Jazz"}});
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(column("albumsTable", "album"),
              (std::vector<std::string>{"All (4 Albums)", "vol 9", "Vol 9b", "Vol 10", "Vol 100"}));
}

TEST_F(ITunesBrowser, LongListsCoalesceTheSearchAndANewTextStartsAgainFromAllSongs) {
    // With this many songs a search waits for a pause in typing; the short lists of other tests
    // are searched at once.
    std::vector<BrowserSong> songs = browserSongs(1001);
    // The three names are told apart by the texts typed below: "abc one" contains both "ab" and
    // "abc", "ab two" only the first, and "x marks" neither.
    songs[10].name = "abc one";
    songs[20].name = "ab two";
    songs[30].name = "x marks";
    writeLibrary(songs);
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(count("displayedSongs"), 1001u);
    type("ab");
    EXPECT_EQ(count("displayedSongs"), 1001u) << "the search waits for the typist";
    // Short of the waiting time, so the search for "ab" is still pending when "abc" replaces it.
    harness.clock().advance(0.04);
    harness.runUntilIdle();
    type("abc");
    // By now 0.08 has passed since "ab" but only 0.04 since "abc". Had the second text not
    // restarted the wait, the list would already be shorter.
    harness.clock().advance(0.04);
    harness.runUntilIdle();
    EXPECT_EQ(count("displayedSongs"), 1001u) << "each change puts the search off again";
    // Brings the time since the last change to 0.06, past the waiting time. Other steps use 0.05,
    // which is enough as well.
    harness.clock().advance(0.02);
    harness.runUntilIdle();
    EXPECT_EQ(column("songsTable", "name"), (std::vector<std::string>{"abc one"}));
    // Its genre, artist and album are marked.
    EXPECT_FALSE(table("genresTable")->isRowSelected(0));
    // The one song found was number 11, and 11 % 3 = 2 makes it Folk, so a single genre row is
    // marked.
    EXPECT_EQ(table("genresTable")->numberOfSelectedRows(), 1);

    type("x");
    harness.clock().advance(0.05);
    harness.runUntilIdle();
    // Neither "x marks" nor its other texts contain "abc", so it could not be found within the
    // previous result.
    EXPECT_EQ(column("songsTable", "name"), (std::vector<std::string>{"x marks"})) << "not narrowed from \"abc\"";
    type("nothing like it");
    harness.clock().advance(0.05);
    harness.runUntilIdle();
    EXPECT_EQ(count("displayedSongs"), 0u);
    // A search without a result marks nothing, not even "All"; that differs from an empty search,
    // where "All" is selected.
    EXPECT_EQ(table("genresTable")->numberOfSelectedRows(), 0);
    type("");
    harness.clock().advance(0.05);
    harness.runUntilIdle();
    EXPECT_EQ(count("displayedSongs"), 1001u) << "emptying the field shows every song again";
    EXPECT_TRUE(table("genresTable")->isRowSelected(0));
}

// Songs whose texts differ only by case, by leading zeros or by "The ", and
// that tie on some keys: the browser's sorts, through the library's ranks of
// texts, must order them as the comparisons themselves do, ties kept in the
// order they had.
std::vector<BrowserSong> browserTrickySongs() {
    return {{"Track 9", "The Beatles", "Vol 10", "Rock", 200000},   {"track 10", "Beatles", "vol 9", "rock", 200000},
            {"Track 009", "the who", "Vol 9b", "", 100000},        {"abc", "ABBA", "Arrival", "Pop", 300000},
            {"ABC", "abba", "arrival", "pop", 300000},             {"Abc", "Zappa", "Apostrophe", "Rock", 100000},
            {"Über", "Ülker", "Éclat", "Électro", 250000},         {"uber", "Ulker", "eclat", "electro", 250000},
            {"Track 9", "The Beatles", "Vol 10", "Rock", 200000},   {"", "", "", "", 0}};
}

// The orderings applied one comparison at a time, stably, each value read by
// key and compared by its ordering's own selector (compareStringNumerically:
// through the browser's category on strings).
void browserReferenceSort(MutableArray* array, const std::vector<Ref<KLTSortOrdering>>& orderings) {
    // A copy that holds references, so the objects stay alive while the array's contents are
    // replaced at the end.
    std::vector<Ref<Object>> items(array->begin(), array->end());
    // Gives a negative number, zero or a positive one, as the orderings' selectors do. Two strings
    // are compared directly for the two common selectors and by sending the selector otherwise; a
    // null or another kind of object goes to the general comparison.
    auto compare = [](Object* a, Object* b, SEL selector) -> long long {
        auto* left = dynamicCast<String>(a);
        auto* right = dynamicCast<String>(b);
        if (left && right) {
            if (selector == SEL("caseInsensitiveCompare:")) return (long long)left->caseInsensitiveCompare(right->string());
            if (selector == SEL("compare:")) return (long long)left->compare(right->string());
            return fromObject<long long>(a->performSelector(selector, b).get());
        }
        return (long long)KLTCompareValues(a, b, SEL("compare:"));
    };
    // The stable sort keeps songs that tie on all keys in the order they came in, which the
    // browser's own sort is measured against.
    std::stable_sort(items.begin(), items.end(), [&](const Ref<Object>& a, const Ref<Object>& b) {
        for (const auto& ordering : orderings) {
            long long order = compare(a->valueForKey(ordering->key()).get(), b->valueForKey(ordering->key()).get(),
                                      ordering->selector());
            // For a descending key the sign is read the other way round instead of the result
            // being reversed. Ties thus fall through to the next key and in the end keep their
            // order, even when descending.
            if (order != 0) return ordering->ascending() ? order < 0 : order > 0;
        }
        // Two equal items must both answer false, as the sort requires of its comparison.
        return false;
    });
    array->setArray(Array::with(items).get());
}

TEST_F(ITunesBrowser, SortedTablesOrderAsEachComparisonDoesWhateverTheColumnAndDirection) {
    // The playlist names song 1 twice and also song 9, which has the same texts, so only a stable
    // sort gives one fixed order for them.
    writeLibrary(browserTrickySongs(), {{"Mixed", {10, 1, 9, 3, 1, 7, 5}}});
    ASSERT_NE(open(), nullptr);
    // Sorts a copy of the unsorted list by the reference and compares it row by row, by identity.
    // Descriptions alone would not show that two songs with equal texts had changed places.
    auto expectSortedAs = [&](const char* list, Ref<Object> unsortedList, std::vector<Ref<KLTSortOrdering>> orderings) {
        auto* unsorted = dynamicCast<Array>(unsortedList.get());
        ASSERT_NE(unsorted, nullptr) << list;
        Ref<MutableArray> expected = make<MutableArray>();
        expected->addObjectsFromArray(unsorted);
        browserReferenceSort(expected.get(), orderings);
        ASSERT_EQ(displayed(list)->count(), expected->count()) << list;
        for (std::size_t i = 0; i < expected->count(); ++i)
            EXPECT_EQ(displayed(list)->objectAtIndex(i), expected->objectAtIndex(i))
                << list << " row " << i << ": " << displayed(list)->objectAtIndex(i)->description() << " / "
                << expected->objectAtIndex(i)->description();
    };
    // The starting point is the browser's own unsorted list, because the order of ties depends on
    // the order before sorting.
    expectSortedAs("displayedGenres", browser->performSelector(SEL("dbGenres")),
                   {KLTSortOrdering::sortOrderingWithKey("genreName", SEL("caseInsensitiveCompare:"))});
    expectSortedAs("displayedArtists", browser->performSelector(SEL("dbArtists")),
                   {KLTSortOrdering::sortOrderingWithKey("artistNameForSort", SEL("compareStringNumerically:"))});
    expectSortedAs("displayedAlbums", browser->performSelector(SEL("dbAlbums")),
                   {KLTSortOrdering::sortOrderingWithKey("albumName", SEL("compareStringNumerically:"))});

    TableView* songs = table("songsTable");
    auto clickAndCompare = [&](const char* identifier) {
        // Copied before the click, which sorts the shown list again; a copy made afterwards would
        // start the reference from the result it should check.
        Ref<Object> before = Array::with(std::vector<Ref<Object>>(displayed("displayedSongs")->begin(),
                                                                  displayed("displayedSongs")->end()));
        browser->performSelector(SEL("tableView:didClickTableColumn:"), songs,
                                 songs->tableColumnWithIdentifier(String::with(identifier).get()));
        // Read after the click, so the reference uses the keys and directions the browser has just
        // set, whichever way the click turned the column.
        auto* orderings = outlet<Array>("songOrderings");
        ASSERT_NE(orderings, nullptr);
        std::vector<Ref<KLTSortOrdering>> copied;
        for (const auto& ordering : *orderings) copied.emplace_back(dynamicCast<KLTSortOrdering>(ordering.get()));
        expectSortedAs("displayedSongs", before, copied);
    };
    // Each column twice: ascending, then descending.
    for (const char* identifier : {"name", "artist", "album", "genre", "time", "name"}) {
        SCOPED_TRACE(identifier);
        clickAndCompare(identifier);
        clickAndCompare(identifier);
    }
    // The songs of one playlist, the song that is there twice as two entries.
    select("playlistsTable", {unsigned(playlistRow("Mixed"))});
    // Seven entries for six different songs: none was merged, so each place is sorted as a row of
    // its own.
    ASSERT_EQ(count("displayedSongs"), 7u);
    for (const char* identifier : {"name", "album", "position"}) {
        SCOPED_TRACE(identifier);
        clickAndCompare(identifier);
        clickAndCompare(identifier);
    }
}

// A song as the tables show it: its track and its place (0 for none).
using BrowserEntry = std::pair<const Object*, int>;
// A grouping as the tables show it: its name and its songs in order.
using BrowserGrouping = std::pair<std::string, std::vector<BrowserEntry>>;

// A placed song is a wrapper made anew for each list, so two lists would not share pointers.
// Comparing the track inside it together with its place makes them comparable; a plain song stands
// for itself with place 0.
BrowserEntry browserEntryOf(Object* song) {
    Ref<Object> track = song->isKindOfClass(Class::named("QVTYMTPlaylistTrack")) ? song->valueForKey("track") : nullptr;
    return track ? BrowserEntry{track.get(), fromObject<int>(song->valueForKey("position").get())} : BrowserEntry{song, 0};
}

std::vector<BrowserEntry> browserEntriesOf(Array* songs) {
    std::vector<BrowserEntry> entries;
    for (const auto& song : *songs) entries.push_back(browserEntryOf(song.get()));
    return entries;
}

// Reduces groupings to values, so groupings made by the browser and by the reference are equal
// when names, songs, places and order agree. A null name becomes "<nil>", distinct from an empty
// one.
std::vector<BrowserGrouping> browserGroupingsOf(Array* groupings) {
    std::vector<BrowserGrouping> described;
    for (const auto& grouping : *groupings) {
        Ref<Object> name = grouping->valueForKey("name");
        described.emplace_back(name ? name->description() : "<nil>",
                               browserEntriesOf(dynamicCast<Array>(grouping->valueForKey("tracks").get())));
    }
    return described;
}

// The groupings the library itself makes of the songs (genresForTracks: and
// the others), sorted as the browser's table sorts them.
Ref<MutableArray> browserReferenceGroupings(const char* maker, Array* songs, const char* key, const char* selector) {
    // Compared as std::string because two C string pointers would be compared by address. Whatever
    // is neither genres nor albums is taken for artists.
    Class* cls = Class::named(maker == std::string("genresForTracks:")    ? "KLTiTunesGenre"
                              : maker == std::string("albumsForTracks:") ? "KLTiTunesAlbum"
                                                                          : "KLTiTunesTrackArtist");
    Ref<Object> made = cls->performSelector(SEL(maker), songs);
    // The grouping methods answer a dictionary, whose values come in no particular order; the sort
    // below settles it. A null result leaves the list empty.
    auto* byKey = dynamicCast<Dictionary>(made.get());
    Ref<MutableArray> groupings = make<MutableArray>();
    if (byKey) groupings->addObjectsFromArray(byKey->allValues().get());
    browserReferenceSort(groupings.get(), {KLTSortOrdering::sortOrderingWithKey(key, SEL(selector))});
    return groupings;
}

// The songs of the groupings in order (last to first when `backwards`), each once.
Ref<Array> browserReferenceSongs(Array* groupings, bool backwards) {
    std::vector<Ref<Object>> songs;
    std::set<const Object*> seen;
    // Backwards, three groupings are visited as 2, 1, 0, while the songs inside each keep their
    // order. A song already seen in an earlier grouping is left out, so the direction decides
    // where it stands.
    for (std::size_t n = 0; n < groupings->count(); ++n) {
        Object* grouping = groupings->objectAtIndex(backwards ? groupings->count() - 1 - n : n);
        for (const auto& song : *dynamicCast<Array>(grouping->valueForKey("tracks").get()))
            if (seen.insert(song.get()).second) songs.push_back(song);
    }
    return Array::with(songs);
}

TEST_F(ITunesBrowser, EveryPlaylistChoiceShowsTheGroupingsTheLibraryItselfMakesOfItsSongs) {
    std::vector<BrowserSong> songs = browserTrickySongs();
    // Thirty songs that share artists, records and a genre spelled in two ways. They follow the
    // ten above, so filler 0 is song 11, and every fourth one is by "The Band", a name that sorts
    // without its article.
    for (int i = 0; i < 30; ++i)
        songs.push_back({"Filler " + std::to_string(i), i % 4 ? "Artist " + std::to_string(i % 7) : "The Band",
                         "Record " + std::to_string(i % 9), i % 2 ? "Jazz" : "jazz"});
    songs.push_back({"Bare one", "", "", "", 120000, 1000, true});
    songs.push_back({"Bare two", "", "", "", 130000, 2000, true});
    // 10 + 30 + 2 = 42, which makes n and n - 1 the numbers of the two songs without artist, album
    // and genre.
    const int n = int(songs.size());
    writeLibrary(songs, {{"Twice over", {3, 12, 3, n, 12, n - 1, 20}},
                         {"Shares songs", {12, 20, 21, 22, n}},
                         {"Nothing", {}},
                         {"Bare only", {n - 1, n}},
                         {"Tricky", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}});
    ASSERT_NE(open(), nullptr);
    struct Case {
        std::vector<const char*> playlists;
        // A row chosen in the artist table after the playlists (0: "All").
        unsigned artistRow = 0;
    };
    const Case cases[] = {
        {{"Twice over"}},                      // one playlist, songs placed twice, bare songs
        {{"Twice over", "Shares songs"}},      // songs in both count once
        {{"Nothing"}},                         // empty
        {{"Nothing", "Bare only"}},            // an empty one beside songs with no artist, album or genre
        {{"Bare only"}},
        {{"Tricky"}},                          // texts alike but for case
        {{"Shares songs", "Tricky"}, 2},       // one artist of several playlists
        {{"Twice over"}, 1},                   // one artist, placed songs
        {{"Library"}, 3},
        {{"Twice over"}},                      // again, after other playlists
    };
    // The cases run in one browser, one after the other, so each also starts from the state the
    // previous one left.
    for (const Case& c : cases) {
        std::string name;
        std::vector<unsigned> rows;
        for (const char* playlist : c.playlists) {
            name += std::string(playlist) + " ";
            ASSERT_GE(playlistRow(playlist), 0) << playlist;
            // Looked up by name each time, because the table sorts the playlists and their rows do
            // not follow the order of the file.
            rows.push_back(unsigned(playlistRow(playlist)));
        }
        SCOPED_TRACE(name + "artist row " + std::to_string(c.artistRow));
        // The artist is selected only afterwards, because the choice of playlists fills the artist
        // table anew and so decides what its rows mean.
        select("playlistsTable", rows);
        if (c.artistRow) select("artistsTable", {c.artistRow});

        // The Part's cascade over the library's own groupings.
        Ref<Object> chosen = browser->performSelector(SEL("selectedPlaylists"));
        auto* playlists = dynamicCast<Array>(chosen.get());
        ASSERT_NE(playlists, nullptr);
        Ref<MutableArray> expectedGenres, expectedArtists, expectedAlbums;
        // The library playlist alone is grouped from its tracks as they are. Its songs get no
        // places, unlike those of any other single playlist.
        if (c.playlists.size() == 1 && std::string(c.playlists[0]) == "Library") {
            expectedGenres = browserReferenceGroupings("genresForTracks:", dynamicCast<Array>(
                playlists->firstObject()->valueForKey("tracks").get()), "genreName", "caseInsensitiveCompare:");
        } else {
            std::vector<Ref<Object>> collected;
            std::set<const Object*> seen;
            for (const auto& playlist : *playlists) {
                auto* tracks = dynamicCast<Array>(playlist->valueForKey("tracks").get());
                for (std::size_t i = 0; i < tracks->count(); ++i) {
                    Object* track = tracks->objectAtIndex(i);
                    // With several playlists a track counts once, where it is first met, and has
                    // no place.
                    if (playlists->count() > 1) {
                        if (seen.insert(track).second) collected.emplace_back(track);
                        continue;
                    }
                    // For a single playlist each entry becomes a placed song of its own, numbered
                    // from 1. A track that occurs twice gives two wrappers, so neither is dropped
                    // as a duplicate later.
                    Ref<Object> placed = Class::named("QVTYMTPlaylistTrack")->performSelector(SEL("newWithTrack:"), track);
                    placed->setValueForKey(toObject(int(i + 1)).get(), "position");
                    collected.push_back(placed);
                }
            }
            expectedGenres = browserReferenceGroupings("genresForTracks:", Array::with(collected).get(), "genreName",
                                                       "caseInsensitiveCompare:");
        }
        // Artists are grouped from the songs in the order the sorted genres give them, not in
        // playlist order, as that order carries through to the songs within each artist.
        expectedArtists = browserReferenceGroupings("trackArtistsForTracks:", browserReferenceSongs(expectedGenres.get(), false).get(),
                                                    "artistNameForSort", "compareStringNumerically:");
        Ref<Array> artistsChosen(expectedArtists.get());
        if (c.artistRow) {
            // Row 0 is "All", so row r stands for the artist at index r - 1. The check keeps that
            // index inside the list.
            ASSERT_LE(c.artistRow, expectedArtists->count());
            artistsChosen = Array::with(std::vector<Ref<Object>>{Ref<Object>(expectedArtists->objectAtIndex(c.artistRow - 1))});
        }
        // With an artist chosen, the albums come from that artist's songs alone; otherwise from
        // those of all the artists.
        expectedAlbums = browserReferenceGroupings("albumsForTracks:", browserReferenceSongs(artistsChosen.get(), false).get(),
                                                   "albumName", "compareStringNumerically:");
        Ref<MutableArray> expectedSongs = make<MutableArray>();
        // The songs are collected from the last album to the first. This shows only between songs
        // that tie under the orderings, where the stable sort keeps the order they arrive in.
        expectedSongs->addObjectsFromArray(browserReferenceSongs(expectedAlbums.get(), true).get());
        std::vector<Ref<KLTSortOrdering>> orderings;
        for (const auto& ordering : *outlet<Array>("songOrderings"))
            orderings.emplace_back(dynamicCast<KLTSortOrdering>(ordering.get()));
        browserReferenceSort(expectedSongs.get(), orderings);

        // The tables are compared from the top of the cascade down, so the first failure reported
        // lies nearest to its cause.
        EXPECT_EQ(browserGroupingsOf(displayed("displayedGenres")), browserGroupingsOf(expectedGenres.get()));
        EXPECT_EQ(browserGroupingsOf(displayed("displayedArtists")), browserGroupingsOf(expectedArtists.get()));
        EXPECT_EQ(browserGroupingsOf(displayed("displayedAlbums")), browserGroupingsOf(expectedAlbums.get()));
        EXPECT_EQ(browserEntriesOf(displayed("displayedSongs")), browserEntriesOf(expectedSongs.get()));
    }
}

// What a search shows: the songs' names and the rows marked in the three grouping tables.
struct BrowserSearchResult {
    std::vector<std::string> songs, genres, artists, albums;
    // Equal when all four lists are equal, order included.
    bool operator==(const BrowserSearchResult&) const = default;
};

// Compares two ways to the same search text: typed on from a shorter text, and started after a
// text that finds nothing. The shown songs and the marked rows must not depend on the way taken.
TEST_F(ITunesBrowser, ASearchNarrowedLetterByLetterShowsWhatAFreshSearchShows) {
    std::vector<BrowserSong> songs = browserSongs(300);
    // These put "song" into the name, the album and the artist of songs 5, 8 and 13, which are all
    // in the playlist "Some". Only the first of them contains "songs".
    songs[4].name = "Song of songs";
    songs[7].album = "Songbook";
    songs[12].artist = "Songhoy Blues";
    writeLibrary(songs, {{"Some", {5, 8, 13, 21, 34, 55, 89, 144, 233}}});
    ASSERT_NE(open(), nullptr);
    // Takes the names of the selected rows, not their numbers, with the column that belongs to the
    // table.
    auto marked = [&](const char* name) {
        std::vector<std::string> rows;
        TableView* t = table(name);
        for (int row = 0; row < t->numberOfRows(); ++row)
            if (t->isRowSelected(row)) rows.push_back(cell(name, name == std::string("genresTable") ? "genre"
                                                               : name == std::string("artistsTable") ? "artist"
                                                                                                     : "album",
                                                          row));
        return rows;
    };
    auto shown = [&] {
        return BrowserSearchResult{column("songsTable", "name"), marked("genresTable"), marked("artistsTable"),
                                   marked("albumsTable")};
    };
    // Typed, and given the time a waiting search needs.
    auto search = [&](const char* text) {
        type(text);
        harness.clock().advance(0.05);
        harness.runUntilIdle();
    };
    struct Case {
        const char* before;
        const char* after;
    };
    for (const char* playlist : {"Library", "Some"}) {
        select("playlistsTable", {unsigned(playlistRow(playlist))});
        for (Case c : {Case{"s", "so"}, Case{"so", "song"}, Case{"song", "song 1"}, Case{"1", "13"}, Case{"song", "songs"},
                       Case{"a", "ab"}}) {
            SCOPED_TRACE(std::string(playlist) + ": \"" + c.before + "\" then \"" + c.after + "\"");
            search(c.before);
            search(c.after);
            // Kept before the field is emptied, since the steps that follow change all four
            // tables.
            BrowserSearchResult narrowed = shown();
            search("");
            // Between the two searches comes a text that is no beginning of the next one, so the
            // second search cannot build on an earlier result.
            search("nothing at all");
            search(c.after);
            EXPECT_EQ(shown(), narrowed);
            // "ab" is the only final text here that no song contains. The other cases must find
            // something, otherwise two empty results would agree without proving anything.
            EXPECT_EQ(shown().songs.empty(), std::string(c.after) == "ab");
            // Every found song's album is marked, and no other.
            std::vector<std::string> albums = column("songsTable", "album");
            std::sort(albums.begin(), albums.end());
            // Several songs can share an album, while a row is marked once, so repeated names are
            // removed; that works on neighbours and needs the sort before it.
            albums.erase(std::unique(albums.begin(), albums.end()), albums.end());
            std::vector<std::string> markedAlbums = marked("albumsTable");
            std::sort(markedAlbums.begin(), markedAlbums.end());
            if (!albums.empty()) {
                EXPECT_EQ(markedAlbums, albums);
            }
            // Leaves the field empty, so the next case or playlist starts from the complete list.
            search("");
        }
    }
}

// Documents over the music library the browser has loaded, with a master group.
struct ITunesBrowserPrinting : ITunesBrowser {
    // The path of the library written before each test; reports refer to it, and the browser loads
    // it when it opens.
    std::string library;

    void SetUp() override {
        library = writeLibrary({{"Blue Train", "John Coltrane", "Blue Train", "Jazz"},
                                {"So What", "Miles Davis", "Kind of Blue", "Jazz"},
                                {"Mrs. Robinson", "Simon & Garfunkel", "Bookends", "Folk"}},
                               {{"Evening", {2, 1}}});
    }
    // Makes an untitled document whose master group runs over the given entity, with or without a
    // reference to the library. It answers null when the resource class is not loaded.
    ZNRDocument* report(const std::string& entity, bool withLibrary, const char* sortKey = "name") {
        ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType("", false);
        auto* kind = metaclassCast<ZNRResource>(Class::named("ZNRiTunesLibraryResource"));
        if (!document || !kind) return nullptr;
        // The document has to accept the class before a resource of that type is created in it.
        // The document without a library accepts it too and so differs only in lacking the
        // reference.
        document->acceptResourcesOfClass(Class::named("ZNRiTunesLibraryResource"));
        if (withLibrary) document->resourceWithNameOfTypeCreate(library, kind->resourceTypeKey(), true, true);
        Class* groupClass = Class::named(kind->reportGroupClassName());
        auto group = dynamicCast<ZNRBaseReportGroup>(groupClass->createInstance());
        group->setName(entity + "s");
        group->setEntityName(entity);
        // Descending, the opposite of the browser's initial order, so a result shows whose order
        // was used.
        group->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey(sortKey, "compareDescending:").get());
        ZNRDocumentAddReportGroup(document, group.get());
        ZNRDocumentSetMasterEntityName(document, entity);
        return document;
    }
    // Reads the objects that printing left in the document's master group. The list is empty if
    // nothing was handed over or the group is not kept in memory.
    std::vector<std::string> given(ZNRDocument* document, const char* key) {
        std::vector<std::string> values;
        auto* group = dynamicCast<ZNRInMemoryReportGroup>(ZNRDocumentMasterReportGroup(document));
        if (group)
            for (const auto& object : group->objectArray()) values.push_back(AppHarness::valueOf(object.get(), key));
        return values;
    }
    std::vector<std::string> masters(ZNRDocument* document, const char* key) {
        // The list of objects depends on the document being merged, so it is set for this one call
        // and cleared again, as it is after a real print.
        browser->setValueForKey(document, "mergeDocument");
        Ref<Array> objects = dynamicCast<Array>(browser->performSelector(SEL("masters")));
        browser->setValueForKey(nullptr, "mergeDocument");
        std::vector<std::string> values;
        if (objects)
            for (const auto& object : *objects) values.push_back(AppHarness::valueOf(object.get(), key));
        return values;
    }
};

TEST_F(ITunesBrowserPrinting, TheDocumentThatHoldsTheLibraryIsPrintedOverExactlyTheSelectedSongs) {
    ZNRDocument* withLibrary = report("Track", true);
    // Opened second and therefore the current document. Printing has to pass it over, because it
    // holds no library.
    ZNRDocument* other = report("Track", false);
    ASSERT_NE(withLibrary, nullptr);
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(ZNRDocumentController::sharedDocumentController()->currentDocument(), other);
    EXPECT_EQ(text("reportingInfo"), "Reporting on\n3 songs");
    // In name order the rows are "Blue Train", "Mrs. Robinson" and "So What", so the middle song
    // is left out.
    select("songsTable", {0, 2}); // "Blue Train", "So What"
    EXPECT_EQ(text("reportingInfo"), "Reporting on\n2 songs");
    // Queued beforehand, because the save panel is modal and is answered while the print call is
    // still running.
    harness.thenUserSaves("Songs.pdf");
    browser->performSelector(SEL("mergeReports:"), nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(harness.answersLeft(), 0u) << "the save panel was shown";
    EXPECT_TRUE(fs::exists(fs::path(home.path()) / "Songs.pdf")) << browser->valueForKey("lastPrintError")->description();
    // In the report's order (names descending), and nothing else.
    EXPECT_EQ(given(withLibrary, "name"), (std::vector<std::string>{"So What", "Blue Train"}));
    EXPECT_TRUE(given(other, "name").empty());
    // The reference to the document lasts only for the print; a leftover would affect the next
    // request for objects.
    EXPECT_EQ(browser->valueForKey("mergeDocument"), nullptr);
}

TEST_F(ITunesBrowserPrinting, WithoutADocumentThatHoldsALibraryAnAlertLeadsToTheSample) {
    // A document is open, but without a library, so the alert has to come from the missing library
    // and not from the lack of documents.
    report("Track", false);
    ASSERT_NE(open(), nullptr);
    browser->performSelector(SEL("mergeReports:"), nullptr);
    Window* sheet = panel()->attachedSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(AppHarness::fieldTextStartingWith(sheet, "A document with").find("Sample Documents, iTunes"),
              std::string::npos);
}

TEST_F(ITunesBrowserPrinting, EachMasterEntityGetsItsObjectsInTheReportsOrder) {
    ASSERT_NE(open(), nullptr);
    // "All" genres: every displayed genre, in the report's order (names descending), not the browser's.
    EXPECT_EQ(masters(report("Genre", true, "genreName"), "genreName"), (std::vector<std::string>{"Jazz", "Folk"}));
    // With a song selected, the two entities below get just that song, though they name it
    // differently: once as an entry of a playlist and once as a track.
    select("songsTable", {1}); // "Mrs. Robinson"
    EXPECT_EQ(masters(report("PlaylistEntry", true), "name"), std::vector<std::string>{"Mrs. Robinson"});
    EXPECT_EQ(masters(report("Track", true), "name"), std::vector<std::string>{"Mrs. Robinson"});
    ZNRDocument* libraryReport = report("Library", true);
    // Set by hand here because the test needs the object itself, not one of its values. The
    // selected song does not matter: the report gets the whole library as its one object.
    browser->setValueForKey(libraryReport, "mergeDocument");
    Ref<Array> objects = dynamicCast<Array>(browser->performSelector(SEL("masters")));
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(objects->count(), 1u);
    EXPECT_EQ(objects->objectAtIndex(0)->className(), std::string("KLTiTunesMusicLibrary"));
    browser->setValueForKey(nullptr, "mergeDocument");
}

TEST_F(ITunesBrowserPrinting, TheChooserListsEveryDocumentTicksTheCurrentAndPrintsTheTickedInOrder) {
    // The three documents are listed in the order they are opened, so the one without a library is
    // row 1, between two that can be printed.
    ZNRDocument* first = report("Track", true);
    ZNRDocument* plain = report("Track", false);
    ZNRDocument* current = report("Track", true);
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(ZNRDocumentController::sharedDocumentController()->currentDocument(), current);
    std::vector<std::string> printed;
    // Runs when the chooser becomes modal, inside the print call further down. The variables
    // captured by reference are still alive then.
    harness.thenUser([&](Window* modal) {
        Object* chooser = browser->performSelector(SEL("documentChooser")).get();
        // A fatal failure in here leaves only this function; the test itself continues.
        ASSERT_EQ(modal, chooser->performSelector(SEL("documentChooserPanel")).get());
        auto* list = dynamicCast<TableView>(chooser->performSelector(SEL("documentsTable")).get());
        ASSERT_EQ(list->numberOfRows(), 3);
        // Before any click only the current document is ticked.
        EXPECT_EQ(fromObject<bool>(first->performSelector(SEL("selectedByiTunesBrowser")).get()), false);
        EXPECT_EQ(fromObject<bool>(current->performSelector(SEL("selectedByiTunesBrowser")).get()), true);
        // The row of the document without a library is disabled and takes no tick.
        Cell* box = list->preparedCellAtColumnRow(list->columnWithIdentifier(String::with("print").get()), 1);
        EXPECT_FALSE(box->isEnabled());
        TableColumn* print = list->tableColumnWithIdentifier(String::with("print").get());
        EXPECT_TRUE(CellRefusesFirstResponder(print->dataCell())) << "ticking leaves the keyboard with the list";
        // Sends the tick for row 1 straight to the chooser, past the disabled cell, so that the
        // refusal is proven in the chooser and not only in how the row looks.
        sendWithArguments(chooser, SEL("tableView:setObjectValue:forTableColumn:row:"),
                          {list, toObject(1).get(), print, toObject(1).get()});
        EXPECT_FALSE(fromObject<bool>(plain->performSelector(SEL("selectedByiTunesBrowser")).get()));
        // The same message for row 0, whose document has a library. With the current document that
        // makes two to print.
        sendWithArguments(chooser, SEL("tableView:setObjectValue:forTableColumn:row:"),
                          {list, toObject(1).get(), print, toObject(0).get()});
        harness.pressButton(modal, "OK");
    });
    // The answers are used up in the order they were queued, one for each save panel, so the file
    // names follow the order of printing.
    harness.thenUserSaves("first.pdf");
    harness.thenUserSaves("current.pdf");
    browser->performSelector(SEL("mergeReports:"), nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(harness.answersLeft(), 0u);
    EXPECT_TRUE(fs::exists(fs::path(home.path()) / "first.pdf")) << "the first listed printed first";
    EXPECT_TRUE(fs::exists(fs::path(home.path()) / "current.pdf"));
    auto* chooserPanel = dynamicCast<Panel>(
        browser->performSelector(SEL("documentChooser")).get()->performSelector(SEL("documentChooserPanel")).get());
    EXPECT_FALSE(chooserPanel->isVisible());
}

// Two documents with a library are open, so printing asks which of them to use.
TEST_F(ITunesBrowserPrinting, ReturnInTheChooserIsOKAndEscapeCancels) {
    report("Track", true);
    report("Track", true);
    ASSERT_NE(open(), nullptr);
    // No answer for a save panel is queued here: after Escape nothing may be printed.
    harness.thenUser([&](Window* modal) { harness.typeKey(modal, U'\x1b'); });
    browser->performSelector(SEL("mergeReports:"), nullptr);
    EXPECT_EQ(harness.answersLeft(), 0u);
    // Return accepts the tick already there, that of the current document, so a single save panel
    // follows.
    harness.thenUser([&](Window* modal) { harness.typeKey(modal, U'\r'); });
    harness.thenUserSaves("ticked.pdf");
    browser->performSelector(SEL("mergeReports:"), nullptr);
    harness.runUntilIdle();
    EXPECT_TRUE(fs::exists(fs::path(home.path()) / "ticked.pdf"));
}

TEST_F(ITunesBrowserPrinting, AReportOpenedThroughTheBrowserHasItsLibraryRepointedWithoutUndo) {
    // A second library beside the default one. The report is saved with a reference to this file,
    // while the browser has the default one loaded.
    std::string elsewhere = writeLibrary(browserSongs(2), {}, "Old.xml");
    ZNRDocument* made = report("Track", false);
    auto* kind = metaclassCast<ZNRResource>(Class::named("ZNRiTunesLibraryResource"));
    made->resourceWithNameOfTypeCreate(elsewhere, kind->resourceTypeKey(), true, true);
    std::string path = (fs::path(home.path()) / "Songs.qvdoc").string();
    std::string error;
    // Saved to disk first, because the report has to be opened from a file; the message shows why
    // if the writing fails.
    ASSERT_TRUE(ZNRDocumentPackage::write(made, path, &error)) << error;
    ASSERT_NE(open(), nullptr);
    browser->performSelector(SEL("openDocument:"), nullptr);
    auto* sheet = outlet<OpenPanel>("openPanel");
    ASSERT_NE(sheet, nullptr);
    AppHarness::userChooses(sheet, {path});
    harness.runUntilIdle();
    // Found by its path, which tells it from the document it was saved from, still open and
    // untitled.
    ZNRDocument* opened = ZNRDocumentController::sharedDocumentController()->documentForFileName(path);
    ASSERT_NE(opened, nullptr);
    auto resources = opened->resourcesOfType(kind->resourceTypeKey());
    ASSERT_EQ(resources.size(), 1u) << "re-pointed, not a second";
    // The reference now leads to the library the browser shows and no longer to the one the file
    // was saved with.
    EXPECT_EQ(resources.front()->resourcePath(), library);
    // Changing the reference is part of opening, so the user must find nothing to undo.
    EXPECT_FALSE(opened->undoManager()->canUndo());
    EXPECT_EQ(browser->valueForKey("currentDocumentPath")->description(), path);
}

TEST_F(ITunesBrowserPrinting, PrintingStartsBesideTheReportOrHomeThenWhereItPrintedLastAndLeavesTheReportUnchanged) {
    ZNRDocument* withLibrary = report("Track", true);
    ASSERT_NE(withLibrary, nullptr);
    // Made as a saved report is: its making is no change to save.
    harness.runUntilIdle();
    // Done after the loop has run, so changes still pending from making the report are counted
    // first and then cleared. The last check depends on this clean start.
    withLibrary->updateChangeCount(DocumentChangeType::Cleared);
    const fs::path letters = fs::path(home.path()) / "Letters", reports = fs::path(home.path()) / "Reports";
    fs::create_directories(letters);
    fs::create_directories(reports);
    ASSERT_NE(open(), nullptr);
    // Prints through the save panel to `name` (empty: cancels); answers where the panel started.
    auto printTo = [&](std::string name) {
        std::string started;
        harness.thenUser([&started, name](Window* modal) {
            auto* panel = dynamicCast<SavePanel>(modal);
            if (!panel) return ADD_FAILURE() << "the modal window is no save panel";
            started = panel->directory();
            if (name.empty()) panel->cancel(nullptr);
            else AppHarness::userSaves(panel, name);
        });
        browser->performSelector(SEL("mergeReports:"), nullptr);
        harness.runUntilIdle();
        return fs::path(started);
    };
    // Before anything was printed: beside a saved report, home for an
    // unsaved one or a sample (inside the application).
    struct Case {
        const char* what;
        std::string file;
        bool sample;
        fs::path folder;
    };
    // Only set as the document's file name, no file is written there. The folder itself exists, so
    // the panel can start in it.
    const std::string saved = (letters / "Songs.qvdoc").string();
    for (const Case& each : {Case{"unsaved", "", false, home.path()}, Case{"saved", saved, false, letters},
                             Case{"sample", saved, true, home.path()}}) {
        withLibrary->setFileName(each.file);
        withLibrary->setIsSampleDocument(each.sample);
        // Cancelled each time, which must not count as a place printed into: otherwise the next
        // case would start in the previous one's folder.
        EXPECT_EQ(printTo(""), each.folder) << each.what;
    }
    // Back to an unsaved report, so that home is the expected start until something has really
    // been printed.
    withLibrary->setFileName("");
    withLibrary->setIsSampleDocument(false);
    // A full path typed into the name field is where the PDF goes, and the
    // next print starts in that folder.
    EXPECT_EQ(printTo((reports / "Typed.pdf").string()), fs::path(home.path()));
    EXPECT_TRUE(fs::exists(reports / "Typed.pdf")) << browser->valueForKey("lastPrintError")->description();
    // A bare file name goes into the folder the panel started in, so the second PDF lands beside
    // the first.
    EXPECT_EQ(printTo("Again.pdf"), reports) << "the folder printed into last";
    EXPECT_TRUE(fs::exists(reports / "Again.pdf"));
    EXPECT_FALSE(withLibrary->isDocumentEdited()) << "printing changed the report";
    // The folder printed into last is kept in the user defaults; it is removed so that a later
    // test does not start there.
    UserDefaults::standardUserDefaults()->removeObjectForKey("QViTunesBrowserPDFFolder");
}
