// Tables and matrices in a print merge, against the printed text: one row
// per related item on each record's page, every record in a list, cards in
// a matrix, and the further prints of a page whose items do not fit.
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportRun.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableRowLayout.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRMergePrinter.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeRunRecordSource.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"

#include "appkit/MutableAttributedString.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"
#include "support/ScratchFolder.h"

#include "QuiveraEngine/tokens/ZNRMergeTokenText.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

namespace {

using TableMergeState = ZNRReportGroupStateMergeToken;
using Piece = ZNRMergeTokenTextPiece;

// Text and merge tokens are joined into one attributed string. Autosizing is turned off before the
// bounds are set, so the box keeps the place and size the test gives it.
ns::Ref<ZNRParagraphText> box(std::vector<Piece> pieces, ns::Rect bounds) {
    auto graphic = ns::make<ZNRParagraphText>();
    graphic->setAttributedString(ZNRMergeTokenText(pieces).get());
    graphic->setAutosizeToText(false);
    graphic->setBounds(bounds);
    return graphic;
}

ns::Ref<ZNRMergeToken> field(const char* entity, const char* key,
                             const char* valueClass = ZNRValueClassNameString) {
    return ZNRMergeToken::mergeToken(entity, key, valueClass);
}

// The helper returns a plain object reference, but what it makes is a mutable dictionary, and a
// test below relies on that to add a further key.
ns::Ref<ns::Object> line(const char* item, double amount) {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with(item).get(), "item");
    record->setObjectForKey(ns::Number::withDouble(amount).get(), "amount");
    return record;
}

ns::Ref<ns::Object> customerWithLines(const char* name, const char* country,
                                      std::vector<ns::Ref<ns::Object>> lines = {}) {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with(name).get(), "name");
    record->setObjectForKey(ns::String::with(country).get(), "country");
    // The key is present even without lines, so such a customer has an empty group of items and
    // its total prints as 0.
    record->setObjectForKey(ns::Array::with(lines).get(), "lines");
    return record;
}

// The primary token fills the row of each item. The end and break pieces are optional, and a
// column that leaves them empty keeps those cells as a new column has them.
struct Column {
    const char* header;
    ns::Ref<ZNRMergeToken> primary;
    std::vector<Piece> end = {};
    std::vector<Piece> breakRow = {};
};

// A table of `columns` 90 points wide each, its top at y 700 and `height` tall.
ns::Ref<ZNRTable> table(const std::vector<Column>& columns, float height) {
    auto made = ns::make<ZNRTable>();
    for (const auto& c : columns) {
        auto column = ZNRTableColumn::tableColumnWithMergeTokenWidth(c.primary.get(), 90);
        column->header()->setAttributedString(ns::AttributedString::with(c.header).get());
        if (!c.end.empty())
            column->dataCellOfType(ZNRTableColumnDataCellTypeEnd)
                ->setAttributedString(ZNRMergeTokenText(c.end).get());
        if (!c.breakRow.empty())
            column->dataCellOfType(ZNRTableColumnDataCellTypeBreak)
                ->setAttributedString(ZNRMergeTokenText(c.breakRow).get());
        made->addColumn(column.get());
    }
    // The y axis points up, so a top at 700 means an origin of 700 less the height: a table 70
    // tall covers 630 to 700. The width is the one the added columns have given the table, so the
    // bounds are set after the loop.
    made->setBounds({{72, 700 - height}, {made->bounds().size.width, height}});
    return made;
}

std::string print(ZNRDocument* document, const ScratchFolder& folder, std::size_t* pageSets = nullptr) {
    auto run = ZNRDocumentMergeRunWithParameters(document, nullptr);
    // The number of page sets is known from the run before anything is printed, including the
    // further prints of a table that does not fit.
    if (pageSets) *pageSets = run->numberOfPageSets();
    ZNRMergeRunRecordSource source(run.get());
    ZNRMergePrinter printer(document, &source);
    // The file name is fixed, so a second print into the same scratch folder would take the place
    // of the first.
    std::string pdf = folder / "merged.pdf";
    EXPECT_EQ(printer.printToPDFFile(pdf), ZNRMergePrinter::Result::printed) << printer.lastError();
    return pdf;
}

using Lines = std::vector<std::string>;

// Customers with their order lines, a related group over them totalled by amount.
struct Orders {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRInMemoryReportGroup> customers = ZNRInMemoryReportGroup::reportGroup("Customers", "Customer");
    // This group holds no records. It reads the items of the current customer from the "lines"
    // key, so its totals belong to one customer at a time.
    ns::Ref<ZNRBaseReportGroup> lines = ZNRBaseReportGroup::reportGroup("Lines", "Line", "lines");

