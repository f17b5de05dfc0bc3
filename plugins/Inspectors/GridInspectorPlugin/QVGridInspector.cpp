/*
 * Runs the pane that lists a page's grid regions, edits their position, size, cell size and
 * counts, and sets the grid's switches and colour. A table row is an index into the current grid
 * manager's region array, which is fetched again for each use. While the grid layer is selected,
 * rows and page selection mirror each other: clicks send rows to the page, and revert turns the
 * selected graphics back into rows. A cell edit finds its setter by column identifier, is checked
 * before the engine sees it, and then names its undo step and calls ok.
 */
#include "QVGridInspector.h"

#include "QVGridInspectorPlugin.h"

#include "QuiveraUI/styles/controls/QVPanelTableView.h"
#include "QuiveraUI/styles/controls/TableView+QVDataCellsFont.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRGridRegion.h"
#include "QuiveraEngine/graphics/ZNRGridRegionGraphic.h"
#include "QuiveraEngine/graphics/ZNRPage+ZNRGrid.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/ColorWell.h"
#include "appkit/Image.h"
#include "appkit/ImageCell.h"
#include "appkit/Nib.h"
#include "appkit/ScrollView.h"
#include "appkit/Scroller.h"
#include "appkit/TableColumn.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/IndexSet.h"

#include <unordered_map>

using namespace ns;

NS_DEFINE_CLASS(QVGridInspector)

namespace {

// These columns hold lengths, shown and typed in the document's units. The same strings appear in
// dimensionWithIdentifier and in the setter table and have to stay in step, since asking for the
// value of an unknown column raises.
const char* const gridLengthColumns[] = {"orgn.x", "orgn.y", "width", "height", "cellW", "cellH"};
const char* const gridCountColumns[] = {"rows", "cols"};

// Empty when there is no column or its identifier is not a string. An edit under such an
// identifier is ignored, while a request for its value raises.
std::string gridColumnIdentifier(TableColumn* column) {
    auto* identifier = column ? dynamicCast<String>(column->identifier()) : nullptr;
    return identifier ? identifier->string() : std::string();
}

// How a column's value is written and the undo step named.
struct GridColumnSetter {
    const char* identifier;
    // Counts also travel as a float, so one signature serves every column; the two count setters
    // cast back to int.
    void (*set)(ZNRGridRegion*, float);
    // Passed through QVGridInspectorString before it becomes the action name.
    const char* undoName;
};

// An editable column needs an entry here, because tableViewSetObjectValue silently drops an edit
// whose identifier it cannot find.
const GridColumnSetter gridColumnSetters[] = {
    {"orgn.x", [](ZNRGridRegion* r, float v) { r->setFrameOriginX(v); }, "set grid x position"},
    {"orgn.y", [](ZNRGridRegion* r, float v) { r->setFrameOriginY(v); }, "set grid y position"},
    {"width", [](ZNRGridRegion* r, float v) { r->setBoundsWidth(v); }, "set grid width"},
    {"height", [](ZNRGridRegion* r, float v) { r->setBoundsHeight(v); }, "set grid height"},
    {"cellW", [](ZNRGridRegion* r, float v) { r->setCellWidthPreservingRegionSize(v); }, "set grid cell width"},
    {"cellH", [](ZNRGridRegion* r, float v) { r->setCellHeightPreservingRegionSize(v); }, "set grid cell height"},
    {"rows", [](ZNRGridRegion* r, float v) { r->setCellCountVertical(int(v)); }, "set grid row count"},
    {"cols", [](ZNRGridRegion* r, float v) { r->setCellCountHorizontal(int(v)); }, "set grid column count"},
};

// Null for a row outside the array, including the -1 that means no row. The sign is tested before
// the cast to unsigned, which would turn -1 into a huge index.
ZNRGridRegion* gridRegionAt(Array* regions, int row) {
    return row >= 0 && regions && unsigned(row) < regions->count()
               ? dynamicCast<ZNRGridRegion>(regions->objectAtIndex(unsigned(row)))
               : nullptr;
}

} // namespace

