#include "QuiveraEngine/printing/ZNRMergePrintView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/AffineTransform.h"
#include "appkit/GraphicsContext.h"
#include "appkit/PrintOperation.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(ZNRMergePrintView)

void ZNRMergePrintView::describeClass(ClassBuilder<ZNRMergePrintView>&) {}

Ref<ZNRMergePrintView> ZNRMergePrintView::viewWithDocument(ZNRDocument* document, ZNRMergeRecordSource* source,
                                                           ZNRMergePrinter::Progress progress) {
    auto view = make<ZNRMergePrintView>();
    view->document_ = Ref<ZNRDocument>(document);
    view->source_ = source;
    view->progress_ = std::move(progress);
    view->numberOfRecords_ = source->numberOfRecords();
    view->printedPages_ = ZNRPrintedPagesOfDocument(document);
    Size extent{};
    for (const auto& page : document->pages()) {
        view->pageViews_.push_back(ZNRPageView::pageViewWithPage(page.get()));
        extent.width = std::max(extent.width, page->size().width);
        extent.height = std::max(extent.height, page->size().height);
    }
    view->setFrame({{0, 0}, extent});
    return view;
}

std::optional<Range> ZNRMergePrintView::knowsPageRange() { return Range{1, numberOfRecords_ * pagesPerRecord()}; }

Rect ZNRMergePrintView::rectForPage(int page) {
    if (page < 1 || printedPages_.empty()) return {};
    const ZNRPrintedPage& printed = printedPages_[static_cast<std::size_t>(page - 1) % printedPages_.size()];
    Rect bounds = pageViews_[printed.pageIndex]->page()->bounds();
    // Each page goes on paper of its own size, not the first page's.
    if (PrintOperation* operation = PrintOperation::currentOperation()) operation->printInfo()->setPaperSize(bounds.size);
    return bounds;
}

void ZNRMergePrintView::beginDocument() {
    boundRecord_ = SIZE_MAX;
    recordsDone_ = 0;
    failure_.clear();
    wasCancelled_ = false;
    offset_ = ZNRDocument::printingOffsetDefault();
}

void ZNRMergePrintView::beginPageInRect(Rect, Point) {
    PrintOperation* operation = PrintOperation::currentOperation();
    if (!operation || printedPages_.empty() || !failure_.empty()) return;
    std::size_t number = static_cast<std::size_t>(operation->currentPage() - 1);
    std::size_t record = number / pagesPerRecord();
    pageIndex_ = number % pagesPerRecord();
    if (record == boundRecord_) return;
    std::string reason;
    if (!source_->bindRecord(record, document_.get(), reason)) {
        failure_ = reason.empty() ? format("record %@ could not be bound", record + 1) : reason;
        operation->cancel();
    }
    boundRecord_ = record;
}

void ZNRMergePrintView::finishRecord() {
    ++recordsDone_;
    if (progress_ && !progress_(recordsDone_, numberOfRecords_)) {
        wasCancelled_ = true;
        if (PrintOperation* operation = PrintOperation::currentOperation()) operation->cancel();
    }
}

void ZNRMergePrintView::endDocument() { source_->unbindRecords(document_.get()); }

void ZNRMergePrintView::drawRect(Rect rect) {
    // A page begun after a failed binding is never shown: the operation stops.
    if (!failure_.empty() || printedPages_.empty()) return;
    if (auto* pageSet = ZNRMergePageSet::currentPageSetForDocument(document_.get())) {
        pageSet->setPageNumber(pageIndex_ + 1);
        pageSet->setNumberOfPages(pagesPerRecord());
    }
    const ZNRPrintedPage& printed = printedPages_[pageIndex_];
    if (!printed.blank) {
        // The offset makes up for a printer that puts the page off true;
        // what it pushes off the paper is cut at the paper's edge.
        GraphicsContext::saveGraphicsState();
        auto shift = make<AffineTransform>();
        shift->translateXBy(offset_.x, offset_.y);
        shift->concat();
        pageViews_[printed.pageIndex]->drawPageInRect(OffsetRect(rect, -offset_.x, -offset_.y), false);
        GraphicsContext::restoreGraphicsState();
    }
    // Progress (and so cancelling) comes once a record's last page is drawn,
    // so a cancelled merge stops between records.
    if (pageIndex_ + 1 == pagesPerRecord()) finishRecord();
}
