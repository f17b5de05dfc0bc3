// The tool box's palette: its nib, the cells and their layout, tool tips,
// and which cells the current document, page and layer allow.
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/tools/QVToolBoxCell.h"
#include "QuiveraUI/tools/QVToolBoxMatrix.h"
#include "QuiveraUI/tools/QVToolBoxPanel.h"
#include "QuiveraUI/tools/QVToolQueries.h"

#include "QVKFoundation/appkit/Matrix+KLTMatrixAdditions.h"
#include "QVKPreferences/KLTPreferenceManager.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/Nib.h"
#include "appkit/WindowController.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

#include <algorithm>

using namespace ns;
using namespace QVToolQueries;

namespace {

// The palette's cells are as wide as the panel: one column of them takes
// this much room from document windows.
constexpr Size paletteCellSize{60, 30};

// The nib is built in code. The panel and the matrix start at the size of one cell, and
// sizePanelToFit gives them their real size once the cells are in. The outlets go through setPanel
// and setToolMatrix, which hold a reference to each. The nib's owner becomes the panel's delegate,
// so windowShouldClose reaches the tool box.
void buildToolBoxNib(NibBuilder& nib) {
    Rect content{{0, 0}, paletteCellSize};
    auto panel = make<QVToolBoxPanel>(content, TitledWindowMask | ClosableWindowMask | UtilityWindowMask);
    panel->setTitle(QVLocalizedString("Tools", "Tools"));
    auto matrix = make<QVToolBoxMatrix>(content);
    matrix->setCellSize(paletteCellSize);
    panel->setContentView(make<View>(content).get());
    panel->contentView()->addSubview(matrix.get());
    nib.add(panel);
    nib.add(matrix);
    nib.outlet(&QVToolBox::setPanel, panel.get());
    nib.outlet(&QVToolBox::setToolMatrix, matrix.get());
    nib.outlet(panel.get(), &Window::setDelegate, nib.owner());
}

// Falls back to 15 when the preference isn't registered. The value is passed on as it is stored;
// preferenceToolBoxMaximumRowsDidChange checks for values below 1 itself.
int maximumRows() {
    KLTPreference* preference =
        KLTPreferenceManager::sharedPreferenceManager()->preferenceNamed("toolBoxMaximumRows");
    return preference ? preference->intValue() : 15;
}

} // namespace

// Can be called again without harm. It has to run before the nib is loaded by this name in setUp.
void QVToolBox::registerNib() {
    if (!Nib::isRegistered("QVToolBox")) Nib::registerNib("QVToolBox", &buildToolBoxNib);
}

void QVToolBox::setPanel(QVToolBoxPanel* panel) {
    panel_ = Ref<QVToolBoxPanel>(panel);
}
void QVToolBox::setToolMatrix(QVToolBoxMatrix* matrix) {
    toolMatrix_ = Ref<QVToolBoxMatrix>(matrix);
}

void QVToolBox::configureMatrix() {
    setTargetAction(toolMatrix_.get(), this, NS_ACTION(QVToolBox::selectToolAction));
}

// ---- Cells and layout

Cell* QVToolBox::lastFreeToolCell() const {
    // The search runs from the end and stops at the last occupied cell, so the answer is the first
    // cell of the free run at the end. With A, B, free, free it is the third cell. A free cell
    // that stands before an occupied one is not found, and with no free run the answer is null.
    std::vector<Ref<Cell>> cells = toolMatrix_->cellList();
    Cell* free = nullptr;
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        if ((*it)->representedObject()) return free;
        free = it->get();
    }
    return free;
}

// Hands out a free cell, adding a row when there is none. The cell counts as free until the caller
// gives it a represented object; until then the next call hands out the same one.
Cell* QVToolBox::addToolCell() {
    if (!toolMatrix_) return nullptr;
    Cell* cell = lastFreeToolCell();
    if (!cell) {
        long rows = toolMatrix_->numberOfRows(), columns = toolMatrix_->numberOfColumns();
        // Over the limit, the cells are spread over one more column before the row is added. With
        // a limit of 15 and 16 full rows in one column, 1 * 16 / 2 gives 8 rows of 2 columns, and
        // the new row is the ninth.
        if (rows > maximumRows())
            toolMatrix_->layOutCells(toolMatrix_->cellList(), columns * rows / (columns + 1), columns + 1);
        toolMatrix_->addRow();
        toolMatrix_->sizeToCells();
        // A new row of several columns brings several free cells. Searching again takes the first
        // of them and leaves the others for later calls.
        cell = lastFreeToolCell();
    }
    // A transparent button cell draws nothing, so a cell coming into use is made visible.
    if (auto* button = dynamicCast<ButtonCell>(cell)) button->setTransparent(false);
    return cell;
}

