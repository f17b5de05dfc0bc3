#pragma once
// The music-library browser, one per process: a floating panel with a
// picker of the library files found, five linked tables (playlists,
// genres, artists, albums, songs), a search field, two lines of
// information and a Print button. Selecting in a table narrows the tables
// to its right; the search narrows the songs; Print merges a report
// document over what is selected.
#include "ITunesPanel.h"
#include "QVTYMTSongListTableView.h"
#include "QViTunesCascadeLevel.h"
#include "QViTunesGroupingRowKeys.h"
#include "QViTunesLibraryIndex.h"
#include "QViTunesSortRanks.h"

#include "appkit/Button.h"
#include "appkit/OpenPanel.h"
#include "appkit/PopUpButton.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <memory>
#include <string>

#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "QVKFoundation/formatters/KLTMemorySizeFormatter.h"
#include "QVKFoundation/formatters/KLTTimeIntervalFormatter.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

namespace ns {
class Notification;
class TableColumn;
} // namespace ns

class QVDocumentChooser;

// Builds the nib "iTunes" in the plug-in's bundle (once).
void QViTunesRegisterNib();

class QViTunesController : public ns::Object {
    NS_OBJECT(QViTunesController, ns::Object)
    static void describeClass(ns::ClassBuilder<QViTunesController>& b);
    ~QViTunesController() override;

    // Made on the first call, kept until the process ends.
    static QViTunesController* sharediTunesController();

    // ---- Outlets (the nib "iTunes") ----
    ITunesPanel* tunesPanel() const { return tunesPanel_.get(); }
    void setTunesPanel(ITunesPanel* panel);
    ns::TableView* playlistsTable() const { return playlistsTable_.get(); }
    void setPlaylistsTable(ns::TableView* table) { playlistsTable_ = table; }
    ns::TableView* genresTable() const { return genresTable_.get(); }
    void setGenresTable(ns::TableView* table) { genresTable_ = table; }
    ns::TableView* artistsTable() const { return artistsTable_.get(); }
    void setArtistsTable(ns::TableView* table) { artistsTable_ = table; }
    ns::TableView* albumsTable() const { return albumsTable_.get(); }
    void setAlbumsTable(ns::TableView* table) { albumsTable_ = table; }
    QVTYMTSongListTableView* songsTable() const { return songsTable_.get(); }
    void setSongsTable(QVTYMTSongListTableView* table);
    ns::TextField* searchField() const { return searchField_.get(); }
    void setSearchField(ns::TextField* field) { searchField_ = field; }
    ns::TextField* songsInfo() const { return songsInfo_.get(); }
    void setSongsInfo(ns::TextField* field) { songsInfo_ = field; }
    ns::TextField* reportingInfo() const { return reportingInfo_.get(); }
    void setReportingInfo(ns::TextField* field) { reportingInfo_ = field; }
    ns::PopUpButton* tunesFilePicker() const { return tunesFilePicker_.get(); }
    void setTunesFilePicker(ns::PopUpButton* picker) { tunesFilePicker_ = picker; }
    ns::Button* nextStepButton() const { return nextStepButton_.get(); }
    void setNextStepButton(ns::Button* button) { nextStepButton_ = button; }
    ns::View* savePanelAccessory() const { return savePanelAccessory_.get(); }
    void setSavePanelAccessory(ns::View* box) { savePanelAccessory_ = box; }
    ns::Button* savePanelAccessoryCheckBox() const { return savePanelAccessoryCheckBox_.get(); }
    void setSavePanelAccessoryCheckBox(ns::Button* box) { savePanelAccessoryCheckBox_ = box; }
    ns::Button* clearSongSelectionButton() const { return clearSongSelection_.get(); }
    void setClearSongSelectionButton(ns::Button* button) { clearSongSelection_ = button; }
    ns::OpenPanel* openPanel() const { return openPanel_.get(); }

    // ---- The panel and the library picker ----
    void orderFrontTunesPanel(ns::Object* sender);
    void populatePicker();
    void addLibrariesAt(std::string folder);
    void loadTunes(ns::Object* sender);
    void chooseFileForTitle(const std::string& title, const std::string& folder, ns::Array* types, ns::SEL didEnd);
    void iTunesOpenPanelDidEnd(ns::OpenPanel* panel, int returnCode, ns::Object* contextInfo);
    bool panelIsValidFilename(ns::Object* panel, std::string path);
    bool panelShouldShowFilename(ns::Object* panel, std::string path);
    void setSavePanelAccessoryShowAllTypes(ns::Object* sender);
    void fetchDataFromFile(std::string path);
    const std::string& currentLibraryPath() const { return currentLibraryPath_; }
    void setCurrentLibraryPath(std::string path) { currentLibraryPath_ = std::move(path); }
    KLTiTunesMusicLibrary* library() const { return tunes_.get(); }

