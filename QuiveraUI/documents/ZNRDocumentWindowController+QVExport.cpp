// Export of the selected page's graphics (the selected ones, else all) as
// PDF to a file the user names. A file that cannot be written is told in an
// alert naming it and the reason; nothing is lost.
#include "QuiveraUI/documents/ZNRDocumentWindowController.h"

#include "QVKFoundation/FileManager+KLTFileManagerAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Alert.h"
#include "appkit/Button.h"
#include "appkit/Image.h"
#include "appkit/SavePanel.h"
#include "appkit/Workspace.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/Data.h"

using namespace ns;

// Falls back to the home directory until a directory has been set, which a confirmed export also
// does.
std::string ZNRDocumentWindowController::exportGraphicsDirectory() const {
    return exportDirectory_.empty() ? homeDirectory() : exportDirectory_;
}

void ZNRDocumentWindowController::setExportGraphicsDirectory(const std::string& directory) {
    exportDirectory_ = directory;
}

// Drops the last extension of the display name, asks the helper for an unused path in the export
// folder and keeps the part after the last slash. A document shown as "Plan.v2.doc" gives
// "Plan.v2-export.pdf" when that name is free.
std::string ZNRDocumentWindowController::proposedExportFileName() const {
    ZNRDocument* doc = znrDocument();
    std::string name = doc ? doc->displayName() : std::string("Untitled");
    // The test for dot > 0 keeps a name such as ".notes" whole; erasing from position 0 would
    // leave nothing of it.
    if (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    std::string folder = exportGraphicsDirectory();
    std::string path = KLTUnusedFilenameWithTemplateFilename(
        FileManager::defaultManager(), folder + "/" + format("%@-export", name) + ".pdf");
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The PDF is made before the panel opens and travels as the sheet's context, so the file shows the
// graphics as they were when the command was chosen. No panel opens when there is no page or no
// PDF.
void ZNRDocumentWindowController::exportGraphics(Object*) {
    ZNRPageView* pageView = selectedPageView();
    Window* win = window();
    if (!pageView || !win || !pageView->page()) return;
    ZNRPage* page = pageView->page();
    ZNRGraphicList graphics =
        page->numberOfSelectedGraphics() > 0 ? page->selectedGraphics() : page->allGraphics();
    Ref<Data> pdf = pageView->PDFDataForGraphics(graphics, 0.0f);
    if (!pdf) return;
    Ref<SavePanel> panel = SavePanel::savePanel();
    panel->setRequiredFileType("pdf");
    panel->beginSheetForDirectory(exportGraphicsDirectory(), proposedExportFileName(), win, this,
                                  SEL("exportGraphicsSavePanelDidEnd:returnCode:contextInfo:"), pdf.get());
}

void ZNRDocumentWindowController::exportGraphicsSavePanelDidEnd(SavePanel* panel, int returnCode,
                                                                Object* contextInfo) {
    auto* pdf = dynamicCast<Data>(contextInfo);
    if (returnCode != 1 || !panel || !pdf) return;
    // The folder is remembered before the write, so after a failed write the next export still
    // opens there.
    setExportGraphicsDirectory(panel->directory());
    std::string path = panel->filename();
    std::string error;
    if (!writeToFile({pdf->bytes(), pdf->length()}, path, true, &error)) {
        Ref<Alert> alert = make<Alert>();
        alert->setMessageText(format("The graphics could not be exported to \"%@\".", path));
        alert->setInformativeText(error);
        // The alert is a sheet only when the window is already loaded; otherwise it runs on its
        // own, so the failure is told either way.
        if (Window* win = isWindowLoaded() ? window() : nullptr)
            alert->beginSheetModalForWindow(win, nullptr, SEL{}, nullptr);
        else
            alert->runModal();
        return;
    }
    // Reached only after a successful write, so that file browsers learn of the new file.
    Workspace::sharedWorkspace()->noteFileSystemChanged(path);
}
