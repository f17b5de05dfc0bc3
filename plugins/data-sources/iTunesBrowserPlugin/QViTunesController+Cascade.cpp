// How the browser's tables follow one another from left to right, keep
// what stays selected, sort, and narrow the songs to the search text.
#include "QViTunesController.h"

#include "QVTYMTPlaylistTrack.h"
#include "QVTYMTSongListTableView.h"
#include "QViTunesSorting.h"

#include "QVKiTunes/KLTiTunesAlbum.h"
#include "QVKiTunes/KLTiTunesGenre.h"
#include "QVKiTunes/KLTiTunesMusicLibrary.h"
#include "QVKiTunes/KLTiTunesTrackArtist.h"

#include "QVKApplication/additions/TableView+KLTScrolling.h"
#include "QVKFoundation/KLTSortOrdering.h"
#include "QVKFoundation/KLTStringAdditions.h"

#include "appkit/Button.h"
#include "appkit/Font.h"
#include "appkit/Image.h"
#include "appkit/TableColumn.h"
#include "appkit/TableHeaderCell.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "appkit/TextFieldCell.h"
#include "appkit/Window.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"
#include "foundation/values/IndexSet.h"
#include "foundation/values/Number.h"

#include "QVKiTunes/KLTiTunesPointerSet.h"

#include <bit>
#include <string_view>

using namespace ns;

namespace {

// Songs up to which every lengthening of the search text runs at once.
constexpr std::size_t cascadeImmediateSearchLimit = 1000;
// Another change of the text within this time cancels the waiting search and starts the wait
// again, so a quick burst of letters costs one search over a long list instead of one per letter.
constexpr TimeInterval cascadeSearchDelay = 0.05;

// A missing column, or one whose identifier is not a string, gives the empty text, so callers can
// compare the result without testing the column first.
std::string cascadeIdentifier(TableColumn* column) {
    auto* identifier = column ? dynamicCast<String>(column->identifier()) : nullptr;
    return identifier ? identifier->string() : std::string();
}

// A list of distinct objects in the order first met.
class CascadeSongSet {
public:
    // Null and repeated objects are dropped here, by address. The list holds a reference to each
    // object it takes, so no address in the set can be reused while the set lives.
    void add(Object* song) {
        if (!song || seen_.contains(song)) return;
        seen_.insert(song);
        songs_.emplace_back(song);
    }
    void addAll(Array* songs) {
        if (songs)
            for (const auto& song : *songs) add(song.get());
    }
    Ref<Array> array() const { return Array::with(songs_); }

private:
    KLTiTunesPointerSet seen_;
    std::vector<Ref<Object>> songs_;
};

// The songs of one playlist, each wrapped with its 1-based place there.
Ref<Array> cascadePlacedSongs(KLTiTunesPlaylist* playlist) {
    // A null playlist gives an empty array, not null. The track at index 0 gets position 1, which
    // is what the position column shows and sorts by.
    std::vector<Ref<QVTYMTPlaylistTrack>> placed;
    if (Ref<Array> tracks = playlist ? playlist->tracks() : nullptr) {
        placed.reserve(tracks->count());
        for (std::size_t i = 0; i < tracks->count(); ++i) {
            Ref<QVTYMTPlaylistTrack> wrapper = QVTYMTPlaylistTrack::newWithTrack(tracks->objectAtIndex(i));
            wrapper->setPosition(int(i + 1));
            placed.push_back(std::move(wrapper));
        }
    }
    return Array::with(placed);
}

// The values go into a new array because the displayed lists are sorted in place; a null
// dictionary gives an empty one.
Ref<MutableArray> cascadeValuesOf(MutableDictionary* groupings) {
    Ref<MutableArray> values = make<MutableArray>();
    if (groupings) values->addObjectsFromArray(groupings->allValues().get());
    return values;
}

// The copy is shallow: the objects are shared, but sorting or replacing the copy leaves the source
// as it was. Null gives an empty array, and the callers count on that when they keep the result as
// a displayed or selected list.
Ref<MutableArray> cascadeMutableCopy(Array* array) {
    Ref<MutableArray> copy = make<MutableArray>();
    if (array) copy->addObjectsFromArray(array);
    return copy;
}

// Null and objects of another class answer false, so a true answer also proves that a static cast
// to KLTiTunesPlaylist is sound.
bool cascadeIsLibraryPlaylist(Object* object) {
    auto* playlist = dynamicCast<KLTiTunesPlaylist>(object);
    return playlist && playlist->isLibraryPlaylist();
}

} // namespace

// ---- The notification gate and the table delegate --------------------------------

void QViTunesController::setSelectionChangeNotificationEnabled(bool enabled) {
    // With the gate closed the tables have no delegate, so selections made by the code itself do
    // not come back as user changes and start the cascade again. It is a plain switch and not a
    // count: the first call with true opens it, however often it was closed before.
    notificationsEnabled_ = enabled;
    for (TableView* table : {playlistsTable_.get(), genresTable_.get(), artistsTable_.get(), albumsTable_.get(),
                             static_cast<TableView*>(songsTable_.get())})
        if (table) table->setDelegate(enabled ? this : nullptr);
}

// These are the tables whose row 0 is "All" and whose groupings begin at row 1. The playlists
// table is not among them.
bool QViTunesController::isTopTable(TableView* table) const {
    return table && (table == genresTable_.get() || table == artistsTable_.get() || table == albumsTable_.get());
}

// Each table with an "All" row has its own store of row keys. Null for the playlists and songs
// tables, so a caller that may be handed one of those needs a fallback.
QViTunesGroupingRowKeys* QViTunesController::rowKeysOf(TableView* table) {
    if (!table) return nullptr;
    if (table == genresTable_.get()) return &genreRowKeys_;
    if (table == artistsTable_.get()) return &artistRowKeys_;
    if (table == albumsTable_.get()) return &albumRowKeys_;
    return nullptr;
}

TableView* QViTunesController::tableOfNotification(Notification* notification) const {
    return notification ? dynamicCast<TableView>(notification->object()) : nullptr;
}

