#pragma once
// The page commands on a document's view: the document does the work and
// records its undo step, the view names that step. Selecting the previous
// page on the first page, or the next on the last, beeps and changes nothing.
#include "foundation/runtime/Export.h"

#include <string>

namespace ns {
class Object;
}
class ZNRDocumentView;

// The undo name of `key` in the framework's "CoreClasses" table (the key itself when it has none).
NS_EXPORT std::string ZNRDocumentViewUndoName(const char* key);
// Gives the undo step the document just recorded that name.
NS_EXPORT void ZNRDocumentViewNameUndoStep(ZNRDocumentView* view, const std::string& name);
// Scrolls the selected page into view; a page taller than the window shows its top.
NS_EXPORT void ZNRDocumentViewShowSelectedPage(ZNRDocumentView* view);
NS_EXPORT void ZNRDocumentViewSelectPreviousPage(ZNRDocumentView* view, ns::Object* sender);
NS_EXPORT void ZNRDocumentViewSelectNextPage(ZNRDocumentView* view, ns::Object* sender);
NS_EXPORT void ZNRDocumentViewSelectFirstPage(ZNRDocumentView* view, ns::Object* sender);
NS_EXPORT void ZNRDocumentViewSelectLastPage(ZNRDocumentView* view, ns::Object* sender);