void QVGridInspector::describeClass(ClassBuilder<QVGridInspector>& b) {
    // The methods with several arguments are registered under full selectors, because the table
    // asks its data source by those names.
    NS_METHODS(b, gridRegions, tableViewSingleClickAction, tableViewDoubleClickAction, selectGridRegion,
               setGridEnabled, setGridVisible, setGridColour, makeGridRegionDefault, numberOfRowsInTableView)
        .method("tableView:objectValueForTableColumn:row:", &QVGridInspector::tableViewObjectValue)
        .method("tableView:setObjectValue:forTableColumn:row:", &QVGridInspector::tableViewSetObjectValue)
        .method("dimensionWithIdentifier:forGridRegion:", &QVGridInspector::dimensionWithIdentifier)
        .method("countWithIdentifier:forGridRegion:", &QVGridInspector::countWithIdentifier)
        NS_PROPERTIES((scrollView, setScrollView), (tableView, setTableView), (colourWell, setColourWell),
                      (enableSwitch, setEnableSwitch), (displaySwitch, setDisplaySwitch),
                      (makeDefaultButton, setMakeDefaultButton));
}

std::string QVGridInspector::inspectorDisplayName() { return QVGridInspectorString("Grid Inspector"); }

std::string QVGridInspector::informationForInspectorWindow() {
    ZNRPage* page = currentPage();
    // This is whichever layer is selected, not necessarily the grid layer.
    ZNRLayer* layer = page ? page->selectedLayer() : nullptr;
    return layer ? layer->layerName() : std::string();
}

// Looked up on each call, so the pane follows a change of page. Callers test the result for null.
ZNRGridManager* QVGridInspector::gridManager() const { return ZNRPageCurrentGridManager(currentPage()); }

// Without a grid manager the answer is an empty array, not null, so callers can count it straight
// away.
Ref<Array> QVGridInspector::gridRegions() const {
    ZNRGridManager* manager = gridManager();
    return manager ? manager->gridRegions() : make<Array>();
}

void QVGridInspector::awakeFromNib() {
    QVInspector::awakeFromNib();
    // regionImage_ stays null if the bundle or the picture is not found, and the region column
    // then has no value to draw.
    if (Bundle* bundle = Bundle::bundleForClass(QVGridInspectorPlugin::classObject()))
        if (auto path = bundle->pathForImageResource("GridRegion"))
            regionImage_ = Image::initByReferencingFile(*path);
    if (scrollView_)
        if (Scroller* scroller = scrollView_->verticalScroller()) scroller->setControlSize(ControlSize::Small);
    if (tableView_) {
        tableView_->setDelegate(this);
        tableView_->setDataSource(this);
        setTargetAction(tableView_.get(), this, NS_ACTION(QVGridInspector::tableViewSingleClickAction));
        // The double action goes to the target set on the line above. On a double click the table
        // sends the single action first, which does nothing unless the grid layer is selected.
        tableView_->setDoubleAction(NS_ACTION(QVGridInspector::tableViewDoubleClickAction).selector());
        // Empty selection has to be allowed because revert clears the rows when no region's
        // graphic is selected, and multiple selection because several graphics can be selected on
        // the page at once.
        tableView_->setAllowsEmptySelection(true);
        tableView_->setAllowsMultipleSelection(true);
        for (const char* identifier : gridLengthColumns)
            if (TableColumn* column = tableView_->tableColumnWithIdentifier(String::with(identifier).get()))
                column->setIdentifier(String::with(identifier).get());
        for (const char* identifier : gridCountColumns)
            if (TableColumn* column = tableView_->tableColumnWithIdentifier(String::with(identifier).get()))
                column->setIdentifier(String::with(identifier).get());
        QVTableViewSetDataCellsFontSize(tableView_.get(), ControlSize::Small);
        if (TableColumn* region = tableView_->tableColumnWithIdentifier(String::with("region").get())) {
            // The region column's value is an image, which a text cell could not draw.
            Ref<ImageCell> cell = ImageCell::imageCell(nullptr);
            cell->setImageFrameStyle(ImageFrameNone);
            region->setDataCell(cell.get());
        }
    }
    const std::pair<Control*, SEL> controls[] = {
        {colourWell_.get(), NS_ACTION(QVGridInspector::setGridColour).selector()},
        {enableSwitch_.get(), NS_ACTION(QVGridInspector::setGridEnabled).selector()},
        {displaySwitch_.get(), NS_ACTION(QVGridInspector::setGridVisible).selector()},
        {makeDefaultButton_.get(), NS_ACTION(QVGridInspector::makeGridRegionDefault).selector()}};
    for (const auto& [control, action] : controls) setTargetAction(control, this, action);
}

