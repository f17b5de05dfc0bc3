/*
 * Decides whether each page, grid and export command of a document view is enabled, and sets the
 * check mark of those that show a state. The menu's question arrives at one function, which looks
 * up the validator by the item's action among those bound at the end. The validators read the
 * document anew on each call and keep nothing between calls.
 */
#include "QuiveraUI/documents/commands/ZNRDocumentView+MenuValidation.h"

#include "QuiveraUI/documents/commands/DocumentViewCommands.h"

#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/CommandBinding.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "foundation/runtime/Category.h"

using namespace ns;

namespace {

// The document and its selected page, when the view has them.
struct DocumentViewPageState {
    ZNRDocument* document = nullptr;
    ZNRPage* page = nullptr;
    // False without a document as well as for a locked one, so a validator that has asked this may
    // use the document without a null test.
    bool unlocked() const { return document && !document->isLocked(); }
};

// The page is null when there is no document or no selected page; a page that is not null implies
// a document.
DocumentViewPageState docViewPageStateOf(ZNRDocumentView* view) {
    ZNRDocument* doc = view->document();
    return {doc, doc ? doc->selectedPage() : nullptr};
}

// Adding needs no selected page, whereas inserting and duplicating do.
bool docViewValidateAddPage(ZNRDocumentView* view, MenuItem*) {
    return docViewPageStateOf(view).unlocked();
}

bool docViewValidateSelectedPageChange(ZNRDocumentView* view, MenuItem*) {
    DocumentViewPageState s = docViewPageStateOf(view);
    return s.page && s.unlocked();
}

bool docViewValidatePageRemoval(ZNRDocumentView* view, MenuItem*) {
    DocumentViewPageState s = docViewPageStateOf(view);
    // One page turns the command off and two turn it on, so removing or cutting leaves at least
    // one. The count comes last because unlocked() first proves that there is a document.
    return s.page && s.unlocked() && s.document->numberOfPages() >= 2;
}

// Copying leaves the document as it is, so a locked one allows it.
bool docViewValidateCopyPage(ZNRDocumentView* view, MenuItem*) {
    return docViewPageStateOf(view).page;
}

bool docViewValidatePastePage(ZNRDocumentView* view, MenuItem*) {
    DocumentViewPageState s = docViewPageStateOf(view);
    // An empty answer from the pasteboard means that it holds no page.
    return s.page && s.unlocked() &&
           !Pasteboard::generalPasteboard()
                ->availableTypeFromArray({QuiveraEnginePagePasteboardType})
                .empty();
}

// Page numbers start at 1, so 2 is the lowest from which a move back is possible. NotFound also
// stands for a missing document and is ruled out before the comparison.
bool docViewValidateTowardFirstPage(ZNRDocumentView* view, MenuItem*) {
    ZNRDocument* doc = view->document();
    unsigned number = doc ? doc->selectedPageNumber() : NotFound;
    return number != NotFound && number >= 2;
}

// On page 2 of 3 the test 2 < 3 passes; on page 3 it fails. A missing document gives NotFound, so
// the first test also keeps the null pointer from being used in the second.
bool docViewValidateTowardLastPage(ZNRDocumentView* view, MenuItem*) {
    ZNRDocument* doc = view->document();
    unsigned number = doc ? doc->selectedPageNumber() : NotFound;
    return number != NotFound && number < doc->numberOfPages();
}

// The mark set here is more than display: the action reads it back from the item to decide which
// way to switch.
bool docViewValidateTilePagesVertically(ZNRDocumentView* view, MenuItem* item) {
    item->setState(view->tileVertically() ? OnState : OffState);
    return true;
}

// The page view is asked for only when a page is selected; a page without root graphics has
// nothing to export.
bool docViewValidateExportGraphics(ZNRDocumentView* view, MenuItem*) {
    ZNRPageView* pageView = docViewPageStateOf(view).page ? view->selectedPageView() : nullptr;
    return pageView && !pageView->rootGraphics().empty();
}

// Stays enabled without a document; the item is then unchecked and its action returns at once.
bool docViewValidateToggleGridEnabled(ZNRDocumentView* view, MenuItem* item) {
    ZNRDocument* doc = view->document();
    item->setState(doc && doc->gridEnabled() ? OnState : OffState);
    return true;
}

// Like the snapping item, this one does not ask about the lock, so both stay enabled in a locked
// document.
bool docViewValidateToggleGridVisible(ZNRDocumentView* view, MenuItem* item) {
    ZNRDocument* doc = view->document();
    item->setState(doc && doc->gridVisible() ? OnState : OffState);
    return true;
}

// Off while the grid layer is already selected, which is the state the action itself brings about,
// and off without a page or a selected layer.
bool docViewValidateEditGridRegion(ZNRDocumentView* view, MenuItem*) {
    ZNRPage* page = docViewPageStateOf(view).page;
    ZNRLayer* layer = page ? page->selectedLayer() : nullptr;
    return layer && !layer->isKindOfClass(ZNRGridLayer::classObject());
}

} // namespace

bool ZNRDocumentViewValidateMenuItem(ZNRDocumentView* view, MenuItem* item) {
    return KLTValidateMenuItemBySelector(view, item);
}

NS_DEFINE_CATEGORY(ZNRRegisterDocumentViewMenuValidation) {
    Category<ZNRDocumentView> group;
    group.method("validateMenuItem:", &ZNRDocumentViewValidateMenuItem);
    // Commands with the same condition share a validator: first and previous both need a page
    // before the selected one, last and next a page after it.
    bindCommands(group)
        .validator(kAddPage, &docViewValidateAddPage)
        .validator(kInsertPage, &docViewValidateSelectedPageChange)
        .validator(kDuplicatePage, &docViewValidateSelectedPageChange)
        .validator(kDeletePage, &docViewValidatePageRemoval)
        .validator(kCutPage, &docViewValidatePageRemoval)
        .validator(kCopyPage, &docViewValidateCopyPage)
        .validator(kPastePage, &docViewValidatePastePage)
        .validator(kSelectFirstPage, &docViewValidateTowardFirstPage)
        .validator(kSelectPreviousPage, &docViewValidateTowardFirstPage)
        .validator(kSelectLastPage, &docViewValidateTowardLastPage)
        .validator(kSelectNextPage, &docViewValidateTowardLastPage)
        .validator(kSetTilePagesVertically, &docViewValidateTilePagesVertically)
        .validator(kExportGraphics, &docViewValidateExportGraphics)
        .validator(kToggleGridEnabled, &docViewValidateToggleGridEnabled)
        .validator(kToggleGridVisible, &docViewValidateToggleGridVisible)
        .validator(kEditGridRegion, &docViewValidateEditGridRegion);
}
