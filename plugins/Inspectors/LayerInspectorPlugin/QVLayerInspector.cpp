/*
 * Shows the current page's layers in a table, topmost first, and carries out the commands on them:
 * adding, duplicating, removing, copying, pasting, renaming and selecting. Rows run opposite to
 * the page's layer indices, so code passing between the two goes through the conversion methods.
 * The pane remembers its layer by name in inspectedLayerName_; commands that create or rename a
 * layer update it, and revert reloads the table and finds the row from it. The layer highlighted
 * in the table and the page's own selected layer are separate things. A layer held while its row
 * is dragged out must be put back before the pane changes page, detaches or is destroyed.
 */
#include "QVLayerInspector.h"

#include "QVLayerCell.h"
#include "QVLayerDragMatrix.h"
#include "QVLayerInspectorPlugin.h"

#include "QVKApplication/alerts/KLTSimpleAlertSheets.h"
#include "QVKApplication/scrolling/KLTAccessoryScrollView.h"
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QVKApplication/tables/KLTTableButtonCell.h"
#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraUI/documents/page-editor/PageEditorCommands.h"
#include "QuiveraUI/inspection/inspectors/QVActionPullDown.h"
#include "QuiveraUI/styles/controls/TableView+QVDataCellsFont.h"
#include "appkit/Application.h"
#include "appkit/ButtonCell.h"
#include "appkit/CommandBinding.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Image.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "appkit/PopUpButton.h"
#include "appkit/ScrollView.h"
#include "appkit/Scroller.h"
#include "appkit/TableColumn.h"
#include "appkit/TableHeaderCell.h"
#include "appkit/TextFieldCell.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <algorithm>

using namespace ns;

NS_DEFINE_CLASS(QVLayerInspector)

void QVLayerInspector::describeClass(ClassBuilder<QVLayerInspector>& b) {
    using T = QVLayerInspector;
    QVEnterTableDropDestination(b);
    // Registration makes these methods reachable by selector. Revert, for one, starts name editing
    // through "editNameInRowNumber:" after a delay, so a method dropped from this list can fail at
    // run time though the code still compiles.
    NS_METHODS(b, numberOfLayers, layerForRow, layerIndexForRow, layerInsertionIndexForRow, rowForLayerIndex,
               rowForLayerInsertionIndex, inspectedLayer, currentLayer, revertLayer, editNameInRowNumber,
               shouldEditLayerName, selectLayerAtIndex, selectLayer, removeLayer, awakeActionPullDown,
               validateMenuItem, validateMenuItem__ifUnlocked, validateMenuItem__ifUnlockedAndLayers,
               validateMenuItem__ifUnlockedAndSelection, numberOfRowsInTableView, tableViewSelectionDidChange,
               removingLayer)
        .property("inspectedLayerName", &T::inspectedLayerName, &T::setInspectedLayerName)
        .method("layers", &T::layers)
        .method("setLayerNameTo:forLayers:", &T::setLayerNameToForLayers)
        .method("addPullDownItemWithTitle:action:", &T::addPullDownItemWithTitleAction)
        // By name the pane's selected layer is the table's row, not the page's.
        .method("selectedLayer", &T::inspectedLayer)
        .classMethod("buttonCellWithImagesNamed:and:inBundle:", &T::buttonCellWithImagesNamedAndInBundle)
        .method("tableView:objectValueForTableColumn:row:", &T::tableViewObjectValueForTableColumnRow)
        .method("tableView:willDisplayCell:forTableColumn:row:",
                &T::tableViewWillDisplayCellForTableColumnRow)
        .method("tableView:shouldEditTableColumn:row:", &T::tableViewShouldEditTableColumnRow)
        .method("tableView:setObjectValue:forTableColumn:row:", &T::tableViewSetObjectValueForTableColumnRow)
        .method("tableView:shouldMoveRow:toRow:", &T::tableViewShouldMoveRowToRow)
        .method("tableView:didMoveRow:toRow:", &T::tableViewDidMoveRowToRow)
        .method("tableView:shouldRemoveRow:", &T::tableViewShouldRemoveRow)
        .method("tableView:will:removeRow:", &T::tableViewWillRemoveRow)
        .method("tableView:removeRow:", &T::tableViewRemoveRow)
        NS_PROPERTIES((layerMatrix, setLayerMatrix), (layersTableView, setLayersTableView),
                      (scrollView, setScrollView), (actionPullDown, setActionPullDown));
    // Commands given a second method ask it whether they are enabled. Adding a layer has none
    // here, so addLayerAction makes its own checks and beeps when it must refuse.
    bindCommands(b)
        .command(kAddLayerAction, &QVLayerInspector::addLayerAction)
        .command(kDuplicateLayer, &QVLayerInspector::duplicateLayer,
                 &QVLayerInspector::validateMenuItem_duplicateLayer)
        .command(kRemoveCurrentLayer, &QVLayerInspector::removeCurrentLayer,
                 &QVLayerInspector::validateMenuItem_removeCurrentLayer)
        .command(kCopyLayer, &QVLayerInspector::copyLayer, &QVLayerInspector::validateMenuItem_copyLayer)
        .command(kRemoveAllLayers, &QVLayerInspector::removeAllLayers,
                 &QVLayerInspector::validateMenuItem_removeAllLayers)
        .command(kPasteLayer, &QVLayerInspector::pasteLayer, &QVLayerInspector::validateMenuItem_pasteLayer);
}

