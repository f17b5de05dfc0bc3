// A report saved by an earlier version (tests/fixtures/reporting/): a master
// group over records kept in the document with a sort ordering, a break, a
// related group item and two totals, a related group with its own break,
// text with the groups' state tokens and a table iterating by group. It must
// open and print exactly what it printed when it was saved.
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"

#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/printing/ZNRMergePrinter.h"
#include "QuiveraEngine/tokens/ZNRMergeRunRecordSource.h"

#include "support/PdfTools.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::string savedReportPath() {
    const char* source = std::getenv("QUIVERA_SOURCE_DIR");
    return std::string(source ? source : "..") + "/tests/fixtures/reporting/SavedReport.qvdoc";
}

// Each page's text, lines top to bottom with runs of blanks made one.
std::vector<std::vector<std::string>> printedPages(ZNRDocument* document, const ScratchFolder& folder) {
    auto run = ZNRDocumentMergeRunWithParameters(document, nullptr);
    ZNRMergeRunRecordSource source(run.get());
    ZNRMergePrinter printer(document, &source);
    std::string pdf = folder / "saved.pdf";
    EXPECT_EQ(printer.printToPDFFile(pdf), ZNRMergePrinter::Result::printed) << printer.lastError();
    std::vector<std::vector<std::string>> pages;
    for (int page = 1; page <= testsupport::pdfPageCount(pdf); ++page)
        pages.push_back(testsupport::pdfPageLines(pdf, page));
    return pages;
}

using Pages = std::vector<std::vector<std::string>>;

// What the report printed when it was saved: the fetch limit keeps four of
// five customers, sorted by country, then by name descending.
const Pages savedReportPages = {
    {"Customer 1 of 4: Zoe", "Country AU no. 1 of 1", "Balance 99 of 121 in country 99 count 4",
     "Lines 0 sum 0", "Kind Items Sum"},
    {"Customer 2 of 4: Dieter", "Country DE no. 1 of 2", "Balance 109 of 121 in country 15 count 4",
     "Lines 3 sum 16", "Kind Items Sum", "food 1 4", "office 2 12"},
    {"Customer 3 of 4: Anna", "Country DE no. 2 of 2", "Balance 114 of 121 in country 15 count 4",
     "Lines 0 sum 0", "Kind Items Sum"},
    {"Customer 4 of 4: Tane", "Country NZ no. 1 of 1", "Balance 121 of 121 in country 7 count 4",
     "Lines 2 sum 7", "Kind Items Sum", "food 2 7"},
};

} // namespace

TEST(SavedReport, OpensAndPrintsAsItDidWhenSavedAndAgainAfterSaving) {
    ScratchFolder folder;
    auto document = ns::make<ZNRDocument>();
    std::string error;
    ASSERT_TRUE(ZNRDocumentPackage::read(document.get(), savedReportPath(), &error)) << error;
    EXPECT_EQ(printedPages(document.get(), folder), savedReportPages);

    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), folder / "Again.qvdoc", &error)) << error;
    auto reopened = ns::make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(reopened.get(), folder / "Again.qvdoc", &error)) << error;
    EXPECT_EQ(printedPages(reopened.get(), folder), savedReportPages);
}
