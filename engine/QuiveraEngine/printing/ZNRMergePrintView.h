#pragma once
// The view a print merge hands the print operation: the document's printed
// pages (its pages and the blank pages that keep forced pages on their side)
// once per record, page after page. A record that continues the one before
// (a further print of its overflowing pages) prints only the pages the source
// names for it and carries on that copy's page numbers and sides. Before the
// first page of each record it asks the record source to bind that record,
// and after each record's last page it reports progress (records done of
// all records, further prints included), which may cancel; it keeps no
// drawing between pages. Each page is printed on paper of its own size, its drawing moved by
// the printing offset of the user's defaults.
#include "QuiveraEngine/printing/ZNRMergePrinter.h"
#include "QuiveraEngine/printing/ZNRPrintedPages.h"

#include "appkit/View.h"

#include <map>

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
    // Where a record's pages fall in the output and in its copy.
    struct RecordPages {
        std::size_t firstPage = 0; // in the output, from 0
        std::size_t count = 0;
        std::size_t pagesBefore = 0; // in its copy, before the record's first
        std::size_t copyPages = 0;   // all pages of its copy
    };
    void planPages();
    const ZNRPrintedPage& printedPage(std::size_t record, std::size_t index) const;
    // The record printing output page `number` (from 0).
    std::size_t recordOfPage(std::size_t number) const;
    void finishRecord();

    ns::Ref<ZNRDocument> document_;
    ZNRMergeRecordSource* source_ = nullptr;
    ZNRMergePrinter::Progress progress_;
    // One per document page; the printed pages name them by index.
    std::vector<ns::Ref<ZNRPageView>> pageViews_;
    // A copy's pages when a record prints them all from the copy's start;
    // records that print other pages keep theirs in `otherPages_`.
    std::vector<ZNRPrintedPage> printedPages_;
    std::map<std::size_t, std::vector<ZNRPrintedPage>> otherPages_;
    std::vector<RecordPages> records_;
    std::size_t numberOfPages_ = 0;
    ns::Point offset_{};
    std::size_t numberOfRecords_ = 0;
    std::size_t boundRecord_ = SIZE_MAX;
    std::size_t recordsDone_ = 0;
    std::size_t pageIndex_ = 0;
    std::string failure_;
    bool wasCancelled_ = false;
};
