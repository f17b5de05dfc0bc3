// Print: the report document that holds a music library (or the ones the
// user ticks in the chooser) is printed to a PDF merged over exactly what
// is selected in the browser. The browser can also open a report and
// attach its library to it.
#include "QViTunesController.h"

#include "ITunesPanel.h"
#include "QVDocumentChooser.h"
#include "QViTunesBrowserPlugin.h"
#include "ZNRDocument+SelectedByiTunesBrowser.h"

#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/printing/ZNRDocumentPrinting.h"
#include "QuiveraEngine/resources/ZNRResource.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRMergePrintParameters.h"

#include "appkit/Alert.h"
#include "appkit/Application.h"
#include "appkit/OpenPanel.h"
#include "appkit/Panel.h"
#include "appkit/PopUpButton.h"
#include "appkit/SavePanel.h"
#include "appkit/SelectorCall.h"
#include "appkit/WindowController.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

// The user default naming the folder the report open panel starts in
// before any report was chosen through the browser.
constexpr const char* printingReportFolderDefault = "QViTunesBrowserReportFolder";
// The user default naming the folder the last PDF was printed into.
constexpr const char* printingPDFFolderDefault = "QViTunesBrowserPDFFolder";

bool printingIsFolder(const std::string& path) {
    bool isFolder = false;
    return !path.empty() && FileManager::defaultManager()->fileExistsAtPath(path, &isFolder) && isFolder;
}

Ref<Array> printingObjectsOf(const std::vector<Ref<Object>>& objects) { return Array::with(objects); }

} // namespace

// Counts documents, not resources: the search stops at a document's first library, so a report
// with two libraries adds 1. mergeReports chooses its way by this number: 0 brings the alert, 1
// prints at once, more opens the chooser.
int QViTunesController::numberOfDocumentsWithiTunesResource() const {
    int count = 0;
    for (const auto& document : ZNRDocumentController::sharedDocumentController()->engineDocuments())
        if (document->firstResourceOfClassNamed(QViTunesLibraryResourceClassName)) ++count;
    return count;
}

void QViTunesController::mergeReports(Object*) {
    // Without a library there is nothing to hand over (the button is disabled then).
    if (!tunes_) return;
    lastPrintError_.clear();
    ZNRDocumentController* controller = ZNRDocumentController::sharedDocumentController();
    std::vector<Ref<ZNRDocument>> documents = controller->engineDocuments();
    int n = numberOfDocumentsWithiTunesResource();
    if (n == 0) {
        beginNoDocumentAlertSheet();
        return;
    }
    if (n == 1) {
        // The one that holds the library, even when another document is current.
        for (const auto& document : documents)
            if (document->firstResourceOfClassNamed(QViTunesLibraryResourceClassName))
                return printMergeWithDocument(document.get());
        return;
    }
    QVDocumentChooser* chooser = documentChooser();
    chooser->setDocuments(Array::with(documents).get());
    Panel* panel = chooser->documentChooserPanel();
    if (!panel) return;
    panel->center();
    panel->makeKeyAndOrderFront(nullptr);
    // Blocks until the modal session ends. Ending the session does not take the panel off the
    // screen, which is why it is ordered out next.
    Application::sharedApplication()->runModalForWindow(panel);
    panel->orderOut(nullptr);
    // The chooser is kept in documentChooser_ for the next run, so its list is emptied rather than
    // left naming documents that may be closed by then.
    chooser->setDocuments(make<Array>().get());
}

void QViTunesController::beginNoDocumentAlertSheet() {
    // A window carries one sheet at a time: while another is attached, the click passes without
    // this alert.
    if (!tunesPanel_ || tunesPanel_->attachedSheet()) return;
    Ref<Alert> alert = make<Alert>();
    alert->setMessageText(QViTunesBrowserString("Document with an iTunes resource required!"));
    alert->setInformativeText(QViTunesBrowserString("A document with an iTunes resource must be open to print merge! "
                                                    "For sample documents choose menu: Sample Documents, iTunes."));
    alert->beginSheetModalForWindow(tunesPanel_.get(), nullptr, SEL(), nullptr);
}

QVDocumentChooser* QViTunesController::documentChooser() {
    if (!documentChooser_) {
        documentChooser_ = make<QVDocumentChooser>();
        documentChooser_->setDelegate(this);
    }
    return documentChooser_.get();
}

