#pragma once
// What a print merge asks of whoever owns the records (the report run): how
// many records there are, and for each one in turn to bind its values into
// the document (token values, substituted text) before the document's pages
// are drawn for it. Records are bound in order, once each, and nothing is
// kept between them, so a source may reuse one set of values.
#include "foundation/runtime/Object.h"

#include <cstddef>

class ZNRDocument;

class NS_EXPORT ZNRMergeRecordSource {
public:
    virtual ~ZNRMergeRecordSource() = default;
    virtual std::size_t numberOfRecords() const = 0;
    // Binds record `index` (from 0) into `document`; false stops the merge
    // with `reason` as its error.
    virtual bool bindRecord(std::size_t index, ZNRDocument* document, std::string& reason) = 0;
    // Called once after the last record (or a stop) so the document shows
    // its tokens again.
    virtual void unbindRecords(ZNRDocument*) {}
};
