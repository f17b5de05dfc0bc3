// The browser's set-up, its library picker and loading, the tables' data
// source and the two information lines. The cascade between the tables is
// in QViTunesController+Cascade.cpp, printing in QViTunesController+Printing.cpp.
#include "QViTunesController.h"

#include "ITunesPanel.h"
#include "QVDocumentChooser.h"
#include "QVTYMTPlaylistTrack.h"
#include "QVTYMTSongListTableView.h"
#include "QViTunesBrowserPlugin.h"
#include "iTableColumnHeaderCell.h"
#include "iTableCornerView.h"

#include "QVKiTunes/KLTiTunesAlbum.h"
#include "QVKiTunes/KLTiTunesGenre.h"
#include "QVKiTunes/KLTiTunesMusicLibrary.h"
#include "QVKiTunes/KLTiTunesTrackArtist.h"

#include "QVKFoundation/KLTSortOrdering.h"
#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QVKFoundation/formatters/KLTMemorySizeFormatter.h"
#include "QVKFoundation/formatters/KLTTimeIntervalFormatter.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"

#include "appkit/Alert.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Cell+FirstResponder.h"
#include "appkit/Nib.h"
#include "appkit/OpenPanel.h"
#include "appkit/PopUpButton.h"
#include "appkit/TableColumn.h"
#include "appkit/TableHeaderView.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

#include <cstdint>

using namespace ns;

NS_DEFINE_CLASS(QViTunesController)

void QViTunesController::describeClass(ClassBuilder<QViTunesController>& b) {
    using T = QViTunesController;
    // Names listed here are what a nib connection or a selector string can reach. The strings have
    // to match their senders: loadTunes passes "iTunes_openPanelDidEnd:returnCode:contextInfo:" to
    // the file panel, and the entry of that name below leads to iTunesOpenPanelDidEnd. Renamed on
    // one side alone, the panel's answer would reach nobody.
    NS_METHODS(b, sharediTunesController, orderFrontTunesPanel, populatePicker, addLibrariesAt, loadTunes,
               setSavePanelAccessoryShowAllTypes, fetchDataFromFile, dbPlaylists, dbGenres, dbArtists, dbAlbums, dbSongs,
               numberOfRowsInTableView, refreshSelectionInfo, refreshReportingInfo, windowDidBecomeKey,
               windowDidResignKey, setSelectionChangeNotificationEnabled, tableViewSelectionDidChange,
               displayGenresInPlaylists, displayArtistsInGenres, displayAlbumsInArtists, displaySongsInAlbums,
               displayAllSongsInSelectedPlaylists, sortedSongsInSelectedPlaylists, numberOfSelectedPlaylists,
               numberOfSelectedGenres, numberOfSelectedArtists, numberOfSelectedAlbums, numberOfSelectedSongs,
               selectedPlaylists, selectedGenres, selectedArtists, selectedAlbums, selectedSongs,
               selectFirstRowForTopTables, highlightSelectedGenres, highlightSelectedArtists,
               highlightSelectedAlbums, highlightSelectedSongs, sortAndReloadPlaylistsTable,
               sortAndReloadGenresTable, sortAndReloadArtistsTable, sortAndReloadAlbumsTable,
               sortAndReloadSongsTable, sortAndReloadAllTables, updateSongOrderingsForTableColumn,
               addPositionColumnToSongsTable, removePositionColumnFromSongsTable, controlTextDidBeginEditing,
               controlTextDidChange, findSongsForSearchString, clearSearchField, songsTableDoubleClicked,
               selectGenreArtistAlbumFromSongs, clearSongSelection, mergeReports,
               numberOfDocumentsWithiTunesResource, beginNoDocumentAlertSheet, documentChooser,
               printMergeWithDocument, masters, openDocument, setupiTunesLibraryResourceForDocument, tunesPanel, library,
               nextStepButton, openPanel)
        NS_PROPERTIES((mergeDocument, setMergeDocument), (songOrderings, setSongOrderings),
                      (currentDocumentPath, setCurrentDocumentPath),
                      (currentLibraryPath, setCurrentLibraryPath))
        NS_MEMBERS(currentSearchString, previousSearchString, displayedPlaylists, displayedGenres,
                   displayedArtists, displayedAlbums, displayedSongs, lastPrintError, playlistsTable,
                   genresTable, artistsTable, albumsTable, songsTable, searchField, songsInfo, reportingInfo,
                   tunesFilePicker, clearSongSelectionButton)
        .method("chooseFileForTitle:atFilePath:forTypes:didEndSelector:",
                +[](T* self, std::string title, std::string folder, Array* types, std::string selector) {
                    // A caller by name passes the selector as text, so it is turned into a SEL
                    // before the typed method is called.
                    self->chooseFileForTitle(title, folder, types, SEL(selector.c_str()));
                })
        .method("iTunes_openPanelDidEnd:returnCode:contextInfo:", &T::iTunesOpenPanelDidEnd)
        .method("qvdoc_openPanelDidEnd:returnCode:contextInfo:", &T::qvdocOpenPanelDidEnd)
        .method("panel:isValidFilename:", &T::panelIsValidFilename)
        .method("panel:shouldShowFilename:", &T::panelShouldShowFilename)
        .method("tableView:objectValueForTableColumn:row:", &T::tableViewObjectValue)
        .method("_tableViewObjectValueForPlaylistsRow:", &T::objectValueForPlaylistsRow)
        .method("_tableViewObjectValueForGenresRow:", &T::objectValueForGenresRow)
        .method("_tableViewObjectValueForArtistsRow:", &T::objectValueForArtistsRow)
        .method("_tableViewObjectValueForAlbumsRow:", &T::objectValueForAlbumsRow)
        .method("_tableViewObjectValueForSongsForTableColumn:row:", &T::objectValueForSongsColumnRow)
        .method("tableView:mouseDownInHeaderOfTableColumn:", &T::tableViewMouseDownInHeaderOfTableColumn)
        .method("tableView:didClickTableColumn:", &T::tableViewDidClickTableColumn)
        .method("tableView:shouldSelectRow:", &T::tableViewShouldSelectRow)
        .method("tableView:shouldSelectTableColumn:", &T::tableViewShouldSelectTableColumn)
        .method("_selectedObjectsForTable:array:offset:", &T::selectedObjectsForTable)
        .method("highlightSelectionInTable:displayedEntities:selectedEntities:tableOffset:",
                &T::highlightSelectionInTable)
        .method("shouldSortAscendingForIdentifier:", &T::shouldSortAscendingForIdentifier)
        .method("setShouldSortAscending:forIdentifier:", &T::setShouldSortAscendingForIdentifier)
        // Outlets the nib connects by name.
        NS_MEMBERS(setTunesPanel, setPlaylistsTable, setGenresTable, setArtistsTable, setAlbumsTable,
                   setSongsTable, setSearchField, setSongsInfo, setReportingInfo, setTunesFilePicker,
                   setNextStepButton, setSavePanelAccessory, setSavePanelAccessoryCheckBox)
        .method("setClearSongSelection:", &T::setClearSongSelectionButton);
}

