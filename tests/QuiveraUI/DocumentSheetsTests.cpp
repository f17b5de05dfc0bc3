// The document window's paper-size and export-graphics sheets: the ratio
// found for a paper size, sides computed under a fixed ratio, refused sizes,
// the document taking the size on OK; what the export sheet offers, what it
// exports and where to.
#include "QuiveraUI/documents/sheets/KLTCustomPaperSize.h"
#include "QuiveraUI/documents/sheets/KLTCustomPaperSizeView.h"
#include "QuiveraUI/documents/sheets/QVExportGraphicsPanel.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Button.h"
#include "appkit/Matrix.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/PopUpButton.h"
#include "appkit/PrintInfo.h"
#include "appkit/Slider.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Data.h"
#include "support/AppHarness.h"
#include "support/PdfTools.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ns;

namespace {

// The paper-size controls inside a sheet window.
KLTCustomPaperSizeView* paperSizeViewIn(View* view) {
    // The search is depth first and includes the view itself; the first match ends it, and null
    // means there was none.
    if (auto* found = dynamicCast<KLTCustomPaperSizeView>(view)) return found;
    for (const auto& subview : view->subviews())
        if (auto* found = paperSizeViewIn(subview.get())) return found;
    return nullptr;
}

class DocumentSheets : public testing::Test {
protected:
    void SetUp() override {
        document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
            ZNRDocument::defaultDocumentType(), true);
        ASSERT_TRUE(document);
        // Lets pending events run before a test attaches a sheet to the new window.
        harness.runUntilIdle();
        controller = dynamicCast<ZNRDocumentWindowController>(document->windowControllers().front().get());
        ASSERT_TRUE(controller);
    }
    void TearDown() override {
        // Closing a document takes it off the controller's list, so the loop walks a copy, whose
        // references also keep each document alive while it closes.
        std::vector<Ref<Document>> documents = ZNRDocumentController::sharedDocumentController()->documents();
        for (const auto& open : documents)
            open->close();
    }
    // The paper-size sheet running on the window for a paper of `size`.
    Ref<KLTCustomPaperSize> paperSheet(Size size) {
        Ref<KLTCustomPaperSize> sheet = KLTCustomPaperSize::customPaperSizeWithDocument(document);
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded here and callers assert on the returned sheet.
        EXPECT_TRUE(sheet);
        if (!sheet) return nullptr;
        // A separate print info carries the size, so a test can try any paper without first
        // setting it on the document.
        Ref<PrintInfo> info = PrintInfo::withDefaults();
        info->setPaperSize(size);
        sheet->beginSheetWithPrintInfo(info.get(), controller->window(), nullptr, SEL(), nullptr);
        return sheet;
    }
    void chooseRatio(KLTCustomPaperSize* sheet, const std::string& name) {
        // Entries are matched by the name in their dictionary, not by the title shown; entries
        // without a dictionary are passed over.
        for (long i = 0; i < sheet->aspectRatioPopUp()->numberOfItems(); ++i)
            if (auto* ratio = dynamicCast<Dictionary>(sheet->aspectRatioPopUp()->itemAtIndex(i)->representedObject());
                ratio && ratio->objectForKey("name") && *ratio->objectForKey("name")->textIfString() == name) {
                sheet->aspectRatioPopUp()->selectItemAtIndex(i);
                // Selecting an item in code does not send the control's action, so it is called by
                // hand. The same goes for text set in typeWidth.
                sheet->setAspectRatio(sheet->aspectRatioPopUp());
                return;
            }
        // Not fatal: the test goes on with the ratio it had.
        ADD_FAILURE() << "no ratio " << name;
    }
    static void typeWidth(KLTCustomPaperSize* sheet, const std::string& text) {
        sheet->widthField()->setStringValue(text);
        sheet->setPaperWidth(sheet->widthField());
    }
    ZNRGraphic* addRectangle(Rect bounds) {
        Ref<ZNRRectangle> rectangle = make<ZNRRectangle>();
        rectangle->setBounds(bounds);
        document->selectedPage()->addGraphic(rectangle.get());
        // The page now holds the rectangle, which keeps the returned pointer valid after the local
        // reference ends.
        return rectangle.get();
    }
    // The paper sizes of PDF data, as a reader sees them.
    std::vector<std::string> pdfSizes(Data* pdf, const std::string& name) {
        std::string path = folder.path() + "/" + name + ".pdf";
        // The stream is a temporary, so the file is complete and closed before the reader opens
        // it. A second call with the same name overwrites the first file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pdf->bytes()),
                                                    static_cast<std::streamsize>(pdf->length()));
        return testsupport::pdfPaperSizes(path);
    }

    AppHarness harness;
    ScratchFolder folder;
    ZNRDocument* document = nullptr;
    ZNRDocumentWindowController* controller = nullptr;
};

