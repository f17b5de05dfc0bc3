/*
 * Carries out the page commands of a document view by handing the work to its document. All but
 * copying and tiling run through one helper, which passes over a missing document, does the work
 * and names the undo step. Moving to another page then scrolls that page into view. The undo
 * naming functions also serve the grid actions, and the four page selection functions serve the
 * paging keys.
 */
#include "QuiveraUI/documents/commands/ZNRDocumentView+PageActions.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "appkit/Application.h"
#include "appkit/MenuItem.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Category.h"

#include <functional>

using namespace ns;

// Looks the key up in the "CoreClasses" strings and falls back to the key itself, so "add page"
// appears as it stands when the lookup gives nothing.
std::string ZNRDocumentViewUndoName(const char* key) {
    std::string name = QVLocalizedString(key, "CoreClasses");
    return name.empty() ? key : name;
}

// Without a document or an undo manager this does nothing, so callers need no test of their own.
void ZNRDocumentViewNameUndoStep(ZNRDocumentView* view, const std::string& name) {
    ZNRDocument* doc = view->document();
    if (UndoManager* undo = doc ? doc->undoManager() : nullptr) undo->setActionName(name);
}

namespace {

// The name is looked up before the document works, and given to the step after.
void pageActionRunNamed(ZNRDocumentView* view, const char* key,
                        const std::function<void(ZNRDocument*)>& work) {
    ZNRDocument* doc = view->document();
    // Because of this test the work functions below can use their document without a null check.
    if (!doc) return;
    std::string name = ZNRDocumentViewUndoName(key);
    work(doc);
    ZNRDocumentViewNameUndoStep(view, name);
}

void pageActionAddPage(ZNRDocumentView* view, Object*) {
    pageActionRunNamed(view, "add page", [](ZNRDocument* doc) { doc->setSelectedPage(doc->addPage()); });
}

void pageActionInsertPage(ZNRDocumentView* view, Object*) {
    // Where the page goes is left to the document; here it only becomes the selected one.
    pageActionRunNamed(view, "insert page",
                       [](ZNRDocument* doc) { doc->setSelectedPage(doc->insertPage()); });
}

void pageActionDuplicatePage(ZNRDocumentView* view, Object*) {
    pageActionRunNamed(view, "duplicate page", [](ZNRDocument* doc) {
        // When no copy was made, the selection stays where it was.
        if (ZNRPage* copy = doc->duplicatePage()) doc->setSelectedPage(copy);
    });
}

void pageActionDeletePage(ZNRDocumentView* view, Object*) {
    pageActionRunNamed(view, "delete page", [](ZNRDocument* doc) { doc->removeSelectedPage(); });
}

void pageActionCutPage(ZNRDocumentView* view, Object*) {
    pageActionRunNamed(view, "cut page", [](ZNRDocument* doc) {
        // A page that did not reach the pasteboard is not removed.
        if (doc->copySelectedPage()) doc->removeSelectedPage();
    });
}

// Stays outside the naming helper: copying makes no undo step, so a name given here could land on
// an earlier one.
void pageActionCopyPage(ZNRDocumentView* view, Object*) {
    if (ZNRDocument* doc = view->document()) doc->copySelectedPage();
}

void pageActionPastePage(ZNRDocumentView* view, Object*) {
    pageActionRunNamed(view, "paste page", [](ZNRDocument* doc) { doc->pastePage(); });
}

// Goes by the sender's check mark and not by the view: a checked item gives false, an unchecked
// one true, and so does a sender that is no menu item. It toggles only because the validator has
// set the mark from the view beforehand.
void pageActionSetTilePagesVertically(ZNRDocumentView* view, Object* sender) {
    auto* item = dynamicCast<MenuItem>(sender);
    view->setTileVertically(!(item && item->state() == OnState));
}

} // namespace

// Without a selected page view the scroll position stays as it is.
void ZNRDocumentViewShowSelectedPage(ZNRDocumentView* view) {
    // A page going to is shown, even when an edge of it already peeked into
    // the window (the page view itself scrolls only to a page out of sight).
    if (ZNRPageView* page = view->selectedPageView()) view->scrollRectToVisible(view->rectForPageView(page));
}

// There is no test for already being on the first page: the command then gives no beep and still
// scrolls that page back into view.
void ZNRDocumentViewSelectFirstPage(ZNRDocumentView* view, Object*) {
    pageActionRunNamed(view, "select first page", [](ZNRDocument* doc) { doc->selectFirstPage(); });
    // Must follow the selection, because it scrolls to whichever page view is selected when it
    // runs.
    ZNRDocumentViewShowSelectedPage(view);
}

void ZNRDocumentViewSelectLastPage(ZNRDocumentView* view, Object*) {
    pageActionRunNamed(view, "select last page", [](ZNRDocument* doc) { doc->selectLastPage(); });
    ZNRDocumentViewShowSelectedPage(view);
}

// On page 1 the test 1 < 2 beeps and returns, so no undo step gets a name and nothing scrolls.
// Without a document there is no beep and the helper does nothing.
void ZNRDocumentViewSelectPreviousPage(ZNRDocumentView* view, Object*) {
    ZNRDocument* doc = view->document();
    if (doc && doc->selectedPageNumber() < 2) {
        Beep();
        return;
    }
    pageActionRunNamed(view, "select previous page", [](ZNRDocument* doc) { doc->selectPreviousPage(); });
    ZNRDocumentViewShowSelectedPage(view);
}

// On page 3 of 3 the test 3 >= 3 beeps and returns; on page 2 the document moves on to page 3,
// which is then scrolled into view.
void ZNRDocumentViewSelectNextPage(ZNRDocumentView* view, Object*) {
    ZNRDocument* doc = view->document();
    if (doc && doc->selectedPageNumber() >= doc->numberOfPages()) {
        Beep();
        return;
    }
    pageActionRunNamed(view, "select next page", [](ZNRDocument* doc) { doc->selectNextPage(); });
    ZNRDocumentViewShowSelectedPage(view);
}

// These selectors must match those in the command constants; one changed only here would leave its
// menu item without an action. The page selection functions are registered again under the paging
// key selectors elsewhere.
NS_DEFINE_CATEGORY(ZNRRegisterDocumentViewPageActions) {
    Category<ZNRDocumentView>()
        .method("addPage:", &pageActionAddPage)
        .method("insertPage:", &pageActionInsertPage)
        .method("duplicatePage:", &pageActionDuplicatePage)
        .method("deletePage:", &pageActionDeletePage)
        .method("cutPage:", &pageActionCutPage)
        .method("copyPage:", &pageActionCopyPage)
        .method("pastePage:", &pageActionPastePage)
        .method("selectFirstPage:", &ZNRDocumentViewSelectFirstPage)
        .method("selectLastPage:", &ZNRDocumentViewSelectLastPage)
        .method("selectPreviousPage:", &ZNRDocumentViewSelectPreviousPage)
        .method("selectNextPage:", &ZNRDocumentViewSelectNextPage)
        .method("setTilePagesVertically:", &pageActionSetTilePagesVertically);
}
