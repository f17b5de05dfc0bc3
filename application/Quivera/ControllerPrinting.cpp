/*
 * Prints a document to a PDF file, through two print actions added to ZNRDocument that each start
 * a job. The job asks for the file in a save panel, as a sheet or modally, and both ways continue
 * in savePanelDidEnd and printToPath. printToPath keeps a progress panel in a modal session while
 * print runs the engine's printer or asks the document for a merge print. Both kinds report to
 * reportProgress, which lets the panel's events through and answers false once Cancel has set
 * cancelled_. The outcome then decides whether a failure alert follows.
 */
#include "Quivera/ControllerPrinting.h"

#include "Quivera/ProgramText.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/printing/ZNRDocumentPrinting.h"
#include "QuiveraEngine/printing/ZNRMergePrinter.h"
#include "QuiveraEngine/tokens/ZNRMergeRun.h"
#include "QuiveraEngine/tokens/ZNRMergeRunRecordSource.h"
#include "appkit/Alert.h"
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/Nib.h"
#include "appkit/Panel.h"
#include "appkit/SavePanel.h"
#include "appkit/SelectorCall.h"
#include "appkit/TextField.h"
#include "appkit/WindowController.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"

#include <utility>

NS_DEFINE_CLASS(QuiveraPDFPrintJob)

using namespace ns;

namespace {

Window* printingWindow(ZNRDocument* document) {
    // isWindowLoaded is asked first because asking a window controller for its window would load
    // it. Null tells beginPrinting and showFailure to run their panels modally instead of as
    // sheets.
    WindowController* controller = document ? document->mainDocumentWindowController() : nullptr;
    return controller && controller->isWindowLoaded() ? controller->window() : nullptr;
}

// The reporting framework's progress object, made by name: the program does
// not link the framework, which a plug-in loads.
Ref<Object> mergePrintParameters(QuiveraPDFPrintJob* job) {
    Class* cls = Class::named("ZNRMergePrintParameters");
    // Null while the class isn't registered. Otherwise the job becomes the progress target, if the
    // object takes one, and is called back under the selector bound to reportProgress in
    // describeClass.
    Ref<Object> parameters = cls ? cls->createInstance() : nullptr;
    if (parameters && parameters->respondsToSelector(SEL("setProgressTarget:")))
        parameters->performSelector(SEL("setProgressTarget:"), job);
    return parameters;
}

void printDocumentToPDF(ZNRDocument* document, Object*) {
    QuiveraPDFPrintJob::beginPrinting(document, QuiveraPDFPrintJob::Kind::print);
}

void printMergedDocumentToPDF(ZNRDocument* document, Object*) {
    QuiveraPDFPrintJob::beginPrinting(document, QuiveraPDFPrintJob::Kind::mergePrint);
}

} // namespace

NS_DEFINE_CATEGORY(QuiveraRegisterDocumentPrinting) {
    Category<ZNRDocument>()
        .method("printDocument:", &printDocumentToPDF)
        .method("printMergedDocument:", &printMergedDocumentToPDF);
}

void QuiveraPDFPrintJob::describeClass(ClassBuilder<QuiveraPDFPrintJob>& b) {
    // These methods are called by selector, from the Cancel button, the save panel and the merge
    // print, so each must be bound here under the exact name its caller uses.
    NS_METHODS(b, cancelPrinting)
        .method("savePanelDidEnd:returnCode:contextInfo:", &QuiveraPDFPrintJob::savePanelDidEnd)
        .method("mergePrintDidPrintRecords:ofRecords:", &QuiveraPDFPrintJob::reportProgress);
}

QuiveraPDFPrintJob::~QuiveraPDFPrintJob() = default;