void QVGridInspector::revert(Object* sender) {
    ZNRPage* page = currentPage();
    ZNRGridManager* manager = gridManager();
    ZNRGridLayer* gridLayer = page ? page->gridLayer() : nullptr;
    ZNRLayer* selected = page ? page->selectedLayer() : nullptr;
    Ref<Array> regions = manager ? manager->gridRegions() : make<Array>();
    QVInspector::revert(sender);

    // The same grid keeps its rows, unless regions came or went: rows beyond
    // the regions would ask for values that are no longer there.
    if (tableView_ && (!previousGridManager_ || previousGridManager_ != manager ||
                       tableView_->numberOfRows() != int(regions->count()))) {
        tableView_->reloadData();
        // Remembered for the comparison above. willDetach clears it, so the first revert after a
        // detach reloads the rows whichever grid it finds.
        previousGridManager_ = manager;
    }
    // On any other layer the rows keep the selection the user made in the table.
    // tableViewDoubleClickAction relies on this when it reads the selected rows before switching
    // to the grid layer.
    if (tableView_ && page && gridLayer && selected == gridLayer) {
        const ZNRGraphicList& graphics = page->selectedGraphics();
        // Rows by region, found once: a rubber band may have selected every region.
        std::unordered_map<const Object*, unsigned> rows;
        rows.reserve(regions->count());
        for (unsigned i = 0; i < regions->count(); ++i) rows.emplace(regions->objectAtIndex(i), i);
        // Gives -1 for a null graphic, for a graphic without a region and for a region that is not
        // in this grid's list, so callers need a single test.
        auto rowOf = [&](ZNRGraphic* graphic) -> long {
            ZNRGridRegion* region = graphic ? graphic->gridRegion() : nullptr;
            auto found = region ? rows.find(region) : rows.end();
            return found == rows.end() ? -1 : long(found->second);
        };
        // An index set holds each row once and in order, so graphics in rows 4, 1 and 4 again
        // yield rows 1 and 4.
        Ref<MutableIndexSet> chosen = MutableIndexSet::indexSet();
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
            if (long row = rowOf(it->get()); row >= 0) chosen->addIndex(unsigned(row));
        // With nothing to select the rows are cleared; otherwise the false below replaces the old
        // row selection instead of extending it.
        if (chosen->count() == 0)
            tableView_->deselectAll(nullptr);
        else
            tableView_->selectRowIndexes(chosen.get(), false);
        // Of several selected graphics, the page's selectedGraphic() decides which row is brought
        // into view.
        if (long row = rowOf(page->selectedGraphic()); row >= 0) tableView_->scrollRowToVisible(int(row));
    }

    // The switches show the document's state and the colour well the grid manager's, so the
    // switches can be on even when there is no manager.
    ZNRDocument* document = page ? page->document() : nullptr;
    if (enableSwitch_) enableSwitch_->setState(document && document->gridEnabled() ? OnState : OffState);
    if (displaySwitch_) displaySwitch_->setState(document && document->gridVisible() ? OnState : OffState);
    if (enableSwitch_ && enableSwitch_->superview()) enableSwitch_->superview()->setNeedsDisplay(true);

    if (manager) {
        // The button is offered just while the grid lacks a default region.
        if (makeDefaultButton_) makeDefaultButton_->setEnabled(!manager->hasDefaultGridRegion());
        if (colourWell_) {
            colourWell_->setColor(manager->gridColour());
            colourWell_->setEnabled(true);
        }
    } else {
        if (makeDefaultButton_) makeDefaultButton_->setEnabled(false);
        if (colourWell_) {
            // The default colour comes from the class, so there is something to show without a
            // manager. The well is disabled to match, as setGridColour would have nothing to
            // change.
            Ref<Color> colour = metaclassCast<ZNRGridManager>(ZNRGridManager::classObject())->defaultGridColour();
            colourWell_->setColor(colour.get());
            colourWell_->setEnabled(false);
        }
    }
}