TEST_F(DocumentSheets, APaperSizeFindsItsRatioTurnedOrNotAndFreeSizesTheFreeEntry) {
    // Width over height is 0.7067 for 595 by 842 and 0.7075 for 300 by 424: both count as iso, but
    // only the first is a named size. 842 by 595 fits only once turned. 100 by 500 gives 0.2,
    // which matches no fixed ratio and so falls to the free entry.
    struct Case {
        Size paper;
        const char* ratio;
        const char* description;
        // OK judges the upright ratio only: a turned paper of the ratio leaves it off.
        bool okEnabled;
    } cases[] = {
        {{595, 842}, "iso", "A4", true},
        {{842, 595}, "iso", "", false},
        {{612, 792}, "letter", "US Letter", true},
        {{300, 424}, "iso", "", true},
        {{100, 500}, "custom", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paper.width << " x " << c.paper.height);
        Ref<KLTCustomPaperSize> sheet = paperSheet(c.paper);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->displayedRatioName(), c.ratio);
        EXPECT_EQ(sheet->selectedRatioName(), c.ratio);
        EXPECT_EQ(sheet->sizeDescriptionField()->stringValue(), c.description);
        EXPECT_EQ(sheet->okButton()->isEnabled(), c.okEnabled);
        // Tag 1 belongs to a paper wider than it is high, tag 0 to the others.
        EXPECT_EQ(sheet->orientationMatrix()->selectedTag(), c.paper.width > c.paper.height ? 1 : 0);
        // Each case attaches its own sheet to the same window, so this one has to end first.
        sheet->sheetCancelAction(nullptr);
    }
    // Next to 1.0 a gap of 0.005 still agrees and 0.0051 does not. The last pair differs by only
    // 0.001 and is refused all the same, so the rule is not a plain limit on the difference.
    EXPECT_TRUE(KLTCustomPaperSize::ratiosAgree(1.0, 1.005));
    EXPECT_FALSE(KLTCustomPaperSize::ratiosAgree(1.0, 1.0051));
    EXPECT_FALSE(KLTCustomPaperSize::ratiosAgree(0.0, 0.001));
}

TEST_F(DocumentSheets, UnderAFixedRatioTypingOneSideComputesTheOther) {
    Ref<KLTCustomPaperSize> sheet = paperSheet({595, 842});
    ASSERT_TRUE(sheet);
    chooseRatio(sheet.get(), "photo");
    // Choosing a ratio refills the sizes and judges OK, leaving the paper as it was.
    EXPECT_EQ(sheet->defaultSizesPullDown()->numberOfItems(), 4);
    EXPECT_EQ(sheet->printInfo()->paperSize(), (Size{595, 842}));
    // 595 by 842 does not have the photo ratio, so OK stays off until a side is typed.
    EXPECT_FALSE(sheet->okButton()->isEnabled());
    // The photo ratio is 2 to 3, so a width of 200 gives a height of 200 * 3 / 2 = 300, and the
    // paper now fits the ratio.
    typeWidth(sheet.get(), "200pt");
    EXPECT_EQ(sheet->printInfo()->paperSize(), (Size{200, 300}));
    EXPECT_TRUE(sheet->okButton()->isEnabled());
    // A standard size of the ratio.
    sheet->defaultSizesPullDown()->selectItemAtIndex(1);
    // Item 0 of a pull-down is its title, so item 1 is the first size: 288 by 432 points, or 4 by
    // 6 inches at 72 points each.
    sheet->setPaperSize(sheet->defaultSizesPullDown());
    EXPECT_EQ(sheet->printInfo()->paperSize(), (Size{288, 432}));
    // Under the free ratio the other side stays.
    chooseRatio(sheet.get(), "custom");
    typeWidth(sheet.get(), "100pt");
    // The height of 432 is left over from the standard size chosen before.
    EXPECT_EQ(sheet->printInfo()->paperSize(), (Size{100, 432}));
}