void QViTunesController::tableViewSelectionDidChange(Notification* notification) {
    TableView* table = tableOfNotification(notification);
    // This test comes before the gate is closed, so the early return cannot leave the tables
    // without their delegate.
    if (!table) return;
    setSelectionChangeNotificationEnabled(false);
    // The sorted songs kept for the search belong to the playlists chosen when they were made, so
    // they go before anything below can ask for them.
    dropSortedSongs();
    // With no playlist selected this returns all of them, so the test below counts the table's
    // selected rows and not the array. The column is settled before the cascade runs, because
    // adding or removing it can change the orderings by which the songs are then sorted.
    Ref<Array> playlists = selectedPlaylists();
    if (numberOfSelectedPlaylists() == 1 && !cascadeIsLibraryPlaylist(playlists->firstObject()))
        addPositionColumnToSongsTable();
    else
        removePositionColumnFromSongsTable();
    if (isTopTable(table)) {
        // A table with nothing selected falls back to "All", and "All" gives way once another row
        // joins it: rows 0 and 3 become row 3 alone. The rest of the method then reads the
        // corrected selection.
        if (table->numberOfSelectedRows() == 0) {
            table->selectRow(0, false);
            table->display();
        } else if (table->numberOfSelectedRows() > 1 && table->isRowSelected(0)) {
            table->deselectRow(0);
        }
    }
    if (table == songsTable_.get()) {
        // A change in the songs table narrows nothing further, so the choice is just remembered,
        // to be highlighted again after a later sort or reload.
        selectedSongs_ = cascadeMutableCopy(selectedObjectsForTable(table, displayedSongs_.get(), 0).get());
        if (clearSongSelection_) clearSongSelection_->setEnabled(songsTable_->numberOfSelectedRows() > 0);
    } else {
        // The cascade shows songs without regard to the search text, so the field is emptied to
        // agree with what the tables will show.
        clearSearchField();
        displayGenresInPlaylists(selectedPlaylists().get());
    }
    refreshSelectionInfo();
    refreshReportingInfo();
    // The gate opens last, after the rows that the cascade reselects have settled.
    setSelectionChangeNotificationEnabled(true);
}

void QViTunesController::tableViewMouseDownInHeaderOfTableColumn(TableView* table, TableColumn*) {
    if (!isTopTable(table)) return;
    // A click on the header means "All"; the gate is on, so the cascade runs.
    table->selectRow(0, false);
    // Scrolling is asked for separately because the table may stand far down its list when its
    // header is clicked.
    table->scrollRowToVisible(0);
    if (Window* window = table->window()) window->makeFirstResponder(table);
}

void QViTunesController::tableViewDidClickTableColumn(TableView* table, TableColumn* column) {
    if (!table || table != songsTable_.get()) return;
    // Highlighting below deselects and reselects rows; with the gate open that would be taken for
    // a choice by the user. The orderings must be set before the sort, and the highlight must
    // follow it, since the same songs now stand in other rows.
    setSelectionChangeNotificationEnabled(false);
    updateSongOrderingsForTableColumn(column);
    sortAndReloadSongsTable();
    highlightSelectedSongs();
    setSelectionChangeNotificationEnabled(true);
}

bool QViTunesController::tableViewShouldSelectRow(TableView*, int) const { return true; }

bool QViTunesController::tableViewShouldSelectTableColumn(TableView* table, TableColumn* column) {
    if (table && table == songsTable_.get()) {
        // The answer is false for each table, so a click on a header does not select the column.
        // For the songs table the click still moves the header highlight and the keyboard focus.
        table->setHighlightedTableColumn(column);
        if (Window* window = table->window()) window->makeFirstResponder(table);
    }
    return false;
}

// ---- Selected entities -----------------------------------------------------------------

Ref<Array> QViTunesController::selectedObjectsForTable(TableView* table, Array* array, int offset) const {
    std::vector<Ref<Object>> objects;
    if (table && array) {
        // Offset is the number of rows above the first object. With offset 1, row 3 stands for
        // index 2 and row 0 for nothing. Rows past the end of the array are passed over, so a list
        // shorter than the table's selection does no harm here.
        for (unsigned row : table->selectedRowIndexes()->indexes()) {
            if (int(row) < offset) continue;
            std::size_t index = row - unsigned(offset);
            if (index < array->count()) objects.emplace_back(array->objectAtIndex(index));
        }
    }
    return Array::with(objects);
}

int QViTunesController::numberOfSelectedPlaylists() const {
    return playlistsTable_ ? playlistsTable_->numberOfSelectedRows() : 0;
}

int QViTunesController::numberOfSelectedSongs() const { return songsTable_ ? songsTable_->numberOfSelectedRows() : 0; }

namespace {

// Returns -1 when "All" is selected, 0 when nothing is or the table is missing, else the number of
// rows. Most callers treat -1 and 0 alike, but displaySongsInAlbums needs to know that "All" is
// really chosen.
int cascadeSelectedGroupings(TableView* table) {
    if (!table) return 0;
    return table->isRowSelected(0) ? -1 : table->numberOfSelectedRows();
}

} // namespace

int QViTunesController::numberOfSelectedGenres() const { return cascadeSelectedGroupings(genresTable_.get()); }
int QViTunesController::numberOfSelectedArtists() const { return cascadeSelectedGroupings(artistsTable_.get()); }
int QViTunesController::numberOfSelectedAlbums() const { return cascadeSelectedGroupings(albumsTable_.get()); }

Ref<Array> QViTunesController::selectedPlaylists() const {
    // No selection means all displayed playlists, so the cascade has something to start from.
    if (numberOfSelectedPlaylists() == 0) return cascadeMutableCopy(displayedPlaylists_.get());
    return selectedObjectsForTable(playlistsTable_.get(), displayedPlaylists_.get(), 0);
}

Ref<Array> QViTunesController::selectedSongs() const {
    // No selection stands for all songs shown, which also makes a double click without a selected
    // song work on the whole list.
    if (numberOfSelectedSongs() == 0) return cascadeMutableCopy(displayedSongs_.get());
    return selectedObjectsForTable(songsTable_.get(), displayedSongs_.get(), 0);
}