ZNRDocument* QViTunesController::mergeDocument() const { return znrDocument_.get(); }

// Holds a counted reference to the document whose master group masters() reads.
// printMergeWithDocument sets it for one print and drops it at the end; after a report is opened
// from the browser it stays set until a later print or open replaces it.
void QViTunesController::setMergeDocument(ZNRDocument* document) { znrDocument_ = Ref<ZNRDocument>(document); }

// The entity name of the report's master group decides which selection is handed over: a report on
// "Album" with two albums selected gets those two. Without a document or group the name is empty,
// and like "Track" or an unknown name it falls to the last branch, the songs.
Ref<Array> QViTunesController::masters() const {
    ZNRBaseReportGroup* master = znrDocument_ ? ZNRDocumentMasterReportGroup(znrDocument_.get()) : nullptr;
    std::string entity = master ? master->entityName() : std::string();
    Ref<Array> chosen;
    if (entity == "Library") {
        std::vector<Ref<Object>> library;
        if (tunes_) library.emplace_back(tunes_.get());
        chosen = printingObjectsOf(library);
    } else if (entity == "Playlist") {
        chosen = selectedPlaylists();
    } else if (entity == "Genre") {
        chosen = selectedGenres();
    } else if (entity == "Artist") {
        chosen = selectedArtists();
    } else if (entity == "Album") {
        chosen = selectedAlbums();
    } else {
        chosen = selectedSongs();
    }
    // Sorted in a copy, by the group's own orderings, so that the array the selection came in
    // keeps its order.
    std::vector<Ref<Object>> objects(chosen->begin(), chosen->end());
    if (master) master->sortObjects(objects);
    return printingObjectsOf(objects);
}

// The remembered folder counts only while it still exists; after it was deleted or renamed, the
// engine's folder for this document is proposed.
std::string QViTunesController::pdfFolder(ZNRDocument* document) const {
    auto* stored = dynamicCast<String>(UserDefaults::standardUserDefaults()->objectForKey(printingPDFFolderDefault).get());
    if (stored && printingIsFolder(path::expandingTilde(stored->string()))) return path::expandingTilde(stored->string());
    return ZNRFolderForPrintedPDF(document);
}

// Returns an empty path when the panel is cancelled, which printMergeWithDocument takes as "do not
// print". A report shown as "Top Songs.qvdoc" is proposed as "Top Songs.pdf".
std::string QViTunesController::askForPDFPath(ZNRDocument* document) {
    Ref<SavePanel> panel = SavePanel::savePanel();
    panel->setTitle(QViTunesBrowserString("Print to PDF"));
    panel->setRequiredFileType("pdf");
    std::string name = path::deletingExtension(document->displayName());
    if (panel->runModalForDirectory(pdfFolder(document), name + ".pdf") != FileHandlingPanelOKButton) return {};
    std::string chosen = panel->filename();
    // Stored on OK alone, before the print has run: choosing "/Reports/June.pdf" makes "/Reports"
    // the start of the next panel, even if this print fails.
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with(path::deletingLastComponent(chosen)).get(),
                                                          printingPDFFolderDefault);
    return chosen;
}

void QViTunesController::printMergeWithDocument(ZNRDocument* document) {
    if (!document) return;
    Ref<ZNRMergePrintParameters> parameters = ZNRMergePrintParameters::parameters();
    // Has to come before masters(), which finds the report group through znrDocument_. Otherwise
    // it would see no group, or that of a report opened earlier, and could pick the wrong kind of
    // objects.
    setMergeDocument(document);
    if (auto* master = dynamicCast<ZNRInMemoryReportGroup>(ZNRDocumentMasterReportGroup(document))) {
        Ref<Array> objects = masters();
        master->setObjectArray(std::vector<Ref<Object>>(objects->begin(), objects->end()));
    }
    // The objects were set above, so the report's own fetch is switched off; it could bring in
    // objects beyond the selection.
    parameters->setMergeShouldExecuteDefaultFetchSpecification(false);
    std::string path = askForPDFPath(document);
    if (!path.empty()) {
        Ref<Object> answer;
        bool sent = sendWithArguments(document, SEL("printMergedWithParameters:toPath:"),
                                      {parameters.get(), String::with(path).get()}, &answer);
        // Only 2 leads to the alert below, so a message that could not be sent is given that value
        // and is reported like a failed print.
        int result = sent ? fromObject<int>(answer.get()) : 2;
        if (result == 2) {
            lastPrintError_ = parameters->failureReason().empty() ? QViTunesBrowserString("The report could not be printed.")
                                                                  : parameters->failureReason();
            Ref<Alert> alert = make<Alert>();
            alert->setMessageText(format(QViTunesBrowserString("\"%@\" could not be printed"), document->displayName()));
            alert->setInformativeText(lastPrintError_);
            alert->runModal();
        }
    }
    // Reached after a print, a failure and a cancelled panel alike, so the browser does not hold
    // the document once the call is over.
    setMergeDocument(nullptr);
}