QVLayerInspector::~QVLayerInspector() { putBackRemovingLayer(); }

void QVLayerInspector::setLayerMatrix(QVLayerDragMatrix* matrix) { layerMatrix_ = matrix; }
void QVLayerInspector::setLayersTableView(KLTDragInsertionTableView* table) { layersTableView_ = table; }
void QVLayerInspector::setScrollView(KLTAccessoryScrollView* view) { scrollView_ = view; }
void QVLayerInspector::setActionPullDown(PopUpButton* button) { actionPullDown_ = button; }

std::string QVLayerInspector::inspectorDisplayName() { return QVLayerInspectorString("Layer Inspector"); }

bool QVLayerInspector::isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage* page,
                                                                const QVInspectorSelection&) {
    return page != nullptr;
}

// ---- rows and indices

const std::vector<Ref<ZNRLayer>>& QVLayerInspector::layers() const {
    // The method returns a reference, so the case without a page needs a vector that outlives the
    // call.
    static const std::vector<Ref<ZNRLayer>> none;
    ZNRPage* page = currentPage();
    return page ? page->layers() : none;
}

int QVLayerInspector::numberOfLayers() const { return static_cast<int>(layers().size()); }

// The last layer is on top and shown in row 0. With five layers row 0 is index 4 and row 4 is
// index 0. Rows past the end are not caught: row 5 gives -1, so callers must test the range, as
// layerForRow does.
int QVLayerInspector::layerIndexForRow(int row) const { return row < 0 ? noLayerIndex : numberOfLayers() - 1 - row; }

// The inverse of layerIndexForRow: with five layers, index 3 is row 1.
int QVLayerInspector::rowForLayerIndex(int index) const {
    return index < 0 ? noLayerIndex : numberOfLayers() - 1 - index;
}

// Counts gaps between layers, of which there is one more than there are layers, hence no "- 1".
// With five layers, index 5 is the gap above row 0 and index 0 the gap below the last row, 5.
int QVLayerInspector::rowForLayerInsertionIndex(int index) const {
    return index < 0 ? noLayerIndex : numberOfLayers() - index;
}

int QVLayerInspector::layerInsertionIndexForRow(int row) const {
    if (row < 0) return noLayerIndex;
    ZNRPage* page = currentPage();
    const int count = numberOfLayers();
    // Starts at the proposed gap, cut down to the layer count, and climbs the table until the page
    // accepts an index. With five layers and row 4 it tries index 1, then 2, then 3; if 3 is the
    // first one allowed, 3 is returned. When the page accepts none, or there is no page, the
    // result is the count, above all layers.
    for (int r = std::min(row, count); r >= 0; --r)
        if (page && page->canInsertUserLayerAtIndex(static_cast<std::size_t>(count - r))) return count - r;
    return count;
}

ZNRLayer* QVLayerInspector::layerForRow(int row) const {
    const int index = layerIndexForRow(row);
    // Gives null for no selection, for a row past the end and for a page without layers, so
    // callers can pass a row on unchecked and test the result.
    return index >= 0 && index < numberOfLayers() ? layers()[static_cast<std::size_t>(index)].get() : nullptr;
}

