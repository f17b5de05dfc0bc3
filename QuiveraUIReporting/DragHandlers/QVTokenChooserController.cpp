/*
 * Lets a user edit an ordered list of merge tokens in a modal panel. Creation stores the list and
 * the group before loading the panel, whose awakeFromNib makes this object the table's data source
 * and delegate. chooseMergeTokens points the palette's page at the group, runs the panel and then
 * puts the page back. The remove button, row moves and drops edit mergeTokens_ by index, and
 * reloadTable must follow each edit so that the table and the buttons agree with the list.
 */
#include "QuiveraUIReporting/DragHandlers/QVTokenChooserController.h"

#include "QuiveraUIReporting/DragHandlers/QVDragHandlersString.h"
#include "QuiveraUIReporting/QVDatabaseAttributeBrowserCell.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowserCell.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"
#include "QuiveraUI/inspection/merge-tokens/QVReportGroupTokenSource.h"

#include "QVKApplication/scrolling/KLTCustomClipView.h"
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "appkit/Application.h"
#include "appkit/Browser.h"
#include "appkit/BrowserCell.h"
#include "appkit/Button.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Font.h"
#include "appkit/FontManager.h"
#include "appkit/Image.h"
#include "appkit/ImageCell.h"
#include "appkit/Matrix.h"
#include "appkit/Panel.h"
#include "appkit/ScrollView.h"
#include "appkit/SelectorCall.h"
#include "appkit/TableColumn.h"
#include "appkit/TextField.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/IndexSet.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(QVTokenChooserController)

using namespace ns;

namespace {

// A missing column or identifier gives an empty string, which matches none of the names the
// callers compare with.
std::string tokenChooserColumnIdentifier(TableColumn* column) {
    Object* identifier = column ? column->identifier() : nullptr;
    return identifier ? identifier->description() : std::string();
}

} // namespace

void QVTokenChooserController::describeClass(ClassBuilder<QVTokenChooserController>& b) {
    using T = QVTokenChooserController;
    // These selector strings are how the table, the nib and delegates reach the methods, so they
    // must keep their exact spelling.
    b.classMethod("chooserControllerForReportGroup:", &T::chooserControllerForReportGroup);
    NS_METHODS(b, nibName, awakeFromNib, setAnnotation, setDelegate, delegate, chooseMergeTokens, OK, cancel,
               removeAction, numberOfMergeTokens, windowDidUpdate, activateDatabaseMergeTokenSourceForReportGroup,
               deactivateDatabaseMergeTokenSourceForReportGroup, defaultFont, italicFont)
        .method("initWithMergeTokens:reportGroup:",
                +[](T* self, Array* tokens, ZNRBaseReportGroup* group) {
                    // Entries that are not merge tokens are skipped, and a null array gives an
                    // empty list.
                    std::vector<Ref<ZNRMergeToken>> list;
                    if (tokens)
                        for (std::size_t i = 0; i < tokens->count(); ++i)
                            if (auto* token = dynamicCast<ZNRMergeToken>(tokens->objectAtIndex(i))) list.emplace_back(token);
                    self->initWithMergeTokens(std::move(list), group);
                })
        .method("selectedMergeTokenRows", +[](const T* self) {
            // Callers by selector get the row numbers boxed in an array, in the same order.
            std::vector<Ref<Object>> rows;
            for (long row : self->selectedMergeTokenRows()) rows.push_back(toObject(row));
            return Array::with(rows);
        })
        .method("mergeTokens", &T::mergeTokens)
        NS_PROPERTIES((attributeTableView, setAttributeTableView), (annotationField, setAnnotationField),
                      (OKButton, setOKButton), (removeButton, setRemoveButton), (window, setWindow))
        .method("browser:createRowsForColumn:inMatrix:", &T::browserCreateRowsForColumnInMatrix)
        .method("numberOfRowsInTableView:", &T::numberOfRowsInTableView)
        .method("tableView:objectValueForTableColumn:row:", &T::tableViewObjectValue)
        .method("tableView:willDisplayCell:forTableColumn:row:", &T::tableViewWillDisplayCell)
        .method("tableView:didMoveRow:toRow:", &T::tableViewDidMoveRow)
        .method("tableView:shouldRemoveRow:", +[](T*, TableView*, long) { return true; })
        .method("tableView:removeRow:", &T::tableViewRemoveRow)
        .method("pasteboardReceiveTypesTableView:",
                +[](T*, TableView*) { return Array::withStrings(T::pasteboardReceiveTypes()); })
        .method("draggingEntered:tableView:", &T::draggingUpdated)
        .method("draggingUpdated:tableView:", &T::draggingUpdated)
        .method("draggingExited:tableView:", &T::draggingExited)
        .method("prepareForDragOperation:tableView:", +[](T*, DraggingInfo*, TableView*) { return true; })
        .method("performDragOperation:tableView:", &T::performDragOperation)
        .method("concludeDragOperation:tableView:", &T::concludeDragOperation);
}

