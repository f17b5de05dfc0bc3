// Print and Merge Print write PDF files: the save sheet, the pages in the
// file, Cancel on the progress panel leaving no file, and the alert that
// names a file that could not be written.
#include "Quivera/ControllerPrinting.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngineReporting/ZNRMergePrintParameters.h"
#include "appkit/Alert.h"
#include "appkit/Panel.h"
#include "appkit/SavePanel.h"
#include "appkit/TextField.h"
#include "appkit/WindowController.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/text/String.h"
#include "support/AppHarness.h"
#include "support/PdfTools.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ns;

namespace {

// Runs print and merge print on a three-page untitled document and looks at the files, sheets and
// panels that result. The fixture opens the document through the shared controller and keeps its
// window, where the save sheets and the alert are attached. Two tests go through the whole save
// sheet by way of the shared helper, while the cancel test starts a print job directly and the
// folder test only opens and dismisses the sheet. Output goes to a scratch folder, and the
// teardown closes the documents that are still open.
class DocumentPrinting : public testing::Test {
protected:
    void SetUp() override {
        // Merge Print reaches the reporting framework by name; a plug-in loads it in the program.
        ASSERT_TRUE(ZNRMergePrintParameters::classObject());
        document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
            ZNRDocument::defaultDocumentType(), true);
        ASSERT_TRUE(document);
        document->addPage();
        document->addPage();
        harness.runUntilIdle();
        window = document->mainDocumentWindowController()->window();
    }
    void TearDown() override {
        // The block registered in the cancel test captures the fixture, so it has to be gone
        // before the fixture is destroyed. In the other tests nothing is registered under this
        // observer.
        NotificationCenter::defaultCenter()->removeObserver(observer.get());
        // The local vector holds its own references, so closing a document can neither disturb the
        // loop nor free a document while it is being closed.
        std::vector<Ref<Document>> documents = ZNRDocumentController::sharedDocumentController()->documents();
        for (const auto& open : documents)
            open->close();
    }
    // The user sends the action, names the file in the save sheet and saves.
    void printThroughTheSaveSheet(const char* action, const std::string& name) {
        harness.app()->sendAction(SEL(action), document, nullptr);
        // The sheet is looked up on the document's window, since the action hands nothing back. A
        // failed assertion here leaves only this helper; the calling test goes on with its own
        // checks.
        auto* panel = dynamicCast<SavePanel>(window->attachedSheet());
        ASSERT_TRUE(panel) << "the save sheet";
        panel->setDirectory(folder.path());
        AppHarness::userSaves(panel, name);
        harness.runUntilIdle();
    }

    AppHarness harness;
    ScratchFolder folder;
    ZNRDocument* document = nullptr;
    Window* window = nullptr;
    // Serves only as an identity: the same object registers the progress watcher and later removes
    // it. Its text is just a label.
    Ref<String> observer = String::with("progress watcher");
};

TEST_F(DocumentPrinting, PrintAndMergePrintWriteTheDocumentsPagesToTheNamedFile) {
    for (const char* action : {"printDocument:", "printMergedDocument:"}) {
        SCOPED_TRACE(action);
        std::string name = std::string(action).substr(0, 5) + ".pdf";
        printThroughTheSaveSheet(action, name);
        EXPECT_FALSE(window->attachedSheet()) << "no alert";
        // Three pages are the one the untitled document opens with plus the two added in the
        // setup.
        EXPECT_EQ(testsupport::pdfPageCount(folder.path() + "/" + name), 3);
    }
}

TEST_F(DocumentPrinting, CancelOnTheProgressPanelLeavesNoFile) {
    // The user clicks Cancel as soon as the progress panel comes up.
    NotificationCenter::defaultCenter()->addObserver(
        observer.get(), NSWindowDidBecomeKeyNotification, nullptr, [this](Notification* notification) {
            auto* panel = dynamicCast<Panel>(notification->object());
            // Other windows becoming key post the same notification, so the title picks out the
            // progress panel. A window that is no panel casts to null and is passed over.
            if (panel && panel->title() == "Printing") harness.pressButton(panel, "Cancel");
        });
    for (auto kind : {QuiveraPDFPrintJob::Kind::print, QuiveraPDFPrintJob::Kind::mergePrint}) {
        std::string path = folder.path() + (kind == QuiveraPDFPrintJob::Kind::print ? "/print.pdf" : "/merge.pdf");
        Ref<QuiveraPDFPrintJob> job = QuiveraPDFPrintJob::beginPrinting(document, kind);
        ASSERT_TRUE(dynamicCast<SavePanel>(window->attachedSheet()));
        // The save sheet is dismissed here and the path given straight to the job below, so that
        // the outcome comes back as a return value that can be compared.
        harness.app()->endSheet(window->attachedSheet(), 0);
        EXPECT_EQ(job->printToPath(path), QuiveraPDFPrintJob::Outcome::cancelled);
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
        EXPECT_FALSE(job->progressPanel());
    }
}

TEST_F(DocumentPrinting, TheSaveSheetStartsInTheDocumentsFolderOrHomeForAnUnsavedOne) {
    const std::string letters = folder.path() + "/Letters";
    std::filesystem::create_directories(letters);
    struct Case {
        const char* name;
        std::string file, folder;
    } cases[] = {
        {"unsaved", "", homeDirectory()},
        {"saved", letters + "/Invitation.qvdoc", letters},
    };
    // Each case opens the sheet for both actions, giving four sheets in all, and the two traces
    // name the case and the action when a check fails.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        document->setFileName(each.file);
        for (const char* action : {"printDocument:", "printMergedDocument:"}) {
            SCOPED_TRACE(action);
            harness.app()->sendAction(SEL(action), document, nullptr);
            auto* panel = dynamicCast<SavePanel>(window->attachedSheet());
            ASSERT_TRUE(panel) << "the save sheet";
            // Comparing as paths goes element by element, so a doubled separator in one of the
            // strings makes no difference.
            EXPECT_EQ(std::filesystem::path(panel->directory()), std::filesystem::path(each.folder));
            // The sheet must be ended before the next round, which expects to find a fresh one on
            // the same window.
            harness.app()->endSheet(panel, 0);
            harness.runUntilIdle();
        }
    }
}

TEST_F(DocumentPrinting, AFileThatCannotBeWrittenIsNamedInAnAlert) {
    // A folder already sits under the name the PDF is to get, so the file cannot be created there
    // and the failure needs no change of permissions.
    std::filesystem::create_directories(folder.path() + "/Blocked.pdf");
    printThroughTheSaveSheet("printDocument:", "Blocked.pdf");
    auto* alert = window->attachedSheet();
    ASSERT_TRUE(alert) << "the alert";
    bool named = false;
    // Walks the alert's view tree with an explicit stack, so the path is found however deeply its
    // text field is nested. The full path must appear, not just the file name.
    std::vector<View*> views{alert->contentView()};
    while (!views.empty()) {
        View* view = views.back();
        views.pop_back();
        if (auto* text = dynamicCast<TextField>(view))
            named = named || text->stringValue().find(folder.path() + "/Blocked.pdf") != std::string::npos;
        for (const auto& subview : view->subviews())
            views.push_back(subview.get());
    }
    EXPECT_TRUE(named);
    // Ends the alert so that no sheet is left on the window when the teardown closes the document.
    harness.pressButton(alert, "OK");
}

} // namespace