ZNRLayer* QVLayerInspector::inspectedLayer() const {
    return layersTableView_ ? layerForRow(layersTableView_->selectedRow()) : nullptr;
}

// Prefers the table's row and falls back to the page's selected layer, so duplicating and removing
// still have a layer to work on when no row is selected.
ZNRLayer* QVLayerInspector::currentLayer() const {
    if (ZNRLayer* layer = inspectedLayer()) return layer;
    ZNRPage* page = currentPage();
    return page ? page->selectedLayer() : nullptr;
}

// ---- undo names and state

void QVLayerInspector::nameUndo(const char* key, const std::string& name) {
    ZNRDocument* document = currentDocument();
    UndoManager* undo = document ? document->undoManager() : nullptr;
    if (!undo) return;
    std::string text = QVLayerInspectorString(key);
    // The name goes to the undo step just made, so callers change the layer first and name the
    // step afterwards. Text without a placeholder, such as "remove all user layers", is used as it
    // is; "lock %@" with the name "Ink" becomes "lock Ink".
    undo->setActionName(text.find("%@") == std::string::npos ? text : ns::format(text, name));
}

bool QVLayerInspector::documentIsUnlocked() const {
    ZNRDocument* document = currentDocument();
    // No document counts as locked, so callers refuse the edit without a test of their own.
    return document && !document->isDocumentLocked();
}

Window* QVLayerInspector::sheetWindow() const {
    ZNRDocument* document = currentDocument();
    // A document without window controllers has no window to ask for; the result is then null.
    return document && !document->windowControllers().empty() ? currentDocumentWindow() : nullptr;
}

bool QVLayerInspector::pageMayBeEdited() const {
    ZNRPage* page = currentPage();
    // Both locks count: an unlocked page in a locked document may not be edited, nor a locked page
    // in an unlocked one.
    return page && !page->isPageLocked() && documentIsUnlocked();
}

// ---- awaking

Ref<KLTTableButtonCell> QVLayerInspector::buttonCellWithImagesNamedAndInBundle(const std::string& on,
                                                                               const std::string& off, Bundle* bundle) {
    return KLTTableButtonCell::buttonCellWithImagesNamed(on, off, bundle);
}

MenuItem* QVLayerInspector::addPullDownItemWithTitleAction(const std::string& title, SEL action) {
    return QVAddActionPullDownItem(actionPullDown_.get(), title, action, this);
}

void QVLayerInspector::awakeActionPullDown() {
    if (!actionPullDown_) return;
    QVResetActionPullDown(actionPullDown_.get(), QVLayerInspectorString("Actions"));
    addPullDownItemWithTitleAction(QVLayerInspectorString("Duplicate"), SEL("duplicateLayer:"));
    addPullDownItemWithTitleAction(QVLayerInspectorString("Remove"), SEL("removeCurrentLayer:"));
    addPullDownItemWithTitleAction(QVLayerInspectorString("Remove All"), SEL("removeAllLayers:"));
    actionPullDown_->menu()->addItem(MenuItem::separatorItem().get());
    addPullDownItemWithTitleAction(QVLayerInspectorString("Copy"), SEL("copyLayer:"));
    addPullDownItemWithTitleAction(QVLayerInspectorString("Paste"), SEL("pasteLayer:"));
}