TEST_F(DocumentSheets, SidesThatAreNoPositiveLengthsAreRefusedWithTheirText) {
    Ref<KLTCustomPaperSize> sheet = paperSheet({595, 842});
    ASSERT_TRUE(sheet);
    // Zero, a negative length and a text that is no length share one message. It quotes the field
    // as typed, not a parsed number, and the paper keeps its size.
    for (const char* typed : {"0", "-2in", "wide"}) {
        SCOPED_TRACE(typed);
        typeWidth(sheet.get(), typed);
        EXPECT_EQ(sheet->messageField()->stringValue(),
                  std::string("Paper width (") + typed + ") must be greater than 0");
        EXPECT_EQ(sheet->printInfo()->paperSize(), (Size{595, 842}));
    }
    sheet->heightField()->setStringValue("0");
    sheet->setPaperHeight(sheet->heightField());
    EXPECT_EQ(sheet->messageField()->stringValue(), "Paper height (0) must be greater than 0");
    // A good side clears the message.
    typeWidth(sheet.get(), "210mm");
    EXPECT_EQ(sheet->messageField()->stringValue(), "");
}

TEST_F(DocumentSheets, TheDocumentTakesThePaperOnlyWhenTheSheetEndsWithOK) {
    // Read before the sheet is first shown, so that the last comparison cannot succeed merely
    // because the document had that size already.
    Size before = document->printInfo()->paperSize();
    for (const char* button : {"Cancel", "OK"}) {
        SCOPED_TRACE(button);
        // The sheet is opened through the window's own command, so its controls have to be looked
        // up in the attached window.
        controller->runDocumentPageLayout(nullptr);
        Window* sheetWindow = controller->window()->attachedSheet();
        ASSERT_TRUE(sheetWindow);
        KLTCustomPaperSizeView* controls = paperSizeViewIn(sheetWindow->contentView());
        ASSERT_TRUE(controls && controls->controller());
        KLTCustomPaperSize* sheet = controls->controller();
        chooseRatio(sheet, "square");
        // Three inches are 3 * 72 = 216 points, and under the square ratio the height follows,
        // giving 216 by 216.
        typeWidth(sheet, "3in");
        harness.pressButton(sheetWindow, button);
        // Pending events run before the window is asked whether the sheet is gone.
        harness.runUntilIdle();
        EXPECT_FALSE(controller->window()->attachedSheet());
    }
    EXPECT_NE(before, (Size{216, 216}));
    EXPECT_EQ(document->printInfo()->paperSize(), (Size{216, 216}));
}

TEST_F(DocumentSheets, AnUnreadableRatioListIsNamed) {
    std::filesystem::create_directories(folder.path() + "/Broken.bundle/Resources");
    std::string list = folder.path() + "/Broken.bundle/Resources/KLTCustomPaperSizeProperties.plist";
    // The elements are never closed, so the file is found but cannot be parsed: it is the reading
    // that fails, not the search.
    std::ofstream(list) << "<plist><array><dict>";
    Bundle* broken = Bundle::bundleWithPath(folder.path() + "/Broken.bundle");
    ASSERT_TRUE(broken);
    std::string unreadable;
    EXPECT_FALSE(KLTCustomPaperSize::customPaperSizeWithDocument(document, broken, &unreadable));
    // The wording of the message is left open; it just has to contain the file's name.
    EXPECT_NE(unreadable.find("KLTCustomPaperSizeProperties.plist"), std::string::npos) << unreadable;
}

