// File > Save: in place for a document read from a package, through the save
// panel for an untitled one and for a sample (whose own file is the
// application's), and a failure that loses nothing. Save As and Save To
// always ask where; only Save As moves the document there.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "appkit/TextField.h"
#include "support/AppHarness.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ns;

namespace {

// Sends the save actions by selector, as a menu would, and judges them by reading the written
// package back into a new document. The page count tells the versions apart: a new document has
// one page and the tests add another before saving, so 2 means the edit was written and 1 means
// the older package is untouched. A package that cannot be read counts as 0. Answers to panels and
// alerts are queued on the harness before the action that brings them up.
std::size_t pagesIn(const std::string& path) {
    Ref<ZNRDocument> reread = make<ZNRDocument>();
    return ZNRDocumentPackage::read(reread.get(), path, nullptr) ? reread->numberOfPages() : 0;
}

} // namespace

TEST(ZNRDocumentSaving, SavesInPlaceOrWhereTheUserChooses) {
    AppHarness harness;
    ScratchFolder folder;
    struct Case {
        const char* name;
        bool hasFile;
        bool sample;
        // The expected outcome: it decides whether an answer is queued and which path is checked
        // afterwards.
        bool asksWhere;
    } cases[] = {
        {"read from a package: in place", true, false, false},
        {"untitled: the save panel", false, false, true},
        {"a sample: the save panel, the sample untouched", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first five characters keep the rows' files apart in the shared folder: "read ",
        // "untit" and "a sam".
        std::string original = folder / (std::string(c.name).substr(0, 5) + ".qvdoc");
        Ref<ZNRDocument> document = make<ZNRDocument>();
        if (c.hasFile) {
            // Written before the page is added, so the file on disk holds one page while the
            // document has two.
            ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), original, nullptr));
            document->setFileName(original);
        }
        document->setIsSampleDocument(c.sample);
        document->addPage();
        // Marks the document as edited, so the later check shows that saving cleared the mark.
        document->noteChangeCount(DocumentChangeType::Done);
        std::string chosen = folder / (std::string(c.name).substr(0, 5) + " copy.qvdoc");
        if (c.asksWhere)
            harness.thenUser([&](Window* modal) {
                auto* panel = dynamicCast<SavePanel>(modal);
                // A failed ASSERT here leaves only this lambda, not the whole test.
                ASSERT_NE(panel, nullptr);
                panel->setDirectory(folder.path());
                AppHarness::userSaves(panel, std::filesystem::path(chosen).filename().string());
            });

        document->performSelector(SEL("saveDocument:"), nullptr);
        // An answer still queued would mean that the expected panel never came up.
        EXPECT_EQ(harness.answersLeft(), 0u);
        std::string written = c.asksWhere ? chosen : original;
        EXPECT_EQ(pagesIn(written), 2u);
        EXPECT_EQ(document->fileName(), written);
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_FALSE(document->isSampleDocument());
        // True only for the sample, whose own package must still have its single page.
        if (c.hasFile && c.asksWhere) {
            EXPECT_EQ(pagesIn(original), 1u);
        }
    }
}

TEST(ZNRDocumentSaving, AFailedSaveIsShownAndTheDocumentStaysEdited) {
    AppHarness harness;
    ScratchFolder folder;
    // A package inside a plain file cannot be written.
    std::string path = folder.write("plain", "x") + "/Unwritable.qvdoc";
    Ref<ZNRDocument> document = make<ZNRDocument>();
    document->setFileName(path);
    document->noteChangeCount(DocumentChangeType::Done);
    std::string title;
    harness.thenUser([&](Window* alert) {
        ASSERT_NE(alert, nullptr);
        // Kept in a variable outside the lambda, so the text can be compared after the alert has
        // been closed.
        title = AppHarness::fieldTextStartingWith(alert, "The ");
        harness.pressButton(alert, "OK");
    });
    document->performSelector(SEL("saveDocument:"), nullptr);
    // The message names only the last part of the path, with its extension, in curly quotes.
    EXPECT_EQ(title, "The document \u201cUnwritable.qvdoc\u201d could not be saved.");
    // The edit and the file name both survive the failure, so the unsaved work is still marked as
    // such.
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(document->fileName(), path);
}

TEST(ZNRDocumentSaving, SaveAsMovesTheDocumentSaveToWritesACopyAndACancelChangesNothing) {
    AppHarness harness;
    ScratchFolder folder;
    std::string original = folder / "Plan.qvdoc";
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), original, nullptr));
    // Put straight into the package on disk and not through the document, so a copy has it only if
    // saving carries over the files of the package the document came from.
    folder.write("Plan.qvdoc/Resources/logo.png", "picture");
    document->setFileName(original);
    document->addPage();
    document->noteChangeCount(DocumentChangeType::Done);
    auto savesAs = [&](const std::string& name) {
        // The name is captured by value because the lambda runs after savesAs has returned, when
        // its parameter is gone.
        harness.thenUser([&, name](Window* modal) {
            auto* panel = dynamicCast<SavePanel>(modal);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->directory(), folder.path()) << "the panel opens beside the document";
            // Holds for the second panel too, since neither Save To nor the cancelled Save As has
            // changed the document's name by then.
            EXPECT_EQ(panel->nameFieldStringValue(), "Plan");
            AppHarness::userSaves(panel, name);
        });
    };

    savesAs("Copy");
    document->performSelector(SEL("saveDocumentTo:"), nullptr);
    EXPECT_EQ(pagesIn(folder / "Copy.qvdoc"), 2u);
    EXPECT_TRUE(std::filesystem::exists(folder / "Copy.qvdoc/Resources/logo.png")) << "its resource files go with it";
    EXPECT_EQ(document->fileName(), original) << "Save To leaves the document where it was";
    // Still edited, because the document's own package lacks the added page; only the copy has it.
    EXPECT_TRUE(document->isDocumentEdited());

    harness.thenUserCancels();
    document->performSelector(SEL("saveDocumentAs:"), nullptr);
    EXPECT_EQ(document->fileName(), original);
    EXPECT_TRUE(document->isDocumentEdited());

    savesAs("Plan 2");
    document->performSelector(SEL("saveDocumentAs:"), nullptr);
    EXPECT_EQ(harness.answersLeft(), 0u);
    EXPECT_EQ(document->fileName(), folder / "Plan 2.qvdoc");
    EXPECT_EQ(pagesIn(folder / "Plan 2.qvdoc"), 2u);
    EXPECT_TRUE(std::filesystem::exists(folder / "Plan 2.qvdoc/Resources/logo.png"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(pagesIn(original), 1u) << "the package it came from is left as it was";
}
