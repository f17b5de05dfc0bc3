/*
 * Runs a whole merge as one print operation over a merge print view and turns its outcome into a
 * result. Checks come first, then the print settings, then the run with undo registration off.
 * Refused images are gathered after the run however it ended, and only then is the outcome judged.
 */
#include "QuiveraEngine/printing/ZNRMergePrinter.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRMergePrintView.h"
#include "QuiveraEngine/resources/ZNRResource.h"
#include "QuiveraEngine/tokens/ZNRMergePhotos.h"

#include "appkit/PrintInfo.h"
#include "appkit/PrintOperation.h"
#include "foundation/runloop/UndoManager.h"

using namespace ns;

ZNRMergePrinter::ZNRMergePrinter(ZNRDocument* document, ZNRMergeRecordSource* source)
    : document_(document), source_(source) {}

ZNRMergePrinter::Result ZNRMergePrinter::fail(std::string reason) {
    lastError_ = std::move(reason);
    return Result::failed;
}

// Covers only images whose loading was tried and failed. The photos' reasons are added to the list
// without another document message.
void ZNRMergePrinter::reportRefusedImages() {
    for (const auto& resource : document_->imageResources()) {
        if (!resource->loadAttemptFailed()) continue;
        refusedImages_.push_back(resource->loadError());
        document_->documentMessage(resource->loadError());
    }
    // Records' photos were reported as they were refused.
    const std::vector<std::string>& photos = ZNRMergePhotos::refusals();
    refusedImages_.insert(refusedImages_.end(), photos.begin(), photos.end());
}

ZNRMergePrinter::Result ZNRMergePrinter::printToPDFFile(const std::string& path) {
    lastError_.clear();
    refusedImages_.clear();
    pagesPrinted_ = 0;
    // Clears photo refusals of an earlier run, which would otherwise be listed again in this one.
    ZNRMergePhotos::forget();
    if (!document_ || document_->numberOfPages() == 0) return fail("the document has no page to print");
    if (!source_ || source_->numberOfRecords() == 0) return fail("there is no record to print");

    auto view = ZNRMergePrintView::viewWithDocument(document_, source_, progress_);
    // Works on a copy, so the paper size and margins set here do not alter the shared print
    // settings.
    auto info = dynamicCast<PrintInfo>(PrintInfo::sharedPrintInfo()->copy());
    // Only a starting size: the view sets the paper anew for each page it is asked about.
    info->setPaperSize(document_->pageAtIndex(0)->size());
    info->setTopMargin(0);
    info->setBottomMargin(0);
    info->setLeftMargin(0);
    info->setRightMargin(0);
    info->setScalingFactor(1);
    info->setHorizontallyCentered(false);
    info->setVerticallyCentered(false);
    auto operation = PrintOperation::PDFOperationWithViewToPath(view.get(), view->bounds(), path, info.get());
    operation->setShowsPrintPanel(false);
    operation->setShowsProgressPanel(false);

    // Binding a record edits the document; those edits are no undo steps,
    // or thousands of records would pile them up.
    UndoManager* undo = document_->undoManager();
    if (undo) undo->disableUndoRegistration();
    bool ran = operation->runOperation();
    if (undo) undo->enableUndoRegistration();
    reportRefusedImages();

    // A stopped operation writes no file: a half-merged one is no result.
    if (!view->failure().empty()) return fail(view->failure());
    if (view->wasCancelled()) {
        lastError_ = operation->lastError();
        return Result::cancelled;
    }
    if (!ran) return fail(operation->lastError());
    pagesPrinted_ = static_cast<std::size_t>(operation->pagesPrinted());
    return Result::printed;
}