void QVLayerInspector::awakeFromNib() {
    QVLayerInspectorImage("LayerInspectorNoTick");
    QVInspector::awakeFromNib();
    // The matrix holds a single cell that stands for a new layer. Dragging it out offers the layer
    // proxy type; a double click runs the add command instead.
    if (layerMatrix_) {
        Ref<QVLayerCell> cell = make<QVLayerCell>();
        cell->setObjectValue(String::with("<<Layer Proxy>>").get());
        cell->setCanDragOut(true);
        cell->setCanDragOutFromCellBody(true);
        cell->setDraggedPasteboardType(QuiveraEngineLayerProxyPasteboardType);
        layerMatrix_->renewRows(1, 1);
        layerMatrix_->putCell(cell.get(), 0, 0);
        layerMatrix_->deselectAllCells();
        layerMatrix_->setDelegate(this);
        layerMatrix_->setTarget(this);
        layerMatrix_->setDoubleAction(kAddLayerAction.selector());
        layerMatrix_->setToolTip(QVLayerInspectorString("Drag a new layer from here"));
    }
    if (KLTDragInsertionTableView* table = layersTableView_.get()) {
        if (auto* scroll = dynamicCast<ScrollView>(table->enclosingScrollView()))
            if (Scroller* scroller = scroll->verticalScroller()) scroller->setControlSize(ControlSize::Small);
        // Puts the drag handle first and so shifts the other columns by one. The setup below finds
        // its columns by identifier, which this does not disturb.
        table->insertRowReorderTableColumnAtIndex(0);
        table->setDelegate(this);
        table->setDataSource(this);
        table->setTarget(this);
        table->setColumnAutoresizingStyle(TableViewUniformColumnAutoresizingStyle);
        std::vector<std::string> types;
        // The table registers for the same types this pane reports as a drop destination, so the
        // two lists cannot drift apart.
        for (const auto& type : *pasteboardReceiveTypesTableView(table)) types.push_back(type->description());
        table->registerForDraggedTypes(types);

        if (TableColumn* name = table->tableColumnWithIdentifier(String::with("name").get()))
            if (Cell* cell = name->dataCell()) cell->setControlSize(ControlSize::Small);
        // The identifiers must match those tested in the table's data source and delegate methods;
        // a column under another name would show no value and ignore its clicks.
        const struct {
            const char* identifier;
            const char* header;
            const char* on;
            const char* off;
        } toggles[] = {{"display", "LayerInspectorDisplay", "LayerInspectorDisplayMono", "LayerInspectorDisplayMonoDim"},
                       {"print", "LayerInspectorPrint", "LayerInspectorPrintMono", "LayerInspectorPrintMonoDim"},
                       {"locked", "LayerInspectorLock", "LayerInspectorLockMono", "LayerInspectorLockMonoDim"}};
        Bundle* pluginBundle = metaclassCast<QVLayerInspectorPlugin>(QVLayerInspectorPlugin::classObject())->bundle();
        for (const auto& t : toggles) {
            TableColumn* column = table->tableColumnWithIdentifier(String::with(t.identifier).get());
            // A table without one of these columns is accepted, and the other switches are still
            // set up.
            if (!column) continue;
            // The title is cleared once the image is known to exist, so a missing image leaves the
            // header with its text.
            if (Image* header = QVLayerInspectorImage(t.header)) {
                column->headerCell()->setStringValue("");
                column->headerCell()->setImage(header);
            }
            column->setDataCell(buttonCellWithImagesNamedAndInBundle(t.on, t.off, pluginBundle).get());
        }
        if (TableColumn* selected = table->tableColumnWithIdentifier(String::with("selected").get())) {
            Ref<ButtonCell> tick = ButtonCell::imageCell(QVLayerInspectorImage("LayerInspectorNoTick"));
            // Nothing when off, the tick when on: no box of a switch.
            tick->setButtonType(ToggleButton);
            tick->setBordered(false);
            tick->setImagePosition(ImageOnly);
            // The cell was created with an image, which has to go for the off state to be blank.
            // The data source gives null for the rows not selected and true for the one that is,
            // which brings up the alternate image.
            tick->setImage(nullptr);
            tick->setAlternateImage(QVLayerInspectorImage("SelectedLayer"));
            if (Image* header = QVLayerInspectorImage("LayerInspectorSelect")) {
                selected->headerCell()->setStringValue("");
                selected->headerCell()->setImage(header);
            }
            selected->setDataCell(tick.get());
        }
    }
    awakeActionPullDown();
}

// ---- reverting

void QVLayerInspector::putBackRemovingLayer() {
    removingLayer_.putBack();
    removingLayerPage_ = nullptr;
}