// ---- Opening a report from the browser ----------------------------------------------

void QViTunesController::openDocument(Object*) {
    // Three choices in turn: the folder of the report opened last, the stored default, the home
    // folder. A first use with no default starts at home.
    std::string folder = currentDocumentPath_.empty() ? std::string() : path::deletingLastComponent(currentDocumentPath_);
    if (folder.empty()) {
        Ref<Object> stored = UserDefaults::standardUserDefaults()->objectForKey(printingReportFolderDefault);
        auto* text = dynamicCast<String>(stored.get());
        folder = text ? path::expandingTilde(text->string()) : homeDirectory();
    }
    std::vector<Ref<String>> types{String::with("qvdoc")};
    chooseFileForTitle(QViTunesBrowserString("Choose a Quivera report"), folder, Array::with(types).get(),
                       SEL("qvdoc_openPanelDidEnd:returnCode:contextInfo:"));
}

void QViTunesController::qvdocOpenPanelDidEnd(OpenPanel* panel, int returnCode, Object*) {
    if (returnCode != FileHandlingPanelOKButton || !panel || panel->filenames().empty()) return;
    std::string path = panel->filenames().front();
    // Noted before the file is opened, so the next panel starts in this folder even if the report
    // turns out unusable.
    currentDocumentPath_ = path;
    ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->openDocumentWithContentsOfFile(path, true);
    setMergeDocument(document);
    if (!document) {
        masterEntityName_.clear();
        Ref<Alert> alert = make<Alert>();
        alert->setMessageText(QViTunesBrowserString("Unable to use document"));
        alert->setInformativeText(path);
        alert->addButtonWithTitle(QViTunesBrowserString("OK"));
        alert->runModal();
        return;
    }
    masterEntityName_ = ZNRDocumentMasterEntityName(document);
    // Attaching the library is not a step the user can take back, nor a
    // change to save: the report (maybe a read-only sample) stays as it was.
    const bool wasEdited = document->isDocumentEdited();
    UndoManager* undo = document->undoManager();
    // Must be matched by the enable below, under the same null test; left off, later edits of this
    // document could not be undone.
    if (undo) undo->disableUndoRegistration();
    setupiTunesLibraryResourceForDocument(document);
    if (undo) {
        undo->enableUndoRegistration();
        undo->removeAllActions();
    }
    // Only the mark made by attaching is wiped. A document that already had unsaved changes still
    // counts as edited.
    if (!wasEdited && document->isDocumentEdited()) document->updateChangeCount(DocumentChangeType::Cleared);
    const auto& controllers = document->windowControllers();
    if (!controllers.empty() && controllers.front()->respondsToSelector(SEL("showMergeTokenPalette:")))
        controllers.front()->performSelector(SEL("showMergeTokenPalette:"), this);
}

// Points the document at the library chosen in the picker: an existing library resource gets the
// new path, otherwise one is created with the path as its name. If no resource class of that name
// is registered, the document stays as it is.
void QViTunesController::setupiTunesLibraryResourceForDocument(ZNRDocument* document) {
    if (!document || !tunesFilePicker_) return;
    std::string path = path::expandingTilde(tunesFilePicker_->titleOfSelectedItem());
    if (ZNRResource* resource = document->firstResourceOfClassNamed(QViTunesLibraryResourceClassName)) {
        resource->updateResourcePath(path);
    } else if (auto* kind = metaclassCast<ZNRResource>(Class::named(QViTunesLibraryResourceClassName))) {
        document->resourceWithNameOfTypeCreate(path, kind->resourceTypeKey(), true, true);
    }
    refreshReportingInfo();
}
