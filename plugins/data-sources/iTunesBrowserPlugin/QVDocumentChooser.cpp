/*
 * Runs the list of open documents from which the user picks those to print merged. The tick is
 * stored on each document, not in this object, so the table, the OK button and the printing loop
 * all read the same mark. setDocuments() resets the marks and the table, setObjectValue() changes
 * one mark, and revertOKButton() then brings the button into line. OK and Cancel both end the
 * application's modal session, OK after sending the ticked documents to the delegate.
 */
#include "QVDocumentChooser.h"

#include "QViTunesBrowserPlugin.h"

#include "ZNRDocument+SelectedByiTunesBrowser.h"

#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"

#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/ButtonCell.h"
#include "appkit/Cell+FirstResponder.h"
#include "appkit/Nib.h"
#include "appkit/Panel.h"
#include "appkit/SelectorCall.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "appkit/WindowController.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

using namespace ns;

NS_DEFINE_CLASS(QVDocumentChooser)

void QVDocumentChooser::describeClass(ClassBuilder<QVDocumentChooser>& b) {
    using T = QVDocumentChooser;
    NS_METHODS(b, documentChooserPanel, setDocuments, documents, canBePrintMerged, clearSelectedByiTunesBrowser,
               setMainSelectedByiTunesBrowser, okButtonHit, cancel, revertOKButton, windowDidUpdate, doubleClicked,
               numberOfRowsInTableView, documentsTable, okButton)
        .property("delegate", &T::delegate, &T::setDelegate)
        .method("_configureCheckBoxTable", &T::configureCheckBoxTable)
        NS_MEMBERS(setDocumentChooser, setDocumentsTable, setOkButton)
        .method("tableView:objectValueForTableColumn:row:", &T::objectValue)
        .method("tableView:setObjectValue:forTableColumn:row:", &T::setObjectValue)
        .method("tableView:willDisplayCell:forTableColumn:row:", &T::willDisplayCell);
}

QVDocumentChooser::QVDocumentChooser() {
    // The order matters: the nib must be registered before it can be loaded by name, and loading
    // it connects the table and the button that the following calls set up.
    QVRegisterDocumentChooserNib();
    KLTLoadNibNamedFromBundleForClass("DocumentChooser", this, classObject());
    configureCheckBoxTable();
    revertOKButton();
    if (documentsTable_) {
        // Set here and not in the nib; a double click shows the row's document window.
        documentsTable_->setDoubleAction(NS_ACTION(QVDocumentChooser::doubleClicked).selector());
        documentsTable_->setTarget(this);
    }
}

QVDocumentChooser::~QVDocumentChooser() {
    // Takes the panel off the screen, since its delegate and the table's data source are this
    // object.
    if (documentChooser_) documentChooser_->orderOut(nullptr);
}

void QVDocumentChooser::setDocumentChooser(Panel* panel) { documentChooser_ = Ref<Panel>(panel); }

void QVDocumentChooser::configureCheckBoxTable() {
    // Without a table or a "print" column there is nothing to set up, and the method returns
    // quietly.
    TableColumn* print = documentsTable_ ? documentsTable_->tableColumnWithIdentifier(String::with("print").get()) : nullptr;
    if (!print) return;
    Ref<ButtonCell> box = make<ButtonCell>("");
    box->setButtonType(SwitchButton);
    box->setTitle("");
    box->setControlSize(ControlSize::Small);
    // Ticking a document leaves the keyboard with the table.
    CellSetRefusesFirstResponder(box.get(), true);
    print->setDataCell(box.get());
    // The nib makes every column read-only; this one has to be editable for a click to reach
    // setObjectValue().
    print->setEditable(true);
}

// Null gives an empty list, and items that are not documents are dropped. The list is refilled
// first because the next two steps work on it: old marks are cleared, then the current document is
// ticked. Only then are the table and the OK button refreshed, so both show the new marks.
void QVDocumentChooser::setDocuments(Array* documents) {
    documents_.clear();
    if (documents)
        for (const auto& item : *documents)
            if (auto* document = dynamicCast<ZNRDocument>(item.get())) documents_.emplace_back(document);
    clearSelectedByiTunesBrowser();
    setMainSelectedByiTunesBrowser();
    if (documentsTable_) documentsTable_->reloadData();
    revertOKButton();
}

Ref<Array> QVDocumentChooser::documents() const { return Array::with(documents_); }

void QVDocumentChooser::clearSelectedByiTunesBrowser() {
    for (const auto& document : documents_)
        if (ZNRDocumentSelectedByiTunesBrowser(document.get())) ZNRDocumentSetSelectedByiTunesBrowser(document.get(), false);
}