    explicit Orders(std::vector<ns::Ref<ns::Object>> records) {
        customers->setIsMaster(true);
        customers->setObjectArray(std::move(records));
        lines->totalItems().add(ZNRReportGroupTotalItem::totalItem("sum", "amount").get());
        // Tables find their items through the groups of the document, and the run is made from the
        // document alone, so both groups must be added before printing. Tests still change breaks
        // and orderings afterwards through the shared references.
        ZNRDocumentAddReportGroup(document.get(), customers.get());
        ZNRDocumentAddReportGroup(document.get(), lines.get());
    }
    ZNRPage* page() { return document->selectedPage(); }
    // Number, item, amount and the running sum; the end row shows the total.
    ns::Ref<ZNRTable> linesTable(float height) {
        auto made = table({{"No.", TableMergeState::recordNumberToken("Lines")},
                           {"Item", field("Line", "item"), {"Total"}},
                           {"Amount",
                            field("Line", "amount", ZNRValueClassNameNumber),
                            {TableMergeState::totalToken("Lines", "sum", "amount", true)}},
                           {"Running", TableMergeState::totalToken("Lines", "sum", "amount", false)}},
                          height);
        // The end cells given above are drawn only with this flag; without it the table stops
        // after its last item.
        made->setEndOfDataActions(ZNRTableDrawAlternativeOnEndOfData);
        made->setMergeDataSource(lines.get());
        return made;
    }
};

} // namespace

TEST(TableMerge, EachCustomersPageListsItsOwnLinesWithRunningAndFinalTotals) {
    ScratchFolder folder;
    Orders orders({customerWithLines("Aroha", "NZ", {line("pen", 3), line("ink", 9)}),
                   customerWithLines("Benoit", "FR", {line("pad", 4)}), customerWithLines("Chen", "CN")});
    orders.page()->addGraphic(box({"Customer: ", field("Customer", "name")}, {{72, 720}, {300, 30}}).get());
    auto lines = orders.linesTable(200);
    orders.page()->addGraphic(lines.get());

    // For Aroha the running column goes 3, then 3 + 9 = 12, and the end row repeats 12 as the
    // final total. Benoit's starts again at 4, since each customer's lines are totalled on their
    // own.
    const std::string pdf = print(orders.document.get(), folder);
    EXPECT_EQ(testsupport::pdfPageLines(pdf, 1),
              (Lines{"Customer: Aroha", "No. Item Amount Running", "1 pen 3 3", "2 ink 9 12", "Total 12"}));
    EXPECT_EQ(testsupport::pdfPageLines(pdf, 2),
              (Lines{"Customer: Benoit", "No. Item Amount Running", "1 pad 4 4", "Total 4"}));
    // A customer without lines gets the header and a total of nothing.
    EXPECT_EQ(testsupport::pdfPageLines(pdf, 3),
              (Lines{"Customer: Chen", "No. Item Amount Running", "Total 0"}));
    // A token takes up one character of the cell's text. A longer string would mean that printing
    // had written the values into the document instead of only drawing them.
    EXPECT_EQ(lines->columnAtIndex(1)->dataCell()->attributedString()->length(), 1u)
        << "the table keeps its token";
    // The printer has to leave no current page set behind, or the document would go on showing the
    // last customer.
    EXPECT_EQ(ZNRMergePageSet::currentPageSetForDocument(orders.document.get()), nullptr);
}

TEST(TableMerge, ATableBoundToTheMasterMakesAListWithBreakRowsAndHiddenRepeats) {
    ScratchFolder folder;
    Orders orders({customerWithLines("Dieter", "DE"), customerWithLines("Aroha", "NZ"),
                   customerWithLines("Anna", "DE"), customerWithLines("Tane", "NZ"),
                   customerWithLines("Emma", "DE")});
    // The break is sorted ahead of the names, which puts the three DE customers before the two NZ
    // ones however they were given.
    orders.customers->breakItems().add(ZNRReportGroupBreakItem::breakItem("country").get());
    orders.customers->sortOrderings().add(
        KLTSortOrdering::sortOrderingWithKey("name", "compareAscending:").get());
    orders.page()->addGraphic(
        box({"Customers: ", TableMergeState::numberOfRecordsToken("Customers")}, {{72, 720}, {300, 30}})
            .get());
    auto list =
        table({{"Country", field("Customer", "country"), {}, {"Customers in"}},
               {"No.",
                TableMergeState::recordNumberToken("Customers"),
                {},
                {ZNRReportGroupStateMergeToken::stateToken(
                    "Customers", TableMergeState::breakStateKey("Customers", "country", "numberOfRecords"),
                    ZNRValueClassNameNumber, "In country")}},
               {"Name", field("Customer", "name"), {"End of list"}}},
              300);
    // With repeats hidden the country prints only where it changes, so the second row reads "2
    // Dieter" and not "DE 2 Dieter".
    list->columnAtIndex(0)->setRepeatSameValue(false);
    list->setBreakActions(ZNRTableDrawAlternativeOnBreak);
    list->setEndOfDataActions(ZNRTableDrawAlternativeOnEndOfData);
    // Binding a table to the master group turns the page into a list: the rows go through all
    // customers, and there is no longer one page per customer.
    list->setMergeDataSource(orders.customers.get());
    orders.page()->addGraphic(list.get());
    // A table of a related group has no items on a list: its header and end row alone.
    auto related = orders.linesTable(70);
    // The list covers 400 to 700, and this moves the second table's top from 700 to 200, clear of
    // it. Its end row prints "Total" with no number, because no single customer is current on a
    // list; a customer without lines would give "Total 0".
    related->moveBy({0, -500});
    orders.page()->addGraphic(related.get());

    std::size_t pageSets = 0;
    // Break rows carry the count of the group they close, 3 for DE and 2 for NZ, while the row
    // numbers run on from 3 to 4 across the break.
    const std::string pdf = print(orders.document.get(), folder, &pageSets);
    EXPECT_EQ(pageSets, 1u) << "a list prints once";
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 1);
    // Sorted by the break first, then by name; the country shows once per group.
    EXPECT_EQ(
        testsupport::pdfPageLines(pdf, 1),
        (Lines{"Customers: 5", "Country No. Name", "DE 1 Anna", "2 Dieter", "3 Emma", "Customers in 3",
               "NZ 4 Aroha", "5 Tane", "Customers in 2", "End of list", "No. Item Amount Running", "Total"}));
}