Ref<Array> QViTunesController::selectedGenres() const {
    int n = numberOfSelectedGenres();
    // "All" and an empty selection both give a copy of the full list. Otherwise offset 1 steps
    // over the "All" row; artists and albums below work the same way.
    if (n <= 0) return cascadeMutableCopy(displayedGenres_.get());
    return selectedObjectsForTable(genresTable_.get(), displayedGenres_.get(), 1);
}

Ref<Array> QViTunesController::selectedArtists() const {
    int n = numberOfSelectedArtists();
    if (n <= 0) return cascadeMutableCopy(displayedArtists_.get());
    return selectedObjectsForTable(artistsTable_.get(), displayedArtists_.get(), 1);
}

Ref<Array> QViTunesController::selectedAlbums() const {
    int n = numberOfSelectedAlbums();
    if (n <= 0) return cascadeMutableCopy(displayedAlbums_.get());
    return selectedObjectsForTable(albumsTable_.get(), displayedAlbums_.get(), 1);
}

void QViTunesController::selectFirstRowForTopTables() {
    for (TableView* table : {playlistsTable_.get(), genresTable_.get(), artistsTable_.get(), albumsTable_.get()}) {
        // An empty table has no row 0 to select. The gate is not touched here, so a caller that
        // does not want the cascade to run must close it first.
        if (!table || table->numberOfRows() == 0) continue;
        table->selectRow(0, false);
        table->scrollRowToVisible(0);
    }
}

void QViTunesController::selectAllRowInTopTables(bool scroll) {
    for (TableView* table : {genresTable_.get(), artistsTable_.get(), albumsTable_.get()}) {
        if (!table || table->numberOfRows() == 0) continue;
        table->selectRow(0, false);
        // A search asks for no scrolling at first, since it goes on to select the matching rows
        // and scroll to those.
        if (scroll) table->scrollRowToVisible(0);
    }
}

// ---- The cascade ------------------------------------------------------------------------

bool QViTunesController::numberedSongsOfPlaylists(Array* playlists, std::vector<QViTunesCascadeLevel::Song>& songs) {
    // A false result means that some playlist could not be numbered. The list may then be partly
    // filled and must not be used; the callers turn to sets of objects instead.
    songs.clear();
    if (!index_) return false;
    if (!playlists || playlists->count() < 2) {
        auto* playlist = playlists && playlists->count() ? dynamicCast<KLTiTunesPlaylist>(playlists->firstObject()) : nullptr;
        // No playlist is a valid answer with no songs and not a failure, so the slower path is not
        // tried.
        if (!playlist) return true;
        const QViTunesLibraryIndex::PlaylistSongs& placed = index_->songsOf(playlist);
        if (!placed.indexed) return false;
        // The placed songs and their track numbers run in step, index for index. A single playlist
        // keeps its repeated songs, each with its own 1-based place.
        songs.reserve(placed.tracks.size());
        for (std::size_t i = 0; i < placed.tracks.size(); ++i)
            songs.push_back({placed.placed->objectAtIndex(i), placed.tracks[i], int(i + 1)});
        return true;
    }
    // A song in several playlists counts once.
    std::vector<bool> taken;
    for (const auto& item : *playlists) {
        auto* playlist = dynamicCast<KLTiTunesPlaylist>(item.get());
        if (!playlist) continue;
        const QViTunesLibraryIndex::PlaylistSongs& placed = index_->songsOf(playlist);
        if (!placed.indexed) return false;
        Ref<Array> tracks = playlist->tracks();
        for (std::size_t i = 0; i < placed.tracks.size(); ++i) {
            const QViTunesLibraryIndex::Number track = placed.tracks[i];
            // Grows to hold the track and at least doubles, so that rising numbers do not resize
            // the flags at each step. With 100 flags, track 100 gives 200 of them and track 500
            // gives 501.
            if (track >= taken.size()) taken.resize(std::max<std::size_t>(track + 1, 2 * taken.size()), false);
            if (taken[track]) continue;
            taken[track] = true;
            // Across several playlists a place has no single meaning, hence -1. The number at
            // index i is taken to belong to the playlist's track at the same index.
            songs.push_back({tracks->objectAtIndex(i), track, -1});
        }
    }
    return true;
}

Ref<MutableArray> QViTunesController::sortedNumberedSongs(const std::vector<QViTunesCascadeLevel::Song>& songs) {
    Ref<MutableArray> sorted = make<MutableArray>();
    // Songs, track numbers and positions are filled in step: entry i of each describes the same
    // song, and the sort relies on that to look up a song's keys through the index.
    QViTunesNumberedSongs numbered;
    numbered.index = index_.get();
    sorted->storage().reserve(songs.size());
    numbered.tracks.reserve(songs.size());
    numbered.positions.reserve(songs.size());
    for (const auto& song : songs) {
        sorted->storage().emplace_back(song.song);
        numbered.tracks.push_back(song.track);
        numbered.positions.push_back(song.position);
    }
    QViTunesSortUsingOrderings(sorted.get(), orderSongs_.get(), sortRanks_.get(), &numbered);
    return sorted;
}

void QViTunesController::displayGenresInPlaylists(Array* playlists) {
    using Grouping = QViTunesLibraryIndex::Grouping;
    // The selection must be read before displayedGenres_ is replaced, because selected rows are
    // turned into genres through that list. Each later step of the cascade begins the same way for
    // its own table.
    selectedGenres_ = cascadeMutableCopy(selectedGenres().get());
    Object* first = playlists && playlists->count() ? playlists->firstObject() : nullptr;
    std::vector<QViTunesCascadeLevel::Song> numbered;
    // Cleared first, as the library playlist's genres come ready from the database and the last
    // path makes them from tracks. Genres not made by the level are read through their tracks in
    // the next step.
    genreLevel_.clear();
    if (cascadeIsLibraryPlaylist(first)) {
        displayedGenres_ = cascadeMutableCopy(dbGenres().get());
    } else if (numberedSongsOfPlaylists(playlists, numbered)) {
        displayedGenres_ = genreLevel_.group(*index_, Grouping::Genre, std::move(numbered));
    } else {
        // Without numbers the songs are gathered as objects. A single playlist's songs are
        // wrapped, so that they still carry their places; those of several playlists are merged by
        // address.
        CascadeSongSet songs;
        if (playlists && playlists->count() == 1) {
            songs.addAll(cascadePlacedSongs(dynamicCast<KLTiTunesPlaylist>(first)).get());
        } else if (playlists) {
            for (const auto& item : *playlists)
                if (auto* playlist = dynamicCast<KLTiTunesPlaylist>(item.get())) songs.addAll(playlist->tracks().get());
        }
        displayedGenres_ = cascadeValuesOf(KLTiTunesGenre::genresForTracks(songs.array()).get());
    }
    sortAndReloadGenresTable();
    // The old selection is put back in the new rows before it is read again for the artists.
    // Genres that have gone drop out, and if none is left the table stands at "All", so the
    // artists come from all genres shown.
    highlightSelectedGenres();
    displayArtistsInGenres(selectedGenres().get());
}

