/*
 * Binds the paging and scrolling selectors of a document view to the four page selection functions
 * of the page actions. Two selectors share each function, so the scrolling forms also change the
 * selected page instead of only moving the visible part.
 */
#include "QuiveraUI/documents/commands/ZNRDocumentView+DocumentViewActions.h"

#include "QuiveraUI/documents/commands/ZNRDocumentView+PageActions.h"

#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "foundation/runtime/Category.h"

using namespace ns;

NS_DEFINE_CATEGORY(ZNRRegisterDocumentViewActions) {
    Category<ZNRDocumentView>()
        .method("pageUp:", &ZNRDocumentViewSelectPreviousPage)
        .method("scrollPageUp:", &ZNRDocumentViewSelectPreviousPage)
        .method("pageDown:", &ZNRDocumentViewSelectNextPage)
        .method("scrollPageDown:", &ZNRDocumentViewSelectNextPage)
        .method("scrollToBeginningOfDocument:", &ZNRDocumentViewSelectFirstPage)
        .method("moveToBeginningOfDocument:", &ZNRDocumentViewSelectFirstPage)
        .method("scrollToEndOfDocument:", &ZNRDocumentViewSelectLastPage)
        .method("moveToEndOfDocument:", &ZNRDocumentViewSelectLastPage);
}
