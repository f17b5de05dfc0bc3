// Export of the selected page's graphics as PDF: the export sheet chooses
// what (the selection, all graphics or the whole page), the border and
// whether a file the user names or the pasteboard gets it. A file that cannot
// be written is told in an alert naming it and the reason; nothing is lost.
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraUI/documents/sheets/QVExportGraphicsPanel.h"

#include "QVKFoundation/FileManager+KLTFileManagerAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Alert.h"
#include "appkit/Button.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/SavePanel.h"
#include "appkit/Workspace.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/Data.h"

using namespace ns;

// The folder last set wins. An empty string counts as not set, so until one is chosen the save
// panel opens in the home directory.
std::string ZNRDocumentWindowController::exportGraphicsDirectory() const {
    return exportDirectory_.empty() ? homeDirectory() : exportDirectory_;
}

void ZNRDocumentWindowController::setExportGraphicsDirectory(const std::string& directory) {
    exportDirectory_ = directory;
}

// Builds the name from the document's display name without its last extension: "Plan.v2.doc"
// becomes "Plan.v2" and then "Plan.v2-export.pdf". A dot in first place is kept, so ".notes" does
// not turn into an empty name.
std::string ZNRDocumentWindowController::proposedExportFileName() const {
    ZNRDocument* doc = znrDocument();
    std::string name = doc ? doc->displayName() : std::string("Untitled");
    if (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    std::string folder = exportGraphicsDirectory();
    // The helper is given the whole path, folder included, but the save panel takes folder and
    // name apart, so only what follows the last slash is returned.
    std::string path = KLTUnusedFilenameWithTemplateFilename(
        FileManager::defaultManager(), folder + "/" + format("%@-export", name) + ".pdf");
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens the sheet only; the work goes on in exportGraphicsPanelDidEnd. The page view is stored in
// the shared panel first because the end handler reads it back from there.
void ZNRDocumentWindowController::exportGraphics(Object*) {
    ZNRPageView* pageView = selectedPageView();
    Window* win = window();
    if (!pageView || !win || !pageView->page()) return;
    QVExportGraphicsPanel* panel = QVExportGraphicsPanel::sharedExportGraphicsPanel();
    panel->setPageView(pageView);
    panel->beginSheetModalForWindow(win, this, SEL("exportGraphicsPanelDidEnd:returnCode:contextInfo:"), nullptr);
}

namespace {

// The page as it prints, paper and all: the engine's root graphic stands for
// the key graphic's outermost group, not the page, so it cannot give this.
Ref<Data> wholePagePDFData(ZNRPageView* pageView) {
    ZNRPage* page = pageView->page();
    Size size = page ? page->size() : Size{};
    // A page without area has nothing to draw into; the null result ends the export without an
    // alert.
    if (size.width <= 0 || size.height <= 0) return nullptr;
    Ref<GraphicsContext> context = GraphicsContext::contextForPDFData(size);
    // The state is saved before the PDF context becomes current, so that restoring it brings back
    // the context that was drawn to before. Swapping these steps would leave later drawing going
    // into the PDF.
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(context.get());
    pageView->drawPageInRect({{0, 0}, size}, false);
    GraphicsContext::restoreGraphicsState();
    return context->pdfData();
}

} // namespace

// Makes the PDF before asking where it goes. The chosen graphics and the border count only when
// the tag is not the whole page.
void ZNRDocumentWindowController::exportGraphicsPanelDidEnd(QVExportGraphicsPanel* panel, int returnCode, Object*) {
    ZNRPageView* pageView = panel ? panel->pageView() : nullptr;
    if (returnCode != 1 || !pageView) return;
    Ref<Data> pdf = panel->graphicsTag() == QVExportGraphicsPanel::wholePageTag
                        ? wholePagePDFData(pageView)
                        : pageView->PDFDataForGraphics(panel->graphics(), panel->borderWidth());
    if (!pdf) return;
    if (!panel->saveToFile()) {
        Pasteboard* pasteboard = Pasteboard::generalPasteboard();
        // The type has to be declared before its data is set; declaring also replaces what the
        // pasteboard held.
        pasteboard->declareTypes({NSPDFPboardType}, nullptr);
        pasteboard->setData(pdf.get(), NSPDFPboardType);
        return;
    }
    Window* win = window();
    if (!win) return;
    Ref<SavePanel> savePanel = SavePanel::savePanel();
    savePanel->setRequiredFileType("pdf");
    // The finished PDF travels as the context info to exportGraphicsSavePanelDidEnd, so the file
    // holds the page as it was when the export sheet ended.
    savePanel->beginSheetForDirectory(exportGraphicsDirectory(), proposedExportFileName(), win, this,
                                      SEL("exportGraphicsSavePanelDidEnd:returnCode:contextInfo:"), pdf.get());
}

void ZNRDocumentWindowController::exportGraphicsSavePanelDidEnd(SavePanel* panel, int returnCode,
                                                                Object* contextInfo) {
    auto* pdf = dynamicCast<Data>(contextInfo);
    if (returnCode != 1 || !panel || !pdf) return;
    // Remembered before writing, so the next export starts in this folder even when the write
    // fails.
    setExportGraphicsDirectory(panel->directory());
    std::string path = panel->filename();
    std::string error;
    if (!writeToFile({pdf->bytes(), pdf->length()}, path, true, &error)) {
        Ref<Alert> alert = make<Alert>();
        alert->setMessageText(format("The graphics could not be exported to \"%@\".", path));
        alert->setInformativeText(error);
        // Without a loaded window there is nothing to hang a sheet on, and the alert runs on its
        // own.
        if (Window* win = isWindowLoaded() ? window() : nullptr)
            alert->beginSheetModalForWindow(win, nullptr, SEL{}, nullptr);
        else
            alert->runModal();
        return;
    }
    Workspace::sharedWorkspace()->noteFileSystemChanged(path);
}
