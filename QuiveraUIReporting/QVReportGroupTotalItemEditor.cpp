/*
 * Shows the selected group's total items as rows of a one-column browser and turns clicks, row
 * drags and token drops into edits of that group's list. Each edit asks selectedReportGroup()
 * afresh and checks its row numbers against the list as it is then, since the rows are a picture
 * of the list and may lag behind it. reloadBrowser() leads back to
 * browserCreateRowsForColumnInMatrix, which fills the rows again and clears the selection. Both
 * controls come from the nib, so the methods that use them allow for their absence.
 */
#include "QuiveraUIReporting/QVReportGroupTotalItemEditor.h"

#include "QuiveraUIReporting/QVReportGroupTotalItemBrowserCell.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "QVKApplication/dragging/KLTCustomBrowser.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportGroupTotalItem.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRDatabaseGroupMergeToken.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "appkit/AlertPanels.h"
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/BrowserCell.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Matrix.h"
#include "appkit/Nib.h"
#include "appkit/Window.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVReportGroupTotalItemEditor)

using namespace ns;

namespace {

// The browser runs from 34 to 196 of the 200 points of height, since 200 - 38 is 162. The button
// fills 6 to 28 below it, which leaves six points between the two.
void buildTotalItemEditorNib(NibBuilder& nib) {
    constexpr Size size{260, 200};
    Ref<Window> window = Window::withContentRect(Rect{{0, 0}, size}, TitledWindowMask);
    // The window is held by a Ref, so closing it must not release it a second time.
    window->setReleasedWhenClosed(false);
    Ref<View> pane = make<View>(Rect{{0, 0}, size});
    pane->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    pane->setAutoresizesSubviews(true);
    Ref<KLTCustomBrowser> browser = make<KLTCustomBrowser>(Rect{{4, 34}, {size.width - 8, size.height - 38}});
    browser->setTitled(true);
    browser->setTitleOfColumn("Totals", 0);
    browser->setMaxVisibleColumns(1);
    browser->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    pane->addSubview(browser.get());
    Ref<Button> remove = make<Button>(Rect{{size.width - 84, 6}, {80, 22}});
    remove->setTitle("Remove");
    // With the left and top margins flexible, the button keeps its size and stays in the lower
    // right corner when the pane grows.
    remove->setAutoresizingMask(ViewMinXMargin | ViewMaxYMargin);
    pane->addSubview(remove.get());
    window->contentView()->addSubview(pane.get());
    nib.add(window);
    nib.outlet(&QVReportGroupEditor::setView, pane.get());
    nib.outlet(&QVReportGroupTotalItemEditor::setTotalControlBrowser, browser.get());
    nib.outlet(&QVReportGroupTotalItemEditor::setTotalControlDeleteButton, remove.get());
}

} // namespace

// The browser calls its delegates by these selector strings, so a changed string cuts the call off
// without a compile error. The name _reloadTotalItemBrowser serves the delayed reload after a row
// is dragged out. A removal is agreed to for any row here; the row number is checked in
// browserMatrixInColumnDidRemoveRow.
void QVReportGroupTotalItemEditor::describeClass(ClassBuilder<QVReportGroupTotalItemEditor>& b) {
    using T = QVReportGroupTotalItemEditor;
    NS_METHODS(b, removeTotalItemAtIndex, removeTotalItem, selectTotalItem, Meta::displayOrder)
        NS_PROPERTIES((totalControlBrowser, setTotalControlBrowser),
                      (totalControlDeleteButton, setTotalControlDeleteButton))
        .method("browser:createRowsForColumn:inMatrix:", &T::browserCreateRowsForColumnInMatrix)
        .method("browser:matrixInColumn:didMoveRow:toRow:", &T::browserMatrixInColumnDidMoveRowToRow)
        .method("browser:matrixInColumn:shouldRemoveRow:", +[](T*, Browser*, Matrix*, long) { return true; })
        .method("browser:matrixInColumn:didRemoveRow:", &T::browserMatrixInColumnDidRemoveRow)
        .method("draggingEntered:browser:", &T::draggingEnteredBrowser)
        .method("draggingUpdated:browser:", &T::draggingUpdatedBrowser)
        .method("draggingExited:browser:", +[](T*, DraggingInfo*, Browser*) {})
        .method("prepareForDragOperation:browser:", +[](T*, DraggingInfo*, Browser*) { return true; })
        .method("performDragOperation:browser:", &T::performDragOperationBrowser)
        .method("concludeDragOperation:browser:", &T::concludeDragOperationBrowser)
        .method("_reloadTotalItemBrowser", &T::reloadBrowser);
}