void QVToolBox::orderTools() {
    std::vector<Ref<Cell>> cells = toolMatrix_->cellList();
    // Free cells stay at the end, where new cells are taken from.
    std::stable_sort(cells.begin(), cells.end(), [](const Ref<Cell>& a, const Ref<Cell>& b) {
        // An occupied cell goes before a free one, and two free cells count as equal, which keeps
        // the order consistent for the sort. The comparison below therefore never sees a cell
        // without an object.
        if (!a->representedObject() || !b->representedObject())
            return a->representedObject() && !b->representedObject();
        return KLTCompareRepresentedObjectDisplayOrder(a.get(), b.get()) == ComparisonResult::Ascending;
    });
    // The grid keeps its rows and columns; only the order of the cells in it changes.
    toolMatrix_->layOutCells(cells, toolMatrix_->numberOfRows(), toolMatrix_->numberOfColumns());
}

// Old tips are removed first, so a cell that has lost its tool keeps none. It runs after
// orderTools and sizePanelToFit in finishSetup, when the cells have their final places.
void QVToolBox::setToolTips() {
    toolMatrix_->removeAllToolTips();
    std::vector<Ref<Cell>> cells = toolMatrix_->cellList();
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        auto* cell = dynamicCast<QVToolBoxCell>(it->get());
        Object* represented = cell ? cell->representedObject() : nullptr;
        if (!represented) continue;
        std::string tip;
        if (cell->toolType() == QVToolBoxCell::ToolCell)
            tip = toolDisplayName(represented);
        else if (cell->toolType() == QVToolBoxCell::GraphicClassCell) {
            if (auto* meta = metaclassCast<ZNRGraphic>(dynamicCast<Class>(represented)))
                tip = meta->graphicName();
        } else
            Log("Unknown tool type %d", int(cell->toolType()));
        if (!tip.empty()) toolMatrix_->setToolTipForCell(tip, cell);
    }
}

// Fits the panel to the matrix and keeps its top right corner in place, so a palette at a
// document's left edge grows away from the document. A 60 by 300 frame at (100, 200) that becomes
// 120 by 240 moves to (40, 260); the corner stays at (160, 500).
void QVToolBox::sizePanelToFit() {
    if (!panel_ || !toolMatrix_) return;
    toolMatrix_->sizeToCells();
    Rect fitted = panel_->frameRectForContentRect({{0, 0}, toolMatrix_->frame().size});
    Rect old = panel_->frame();
    fitted.origin = {old.origin.x + old.size.width - fitted.size.width,
                     old.origin.y + old.size.height - fitted.size.height};
    panel_->setFrame(fitted, false);
    toolMatrix_->setFrameOrigin({0, 0});
}

void QVToolBox::preferenceToolBoxMaximumRowsDidChange(Notification* notification) {
    // Without a notification the limit is read from the preference. A limit below 1 is ignored, as
    // it would be the divisor below.
    long most = notification ? fromObject<int>(notification->object()) : maximumRows();
    if (!toolMatrix_ || most < 1) return;
    std::vector<Ref<Cell>> occupied = toolMatrix_->cellList();
    // Free cells are dropped, so gaps left by removed tools close up.
    std::erase_if(occupied, [](const Ref<Cell>& cell) { return !cell->representedObject(); });
    long count = long(occupied.size());
    // With no occupied cell, columns would come out as 0 and the second division would fail.
    if (count > 0) {
        // Both divisions round up. For 17 cells and a limit of 15, 31 / 15 gives 2 columns and 18
        // / 2 gives 9 rows, which leaves one place over.
        long columns = (most + count - 1) / most;
        long rows = (columns + count - 1) / columns;
        toolMatrix_->layOutCells(occupied, rows, columns);
    }
    toolMatrix_->sizeToCells();
    sizePanelToFit();
    updatePanelPosition();
    selectSelectionTool();
}