namespace {

// Both a title and a marker: loadTunes compares the selected item with the translation of this
// text to tell the command from a library path. So each use goes through QViTunesBrowserString.
const char* const chooseLibraryTitle = "Choose an iTunes Library";

// The songs table's columns by identifier.
std::string tunesColumnIdentifier(TableColumn* column) {
    auto* identifier = column ? dynamicCast<String>(column->identifier()) : nullptr;
    return identifier ? identifier->string() : std::string();
}

// Each entry is key, comparison and ascending flag. The order of the entries counts: a later one
// decides only where the earlier ones find two objects equal.
Ref<Array> tunesOrderings(std::initializer_list<std::tuple<const char*, const char*, bool>> orderings) {
    std::vector<Ref<KLTSortOrdering>> made;
    for (const auto& [key, selector, ascending] : orderings)
        made.push_back(KLTSortOrdering::sortOrderingWithKey(key, SEL(selector), ascending));
    return Array::with(made);
}

// "%d %@" totals of a list of songs: whole seconds and bytes, summed in 64
// bits so a library of more than 4 GB shows its true size.
struct TunesTotals {
    double seconds = 0;
    std::uint64_t bytes = 0;
};

// The index gives the time and size of each song it has met without reading the song.
TunesTotals tunesTotalsOf(Array* songs, std::size_t count, QViTunesLibraryIndex* index) {
    TunesTotals totals;
    if (!songs) return totals;
    count = std::min(count, songs->count());
    for (std::size_t i = 0; i < count; ++i) {
        Object* song = songs->objectAtIndex(i);
        // The index answers for songs it knows; any other song, or every song when there is no
        // index, is read itself. Two songs of 215000 and 185000 milliseconds give 400 seconds on
        // either path.
        if (std::optional<QViTunesLibraryIndex::Number> number = index ? index->knownSongNumber(song) : std::nullopt) {
            totals.seconds += index->milliseconds(*number) / 1000;
            totals.bytes += index->bytes(*number);
            continue;
        }
        KLTiTunesTrack* track = QVTYMTTrackOf(song);
        if (!track) continue;
        totals.seconds += track->trackTime() / 1000;
        totals.bytes += track->fileSize();
    }
    return totals;
}

} // namespace

QViTunesController::QViTunesController() = default;

QViTunesController::~QViTunesController() = default;

// setUp runs inside the first call, before the pointer is handed out: it connects the outlets and
// makes the arrays the other methods use without a null test. Code that makes a controller itself
// has to call it too.
QViTunesController* QViTunesController::sharediTunesController() {
    static SharedInstance<QViTunesController> shared;
    return shared.get([] {
        Ref<QViTunesController> controller = make<QViTunesController>();
        controller->setUp();
        return controller;
    });
}

