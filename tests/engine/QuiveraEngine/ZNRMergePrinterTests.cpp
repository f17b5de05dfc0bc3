// Print merge: a document printed once per record into one PDF file.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/printing/ZNRMergePrinter.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergePhotos.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/ZNREngineConstants.h"

#include "appkit/AttributedString.h"
#include "appkit/BezierPath.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runloop/UndoManager.h"

#include <filesystem>
#include <fstream>
#include "support/PdfTools.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>

using namespace ns;

namespace {

// Puts "Record n" into one text graphic; can refuse a record.
struct NameSource : ZNRMergeRecordSource {
    // Borrowed, not owned. It has to be set before bindRecord runs, which dereferences it; the
    // fixture's constructor does so.
    ZNRParagraphText* text = nullptr;
    std::size_t records = 0;
    // SIZE_MAX matches no index a merge reaches, so by default no record is refused.
    std::size_t refuse = SIZE_MAX;
    // Holds the accepted indexes in the order they were bound; a refused index never gets here
    // because bindRecord returns first.
    std::vector<std::size_t> bound;
    bool unbound = false;
    std::size_t numberOfRecords() const override { return records; }
    bool bindRecord(std::size_t index, ZNRDocument*, std::string& reason) override {
        // The comma operator stores the reason and then yields false, so the refusal and its
        // explanation leave in one statement.
        if (index == refuse) return reason = "the data source went away", false;
        bound.push_back(index);
        // Indexes count from 0 and the printed text from 1, so index 0 prints "Record 1". The
        // change goes through the graphic's ordinary setter, which is why a test below checks that
        // no undo step remains.
        text->setAttributedString(AttributedString::with("Record " + std::to_string(index + 1)).get());
        return true;
    }
    void unbindRecords(ZNRDocument*) override { unbound = true; }
};

// Binds each record's photo (bytes) through the page set the image graphics read.
struct PhotoSource : ZNRMergeRecordSource {
    std::vector<Ref<Data>> photos;
    std::size_t numberOfRecords() const override { return photos.size(); }
    bool bindRecord(std::size_t index, ZNRDocument* document, std::string&) override {
        auto record = make<MutableDictionary>();
        record->setObjectForKey(photos[index].get(), "photo");
        // The record is not handed to the graphics directly. It is wrapped in a page set that
        // becomes the document's current one, and image graphics with a token for the key "photo"
        // find their bytes there.
        ZNRMergePageSet::setCurrentPageSetForDocument(document, ZNRMergePageSet::pageSet(document, index, record.get()).get());
        return true;
    }
    // Passing null takes the last record's page set away again, so the document no longer shows a
    // record's values after the merge.
    void unbindRecords(ZNRDocument* document) override { ZNRMergePageSet::setCurrentPageSetForDocument(document, nullptr); }
};

// Counts page objects by searching the raw bytes of the PDF. The last character class keeps "/Type
// /Pages", the node of the page tree, out of the count. This works only while the page
// dictionaries are written uncompressed and with exactly this spacing.
int pdfPageCount(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    std::regex page("/Type /Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), page), std::sregex_iterator()));
}

struct MergeFixture : ::testing::Test {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    Ref<ZNRParagraphText> text = make<ZNRParagraphText>();
    NameSource source;
    // The process id and the test's name make the path unique, so tests running side by side do
    // not overwrite each other's file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("merge-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf"))
                           .string();

    // Gives the document two pages, with the record text on the first and nothing on the second. A
    // merge of n records therefore prints 2 * n pages, which is where the page counts below come
    // from.
    MergeFixture() {
        text->setBounds({{72, 600}, {300, 40}});
        document->selectedPage()->addGraphic(text.get());
        document->addPage();
        source.text = text.get();
    }
    // Removing a path that does not exist is no error, so this also suits the tests that end
    // without a file.
    ~MergeFixture() override { std::filesystem::remove(path); }
};

TEST_F(MergeFixture, EveryRecordPrintsEveryPageInOrderWithProgress) {
    source.records = 3;
    std::vector<std::size_t> progress;
    ZNRMergePrinter printer(document.get(), &source);
    // The callback gets the number of records finished, starting at 1, and its return value
    // decides whether the merge goes on.
    printer.setProgress([&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 3u);
        progress.push_back(done);
        return true;
    });
    UndoManager* undo = document->undoManager();
    // Taken before the merge as the reference value, since building the fixture may itself have
    // left something to undo.
    bool couldUndo = undo->canUndo();
    ASSERT_EQ(printer.printToPDFFile(path), ZNRMergePrinter::Result::printed) << printer.lastError();
    EXPECT_EQ(printer.pagesPrinted(), 6u);
    EXPECT_EQ(pdfPageCount(path), 6);
    EXPECT_EQ(source.bound, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_TRUE(source.unbound);
    EXPECT_EQ(undo->canUndo(), couldUndo) << "binding records leaves no undo steps";
}

TEST_F(MergeFixture, ARefusedRecordFailsTheMergeAndLeavesNoFile) {
    source.records = 4;
    // Index 2 is the third of four records: 0 and 1 are bound, 2 is refused and 3 is never tried.
    // The records are still unbound after the failure.
    source.refuse = 2;
    ZNRMergePrinter printer(document.get(), &source);
    EXPECT_EQ(printer.printToPDFFile(path), ZNRMergePrinter::Result::failed);
    EXPECT_EQ(printer.lastError(), "the data source went away");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(source.bound, (std::vector<std::size_t>{0, 1})) << "the merge stops at the refused record";
    EXPECT_TRUE(source.unbound);
}

TEST_F(MergeFixture, NothingToPrintOrNowhereToWriteIsAnError) {
    // The source still has zero records here, so this merge fails for lack of anything to print,
    // although the path is fine.
    ZNRMergePrinter empty(document.get(), &source);
    EXPECT_EQ(empty.printToPDFFile(path), ZNRMergePrinter::Result::failed);
    EXPECT_FALSE(empty.lastError().empty());

    source.records = 1;
    ZNRMergePrinter unwritable(document.get(), &source);
    // The folder does not exist, so the file cannot be created even though there is a record to
    // print.
    EXPECT_EQ(unwritable.printToPDFFile("/nonexistent-folder/merge.pdf"), ZNRMergePrinter::Result::failed);
    EXPECT_FALSE(unwritable.lastError().empty());
}


TEST_F(MergeFixture, CancellingStopsAfterTheCurrentRecordAndLeavesNoFile) {
    source.records = 5;
    std::filesystem::remove(path);
    ZNRMergePrinter printer(document.get(), &source);
    // Returns true after the first record and false after the second, so indexes 0 and 1 are bound
    // and the third record is never started.
    printer.setProgress([](std::size_t done, std::size_t) { return done < 2; });
    EXPECT_EQ(printer.printToPDFFile(path), ZNRMergePrinter::Result::cancelled);
    EXPECT_EQ(source.bound, (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(source.unbound);
    EXPECT_FALSE(std::filesystem::exists(path));

    // The same printer prints whole once nobody cancels.
    printer.setProgress({});
    // Five records over two pages give 10 pages, which shows that the earlier cancellation left no
    // partial count or stop flag behind in the printer.
    EXPECT_EQ(printer.printToPDFFile(path), ZNRMergePrinter::Result::printed) << printer.lastError();
    EXPECT_EQ(pdfPageCount(path), 10);
}

TEST_F(MergeFixture, EveryMergedPageKeepsItsOwnPaperSize) {
    document->pageAtIndex(0)->setSize({612, 792});
    document->pageAtIndex(1)->setSize({420, 298});
    auto low = make<ZNRParagraphText>();
    low->setAttributedString(AttributedString::with("Low on the page").get());
    low->setOrigin({72, 20});
    document->pageAtIndex(0)->addGraphic(low.get());
    auto small = make<ZNRParagraphText>();
    small->setAttributedString(AttributedString::with("Small page").get());
    small->setOrigin({20, 250});
    document->pageAtIndex(1)->addGraphic(small.get());
    source.records = 2;
    ZNRMergePrinter printer(document.get(), &source);
    ASSERT_EQ(printer.printToPDFFile(path), ZNRMergePrinter::Result::printed) << printer.lastError();
    // The sizes alternate because the merge prints all pages of one record before it starts the
    // next.
    EXPECT_EQ(testsupport::pdfPaperSizes(path), (std::vector<std::string>{"612 x 792", "420 x 298", "612 x 792", "420 x 298"}));
    // Each page is drawn placed on its own paper.
    auto pageText = [&](int page) { return testsupport::pdfPageText(path, page, false); };
    // Page numbers count from 1 here, so 3 and 4 are the two pages of the second record. Checking
    // those shows that placement still holds after the paper size has changed and changed back.
    EXPECT_NE(pageText(3).find("Low on the page"), std::string::npos) << pageText(3);
    EXPECT_NE(pageText(4).find("Small page"), std::string::npos) << pageText(4);
}

// One logo on most records and a damaged photo on one, over two pages that
// each show the record's photo: the logo is decoded once for the whole merge
// and the damaged photo once, and the damaged one is reported to the person
// (a document message) and in the merge's refusals, once, naming its record.
TEST_F(MergeFixture, RecordPhotosAreDecodedOncePerMergeAndARefusedOneIsReported) {
    // The key "photo" has to match the one PhotoSource stores in its records, or the graphics
    // would find no picture.
    auto token = ZNRMergeToken::mergeToken("Customer", "photo", ZNRValueClassNameImage);
    std::vector<Ref<ZNRImageGraphic>> images;
    for (const auto& page : document->pages()) {
        auto image = make<ZNRImageGraphic>();
        images.push_back(image);
        image->setBounds({{50, 50}, {100, 50}});
        image->setImageToken(token.get());
        page->addGraphic(image.get());
    }
    // Draws a tiny red picture so that the logo consists of real PNG bytes. Saving and restoring
    // the graphics state around it puts the previous context back for later drawing.
    auto red = GraphicsContext::contextWithPixelSize(4, 2);
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(red.get());
    Color::redColor()->setFill();
    BezierPath::fillRect({{0, 0}, {4, 2}});
    GraphicsContext::restoreGraphicsState();
    Ref<Data> logo = red->bitmapImageRep()->representationUsingType(PNGFileType);
    // Starts with the 8 byte PNG signature and goes on with 14 bytes of plain text, so it looks
    // like a picture by its head but cannot be decoded. The 22 bytes in the expected message are
    // this 8 + 14.
    Ref<Data> damaged = Data::with(std::string_view("\x89PNG\r\n\x1a\n not a picture"));
    PhotoSource photos;
    // Equal bytes in distinct objects, as each record's fetch gives them.
    for (const Ref<Data>& photo : {logo, logo, damaged, logo, damaged})
        photos.photos.push_back(Data::with(photo->span()));

    std::vector<std::string> messages;
    auto observer = make<Object>();
    // Listens to this document only. The block keeps a reference to the local messages vector, so
    // the observer has to be removed before that vector goes out of scope.
    NotificationCenter::defaultCenter()->addObserver(
        observer.get(), ZNRDocumentMessageNotification, document.get(),
        [&](Notification* note) { messages.push_back(note->userInfo()->objectForKey(ZNRDocumentMessageKey)->description()); });
    for (int merge = 0; merge < 2; ++merge) {
        SCOPED_TRACE(merge == 0 ? "first merge" : "the same merge again");
        messages.clear();
        ZNRMergePrinter printer(document.get(), &photos);
        ASSERT_EQ(printer.printToPDFFile(path), ZNRMergePrinter::Result::printed) << printer.lastError();
        EXPECT_EQ(printer.pagesPrinted(), 10u);
        // The damaged bytes belong to records 3 and 5 and appear on two pages each, four places in
        // all, yet there is one refusal. It names record 3, the first to show them.
        ASSERT_EQ(printer.refusedImages().size(), 1u);
        EXPECT_EQ(printer.refusedImages()[0],
                  "The photo of record 3 cannot be shown: its 22 bytes are no image this program can read.");
        EXPECT_EQ(messages, printer.refusedImages());
        // One decoding for the logo and one for the damaged bytes. The second pass expects 2 as
        // well, so the number does not add up from merge to merge.
        EXPECT_EQ(ZNRMergePhotos::decodings(), 2u);
    }
    NotificationCenter::defaultCenter()->removeObserver(observer.get());

    // Outside a merge, redraws of a record's page decode its photo once.
    ZNRMergePhotos::forget();
    // The path merely fills the reason parameter, which PhotoSource leaves alone, so the fixture
    // still removes the right file afterwards.
    photos.bindRecord(0, document.get(), path);
    auto screen = GraphicsContext::contextWithPixelSize(200, 200);
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(screen.get());
    // Three rounds over two graphics are six draws of the same photo, against the single decoding
    // expected below.
    for (int draw = 0; draw < 3; ++draw)
        for (const auto& image : images) image->draw();
    GraphicsContext::restoreGraphicsState();
    photos.unbindRecords(document.get());
    EXPECT_EQ(ZNRMergePhotos::decodings(), 1u);
}

} // namespace