Ref<QVTokenChooserController> QVTokenChooserController::chooserControllerForReportGroup(ZNRBaseReportGroup* group) {
    Ref<QVTokenChooserController> chooser = make<QVTokenChooserController>();
    // Without a group the chooser starts empty, and the heading names no entity.
    chooser->initWithMergeTokens(group ? group->standardMergeTokens() : std::vector<Ref<ZNRMergeToken>>{}, group);
    return chooser;
}

// The list and the group are set before the panel loads, because loading runs awakeFromNib, which
// hands this object to the table as its data source.
void QVTokenChooserController::initWithMergeTokens(std::vector<Ref<ZNRMergeToken>> tokens, ZNRBaseReportGroup* group) {
    imageCell_ = make<ImageCell>();
    reportGroup_ = Ref<ZNRBaseReportGroup>(group);
    mergeTokens_ = std::move(tokens);
    QVRegisterTokenChooserNib();
    KLTLoadNibNamedFromBundleForClass(nibName(), this, classObject());
    // The outlet stays empty when the panel could not be loaded. The chooser still exists then,
    // and chooseMergeTokens returns false for want of a window.
    if (!attributeTableView_) return;
    if (TableColumn* attribute = attributeTableView_->tableColumnWithIdentifier(String::with("attribute").get()))
        attribute->headerCell()->setStringValue(
            format(QVReportingDragHandlersString("Attribute of: %@"), group ? group->entityName() : std::string()));
    if (TableColumn* image = attributeTableView_->tableColumnWithIdentifier(String::with("image").get())) {
        // The column's values are images, so it needs an image cell in place of its text cell. Its
        // width then follows the picture for the plain value class.
        image->setDataCell(imageCell_.get());
        if (Image* typeImage = QVMergeTokenBrowserCell::imageForClassName(ZNRValueClassNameString))
            image->setWidth(typeImage->size().width);
    }
    // Stays off until chooseMergeTokens reloads the table, which works out the proper state.
    if (OKButton_) OKButton_->setEnabled(false);
}

// Detaches this object from the table and the panel first, so that neither can call back into it
// if something else still holds them.
QVTokenChooserController::~QVTokenChooserController() {
    if (attributeTableView_) {
        attributeTableView_->unregisterDraggedTypes();
        attributeTableView_->setDataSource(nullptr);
        attributeTableView_->setDelegate(nullptr);
    }
    if (window_) {
        window_->setDelegate(nullptr);
        window_->orderOut(nullptr);
    }
}