// The order matters: the nib connects the outlets, then the arrays, orderings and formatters are
// made, then the tables reload, and only then populatePicker loads a library, which relies on
// them. Outlets the nib does not connect stay null and are tested before use.
void QViTunesController::setUp() {
    Ref<KLTTimeIntervalHoursFormatter> timeFormatter = make<KLTTimeIntervalHoursFormatter>();
    Ref<iTableCornerView> corners[4] = {make<iTableCornerView>(Rect{}), make<iTableCornerView>(Rect{}),
                                        make<iTableCornerView>(Rect{}), make<iTableCornerView>(Rect{})};
    QViTunesRegisterNib();
    KLTLoadNibNamedFromBundleForClass("iTunes", this, classObject());
    // Selections made while the tables are being filled are not the user's, and must not start the
    // cascade on half-built state.
    setSelectionChangeNotificationEnabled(false);
    if (nextStepButton_) {
        setTargetAction(nextStepButton_.get(), this, NS_ACTION(QViTunesController::mergeReports));
        nextStepButton_->setTitle(QViTunesBrowserString("Print"));
    }
    TableView* tops[] = {playlistsTable_.get(), genresTable_.get(), artistsTable_.get(), albumsTable_.get()};
    for (int i = 0; i < 4; ++i) {
        if (!tops[i]) continue;
        tops[i]->setCornerView(corners[i].get());
        if (tops[i]->numberOfColumns() == 0) continue;
        // The title is read before the cell is replaced, because the new header cell starts from
        // what it is given. windowDidBecomeKey looks for this cell class when it colours the
        // headers.
        TableColumn* first = tops[i]->tableColumns().front().get();
        std::string title = first->headerCell() ? first->headerCell()->stringValue() : std::string();
        first->setHeaderCell(make<iTableColumnHeaderCell>(title).get());
    }
    masterEntityName_.clear();
    documentChooser_ = nullptr;
    songColumnSortAscending_ = make<MutableDictionary>();
    // The data source counts these arrays without a null test, so they must exist before the first
    // reload below.
    for (Ref<MutableArray>* array : {&displayedPlaylists_, &displayedGenres_, &displayedArtists_, &displayedAlbums_,
                                     &displayedSongs_, &selectedGenres_, &selectedArtists_, &selectedAlbums_,
                                     &selectedSongs_})
        *array = make<MutableArray>();
    // The two flags sort descending, so true comes ahead of false: the library playlist takes row
    // 0, smart playlists follow, then the others. Equal flags go by name, equal names by date
    // added. fetchDataFromFile counts on row 0 being the library playlist.
    orderPlaylists_ = tunesOrderings({{"isLibraryPlaylist", "compare:", false},
                                      {"isSmartPlaylist", "compare:", false},
                                      {"playlistName", "compareStringNumerically:", true},
                                      {"dateAdded", "compare:", true}});
    orderGenres_ = tunesOrderings({{"genreName", "caseInsensitiveCompare:", true}});
    // Sorted by artistNameForSort while the table shows artistName, so the rows need not look
    // alphabetical.
    orderArtists_ = tunesOrderings({{"artistNameForSort", "compareStringNumerically:", true}});
    orderAlbums_ = tunesOrderings({{"albumName", "compareStringNumerically:", true}});
    orderSongs_ = tunesOrderings({{"artist", "compareStringNumerically:", true},
                                  {"album", "compareStringNumerically:", true},
                                  {"no", "compare:", true}});
    if (songsTable_) {
        unsigned grid = songsTable_->gridStyleMask();
        songsTable_->setGridStyleMask(TableViewGridNone);
        songsTable_->setGridStyleMask(grid);
        songsTable_->setIntercellSpacing({6, 3});
        songsTable_->setTarget(this);
        songsTable_->setDoubleAction(NS_ACTION(QViTunesController::songsTableDoubleClicked).selector());
        // The data source hands over the song's "time" value as it is; the formatter in this cell
        // makes the text.
        if (TableColumn* time = songsTable_->tableColumnWithIdentifier(String::with("time").get()))
            time->dataCell()->setFormatter(timeFormatter.get());
        // Sorting by a header leaves the keyboard with the table.
        for (const char* identifier : {"time", "name"})
            if (TableColumn* column = songsTable_->tableColumnWithIdentifier(String::with(identifier).get()))
                CellSetRefusesFirstResponder(column->headerCell(), true);
    }
    for (TableView* table : {genresTable_.get(), artistsTable_.get(), albumsTable_.get()})
        if (table) table->setTarget(this);
    if (clearSongSelection_) {
        setTargetAction(clearSongSelection_.get(), this, NS_ACTION(QViTunesController::clearSongSelection));
        clearSongSelection_->setEnabled(false);
    }
    // Made before populatePicker: loading a library ends in refreshSelectionInfo, which uses this
    // formatter without a null test.
    timeIntervalFormatter_ = make<KLTTimeIntervalHoursFormatter>();
    memorySizeFormatter_ = make<KLTMemorySizeFormatter>();
    // The tables counted their rows when they were given their data source,
    // before they were known as this controller's tables: each said none,
    // and without a library nothing reloads them. Counted again now, the
    // genre, artist and album tables hold their "All" row from the start.
    sortAndReloadAllTables();
    populatePicker();
    if (songsTable_) {
        if (TableColumn* name = songsTable_->tableColumnWithIdentifier(String::with("name").get())) {
            // Taken through the method that answers a click on the header, so the table starts out
            // as if the user had clicked the name column. The highlight is set apart from it.
            tableViewDidClickTableColumn(songsTable_.get(), name);
            songsTable_->setHighlightedTableColumn(name);
        }
    }
    refreshSelectionInfo();
    refreshReportingInfo();
    setSelectionChangeNotificationEnabled(true);
    previousSearchString_.clear();
    dropSortedSongs();
}