void QVGridInspector::willDetach() {
    previousGridManager_ = nullptr;
    // An active well goes on receiving colours from the shared colour panel, so it is released
    // before the pane detaches.
    if (colourWell_ && colourWell_->isActive()) colourWell_->deactivate();
    QVInspector::willDetach();
}

// ---- Rows and the page's selection

void QVGridInspector::selectGraphicsOfRows(IndexSet* rows) {
    // Makes the page's selection match the given rows. A null set returns without calling ok,
    // whereas an empty set is a real request to deselect everything.
    ZNRPage* page = currentPage();
    if (!page || !rows) return;
    Ref<Array> regions = gridRegions();
    if (rows->count() == 0) {
        page->deselectAllGraphics();
    } else if (rows->count() == 1) {
        ZNRGridRegion* region = gridRegionAt(regions.get(), int(rows->firstIndex()));
        if (!region) {
            // A row that no longer has a region leaves the page's selection as it was, and ok is
            // still called below.
            Log("selectedRow out of range");
        } else {
            page->setSelectedGraphic(region->gridRegionGraphic());
        }
    } else {
        // One selection change for all the rows, the last row's graphic first.
        ZNRGraphicList graphics;
        graphics.reserve(rows->count());
        // Walks from the highest row down until indexLessThanIndex answers NotFound: rows 1, 3 and
        // 4 give the graphics of 4, 3 and 1. Rows without a region or a graphic are skipped.
        for (unsigned row = rows->lastIndex(); row != NotFound; row = rows->indexLessThanIndex(row))
            if (ZNRGridRegion* region = gridRegionAt(regions.get(), int(row)))
                if (ZNRGridRegionGraphic* graphic = region->gridRegionGraphic()) graphics.emplace_back(graphic);
        // The old selection is cleared first because the next call adds to whatever is already
        // selected.
        page->deselectAllGraphics();
        page->addGraphicsToSelection(graphics);
    }
    ok(this);
}

void QVGridInspector::tableViewSingleClickAction(Object*) {
    ZNRPage* page = currentPage();
    // On another layer a single click changes just the table's rows; it takes a double click to
    // move the page to the grid layer.
    if (!page || !tableView_ || !page->gridLayer() || page->selectedLayer() != page->gridLayer()) return;
    selectGraphicsOfRows(tableView_->selectedRowIndexes().get());
}

void QVGridInspector::tableViewDoubleClickAction(Object*) {
    ZNRPage* page = currentPage();
    ZNRGridLayer* gridLayer = page ? page->gridLayer() : nullptr;
    if (!gridLayer) return;
    if (page->selectedLayer() == gridLayer) {
        // The table's double action takes the double click that would edit a
        // cell: once the grid layer is selected, it edits the cell clicked.
        editClickedCell();
        return;
    }
    // Taken first: selecting the layer reverts the pane, which mirrors the
    // page's (still empty) selection into the rows.
    Ref<IndexSet> rows = tableView_ ? tableView_->selectedRowIndexes() : Ref<IndexSet>();
    // This has to come before the grid layer is selected, since it records the layer being left,
    // which the page would no longer report afterwards.
    gridLayer->setDisplayedLayer(page->selectedLayer());
    page->setSelectedLayer(gridLayer);
    // Puts back on the page the rows saved above. Without a table the set is null and the call
    // returns at once.
    selectGraphicsOfRows(rows.get());
}