void QVTokenChooserController::awakeFromNib() {
    if (!attributeTableView_) return;
    // The grip column goes in before the last column is fitted, so that the attribute column gives
    // up the width the grip takes.
    attributeTableView_->insertRowReorderTableColumnAtIndex(0);
    attributeTableView_->sizeLastColumnToFit();
    // Rows are as tall as the type picture, rounded up to whole points: a height of 15.5 gives 16.
    if (Image* typeImage = QVMergeTokenBrowserCell::imageForClassName(ZNRValueClassNameString))
        attributeTableView_->setRowHeight(std::ceil(typeImage->size().height));
    attributeTableView_->setDataSource(this);
    attributeTableView_->setDelegate(this);
    if (auto* scroll = dynamicCast<ScrollView>(attributeTableView_->enclosingScrollView());
        scroll && !dynamicCast<KLTCustomClipView>(scroll->contentView())) {
        // Swaps in the custom clip view at the same frame. The document view is held meanwhile,
        // since replacing the content view may drop the last reference to it. The test above keeps
        // an already swapped view from being replaced again.
        Ref<KLTCustomClipView> clip = make<KLTCustomClipView>(scroll->contentView()->frame());
        Ref<View> document(scroll->documentView());
        scroll->setContentView(clip.get());
        scroll->setDocumentView(document.get());
    }
    // Without this registration the table would not be offered token drags at all.
    attributeTableView_->registerForDraggedTypes(pasteboardReceiveTypes());
}

void QVTokenChooserController::setAnnotation(const std::string& text) {
    // Without the field the text is dropped, not kept for later. That is why the panel loads
    // during initialisation, before callers set the annotation.
    if (annotationField_) annotationField_->setStringValue(text);
}

// ---- Running

namespace {

// The palette's page that follows a report group.
QVMergeTokenSource* tokenChooserReportGroupSource(ZNRBaseReportGroup* group) {
    return group ? QVMergeTokenManager::sharedMergeTokenManager()->validReportGroupMergeTokenSourceForDocument(
                       group->document())
                 : nullptr;
}

} // namespace

void QVTokenChooserController::activateDatabaseMergeTokenSourceForReportGroup(ZNRBaseReportGroup* group) {
    // A second activation would overwrite the saved group with the chooser's own, and the page's
    // earlier group could no longer be restored.
    if (active_) raise(NSInternalInconsistencyException, "can't reactivate merge token source");
    // Set even when no page is found below, so each activation needs its own deactivation before
    // the next.
    active_ = true;
    QVMergeTokenSource* source = tokenChooserReportGroupSource(group);
    QVReportGroupTokenSource* following = QVReportGroupTokenSource::of(source);
    if (!following) return;
    // Must be read before setReportGroup replaces it. The reference keeps the earlier group alive
    // while the panel runs.
    oldMergeTokenSourceReportGroup_ = Ref<ZNRBaseReportGroup>(following->staticReportGroup());
    following->setReportGroup(group);
    QVMergeTokenManager* manager = QVMergeTokenManager::sharedMergeTokenManager();
    manager->selectMergeTokenSource(source);
    manager->showMergeTokenPanel(nullptr);
}

void QVTokenChooserController::deactivateDatabaseMergeTokenSourceForReportGroup(ZNRBaseReportGroup* group) {
    // A call without a matching activation does nothing, so it cannot clear the page's group by
    // mistake.
    if (!active_) return;
    active_ = false;
    // Moving the reference out leaves the field empty, so the chooser does not hold on to the
    // earlier group. A null group is put back as null.
    Ref<ZNRBaseReportGroup> previous = std::move(oldMergeTokenSourceReportGroup_);
    QVReportGroupTokenSource* following = QVReportGroupTokenSource::of(tokenChooserReportGroupSource(group));
    if (following) following->setReportGroup(previous.get());
}

// Runs in a fixed order: switch the palette, fill the table, show the panel, then hide it and
// switch the palette back. The call blocks until OK or Cancel ends the modal session.
bool QVTokenChooserController::chooseMergeTokens() {
    if (!window_) return false;
    activateDatabaseMergeTokenSourceForReportGroup(reportGroup_.get());
    // Also sets the remove button's title and OK's state before the panel appears.
    reloadTable();
    window_->center();
    // The list has the keyboard from the start: arrows and the first click
    // work in it, and Return and Escape still reach OK and Cancel.
    if (attributeTableView_) window_->makeFirstResponder(attributeTableView_.get());
    int response = RunAbortedResponse;
    try {
        response = Application::sharedApplication()->runModalForWindow(window_.get());
    } catch (...) {
        // An exception must not leave the panel on screen or the palette on the chooser's group.
        // With active_ still set, the next run would raise as well.
        window_->orderOut(nullptr);
        deactivateDatabaseMergeTokenSourceForReportGroup(reportGroup_.get());
        throw;
    }
    window_->orderOut(nullptr);
    deactivateDatabaseMergeTokenSourceForReportGroup(reportGroup_.get());
    // Cancel does not undo the edits: mergeTokens() still returns the changed list, so callers
    // must go by this result.
    return response == RunStoppedResponse;
}