void QViTunesController::setTunesPanel(ITunesPanel* panel) { tunesPanel_ = panel; }

void QViTunesController::setSongsTable(QVTYMTSongListTableView* table) { songsTable_ = table; }

// A library that failed to load while the panel was hidden, as can happen in setUp, is reported
// now that there is a window for the sheet.
void QViTunesController::orderFrontTunesPanel(Object*) {
    if (!tunesPanel_) return;
    tunesPanel_->makeKeyAndOrderFront(nullptr);
    showPendingLibraryAlert();
}

// ---- The library picker ----------------------------------------------------

void QViTunesController::populatePicker() {
    // Tested before the notifications are switched off, so that no return leaves them off.
    if (!tunesFilePicker_) return;
    setSelectionChangeNotificationEnabled(false);
    tunesFilePicker_->removeAllItems();
    // With automatic enabling on, the menu would override the states set by hand: the blank
    // divider and unreadable libraries must not be choosable.
    tunesFilePicker_->setAutoenablesItems(false);
    Ref<Array> folders = KLTiTunesMusicLibrary::libraryDirectories();
    for (const auto& folder : *folders)
        if (auto* path = dynamicCast<String>(folder.get())) addLibrariesAt(path->string());
    // The blank divider is added only below at least one library. With none, the choose command is
    // item 0, which the fallback below then selects.
    if (tunesFilePicker_->numberOfItems() > 0) {
        tunesFilePicker_->addItemWithTitle("");
        tunesFilePicker_->lastItem()->setEnabled(false);
    }
    tunesFilePicker_->addItemWithTitle(QViTunesBrowserString(chooseLibraryTitle));
    tunesFilePicker_->lastItem()->setEnabled(true);

    Ref<Array> names = KLTiTunesMusicLibrary::libraryFilenames();
    bool chosen = false;
    // Both lists are tried from their ends: with folders A, B and names x, y the order is B/y,
    // B/x, A/y, A/x, and the first one in the menu wins. The test f-- > 0 compares before it
    // subtracts, so the unsigned index runs from count - 1 down to 0 inside the loop.
    for (std::size_t f = folders->count(); f-- > 0 && !chosen;) {
        auto* folder = dynamicCast<String>(folders->objectAtIndex(f));
        for (std::size_t n = names->count(); folder && n-- > 0 && !chosen;) {
            auto* name = dynamicCast<String>(names->objectAtIndex(n));
            if (!name) continue;
            // Built just as addLibrariesAt builds its titles, path joined and then shortened; any
            // difference and no item would be found.
            std::string title = path::abbreviatingWithTilde(path::appendingComponent(folder->string(), name->string()));
            if (tunesFilePicker_->indexOfItemWithTitle(title) < 0) continue;
            tunesFilePicker_->selectItemWithTitle(title);
            chosen = true;
        }
    }
    // No library under a usual name: take the first item. If that is the choose command, loadTunes
    // goes on to the file panel.
    if (!chosen) tunesFilePicker_->selectItemAtIndex(0);
    loadTunes(tunesFilePicker_.get());
    setSelectionChangeNotificationEnabled(true);
}

// Adds the files of one folder that pass as a library; a folder that cannot be listed adds
// nothing. populatePicker calls it folder by folder, so the items follow the order of that list.
void QViTunesController::addLibrariesAt(std::string folder) {
    FileManager* files = FileManager::defaultManager();
    auto names = files->contentsOfDirectoryAtPath(folder);
    if (!names || !tunesFilePicker_) return;
    Ref<Array> types = KLTiTunesMusicLibrary::libraryFileTypes();
    for (const std::string& name : *names) {
        if (name.empty() || name[0] == '.') continue;
        std::string path = path::appendingComponent(folder, name);
        bool isFolder = false;
        // A folder named like a library is left out, and so is a link whose target is gone.
        if (!files->fileExistsAtPath(path, &isFolder) || isFolder) continue;
        bool typed = false;
        // The extension is compared letter for letter, case included, and comes before the
        // validity test, which has to look into the file.
        for (const auto& type : *types)
            if (auto* text = dynamicCast<String>(type.get()); text && text->string() == path::pathExtension(name))
                typed = true;
        if (!typed || !KLTiTunesMusicLibrary::isValidiTunesMusicLibraryInContentsOfFile(path)) continue;
        tunesFilePicker_->addItemWithTitle(path::abbreviatingWithTilde(path));
        tunesFilePicker_->lastItem()->setEnabled(files->isReadableFileAtPath(path));
    }
}