// ---- Enabling

void QVToolBox::windowDidUpdate(Notification*) {
    updateMatrixForDocument(ZNRDocumentController::sharedDocumentController()->currentDocument());
}

// setUp attaches this to the did-resign notification, so the application is already inactive when
// the cells are disabled.
void QVToolBox::applicationWillResignActive(Notification*) {
    disableMatrix();
}

void QVToolBox::updateMatrixForDocument(Object* document) {
    auto* doc = dynamicCast<ZNRDocument>(document);
    if (!doc || !doc->selectedPage()) {
        disableMatrix();
        return;
    }
    // A document without a window controller still gets its cells updated; the window is then null
    // and is passed on to isEnabledForDocument.
    WindowController* controller = doc->currentDocumentWindowController();
    enableMatrixWithWindowDocumentPage(controller ? controller->window() : nullptr, doc, doc->selectedPage());
}

void QVToolBox::enableMatrixWithWindowDocumentPage(Window* window, Object* document, ZNRPage* page) {
    if (!toolMatrix_) return;
    auto* doc = dynamicCast<ZNRDocument>(document);
    ZNRLayer* layer = page ? page->selectedLayer() : nullptr;
    // A missing layer counts as locked. The test of locked comes first where a graphic's cell is
    // decided, and so keeps the layer from being used when it is null.
    const bool locked = (doc && doc->isLocked()) || !layer || layer->isLocked();
    // A key graphic that holds graphics of its own (a group being edited) may refuse some kinds.
    static const SEL accepts("acceptsGraphicsOfType:");
    Object* keyGraphic = layer ? layer->keyGraphic() : nullptr;
    // A key graphic that doesn't answer the question sets no limit of its own.
    if (keyGraphic && !keyGraphic->respondsToSelector(accepts)) keyGraphic = nullptr;

    Cell* selected = toolMatrix_->selectedCell();
    bool selectedDisabled = false, changed = false;
    std::vector<Ref<Cell>> cells = toolMatrix_->cellList();
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        auto* cell = dynamicCast<QVToolBoxCell>(it->get());
        if (!cell) continue;
        Object* represented = cell->representedObject();
        bool enabled = false;
        if (represented) {
            // A tool is judged by the graphic class it makes, if it has one; a graphic class cell
            // holds the class itself.
            Class* graphicClass = cell->toolType() == QVToolBoxCell::ToolCell
                                      ? QVToolQueries::graphicClass(represented)
                                      : dynamicCast<Class>(represented);
            if (auto* meta = metaclassCast<ZNRGraphic>(graphicClass)) {
                std::string type = meta->graphicType();
                enabled =
                    !locked && layer->acceptsGraphicsOfType(type) &&
                    (!keyGraphic ||
                     fromObject<bool>(keyGraphic->performSelector(accepts, String::with(type).get()).get()));
            } else {
                // Tools that make no graphic are not stopped by the lock here;
                // isEnabledForDocument decides about them.
                enabled = isEnabledForDocument(represented, document, window);
            }
        }
        // Only real changes are written, so an update that alters nothing causes no redraw.
        if (cell->isEnabled() != enabled) {
            cell->setEnabled(enabled);
            changed = true;
        }
        if (!enabled && cell == selected) selectedDisabled = true;
    }
    if (changed) toolMatrix_->setNeedsDisplay(true);
    // Done after the loop, because selecting a tool runs its action and tells observers, who then
    // find every cell up to date.
    if (selectedDisabled) selectSelectionTool();
}

void QVToolBox::disableMatrix() {
    if (!toolMatrix_) return;
    bool changed = false;
    for (const Ref<Cell>& cell : toolMatrix_->cellList()) {
        changed = changed || cell->isEnabled();
        cell->setEnabled(false);
    }
    if (changed) toolMatrix_->setNeedsDisplay(true);
    // Only a stuck tool is given up; one selected for a single use stays selected. The stick is
    // cleared here because selectSelectionTool sets it only on the Selection cell.
    if (auto* selected = dynamicCast<QVToolBoxCell>(toolMatrix_->selectedCell());
        selected && selected->isStuck()) {
        selected->setIsStuck(false);
        selectSelectionTool();
    }
}
