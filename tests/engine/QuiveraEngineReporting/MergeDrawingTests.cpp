// Print merge of a report: each printed page shows the values of its own
// record where the text holds tokens.
#include "QuiveraEngineReporting/ZNRDocument+ZNRPrintMerge.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRMergePrinter.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeRunRecordSource.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/ParagraphStyle.h"
#include "foundation/text/String.h"
#include "support/ScratchFolder.h"

#include "QuiveraEngine/tokens/ZNRMergeTokenText.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

// Merges small in-memory documents and checks the outcome three ways: text read back from PDF
// pages, pixels of a page view drawn off screen, and the bounds a text box reports for a given
// text. The printing tests build a document, place token text on its pages, print one copy of
// those pages per record and search each page's text. The page set bound to a document is state
// that drawing depends on, so it has to be cleared once a merge or a draw is over. Several tests
// also look at the graphic afterwards, because merging must leave the document itself as it was.
ns::Ref<ns::Object> drawingCustomer(const char* name) {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with(name).get(), "name");
    return record;
}

// A text box on `page` of text pieces and tokens, not sized to its template
// (the values would not fit).
ZNRParagraphText* addText(ZNRPage* page, const std::vector<ZNRMergeTokenTextPiece>& pieces) {
    auto text = ZNRMergeTokenText(pieces);
    auto graphic = ns::make<ZNRParagraphText>();
    graphic->setAttributedString(text.get());
    graphic->setAutosizeToText(false);
    graphic->setBounds({{72, 600}, {400, 40}});
    page->addGraphic(graphic.get());
    // The local reference ends here, so the plain pointer relies on the page holding the graphic.
    // Use it only while the document is alive.
    return graphic.get();
}

ns::Ref<ZNRDocument> customerDocument() {
    auto document = ns::make<ZNRDocument>();
    auto group = ZNRInMemoryReportGroup::reportGroup("Customers", "Customer");
    group->setIsMaster(true);
    // Neither name contains the other, so a search for one cannot be satisfied by the other's
    // page.
    group->setObjectArray({drawingCustomer("Annabel"), drawingCustomer("Bartholomew")});
    ZNRDocumentAddReportGroup(document.get(), group.get());
    return document;
}

std::string printMerged(ZNRDocument* document, const ScratchFolder& folder) {
    auto run = ZNRDocumentMergeRunWithParameters(document, nullptr);
    ZNRMergeRunRecordSource source(run.get());
    ZNRMergePrinter printer(document, &source);
    std::string pdf = folder / "merged.pdf";
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void.
    // After a failed print the path is still returned and the callers' text checks run on.
    EXPECT_EQ(printer.printToPDFFile(pdf), ZNRMergePrinter::Result::printed) << printer.lastError();
    return pdf;
}

} // namespace

TEST(MergeDrawing, EachPrintedPageShowsItsRecordsValuesInPlaceOfTokens) {
    ScratchFolder folder;
    auto document = customerDocument();
    auto* graphic = addText(
        document->selectedPage(),
        {"Dear ", ZNRMergeToken::mergeToken("Customer", "name", ZNRValueClassNameString), ", welcome"});
    std::string pdf = printMerged(document.get(), folder);
    // PDF pages count from 1 and follow the order of the records, so page 1 belongs to Annabel.
    auto first = testsupport::pdfPageText(pdf, 1);
    auto second = testsupport::pdfPageText(pdf, 2);
    EXPECT_NE(first.find("Dear Annabel, welcome"), std::string::npos) << first;
    EXPECT_EQ(first.find("Bartholomew"), std::string::npos) << first;
    EXPECT_NE(second.find("Dear Bartholomew, welcome"), std::string::npos) << second;
    EXPECT_EQ(second.find("Annabel"), std::string::npos) << second;
    EXPECT_EQ(ZNRMergePageSet::currentPageSetForDocument(document.get()), nullptr)
        << "the merge unbinds at its end";
    EXPECT_EQ(graphic->attributedString()->string().find("Annabel"), std::string::npos)
        << "the document keeps its tokens";
}