// Acts on the picker's selected item, whoever the sender is. A path is loaded directly; the choose
// command opens the file panel and leaves the present library in place until the panel is
// answered.
void QViTunesController::loadTunes(Object*) {
    if (searchField_) searchField_->setStringValue("");
    if (!tunesFilePicker_) return;
    std::string title = tunesFilePicker_->titleOfSelectedItem();
    if (title != QViTunesBrowserString(chooseLibraryTitle)) {
        fetchDataFromFile(title);
        return;
    }
    chooseFileForTitle(QViTunesBrowserString(chooseLibraryTitle), homeDirectory(),
                       KLTiTunesMusicLibrary::libraryFileTypes().get(),
                       SEL("iTunes_openPanelDidEnd:returnCode:contextInfo:"));
}

// Shared by loadTunes and openDocument. It returns while the sheet is up; the answer comes later
// through didEnd, a selector that must be registered in describeClass. Without a browser window,
// or with a sheet already on it, nothing is opened and didEnd is not called.
void QViTunesController::chooseFileForTitle(const std::string& title, const std::string& folder, Array* types,
                                            SEL didEnd) {
    if (!tunesPanel_) return;
    // One file panel at a time on the browser.
    if (tunesPanel_->attachedSheet()) return;
    // Kept in a member because setSavePanelAccessoryShowAllTypes changes the panel while it is
    // open.
    openPanel_ = OpenPanel::openPanel();
    openPanel_->setTitle(title);
    openPanel_->setAllowsMultipleSelection(false);
    openPanel_->setCanChooseDirectories(false);
    openPanel_->setCanChooseFiles(true);
    openPanel_->setResolvesAliases(true);
    std::vector<std::string> typeNames;
    if (types)
        for (const auto& type : *types)
            if (auto* text = dynamicCast<String>(type.get())) typeNames.push_back(text->string());
    openPanel_->beginSheetForDirectory(folder, "", typeNames, tunesPanel_.get(), this, didEnd, nullptr);
}

void QViTunesController::iTunesOpenPanelDidEnd(OpenPanel* panel, int returnCode, Object*) {
    if (!tunesFilePicker_) return;
    if (returnCode == FileHandlingPanelOKButton && panel && !panel->filenames().empty()) {
        std::string path = panel->filenames().front();
        std::string choose = QViTunesBrowserString(chooseLibraryTitle);
        // The choose command is taken out and added again after the new title, so it stays the
        // last item.
        tunesFilePicker_->removeItemWithTitle(choose);
        std::string title = path::abbreviatingWithTilde(path);
        if (tunesFilePicker_->indexOfItemWithTitle(title) < 0) tunesFilePicker_->addItemWithTitle(title);
        tunesFilePicker_->selectItemWithTitle(title);
        // addLibrariesAt may have listed this file as disabled; chosen by hand, it has to be
        // selectable.
        tunesFilePicker_->itemWithTitle(title)->setEnabled(true);
        tunesFilePicker_->addItemWithTitle(choose);
        tunesFilePicker_->lastItem()->setEnabled(true);
        fetchDataFromFile(path);
    } else {
        // On cancel the picker still stands on the choose command, so it goes back to the library
        // in use. currentLibraryPath_ may hold a full path or a title, and shortening brings both
        // to the form of the titles.
        tunesFilePicker_->selectItemWithTitle(path::abbreviatingWithTilde(currentLibraryPath_));
    }
}

// Asked by the panel only while this controller is its delegate, which is the case while the
// accessory box is ticked.
bool QViTunesController::panelIsValidFilename(Object*, std::string path) {
    return KLTiTunesMusicLibrary::isValidiTunesMusicLibraryInContentsOfFile(path);
}

bool QViTunesController::panelShouldShowFilename(Object*, std::string) { return true; }

void QViTunesController::setSavePanelAccessoryShowAllTypes(Object* sender) {
    if (!openPanel_) return;
    auto* box = dynamicCast<Button>(sender);
    // A ticked box makes this controller the delegate; unticked, or sent by something that is not
    // a button, the panel has none. The columns on screen were filled under the former rule and
    // are checked again.
    openPanel_->setDelegate(box && box->state() == OnState ? this : nullptr);
    openPanel_->validateVisibleColumns();
}