void QVTokenChooserController::OK(Object*) {
    // Makes runModalForWindow return RunStoppedResponse, the one answer that chooseMergeTokens
    // reports as true.
    Application::sharedApplication()->stopModal();
}

void QVTokenChooserController::cancel(Object*) {
    // Ends the session with the aborted response, so chooseMergeTokens returns false.
    Application::sharedApplication()->abortModal();
}

void QVTokenChooserController::removeAction(Object*) {
    std::vector<long> rows = selectedMergeTokenRows();
    if (rows.empty()) {
        mergeTokens_.clear();
    } else {
        // Works from the last row to the first, because each erase shifts the rows after it. With
        // rows 1 and 3 selected, erasing 3 leaves 1 in place, whereas erasing 1 first would move
        // the token at 3 to 2. Rows beyond the list are skipped.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            if (*row < 0 || *row >= static_cast<long>(mergeTokens_.size())) continue;
            mergeTokens_.erase(mergeTokens_.begin() + *row);
            // Selection goes by row number, so without this the token that moves up into the row
            // would appear selected.
            if (attributeTableView_) attributeTableView_->deselectRow(static_cast<int>(*row));
        }
    }
    reloadTable();
}

std::vector<long> QVTokenChooserController::selectedMergeTokenRows() const {
    std::vector<long> rows;
    if (!attributeTableView_) return rows;
    Ref<IndexSet> selected = attributeTableView_->selectedRowIndexes();
    // An index set lists its indexes in ascending order, which the backward loop in removeAction
    // relies on.
    for (unsigned index : selected->indexes()) rows.push_back(static_cast<long>(index));
    return rows;
}

// Called by the window after its updates and directly by reloadTable, which passes null, so the
// notification must not be used.
void QVTokenChooserController::windowDidUpdate(Notification*) {
    if (removeButton_)
        removeButton_->setTitle(QVReportingDragHandlersString(
            attributeTableView_ && attributeTableView_->numberOfSelectedRows() > 0 ? "Remove selection" : "Remove all"));
    if (!OKButton_) return;
    Object* delegate = delegate_.get();
    Ref<Object> answer;
    // The delegate decides only if it has the method and the call succeeds; otherwise the length
    // of the list decides. An answer that is null counts as NO.
    if (delegate && delegate->respondsToSelector("chooserControllerHasValidSelection:") &&
        sendWithArguments(delegate, "chooserControllerHasValidSelection:", {this}, &answer))
        OKButton_->setEnabled(answer && fromObject<bool>(answer.get()));
    else
        OKButton_->setEnabled(numberOfRowsInTableView(attributeTableView_.get()) > 0);
}

// Brings the view in line with mergeTokens_ after a change. The buttons are refreshed here at
// once, without waiting for the window's next update.
void QVTokenChooserController::reloadTable() {
    if (attributeTableView_) attributeTableView_->reloadData();
    windowDidUpdate(nullptr);
}

// ---- The browser column