TEST(MergeDrawing, PageNumberTokensShowThePagePrintedWithinEachCopy) {
    ScratchFolder folder;
    auto document = customerDocument();
    document->addPage();
    for (auto& page : document->pages())
        addText(page.get(), {"Page ", ZNRDocumentMergeToken::pageNumberMergeToken(), " of ",
                             ZNRDocumentMergeToken::numberOfPagesMergeToken(), ", copy ",
                             ZNRDocumentMergeToken::pageSetNumberMergeToken()});
    std::string pdf = printMerged(document.get(), folder);
    // Two pages for each of two records make four printed pages. Page number and total restart
    // with each copy, so the third printed page reads "Page 1 of 2, copy 2".
    const char* expected[] = {"Page 1 of 2, copy 1", "Page 2 of 2, copy 1", "Page 1 of 2, copy 2",
                              "Page 2 of 2, copy 2"};
    for (int page = 1; page <= 4; ++page) {
        auto text = testsupport::pdfPageText(pdf, page);
        EXPECT_NE(text.find(expected[page - 1]), std::string::npos) << "page " << page << ": " << text;
    }
}

TEST(MergeDrawing, EachCopyKeepsItsForcedPageOnItsSideAndCountsTheBlankPage) {
    // Every copy starts on a front side: page numbers and sides count within
    // the copy, so the second copy's page 2 is forced behind a blank too.
    ScratchFolder folder;
    auto document = customerDocument();
    // The second page would fall on side 2, which is even, so a blank takes that side and the page
    // moves to side 3. The blank counts, which makes the total 3.
    document->addPage()->setPageForceType(ZNRPageForceOdd);
    for (auto& page : document->pages())
        addText(page.get(), {"Page ", ZNRDocumentMergeToken::pageNumberMergeToken(), " of ",
                             ZNRDocumentMergeToken::numberOfPagesMergeToken(), ", copy ",
                             ZNRDocumentMergeToken::pageSetNumberMergeToken()});
    std::string pdf = printMerged(document.get(), folder);
    // A null entry stands for a blank side. Every text box starts with "Page", so the absence of
    // that word shows that none was drawn there.
    const char* expected[] = {"Page 1 of 3, copy 1", nullptr, "Page 3 of 3, copy 1",
                              "Page 1 of 3, copy 2", nullptr, "Page 3 of 3, copy 2"};
    for (int page = 1; page <= 6; ++page) {
        auto text = testsupport::pdfPageText(pdf, page);
        if (expected[page - 1])
            EXPECT_NE(text.find(expected[page - 1]), std::string::npos) << "page " << page << ": " << text;
        else
            EXPECT_EQ(text.find("Page"), std::string::npos) << "page " << page << " is blank: " << text;
    }
    // Three sides for each of two copies. If sides ran on through the whole job, the second copy
    // would start on side 4, its forced page would land on side 5 without a blank, and the count
    // would be 5.
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 6);
}

TEST(MergeDrawing, TheDocumentsMergeFollowsItsParametersAndTheirProgressCanCancelIt) {
    ScratchFolder folder;
    auto document = customerDocument();
    // The cast is unchecked and holds because customerDocument() makes an in-memory group the
    // master.
    auto* master = static_cast<ZNRInMemoryReportGroup*>(ZNRDocumentMasterReportGroup(document.get()));
    master->setObjectArray(
        {drawingCustomer("Annabel"), drawingCustomer("Bartholomew"), drawingCustomer("Cecilia")});
    addText(document->selectedPage(),
            {"Dear ", ZNRMergeToken::mergeToken("Customer", "name", ZNRValueClassNameString)});
    auto parameters = ZNRMergePrintParameters::parameters();
    // Records count from 1, so 2 skips Annabel and leaves two of the three to print.
    parameters->setFirstRecord(2);
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    // Returning true lets the merge go on. The handler captures the list by reference, so the list
    // must outlive the print call.
    parameters->setProgressHandler([&](std::size_t done, std::size_t total) {
        progress.emplace_back(done, total);
        return true;
    });
    std::string pdf = folder / "range.pdf", error;
    ASSERT_EQ(ZNRDocumentPrintMergedWithParametersToPath(document.get(), parameters.get(), pdf, &error),
              ZNRMergePrinter::Result::printed)
        << error;
    EXPECT_NE(testsupport::pdfPageText(pdf, 1).find("Dear Bartholomew"), std::string::npos);
    EXPECT_NE(testsupport::pdfPageText(pdf, 2).find("Dear Cecilia"), std::string::npos);
    // One report per record printed, with the total counting the chosen range: 2, not the 3
    // records in the group.
    EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 2}, {2, 2}}));

    parameters->setFirstRecord(1);
    // The first report carries done = 1, for which done < 1 is false, so the merge is cancelled
    // with two of its three records still to come.
    parameters->setProgressHandler([](std::size_t done, std::size_t) { return done < 1; });
    std::string cancelled = folder / "cancelled.pdf";
    EXPECT_EQ(ZNRDocumentPrintMergedWithParametersToPath(document.get(), parameters.get(), cancelled, &error),
              ZNRMergePrinter::Result::cancelled);
    EXPECT_TRUE(error.empty()) << "a cancel is no failure: " << error;
    // A cancelled merge leaves no partial file at its path, and the check below shows that it
    // unbinds its page set just as a finished one does.
    EXPECT_FALSE(std::filesystem::exists(cancelled));
    EXPECT_EQ(ZNRMergePageSet::currentPageSetForDocument(document.get()), nullptr);
}