// The tables, index and caches are all rebuilt from one file. On failure the same steps run with
// tunes_ null, which leaves them empty instead of showing the former library.
void QViTunesController::fetchDataFromFile(std::string path) {
    std::string expanded = path::expandingTilde(path);
    Ref<KLTiTunesMusicLibrary> library = make<KLTiTunesMusicLibrary>();
    // A damaged library raises as it is read: the person hears why, as when
    // the data source reads it, and the browser shows no library.
    std::string failure;
    try {
        // Two ways to fail: an exception leaves its reason in failure, a null result leaves
        // failure empty. showPendingLibraryAlert words its text by that difference.
        tunes_ = library->initWithContentsOfFile(expanded);
    } catch (const Exception& e) {
        tunes_ = nullptr;
        failure = e.reason();
    }
    for (QViTunesCascadeLevel* level : {&genreLevel_, &artistLevel_, &albumLevel_}) level->clear();
    // The index was given a bare pointer to the sort ranks, so it goes before the next line
    // replaces them.
    index_ = nullptr;
    sortRanks_ = std::make_unique<QViTunesSortRanks>(tunes_.get());
    if (tunes_) index_ = std::make_unique<QViTunesLibraryIndex>(tunes_.get(), sortRanks_.get());
    setSelectionChangeNotificationEnabled(false);
    displayedPlaylists_ = make<MutableArray>();
    if (Ref<Array> playlists = dbPlaylists()) displayedPlaylists_->addObjectsFromArray(playlists.get());
    for (Ref<MutableArray>* array : {&displayedGenres_, &displayedArtists_, &displayedAlbums_, &displayedSongs_})
        *array = make<MutableArray>();
    // These songs belong to the library loaded before; kept, they could appear under the new one.
    dropSortedSongs();
    // Sorted first, so that row 0 is the library playlist the cascade starts from.
    sortAndReloadPlaylistsTable();
    for (TableView* table : {genresTable_.get(), artistsTable_.get(), albumsTable_.get()})
        if (table) table->reloadData();
    selectFirstRowForTopTables();
    // With notifications off, selecting the first rows has not filled the lower tables, so it is
    // done by hand.
    displayAllSongsInSelectedPlaylists();
    // The songs of the library playlist come sorted from the cache: the other four are sorted here.
    sortAndReloadPlaylistsTable();
    sortAndReloadGenresTable();
    sortAndReloadArtistsTable();
    sortAndReloadAlbumsTable();
    if (songsTable_) songsTable_->reloadData();
    // Stored as it came, with or without the tilde, and also after a failed load, so a later
    // cancel returns the picker to the item that was tried.
    currentLibraryPath_ = path;
    previousSearchString_.clear();
    dropSortedSongs();
    if (!tunes_) noteUnreadableLibrary(expanded, failure);
    refreshSelectionInfo();
    refreshReportingInfo();
    setSelectionChangeNotificationEnabled(true);
}

// Only the latest failure is kept. With the panel on screen it is told at once, otherwise at the
// next orderFrontTunesPanel.
void QViTunesController::noteUnreadableLibrary(const std::string& path, const std::string& failure) {
    pendingLibraryAlert_ = path;
    pendingLibraryFailure_ = failure;
    if (tunesPanel_ && tunesPanel_->isVisible()) showPendingLibraryAlert();
}

void QViTunesController::showPendingLibraryAlert() {
    if (pendingLibraryAlert_.empty() || !tunesPanel_ || tunesPanel_->attachedSheet()) return;
    Ref<Alert> alert = make<Alert>();
    alert->setMessageText(QViTunesBrowserString("The music library cannot be read"));
    const std::string file = path::abbreviatingWithTilde(pendingLibraryAlert_);
    if (pendingLibraryFailure_.empty())
        alert->setInformativeText(format(QViTunesBrowserString("The file \"%@\" is missing, unreadable or no music "
                                                               "library. Choose another library in the pop-up menu."),
                                         file));
    else
        alert->setInformativeText(format(QViTunesBrowserString("The file \"%@\" is damaged: %@. Choose another "
                                                               "library in the pop-up menu."),
                                         file, pendingLibraryFailure_));
    // Cleared before the sheet opens, so each failure is told once; the texts above have already
    // been made.
    pendingLibraryAlert_.clear();
    pendingLibraryFailure_.clear();
    alert->beginSheetModalForWindow(tunesPanel_.get(), nullptr, SEL(), nullptr);
}

// Without a library these five return null, not an empty array, so a caller has to test before
// using the result.
Ref<Array> QViTunesController::dbPlaylists() const { return tunes_ ? tunes_->playlists() : nullptr; }
Ref<Array> QViTunesController::dbGenres() const { return tunes_ ? tunes_->genres() : nullptr; }
Ref<Array> QViTunesController::dbArtists() const { return tunes_ ? tunes_->trackArtists() : nullptr; }
Ref<Array> QViTunesController::dbAlbums() const { return tunes_ ? tunes_->albums() : nullptr; }
Ref<Array> QViTunesController::dbSongs() const { return tunes_ ? tunes_->tracks() : nullptr; }

