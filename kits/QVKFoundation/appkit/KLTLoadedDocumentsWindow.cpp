/*
 * Shows the open documents in a table inside one shared panel. The table's rows are indices into
 * the document controller's list, which is read afresh at each data source call, so no copy has to
 * be kept in step. Window notifications lead to a delayed reload while the panel is visible, and a
 * double click goes through the same row lookup as the display. The application's selector brings
 * the shared panel to the front.
 */
#include "QVKFoundation/appkit/KLTLoadedDocumentsWindow.h"

#include "QVKFoundation/KLTDelayedPerformer.h"
#include "appkit/Application.h"
#include "appkit/Document.h"
#include "appkit/DocumentController.h"
#include "appkit/ScrollView.h"
#include "appkit/TableColumn.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(KLTLoadedDocumentsWindow)

void KLTLoadedDocumentsWindow::describeClass(ns::ClassBuilder<KLTLoadedDocumentsWindow>& b) {
    NS_METHODS(b, sharedLoadedDocumentsWindow, orderFront, reloadData, openClickedDocument, numberOfRowsInTableView,
               windowsChanged);
    // Registered with its selector spelled out, since the method's own name does not match it.
    b.method("tableView:objectValueForTableColumn:row:", &KLTLoadedDocumentsWindow::objectValueForRow);
}

namespace {

ns::Document* documentAtRow(int row) {
    // With no controller yet there are no documents, and none is created for asking. The row is
    // checked against the current list because that may have shrunk since the table last counted
    // it. The pointer returned is borrowed from the controller's list.
    ns::DocumentController* controller = ns::DocumentController::existing();
    if (!controller || row < 0 || static_cast<std::size_t>(row) >= controller->documents().size()) return nullptr;
    return controller->documents()[static_cast<std::size_t>(row)].get();
}

} // namespace

KLTLoadedDocumentsWindow* KLTLoadedDocumentsWindow::sharedLoadedDocumentsWindow() {
    // Set up at the first call, and the same object is answered from then on.
    static ns::SharedInstance<KLTLoadedDocumentsWindow> shared;
    return shared.get();
}

KLTLoadedDocumentsWindow::KLTLoadedDocumentsWindow() {
    constexpr float width = 420, height = 240;
    // Made at the origin, so the panel opens where panels open.
    window_ = ns::Panel::withContentRect(ns::MakeRect(0, 0, width, height),
                                         ns::TitledWindowMask | ns::ClosableWindowMask | ns::ResizableWindowMask);
    window_->setTitle("Documents");
    auto scroll = ns::make<ns::ScrollView>(ns::MakeRect(0, 0, width, height));
    scroll->setHasVerticalScroller(true);
    table_ = ns::make<ns::TableView>(ns::MakeRect(0, 0, width, height));
    for (const char* identifier : {"name", "file"}) {
        auto column = ns::TableColumn::withIdentifier(ns::String::with(identifier).get());
        // The name column gets 140 and the file column 420 - 150 = 270, together 410 of the
        // panel's 420.
        column->setWidth(identifier[0] == 'n' ? 140 : width - 150);
        table_->addTableColumn(column.get());
    }
    table_->setDataSource(this);
    table_->setTarget(this);
    // This name must match the selector that describeClass registers for openClickedDocument.
    table_->setDoubleAction("openClickedDocument:");
    scroll->setDocumentView(table_.get());
    window_->contentView()->addSubview(scroll.get());
    ns::NotificationCenter* center = ns::NotificationCenter::defaultCenter();
    // A nil object means the notifications of any window are taken, not just those of document
    // windows.
    center->addObserver(this, "windowsChanged:", ns::NSWindowDidBecomeMainNotification, nullptr);
    center->addObserver(this, "windowsChanged:", ns::NSWindowWillCloseNotification, nullptr);
}

// Ends both observations at once, so that no notification is sent to the object after it is gone.
KLTLoadedDocumentsWindow::~KLTLoadedDocumentsWindow() { ns::NotificationCenter::defaultCenter()->removeObserver(this); }

void KLTLoadedDocumentsWindow::orderFront(ns::Object*) {
    // Changes are ignored while the panel is hidden (see windowsChanged), so the table must be
    // read again before it is shown.
    reloadData();
    window_->makeKeyAndOrderFront(this);
}

void KLTLoadedDocumentsWindow::reloadData() { table_->reloadData(); }

// A closing window's document leaves the list only after the notification, so read it on the next turn.
void KLTLoadedDocumentsWindow::windowsChanged(ns::Object*) {
    if (window_->isVisible()) KLTInvokeAfterDelay(this, 0)->performSelector("reloadData");
}

void KLTLoadedDocumentsWindow::openClickedDocument(ns::Object*) {
    // A click outside the rows gives -1 and falls back to the selection; with nothing selected the
    // row is still negative, documentAtRow answers nil and nothing happens.
    int row = table_->clickedRow() >= 0 ? table_->clickedRow() : table_->selectedRow();
    if (ns::Document* document = documentAtRow(row)) document->showWindows();
}

int KLTLoadedDocumentsWindow::numberOfRowsInTableView(ns::TableView*) {
    ns::DocumentController* controller = ns::DocumentController::existing();
    return controller ? static_cast<int>(controller->documents().size()) : 0;
}

ns::Ref<ns::Object> KLTLoadedDocumentsWindow::objectValueForRow(ns::TableView*, ns::TableColumn* column, int row) {
    ns::Document* document = documentAtRow(row);
    // A row whose document has gone since the last reload shows as empty.
    if (!document || !column || !column->identifier()) return nullptr;
    // Any column other than "name" shows the file name.
    bool name = column->identifier()->isEqual(ns::String::with("name").get());
    return ns::String::with(name ? document->displayName() : document->fileName());
}

namespace {
void orderFrontFromApplication(ns::Application*, ns::Object* sender) {
    KLTLoadedDocumentsWindow::sharedLoadedDocumentsWindow()->orderFront(sender);
}
} // namespace

NS_DEFINE_CATEGORY(KLTRegisterLoadedDocumentsWindow) {
    ns::Category<ns::Application>().method("orderFrontLoadedDocumentsWindow:", &orderFrontFromApplication);
}