Ref<QuiveraPDFPrintJob> QuiveraPDFPrintJob::beginPrinting(ZNRDocument* document, Kind kind) {
    if (!document) return nullptr;
    Ref<QuiveraPDFPrintJob> job = make<QuiveraPDFPrintJob>();
    job->document_ = document;
    job->kind_ = kind;
    // The job holds itself while the save panel is up. A sheet returns at once and the print
    // actions discard the returned reference, so without this the job would be gone before the
    // panel answers. savePanelDidEnd ends the hold.
    job->running_ = job;
    Ref<SavePanel> panel = SavePanel::savePanel();
    panel->setRequiredFileType("pdf");
    if (Window* window = printingWindow(document)) {
        panel->beginSheetForDirectory(job->proposedFolder(), job->proposedFileName(), window, job.get(),
                                      SEL("savePanelDidEnd:returnCode:contextInfo:"), nullptr);
    } else {
        // Without a loaded window the panel runs modally and its code is handed to the sheet's own
        // callback, so the printing is over by the time beginPrinting returns. With a sheet it
        // hasn't begun.
        int code = panel->runModalForDirectory(job->proposedFolder(), job->proposedFileName());
        job->savePanelDidEnd(panel.get(), code, nullptr);
    }
    return job;
}

std::string QuiveraPDFPrintJob::proposedFolder() const { return ZNRFolderForPrintedPDF(document_.get()); }

