#pragma once
// The pages a print puts on paper for one copy of a document: its pages in
// order, each page forced to odd (or even) page numbers that would land on
// the other kind preceded by a blank page of its own paper size, so that it
// comes out on the front (or back) of a sheet printed on both sides. Page
// numbers count from 1 within the copy and include the blank pages.
#include "foundation/runtime/Object.h"

#include <cstddef>
#include <vector>

class ZNRDocument;

struct NS_EXPORT ZNRPrintedPage {
    // The document page printed, by index; for a blank page, the page it
    // goes before (whose paper size it takes).
    std::size_t pageIndex = 0;
    bool blank = false;
};

// `pageIndexes` picks the pages printed, in order (empty: all of them);
// `pagesBefore` are the pages the copy has printed already, which decide the
// side the first of them lands on.
NS_EXPORT std::vector<ZNRPrintedPage>
ZNRPrintedPagesOfDocument(const ZNRDocument* document, const std::vector<std::size_t>& pageIndexes = {},
                          std::size_t pagesBefore = 0);