// A related group's own breaks cut each record's items as the master's cut
// the records: break rows, break totals, hidden repeats and, iterating by
// group, one row per break group; every record starts over.
TEST(TableMerge, ARelatedGroupsBreaksGiveBreakRowsWithinEachRecordsTable) {
    ScratchFolder folder;
    auto kinded = [](const char* item, double amount, const char* kind) {
        auto record = line(item, amount);
        // The cast holds because line() always makes a mutable dictionary; only its declared
        // return type is more general.
        static_cast<ns::MutableDictionary*>(record.get())
            ->setObjectForKey(ns::String::with(kind).get(), "kind");
        return record;
    };
    Orders orders({customerWithLines(
                       "Aroha", "NZ",
                       {kinded("pen", 3, "office"), kinded("tea", 4, "food"), kinded("ink", 9, "office")}),
                   customerWithLines("Benoit", "FR", {kinded("b1", 2, "food")})});
    // The break sorts food before office, so tea moves ahead of pen and ink, which keep their
    // given order within office.
    orders.lines->breakItems().add(ZNRReportGroupBreakItem::breakItem("kind").get());
    // This is the final total of the current kind. The same token serves the break rows of the
    // first table and the group rows of the second, so both must show the same sums.
    auto kindTotal = TableMergeState::stateToken(
        "Lines", TableMergeState::breakTotalKey("Lines", "kind", "sum", "amount", true),
        ZNRValueClassNameNumber, "Kind total");
    orders.page()->addGraphic(box({field("Customer", "name")}, {{72, 720}, {300, 30}}).get());
    auto lines = table({{"Kind", field("Line", "kind"), {"Total"}, {"Subtotal"}},
                        {"Item", field("Line", "item")},
                        {"Amount",
                         field("Line", "amount", ZNRValueClassNameNumber),
                         {TableMergeState::totalToken("Lines", "sum", "amount", true)},
                         {kindTotal}}},
                       200);
    lines->columnAtIndex(0)->setRepeatSameValue(false);
    lines->setBreakActions(ZNRTableDrawAlternativeOnBreak);
    lines->setEndOfDataActions(ZNRTableDrawAlternativeOnEndOfData);
    lines->setMergeDataSource(orders.lines.get());
    orders.page()->addGraphic(lines.get());
    auto kinds = table({{"By kind", field("Line", "kind")}, {"Sum", kindTotal}}, 100);
    // The first table covers 500 to 700, so moving this one down by 300 puts its top at 400, below
    // it.
    kinds->moveBy({0, -300});
    kinds->setMergeDataSource(orders.lines.get());
    // Iterating by group gives one row for each kind instead of one for each line: three lines of
    // two kinds make two rows.
    kinds->setIterateByGroup(true);
    orders.page()->addGraphic(kinds.get());

    const std::string pdf = print(orders.document.get(), folder);
    ASSERT_EQ(testsupport::pdfPageCount(pdf), 2);
    // Food is 4, office 3 + 9 = 12, and the end row has 4 + 12 = 16. The ink row lacks its kind
    // because it repeats the one above it.
    EXPECT_EQ(testsupport::pdfPageLines(pdf, 1),
              (Lines{"Aroha", "Kind Item Amount", "food tea 4", "Subtotal 4", "office pen 3", "ink 9",
                     "Subtotal 12", "Total 16", "By kind Sum", "food 4", "office 12"}));
    // For Benoit the kind, the subtotal and the total all start afresh, with nothing carried over
    // from Aroha's office lines.
    EXPECT_EQ(testsupport::pdfPageLines(pdf, 2), (Lines{"Benoit", "Kind Item Amount", "food b1 2",
                                                        "Subtotal 2", "Total 2", "By kind Sum", "food 2"}));
}