    // The loaded library's lists; nil without a library.
    ns::Ref<ns::Array> dbPlaylists() const;
    ns::Ref<ns::Array> dbGenres() const;
    ns::Ref<ns::Array> dbArtists() const;
    ns::Ref<ns::Array> dbAlbums() const;
    ns::Ref<ns::Array> dbSongs() const;
    ns::Array* displayedPlaylists() const { return displayedPlaylists_.get(); }
    ns::Array* displayedGenres() const { return displayedGenres_.get(); }
    ns::Array* displayedArtists() const { return displayedArtists_.get(); }
    ns::Array* displayedAlbums() const { return displayedAlbums_.get(); }
    ns::Array* displayedSongs() const { return displayedSongs_.get(); }

    // ---- The tables' data source ----
    int numberOfRowsInTableView(ns::TableView* table);
    ns::Ref<ns::Object> tableViewObjectValue(ns::TableView* table, ns::TableColumn* column, int row);
    ns::Ref<ns::Object> objectValueForPlaylistsRow(int row) const;
    ns::Ref<ns::Object> objectValueForGenresRow(int row) const;
    ns::Ref<ns::Object> objectValueForArtistsRow(int row) const;
    ns::Ref<ns::Object> objectValueForAlbumsRow(int row) const;
    ns::Ref<ns::Object> objectValueForSongsColumnRow(ns::TableColumn* column, int row) const;

    // ---- The two information lines ----
    void refreshSelectionInfo();
    void refreshReportingInfo();

    // ---- The panel's delegate ----
    void windowDidBecomeKey(ns::Notification* notification);
    void windowDidResignKey(ns::Notification* notification);

    // ---- Selection cascade, sorting and search ----
    void setSelectionChangeNotificationEnabled(bool enabled);
    void tableViewSelectionDidChange(ns::Notification* notification);
    void tableViewMouseDownInHeaderOfTableColumn(ns::TableView* table, ns::TableColumn* column);
    void tableViewDidClickTableColumn(ns::TableView* table, ns::TableColumn* column);
    bool tableViewShouldSelectRow(ns::TableView* table, int row) const;
    bool tableViewShouldSelectTableColumn(ns::TableView* table, ns::TableColumn* column);

    void displayGenresInPlaylists(ns::Array* playlists);
    void displayArtistsInGenres(ns::Array* genres);
    void displayAlbumsInArtists(ns::Array* artists);
    void displaySongsInAlbums(ns::Array* albums);
    void displayAllSongsInSelectedPlaylists();
    ns::Ref<ns::Array> sortedSongsInSelectedPlaylists();

    int numberOfSelectedPlaylists() const;
    int numberOfSelectedGenres() const;
    int numberOfSelectedArtists() const;
    int numberOfSelectedAlbums() const;
    int numberOfSelectedSongs() const;
    ns::Ref<ns::Array> selectedPlaylists() const;
    ns::Ref<ns::Array> selectedGenres() const;
    ns::Ref<ns::Array> selectedArtists() const;
    ns::Ref<ns::Array> selectedAlbums() const;
    ns::Ref<ns::Array> selectedSongs() const;
    ns::Ref<ns::Array> selectedObjectsForTable(ns::TableView* table, ns::Array* array, int offset) const;
    void selectFirstRowForTopTables();

    void highlightSelectedGenres();
    void highlightSelectedArtists();
    void highlightSelectedAlbums();
    void highlightSelectedSongs();
    void highlightSelectionInTable(ns::TableView* table, ns::Array* displayed, ns::Array* selected, int offset);

    void sortAndReloadPlaylistsTable();
    void sortAndReloadGenresTable();
    void sortAndReloadArtistsTable();
    void sortAndReloadAlbumsTable();
    void sortAndReloadSongsTable();
    void sortAndReloadAllTables();
    ns::Array* songOrderings() const { return orderSongs_.get(); }
    void setSongOrderings(ns::Array* orderings);
    void updateSongOrderingsForTableColumn(ns::TableColumn* column);
    bool shouldSortAscendingForIdentifier(const std::string& identifier) const;
    void setShouldSortAscendingForIdentifier(bool ascending, const std::string& identifier);

    void addPositionColumnToSongsTable();
    void removePositionColumnFromSongsTable();

    void controlTextDidBeginEditing(ns::Notification* notification);
    void controlTextDidChange(ns::Notification* notification);
    void findSongsForSearchString();
    void clearSearchField();
    const std::string& currentSearchString() const { return currentSearchString_; }
    const std::string& previousSearchString() const { return previousSearchString_; }

    void songsTableDoubleClicked(ns::Object* sender);
    void selectGenreArtistAlbumFromSongs(ns::Array* songs);
    void clearSongSelection(ns::Object* sender);

