#include "QuiveraEngine/printing/ZNRMergePrinter.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRMergePrintView.h"

#include "appkit/PrintInfo.h"
#include "appkit/PrintOperation.h"
#include "foundation/runloop/UndoManager.h"

#include <cstdio>

using namespace ns;

ZNRMergePrinter::ZNRMergePrinter(ZNRDocument* document, ZNRMergeRecordSource* source)
    : document_(document), source_(source) {}

bool ZNRMergePrinter::printToPDFFile(const std::string& path) {
    lastError_.clear();
    pagesPrinted_ = 0;
    if (!document_ || document_->numberOfPages() == 0) return lastError_ = "the document has no page to print", false;
    if (!source_ || source_->numberOfRecords() == 0) return lastError_ = "there is no record to print", false;

    auto view = ZNRMergePrintView::viewWithDocument(document_, source_, progress_);
    auto info = dynamicCast<PrintInfo>(PrintInfo::sharedPrintInfo()->copy());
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

    if (!ran) return lastError_ = operation->lastError(), false;
    if (!view->failure().empty()) {
        // A half-merged file is no result: it goes.
        std::remove(path.c_str());
        lastError_ = view->failure();
        return false;
    }
    pagesPrinted_ = static_cast<std::size_t>(operation->pagesPrinted());
    return true;
}