TEST(MergeDrawing, AnAutosizingBoxGrowsForALongerValueOnItsPageOnly) {
    ScratchFolder folder;
    auto document = customerDocument();
    auto* master = static_cast<ZNRInMemoryReportGroup*>(ZNRDocumentMasterReportGroup(document.get()));
    master->setObjectArray({drawingCustomer("Bartholomew Longfellow-Smithson")});
    auto* graphic = addText(document->selectedPage(),
                            {ZNRMergeToken::mergeToken("Customer", "name", ZNRValueClassNameString)});
    graphic->setAutosizeToText(true);
    // Taken after autosizing is switched back on, so that the comparison at the end is with the
    // box fitted to the token text and not with the fixed 400 by 40 one.
    const ns::Rect placeholder = graphic->bounds();
    std::string pdf = printMerged(document.get(), folder);
    EXPECT_NE(testsupport::pdfPageText(pdf, 1).find("Bartholomew Longfellow-Smithson"), std::string::npos)
        << testsupport::pdfPageText(pdf, 1);
    EXPECT_EQ(graphic->bounds(), placeholder) << "the document keeps its box";
}

TEST(MergeDrawing, AGrowingBoxFillsTheRoomItGrewToOnItsPageOnly) {
    auto document = ns::make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    page->setSize({400, 100});
    auto* graphic = addText(page, {ZNRMergeToken::mergeToken("Customer", "name", ZNRValueClassNameString)});
    graphic->setAutosizeToText(true);
    // addText() places the box at y = 600, far above this page's height of 100, so it is moved to
    // where the view can draw it. The fitted size is kept.
    graphic->setBounds({{10, 40}, graphic->bounds().size});
    auto blue = ns::Color::colorWithCalibratedRed(0, 0, 1, 1);
    graphic->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(blue.get())});
    const ns::Rect placeholder = graphic->bounds();

    // Capitals only: the line's descent below them stays clear of glyphs.
    auto set = ZNRMergePageSet::pageSet(document.get(), 0,
                                        drawingCustomer("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM").get());
    // Works out the size the box should take from the bound text alone, without drawing, so that
    // the pixel checks know where to look.
    const ns::Rect grown =
        graphic->boundsForText(set->attributedStringByBindingTokens(graphic->attributedString()).get());
    // The two right edges must lie well apart for a column halfway between them to be clear of
    // both, and the grown box must end within the page for that column to be drawn at all.
    ASSERT_GT(grown.size.width, placeholder.size.width + 20);
    ASSERT_LT(ns::MaxX(grown), 400.0f);

    auto view = ZNRPageView::pageViewWithPage(page);
    // Binds the given page set, or none, draws the page into a fresh context and clears the
    // binding before returning. Both draws use the same kind of context, so the page set is the
    // only difference between them.
    auto draw = [&](ZNRMergePageSet* bound) {
        ZNRMergePageSet::setCurrentPageSetForDocument(document.get(), bound);
        auto context = ns::GraphicsContext::contextWithPixelSize(400, 100);
        context->setDrawingToScreen(false);
        ns::GraphicsContext::saveGraphicsState();
        ns::GraphicsContext::setCurrentContext(context.get());
        view->drawRect(view->bounds());
        ns::GraphicsContext::restoreGraphicsState();
        ZNRMergePageSet::setCurrentPageSetForDocument(document.get(), nullptr);
        return context;
    };
    using Pixel = std::array<std::uint8_t, 4>;
    // Pixels are compared exactly, so the sampled point has to avoid glyphs and partly covered
    // edges.
    const Pixel filled{0, 0, 255, 255}, paper{255, 255, 255, 255};
    // Past the placeholder's right edge, one point above the box's bottom.
    const int x = static_cast<int>((ns::MaxX(placeholder) + ns::MaxX(grown)) / 2);
    // Pixel rows count down from the top while page coordinates count up from the bottom. On this
    // page of 100 rows, a box whose bottom is at y = 40 is sampled at row 99 - 41 = 58.
    const int row = 99 - static_cast<int>(grown.origin.y + 1);
    EXPECT_EQ(draw(set.get())->pixelAt(x, row), filled) << "the fill grows with the value";
    EXPECT_EQ(draw(nullptr)->pixelAt(x, row), paper) << "on screen the box keeps its size";
    EXPECT_EQ(graphic->bounds(), placeholder);
}

