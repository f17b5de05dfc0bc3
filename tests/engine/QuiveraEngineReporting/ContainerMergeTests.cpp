// What containers take from the document's report groups: the group an
// iterating container merges from, and the member a conditional group
// prints for each record.
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRPrintingCondition.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRMergePrinter.h"
#include "QuiveraEngine/tokens/ZNRMergeRunRecordSource.h"

#include "appkit/AttributedString.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/text/String.h"
#include "support/ScratchFolder.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>


namespace {
using testsupport::pdfPageText;

// Builds documents around one master group of three customer records and checks what containers
// draw from it. The first test prints a merge to PDF and reads the words on each page back against
// the conditions set on a conditional group's members. The second binds a matrix to a report group
// and follows that binding through undo and redo, a rename, an archive round trip and the group's
// removal. Each test makes its own document, so neither depends on the other's state.
ns::Ref<ns::Object> customer(const char* name, const char* country) {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with(name).get(), "name");
    record->setObjectForKey(ns::String::with(country).get(), "country");
    return record;
}

ns::Ref<ZNRDocument> documentOfCustomers() {
    auto document = ns::make<ZNRDocument>();
    auto group = ZNRInMemoryReportGroup::reportGroup("Customers", "Customer");
    group->setIsMaster(true);
    // The order matters: the first test pairs page 1 with NZ and page 2 with FR. DE matches
    // neither condition and so exercises the member that has none.
    group->setObjectArray({customer("Aroha", "NZ"), customer("Benoit", "FR"), customer("Dieter", "DE")});
    ZNRDocumentAddReportGroup(document.get(), group.get());
    return document;
}

ns::Ref<ZNRGraphic> greeting(const char* words) {
    auto text = ns::make<ZNRParagraphText>();
    text->setAttributedString(ns::AttributedString::with(words).get());
    text->setAutosizeToText(false);
    text->setBounds({{72, 600}, {300, 40}});
    return text;
}

ns::Ref<ZNRPrintingCondition> countryIs(const char* code) {
    // The left side is a token resolved against each record, so one condition can hold on one page
    // and fail on the next. The token's class and key must match the group's "Customer" and the
    // key written in customer().
    return ZNRPrintingCondition::printingConditionWithLeftTokenConstant(
        ZNRMergeToken::mergeToken("Customer", "country", ZNRValueClassNameString).get(), ns::String::with(code).get(),
        "isEqualTo:");
}
} // namespace

TEST(ContainerMerge, EachRecordPrintsTheMemberWhoseConditionHoldsAndTheScreenKeepsItsMember) {
    ScratchFolder folder;
    auto document = documentOfCustomers();
    auto group = ns::make<ZNRConditionalGroup>();
    const char* words[] = {"Kia ora", "Bonjour", "Good day"};
    for (const char* w : words) group->addGraphic(greeting(w).get());
    // Only the first two members get a condition. The third is the fallback: for Dieter, DE equals
    // neither NZ nor FR, so page 3 is expected to read "Good day".
    group->graphicAtIndex(0)->setPrintingCondition(countryIs("NZ").get());
    group->graphicAtIndex(1)->setPrintingCondition(countryIs("FR").get());
    // The last page prints member 2, so starting from 1 lets the final check notice if printing
    // left its own choice behind.
    group->setDisplayedGraphicIndex(1);
    document->selectedPage()->addGraphic(group.get());

    auto run = ZNRDocumentMergeRunWithParameters(document.get(), nullptr);
    ZNRMergeRunRecordSource source(run.get());
    ZNRMergePrinter printer(document.get(), &source);
    const std::string pdf = folder / "merged.pdf";
    ASSERT_EQ(printer.printToPDFFile(pdf), ZNRMergePrinter::Result::printed) << printer.lastError();
    for (int page = 1; page <= 3; ++page) {
        const std::string text = pdfPageText(pdf, page, false);
        // All three words are checked on each page, so a page that prints its member and another
        // one fails too. On page 2 only member 1, "Bonjour", may be found.
        for (int member = 0; member < 3; ++member)
            EXPECT_EQ(text.find(words[member]) != std::string::npos, member == page - 1)
                << "page " << page << " member " << member << ": " << text;
    }
    EXPECT_EQ(group->displayedGraphicIndex(), 1u) << "printing leaves the displayed member alone";
}

TEST(ContainerMerge, AnIteratingContainerMergesFromItsGroupFoundAgainByNameWhenOpened) {
    auto document = documentOfCustomers();
    auto* customers = ZNRDocumentReportGroupWithName(document.get(), "Customers");
    // The text sits two containers deep, in a plain group inside the matrix, so its effective
    // source has to be looked up through both.
    auto member = greeting("cell");
    auto inner = ZNRGraphicGroup::groupWithGraphics({member});
    auto matrix = ZNRMatrix::matrixWithGraphic(inner.get());
    auto table = ZNRTable::tableWithColumns(2);
    document->selectedPage()->addGraphic(matrix.get());
    document->selectedPage()->addGraphic(table.get());

    EXPECT_EQ(member->effectiveMergeDataSource(), nullptr) << "unbound: the master group applies";
    auto* undo = document->undoManager();
    // With grouping by event off, the explicit begin and end mark out the undo group. Clearing the
    // stack first means the undo below can reach nothing but the binding.
    undo->setGroupsByEvent(false);
    undo->removeAllActions();
    undo->beginUndoGrouping();
    matrix->setMergeDataSource(customers);
    undo->endUndoGrouping();
    EXPECT_EQ(member->effectiveMergeDataSource(), customers) << "through a plain group inside the matrix";
    // The table shares the page but lies outside the matrix, so binding the matrix must not reach
    // its columns.
    EXPECT_EQ(table->columnAtIndex(0)->effectiveMergeDataSource(), nullptr);
    undo->undo();
    EXPECT_EQ(matrix->mergeDataSource(), nullptr) << "binding is one undo step";
    undo->redo();
    EXPECT_EQ(matrix->mergeDataSource(), customers);

    // Renamed after binding, the group is archived under its new name and
    // found by it in the document the archive is read into.
    undo->setGroupsByEvent(true);
    ASSERT_TRUE(ZNRDocumentRenameReportGroupWithName(document.get(), "Customers", "Clients"));
    // Archived once, after the rename, and read twice: here while "Clients" still exists and again
    // below once it has been removed.
    auto archived = ns::KeyedArchiver::archivedDataWithRootObject(matrix.get());
    auto reopened = ns::dynamicCast<ZNRMatrix>(ns::KeyedUnarchiver::unarchiveObjectWithData(archived.get()));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->mergeDataSourceName(), "Clients");
    EXPECT_EQ(reopened->mergeDataSource(), nullptr) << "outside a document there is no group to find";
    // Joining a page is what gives the matrix a document to search, so the same name that found
    // nothing a moment ago now yields the group. The rename kept the group object, hence the
    // comparison with the pointer taken at the start.
    document->selectedPage()->addGraphic(reopened.get());
    EXPECT_EQ(reopened->mergeDataSource(), customers);
    EXPECT_EQ(reopened->prototype()->effectiveMergeDataSource(), customers);

    // A group the document no longer has is no source, and the matrix keeps its name.
    ZNRDocumentRemoveReportGroupWithName(document.get(), "Clients");
    auto orphan = ns::dynamicCast<ZNRMatrix>(ns::KeyedUnarchiver::unarchiveObjectWithData(archived.get()));
    document->selectedPage()->addGraphic(orphan.get());
    EXPECT_EQ(orphan->mergeDataSource(), nullptr);
    EXPECT_EQ(orphan->mergeDataSourceName(), "Clients");
}