TEST(TableMerge, IteratingByGroupPrintsOneRowPerBreakGroupWithItsTotals) {
    ScratchFolder folder;
    // Plain lines serve as the master records here, with a country code in their item key, so the
    // break is on "item".
    Orders sales({line("DE", 10), line("NZ", 5), line("DE", 20), line("NZ", 7), line("DE", 1)});
    sales.customers->breakItems().add(ZNRReportGroupBreakItem::breakItem("item").get());
    sales.customers->totalItems().add(ZNRReportGroupTotalItem::totalItem("sum", "amount").get());
    // The key is moved into the token, and the name is the label the token carries. Both columns
    // read values of the whole break group, which is what a row standing for a group needs.
    auto breakState = [](std::string key, const char* name) {
        return ns::Ref<ZNRMergeToken>(
            TableMergeState::stateToken("Customers", std::move(key), ZNRValueClassNameNumber, name));
    };
    auto summary =
        table({{"Country", field("Line", "item"), {"Total"}},
               {"Records",
                breakState(TableMergeState::breakStateKey("Customers", "item", "numberOfRecords"), "In")},
               {"Sum",
                breakState(TableMergeState::breakTotalKey("Customers", "item", "sum", "amount", true), "Sum"),
                {TableMergeState::totalToken("Customers", "sum", "amount", true)}}},
              200);
    // The five records collapse into two rows: DE with 10 + 20 + 1 = 31 from three records and NZ
    // with 5 + 7 = 12 from two. The end row still totals all records, 43.
    summary->setIterateByGroup(true);
    summary->setEndOfDataActions(ZNRTableDrawAlternativeOnEndOfData);
    summary->setMergeDataSource(sales.customers.get());
    sales.page()->addGraphic(summary.get());

    const std::string pdf = print(sales.document.get(), folder);
    EXPECT_EQ(testsupport::pdfPageLines(pdf, 1),
              (Lines{"Country Records Sum", "DE 3 31", "NZ 2 12", "Total 43"}));
}

TEST(TableMerge, AMatrixOfCardsFillsAcrossThenDownAndGoesOnToAnotherPrint) {
    ScratchFolder folder;
    Orders orders({customerWithLines("Ana", "PT"), customerWithLines("Ben", "GB"),
                   customerWithLines("Cai", "CN"), customerWithLines("Dov", "IL"),
                   customerWithLines("Eli", "US")});
    orders.customers->sortOrderings().add(
        KLTSortOrdering::sortOrderingWithKey("name", "compareAscending:").get());
    auto card =
        box({"Card ", TableMergeState::recordNumberToken("Customers"), " ", field("Customer", "name")},
            {{72, 500}, {150, 30}});
    // The card becomes the content of each cell, so its tokens are filled in once per customer.
    auto matrix = ZNRMatrix::matrixWithGraphic(card.get());
    // Two rows of two columns hold four cards, so five customers need two prints. Cells fill
    // across before they go down, which puts Ben beside Ana and not below her.
    matrix->setNumberOfRows(2);
    matrix->setNumberOfColumns(2);
    matrix->setSpacing({50, 40});
    matrix->setMergeDataSource(orders.customers.get());
    orders.page()->addGraphic(matrix.get());

    std::size_t pageSets = 0;
    const std::string pdf = print(orders.document.get(), folder, &pageSets);
    EXPECT_EQ(pageSets, 2u);
    // Cards side by side lie on the same text line of the page, so each expected line joins the
    // two cards of a matrix row.
    EXPECT_EQ(testsupport::pdfPageLines(pdf, 1), (Lines{"Card 1 Ana Card 2 Ben", "Card 3 Cai Card 4 Dov"}));
    EXPECT_EQ(testsupport::pdfPageLines(pdf, 2), (Lines{"Card 5 Eli"}))
        << "cells past the last item stay empty";
}

TEST(TableMerge, ACardOfAListShowsItsOwnRecordsLinesInATableInsideIt) {
    ScratchFolder folder;
    Orders orders({customerWithLines("Aroha", "NZ", {line("pen", 3), line("ink", 9)}),
                   customerWithLines("Benoit", "FR", {line("pad", 4)})});
    // The name box starts at y 705, just above the table's top at 700, so the two do not overlap
    // inside the card.
    auto name = box({field("Customer", "name")}, {{72, 705}, {180, 20}});
    auto lines = table(
        {{"Item", field("Line", "item")}, {"Amount", field("Line", "amount", ZNRValueClassNameNumber)}}, 70);
    // The table is bound to the related group and the matrix below to the master. Each cell makes
    // one customer current, and the table inside it then lists only that customer's lines.
    lines->setMergeDataSource(orders.lines.get());
    // A matrix repeats a single graphic, so the name and the table are grouped to form one card.
    auto card = ZNRGraphicGroup::groupWithGraphics({name, lines});
    auto matrix = ZNRMatrix::matrixWithGraphic(card.get());
    matrix->setNumberOfColumns(2);
    matrix->setSpacing({40, 0});
    matrix->setMergeDataSource(orders.customers.get());
    orders.page()->addGraphic(matrix.get());

    const std::string pdf = print(orders.document.get(), folder);
    // The two tables stand side by side, so their rows share text lines. Benoit has one line only,
    // which leaves "ink 9" alone on the last.
    EXPECT_EQ(testsupport::pdfPageLines(pdf, 1),
              (Lines{"Aroha Benoit", "Item Amount Item Amount", "pen 3 pad 4", "ink 9"}));
}

