// Printing a document: pages forced to odd or even page numbers come out on
// their side behind blank pages, page tokens count the printed pages, and
// every page is moved by the printing offset of the user's defaults.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRDocumentPrinting.h"
#include "QuiveraEngine/printing/ZNRPrintedPages.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"

#include "appkit/MutableAttributedString.h"
#include "support/ScratchFolder.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <variant>

using namespace ns;

namespace {

using testsupport::commandOutput;
using testsupport::pdfPageText;
using testsupport::pdfPaperSizes;

// The top left corner of a word on the first page, in points from the
// paper's top left (pdftotext's bounding boxes).
Point wordCorner(const std::string& pdf, const std::string& word) {
    // The path stands in single quotes for the shell, so it must not hold one itself.
    std::string boxes = commandOutput("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
    std::smatch match;
    // The word goes into the pattern as it is, so it should be plain letters, without characters
    // special to a regular expression. The first match on the page is taken.
    std::regex box("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>" + word + "</word>");
    if (!std::regex_search(boxes, match, box)) {
        // A missing word fails the test but does not stop it: the caller gets the point 0, 0, and
        // the output is logged to show what was on the page.
        ADD_FAILURE() << word << " not found in\n" << boxes;
        return {};
    }
    // pdftotext measures y down from the top edge, so a word moved up the paper has a smaller y.
    return {std::stof(match[1]), std::stof(match[2])};
}

using Piece = std::variant<const char*, Ref<ZNRMergeToken>>;

// Joins literals and merge tokens into one text and puts it on the page in a box of 400 x 40.
// Tokens are added as tokens, not as text, so that their values are filled in when the page is
// printed.
void addText(ZNRPage* page, std::vector<Piece> pieces, Point origin = {40, 100}) {
    auto text = MutableAttributedString::with("");
    for (auto& piece : pieces)
        if (auto* literal = std::get_if<const char*>(&piece))
            text->appendAttributedString(AttributedString::with(*literal).get());
        else
            text->appendAttributedString(
                ZNRMergeToken::attributedStringWithMergeToken(std::get<Ref<ZNRMergeToken>>(piece).get())
                    .get());
    auto graphic = make<ZNRParagraphText>();
    graphic->setAttributedString(text.get());
    // Turned off before the bounds are set, so that the box keeps the size given here and does not
    // follow its text.
    graphic->setAutosizeToText(false);
    graphic->setBounds({origin, {400, 40}});
    page->addGraphic(graphic.get());
}

// A document of pages forced as given ('a'ny, 'o'dd, 'e'ven).
Ref<ZNRDocument> forcedDocument(std::string_view forces) {
    auto document = make<ZNRDocument>();
    // Starts at 1 because a new document already has one page: "aoa" adds two.
    for (std::size_t i = 1; i < forces.size(); ++i)
        document->addPage();
    // A letter other than 'o' and 'e' leaves the page free to fall on either side.
    for (std::size_t i = 0; i < forces.size(); ++i)
        document->pageAtIndex(i)->setPageForceType(forces[i] == 'o'   ? ZNRPageForceOdd
                                                   : forces[i] == 'e' ? ZNRPageForceEven
                                                                      : ZNRPageForceAny);
    return document;
}

} // namespace

TEST(PrintedPages, ABlankPageKeepsEachForcedPageOnItsSide) {
    // Printed pages: the document page's number, or "-" for a blank page.
    struct Case {
        const char* forces;
        // In "eao" page 1 must be even, so a blank takes printed page 1 and it becomes 2. Page 2
        // becomes 3. Page 3 would be 4 but must be odd, so a blank takes 4 and it becomes 5: "- 1
        // 2 - 3".
        const char* printed;
    } cases[] = {
        {"aaa", "1 2 3"}, {"o", "1"},        {"e", "- 1"},     {"aoa", "1 - 2 3"},   {"ae", "1 2"},
        {"oo", "1 - 2"},  {"ee", "- 1 - 2"}, {"aeo", "1 2 3"}, {"eao", "- 1 2 - 3"},
    };
    for (const Case& c : cases) {
        auto document = forcedDocument(c.forces);
        std::string printed;
        // Page indexes count from 0, so 1 is added to give the numbers in the table. A blank is
        // written as "-" without looking at its index.
        for (const ZNRPrintedPage& page : ZNRPrintedPagesOfDocument(document.get()))
            printed += (printed.empty() ? "" : " ") +
                       (page.blank ? std::string("-") : std::to_string(page.pageIndex + 1));
        EXPECT_EQ(printed, c.printed) << c.forces;
    }
}

TEST(DocumentPrinting, AForcedPageIsPrintedBehindABlankPageOfItsPaperAndPageTokensCountIt) {
    ScratchFolder folder;
    auto document = forcedDocument("aoa");
    // The forced page gets a paper size of its own, so that the sizes in the PDF tell whose paper
    // the blank before it took.
    document->pageAtIndex(1)->setSize({420, 298});
    for (std::size_t i = 0; i < 3; ++i)
        addText(document->pageAtIndex(i), {i == 0   ? "First"
                                           : i == 1 ? "Second"
                                                    : "Third",
                                           " page ", ZNRDocumentMergeToken::pageNumberMergeToken(), " of ",
                                           ZNRDocumentMergeToken::numberOfPagesMergeToken()});
    std::string pdf = folder / "printed.pdf", error;
    ASSERT_EQ(ZNRPrintDocumentToPDFFile(document.get(), pdf, &error), ZNRMergePrinter::Result::printed)
        << error;

    // Three document pages give four printed ones. The second page would fall on printed page 2
    // but must be odd, so a blank goes before it, in its size and not in that of the first page.
    EXPECT_EQ(pdfPaperSizes(pdf),
              (std::vector<std::string>{"612 x 792", "420 x 298", "420 x 298", "612 x 792"}));
    EXPECT_NE(pdfPageText(pdf, 1).find("First page 1 of 4"), std::string::npos) << pdfPageText(pdf, 1);
    // The page counts as blank when its text holds only spaces, line ends and the form feed that
    // pdftotext puts after a page.
    EXPECT_EQ(pdfPageText(pdf, 2).find_first_not_of("\n\f "), std::string::npos)
        << "blank: " << pdfPageText(pdf, 2);
    EXPECT_NE(pdfPageText(pdf, 3).find("Second page 3 of 4"), std::string::npos) << pdfPageText(pdf, 3);
    EXPECT_NE(pdfPageText(pdf, 4).find("Third page 4 of 4"), std::string::npos) << pdfPageText(pdf, 4);
    // The document itself is not changed by printing.
    EXPECT_EQ(document->numberOfPages(), 3u);
}

TEST(DocumentPrinting, EveryPageIsMovedByThePrintingOffsetRightAndUp) {
    // The offset is a user default: kept in a home of this test's own, so
    // that no test printing beside it finds its pages moved.
    ScratchFolder folder;
    setenv("QUIVERA_HOME", folder.path().c_str(), 1);
    auto document = make<ZNRDocument>();
    addText(document->selectedPage(), {"Offsetmark"}, {100, 500});
    std::string straight = folder / "straight.pdf", moved = folder / "moved.pdf";
    // Printed before the offset is set, as the position to measure from. The same document is
    // printed again afterwards, so only the offset can account for a difference.
    ASSERT_EQ(ZNRPrintDocumentToPDFFile(document.get(), straight), ZNRMergePrinter::Result::printed);
    ZNRDocument::setPrintingOffsetDefault({30, 20});
    ASSERT_EQ(ZNRPrintDocumentToPDFFile(document.get(), moved), ZNRMergePrinter::Result::printed);

    // Half a point of tolerance leaves room for rounding in the PDF and in the boxes read from it.
    Point before = wordCorner(straight, "Offsetmark"), after = wordCorner(moved, "Offsetmark");
    EXPECT_NEAR(after.x - before.x, 30, 0.5);
    EXPECT_NEAR(after.y - before.y, -20, 0.5) << "up on the paper is toward its top edge";
}

TEST(DocumentPrinting, ADocumentWithoutPagesOrAPathThatCannotBeWrittenFailsWithoutAFile) {
    ScratchFolder folder;
    std::string error;
    // A null document has to come back as a failed result with a message.
    EXPECT_EQ(ZNRPrintDocumentToPDFFile(nullptr, folder / "none.pdf", &error),
              ZNRMergePrinter::Result::failed);
    EXPECT_FALSE(error.empty());
    auto document = make<ZNRDocument>();
    // The folder in this path was not made, and printing is not expected to make it: the call
    // fails, and the last check confirms that nothing stands at the path.
    EXPECT_EQ(ZNRPrintDocumentToPDFFile(document.get(), folder / "missing/folder/out.pdf", &error),
              ZNRMergePrinter::Result::failed);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "missing/folder/out.pdf"));
}
