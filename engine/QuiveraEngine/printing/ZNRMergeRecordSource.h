#pragma once
// What a print merge asks of whoever owns the records (the report run): how
// many records there are, and for each one in turn to bind its values into
// the document (token values, substituted text) before the document's pages
// are drawn for it. Records are bound in order, once each, and nothing is
// kept between them, so a source may reuse one set of values.
#include "foundation/runtime/Object.h"

#include <cstddef>
#include <string>
#include <vector>

class ZNRDocument;

class NS_EXPORT ZNRMergeRecordSource {
public:
    virtual ~ZNRMergeRecordSource() = default;
    virtual std::size_t numberOfRecords() const = 0;
    // Binds record `index` (from 0) into `document`; false stops the merge
    // with `reason` as its error.
    virtual bool bindRecord(std::size_t index, ZNRDocument* document, std::string& reason) = 0;
    // The document's pages record `index` prints, by index in print order;
    // empty: every page.
    virtual std::vector<std::size_t> pageIndexesOfRecord(std::size_t) const { return {}; }
    // Whether record `index` is a further print of the record before it (its
    // items ran over): one copy with it for page numbers and forced sides.
    virtual bool recordContinuesPrevious(std::size_t) const { return false; }
    // Called once after the last record (or a stop) so the document shows
    // its tokens again.
    virtual void unbindRecords(ZNRDocument*) {}
};