void QViTunesController::displayArtistsInGenres(Array* genres) {
    using Grouping = QViTunesLibraryIndex::Grouping;
    selectedArtists_ = cascadeMutableCopy(selectedArtists().get());
    std::vector<QViTunesCascadeLevel::Song> numbered;
    // Fails without an index or when a genre holds anything but songs; the artists are then built
    // from the genres' tracks.
    if (index_ && genreLevel_.songsOf(*index_, Grouping::Genre, genres, false, numbered)) {
        displayedArtists_ = artistLevel_.group(*index_, Grouping::Artist, std::move(numbered));
    } else {
        // Artists built from tracks are unknown to the level, so the groupings of an earlier run
        // must not linger there while the albums are worked out.
        artistLevel_.clear();
        CascadeSongSet songs;
        if (genres)
            for (const auto& genre : *genres)
                if (auto* grouping = dynamicCast<KLTiTunesGenre>(genre.get())) songs.addAll(grouping->tracks().get());
        displayedArtists_ = cascadeValuesOf(KLTiTunesTrackArtist::trackArtistsForTracks(songs.array()).get());
    }
    sortAndReloadArtistsTable();
    highlightSelectedArtists();
    displayAlbumsInArtists(selectedArtists().get());
}

void QViTunesController::displayAlbumsInArtists(Array* artists) {
    using Grouping = QViTunesLibraryIndex::Grouping;
    // The same pattern as for artists: remember the selection, regroup, sort, highlight, then pass
    // what is selected now to the next table.
    selectedAlbums_ = cascadeMutableCopy(selectedAlbums().get());
    std::vector<QViTunesCascadeLevel::Song> numbered;
    if (index_ && artistLevel_.songsOf(*index_, Grouping::Artist, artists, false, numbered)) {
        displayedAlbums_ = albumLevel_.group(*index_, Grouping::Album, std::move(numbered));
    } else {
        albumLevel_.clear();
        CascadeSongSet songs;
        if (artists)
            for (const auto& artist : *artists)
                if (auto* grouping = dynamicCast<KLTiTunesTrackArtist>(artist.get()))
                    songs.addAll(grouping->tracks().get());
        displayedAlbums_ = cascadeValuesOf(KLTiTunesAlbum::albumsForTracks(songs.array()).get());
    }
    sortAndReloadAlbumsTable();
    highlightSelectedAlbums();
    displaySongsInAlbums(selectedAlbums().get());
}

void QViTunesController::displaySongsInAlbums(Array* albums) {
    using Grouping = QViTunesLibraryIndex::Grouping;
    std::vector<QViTunesCascadeLevel::Song> numbered;
    // The albums are walked from last to first, as in the other branch, so that both hand the
    // songs to the sort in the same order of albums.
    if (index_ && albumLevel_.songsOf(*index_, Grouping::Album, albums, true, numbered)) {
        // These songs come back sorted, so the table needs a reload alone; the other branch sorts
        // as it reloads.
        displayedSongs_ = sortedNumberedSongs(numbered);
        if (songsTable_) songsTable_->reloadData();
    } else {
        // The loop below counts down on an unsigned index: testing i before lowering it visits 2,
        // 1, 0 for three albums and nothing for none.
        CascadeSongSet songs;
        if (albums)
            for (std::size_t i = albums->count(); i-- > 0;)
                if (auto* album = dynamicCast<KLTiTunesAlbum>(albums->objectAtIndex(i))) songs.addAll(album->tracks().get());
        displayedSongs_ = cascadeMutableCopy(songs.array().get());
        sortAndReloadSongsTable();
    }
    // With "All" in the three tables these are every song of the chosen
    // playlists, sorted: the search starts from them without sorting again.
    if (numberOfSelectedGenres() < 0 && numberOfSelectedArtists() < 0 && numberOfSelectedAlbums() < 0)
        sortedSongs_ = Ref<Array>(cascadeMutableCopy(displayedSongs_.get()).get());
    highlightSelectedSongs();
}

void QViTunesController::displayAllSongsInSelectedPlaylists() {
    Ref<Array> playlists = selectedPlaylists();
    if (playlists->count() && cascadeIsLibraryPlaylist(playlists->firstObject())) {
        // The lists are copied because the caller sorts them in place. This path neither sorts the
        // groupings nor reloads a table; findSongsForSearchString does both afterwards. The other
        // path runs the whole cascade, which does so itself.
        displayedGenres_ = cascadeMutableCopy(dbGenres().get());
        displayedArtists_ = cascadeMutableCopy(dbArtists().get());
        displayedAlbums_ = cascadeMutableCopy(dbAlbums().get());
        displayedSongs_ = cascadeMutableCopy(sortedSongsInSelectedPlaylists().get());
        return;
    }
    displayGenresInPlaylists(playlists.get());
}

