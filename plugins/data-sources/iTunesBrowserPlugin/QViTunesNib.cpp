// The nib "iTunes", built in code: the library picker and the search field
// along the top, the playlist, genre, artist and album tables side by side
// under them, the songs below, and along the foot the selection line, the
// report line, and the buttons to deselect the songs, open a report and print.
#include "QViTunesController.h"

#include "ITunesPanel.h"
#include "QVTYMTSongListTableView.h"
#include "QViTunesBrowserPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/ButtonCell.h"
#include "appkit/Color.h"
#include "appkit/Nib.h"
#include "appkit/PopUpButton.h"
#include "appkit/ScrollView.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

// The frames below are laid out for this size: the songs table is 900 wide with 10 left free on
// either side. The resizing masks take over once the panel's size changes.
constexpr float tunesNibWidth = 920;
constexpr float tunesNibHeight = 600;

// A scrolled table of `columns` (identifier, title, width) at `frame`, fed by the owner.
template <class Table>
Ref<Table> tunesNibTable(View* content, Object* owner, Rect frame,
                         std::initializer_list<std::tuple<const char*, const char*, float>> columns) {
    Ref<ScrollView> scroll = make<ScrollView>(frame);
    scroll->setHasVerticalScroller(true);
    scroll->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    // The table is 18 narrower than its scroll view, which also has a vertical scroller: a top
    // table of 221 gets 203 for its column of 196, and the songs table gets 882 for columns that
    // add up to 810.
    Ref<Table> table = make<Table>(Rect{{0, 0}, {frame.size.width - 18, frame.size.height}});
    table->setAllowsMultipleSelection(true);
    table->setAllowsEmptySelection(true);
    table->setAllowsColumnReordering(false);
    for (const auto& [identifier, title, width] : columns) {
        // The identifier is used as written, while the title goes through QViTunesBrowserString,
        // so code that tells columns apart by identifier does not depend on the wording shown.
        Ref<TableColumn> column = TableColumn::withIdentifier(String::with(identifier).get());
        column->headerCell()->setStringValue(QViTunesBrowserString(title));
        column->setWidth(width);
        column->setEditable(false);
        table->addTableColumn(column.get());
    }
    // All five tables have the same data source, so the owner must tell them apart by the table
    // that asks. This happens before buildTunesNib hands over the outlets, so a question asked at
    // this point comes before the owner knows its tables.
    table->setDataSource(owner);
    scroll->setDocumentView(table.get());
    content->addSubview(scroll.get());
    return table;
}