TEST_F(DocumentSheets, TheExportSheetOffersTheSelectionOnlyWhileThereIsOne) {
    // Only this rectangle is selected later, so the selection and all graphics are different sets.
    ZNRGraphic* first = addRectangle({{72, 72}, {100, 50}});
    addRectangle({{300, 400}, {50, 50}});
    ZNRPageView* pageView = controller->selectedPageView();
    ASSERT_TRUE(pageView);
    // The panel is shared and remembers what was last exported. The steps below build on that, so
    // their order matters.
    QVExportGraphicsPanel* panel = QVExportGraphicsPanel::sharedExportGraphicsPanel();
    Cell* selectedChoice = panel->selectionMatrix()->cellWithTag(QVExportGraphicsPanel::selectedGraphicsTag);

    // Nothing selected while the saved choice is the selection: all graphics instead.
    controller->exportGraphics(nullptr);
    ASSERT_EQ(controller->window()->attachedSheet(), panel);
    EXPECT_FALSE(selectedChoice->isEnabled());
    EXPECT_EQ(panel->selectionMatrix()->selectedTag(), QVExportGraphicsPanel::allGraphicsTag);
    panel->borderWidthSlider()->setFloatValue(5);
    // Tag 0 sends the export to the general pasteboard, where it is read back below.
    panel->destinationMatrix()->selectCellWithTag(0);
    harness.pressButton(panel, "Export");
    harness.runUntilIdle();
    EXPECT_FALSE(controller->window()->attachedSheet());
    Ref<Data> pasted = Pasteboard::generalPasteboard()->dataForType(NSPDFPboardType);
    ASSERT_TRUE(pasted);
    // The page view draws the same graphics with the same border of 5. Paper sizes are compared,
    // since two PDFs of one drawing need not match byte for byte.
    Ref<Data> expected = pageView->PDFDataForGraphics(document->selectedPage()->allGraphics(), 5);
    EXPECT_EQ(pdfSizes(pasted.get(), "pasted"), pdfSizes(expected.get(), "expected"));

    // With a selection the choice is offered again, and the saved choices come back.
    pageView->setSelectedGraphics({Ref<ZNRGraphic>(first)});
    controller->exportGraphics(nullptr);
    EXPECT_TRUE(selectedChoice->isEnabled());
    // A selection makes the choice available without switching to it: all graphics is what the
    // last export saved.
    EXPECT_EQ(panel->selectionMatrix()->selectedTag(), QVExportGraphicsPanel::allGraphicsTag);
    EXPECT_FLOAT_EQ(panel->borderWidthSlider()->floatValue(), 5);
    // The whole page has no border; the slider says so.
    panel->selectionMatrix()->selectCellWithTag(QVExportGraphicsPanel::wholePageTag);
    // Selecting the cell in code sends no action, and it is the action that updates the slider.
    panel->chooseSelection(panel->selectionMatrix());
    EXPECT_FALSE(panel->borderWidthSlider()->isEnabled());
    // Declaring another type clears the pasteboard, so the PDF of the first export cannot be
    // mistaken for that of the second.
    Pasteboard::generalPasteboard()->declareTypes({NSStringPboardType}, nullptr);
    harness.pressButton(panel, "Export");
    harness.runUntilIdle();
    // The 5 saved by the earlier export must not carry over to a whole page.
    EXPECT_EQ(panel->borderWidth(), 0.0f);
    pasted = Pasteboard::generalPasteboard()->dataForType(NSPDFPboardType);
    ASSERT_TRUE(pasted);
    Size paper = document->selectedPage()->size();
    // One entry means one page. The reader gives sizes as whole points, so a paper of 612 by 792
    // would read "612 x 792"; the casts drop fractions to match.
    EXPECT_EQ(pdfSizes(pasted.get(), "page"),
              (std::vector<std::string>{std::to_string(static_cast<int>(paper.width)) + " x " +
                                        std::to_string(static_cast<int>(paper.height))}));
    // Cancel keeps the saved choices.
    controller->exportGraphics(nullptr);
    // Changes the matrix only; without Export, graphicsTag must go on giving the whole page saved
    // before.
    panel->selectionMatrix()->selectCellWithTag(QVExportGraphicsPanel::selectedGraphicsTag);
    harness.pressButton(panel, "Cancel");
    harness.runUntilIdle();
    EXPECT_EQ(panel->graphicsTag(), QVExportGraphicsPanel::wholePageTag);
}

TEST_F(DocumentSheets, TheExportPanelsPageViewIsAWeakLink) {
    // A panel of its own, so that no page view is left over from the shared one.
    Ref<QVExportGraphicsPanel> panel = QVExportGraphicsPanel::exportGraphicsPanelWithPageView(nullptr);
    // Without a page view, asking for the graphics throws instead of giving an empty list.
    EXPECT_THROW(panel->graphics(), Exception);
    {
        // This is the test's only reference to the view. When the block ends the view goes away,
        // unless the panel were holding it, and the panel's link must then read as null.
        Ref<ZNRPageView> pageView = ZNRPageView::pageViewWithPage(document->selectedPage());
        panel->setPageView(pageView.get());
        EXPECT_EQ(panel->pageView(), pageView.get());
    }
    EXPECT_FALSE(panel->pageView());
    // A page view that has gone is treated like one never set.
    EXPECT_THROW(panel->graphics(), Exception);
}

} // namespace
