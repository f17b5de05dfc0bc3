/*
 * Runs the appearance palette, whose data is a flat list of appearances shown row by row in a
 * grid. The constructor builds the grid, fills the list from the files or from defaults, and then
 * loads the cells. loadMatrix copies the list into the cells, and updateAppearancesFromCell copies
 * one cell back after a delete or a drop, so both sides must be kept in step. Resizing only
 * changes how many entries are visible: those beyond the grid stay in the list and come back when
 * it grows. Applying an appearance goes from a cell to the selected graphics as one undoable step.
 */
#include "QuiveraUI/styles/appearances/QVAppearancePanel.h"
#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QuiveraUI/styles/appearances/QVAppearanceSwatchCell.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRPolyCurve.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QVKFoundation/KLTGeometry.h"
#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"

#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/CommandBinding.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/View.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(QVAppearancePanel)

using namespace ns;

namespace {
constexpr long initialAppearanceRows = 5, initialAppearanceColumns = 3;

SharedInstance<QVAppearancePanel>& sharedAppearancePanel() {
    static SharedInstance<QVAppearancePanel> instance;
    return instance;
}

// The count of whole cells of `cell` (with `spacing` between) nearest to `length`, at least 1.
long wholeAppearanceCells(float length, float cell, float spacing) {
    // A row of n cells needs n * cell + (n - 1) * spacing; adding one spacing makes that divisible
    // by cell + spacing, and half a cell turns the floor into rounding. With cells of 60 and a
    // spacing of 1, a length of 182 gives 213 / 61, so 3 cells; 152 still gives 3 and 151 gives 2.
    // Lengths below one cell are raised to it, hence the minimum of 1.
    return static_cast<long>(std::floor((std::max(length, cell) + cell / 2 + spacing) / (cell + spacing)));
}

// The page whose selection the palette acts on: the current document's selected page.
ZNRPage* appearanceTargetPage(ZNRDocument** document) {
    ZNRDocument* current = ZNRDocumentController::sharedDocumentController()->currentDocument();
    if (document) *document = current;
    // A non-null page implies a non-null document, so callers need to test only the page before
    // using both.
    return current ? current->selectedPage() : nullptr;
}

// The engine changes a graphic whatever its document's or layer's lock says,
// so the palette asks first.
bool appearanceSelectionIsLocked(const ZNRDocument* document, const ZNRPage* page) {
    if (document->isLocked()) return true;
    return std::any_of(page->selectedGraphics().begin(), page->selectedGraphics().end(), [](const auto& graphic) {
        ZNRLayer* layer = graphic->layer();
        // A graphic without a layer counts as unlocked.
        return layer && layer->isLocked();
    });
}

bool appearanceIsEmpty(const QVAppearanceSwatchCell* cell) {
    return cell->graphic()->numberOfStyles() == 0 && !cell->shadow();
}
} // namespace

void QVAppearancePanel::describeClass(ClassBuilder<QVAppearancePanel>& b) {
    // Menu items, the window delegate calls and the termination notification reach the panel
    // through selectors, so a method they name must be registered here. Those whose selector has
    // several parts have it spelled out.
    NS_METHODS(b, appearancePanel, appearancePanelTitle, noStyles, setSelectionAppearanceAction,
               setSelectionAppearanceTo, validateMenuItem, appearanceIndexForCell, updateAppearancesFromCell,
               loadMatrix, appearanceDirectory, appearancesFilenameAllowingOldName, appearancesFilename,
               matrixCellSize, loadAppearancesFromSerialArchive, loadAppearancesFromKeyedArchive,
               loadAppearances, saveAppearances, applicationWillTerminate, windowDidResize)
        .method("cellDidConcludeDragOperation:controlView:", &QVAppearancePanel::cellDidConcludeDragOperation)
        .classMethod("appearancesFilenameOfType:allowingOldName:",
                     &QVAppearancePanel::appearancesFilenameOfType)
        .method("windowWillResize:toSize:", &QVAppearancePanel::windowWillResizeToSize)
        NS_MEMBERS(matrix, appearanceCollection);
    // Each command is bound together with the check that decides whether its menu item is enabled.
    bindCommands(b)
        .command(kSetSelectionAppearance, &QVAppearancePanel::setSelectionAppearance,
                 &QVAppearancePanel::validateMenuItem_setSelectionAppearance)
        .command(kDeleteAppearance, &QVAppearancePanel::deleteAppearance,
                 &QVAppearancePanel::validateMenuItem_deleteAppearance);
}