void QVReportGroupTotalItemEditor::initWithInspector(QVInspector* inspector) {
    QVReportGroupEditor::initWithInspector(inspector);
    // The builder has to be registered before loadNib asks for it by the same name. Loading then
    // fills browser_ and deleteButton_ through the outlets, so they can be wired up after it and
    // not before.
    QVRegisterPaneNib("QVReportGroupTotalItemEditor", classObject(), &buildTotalItemEditorNib);
    if (!loadNib("QVReportGroupTotalItemEditor")) return;
    if (browser_) {
        setTargetAction(browser_.get(), this, NS_ACTION(QVReportGroupTotalItemEditor::selectTotalItem));
        browser_->setDelegate(this);
        browser_->setDragDelegate(this);
        browser_->registerForDraggedTypes({QuiveraEngineMergeTokenPasteboardType});
        // The cell class must be in place before the first rows are made, as those cells are what
        // browserCreateRowsForColumnInMatrix fills.
        browser_->setCellClass(QVReportGroupTotalItemBrowserCell::classObject());
    }
    if (deleteButton_) {
        setTargetAction(deleteButton_.get(), this, NS_ACTION(QVReportGroupTotalItemEditor::removeTotalItem));
        deleteButton_->setEnabled(false);
    }
}

std::string QVReportGroupTotalItemEditor::reportGroupEditorDisplayName() const {
    return inspectorsString(reportGroupEditorName());
}

void QVReportGroupTotalItemEditor::setTotalControlBrowser(KLTCustomBrowser* browser) {
    browser_ = Ref<KLTCustomBrowser>(browser);
}

void QVReportGroupTotalItemEditor::setTotalControlDeleteButton(Button* button) {
    deleteButton_ = Ref<Button>(button);
}

void QVReportGroupTotalItemEditor::reloadBrowser() {
    if (browser_) browser_->loadColumnZero();
}

void QVReportGroupTotalItemEditor::revert() {
    reloadBrowser();
}

// With three items, indexes 0 to 2 remove one and 3 returns silently. The rows are rebuilt before
// the change is reported, so they match the list by then.
void QVReportGroupTotalItemEditor::removeTotalItemAtIndex(long index) {
    ZNRBaseReportGroup* group = selectedReportGroup();
    if (!group) return Beep();
    if (index < 0 || static_cast<std::size_t>(index) >= group->numberOfTotalItems()) return;
    group->totalItems().remove(static_cast<std::size_t>(index));
    reloadBrowser();
    reportChange(group, "remove total item");
}

void QVReportGroupTotalItemEditor::removeTotalItem(Object*) {
    Matrix* matrix = browser_ ? browser_->matrixInColumn(0) : nullptr;
    // A matrix with no selection reports row -1, in which case nothing is removed and no beep
    // sounds.
    if (matrix && matrix->selectedRow() >= 0) removeTotalItemAtIndex(matrix->selectedRow());
}

// Action of the browser: the Remove button is usable just while a row is selected.
void QVReportGroupTotalItemEditor::selectTotalItem(Object*) {
    Matrix* matrix = browser_ ? browser_->matrixInColumn(0) : nullptr;
    if (deleteButton_) deleteButton_->setEnabled(matrix && matrix->selectedRow() >= 0);
}

void QVReportGroupTotalItemEditor::browserCreateRowsForColumnInMatrix(Browser*, long, Matrix* matrix) {
    if (!matrix) return;
    ZNRBaseReportGroup* group = selectedReportGroup();
    // Either branch of the conditional yields a temporary vector, which the const reference keeps
    // alive to the end of the method. Without a group it is empty, and the browser shows no rows.
    const auto& items = group ? group->totalItems().items() : std::vector<Ref<ZNRReportGroupTotalItem>>{};
    matrix->renewRows(static_cast<long>(items.size()), 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* cell = dynamicCast<BrowserCell>(matrix->cellAtRow(static_cast<long>(i), 0));
        if (!cell) continue;
        // The cell carries the item itself, not a text. All three properties are set on each load,
        // so nothing depends on what a cell held before.
        cell->setRepresentedObject(items[i].get());
        cell->setLeaf(true);
        cell->setEnabled(true);
    }
    matrix->sizeToCells();
    // After a reload a row number may stand for another item, so the selection is dropped and the
    // button disabled with it.
    matrix->deselectAllCells();
    if (deleteButton_) deleteButton_->setEnabled(false);
}