// Builds the views from the top of the panel down and hands them to the owner at the end. The
// origin is at the lower left, so a larger y is further up.
void buildTunesNib(NibBuilder& nib) {
    Object* owner = nib.owner();
    Ref<ITunesPanel> panel = make<ITunesPanel>(Rect{{80, 120}, {tunesNibWidth, tunesNibHeight}},
                                               unsigned(TitledWindowMask | ResizableWindowMask | UtilityWindowMask));
    panel->setTitle(QViTunesBrowserString("iTunes Browser"));
    // Closing the panel only hides it, so the owner's outlets to it and its views stay usable and
    // it can be shown again.
    panel->setReleasedWhenClosed(false);
    panel->setFloatingPanel(true);
    // A panel hides by default when its application is no longer the active one; this one stays on
    // screen.
    panel->setHidesOnDeactivate(false);
    panel->setDelegate(owner);
    // A frame saved under this name replaces the one given above. The name is not passed through
    // QViTunesBrowserString as the title is, so the saved frame is found whatever the title reads.
    panel->setFrameAutosaveName("iTunes Browser");
    View* content = panel->contentView();

    // False makes it a pop-up rather than a pull-down menu, so it shows the item chosen last.
    Ref<PopUpButton> picker = PopUpButton::withFrame(Rect{{10, 566}, {470, 26}}, false);
    picker->setTarget(owner);
    picker->setAction(NS_ACTION(QViTunesController::loadTunes).selector());
    // Only the margin below may stretch, which keeps the picker at the top; the search label and
    // field also let their left margin stretch and so stay in the right corner.
    picker->setAutoresizingMask(ViewMinYMargin);
    Ref<TextField> searchLabel =
        QVMakePaneLabel(Rect{{630, 568}, {64, 20}}, QViTunesBrowserString("Search:"), TextAlignment::Right);
    searchLabel->setAutoresizingMask(ViewMinXMargin | ViewMinYMargin);
    Ref<TextField> search = make<TextField>(Rect{{700, 567}, {210, 22}});
    // The field has no target or action here; the owner follows the typing as its delegate.
    search->setDelegate(owner);
    search->setAutoresizingMask(ViewMinXMargin | ViewMinYMargin);
    content->addSubview(picker.get());
    content->addSubview(searchLabel.get());
    content->addSubview(search.get());

    // The four tables start 226 apart and are 221 wide, which leaves gaps of 5 and ends the last
    // one at 909. They reach up to 558, 8 below the picker, and the songs table ends at 348, 8
    // below them.
    const float topY = 356, topHeight = 202, topWidth = 221;
    Ref<TableView> playlists =
        tunesNibTable<TableView>(content, owner, Rect{{10, topY}, {topWidth, topHeight}}, {{"playlist", "Playlists", 196}});
    Ref<TableView> genres =
        tunesNibTable<TableView>(content, owner, Rect{{236, topY}, {topWidth, topHeight}}, {{"genre", "Genres", 196}});
    Ref<TableView> artists =
        tunesNibTable<TableView>(content, owner, Rect{{462, topY}, {topWidth, topHeight}}, {{"artist", "Artists", 196}});
    Ref<TableView> albums =
        tunesNibTable<TableView>(content, owner, Rect{{688, topY}, {topWidth, topHeight}}, {{"album", "Albums", 196}});
    Ref<QVTYMTSongListTableView> songs = tunesNibTable<QVTYMTSongListTableView>(
        content, owner, Rect{{10, 64}, {900, 284}},
        {{"name", "Name", 260}, {"artist", "Artist", 180}, {"album", "Album", 200}, {"genre", "Genre", 110},
         {"time", "Time", 60}});

    Ref<TextField> songsInfo = QVMakePaneLabel(Rect{{10, 40}, {900, 18}}, "", TextAlignment::Left);
    songsInfo->setAutoresizingMask(ViewWidthSizable);
    // This button and the print button get no target or action here, and the print button no title
    // either. The owner receives both through outlets.
    Ref<Button> clear = make<Button>(Rect{{10, 8}, {140, 28}});
    clear->setTitle(QViTunesBrowserString("Deselect Songs"));
    Ref<Button> open = make<Button>(Rect{{160, 8}, {140, 28}});
    open->setTitle(QViTunesBrowserString("Open Report..."));
    open->setTarget(owner);
    open->setAction(NS_ACTION(QViTunesController::openDocument).selector());
    Ref<TextField> reporting = QVMakePaneLabel(Rect{{600, 4}, {190, 34}}, "", TextAlignment::Right);
    reporting->setAutoresizingMask(ViewMinXMargin);
    // The two lines change as the user selects: each paints its own background.
    for (TextField* line : {songsInfo.get(), reporting.get()}) {
        line->setDrawsBackground(true);
        line->setBackgroundColor(Color::windowBackgroundColor().get());
    }
    Ref<Button> print = make<Button>(Rect{{800, 8}, {110, 28}});
    print->setAutoresizingMask(ViewMinXMargin);
    for (View* view : {static_cast<View*>(songsInfo.get()), static_cast<View*>(clear.get()),
                       static_cast<View*>(open.get()), static_cast<View*>(reporting.get()),
                       static_cast<View*>(print.get())})
        content->addSubview(view);

    // The accessory of the library open panel, which lets every file be
    // chosen (not only those that start as a library); kept aside.
    Ref<Box> accessory = make<Box>(Rect{{0, 0}, {260, 40}});
    accessory->setTitle("");
    Ref<Button> showAll = make<Button>(Rect{{10, 8}, {240, 22}});
    // A switch button keeps an on or off state, which the owner can read through the check box
    // outlet when the action arrives.
    showAll->setButtonType(SwitchButton);
    showAll->setTitle(QViTunesBrowserString("Show every file"));
    showAll->setTarget(owner);
    showAll->setAction(NS_ACTION(QViTunesController::setSavePanelAccessoryShowAllTypes).selector());
    accessory->addSubview(showAll.get());
    // The accessory is in no window, so it is given to the nib as an object of its own beside the
    // panel.
    nib.add(accessory);

    // The outlets are handed over once all views are in place, the panel last, so that what its
    // setter does can count on the tables and fields named before it. Keep that order when adding
    // one.
    nib.outlet(&QViTunesController::setPlaylistsTable, playlists.get());
    nib.outlet(&QViTunesController::setGenresTable, genres.get());
    nib.outlet(&QViTunesController::setArtistsTable, artists.get());
    nib.outlet(&QViTunesController::setAlbumsTable, albums.get());
    nib.outlet(&QViTunesController::setSongsTable, songs.get());
    nib.outlet(&QViTunesController::setSearchField, search.get());
    nib.outlet(&QViTunesController::setSongsInfo, songsInfo.get());
    nib.outlet(&QViTunesController::setReportingInfo, reporting.get());
    nib.outlet(&QViTunesController::setTunesFilePicker, picker.get());
    nib.outlet(&QViTunesController::setNextStepButton, print.get());
    nib.outlet(&QViTunesController::setClearSongSelectionButton, clear.get());
    // The setter takes a plain View, so the box is cast for the template to match.
    nib.outlet(&QViTunesController::setSavePanelAccessory, static_cast<View*>(accessory.get()));
    nib.outlet(&QViTunesController::setSavePanelAccessoryCheckBox, showAll.get());
    nib.outlet(&QViTunesController::setTunesPanel, nib.add(panel));
}

} // namespace

// Ties the name and the controller class to the builder. It has to run before a nib of that name
// is asked for.
void QViTunesRegisterNib() { QVRegisterPaneNib("iTunes", QViTunesController::classObject(), buildTunesNib); }