void QVTokenChooserController::browserCreateRowsForColumnInMatrix(Browser*, long, Matrix* matrix) {
    if (!matrix) return;
    // One row for each token in a single column, so matrix row i stands for mergeTokens_[i].
    matrix->renewRows(static_cast<long>(mergeTokens_.size()), 1);
    for (std::size_t i = 0; i < mergeTokens_.size(); ++i) {
        auto* cell = dynamicCast<BrowserCell>(matrix->cellAtRow(static_cast<long>(i), 0));
        if (!cell) continue;
        std::string text = mergeTokens_[i]->longDisplayName();
        cell->setStringValue(text);
        // The cell carries the token itself, so a browser's user can get it from the selected cell
        // without going through its text.
        cell->setRepresentedObject(mergeTokens_[i].get());
        // Tokens have no children, so the browser opens no further column.
        cell->setLeaf(true);
        cell->setLoaded(true);
        // Tokens whose text starts with "_" are the group's own workings, not offered to tag.
        cell->setTag(text.starts_with("_") ? 0 : 1);
    }
    matrix->sizeToCells();
}

// ---- The token table

Font* QVTokenChooserController::defaultFont() {
    // Made on first use and kept. The font comes from the attribute browser's cell so that both
    // lists look alike, with the system font when that cell has none.
    if (!defaultFont_) {
        Ref<QVDatabaseAttributeBrowserCell> cell = make<QVDatabaseAttributeBrowserCell>();
        defaultFont_ = Ref<Font>(cell->font());
        if (!defaultFont_) defaultFont_ = Font::systemFontOfSize(Font::systemFontSize());
    }
    return defaultFont_.get();
}

Font* QVTokenChooserController::italicFont() {
    if (!italicFont_) {
        Font* regular = defaultFont();
        Ref<Font> converted = FontManager::sharedFontManager()->convertFontToHaveTrait(regular, ItalicFontMask);
        // The conversion may hand back the regular font, or one of the same name, when the family
        // has no italic face. Both count as failure, and the browser cell's italic font is used
        // instead.
        italicFont_ = converted && converted.get() != regular && converted->fontName() != regular->fontName()
                          ? converted
                          : Ref<Font>(QVDatabaseAttributeBrowserCell::italicFont());
    }
    return italicFont_.get();
}

long QVTokenChooserController::numberOfRowsInTableView(TableView*) const {
    return static_cast<long>(mergeTokens_.size());
}

Ref<Object> QVTokenChooserController::tableViewObjectValue(TableView*, TableColumn* column, long row) const {
    // A row beyond the list gives null instead of reading outside the vector, for instance if the
    // table asks before it has been reloaded.
    if (row < 0 || row >= static_cast<long>(mergeTokens_.size())) return nullptr;
    ZNRMergeToken* token = mergeTokens_[static_cast<std::size_t>(row)].get();
    const std::string identifier = tokenChooserColumnIdentifier(column);
    if (identifier == "attribute") return String::with(token->longDisplayName());
    if (identifier == "image") return Ref<Object>(QVMergeTokenBrowserCell::imageForClassName(token->valueClassName()));
    // The grip column needs some value for its cell; it is the same for each row and says nothing
    // about the token.
    if (identifier == KLTCustomTableViewReorderRowIdentifier) return toObject(true);
    return String::with("");
}

void QVTokenChooserController::tableViewWillDisplayCell(TableView*, Cell* cell, TableColumn* column, long) {
    // Only the text column gets the font; the picture and grip cells are left as they are.
    if (cell && tokenChooserColumnIdentifier(column) == "attribute") cell->setFont(defaultFont());
}

void QVTokenChooserController::tableViewDidMoveRow(TableView*, long from, long to) {
    const long count = static_cast<long>(mergeTokens_.size());
    // Both rows must lie within the list, and a move onto itself changes nothing.
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    Ref<ZNRMergeToken> moved = mergeTokens_[static_cast<std::size_t>(from)];
    mergeTokens_.erase(mergeTokens_.begin() + from);
    // `to` is the token's final row, counted after it has been taken out. With A B C D, moving 0
    // to 2 leaves B C D and then gives B C A D.
    mergeTokens_.insert(mergeTokens_.begin() + to, moved);
    reloadTable();
}

