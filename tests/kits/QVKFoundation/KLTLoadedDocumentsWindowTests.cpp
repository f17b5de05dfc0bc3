/*
 * Drives the window that lists the open documents inside a running application: it opens a
 * document, shows the list through the application's action, then adds a second document and picks
 * a row. The list refreshes on a later turn of the run loop, so the test runs the loop until idle
 * before it expects new rows.
 */
#include "QVKFoundation/appkit/KLTLoadedDocumentsWindow.h"

#include "support/AppHarness.h"

#include "appkit/Document.h"
#include "foundation/runloop/UndoManager.h"
#include "appkit/DocumentController.h"
#include "appkit/TableColumn.h"
#include "appkit/WindowController.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

namespace {

class ListedDocument : public ns::Document {
    NS_OBJECT(ListedDocument, ns::Document)
};
NS_DEFINE_CLASS(ListedDocument)

std::string cellText(KLTLoadedDocumentsWindow* list, int column, int row) {
    ns::TableView* table = list->tableView();
    auto* tableColumn = table->tableColumns()[static_cast<std::size_t>(column)].get();
    // Asks the list for the value directly, without any drawing; a row that has no value becomes
    // "-".
    ns::Ref<ns::Object> value = list->objectValueForRow(table, tableColumn, row);
    return value ? value->description() : "-";
}

TEST(KLTLoadedDocumentsWindow, ListsTheOpenDocumentsAndBringsOneToTheFront) {
    AppHarness harness;
    ns::DocumentController* documents = ns::DocumentController::sharedDocumentController();
    auto report = ns::make<ListedDocument>();
    report->setFileName("/tmp/Report.qvdoc");
    documents->addDocument(report.get());
    ns::Ref<ns::Window> reportWindow = harness.showWindow(ns::MakeRect(0, 0, 200, 100));
    // This ties the window to the document, and it is this window that opening the row must bring
    // to the front.
    report->addWindowController(ns::WindowController::withWindow(reportWindow.get()).get());

    harness.app()->performSelector("orderFrontLoadedDocumentsWindow:", nullptr);
    harness.runUntilIdle();
    KLTLoadedDocumentsWindow* list = KLTLoadedDocumentsWindow::sharedLoadedDocumentsWindow();
    EXPECT_EQ(harness.app()->keyWindow(), list->window());
    ASSERT_EQ(list->tableView()->numberOfRows(), 1);
    EXPECT_EQ(cellText(list, 0, 0), report->displayName());
    EXPECT_EQ(cellText(list, 1, 0), "/tmp/Report.qvdoc");

    // Another document's window becoming main shows it in the list on the next turn.
    auto letter = ns::make<ListedDocument>();
    documents->addDocument(letter.get());
    // The notification only schedules a refresh: the count is still 1 right after posting and
    // becomes 2 once the loop has run.
    ns::NotificationCenter::defaultCenter()->postNotificationName(ns::NSWindowDidBecomeMainNotification, reportWindow.get());
    EXPECT_EQ(list->tableView()->numberOfRows(), 1);
    harness.runUntilIdle();
    EXPECT_EQ(list->tableView()->numberOfRows(), 2);

    list->tableView()->selectRowIndexes(ns::IndexSet::indexSetWithIndex(0).get(), false);
    list->openClickedDocument(list->tableView());
    EXPECT_EQ(harness.app()->keyWindow(), reportWindow.get());
    // Row 5 lies past the two listed documents and must give no value instead of failing.
    EXPECT_EQ(cellText(list, 0, 5), "-");
    // The document controller is shared, so documents left in it would appear in the lists of
    // later tests in the same process.
    documents->removeDocument(letter.get());
    documents->removeDocument(report.get());
}

} // namespace