// Ticks at most the current document. A null current document matches no entry, because
// setDocuments() stores only non-null ones, so the calls on it are reached only when it exists.
void QVDocumentChooser::setMainSelectedByiTunesBrowser() {
    ZNRDocument* current = ZNRDocumentController::sharedDocumentController()->currentDocument();
    for (const auto& document : documents_)
        if (document.get() == current && current->firstResourceOfClassNamed(QViTunesLibraryResourceClassName) &&
            !ZNRDocumentMasterEntityName(current).empty())
            ZNRDocumentSetSelectedByiTunesBrowser(current, true);
}

// One ticked document is enough; an empty list gives false, which disables OK.
bool QVDocumentChooser::canBePrintMerged() const {
    for (const auto& document : documents_)
        if (ZNRDocumentSelectedByiTunesBrowser(document.get())) return true;
    return false;
}

void QVDocumentChooser::revertOKButton() {
    if (okButton_) okButton_->setEnabled(canBePrintMerged());
}

// Rechecks the button on window updates, which also catches marks changed from outside this panel.
void QVDocumentChooser::windowDidUpdate(Notification*) { revertOKButton(); }

void QVDocumentChooser::okButtonHit(Object*) {
    // Loops over a copy, because the delegate's printing may lead back to setDocuments(), which
    // would change documents_ under the loop. The copy also keeps the documents alive meanwhile.
    std::vector<Ref<ZNRDocument>> listed = documents_;
    for (const auto& document : listed) {
        // The mark is read when the document's turn comes, not collected beforehand.
        if (!ZNRDocumentSelectedByiTunesBrowser(document.get())) continue;
        // Fetched anew for each document since the delegate is held weakly and may go away between
        // two prints.
        if (Object* receiver = delegate_.get())
            sendWithArguments(receiver, SEL("printMergeWithDocument:"), {document.get()});
    }
    // Reached after all the print messages have been sent, so the modal session lasts through
    // them.
    Application::sharedApplication()->stopModal();
}

void QVDocumentChooser::cancel(Object*) { Application::sharedApplication()->abortModal(); }

// Brings the window of the document's last window controller directly beneath the chooser, so the
// user can look at it while the chooser stays in front. Clicks outside the rows, documents without
// window controllers and controllers without a window do nothing.
void QVDocumentChooser::doubleClicked(Object*) {
    ZNRDocument* document = documentsTable_ ? documentAt(documentsTable_->clickedRow()) : nullptr;
    if (!document || document->windowControllers().empty() || !documentChooser_) return;
    if (Window* window = document->windowControllers().back()->window())
        window->orderWindow(WindowOrderingMode::Below, documentChooser_->windowNumber());
}

ZNRDocument* QVDocumentChooser::documentAt(int row) const {
    // The sign is tested before the cast, since -1 as a size_t would be a huge number. With three
    // documents, rows 0 to 2 give a document and -1 or 3 gives null.
    return row >= 0 && std::size_t(row) < documents_.size() ? documents_[std::size_t(row)].get() : nullptr;
}

int QVDocumentChooser::numberOfRowsInTableView(TableView*) { return int(documents_.size()); }

// Columns are told apart by identifier, which must match the strings the nib gives them. An
// unknown column or a row out of range shows nothing.
Ref<Object> QVDocumentChooser::objectValue(TableView*, TableColumn* column, int row) {
    ZNRDocument* document = documentAt(row);
    auto* identifier = column ? dynamicCast<String>(column->identifier()) : nullptr;
    if (!document || !identifier) return nullptr;
    if (identifier->string() == "document") return String::with(document->displayName());
    if (identifier->string() == "masterEntity") return String::with(ZNRDocumentMasterEntityName(document));
    // 1 and 0 are the on and off states of the check box cell.
    if (identifier->string() == "print") return toObject(ZNRDocumentSelectedByiTunesBrowser(document) ? 1 : 0);
    return nullptr;
}

void QVDocumentChooser::setObjectValue(TableView*, Object* value, TableColumn* column, int row) {
    ZNRDocument* document = documentAt(row);
    auto* identifier = column ? dynamicCast<String>(column->identifier()) : nullptr;
    if (!document || !identifier || identifier->string() != "print") return;
    // Only documents that hold a library can be ticked.
    if (!document->firstResourceOfClassNamed(QViTunesLibraryResourceClassName)) return;
    // A null value counts as unticked.
    ZNRDocumentSetSelectedByiTunesBrowser(document, value && fromObject<bool>(value));
    revertOKButton();
}

// The column is ignored, so a document without a library has its whole row dimmed, not just the
// check box.
void QVDocumentChooser::willDisplayCell(TableView*, Cell* cell, TableColumn*, int row) {
    ZNRDocument* document = documentAt(row);
    if (cell)
        cell->setEnabled(document && document->firstResourceOfClassNamed(QViTunesLibraryResourceClassName));
}