Ref<Array> QViTunesController::sortedSongsInSelectedPlaylists() {
    // Kept until the selection or the song order changes. The array returned is the kept one, so
    // whoever wants to sort or narrow it must copy it first.
    if (sortedSongs_) return sortedSongs_;
    Ref<Array> playlists = selectedPlaylists();
    Ref<MutableArray> songs = make<MutableArray>();
    Object* first = playlists->count() ? playlists->firstObject() : nullptr;
    std::vector<QViTunesCascadeLevel::Song> numbered;
    if (cascadeIsLibraryPlaylist(first)) {
        // The cast is sound because cascadeIsLibraryPlaylist has just checked the class of this
        // object.
        songs->addObjectsFromArray(static_cast<KLTiTunesPlaylist*>(first)->tracks().get());
    } else if (numberedSongsOfPlaylists(playlists.get(), numbered)) {
        sortedSongs_ = Ref<Array>(sortedNumberedSongs(numbered).get());
        return sortedSongs_;
    } else if (playlists->count() == 1) {
        songs->addObjectsFromArray(cascadePlacedSongs(dynamicCast<KLTiTunesPlaylist>(first)).get());
    } else {
        CascadeSongSet set;
        for (const auto& item : *playlists)
            if (auto* playlist = dynamicCast<KLTiTunesPlaylist>(item.get())) set.addAll(playlist->tracks().get());
        songs->addObjectsFromArray(set.array().get());
    }
    // Sorted without track numbers, since the paths that lead here have only the objects. The
    // numbered path has returned already.
    QViTunesSortUsingOrderings(songs.get(), orderSongs_.get(), sortRanks_.get());
    sortedSongs_ = Ref<Array>(songs.get());
    return sortedSongs_;
}

// ---- Restoring a selection ---------------------------------------------------------------

namespace {

// The keys rows are matched by: a key object met before is known by its
// address (the library shares one text object per name and album key), any
// other by its text, looked up only when a row's key object is not one of
// them; a key that is no text counts as the empty text. Flat tables: a search
// over every song marks tens of thousands of albums.
class CascadeKeySet {
public:
    // All keys must be added before the first call of contains that gets as far as the texts: the
    // table of texts is built once, then, and is not extended by later additions.
    void add(Ref<Object> key) {
        if (!key || objects_.contains(key.get())) return;
        objects_.insert(key.get());
        // The reference is moved away last, as the address is still needed for the set above.
        // Holding the key keeps that address from being taken by another object.
        held_.push_back(std::move(key));
    }
    // A row without a key matches nothing. The address is tried first because it settles most
    // shared keys without touching their text; the table of texts is built at the first key it
    // cannot settle.
    bool contains(const QViTunesGroupingRowKeys::Key& row) const {
        if (!row.key) return false;
        if (objects_.contains(row.key)) return true;
        if (texts_.empty()) makeTexts();
        // The size is a power of two, so the mask does the work of a remainder. With 8 places,
        // hash 13 starts at place 5 and goes on to 6, 7 and then 0. The walk ends at a free place,
        // and makeTexts leaves enough of them for that.
        const std::size_t mask = texts_.size() - 1;
        for (std::size_t at = row.hash & mask; texts_[at].key; at = (at + 1) & mask)
            if (texts_[at].hash == row.hash && texts_[at].text == row.text) return true;
        return false;
    }
    bool empty() const { return held_.empty(); }

private:
    void makeTexts() const {
        // At least twice as many places as keys, plus two, rounded up to a power of two: no keys
        // give 2 places, three give 8 and four give 16. More than half stay free, which keeps the
        // walks short and makes sure that they end.
        texts_.assign(std::bit_ceil(2 * held_.size() + 2), QViTunesGroupingRowKeys::Key{});
        const std::size_t mask = texts_.size() - 1;
        for (const auto& key : held_) {
            QViTunesGroupingRowKeys::Key made = QViTunesGroupingRowKeys::keyFor(key.get());
            // A place is free while its key is null. Two key objects with the same text take a
            // place each; either one answers for that text.
            std::size_t at = made.hash & mask;
            while (texts_[at].key) at = (at + 1) & mask;
            texts_[at] = made;
        }
    }

    KLTiTunesPointerSet objects_;
    std::vector<Ref<Object>> held_;
    mutable std::vector<QViTunesGroupingRowKeys::Key> texts_;
};

void cascadeSelectRows(TableView* table, const std::vector<int>& matched) {
    // With no match the selection is left alone, so it is the caller who decides what shows then:
    // "All" for the groupings, nothing for the songs.
    if (matched.empty()) return;
    // The first match replaces the selection ("All" drops out), the others extend it: one change for all.
    Ref<MutableIndexSet> rows = make<MutableIndexSet>();
    for (int row : matched) rows->addIndex(unsigned(row));
    table->selectRowIndexes(rows.get(), false);
    // Scrolls to the middle match and not the first: of rows 2, 5 and 9 it takes 5, so that
    // neighbours on both sides have a chance to show.
    KLTScrollRowToVisibleCenterProportion(table, matched[matched.size() / 2], 0.4f);
}

// Row 0 alone, then the rows whose grouping has one of the keys.
void cascadeHighlightKeys(TableView* table, const std::vector<QViTunesGroupingRowKeys::Key>& rows,
                          const CascadeKeySet& keys) {
    // Row 0 is chosen first so that "All" remains when no key matches. The key at index i belongs
    // to row i + 1, below "All".
    table->selectRow(0, false);
    std::vector<int> matched;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (keys.contains(rows[i])) matched.push_back(int(i) + 1);
    cascadeSelectRows(table, matched);
}

} // namespace

void QViTunesController::highlightSelectionInTable(TableView* table, Array* displayed, Array* selected, int offset) {
    // An empty remembered selection leaves the table as it is instead of clearing it.
    if (!table || !displayed || !selected || selected->count() == 0) return;
    // "All" stays "All" after the list changes, even though the remembered selection then holds
    // each grouping shown before.
    if (offset == 1 && table->isRowSelected(0)) {
        table->scrollRowToVisible(0);
        return;
    }
    if (offset == 1) {
        // The remembered selection may hold the key texts themselves instead of groupings. The
        // first entry decides for the whole list, so the two kinds must not be mixed.
        const bool strings = dynamicCast<String>(selected->firstObject()) != nullptr;
        const bool albums = table == albumsTable_.get();
        CascadeKeySet keys;
        for (const auto& entity : *selected)
            keys.add(strings ? entity : QViTunesGroupingRowKeys::keyOf(entity.get(), albums));
        // Groupings are matched by key and not by address, because the cascade makes new objects
        // for the same genre or artist. A table without a key store of its own uses a temporary
        // one, which has to outlive the call that reads its keys.
        QViTunesGroupingRowKeys* rowKeys = rowKeysOf(table);
        QViTunesGroupingRowKeys others;
        cascadeHighlightKeys(table, (rowKeys ? rowKeys : &others)->keysFor(displayed, albums), keys);
        return;
    }
    // Without an "All" row the old rows are cleared first, so that nothing stays selected when
    // none of the remembered objects is shown any more.
    table->deselectAll(nullptr);
    // Here the objects themselves are compared, by address. The set keeps bare pointers, which is
    // enough as the selected array holds the objects meanwhile.
    KLTiTunesPointerSet entities;
    for (const auto& entity : *selected) entities.insert(entity.get());
    std::vector<int> matched;
    for (std::size_t i = 0; i < displayed->count(); ++i)
        if (entities.contains(displayed->objectAtIndex(i))) matched.push_back(int(i));
    cascadeSelectRows(table, matched);
}

