// Print merge: a document printed once per record into one PDF file.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRMergePrinter.h"

#include "appkit/AttributedString.h"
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
    ZNRParagraphText* text = nullptr;
    std::size_t records = 0;
    std::size_t refuse = SIZE_MAX;
    std::vector<std::size_t> bound;
    bool unbound = false;
    std::size_t numberOfRecords() const override { return records; }
    bool bindRecord(std::size_t index, ZNRDocument*, std::string& reason) override {
        if (index == refuse) return reason = "the data source went away", false;
        bound.push_back(index);
        text->setAttributedString(AttributedString::with("Record " + std::to_string(index + 1)).get());
        return true;
    }
    void unbindRecords(ZNRDocument*) override { unbound = true; }
};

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
    std::string path = (std::filesystem::temp_directory_path() /
                        ("merge-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf"))
                           .string();

    MergeFixture() {
        text->setBounds({{72, 600}, {300, 40}});
        document->selectedPage()->addGraphic(text.get());
        document->addPage();
        source.text = text.get();
    }
    ~MergeFixture() override { std::filesystem::remove(path); }
};

} // namespace

TEST_F(MergeFixture, EveryRecordPrintsEveryPageInOrderWithProgress) {
    source.records = 3;
    std::vector<std::size_t> progress;
    ZNRMergePrinter printer(document.get(), &source);
    printer.setProgress([&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 3u);
        progress.push_back(done);
        return true;
    });
    UndoManager* undo = document->undoManager();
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
    source.refuse = 2;
    ZNRMergePrinter printer(document.get(), &source);
    EXPECT_EQ(printer.printToPDFFile(path), ZNRMergePrinter::Result::failed);
    EXPECT_EQ(printer.lastError(), "the data source went away");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(source.bound, (std::vector<std::size_t>{0, 1})) << "the merge stops at the refused record";
    EXPECT_TRUE(source.unbound);
}

TEST_F(MergeFixture, NothingToPrintOrNowhereToWriteIsAnError) {
    ZNRMergePrinter empty(document.get(), &source);
    EXPECT_EQ(empty.printToPDFFile(path), ZNRMergePrinter::Result::failed);
    EXPECT_FALSE(empty.lastError().empty());

    source.records = 1;
    ZNRMergePrinter unwritable(document.get(), &source);
    EXPECT_EQ(unwritable.printToPDFFile("/nonexistent-folder/merge.pdf"), ZNRMergePrinter::Result::failed);
    EXPECT_FALSE(unwritable.lastError().empty());
}


TEST_F(MergeFixture, CancellingStopsAfterTheCurrentRecordAndLeavesNoFile) {
    source.records = 5;
    std::filesystem::remove(path);
    ZNRMergePrinter printer(document.get(), &source);
    printer.setProgress([](std::size_t done, std::size_t) { return done < 2; });
    EXPECT_EQ(printer.printToPDFFile(path), ZNRMergePrinter::Result::cancelled);
    EXPECT_EQ(source.bound, (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(source.unbound);
    EXPECT_FALSE(std::filesystem::exists(path));

    // The same printer prints whole once nobody cancels.
    printer.setProgress({});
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
    EXPECT_EQ(testsupport::pdfPaperSizes(path), (std::vector<std::string>{"612 x 792", "420 x 298", "612 x 792", "420 x 298"}));
    // Each page is drawn placed on its own paper.
    auto pageText = [&](int page) { return testsupport::pdfPageText(path, page, false); };
    EXPECT_NE(pageText(3).find("Low on the page"), std::string::npos) << pageText(3);
    EXPECT_NE(pageText(4).find("Small page"), std::string::npos) << pageText(4);
}