// ---- The tables' data source ---------------------------------------------------

int QViTunesController::numberOfRowsInTableView(TableView* table) {
    if (table == playlistsTable_.get()) return int(displayedPlaylists_->count());
    if (table == songsTable_.get()) return int(displayedSongs_->count());
    // One row more than there are entries, for "All": 12 genres make 13 rows, and row 5 shows
    // entry 4. An empty table still has its row 0.
    if (table == genresTable_.get()) return int(displayedGenres_->count()) + 1;
    if (table == artistsTable_.get()) return int(displayedArtists_->count()) + 1;
    if (table == albumsTable_.get()) return int(displayedAlbums_->count()) + 1;
    return 0;
}

Ref<Object> QViTunesController::tableViewObjectValue(TableView* table, TableColumn* column, int row) {
    if (row < 0) return nullptr;
    if (table == playlistsTable_.get()) return objectValueForPlaylistsRow(row);
    if (table == genresTable_.get()) return objectValueForGenresRow(row);
    if (table == artistsTable_.get()) return objectValueForArtistsRow(row);
    if (table == albumsTable_.get()) return objectValueForAlbumsRow(row);
    if (table == songsTable_.get()) return objectValueForSongsColumnRow(column, row);
    return nullptr;
}

Ref<Object> QViTunesController::objectValueForPlaylistsRow(int row) const {
    // Checked again here, because these methods are also registered by name and can be called
    // without tableViewObjectValue. The sign is tested before the cast, which would turn -1 into a
    // huge number.
    if (row < 0 || std::size_t(row) >= displayedPlaylists_->count()) return nullptr;
    auto* playlist = dynamicCast<KLTiTunesPlaylist>(displayedPlaylists_->objectAtIndex(std::size_t(row)));
    if (!playlist) return nullptr;
    // The library test comes first, so a playlist that answers yes to both gets L. A smart
    // playlist "Top 25" reads "S  Top 25".
    const char* letter = playlist->isLibraryPlaylist() ? "L" : playlist->isSmartPlaylist() ? "S" : "P";
    return String::with(std::string(letter) + "  " + playlist->playlistName());
}

namespace {

// Row 0 of the grouping tables: "All (n Genres)"; the others the grouping's name.
Ref<Object> tunesGroupingRow(Array* displayed, int row, const char* singular, const char* plural,
                             const char* nameKey) {
    if (row == 0) {
        std::size_t count = displayed->count();
        return String::with(format("%@ (%d %@)", QViTunesBrowserString("All"), int(count),
                                   QViTunesBrowserString(count == 1 ? singular : plural)));
    }
    // Greater than, not equal: rows are shifted by one, so with 12 entries row 12 is the last and
    // reads entry 11.
    if (std::size_t(row) > displayed->count()) return nullptr;
    Ref<Object> name = displayed->objectAtIndex(std::size_t(row) - 1)->valueForKey(nameKey);
    auto* text = dynamicCast<String>(name.get());
    if (!text || text->string().empty()) return String::with(QViTunesBrowserString("[No name]"));
    return name;
}

} // namespace

Ref<Object> QViTunesController::objectValueForGenresRow(int row) const {
    return tunesGroupingRow(displayedGenres_.get(), row, "Genre", "Genres", "genreName");
}

Ref<Object> QViTunesController::objectValueForArtistsRow(int row) const {
    return tunesGroupingRow(displayedArtists_.get(), row, "Artist", "Artists", "artistName");
}

Ref<Object> QViTunesController::objectValueForAlbumsRow(int row) const {
    return tunesGroupingRow(displayedAlbums_.get(), row, "Album", "Albums", "albumName");
}

Ref<Object> QViTunesController::objectValueForSongsColumnRow(TableColumn* column, int row) const {
    if (row < 0 || std::size_t(row) >= displayedSongs_->count()) return nullptr;
    Object* song = displayedSongs_->objectAtIndex(std::size_t(row));
    std::string identifier = tunesColumnIdentifier(column);
    if (identifier == "position") {
        // Only a playlist entry knows its position; for a plain track the cell stays empty.
        auto* wrapper = dynamicCast<QVTYMTPlaylistTrack>(song);
        return wrapper ? String::with(std::to_string(wrapper->position())) : nullptr;
    }
    // The column identifiers double as keys of the song. Listing them keeps an unknown identifier
    // away from valueForKey, which raises on a key the object does not have.
    if (identifier == "name" || identifier == "artist" || identifier == "album" || identifier == "genre" ||
        identifier == "time")
        return song->valueForKey(identifier);
    return nullptr;
}

// ---- The information lines -------------------------------------------------------