void QVGridInspector::editClickedCell() {
    if (!tableView_) return;
    const int column = tableView_->clickedColumn(), row = tableView_->clickedRow();
    // A double click on a header has no row and one beside the columns has no column; both are
    // reported as -1.
    if (column < 0 || row < 0 || column >= tableView_->numberOfColumns() || row >= tableView_->numberOfRows()) return;
    if (!tableView_->tableColumns()[std::size_t(column)]->isEditable()) return;
    // No event is handed over, and the true selects the cell's whole text, so typing replaces it.
    tableView_->editColumn(column, row, nullptr, true);
}

// Changes no selection, despite its name: it redraws the table and calls ok.
void QVGridInspector::selectGridRegion(Object*) {
    if (tableView_) tableView_->setNeedsDisplay(true);
    ok(this);
}

// ---- Switches and buttons

// A grid switch: the document takes its state as one undo step named after the change.
void QVGridInspector::setGridSwitch(Object* sender, void (ZNRDocument::*set)(bool), const char* onName,
                                    const char* offName) {
    // An edit in progress is ended before the document changes.
    controlEndTextEditing();
    ZNRPage* page = currentPage();
    ZNRDocument* document = page ? page->document() : nullptr;
    auto* control = dynamicCast<Control>(sender);
    // Reading the state from the selected cell lets the sender be any Control rather than a Button
    // alone.
    Cell* cell = control ? control->selectedCell() : nullptr;
    if (!document || !cell) return;
    const bool on = cell->state() == OnState;
    (document->*set)(on);
    // The name follows the new state: switching off through setGridEnabled gives "disable grid".
    if (UndoManager* undo = page->undoManager()) undo->setActionName(QVGridInspectorString(on ? onName : offName));
    ok(this);
}

void QVGridInspector::setGridEnabled(Object* sender) {
    setGridSwitch(sender, &ZNRDocument::setGridEnabled, "enable grid", "disable grid");
}

void QVGridInspector::setGridVisible(Object* sender) {
    setGridSwitch(sender, &ZNRDocument::setGridVisible, "show grid", "hide grid");
}

void QVGridInspector::setGridColour(Object* sender) {
    ZNRGridManager* manager = gridManager();
    auto* well = dynamicCast<ColorWell>(sender);
    // Only the very colour the grid holds counts as unchanged.
    if (!manager || !well || well->color() == manager->gridColour()) return;
    // Done after the test above, so an unchanged colour does not interrupt a cell being edited.
    controlEndTextEditing();
    manager->setGridColour(well->color());
    if (UndoManager* undo = manager->undoManager()) undo->setActionName(QVGridInspectorString("set grid color"));
    ok(this);
}

void QVGridInspector::makeGridRegionDefault(Object*) {
    controlEndTextEditing();
    ZNRPage* page = currentPage();
    ZNRGridManager* manager = gridManager();
    if (!page || !manager) return;
    // Just a selection on the grid layer is dropped; graphics selected on another layer stay
    // selected.
    if (page->gridLayer() && page->selectedLayer() == page->gridLayer() && manager->gridRegions()->count() > 0)
        page->deselectAllGraphics();
    manager->makeDefaultGridRegion();
    if (UndoManager* undo = manager->undoManager())
        undo->setActionName(QVGridInspectorString("make default grid region"));
    ok(this);
}

// ---- The table's data source

int QVGridInspector::numberOfRowsInTableView(TableView*) const { return int(gridRegions()->count()); }

// The value is in the engine's own units and tableViewObjectValue converts it for display. The
// region must not be null.
float QVGridInspector::dimensionWithIdentifier(const std::string& identifier, ZNRGridRegion* region) const {
    if (identifier == "orgn.x") return region->frameOrigin().x;
    if (identifier == "orgn.y") return region->frameOrigin().y;
    if (identifier == "width") return region->bounds().size.width;
    if (identifier == "height") return region->bounds().size.height;
    if (identifier == "cellW") return region->cellSize().width;
    if (identifier == "cellH") return region->cellSize().height;
    // raise does not return, so no value has to follow it.
    raise(NSInvalidArgumentException, "Unknown identifer %@", identifier);
}