std::string QuiveraPDFPrintJob::proposedFileName() const {
    ZNRDocument* document = document_.get();
    std::string name = document ? document->displayName() : std::string("Untitled");
    // Only the last extension goes, and a dot in first place is kept: "Report.v2.doc" gives
    // "Report.v2.pdf", and ".notes" gives ".notes.pdf".
    if (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return name + ".pdf";
}

void QuiveraPDFPrintJob::savePanelDidEnd(SavePanel* panel, int returnCode, Object*) {
    // Taken before running_ is cleared, since that may be the last reference and the job would be
    // destroyed in the middle of this method.
    Ref<QuiveraPDFPrintJob> keep(this);
    running_ = nullptr;
    if (returnCode != 1 || !panel) return;
    // The save sheet has gone; the progress and any alert come after it.
    panel->orderOut(nullptr);
    printToPath(panel->filename());
}

QuiveraPDFPrintJob::Outcome QuiveraPDFPrintJob::printToPath(const std::string& path) {
    Ref<QuiveraPDFPrintJob> keep(this);
    ZNRDocument* document = document_.get();
    // A cancel or an error left from an earlier run must not count for this one.
    cancelled_ = false;
    lastError_.clear();
    constexpr float width = 340, height = 110;
    progressPanel_ = Panel::withContentRect(MakeRect(0, 0, width, height), TitledWindowMask);
    progressPanel_->setReleasedWhenClosed(false);
    progressPanel_->setTitle(localized("Printing", "Printing"));
    Ref<View> content = make<View>(MakeRect(0, 0, width, height));
    progressText_ = make<TextField>(MakeRect(20, 60, width - 40, 22));
    progressText_->setEditable(false);
    progressText_->setSelectable(false);
    progressText_->setBezeled(false);
    progressText_->setDrawsBackground(false);
    progressText_->setStringValue(format(localized("Printing \"%@\"...", "Printing \"%@\"..."),
                                         document ? document->displayName() : std::string()));
    content->addSubview(progressText_.get());
    Ref<Button> cancel = make<Button>(MakeRect(width - 104, 16, 84, 28));
    cancel->setTitle(localized("Cancel", "Cancel"));
    // Escape presses Cancel.
    cancel->setKeyEquivalent("\x1b");
    setTargetAction(cancel.get(), this, NS_ACTION(QuiveraPDFPrintJob::cancelPrinting));
    content->addSubview(cancel.get());
    progressPanel_->setContentView(content.get());
    Application* app = Application::sharedApplication();
    // Begun before print, because reportProgress can only handle a click on Cancel through
    // session_.
    session_ = app->beginModalSessionForWindow(progressPanel_.get());
    // Drawn at once, as print takes over this thread and returns to the event loop only through
    // reportProgress.
    progressPanel_->display();
    Outcome outcome = print(path);
    // session_ is emptied before the session ends, so that reportProgress can't run a session that
    // is over.
    app->endModalSession(std::exchange(session_, nullptr));
    progressPanel_->orderOut(nullptr);
    progressPanel_ = nullptr;
    progressText_ = nullptr;
    // A cancelled print ends without a message, and the alert waits until the progress panel has
    // gone.
    if (outcome == Outcome::failed) showFailure(path);
    return outcome;
}

QuiveraPDFPrintJob::Outcome QuiveraPDFPrintJob::print(const std::string& path) {
    ZNRDocument* document = document_.get();
    // The document can have gone while the save panel was up, so it is tested again here.
    if (!document) {
        lastError_ = localized("The document was closed.", "The document was closed.");
        return Outcome::failed;
    }
    // A cancel clicked while the panel came up counts before the first page set.
    if (!reportProgress(0, 0)) return Outcome::cancelled;
    // A plain print is a merge run of a single page set, so it uses the merge printer with its
    // progress and cancelling.
    if (kind_ == Kind::print) {
        ZNRMergeRunRecordSource source(ZNRMergeRun::singlePageSetRun(document).get());
        ZNRMergePrinter printer(document, &source);
        printer.setProgress([this](std::size_t done, std::size_t total) { return reportProgress(done, total); });
        ZNRMergePrinter::Result result = printer.printToPDFFile(path);
        if (result == ZNRMergePrinter::Result::cancelled) return Outcome::cancelled;
        if (result == ZNRMergePrinter::Result::failed) {
            lastError_ = printer.lastError();
            return Outcome::failed;
        }
        return Outcome::printed;
    }
    static const SEL mergeSel("printMergedWithParameters:toPath:");
    // The document is asked at run time, so that without the reporting framework the user gets a
    // message instead of a call to a method that isn't there.
    if (!document->respondsToSelector(mergeSel)) {
        lastError_ = localized("Merge printing needs the reporting framework, which is not loaded.",
                               "Merge printing needs the reporting framework, which is not loaded.");
        return Outcome::failed;
    }
    Ref<Object> parameters = mergePrintParameters(this);
    Ref<Object> answer;
    // The arguments follow the selector's order, parameters and then path. No answer at all counts
    // as 2, a failure.
    sendWithArguments(document, mergeSel, {parameters.get(), String::with(path).get()}, &answer);
    // 0 printed, 1 cancelled, 2 failed.
    int result = answer ? fromObject<int>(answer.get()) : 2;
    if (result == 0) return Outcome::printed;
    if (result == 1) return Outcome::cancelled;
    // The general message is set first and gives way only to a reason that isn't empty.
    lastError_ = localized("The merge could not be printed.", "The merge could not be printed.");
    // The reporting framework says why, naming the data that could not be read.
    if (parameters && parameters->respondsToSelector(SEL("failureReason")))
        if (auto reason = fromObject<std::string>(parameters->performSelector(SEL("failureReason")).get()); !reason.empty())
            lastError_ = reason;
    return Outcome::failed;
}

bool QuiveraPDFPrintJob::reportProgress(std::size_t done, std::size_t total) {
    // A total of 0, as in print's first call, leaves the "Printing" text standing; 3 of 12 shows
    // "Printed 3 of 12".
    if (progressText_ && total > 0) {
        progressText_->setStringValue(format(localized("Printed %d of %d", "Printed %d of %d"),
                                             static_cast<int>(done), static_cast<int>(total)));
        progressPanel_->display();
    }
    // Only the progress panel's events are handled meanwhile: Cancel among them.
    if (session_) Application::sharedApplication()->runModalSession(session_);
    // False is the request to stop, which the printer's progress callback passes on.
    return !cancelled_;
}

// Only sets the flag. The click arrives while reportProgress runs the modal session, so that same
// call already answers false and the printer stops from there.
void QuiveraPDFPrintJob::cancelPrinting(Object*) { cancelled_ = true; }

void QuiveraPDFPrintJob::showFailure(const std::string& path) {
    Ref<Alert> alert = make<Alert>();
    alert->setMessageText(format(localized("The document could not be printed to \"%@\".",
                                           "The document could not be printed to \"%@\"."),
                                 path));
    alert->setInformativeText(lastError_);
    // The document may be gone by now; printingWindow then answers null and the alert runs on its
    // own.
    if (Window* window = printingWindow(document_.get()))
        alert->beginSheetModalForWindow(window, nullptr, SEL{}, nullptr);
    else
        alert->runModal();
}
