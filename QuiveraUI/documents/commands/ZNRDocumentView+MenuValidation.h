#pragma once
// Which page and grid commands a document's view can carry out now: a
// locked document changes no pages, paging stops at the ends, pasting needs
// a page on the pasteboard; the tiling and grid items show their state.
#include "foundation/runtime/Export.h"

namespace ns {
class MenuItem;
}
class ZNRDocumentView;

// Finds the validator named after the item's action ("validateMenuItem_addPage:").
NS_EXPORT bool ZNRDocumentViewValidateMenuItem(ZNRDocumentView* view, ns::MenuItem* item);