void QVLayerInspector::revert(Object* sender) {
    ZNRPage* page = currentPage();
    // A layer held for a row dragged out goes back before the pane shows another page.
    if (removingLayer_.isHolding() && removingLayerPage_.get() != page) putBackRemovingLayer();
    const bool editable = pageMayBeEdited();
    QVInspector::revert(sender);
    KLTDragInsertionTableView* table = layersTableView_.get();
    if (!table) return;
    // The rows must match the page before one is selected below: the row numbers are worked out
    // from the page's present layer count.
    table->reloadData();

    // The layer is sought in three steps: the remembered name, the page's selected layer, then the
    // top layer. Going by name keeps the same-named layer highlighted from page to page. Coming
    // down to the top layer cancels a pending name edit, which was not meant for that layer.
    ZNRLayer* layer = page && !inspectedLayerName_.empty() ? page->layerWithName(inspectedLayerName_) : nullptr;
    if (!layer && page) layer = page->selectedLayer();
    if (!layer && page) {
        layer = page->topLayer();
        shouldEditLayerName_ = false;
    }
    if (layer) {
        table->selectRow(rowForLayerIndex(static_cast<int>(page->indexOfLayer(layer))), false);
        table->scrollRowToVisible(table->selectedRow());
    } else {
        table->deselectAll(nullptr);
        shouldEditLayerName_ = false;
    }
    if (TableColumn* name = table->tableColumnWithIdentifier(String::with("name").get())) name->setEditable(editable);
    // The switches take clicks only where the page may be edited; the page's
    // selected layer may be chosen on any page.
    for (const char* identifier : {"display", "print", "locked"})
        if (TableColumn* column = table->tableColumnWithIdentifier(String::with(identifier).get())) {
            column->setEditable(editable);
            if (Cell* cell = column->dataCell()) cell->setEnabled(editable);
        }
    if (TableColumn* column = table->tableColumnWithIdentifier(String::with("selected").get()))
        column->setEditable(true);
    // Remembers the layer actually shown. If "Notes" was remembered and this page has no such
    // layer, the name of the layer found instead takes its place; on a page without layers the old
    // name stays.
    revertLayer(layer);

    // Window and table take the focus first, and the edit starts a tenth of a second later on the
    // row selected now. Clearing the flag makes this happen once and not again at the next revert.
    if (shouldEditLayerName_) {
        if (Window* window = table->window()) {
            window->makeKeyWindow();
            window->makeFirstResponder(table);
        }
        ::ns::performSelector(this, SEL("editNameInRowNumber:"), toObject(table->selectedRow()).get(), 0.1);
        shouldEditLayerName_ = false;
    }
}

void QVLayerInspector::revertLayer(ZNRLayer* layer) {
    // Null keeps the last name, so a short spell without a selection does not make the pane forget
    // its layer.
    if (layer) inspectedLayerName_ = layer->layerName();
}

void QVLayerInspector::editNameInRowNumber(Number* row) {
    KLTDragInsertionTableView* table = layersTableView_.get();
    if (!table || !row) return;
    const int column = table->columnWithIdentifier(String::with("name").get());
    const int r = fromObject<int>(row);
    // Checked here because the call arrives after a delay, in which the table may have lost rows;
    // a row that is gone is ignored.
    if (column >= 0 && r >= 0 && r < table->numberOfRows()) table->editColumn(column, r, nullptr, true);
}

void QVLayerInspector::willDetach() {
    shouldEditLayerName_ = false;
    // A layer held for a row dragged out goes back: the page never keeps the empty stand-in.
    putBackRemovingLayer();
    QVInspector::willDetach();
}

// ---- the page's selected layer and names

namespace {

// Choosing the page's selected layer here is a step of its own, so Undo goes
// back to the layer chosen before and the step's name has a step to name.
// False when the layer was selected already: there is no step then.
bool selectLayerUndoably(ZNRPage* page, ZNRLayer* layer) {
    // The undo action keeps this reference, so the earlier layer stays alive even if the page
    // drops it. It may be null, in which case undo returns the page to having no selected layer.
    Ref<ZNRLayer> previous(page->selectedLayer());
    if (previous.get() == layer) return false;
    page->setSelectedLayer(layer);
    if (UndoManager* undo = page->undoManager())
        undo->registerUndoWithTarget(page, [page, previous] { selectLayerUndoably(page, previous.get()); });
    return true;
}

} // namespace

void QVLayerInspector::selectLayerAtIndex(unsigned index) {
    ZNRPage* page = currentPage();
    if (!page || index >= page->numberOfLayers()) return;
    ZNRLayer* layer = page->layerAtIndex(index);
    // Layers that may not be selected are passed over quietly, with no beep and no undo step.
    if (!layer->canSelectLayer()) return;
    const bool changed = selectLayerUndoably(page, layer);
    // The tick and the bold name are drawn from the page's state, so the table has to be told to
    // draw them again.
    if (layersTableView_) layersTableView_->setNeedsDisplay(true);
    if (changed) nameUndo("select layer '%@'", layer->layerName());
    ok(this);
}

