// Print merge: a document printed once per record into one PDF file.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRMergePrinter.h"

#include "appkit/AttributedString.h"
#include "foundation/runloop/UndoManager.h"

#include <filesystem>
#include <fstream>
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
    });
    UndoManager* undo = document->undoManager();
    bool couldUndo = undo->canUndo();
    ASSERT_TRUE(printer.printToPDFFile(path)) << printer.lastError();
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
    EXPECT_FALSE(printer.printToPDFFile(path));
    EXPECT_EQ(printer.lastError(), "the data source went away");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(source.unbound);
}

TEST_F(MergeFixture, NothingToPrintOrNowhereToWriteIsAnError) {
    ZNRMergePrinter empty(document.get(), &source);
    EXPECT_FALSE(empty.printToPDFFile(path));
    EXPECT_FALSE(empty.lastError().empty());

    source.records = 1;
    ZNRMergePrinter unwritable(document.get(), &source);
    EXPECT_FALSE(unwritable.printToPDFFile("/nonexistent-folder/merge.pdf"));
    EXPECT_FALSE(unwritable.lastError().empty());
}