TEST(TableMerge, RowsBeyondTheTablesBottomContinueOnAnotherPrintOfTheSamePageSet) {
    ScratchFolder folder;
    std::vector<ns::Ref<ns::Object>> many;
    for (const char* item : {"a1", "a2", "a3", "a4", "a5", "a6", "a7"})
        many.push_back(line(item, 1));
    Orders orders(
        {customerWithLines("Aroha", "NZ", many), customerWithLines("Benoit", "FR", {line("b1", 2)})});
    // The page set number names the customer and not the print: all three prints for Aroha say 1,
    // and Benoit says 2.
    orders.page()->addGraphic(
        box({"Customer ", ZNRDocumentMergeToken::pageSetNumberMergeToken(), ": ", field("Customer", "name")},
            {{72, 720}, {300, 30}})
            .get());
    // Room for the header and three rows: 18 + 3 x 16 + 2 x 2.
    auto lines = orders.linesTable(70);
    // With the second flag the end row is placed at the bottom edge of the table rather than
    // straight after the last item.
    lines->setEndOfDataActions(ZNRTableDrawAlternativeOnEndOfData | ZNRTableMoveToBottomOnEndOfData);
    orders.page()->addGraphic(lines.get());
    // This box lies under the table, whose bottom is at 630, and shows that everything else on the
    // page is printed again with each further print.
    orders.page()->addGraphic(box({"Below the table"}, {{72, 560}, {300, 30}}).get());

    std::size_t pageSets = 0;
    const std::string pdf = print(orders.document.get(), folder, &pageSets);
    // Seven rows and the end row: three prints for the first customer, one for the second.
    EXPECT_EQ(pageSets, 4u);
    // The seven rows split into three, three and one, with the end row joining the last. Row
    // numbers and the running sum go on across prints, so the second begins with row 4 and a sum
    // of 4.
    const Lines expected[] = {
        {"Customer 1: Aroha", "No. Item Amount Running", "1 a1 1 1", "2 a2 1 2", "3 a3 1 3",
         "Below the table"},
        {"Customer 1: Aroha", "No. Item Amount Running", "4 a4 1 4", "5 a5 1 5", "6 a6 1 6",
         "Below the table"},
        {"Customer 1: Aroha", "No. Item Amount Running", "7 a7 1 7", "Total 7", "Below the table"},
        {"Customer 2: Benoit", "No. Item Amount Running", "1 b1 2 2", "Total 2", "Below the table"},
    };
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(testsupport::pdfPageLines(pdf, page), expected[page - 1]) << "page " << page;
}