// Makes the layer highlighted in the table the page's selected layer as well.
void QVLayerInspector::selectLayer(Object*) {
    ZNRPage* page = currentPage();
    ZNRLayer* layer = inspectedLayer();
    if (page && layer) selectLayerAtIndex(page->indexOfLayer(layer));
}

void QVLayerInspector::setLayerNameToForLayers(const std::string& proposed, Array* sameNamed) {
    ZNRLayer* inspected = inspectedLayer();
    ZNRPage* page = currentPage();
    if (!inspected || !page) return;
    // Trims spaces, tabs and line ends at both ends and keeps those inside. In "  Ink " the first
    // kept character is at 2 and the last at 4, so three characters remain: "Ink". Text of blanks
    // alone becomes empty and is refused below.
    const auto first = proposed.find_first_not_of(" \t\r\n");
    const std::string name =
        first == std::string::npos ? std::string() : proposed.substr(first, proposed.find_last_not_of(" \t\r\n") - first + 1);
    if (name.empty()) {
        KLTBeginSimpleAlertSheet(QVLayerInspectorString("Set Blank Layer Name"), sheetWindow(),
                                 QVLayerInspectorString("Alert Sheet Name Not Blank", "",
                                                        "Can't change the layer name from '%@' to blank."),
                                 inspected->layerName());
        return;
    }
    std::vector<ZNRLayer*> renamed;
    if (sameNamed)
        for (const auto& element : *sameNamed)
            if (auto* layer = dynamicCast<ZNRLayer>(element.get())) renamed.push_back(layer);
    // A null or empty array, or one without layers in it, means renaming the inspected layer
    // alone.
    if (renamed.empty()) renamed.push_back(inspected);
    // Each layer is tested against its own page before a single one is renamed, so a clash on one
    // page leaves the names on all pages as they were. A layer that already has the new name does
    // not clash with itself, and one without a page has nothing to clash with.
    for (ZNRLayer* layer : renamed) {
        ZNRLayer* holder = layer->page() ? layer->page()->layerWithName(name) : nullptr;
        if (holder && holder != layer) {
            KLTBeginSimpleAlertSheet(
                QVLayerInspectorString("Set Duplicate Layer Name"), sheetWindow(),
                QVLayerInspectorString("Alert Sheet Name In Use", "",
                                       "You can't change the layer name from '%@' to '%@'. You must use different "
                                       "names for each layer."),
                inspected->layerName(), name);
            return;
        }
    }
    // The remembered name has to follow the rename: with the old one, revert would not find the
    // layer and would fall back to the page's selected layer.
    inspectedLayerName_ = name;
    for (ZNRLayer* layer : renamed) layer->setLayerName(name);
    nameUndo("set %@ name", inspected->localizedNameForUndo());
    ok(this);
}

// ---- page operations

void QVLayerInspector::addLayerAction(Object*) {
    ZNRPage* page = currentPage();
    if (!page || !documentIsUnlocked()) return Beep();
    ZNRLayer* layer = page->addNewLayer();
    if (!layer) return Beep();
    page->setSelectedLayer(layer);
    nameUndo("add %@", layer->localizedNameForUndo());
    // Makes the next revert highlight the new layer's row instead of the one shown before.
    inspectedLayerName_ = layer->layerName();
    ok(this);
}

void QVLayerInspector::duplicateLayer(Object*) {
    ZNRPage* page = currentPage();
    ZNRLayer* layer = currentLayer();
    // No page, no layer and a layer the page does not have all end as NotFound, so they share the
    // alert below with a duplication the page refuses.
    const unsigned index = page && layer ? page->indexOfLayer(layer) : NotFound;
    ZNRLayer* duplicate = index == NotFound ? nullptr : page->duplicateLayerAtIndex(index);
    if (!duplicate) {
        // The message is passed as an argument to "%@" and not as the format, so a percent sign in
        // a translation would be shown as it is.
        KLTBeginSimpleAlertSheet(QVLayerInspectorString("Duplicate Layer"), sheetWindow(), "%@",
                                 QVLayerInspectorString("You must select a layer to duplicate."));
        return;
    }
    nameUndo("duplicate %@", duplicate->localizedNameForUndo());
    // The pane moves on to the copy, so a rename that follows applies to it and not to the
    // original.
    inspectedLayerName_ = duplicate->layerName();
    ok(this);
}