QVAppearancePanel* QVAppearancePanel::appearancePanel() {
    return sharedAppearancePanel().get([] {
        Ref<QVAppearancePanel> panel = make<QVAppearancePanel>();
        panel->setFrameAutosaveName("Appearance Panel");
        return panel;
    });
}

bool QVAppearancePanel::appearancePanelExists() { return sharedAppearancePanel().existing() != nullptr; }

// The content size of 182 by 204 fits the initial grid: 3 columns of 60 leave 2 for the gaps, and
// 5 rows of 40 leave 4.
QVAppearancePanel::QVAppearancePanel()
    : Panel(Rect{{0, 0}, {182, 204}},
            TitledWindowMask | ClosableWindowMask | ResizableWindowMask | UtilityWindowMask,
            BackingStoreType::Buffered, true),
      collection_(make<MutableArray>()) {
    setTitle(appearancePanelTitle());
    setBecomesKeyOnlyIfNeeded(true);
    setLevel(WindowLevelForKey(4));
    // An unset default reads as false, so the palette hides with the application unless the user
    // asks otherwise.
    setHidesOnDeactivate(!UserDefaults::standardUserDefaults()->boolForKey("QVPanelDontHideOnDeactivate"));
    // From here on a change of frame can call windowDidResize, although the grid does not exist
    // yet; that method therefore checks matrix_.
    setDelegate(this);
    configureMatrixInRect(contentView()->frame());
    // The defaults appear only when no file could be read. A file holding an empty list counts as
    // read, and the palette then stays empty.
    if (!loadAppearances()) addDefaultAppearances();
    // Needs both the grid and the filled collection, so it follows the two steps above.
    loadMatrix();
    matrix_->updateDraggedTypes();
    matrix_->setDelegate(this);
    center();
    NotificationCenter::defaultCenter()->addObserver(this, SEL("applicationWillTerminate:"),
                                                     NSApplicationWillTerminateNotification,
                                                     Application::sharedApplication());
}

// The notification center does not own its observers and must not be left with a pointer to a
// destroyed panel.
QVAppearancePanel::~QVAppearancePanel() { NotificationCenter::defaultCenter()->removeObserver(this); }

void QVAppearancePanel::configureMatrixInRect(Rect) {
    View* content = contentView();
    Ref<QVApperanceMatrix> grid = QVApperanceMatrix::withFrame(content->frame());
    grid->setPrototype(QVAppearanceSwatchCell::swatchCell().get());
    grid->setMode(RadioModeMatrix);
    // Because nothing need be selected, code that asks for the selected cell has to expect null.
    grid->setAllowsEmptySelection(true);
    grid->setCellSize(matrixCellSize());
    grid->setIntercellSpacing(KLTUnitSize);
    // Comes after the prototype is set, since the grid makes its new cells from it.
    grid->renewRows(initialAppearanceRows, initialAppearanceColumns);
    grid->sizeToCells();
    grid->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    grid->setToolTip(QVLocalizedString(
        "Appearance Panel Matrix ToolTip", "AppearancePanel",
        "Drag a graphic appearance from here,\nor double-click to set the appearance of the selection"));
    Ref<Menu> menu = Menu::menuWithTitle("AppearancePanelMenu");
    // The items target the panel directly. Through the responder chain they might not reach it, as
    // the panel becomes key only when needed.
    menu->addItemWithTitle(QVLocalizedString("Set", "AppearancePanel"), NS_ACTION(QVAppearancePanel::setSelectionAppearance).selector(), "")
        ->setTarget(this);
    menu->addItemWithTitle(QVLocalizedString("Delete", "AppearancePanel"), NS_ACTION(QVAppearancePanel::deleteAppearance).selector(), "")
        ->setTarget(this);
    grid->setMenu(menu.get());
    grid->setTarget(this);
    grid->setDoubleAction(NS_ACTION(QVAppearancePanel::setSelectionAppearanceAction).selector());
    content->addSubview(grid.get());
    matrix_ = grid.get();
    // Fits the window around the grid, whose size was settled by sizeToCells.
    setFrame(frameRectForContentRect(grid->frame()), false);
}