void QViTunesController::highlightSelectedGenres() {
    highlightSelectionInTable(genresTable_.get(), displayedGenres_.get(), selectedGenres_.get(), 1);
}

void QViTunesController::highlightSelectedArtists() {
    highlightSelectionInTable(artistsTable_.get(), displayedArtists_.get(), selectedArtists_.get(), 1);
}

void QViTunesController::highlightSelectedAlbums() {
    highlightSelectionInTable(albumsTable_.get(), displayedAlbums_.get(), selectedAlbums_.get(), 1);
}

void QViTunesController::highlightSelectedSongs() {
    // Offset 0, as the songs table has no "All" row: its row i is the song at index i.
    highlightSelectionInTable(songsTable_.get(), displayedSongs_.get(), selectedSongs_.get(), 0);
}

// ---- Sorting ---------------------------------------------------------------------------------

void QViTunesController::sortAndReloadPlaylistsTable() {
    // The list is sorted in place and then reloaded, here and in the methods below. Selected rows
    // are not moved along with their objects, so a caller that wants the selection kept must
    // highlight it afterwards.
    QViTunesSortUsingOrderings(displayedPlaylists_.get(), orderPlaylists_.get(), sortRanks_.get());
    if (playlistsTable_) playlistsTable_->reloadData();
}

void QViTunesController::sortAndReloadGenresTable() {
    QViTunesSortUsingOrderings(displayedGenres_.get(), orderGenres_.get(), sortRanks_.get());
    if (genresTable_) genresTable_->reloadData();
}

void QViTunesController::sortAndReloadArtistsTable() {
    QViTunesSortUsingOrderings(displayedArtists_.get(), orderArtists_.get(), sortRanks_.get());
    if (artistsTable_) artistsTable_->reloadData();
}

void QViTunesController::sortAndReloadAlbumsTable() {
    QViTunesSortUsingOrderings(displayedAlbums_.get(), orderAlbums_.get(), sortRanks_.get());
    if (albumsTable_) albumsTable_->reloadData();
}

void QViTunesController::sortAndReloadSongsTable() {
    QViTunesSortUsingOrderings(displayedSongs_.get(), orderSongs_.get(), sortRanks_.get());
    if (songsTable_) songsTable_->reloadData();
}

void QViTunesController::sortAndReloadAllTables() {
    // Sorts what is shown now, each list by its own orderings; the cascade does not run and no
    // list gains or loses an entry.
    sortAndReloadPlaylistsTable();
    sortAndReloadGenresTable();
    sortAndReloadArtistsTable();
    sortAndReloadAlbumsTable();
    sortAndReloadSongsTable();
}

// The songs kept in sorted order are not dropped here. Whoever changes the orderings must also
// call dropSortedSongs, as updateSongOrderingsForTableColumn does, or a search would start from
// the old order.
void QViTunesController::setSongOrderings(Array* orderings) { orderSongs_ = Ref<Array>(orderings); }

bool QViTunesController::shouldSortAscendingForIdentifier(const std::string& identifier) const {
    // A column without a stored direction sorts ascending.
    Object* stored = songColumnSortAscending_->objectForKey(identifier);
    return stored ? fromObject<bool>(stored) : true;
}

void QViTunesController::setShouldSortAscendingForIdentifier(bool ascending, const std::string& identifier) {
    songColumnSortAscending_->setObjectForKey(toObject(ascending).get(), identifier);
}

void QViTunesController::updateSongOrderingsForTableColumn(TableColumn* column) {
    if (!column) return;
    std::string identifier = cascadeIdentifier(column);
    bool ascending = shouldSortAscendingForIdentifier(identifier);
    // The same column again turns the direction round and stores it; another column takes up its
    // own stored direction. So "time" sorts ascending at first and descending at the second click,
    // and after a visit to "album" it comes back descending.
    if (column == previousTableColumn_.get()) {
        ascending = !ascending;
        setShouldSortAscendingForIdentifier(ascending, identifier);
    } else {
        if (previousTableColumn_ && songsTable_) songsTable_->setIndicatorImage(nullptr, previousTableColumn_.get());
        previousTableColumn_ = Ref<TableColumn>(column);
    }
    // The position column has one direction and no arrow, whatever was stored for it: clicking it
    // again still gives the playlist's own order.
    if (identifier == "position") {
        ascending = true;
        if (songsTable_) songsTable_->setIndicatorImage(nullptr, column);
    } else if (songsTable_) {
        songsTable_->setIndicatorImage(
            Image::imageNamed(ascending ? "NSAscendingSortIndicator" : "NSDescendingSortIndicator"), column);
    }
    // Times and positions are compared by value, while the other columns are compared as text
    // without regard to case.
    const char* firstCompare = identifier == "time" || identifier == "position" ? "compare:" : "caseInsensitiveCompare:";
    // Ties fall through to the next ordering: "artist" sorts by artistNameForSort, album and no,
    // "album" by album, artistNameForSort and no, "time" by time, album and no. The direction
    // holds for all three, so a descending sort also turns the order within an album round.
    std::vector<Ref<KLTSortOrdering>> orderings{
        KLTSortOrdering::sortOrderingWithKey(identifier == "artist" ? "artistNameForSort" : identifier,
                                             SEL(firstCompare), ascending),
        KLTSortOrdering::sortOrderingWithKey(identifier == "album" ? "artistNameForSort" : "album",
                                             SEL("caseInsensitiveCompare:"), ascending),
        KLTSortOrdering::sortOrderingWithKey("no", SEL("compare:"), ascending)};
    setSongOrderings(Array::with(orderings).get());
    // The kept songs are in the old order, so the next search has to sort them afresh.
    dropSortedSongs();
}