void QVLayerInspector::removeLayer(ZNRLayer* layer) {
    ZNRPage* page = currentPage();
    if (!page || !layer || !layer->canRemoveLayer()) return Beep();
    // The page lets go of the layer when removing it, and the undo name is read from it after
    // that; this reference keeps it alive until then. The remembered name is left alone, so revert
    // falls back to the page's selected or top layer.
    Ref<ZNRLayer> keep(layer);
    if (!page->removeLayer(layer)) return Beep();
    nameUndo("remove %@", layer->localizedNameForUndo());
    ok(this);
}

// With no current layer this passes null, which removeLayer answers with a beep.
void QVLayerInspector::removeCurrentLayer(Object*) { removeLayer(currentLayer()); }

void QVLayerInspector::removeAllLayers(Object*) {
    ZNRPage* page = currentPage();
    if (!page) return Beep();
    page->removeAllUserLayers();
    nameUndo("remove all user layers");
    ok(this);
}

void QVLayerInspector::copyLayer(Object*) {
    ZNRPage* page = currentPage();
    ZNRLayer* layer = page ? page->selectedLayer() : nullptr;
    // For a permanent layer, or with none selected, nothing is written and the pasteboard keeps
    // what it had.
    if (layer && !layer->isPermanentLayer())
        ZNRLayer::writeLayerToPasteboard(layer, Pasteboard::generalPasteboard());
}

void QVLayerInspector::pasteLayer(Object*) {
    ZNRPage* page = currentPage();
    if (!page || !documentIsUnlocked()) return;
    ZNRLayer* pasted = page->pasteLayerFromPasteboard(Pasteboard::generalPasteboard());
    if (!pasted) return Beep();
    // Does not go through nameUndo, which looks its text up without the "CoreClasses" argument
    // used here; the formatted name is set on the page's undo manager directly.
    std::string text = QVLayerInspectorString("paste %@", "CoreClasses");
    if (UndoManager* undo = page->undoManager()) undo->setActionName(ns::format(text, pasted->localizedNameForUndo()));
}

// ---- menu validation

bool QVLayerInspector::validateMenuItem(MenuItem* item) { return KLTValidateMenuItemBySelector(this, item); }

bool QVLayerInspector::validateMenuItem__ifUnlocked(MenuItem*) { return documentIsUnlocked(); }

bool QVLayerInspector::validateMenuItem__ifUnlockedAndLayers(MenuItem* item) {
    // The lock is asked first, through the shared validator, so a change to what counts as
    // unlocked reaches this test too.
    return validateMenuItem__ifUnlocked(item) && numberOfLayers() > 0;
}

// A selected row whose layer the user may act on: not a permanent one.
bool QVLayerInspector::validateMenuItem__ifUnlockedAndSelection(MenuItem* item) {
    // Asks for the highlighted row alone, without currentLayer's fallback to the page's selected
    // layer: with no row highlighted the item is disabled.
    ZNRLayer* layer = inspectedLayer();
    return validateMenuItem__ifUnlocked(item) && layer && !layer->isPermanentLayer();
}

bool QVLayerInspector::validateMenuItem_duplicateLayer(MenuItem* item) { return validateMenuItem__ifUnlockedAndSelection(item); }
bool QVLayerInspector::validateMenuItem_removeCurrentLayer(MenuItem* item) {
    return validateMenuItem__ifUnlockedAndSelection(item);
}
bool QVLayerInspector::validateMenuItem_copyLayer(MenuItem* item) { return validateMenuItem__ifUnlockedAndSelection(item); }
bool QVLayerInspector::validateMenuItem_removeAllLayers(MenuItem* item) { return validateMenuItem__ifUnlockedAndLayers(item); }

bool QVLayerInspector::validateMenuItem_pasteLayer(MenuItem* item) {
    // Kept in a local so that the search below takes both its ends from the same list.
    const std::vector<std::string> types = Pasteboard::generalPasteboard()->types();
    return validateMenuItem__ifUnlocked(item) &&
           std::find(types.begin(), types.end(), QuiveraEngineLayerPasteboardType) != types.end();
}
