#pragma once
// What printing draws from: a document and the sequence of page sets a merge
// makes of it, each with its tokens' values bound. The printer walks the page
// sets in order and draws the document's pages once per set; it needs no
// knowledge of records, report groups, breaks or totals. The report run
// (QuiveraEngineReporting) is the implementation; a plain run of one page set
// prints a document without merging.
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include <functional>
#include <vector>

class NS_EXPORT ZNRMergeRun : public ns::Object {
    NS_OBJECT(ZNRMergeRun, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRMergeRun>& b);

    // One page set over the document with no record.
    static ns::Ref<ZNRMergeRun> singlePageSetRun(ZNRDocument* document);

    virtual ZNRDocument* document() const { return document_.get(); }
    // How many page sets the run will make (known before the first is made,
    // for progress reports).
    virtual std::size_t numberOfPageSets() const { return 1; }
    // The page set at `index` (from 0), nil past the end. Asking in order is
    // cheap; asking for an earlier one again works the run out from the start.
    virtual ns::Ref<ZNRMergePageSet> pageSetAtIndex(std::size_t index);
    // The document's pages page set `index` prints, by index in print order;
    // empty: every page. A further print of a page set (its continuation)
    // prints only the pages whose items ran over.
    virtual std::vector<std::size_t> pageIndexesOfPageSet(std::size_t) const { return {}; }
    // Whether page set `index` is a further print of the one before it: its
    // pages carry on that copy's page numbers and sides.
    virtual bool pageSetContinuesPrevious(std::size_t) const { return false; }
    // Calls `body` with each page set in output order; `body` answers false
    // to stop (a cancelled print). A page set is only valid during its call:
    // keep what you need, not the set, so long merges stay in flat memory.
    // Answers how many page sets were handed out.
    virtual std::size_t enumeratePageSets(const std::function<bool(const ZNRMergePageSet&)>& body);

protected:
    ZNRMergeRun() = default;
    ns::Weak<ZNRDocument> document_;
};