int QVGridInspector::countWithIdentifier(const std::string& identifier, ZNRGridRegion* region) const {
    if (identifier == "rows") return int(region->cellCountVertical());
    if (identifier == "cols") return int(region->cellCountHorizontal());
    raise(NSInvalidArgumentException, "Unknown identifer %@", identifier);
}

Ref<Object> QVGridInspector::tableViewObjectValue(TableView*, TableColumn* column, int row) const {
    Ref<Array> regions = gridRegions();
    // Rows the table still believes in after regions have gone would raise here, which is why
    // revert reloads whenever the two counts differ.
    if (!(row >= 0 && row < int(regions->count())))
        raise(NSInternalInconsistencyException, "Invalid parameter not satisfying: %s",
              "row >= 0 && row < (int)[gridRegions count]");
    auto* region = dynamicCast<ZNRGridRegion>(regions->objectAtIndex(unsigned(row)));
    const std::string identifier = gridColumnIdentifier(column);
    if (identifier == "region") return regionImage_;
    // Counts are answered before the lengths because dimensionWithIdentifier raises for rows and
    // cols. They are written as whole numbers without a unit.
    if (identifier == "rows" || identifier == "cols")
        return String::with(format("%d", countWithIdentifier(identifier, region)));
    ZNRDocument* document = currentDocument();
    const float value = dimensionWithIdentifier(identifier, region);
    // Without a document there is no unit to convert to, so the bare number is written: 12.5 as
    // "12.5" and 100 as "100".
    return String::with(document ? document->stringFromScaledMeasurement(value) : format("%g", value));
}

void QVGridInspector::tableViewSetObjectValue(TableView* table, Object* value, TableColumn* column, int row) {
    const std::string identifier = gridColumnIdentifier(column);
    // The region column shows a picture and has no value to write, so an edit arriving for it is
    // treated as a programming error.
    if (identifier == "region") raise(NSInvalidArgumentException, "can't set value for column %@", identifier);
    const GridColumnSetter* setter = nullptr;
    for (const GridColumnSetter& candidate : gridColumnSetters)
        if (identifier == candidate.identifier) setter = &candidate;
    if (!setter) return;
    auto* panelTable = dynamicCast<QVPanelTableView>(table);
    // Leaving a cell without typing must not write its displayed text back, since that would
    // record an undo step for no change.
    if (panelTable && !panelTable->didChangeEditedText()) return;
    ZNRGridRegion* region = gridRegionAt(gridRegions().get(), row);
    if (!region || !value) return;
    const std::string text = value->description();
    float number = 0;
    if (identifier == "rows" || identifier == "cols") {
        if (text.empty()) return;
        // The engine raises for counts it cannot hold; a table edit refuses them instead.
        const int count = String::with(text)->intValue();
        // Text that does not begin with a number reads as 0 and is refused along with 0 and
        // negative counts. Testing for less than 1 first keeps a negative count out of the
        // unsigned comparison.
        if (count < 1 || unsigned(count) > ZNRGridRegion::maxCellCount) return shouldRevert();
        number = float(count);
    } else {
        // Converts from the document's units into number; text that is no measurement leaves the
        // region untouched. Positions may be zero or negative, so -10 is accepted for orgn.x,
        // while a width of 0 or -10 is refused below.
        if (!scaledMeasurementFromString(&number, String::with(text).get())) return;
        // Sizes without area raise in the engine: refused like a count below one.
        if (identifier != "orgn.x" && identifier != "orgn.y" && !(number > 0)) return shouldRevert();
    }
    // Every check lies before this call, so a refused value changes nothing and names no undo
    // step. The name follows the change so that it lands on the step just recorded.
    setter->set(region, number);
    if (UndoManager* undo = region->undoManager()) undo->setActionName(QVGridInspectorString(setter->undoName));
    ok(this);
}

// Stores the table and nothing more. Its delegate, data source and actions are connected in
// awakeFromNib, so the outlet has to be set before that runs.
void QVGridInspector::setTableView(QVPanelTableView* table) { tableView_ = Ref<QVPanelTableView>(table); }