// ---- The position column -----------------------------------------------------------------------

void QViTunesController::addPositionColumnToSongsTable() {
    // An existing column is left as it is, so that selection changes within one playlist do not
    // undo an order the user has since chosen.
    if (!songsTable_ || songsTable_->tableColumnWithIdentifier(String::with("position").get())) return;
    Ref<TableColumn> column = TableColumn::withIdentifier(String::with("position").get());
    column->setWidth(16);
    column->setMinWidth(16);
    column->setResizingMask(0);
    column->setEditable(false);
    column->headerCell()->setStringValue("");
    Ref<TextFieldCell> cell = make<TextFieldCell>("");
    cell->setFont(Font::systemFontOfSize(Font::smallSystemFontSize()).get());
    cell->setAlignment(TextAlignment::Right);
    cell->setDrawsBackground(false);
    column->setDataCell(cell.get());
    songsTable_->addTableColumn(column.get());
    // A new column goes in at the end, so it is moved from there to the front.
    songsTable_->moveColumn(songsTable_->numberOfColumns() - 1, 0);
    songsTable_->setHighlightedTableColumn(column.get());
    // Makes the playlist's own order the current one. The songs are not sorted here; the cascade
    // that follows in tableViewSelectionDidChange does that.
    updateSongOrderingsForTableColumn(column.get());
}

void QViTunesController::removePositionColumnFromSongsTable() {
    if (!songsTable_) return;
    TableColumn* column = songsTable_->tableColumnWithIdentifier(String::with("position").get());
    if (!column) return;
    // The table may hold the last reference to the column, and its address is still compared after
    // the removal. Whether it was highlighted must likewise be asked while it is still in the
    // table.
    Ref<TableColumn> kept(column);
    const bool highlighted = songsTable_->highlightedTableColumn() == column;
    songsTable_->removeTableColumn(column);
    // Forgotten before another column is chosen, so that no indicator is set on a column the table
    // has given up.
    if (previousTableColumn_.get() == column) previousTableColumn_ = nullptr;
    // The order passes to the first remaining column just when the position column was the
    // highlighted one; otherwise the user's order stands.
    if (highlighted && songsTable_->numberOfColumns() > 0) {
        TableColumn* first = songsTable_->tableColumns().front().get();
        songsTable_->setHighlightedTableColumn(first);
        updateSongOrderingsForTableColumn(first);
    }
}

// ---- Search -------------------------------------------------------------------------------------

void QViTunesController::controlTextDidBeginEditing(Notification*) {
    // A field that already holds text is left alone: its search has marked rows that should stay
    // as they are while the text is edited.
    if (!searchField_ || !searchField_->stringValue().empty()) return;
    // All songs of the chosen playlists show before the first letter is typed.
    for (TableView* table : {genresTable_.get(), artistsTable_.get(), albumsTable_.get()}) {
        if (!table || table->numberOfRows() == 0) continue;
        table->selectRow(0, false);
        table->scrollRowToVisible(0);
    }
}

void QViTunesController::controlTextDidChange(Notification*) {
    if (!searchField_) return;
    // The letters being typed are still with the field's editor; this brings them into the field's
    // value before it is read.
    searchField_->validateEditing();
    std::string text = KLTStringByTrimmingWhitespace(searchField_->stringValue());
    if (text == previousSearchString_) return;
    currentSearchString_ = text;
    // The search takes no argument and reads currentSearchString_ when it runs, so one waiting
    // request is enough, and it must go before another is started.
    ns::cancelPreviousPerformRequests(this, SEL("findSongsForSearchString"), nullptr);
    // A text at least as long as the last one searched, over at most 1000 shown songs, is searched
    // at once. Going from two letters to three with 800 songs shown runs now; going back to two
    // waits, as it has to start again from all songs.
    if ((displayedSongs_->count() <= cascadeImmediateSearchLimit || text.empty()) &&
        text.size() >= previousSearchString_.size()) {
        findSongsForSearchString();
        return;
    }
    ns::performSelector(this, SEL("findSongsForSearchString"), nullptr, cascadeSearchDelay);
}

void QViTunesController::findSongsForSearchString() {
    setSelectionChangeNotificationEnabled(false);
    // "All" is restored first, since the search covers the chosen playlists as a whole and not the
    // groupings marked by the previous search.
    selectAllRowInTopTables(false);
    if (!currentSearchString_.empty()) {
        // What contains the longer text is among the songs found for the shorter one, so typing on
        // searches just the songs shown. From "be" to "bea" narrows; from "bea" to "sea" starts
        // again from the full sorted list.
        const bool narrows = !previousSearchString_.empty() && currentSearchString_.starts_with(previousSearchString_);
        if (!narrows) displayedSongs_ = cascadeMutableCopy(sortedSongsInSelectedPlaylists().get());
        // The library's search finds placed songs through their tracks too.
        Ref<Array> found = tunes_ ? tunes_->tracksMatchingString(displayedSongs_, currentSearchString_) : nullptr;
        // A null result becomes an empty list. No sort follows: the songs searched were already in
        // order, and the result is shown as the library returns it.
        displayedSongs_ = cascadeMutableCopy(found.get());
        // The genre, artist and album lists keep all their rows; those that the found songs belong
        // to are selected in them.
        selectGenreArtistAlbumFromSongs(displayedSongs_.get());
        if (songsTable_) songsTable_->reloadData();
    } else {
        displayAllSongsInSelectedPlaylists();
        // Needed for the library playlist, whose lists have just been copied unsorted from the
        // database.
        QViTunesSortUsingOrderings(displayedGenres_.get(), orderGenres_.get(), sortRanks_.get());
        QViTunesSortUsingOrderings(displayedArtists_.get(), orderArtists_.get(), sortRanks_.get());
        QViTunesSortUsingOrderings(displayedAlbums_.get(), orderAlbums_.get(), sortRanks_.get());
        for (TableView* table : {genresTable_.get(), artistsTable_.get(), albumsTable_.get()})
            if (table) table->reloadData();
        if (songsTable_) songsTable_->reloadData();
        // The rows were reloaded, so "All" is selected again, this time scrolling back to the top.
        selectAllRowInTopTables(true);
    }
    highlightSelectedSongs();
    refreshSelectionInfo();
    refreshReportingInfo();
    // Records the text of the search that ran, not the last one typed. It is set after the test
    // for narrowing, which needs the older text.
    previousSearchString_ = currentSearchString_;
    setSelectionChangeNotificationEnabled(true);
}