// Adds four entries in this order: rectangle styles, poly-curve styles, then the same two with a
// shadow. In a grid of 3 columns they fill the first row and the first cell of the second.
void QVAppearancePanel::addDefaultAppearances() {
    Ref<ZNRRectangle> sample = make<ZNRRectangle>();
    auto* rectangle = metaclassCast<ZNRGraphic>(ZNRRectangle::classObject());
    auto* polyCurve = metaclassCast<ZNRGraphic>(ZNRPolyCurve::classObject());
    for (bool shadowed : {false, true}) {
        // The shadow is never taken off the sample again, so the pass without it has to come
        // first.
        if (shadowed) sample->setShadow(ZNRSimpleShadow::shadow().get());
        for (auto* kind : {rectangle, polyCurve}) {
            sample->setStylesArray(kind->defaultStyles().get());
            collection_->addObject(sample->appearance().get());
        }
    }
}

std::string QVAppearancePanel::appearancePanelTitle() {
    return QVLocalizedString("Appearances", "AppearancePanel");
}

Ref<Dictionary> QVAppearancePanel::noStyles() { return ZNRMakeAppearance({}, nullptr); }

// ---- Applying and deleting

void QVAppearancePanel::setSelectionAppearance(Object*) {
    auto* cell = dynamicCast<QVAppearanceSwatchCell>(matrix_->selectedCell());
    long row = 0, column = 0;
    // A selected cell that the grid can no longer locate is treated like no selection.
    if (!cell || !matrix_->getRowColumnOfCell(&row, &column, cell)) {
        Beep();
        return;
    }
    setSelectionAppearanceTo(cell->appearance().get());
}

void QVAppearancePanel::setSelectionAppearanceAction(Object* sender) {
    // Takes the cell from the grid that sent the double click, not from matrix_.
    auto* grid = dynamicCast<Matrix>(sender);
    auto* cell = grid ? dynamicCast<QVAppearanceSwatchCell>(grid->selectedCell()) : nullptr;
    if (!cell) {
        Beep();
        return;
    }
    setSelectionAppearanceTo(cell->appearance().get());
}

void QVAppearancePanel::setSelectionAppearanceTo(Dictionary* appearance) {
    ZNRDocument* document = nullptr;
    ZNRPage* page = appearanceTargetPage(&document);
    if (!page || page->numberOfSelectedGraphics() == 0 || appearanceSelectionIsLocked(document, page)) {
        Beep();
        return;
    }
    // Works on its own copy of the list, so a change of the selection during the loop cannot
    // disturb the iteration.
    const ZNRGraphicList graphics = page->selectedGraphics();
    UndoManager* undo = document->undoManager();
    // The group lets a single undo restore all the graphics. Without an undo manager the
    // appearance is still applied, just not undoably.
    if (undo) undo->beginUndoGrouping();
    for (const auto& graphic : graphics) graphic->setAppearance(appearance);
    if (undo) {
        // The undo name mentions the graphic when the page reports a single selected one, and uses
        // general wording otherwise.
        if (ZNRGraphic* single = page->selectedGraphic())
            undo->setActionName(format(QVLocalizedString("set %@ appearance", "AppearancePanel"),
                                       single->localizedNameForUndo()));
        else
            undo->setActionName(QVLocalizedString("set graphics appearance", "AppearancePanel"));
        undo->endUndoGrouping();
    }
}

void QVAppearancePanel::deleteAppearance(Object*) {
    auto* cell = dynamicCast<QVAppearanceSwatchCell>(matrix_->selectedCell());
    if (!cell) return;
    // Deleting empties the cell and keeps its place. Removing the entry would shift every later
    // appearance by one cell.
    cell->setStyles(make<Array>().get());
    cell->setShadow(nullptr);
    matrix_->drawCell(cell);
    // Without this the collection would keep the old appearance, and the next loadMatrix would
    // bring it back.
    updateAppearancesFromCell(cell);
}

bool QVAppearancePanel::validateMenuItem(MenuItem* item) { return KLTValidateMenuItemBySelector(this, item); }

bool QVAppearancePanel::validateMenuItem_setSelectionAppearance(MenuItem*) {
    ZNRDocument* document = nullptr;
    ZNRPage* page = appearanceTargetPage(&document);
    // The same conditions under which setSelectionAppearanceTo goes ahead, so the item is disabled
    // where that method would only beep.
    return page && page->numberOfSelectedGraphics() > 0 && !appearanceSelectionIsLocked(document, page);
}

bool QVAppearancePanel::validateMenuItem_deleteAppearance(MenuItem*) {
    auto* cell = dynamicCast<QVAppearanceSwatchCell>(matrix_->selectedCell());
    // An empty cell has nothing left to delete.
    return cell && !appearanceIsEmpty(cell);
}

// ---- The collection and the grid