void QVReportGroupTotalItemEditor::browserMatrixInColumnDidMoveRowToRow(Browser*, Matrix*, long from, long to) {
    ZNRBaseReportGroup* group = selectedReportGroup();
    if (!group) return Beep();
    long count = static_cast<long>(group->numberOfTotalItems());
    // Both ends must be rows of the present list: with four items, 0 to 3. A row dropped where it
    // came from is no change and is not reported.
    if (from < 0 || to < 0 || from >= count || to >= count || from == to) return;
    group->totalItems().move(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    reportChange(group, "reorder total item");
}

// Works like removeTotalItemAtIndex, but is called in the middle of a drag, so the reload is put
// off instead of done on the spot. A false result means that the list was left as it was.
bool QVReportGroupTotalItemEditor::browserMatrixInColumnDidRemoveRow(Browser*, Matrix*, long row) {
    ZNRBaseReportGroup* group = selectedReportGroup();
    if (!group) {
        Beep();
        return false;
    }
    if (row < 0 || static_cast<std::size_t>(row) >= group->numberOfTotalItems()) return false;
    group->totalItems().remove(static_cast<std::size_t>(row));
    // The browser is still finishing the drag of that row's cell.
    ns::performSelector(this, "_reloadTotalItemBrowser", nullptr, 0);
    return true;
}

// Passes the dragged token through one test after another and returns it if it clears them all.
// The duplicate test comes last, so *duplicate is set just for a token that would otherwise have
// been taken. The pointer is written at once and must not be null.
Ref<ZNRMergeToken> QVReportGroupTotalItemEditor::acceptableToken(DraggingInfo* info, bool* duplicate) const {
    *duplicate = false;
    ZNRBaseReportGroup* group = selectedReportGroup();
    if (!group || !info) return nullptr;
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeTokenFromPasteboard(info->draggingPasteboard());
    if (!token) return nullptr;
    Class* kind = token->isa();
    // The classes are compared exactly, so a token of a subclass of either is refused.
    if (kind != ZNRDatabaseMergeToken::classObject() && kind != ZNRDatabaseGroupMergeToken::classObject())
        return nullptr;
    if (token->entityName() != group->entityName()) return nullptr;
    const std::string& valueClass = token->valueClassName();
    if (valueClass != ZNRValueClassNameNumber && valueClass != ZNRValueClassNameDecimalNumber) return nullptr;
    if (group->totalItemForKeyPath(token->keyPath())) {
        *duplicate = true;
        return nullptr;
    }
    return token;
}

DragOperation QVReportGroupTotalItemEditor::draggingEnteredBrowser(DraggingInfo* info, Browser* browser) {
    // Forgets the drag that was last beeped for, so a duplicate token that leaves the browser and
    // comes back can beep again.
    dragSequenceNumber_ = 0;
    return draggingUpdatedBrowser(info, browser);
}

DragOperation QVReportGroupTotalItemEditor::draggingUpdatedBrowser(DraggingInfo* info, Browser*) {
    bool duplicate = false;
    if (acceptableToken(info, &duplicate)) return DragOperationGeneric;
    // This is called over and over while the token hovers. For a drag numbered 7 the first call
    // finds 7 unequal to 0, stores it and beeps; the next ones find 7 equal to 7 and stay silent.
    // Reading info is possible here because acceptableToken leaves duplicate false when info is
    // null.
    if (duplicate && info->draggingSequenceNumber() != dragSequenceNumber_) {
        dragSequenceNumber_ = info->draggingSequenceNumber();
        Beep();
    }
    return DragOperationNone;
}

bool QVReportGroupTotalItemEditor::performDragOperationBrowser(DraggingInfo* info, Browser*) {
    ZNRBaseReportGroup* group = selectedReportGroup();
    bool duplicate = false;
    // Checked again: the group may have changed while the token hovered.
    Ref<ZNRMergeToken> token = acceptableToken(info, &duplicate);
    if (!group || !token) return false;
    group->totalItems().add(ZNRReportGroupTotalItem::reportGroupTotalItemWithMergeToken(token.get()).get());
    reportChange(group, "add total item");
    return true;
}

// The rows are rebuilt here and not in performDragOperationBrowser, so the browser is left alone
// until the drop has been carried out.
void QVReportGroupTotalItemEditor::concludeDragOperationBrowser(DraggingInfo*, Browser*) {
    reloadBrowser();
}