void QViTunesController::clearSearchField() {
    // Not while the user types in it: the "All" rows chosen as typing begins
    // run the cascade, which would otherwise take the first letters away.
    if (searchField_ && !searchField_->currentEditor()) searchField_->setStringValue("");
}

// ---- Songs ----------------------------------------------------------------------------------------

void QViTunesController::songsTableDoubleClicked(Object*) {
    // With the gate closed, selecting the song's genre, artist and album just shows where it
    // belongs; the list of songs is not narrowed to them.
    setSelectionChangeNotificationEnabled(false);
    selectGenreArtistAlbumFromSongs(selectedSongs().get());
    clearSearchField();
    setSelectionChangeNotificationEnabled(true);
}

bool QViTunesController::selectGroupingsOfNumberedSongs(Array* songs) {
    using Grouping = QViTunesLibraryIndex::Grouping;
    // False means that there is no index, and the caller then matches by keys. Finding no songs
    // counts as done.
    if (!index_) return false;
    // The groups of the songs' genres, artists and albums, as flags by group.
    const Grouping groupings[] = {Grouping::Genre, Grouping::Artist, Grouping::Album};
    std::vector<bool> marked[3];
    std::vector<QViTunesLibraryIndex::Number> tracks;
    if (songs) {
        tracks.reserve(songs->count());
        // Entries that the index has no number for are passed over.
        for (const auto& song : *songs)
            if (std::optional<QViTunesLibraryIndex::Number> track = index_->songNumber(song.get())) tracks.push_back(*track);
    }
    for (int i = 0; i < 3; ++i) {
        marked[i].assign(index_->numberOfGroups(groupings[i]), false);
        // Each song sets one flag per kind, so a row needs a single look at its flag below,
        // however many songs there are. A track in genre group 2 sets marked[0][2].
        for (QViTunesLibraryIndex::Number track : tracks) marked[i][index_->groupOf(groupings[i], track)] = true;
    }
    TableView* tables[] = {genresTable_.get(), artistsTable_.get(), albumsTable_.get()};
    Array* displayed[] = {displayedGenres_.get(), displayedArtists_.get(), displayedAlbums_.get()};
    const QViTunesCascadeLevel* levels[] = {&genreLevel_, &artistLevel_, &albumLevel_};
    for (int i = 0; i < 3; ++i) {
        if (!tables[i]) continue;
        // "All" is taken away before the songs are looked at, so a search that finds nothing does
        // not leave it selected.
        tables[i]->deselectRow(0);
        if (tracks.empty() || !displayed[i]) continue;
        // A row matches as its key would: a grouping made from the index knows its group, another is found by its key's text.
        const std::vector<long>& rows = rowKeysOf(tables[i])->groupsFor(displayed[i], [&](Object* entity) {
            // A grouping made by the level answers at once. Any other, such as one from the
            // database, is looked up by its key's text; no key or an unknown text gives -1, which
            // matches no flag. Index 2 stands for the albums, which have a key of their own kind.
            if (long group = levels[i]->groupOf(entity); group >= 0) return group;
            Ref<Object> key = QViTunesGroupingRowKeys::keyOf(entity, i == 2);
            if (!key) return -1L;
            std::optional<QViTunesLibraryIndex::Number> group =
                index_->groupOfText(groupings[i], QViTunesGroupingRowKeys::keyFor(key.get()).text);
            return group ? long(*group) : -1L;
        });
        // Row 0 is selected again as the fallback, in case none of the rows shown holds a marked
        // group. Otherwise the matches replace it.
        tables[i]->selectRow(0, false);
        std::vector<int> matched;
        for (std::size_t row = 0; row < rows.size(); ++row)
            if (rows[row] >= 0 && marked[i][std::size_t(rows[row])]) matched.push_back(int(row) + 1);
        cascadeSelectRows(tables[i], matched);
    }
    return true;
}

void QViTunesController::selectGenreArtistAlbumFromSongs(Array* songs) {
    if (selectGroupingsOfNumberedSongs(songs)) return;
    // Without an index the same result comes from keys: those of the songs' tracks are gathered
    // once, then each table's rows are tested against them.
    CascadeKeySet genres, artists, albums;
    if (songs)
        for (const auto& song : *songs) {
            // Song entries may be wrappers with a position, so the track is asked for here;
            // entries without one are skipped.
            KLTiTunesTrack* track = QVTYMTTrackOf(song.get());
            if (!track) continue;
            genres.add(track->genre());
            artists.add(track->artist());
            albums.add(track->albumKey());
        }
    TableView* tables[] = {genresTable_.get(), artistsTable_.get(), albumsTable_.get()};
    Array* displayed[] = {displayedGenres_.get(), displayedArtists_.get(), displayedAlbums_.get()};
    const CascadeKeySet* keys[] = {&genres, &artists, &albums};
    for (int i = 0; i < 3; ++i) {
        if (!tables[i]) continue;
        tables[i]->deselectRow(0);
        // As with the index, no keys means that "All" is merely deselected. The keys are read
        // through the table's own store, which exists for each of these three tables.
        if (!keys[i]->empty() && displayed[i])
            cascadeHighlightKeys(tables[i], rowKeysOf(tables[i])->keysFor(displayed[i], i == 2), *keys[i]);
    }
}

void QViTunesController::clearSongSelection(Object*) {
    // The gate stays as it is, so the change reaches tableViewSelectionDidChange like one made by
    // the user, and the remembered songs are updated there.
    if (songsTable_) songsTable_->deselectAll(nullptr);
}