long QVAppearancePanel::appearanceIndexForCell(Cell* cell) const {
    long row = 0, column = 0;
    if (!cell || !matrix_->getRowColumnOfCell(&row, &column, cell)) return -1;
    // Row by row: with 3 columns, row 1 and column 2 give index 5. The result depends on the
    // current column count, so an index must not be kept across a resize.
    return row * matrix_->numberOfColumns() + column;
}

void QVAppearancePanel::updateAppearancesFromCell(Cell* cell) {
    auto* swatch = dynamicCast<QVAppearanceSwatchCell>(cell);
    const long index = appearanceIndexForCell(cell);
    // A null cell, one outside the grid or one of another class leaves the collection untouched.
    if (!swatch || index < 0) return;
    // The grid can show more cells than the collection has entries, so the gap is first filled
    // with empty appearances. With 4 entries, a drop on index 7 adds blanks at 4, 5 and 6 and then
    // appends the new one; an index already in use is replaced.
    const auto at = static_cast<std::size_t>(index);
    while (collection_->count() < at) collection_->addObject(noStyles().get());
    if (at < collection_->count())
        collection_->replaceObjectAtIndex(at, swatch->appearance().get());
    else
        collection_->addObject(swatch->appearance().get());
}

// By this point the drop has changed the cell, and only the collection has to catch up.
void QVAppearancePanel::cellDidConcludeDragOperation(Cell* cell, View*) { updateAppearancesFromCell(cell); }

void QVAppearancePanel::loadMatrix() {
    const long columns = matrix_->numberOfColumns();
    for (long row = 0; row < matrix_->numberOfRows(); ++row)
        for (long column = 0; column < columns; ++column) {
            auto* cell = dynamicCast<QVAppearanceSwatchCell>(matrix_->cellAtRow(row, column));
            if (!cell) continue;
            const auto index = static_cast<std::size_t>(row * columns + column);
            // An index past the end, or an entry that is no dictionary, leaves entry null and the
            // cell is shown empty.
            auto* entry = index < collection_->count() ? dynamicCast<Dictionary>(collection_->objectAtIndex(index))
                                                       : nullptr;
            // Blank cells are set too, because a cell may still show what it held before the grid
            // changed shape.
            cell->setAppearance(entry ? entry : noStyles().get());
        }
    matrix_->setNeedsDisplay(true);
}

// ---- The grid's shape

void QVAppearancePanel::matrixRowsColumnsForSize(long* rows, long* columns, Size contentSize) const {
    const Size cell = matrixCellSize(), spacing = KLTUnitSize;
    long r = wholeAppearanceCells(contentSize.height, cell.height, spacing.height);
    long c = wholeAppearanceCells(contentSize.width, cell.width, spacing.width);
    // The minimum applies to the total: 1 x 3 becomes 2 x 3, while 1 x 4 is left as it is. A
    // caller asking for just one count gets it without this adjustment.
    if (rows && columns && r * c < 4) {
        r = std::max(r, 2L);
        c = std::max(c, 2L);
    }
    if (rows) *rows = r;
    if (columns) *columns = c;
}

Size QVAppearancePanel::windowWillResizeToSize(Window*, Size proposedFrameSize) {
    // Cells fill the content area, so the proposed frame is converted to content size, snapped to
    // whole cells and converted back.
    const Size content = contentRectForFrameRect({{0, 0}, proposedFrameSize}).size;
    long rows = 0, columns = 0;
    matrixRowsColumnsForSize(&rows, &columns, content);
    const Size cell = matrixCellSize(), spacing = KLTUnitSize;
    // The last cell has no gap after it, hence the one spacing taken off. Three columns of 60 with
    // a spacing of 1 make 3 * 61 - 1 = 182.
    const Size snapped{columns * (cell.width + spacing.width) - spacing.width,
                       rows * (cell.height + spacing.height) - spacing.height};
    return frameRectForContentRect({{0, 0}, snapped}).size;
}

void QVAppearancePanel::windowDidResize(Object*) {
    if (!matrix_) return; // the frame set while the grid is being made
    long rows = 0, columns = 0;
    matrixRowsColumnsForSize(&rows, &columns, contentView()->frame().size);
    // Cells are renewed only when the shape really changes, as this runs for each resize
    // notification.
    if (rows != matrix_->numberOfRows() || columns != matrix_->numberOfColumns()) matrix_->renewRows(rows, columns);
    matrix_->sizeToCells();
    matrix_->setFrameOrigin({0, 0});
    // A new column count moves entries to other cells: index 3 sits at row 1, column 0 with 3
    // columns, but at row 0, column 3 with 4.
    loadMatrix();
}