// Two pages, the long table on the second: only the second page is printed
// again, its prints numbered and sided as pages of the record's copy.
TEST(TableMerge, OnlyThePageHoldingTheOverflowingTableIsPrintedAgain) {
    struct Case {
        // This is applied to the page with the table; the cover keeps its default.
        int forceOfSecondPage;
        Lines expected;
    };
    // Aroha's copy has one cover and three prints of the table, four pages in all, and Benoit's
    // has two. Forcing the second page odd puts a blank before each of its prints, 1 + 3 x 2 = 7
    // and 1 + 2 = 3. An empty string stands for such a blank.
    const Case cases[] = {
        {ZNRPageForceAny,
         {"Cover 1/4 Aroha", "Table 2/4 Item a1 a2 a3", "Table 3/4 Item a4 a5 a6", "Table 4/4 Item a7 Total",
          "Cover 1/2 Benoit", "Table 2/2 Item b1 Total"}},
        // Every print of a page forced odd goes on the front of a sheet.
        {ZNRPageForceOdd,
         {"Cover 1/7 Aroha", "", "Table 3/7 Item a1 a2 a3", "", "Table 5/7 Item a4 a5 a6", "",
          "Table 7/7 Item a7 Total", "Cover 1/3 Benoit", "", "Table 3/3 Item b1 Total"}},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        std::vector<ns::Ref<ns::Object>> many;
        for (const char* item : {"a1", "a2", "a3", "a4", "a5", "a6", "a7"})
            many.push_back(line(item, 1));
        Orders orders(
            {customerWithLines("Aroha", "NZ", many), customerWithLines("Benoit", "FR", {line("b1", 2)})});
        // The page number and the page count are both those of the record's copy, so they begin
        // again at 1 for Benoit and include the further prints and the blanks.
        auto numbers = [](const char* title) -> std::vector<Piece> {
            return {title, ZNRDocumentMergeToken::pageNumberMergeToken(), "/",
                    ZNRDocumentMergeToken::numberOfPagesMergeToken()};
        };
        auto cover = numbers("Cover ");
        cover.insert(cover.end(), {" ", field("Customer", "name")});
        orders.page()->addGraphic(box(cover, {{72, 720}, {300, 30}}).get());
        orders.document->addPage();
        // The new page comes after the cover, so the cover is at index 0 and the table page at
        // index 1.
        ZNRPage* second = orders.document->pageAtIndex(1);
        second->setPageForceType(c.forceOfSecondPage);
        second->addGraphic(box(numbers("Table "), {{72, 720}, {300, 30}}).get());
        // Room for the header and three rows.
        auto table = ::table({{"Item", field("Line", "item"), {"Total"}}}, 70);
        // The end row takes a row's space as well, so seven items need eight rows, laid out as
        // three, three and two.
        table->setEndOfDataActions(ZNRTableDrawAlternativeOnEndOfData);
        table->setMergeDataSource(orders.lines.get());
        second->addGraphic(table.get());

        // The steps of print() are repeated here because a progress callback has to be set on the
        // printer before it starts.
        auto run = ZNRDocumentMergeRunWithParameters(orders.document.get(), nullptr);
        ZNRMergeRunRecordSource source(run.get());
        ZNRMergePrinter printer(orders.document.get(), &source);
        std::vector<std::pair<std::size_t, std::size_t>> progress;
        printer.setProgress([&](std::size_t done, std::size_t total) {
            progress.emplace_back(done, total);
            // Returning true lets the printing go on to the end.
            return true;
        });
        const std::string pdf = folder / "merged.pdf";
        ASSERT_EQ(printer.printToPDFFile(pdf), ZNRMergePrinter::Result::printed) << printer.lastError();

        // The count is asserted and not just expected, because the loop below asks for each
        // expected page by number.
        ASSERT_EQ(testsupport::pdfPageCount(pdf), static_cast<int>(c.expected.size()));
        for (std::size_t page = 0; page < c.expected.size(); ++page) {
            std::string joined;
            // The lines of a page are joined with blanks, so a page with no text gives an empty
            // string and matches the "" entries above.
            for (const auto& text : testsupport::pdfPageLines(pdf, static_cast<int>(page + 1)))
                joined += (joined.empty() ? "" : " ") + text;
            EXPECT_EQ(joined, c.expected[page]) << "force " << c.forceOfSecondPage << ", page " << page + 1;
        }
        // Progress counts every print, known before the first.
        EXPECT_EQ(progress,
                  (std::vector<std::pair<std::size_t, std::size_t>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    }
}

TEST(TableMerge, RowLayoutPlacesBreakAndEndRowsAndStartsPrintsWhereRowsRunOut) {
    struct Case {
        const char* name;
        std::size_t items;
        int breakActions, endActions;
        float height;
        // Per print: P primary, B break, E end, with the item and "@" for a row at the bottom edge.
        const char* expected;
    };
    // Header 18, rows 16, spacing 2, alternative spacing 6: a body of 70 - 18 = 52 holds three rows.
    const Case cases[] = {
        {"plain rows", 4, 0, 0, 70, "P0 P1 P2@ | P3"},
        {"break rows after every second item", 4, ZNRTableDrawAlternativeOnBreak, 0, 76,
         "P0 P1 B1 | P2 P3 B3"},
        {"a break row that does not fit opens the next print", 4, ZNRTableDrawAlternativeOnBreak, 0, 70,
         "P0 P1 | B1 P2 P3@ | B3"},
        {"break rows need the flag", 4, 0, 0, 200, "P0 P1 P2 P3"},
        {"end row follows the last", 2, 0, ZNRTableDrawAlternativeOnEndOfData, 200, "P0 P1 E1"},
        {"end row at the bottom", 2, 0, ZNRTableDrawAlternativeOnEndOfData | ZNRTableMoveToBottomOnEndOfData,
         200, "P0 P1 E1@"},
        {"end row at the bottom of a new print", 3, 0,
         ZNRTableDrawAlternativeOnEndOfData | ZNRTableMoveToBottomOnEndOfData, 70, "P0 P1 P2@ | E2@"},
        {"no items, an end row", 0, 0, ZNRTableDrawAlternativeOnEndOfData, 70, "E0"},
        {"no items, no rows", 0, 0, 0, 70, ""},
    };
    for (const auto& c : cases) {
        auto made = ZNRTable::tableWithColumns(1);
        // The wider spacing goes before a break or end row but not after it. Two rows and their
        // break take 16 + 2 + 16 + 6 + 16 = 56 points, which fit the body of 58 at height 76 but
        // not the 52 at height 70.
        made->setAlternativeRowSpacing(6);
        // The bottom edge lies at y 100 and not at 0, so a layout that left out the table's origin
        // would miss the "@" marks.
        made->setBounds({{0, 100}, {80, c.height}});
        made->setBreakActions(c.breakActions);
        made->setEndOfDataActions(c.endActions);
        ZNRMergePageSet::Items items;
        items.count = c.items;
        // Items count from 0, so each odd one closes a group and the groups are pairs: 0 with 1, 2
        // with 3.
        items.closesBreak = [](std::size_t i) { return i % 2 == 1; };
        std::string out;
        // The layout is called directly with hand-made items, so no document, run or printing
        // takes part. It returns one list of rows for each print.
        const auto prints = ZNRTableLayOutRows(*made, items);
        for (std::size_t p = 0; p < prints.size(); ++p) {
            out += p ? " |" : "";
            for (const auto& r : prints[p]) {
                out += out.empty() ? "" : " ";
                out += r.cellType == ZNRTableColumnDataCellTypePrimary ? "P"
                       : r.cellType == ZNRTableColumnDataCellTypeBreak ? "B"
                                                                       : "E";
                // A break or end row carries the index of the item it follows, as in B1 after P1.
                // An end row with no items at all carries 0.
                out += std::to_string(r.item);
                // The top less the row height is the row's lower edge. The comparison is exact,
                // which works because the sizes used here are whole numbers.
                if (r.top - made->rowHeight() == made->bounds().origin.y) out += "@";
            }
        }
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(TableMerge, RowsAreFilledWithTheTablesStylesAndTheColumnsTakingTurns) {
    auto document = ns::make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    page->setSize({200, 100});
    auto group = ZNRInMemoryReportGroup::reportGroup("Things", "Thing");
    ZNRDocumentAddReportGroup(document.get(), group.get());
    auto fill = [](double r, double g, double b) {
        return ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(r, g, b, 1).get());
    };
    auto made = ZNRTable::tableWithColumns(1);
    ZNRTableColumn* column = made->columnAtIndex(0);
    // The texts are emptied so that the probes below meet only fills and no glyphs.
    for (ZNRTableCell* cell :
         {column->header(), column->dataCell(), column->dataCellOfType(ZNRTableColumnDataCellTypeEnd)})
        cell->setAttributedString(ns::AttributedString::with("").get());
    // The two styles take turns down the column: the first item's row is green, the second blue,
    // and a third would be green again.
    column->setStyles({fill(0, 1, 0), fill(0, 0, 1)});
    made->setHeaderStyle(fill(1, 0, 0).get());
    // This style is the one the end row takes, as the yellow probe at y 33 shows.
    made->setAlternativeRowStyle(fill(1, 1, 0).get());
    made->setEndOfDataActions(ZNRTableDrawAlternativeOnEndOfData);
    // Header 95 to 77, rows 77-61 and 59-43, the end row 41-25.
    made->setBounds({{10, 5}, {80, 90}});
    made->setMergeDataSource(group.get());
    page->addGraphic(made.get());

    // The page set is made by hand, without a run or a master record; the table needs only the
    // items bound under the name of its group.
    auto set = ZNRMergePageSet::pageSet(document.get(), 0, nullptr);
    ZNRMergePageSet::Items items;
    items.count = 2;
    // Each item's page set has a null record, as only the number of rows matters to this test.
    items.pageSetForItem = [](const ZNRMergePageSet& parent, std::size_t) {
        return parent.pageSetWithRecord(nullptr);
    };
    set->setItemsForGroup("Things", items);
    // Drawing looks up the document's current page set, so it must be set before the view draws
    // and cleared before the unmerged drawing at the end.
    ZNRMergePageSet::setCurrentPageSetForDocument(document.get(), set.get());
    auto view = ZNRPageView::pageViewWithPage(page);
    auto draw = [&] {
        auto context = ns::GraphicsContext::contextWithPixelSize(200, 100);
        // Drawing is marked as not for the screen, so the result stands for a print.
        context->setDrawingToScreen(false);
        // The state is saved before the context is switched and restored after drawing, so
        // whatever context was current before is current again.
        ns::GraphicsContext::saveGraphicsState();
        ns::GraphicsContext::setCurrentContext(context.get());
        view->drawRect(view->bounds());
        ns::GraphicsContext::restoreGraphicsState();
        return context;
    };
    using Pixel = std::array<std::uint8_t, 4>;
    const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255},
        white{255, 255, 255, 255};
    struct Probe {
        int y;
        Pixel want;
    };
    auto square = draw();
    // Each probe lies well inside its band: header, first row, second row, end row, and the empty
    // space below 25. Pixel rows count from the top of a picture 100 high while y counts from the
    // bottom, hence 99 - y.
    for (auto [y, want] :
         {Probe{86, red}, Probe{69, green}, Probe{51, blue}, Probe{33, yellow}, Probe{15, white}})
        EXPECT_EQ(square->pixelAt(50, 99 - y), want) << "y " << y;
    // This point is the lower left corner of the end row, which begins at x 10 and y 25. A square
    // fill covers it, and a rounded one leaves it to the white page.
    EXPECT_EQ(square->pixelAt(10, 99 - 25), yellow) << "a square corner is filled";
    made->setRoundedRowFills(true);
    EXPECT_EQ(draw()->pixelAt(10, 99 - 25), white) << "a rounded corner is not";
    made->setRoundedRowFills(false);
    ZNRMergePageSet::setCurrentPageSetForDocument(document.get(), nullptr);
    // Unmerged (on the page as it is laid out, in a plain print) the header
    // band still takes the header style.
    auto unmerged = draw();
    EXPECT_EQ(unmerged->pixelAt(50, 99 - 86), red) << "the header of a table shown unmerged";
}

// A column that sizes itself widens to the widest value printed with it;
// the columns to its right move over, and the table grows no further than
// the page's right margin, so no column falls off the print.
TEST(TableMerge, AnAutoSizingColumnWidensToItsWidestValueOnThePrint) {
    auto document = ns::make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    page->setSize({300, 100});
    // The page is 300 wide, and 300 - 140 = 160. The table may grow up to there and no further.
    page->setRightMargin(140); // the margin at x 160
    auto group = ZNRInMemoryReportGroup::reportGroup("Things", "Thing");
    ZNRDocumentAddReportGroup(document.get(), group.get());
    auto fill = [](double r, double g, double b) {
        return ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(r, g, b, 1).get());
    };
    auto made = ns::make<ZNRTable>();
    // Both columns print the same name, so a long value would call for more room in either. They
    // differ only in fill colour, which tells the probes which column they have hit.
    for (auto colour : {fill(0, 0, 1), fill(0, 1, 0)}) {
        auto column = ZNRTableColumn::tableColumnWithMergeTokenWidth(field("Thing", "name").get(), 40);
        column->setStyles({colour});
        made->addColumn(column.get());
    }
    // Only the first column sizes itself, so the second must keep its 40 points and merely move
    // over.
    made->columnAtIndex(0)->setAutoSizeForValueClassName(ZNRValueClassNameString);
    ASSERT_TRUE(made->columnAtIndex(0)->autoSize());
    // Columns 10-50 and 54-94; header 95 to 77, rows 77-61 and 59-43.
    made->setBounds({{10, 5}, {84, 90}});
    made->setMergeDataSource(group.get());
    page->addGraphic(made.get());
    // The bounds are kept for the last check, which compares them after both drawings.
    const ns::Rect template_ = made->bounds();

    auto draw = [&](std::vector<const char*> names) {
        auto set = ZNRMergePageSet::pageSet(document.get(), 0, nullptr);
        ZNRMergePageSet::Items items;
        items.count = names.size();
        // The names are copied into the function, so it does not depend on the lambda's own
        // parameter. They are pointers to string literals, which stay valid.
        items.pageSetForItem = [names](const ZNRMergePageSet& parent, std::size_t i) {
            // Only the name is read by the columns, so the country is left empty.
            return parent.pageSetWithRecord(customerWithLines(names[i], "").get());
        };
        set->setItemsForGroup("Things", items);
        ZNRMergePageSet::setCurrentPageSetForDocument(document.get(), set.get());
        auto context = ns::GraphicsContext::contextWithPixelSize(300, 100);
        context->setDrawingToScreen(false);
        ns::GraphicsContext::saveGraphicsState();
        ns::GraphicsContext::setCurrentContext(context.get());
        ZNRPageView::pageViewWithPage(page)->drawRect({{0, 0}, {300, 100}});
        ns::GraphicsContext::restoreGraphicsState();
        // The page set is taken off again, so the second drawing starts from an unmerged document.
        ZNRMergePageSet::setCurrentPageSetForDocument(document.get(), nullptr);
        return context;
    };
    using Pixel = std::array<std::uint8_t, 4>;
    const Pixel blue{0, 0, 255, 255}, green{0, 255, 0, 255}, paper{255, 255, 255, 255};
    struct Probe {
        int x, y;
        Pixel want;
    };
    // Probes one point above each row's bottom, below the capitals' baseline.
    auto check = [](ns::GraphicsContext* drawn, std::initializer_list<Probe> probes, const char* what) {
        for (auto [x, y, want] : probes)
            EXPECT_EQ(drawn->pixelAt(x, 99 - y), want) << what << ": x " << x << ", y " << y;
    };
    // The widest value (the second row's, 125 points) would widen the first
    // column to 10-135 and push the second to 139-179, past the margin at
    // 160: the first takes only the room there is, 10-116, and the second
    // keeps its whole width, 120-160.
    auto wide = draw({"AB", "MMMMMMMMMMMM"});
    // The first row holds only "AB" and is still blue at x 70, since the column has one width for
    // all its rows. At 112 the first column has not yet ended, 125 and 150 lie in the second, and
    // 165 is past the margin.
    check(wide.get(),
          {{30, 62, blue}, {70, 62, blue}, {70, 44, blue}, {112, 44, blue}, {125, 44, green}, {150, 44, green},
           {165, 44, paper}},
          "widened up to the margin");
    // Values that fit leave the columns at 10-50 and 54-94, so x 70 is now in the green column and
    // x 150 is bare paper.
    check(draw({"AB", "CD"}).get(), {{30, 62, blue}, {70, 62, green}, {150, 62, paper}},
          "short values keep the width");
    // Widening belongs to a single print. If it were written back to the table, the short values
    // would have been drawn in a column that was already wide.
    EXPECT_EQ(made->bounds(), template_) << "the document keeps its table";
}