    // ---- Printing ----
    void mergeReports(ns::Object* sender);
    int numberOfDocumentsWithiTunesResource() const;
    void beginNoDocumentAlertSheet();
    QVDocumentChooser* documentChooser();
    void printMergeWithDocument(ZNRDocument* document);
    ns::Ref<ns::Array> masters() const;
    ZNRDocument* mergeDocument() const;
    void setMergeDocument(ZNRDocument* document);
    // Where Print writes the PDF: asked of the user in a save panel on the browser.
    std::string askForPDFPath(ZNRDocument* document);
    // Where the Print-to-PDF panel for `document` starts: the folder printed
    // into last, else where the document's own Print starts (beside it, or home).
    std::string pdfFolder(ZNRDocument* document) const;
    // Why the last print failed; empty after one that printed or was cancelled.
    const std::string& lastPrintError() const { return lastPrintError_; }

    void openDocument(ns::Object* sender);
    void qvdocOpenPanelDidEnd(ns::OpenPanel* panel, int returnCode, ns::Object* contextInfo);
    void setupiTunesLibraryResourceForDocument(ZNRDocument* document);
    const std::string& currentDocumentPath() const { return currentDocumentPath_; }
    void setCurrentDocumentPath(std::string path) { currentDocumentPath_ = std::move(path); }
    const std::string& masterEntityName() const { return masterEntityName_; }

protected:
    QViTunesController();

private:
    void setUp();
    bool isTopTable(ns::TableView* table) const;
    // The row keys of the genre, artist or album table; nil for another table.
    QViTunesGroupingRowKeys* rowKeysOf(ns::TableView* table);
    ns::TableView* tableOfNotification(ns::Notification* notification) const;
    void dropSortedSongs() { sortedSongs_ = nullptr; }
    // The songs of the playlists as the cascade collects them, numbered by the
    // index; false when the index cannot number them.
    bool numberedSongsOfPlaylists(ns::Array* playlists, std::vector<QViTunesCascadeLevel::Song>& songs);
    // selectGenreArtistAlbumFromSongs through the index; false without one.
    bool selectGroupingsOfNumberedSongs(ns::Array* songs);
    // The songs as an array sorted by the song orderings.
    ns::Ref<ns::MutableArray> sortedNumberedSongs(const std::vector<QViTunesCascadeLevel::Song>& songs);
    void selectAllRowInTopTables(bool scroll);
    void updatePrintButton();
    // A library that cannot be read is named in an alert on the panel, at
    // once when it shows, else when it is next ordered front.
    // `failure`: what reading the file raised, when it raised.
    void noteUnreadableLibrary(const std::string& path, const std::string& failure);
    void showPendingLibraryAlert();

    ns::Ref<ITunesPanel> tunesPanel_;
    ns::Ref<ns::TableView> playlistsTable_, genresTable_, artistsTable_, albumsTable_;
    ns::Ref<QVTYMTSongListTableView> songsTable_;
    ns::Ref<ns::TextField> searchField_, songsInfo_, reportingInfo_;
    ns::Ref<ns::PopUpButton> tunesFilePicker_;
    ns::Ref<ns::Button> nextStepButton_;
    ns::Ref<ns::View> savePanelAccessory_;
    ns::Ref<ns::Button> savePanelAccessoryCheckBox_;
    ns::Ref<ns::Button> clearSongSelection_;
    ns::Ref<ns::OpenPanel> openPanel_;
    ns::Ref<QVDocumentChooser> documentChooser_;
    ns::Ref<KLTiTunesMusicLibrary> tunes_;
    ns::Ref<ns::MutableArray> displayedPlaylists_, displayedGenres_, displayedArtists_, displayedAlbums_,
        displayedSongs_;
    ns::Ref<ns::MutableArray> selectedGenres_, selectedArtists_, selectedAlbums_, selectedSongs_;
    ns::Ref<ns::Array> orderPlaylists_, orderGenres_, orderArtists_, orderAlbums_, orderSongs_;
    ns::Ref<ns::Array> sortedSongs_;
    // Ranks of the loaded library's texts, for its sorts.
    std::unique_ptr<QViTunesSortRanks> sortRanks_;
    // The loaded library's songs by number, and the groupings made from them for the tables.
    std::unique_ptr<QViTunesLibraryIndex> index_;
    QViTunesCascadeLevel genreLevel_, artistLevel_, albumLevel_;
    // The keys of the rows the genre, artist and album tables show.
    QViTunesGroupingRowKeys genreRowKeys_, artistRowKeys_, albumRowKeys_;
    ns::Ref<ns::MutableDictionary> songColumnSortAscending_;
    ns::Ref<ns::TableColumn> previousTableColumn_;
    ns::Ref<ZNRDocument> znrDocument_;
    std::string masterEntityName_;
    std::string currentDocumentPath_, currentLibraryPath_;
    std::string currentSearchString_, previousSearchString_;
    std::string lastPrintError_;
    std::string pendingLibraryAlert_;
    std::string pendingLibraryFailure_;
    ns::Ref<KLTTimeIntervalHoursFormatter> timeIntervalFormatter_;
    ns::Ref<KLTMemorySizeFormatter> memorySizeFormatter_;
    bool notificationsEnabled_ = false;
};
