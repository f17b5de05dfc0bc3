#pragma once
// The view a print merge hands the print operation: the document's printed
// pages (its pages and the blank pages that keep forced pages on their side)
// once per record, page after page. Before the first page of each record it
// asks the record source to bind that record, and after each record's last
// page it reports progress, which may cancel; it keeps no drawing between
// pages. Each page is printed on paper of its own size, its drawing moved by
// the printing offset of the user's defaults.
#include "QuiveraEngine/printing/ZNRMergePrinter.h"
#include "QuiveraEngine/printing/ZNRPrintedPages.h"

#include "appkit/View.h"

class ZNRPageView;

class NS_EXPORT ZNRMergePrintView : public ns::View {
    NS_OBJECT(ZNRMergePrintView, ns::View)
    static void describeClass(ns::ClassBuilder<ZNRMergePrintView>& b);

    static ns::Ref<ZNRMergePrintView> viewWithDocument(ZNRDocument* document, ZNRMergeRecordSource* source,
                                                       ZNRMergePrinter::Progress progress);

    std::optional<ns::Range> knowsPageRange() override;
    ns::Rect rectForPage(int page) override;
    void beginDocument() override;
    void beginPageInRect(ns::Rect rect, ns::Point location) override;
    void endDocument() override;
    void drawRect(ns::Rect rect) override;

    // Why the source stopped the merge (empty while it has not).
    const std::string& failure() const { return failure_; }
    std::size_t recordsDone() const { return recordsDone_; }
    // Whether progress answered to stop.
    bool wasCancelled() const { return wasCancelled_; }

protected:
    ZNRMergePrintView() = default;

private:
    std::size_t pagesPerRecord() const { return printedPages_.size(); }
    void finishRecord();

    ns::Ref<ZNRDocument> document_;
    ZNRMergeRecordSource* source_ = nullptr;
    ZNRMergePrinter::Progress progress_;
    // One per document page; the printed pages name them by index.
    std::vector<ns::Ref<ZNRPageView>> pageViews_;
    std::vector<ZNRPrintedPage> printedPages_;
    ns::Point offset_{};
    std::size_t numberOfRecords_ = 0;
    std::size_t boundRecord_ = SIZE_MAX;
    std::size_t recordsDone_ = 0;
    std::size_t pageIndex_ = 0;
    std::string failure_;
    bool wasCancelled_ = false;
};