bool QVTokenChooserController::tableViewRemoveRow(TableView*, long row) {
    // A row outside the list is logged and refused, and the list stays as it was.
    if (row < 0 || row >= static_cast<long>(mergeTokens_.size())) {
        Log("During %@ - %@", "tableView:removeRow:", format("row %@ is beyond the %@ tokens", row, mergeTokens_.size()));
        return false;
    }
    mergeTokens_.erase(mergeTokens_.begin() + row);
    reloadTable();
    return true;
}

// ---- Token drops

const std::vector<std::string>& QVTokenChooserController::pasteboardReceiveTypes() {
    // Shared by the registration in awakeFromNib and the check in acceptableToken, so that the
    // table takes the same types it registered for.
    static const std::vector<std::string> types{QuiveraEngineMergeTokenPasteboardType};
    return types;
}

Ref<ZNRMergeToken> QVTokenChooserController::acceptableToken(DraggingInfo* info) {
    Pasteboard* pasteboard = info ? info->draggingPasteboard() : nullptr;
    // The type is checked before a token is read from the pasteboard, so drags of other kinds give
    // null early.
    if (!pasteboard || pasteboard->availableTypeFromArray(pasteboardReceiveTypes()).empty()) return nullptr;
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeTokenFromPasteboard(pasteboard);
    // Merge tokens of other kinds are turned down as well, and the drag then shows no insertion
    // mark.
    return dynamicCast<ZNRDatabaseMergeToken>(token.get()) ? token : nullptr;
}

int QVTokenChooserController::insertionRowForDrag(DraggingInfo* info, TableView*) const {
    // Without a table there is no position to work out, so the token goes to the end.
    if (!attributeTableView_) return static_cast<int>(mergeTokens_.size());
    // The dragging location is in window coordinates, which the null view stands for.
    Point point = attributeTableView_->convertPointFromView(info->draggingLocation(), nullptr);
    int row = attributeTableView_->insertionRowForLocation(point);
    // The result is a valid insertion point from 0 to the length of the list, where the length
    // means after the last row. With three tokens, row 5 becomes 3 and a negative row becomes 0.
    return std::clamp(row, 0, static_cast<int>(mergeTokens_.size()));
}

// Serves both the entry of a drag and each later movement. The insertion mark and the returned
// operation follow from the same row, so a mark shows exactly when the drop would be taken.
DragOperation QVTokenChooserController::draggingUpdated(DraggingInfo* info, TableView* tableView) {
    int row = KLTDragInsertionTableView::noInsertionRow;
    if (acceptableToken(info)) {
        row = insertionRowForDrag(info, tableView);
        // Brings the insertion row into view, so a long list can be reached while dragging.
        if (attributeTableView_) attributeTableView_->scrollRowToVisible(row);
    }
    // Also set for a token that is refused, which clears a mark left from an earlier position.
    if (attributeTableView_) attributeTableView_->setInsertionRowNo(row);
    return row == KLTDragInsertionTableView::noInsertionRow ? DragOperationNone : DragOperationGeneric;
}

void QVTokenChooserController::draggingExited(DraggingInfo*, TableView*) {
    // The drag left without a drop, so the list is unchanged and only the mark has to go.
    if (attributeTableView_) attributeTableView_->setInsertionRowNo(KLTDragInsertionTableView::noInsertionRow);
}

bool QVTokenChooserController::performDragOperation(DraggingInfo* info, TableView* tableView) {
    // Checked again: the drag may have changed since it hovered.
    Ref<ZNRMergeToken> token = acceptableToken(info);
    if (!token) return false;
    const int row = insertionRowForDrag(info, tableView);
    // The row was clamped to the list, so begin() + row is valid even at the end. Tokens already
    // in the list are not looked for, so the same one can be added twice. The table is reloaded in
    // concludeDragOperation, which follows a successful drop.
    mergeTokens_.insert(mergeTokens_.begin() + row, token);
    return true;
}

void QVTokenChooserController::concludeDragOperation(DraggingInfo*, TableView*) {
    if (attributeTableView_) attributeTableView_->setInsertionRowNo(KLTDragInsertionTableView::noInsertionRow);
    reloadTable();
}