TEST(MergeDrawing, AGrowingBoxKeepsTheEdgesItsTextPositionAndAlignmentHold) {
    using ns::TextAlignment;
    // Pairs a text position and alignment with the edges that must not move when the box grows.
    // The position governs the vertical edge and the alignment the horizontal one.
    struct Case {
        int position;
        TextAlignment alignment;
        // Which edge stays: -1 low (left, bottom), 0 centre, 1 high (right, top).
        int keptX, keptY;
    };
    const Case cases[] = {
        {ZNRTextPositionTop, TextAlignment::Left, -1, 1},
        {ZNRTextPositionBottom, TextAlignment::Right, 1, -1},
        {ZNRTextPositionMiddle, TextAlignment::Center, 0, 0},
    };
    // Longer than "Name" and broken over two lines, so that both width and height have to grow and
    // each axis is really tested.
    auto longer = ns::AttributedString::with("A value much longer than its placeholder\nover two lines");
    for (const auto& c : cases) {
        auto graphic = ns::make<ZNRParagraphText>();
        graphic->setAttributedString(ns::AttributedString::with("Name").get());
        graphic->setTextPosition(c.position);
        graphic->setTextAlignment(static_cast<int>(c.alignment));
        // Moved only after text, position and alignment are set, keeping whatever size the box has
        // by then. The box read next is the reference for every check in this round.
        graphic->setBounds({{100, 500}, graphic->bounds().size});
        const ns::Rect box = graphic->bounds();
        const ns::Rect grown = graphic->boundsForText(longer.get());
        EXPECT_GT(grown.size.width, box.size.width);
        EXPECT_GT(grown.size.height, box.size.height);
        // Picks the coordinate that should stay put. For low 100 and size 40 it gives 100 when
        // kept is -1, 120 when it is 0 and 140 when it is 1.
        auto edge = [](float low, float size, int kept) {
            return kept < 0 ? low : kept > 0 ? low + size : low + size / 2;
        };
        EXPECT_FLOAT_EQ(edge(grown.origin.x, grown.size.width, c.keptX),
                        edge(box.origin.x, box.size.width, c.keptX))
            << "position " << c.position;
        EXPECT_FLOAT_EQ(edge(grown.origin.y, grown.size.height, c.keptY),
                        edge(box.origin.y, box.size.height, c.keptY))
            << "position " << c.position;
        // Equality with the whole box also shows that the earlier call for the longer text only
        // reported bounds and did not change the graphic.
        EXPECT_EQ(graphic->boundsForText(ns::AttributedString::with("N").get()), box)
            << "a shorter value never shrinks it";
    }
    // With autosizing off the text has no say: the same long text that grew the boxes above must
    // still give 10 by 10.
    auto fixed = ns::make<ZNRParagraphText>();
    fixed->setAutosizeToText(false);
    fixed->setBounds({{0, 0}, {10, 10}});
    EXPECT_EQ(fixed->boundsForText(longer.get()), fixed->bounds());
}