void QViTunesController::refreshSelectionInfo() {
    std::size_t n = displayedSongs_->count();
    if (songsTable_) {
        // The width follows the digits of the song count, 8 points for each one more: 850 songs
        // give 24, 1250 give 32. The column may be absent, as it is added and removed while the
        // browser runs.
        if (TableColumn* position = songsTable_->tableColumnWithIdentifier(String::with("position").get()))
            position->setWidth(n <= 99 ? 16 : n <= 999 ? 24 : n <= 9999 ? 32 : 40);
    }
    if (!songsInfo_) return;
    if (n == 0) {
        songsInfo_->setStringValue(QViTunesBrowserString("No Songs"));
        return;
    }
    auto describe = [this](std::size_t count, const TunesTotals& totals) {
        return format(QViTunesBrowserString("%d %@, %@ total time, %@"), int(count),
                      QViTunesBrowserString(count == 1 ? "Song" : "Songs"),
                      timeIntervalFormatter_->stringForObjectValue(Number::withDouble(totals.seconds).get()).value_or(""),
                      KLTMemorySizeFormatter::stringForByteCount(totals.bytes));
    };
    std::string line = describe(n, tunesTotalsOf(displayedSongs_.get(), n, index_.get()));
    int k = songsTable_ ? songsTable_->numberOfSelectedRows() : 0;
    if (k > 0) {
        std::size_t selected = std::min<std::size_t>(std::size_t(k), selectedSongs_->count());
        line += format(QViTunesBrowserString("    (Selected: %@)"),
                       describe(std::size_t(k), tunesTotalsOf(selectedSongs_.get(), selected, index_.get())));
    }
    songsInfo_->setStringValue(line);
}

void QViTunesController::refreshReportingInfo() {
    // First, ahead of the returns below, so the button is right even without an information line.
    updatePrintButton();
    if (!reportingInfo_) return;
    // The line speaks of the current document, which need not be the one held by setMergeDocument.
    ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->currentDocument();
    std::string entity = document ? ZNRDocumentMasterEntityName(document) : std::string();
    // A locked report, or one without a master entity, leaves the line blank; the old text must
    // not stay behind.
    if (!document || entity.empty() || document->isLocked()) {
        reportingInfo_->setStringValue("");
        return;
    }
    auto counted = [](std::size_t count, const char* singular, const char* plural) {
        return format("Reporting on\n%d %@", int(count), std::string(count == 1 ? singular : plural));
    };
    std::string line;
    // Both names count songs, as masters() hands over the songs for either.
    if (entity == "PlaylistEntry" || entity == "Track")
        line = counted(selectedSongs()->count(), "song", "songs");
    else if (entity == "Album")
        line = counted(selectedAlbums()->count(), "album", "albums");
    else if (entity == "Artist")
        line = counted(selectedArtists()->count(), "artist", "artists");
    else if (entity == "Genre")
        line = counted(selectedGenres()->count(), "genre", "genres");
    else if (entity == "Playlist") {
        Ref<Array> playlists = selectedPlaylists();
        // Selected alone, the library playlist is named instead of being counted as "1 playlist".
        auto* only = playlists->count() == 1 ? dynamicCast<KLTiTunesPlaylist>(playlists->objectAtIndex(0)) : nullptr;
        line = only && only->isLibraryPlaylist() ? std::string("Reporting on\nLibrary playlist")
                                                 : counted(playlists->count(), "playlist", "playlists");
    } else if (entity == "Library")
        line = "Reporting on\nthe Library";
    reportingInfo_->setStringValue(line);
}

void QViTunesController::updatePrintButton() {
    // Nothing to hand over without a library: a "Library" report would get no object.
    if (nextStepButton_) nextStepButton_->setEnabled(tunes_ != nullptr);
}

// ---- The panel's delegate ----------------------------------------------------------

void QViTunesController::windowDidBecomeKey(Notification*) {
    // The cast passes over a table whose first header is not the browser's own cell. Changing the
    // colour of a cell draws nothing by itself, so the header is marked for redrawing.
    for (TableView* table : {playlistsTable_.get(), genresTable_.get(), artistsTable_.get(), albumsTable_.get()})
        if (table && table->numberOfColumns() > 0)
            if (auto* cell = dynamicCast<iTableColumnHeaderCell>(table->tableColumns().front()->headerCell())) {
                cell->setTopTextColor(Color::blackColor().get());
                if (View* header = table->headerView()) header->setNeedsDisplay(true);
            }
    // Another document may have become current while the browser was in the background.
    refreshReportingInfo();
}

// Greys the headers windowDidBecomeKey turned black, with the same tests. The reporting line is
// not refreshed here.
void QViTunesController::windowDidResignKey(Notification*) {
    for (TableView* table : {playlistsTable_.get(), genresTable_.get(), artistsTable_.get(), albumsTable_.get()})
        if (table && table->numberOfColumns() > 0)
            if (auto* cell = dynamicCast<iTableColumnHeaderCell>(table->tableColumns().front()->headerCell())) {
                cell->setTopTextColor(Color::grayColor().get());
                if (View* header = table->headerView()) header->setNeedsDisplay(true);
            }
}
