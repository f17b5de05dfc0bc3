/*
 * Lays out all output pages before printing starts, then serves them to the print operation one by
 * one. The plan gives each record its first output page, its page count and its place within its
 * copy. For each page the operation's page number is turned back into a record and an index within
 * it; the record is bound if it is not the bound one, and drawing uses the record and index kept
 * from that step. Finishing a record's last page reports progress, and a failed binding or a
 * refusal from progress cancels the operation.
 */
#include "QuiveraEngine/printing/ZNRMergePrintView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/AffineTransform.h"
#include "appkit/GraphicsContext.h"
#include "appkit/PrintOperation.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

using namespace ns;

NS_DEFINE_CLASS(ZNRMergePrintView)

void ZNRMergePrintView::describeClass(ClassBuilder<ZNRMergePrintView>&) {}

// Both `document` and `source` must be non-null. The document is retained, but the source is held
// as a plain pointer and must outlive the view. The record count is read once here, so the plan
// does not follow later changes to it.
Ref<ZNRMergePrintView> ZNRMergePrintView::viewWithDocument(ZNRDocument* document, ZNRMergeRecordSource* source,
                                                           ZNRMergePrinter::Progress progress) {
    auto view = make<ZNRMergePrintView>();
    view->document_ = Ref<ZNRDocument>(document);
    view->source_ = source;
    view->progress_ = std::move(progress);
    view->numberOfRecords_ = source->numberOfRecords();
    view->printedPages_ = ZNRPrintedPagesOfDocument(document);
    // Width and height are taken separately: pages of 600 by 800 and 800 by 600 give a frame of
    // 800 by 800, which holds either.
    Size extent{};
    for (const auto& page : document->pages()) {
        view->pageViews_.push_back(ZNRPageView::pageViewWithPage(page.get()));
        extent.width = std::max(extent.width, page->size().width);
        extent.height = std::max(extent.height, page->size().height);
    }
    view->setFrame({{0, 0}, extent});
    view->planPages();
    return view;
}

// Works out where each record falls. If record 0 prints 3 pages and record 1 continues it with 1
// more, record 1 gets firstPage 3 and pagesBefore 3, and both get copyPages 4. A record 2 that
// starts a new copy has firstPage 4 and pagesBefore 0.
void ZNRMergePrintView::planPages() {
    records_.assign(numberOfRecords_, {});
    otherPages_.clear();
    numberOfPages_ = 0;
    std::size_t copyStart = 0;
    // A copy's total is known only once its last record is planned, so it is written back to all
    // of the copy's records when the next copy starts or the list ends.
    auto closeCopy = [&](std::size_t end) {
        if (end == copyStart) return;
        const RecordPages& last = records_[end - 1];
        for (std::size_t k = copyStart; k < end; ++k)
            records_[k].copyPages = last.pagesBefore + last.count;
        copyStart = end;
    };
    for (std::size_t k = 0; k < numberOfRecords_; ++k) {
        bool continues = k > 0 && source_->recordContinuesPrevious(k);
        if (!continues) closeCopy(k);
        RecordPages& record = records_[k];
        record.firstPage = numberOfPages_;
        record.pagesBefore = continues ? records_[k - 1].pagesBefore + records_[k - 1].count : 0;
        auto indexes = source_->pageIndexesOfRecord(k);
        // The shared page list fits only a record that prints every page from the start of a copy.
        // After earlier pages the odd and even sides may differ, and with them the blank pages, so
        // such a record gets a list of its own.
        if (indexes.empty() && record.pagesBefore == 0) {
            record.count = printedPages_.size();
        } else {
            auto& pages = otherPages_[k] =
                ZNRPrintedPagesOfDocument(document_.get(), indexes, record.pagesBefore);
            record.count = pages.size();
        }
        numberOfPages_ += record.count;
    }
    closeCopy(numberOfRecords_);
}

const ZNRPrintedPage& ZNRMergePrintView::printedPage(std::size_t record, std::size_t index) const {
    auto other = otherPages_.find(record);
    return other == otherPages_.end() ? printedPages_[index] : other->second[index];
}

// Finds the last record whose firstPage is not above `number`. With first pages 0, 2, 2 and 5,
// page 2 belongs to record 2, since record 1 has no pages. `number` must be below numberOfPages_.
std::size_t ZNRMergePrintView::recordOfPage(std::size_t number) const {
    auto after = std::upper_bound(records_.begin(), records_.end(), number,
                                  [](std::size_t n, const RecordPages& r) { return n < r.firstPage; });
    return static_cast<std::size_t>(after - records_.begin()) - 1;
}

std::optional<Range> ZNRMergePrintView::knowsPageRange() {
    return Range{1, static_cast<unsigned>(numberOfPages_)};
}

Rect ZNRMergePrintView::rectForPage(int page) {
    if (page < 1 || static_cast<std::size_t>(page) > numberOfPages_) return {};
    std::size_t number = static_cast<std::size_t>(page - 1);
    std::size_t record = recordOfPage(number);
    const ZNRPrintedPage& printed = printedPage(record, number - records_[record].firstPage);
    Rect bounds = pageViews_[printed.pageIndex]->page()->bounds();
    // Each page goes on paper of its own size, not the first page's.
    if (PrintOperation* operation = PrintOperation::currentOperation()) operation->printInfo()->setPaperSize(bounds.size);
    return bounds;
}

void ZNRMergePrintView::beginDocument() {
    // SIZE_MAX matches no record, so the first page binds even record 0.
    boundRecord_ = SIZE_MAX;
    recordsDone_ = 0;
    failure_.clear();
    wasCancelled_ = false;
    offset_ = ZNRDocument::printingOffsetDefault();
}

void ZNRMergePrintView::beginPageInRect(Rect, Point) {
    PrintOperation* operation = PrintOperation::currentOperation();
    if (!operation || numberOfPages_ == 0 || !failure_.empty()) return;
    std::size_t number = static_cast<std::size_t>(operation->currentPage() - 1);
    if (number >= numberOfPages_) return;
    std::size_t record = recordOfPage(number);
    // Set before the early return below, because each further page of a bound record needs its own
    // index.
    pageIndex_ = number - records_[record].firstPage;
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
    if (!failure_.empty() || boundRecord_ >= records_.size()) return;
    const RecordPages& record = records_[boundRecord_];
    if (pageIndex_ >= record.count) return;
    if (auto* pageSet = ZNRMergePageSet::currentPageSetForDocument(document_.get())) {
        // Page tokens count within the copy, blank pages included: with pagesBefore 3, the
        // record's first page shows 4.
        pageSet->setPageNumber(record.pagesBefore + pageIndex_ + 1);
        pageSet->setNumberOfPages(record.copyPages);
    }
    const ZNRPrintedPage& printed = printedPage(boundRecord_, pageIndex_);
    if (!printed.blank) {
        // The offset makes up for a printer that puts the page off true;
        // what it pushes off the paper is cut at the paper's edge.
        GraphicsContext::saveGraphicsState();
        auto shift = make<AffineTransform>();
        shift->translateXBy(offset_.x, offset_.y);
        shift->concat();
        // The rectangle moves against the shift so that the drawn area still covers `rect`. With
        // an offset of 5 across, page positions -5 to 595 land on 0 to 600.
        pageViews_[printed.pageIndex]->drawPageInRect(OffsetRect(rect, -offset_.x, -offset_.y), false);
        GraphicsContext::restoreGraphicsState();
    }
    // Progress (and so cancelling) comes once a record's last page is drawn,
    // so a cancelled merge stops between records (a long list between its
    // prints).
    if (pageIndex_ + 1 == record.count) finishRecord();
}
