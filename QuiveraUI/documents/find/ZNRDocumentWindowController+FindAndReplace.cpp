// The find panel's actions in a document window: the find string is looked
// for in the text of the selected page's graphics. Find Next keeps its place:
// while a graphic's text is being edited the search goes on from its
// selection to its end, then to the graphics after it.
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraUI/documents/window/QVDocumentWindow.h"
#include "QuiveraUI/documents/find/ZNRDocumentSearchPause.h"
#include "QuiveraUI/documents/find/ZNRDocumentSearchState.h"

#include "QVKApplication/text/KLTTextFinder.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Application.h"
#include "appkit/AttributedString.h"
#include "appkit/CommandBinding.h"
#include "appkit/MenuItem.h"
#include "appkit/StandardCommands.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"

#include <unordered_set>

using namespace ns;

namespace {

// The find-panel action numbers that senders carry as tags.
enum FindPanelAction {
    ShowFindPanel = 1,
    FindNextAction = 2,
    FindPreviousAction = 3,
    ReplaceAllAction = 4,
    ReplaceAction = 5,
    ReplaceAndFindAction = 6,
    SetFindStringAction = 7,
    ReplaceAllInSelectionAction = 8,
};

int findPanelTagOf(Object* sender) {
    if (!sender || !sender->respondsToSelector("tag")) return 0;
    return static_cast<int>(fromObject<long>(sender->performSelector("tag").get()));
}

// The application's finder: the class named "QVTextFinder" when the program has it.
KLTTextFinder* documentTextFinder() {
    if (Class* cls = Class::named("QVTextFinder");
        cls && cls->isSubclassOfClass(KLTTextFinder::classObject()))
        return metaclassCast<KLTTextFinder>(cls)->sharedInstance();
    return KLTTextFinder::sharedInstance();
}

// The field editor while it edits a graphic's text in this window.
TextView* editingTextViewOf(ZNRDocumentWindowController* controller) {
    ZNRDocument* document = controller->znrDocument();
    auto* editing = document ? dynamicCast<ZNRShape>(document->editingGraphic()) : nullptr;
    auto* window =
        controller->isWindowLoaded() ? dynamicCast<QVDocumentWindow>(controller->window()) : nullptr;
    if (!editing || !editing->isEditingText() || !window) return nullptr;
    TextView* view = window->editTextView();
    return window->firstResponder() == view ? view : nullptr;
}

bool selectionMatchesFindString(TextView* view, KLTTextFinder* finder) {
    Range selection = view->selectedRange();
    if (selection.length == 0) return false;
    Range found = finder->rangeOfFindString(view->string(), {selection.location, 0},
                                            finder->findOptionsForDirection(true), false);
    return found.location == selection.location && found.length == selection.length;
}

} // namespace

void ZNRDocumentWindowController::describeFindAndSpelling(ClassBuilder<ZNRDocumentWindowController>& b) {
    NS_METHODS(b, performFindPanelAction, findNext, findPrevious, find, replace, replaceAndFind, replaceAll,
               replaceAllInSelection, enterSelection, checkSpelling, checkSpellingForPageView,
               checkSpellingForTextView, continueSpellCheckingForPageView, showGuessPanel, changeSpelling,
               ignoreSpelling)
        .method("_nextAttributedStringToProcessInPage:searchState:direction:",
                &ZNRDocumentWindowController::nextAttributedStringToProcessInPage)
        .method("_selectAttributedStringRange:spellingError:",
                &ZNRDocumentWindowController::selectAttributedStringRange)
        .method(
            "_selectAttributedStringRange:",
            +[](ZNRDocumentWindowController* self, Range range) { self->selectAttributedStringRange(range); })
        .method("_spellingErrorRangeForAttributedString:selectedRange:documentTag:",
                &ZNRDocumentWindowController::spellingErrorRangeForAttributedString);
    bindCommands(b).validator(ns::kPerformFindPanelAction,
                              &ZNRDocumentWindowController::validatePerformFindPanelAction);
}

void ZNRDocumentWindowController::performFindPanelAction(Object* sender) {
    switch (findPanelTagOf(sender)) {
    case ShowFindPanel:
        if (KLTTextFinder* finder = documentTextFinder()) {
            finder->orderFrontReplacePanel(sender);
            finder->findPanel()->makeKeyWindow();
        }
        break;
    case FindNextAction:
        findNext(sender);
        break;
    case FindPreviousAction:
        findPrevious(sender);
        break;
    case ReplaceAllAction:
        replaceAll(sender);
        break;
    case ReplaceAction:
        replace(sender);
        break;
    case ReplaceAndFindAction:
        replaceAndFind(sender);
        break;
    case SetFindStringAction:
        enterSelection(sender);
        break;
    case ReplaceAllInSelectionAction:
        replaceAllInSelection(sender);
        break;
    default:
        break;
    }
}

bool ZNRDocumentWindowController::validatePerformFindPanelAction(MenuItem* item) {
    ZNRDocument* document = znrDocument();
    ZNRPageView* pageView = selectedPageView();
    ZNRPage* page = pageView ? pageView->page() : nullptr;
    TextView* editing = editingTextViewOf(this);
    switch (findPanelTagOf(item)) {
    case ShowFindPanel:
        return true;
    case FindNextAction:
    case FindPreviousAction:
        return document && !document->isLocked() && page && !page->allGraphics().empty();
    case ReplaceAction:
    case ReplaceAndFindAction:
    case SetFindStringAction:
        return editing && editing->selectedRange().length > 0;
    default:
        return false;
    }
}

void ZNRDocumentWindowController::findNext(Object*) {
    find(true);
}

void ZNRDocumentWindowController::findPrevious(Object*) {
    find(false);
}

// The text of `page`'s graphics searched in the walk's order from where the
// page's selection is (its start when nothing is selected); the range found
// in the text the walk stopped at, which the page's selection then leads to.
Range ZNRDocumentWindowController::findInPage(ZNRPage* page, KLTTextFinder* finder, bool forwards) {
    unsigned options = finder->findOptionsForDirection(forwards);
    ZNRDocumentSearchPause pause(znrDocument(), page);
    Ref<ZNRDocumentSearchState> state = make<ZNRDocumentSearchState>();
    std::unordered_set<const ZNRGraphic*> visited;
    auto search = [&](AttributedString* in) {
        Range from = forwards ? Range{0, 0} : Range{static_cast<unsigned>(in->length()), 0};
        return finder->rangeOfFindString(in->string(), from, options, false);
    };
    Range found{NotFound, 0};
    AttributedString* text = nextAttributedStringToProcessInPage(page, state.get(), forwards);
    if (text) {
        found = search(text);
        visited.insert(state->currentGraphic());
    }
    while (text && found.location == NotFound && state->count() > 0) {
        text = nextAttributedStringToProcessInPage(page, state.get(), forwards);
        if (!text || !visited.insert(state->currentGraphic()).second) break;
        found = search(text);
    }
    return found;
}

// The selected page is searched first, from its selection round to it; then
// the pages after it (before it, backwards), round the document. A match on
// another page selects that page and brings it into view; nothing found
// leaves every page's selection as it was.
bool ZNRDocumentWindowController::find(bool forwards) {
    KLTTextFinder* finder = documentTextFinder();
    ZNRDocument* document = znrDocument();
    ZNRPageView* pageView = selectedPageView();
    ZNRPage* page = pageView ? pageView->page() : nullptr;
    if (finder) finder->getFindStringFromTextField();
    if (!finder || finder->findString().empty() || !document || document->isLocked() || !page) {
        Beep();
        return false;
    }
    unsigned options = finder->findOptionsForDirection(forwards);
    if (TextView* editing = editingTextViewOf(this)) {
        Range found = finder->rangeOfFindString(editing->string(), editing->selectedRange(), options, false);
        if (found.location != NotFound) {
            selectAttributedStringRange(found);
            return true;
        }
    }
    const auto& pages = document->pages();
    std::size_t count = pages.size(), first = 0;
    while (first < count && pages[first].get() != page)
        ++first;
    if (first == count) count = 1;
    for (std::size_t step = 0; step < count; ++step) {
        std::size_t index = forwards ? (first + step) % count : (first + count - step) % count;
        ZNRPage* searched = step == 0 ? page : pages[index].get();
        ZNRGraphicList remembered = searched->selectedGraphics();
        Ref<ZNRGraphic> rememberedKey(searched->keyGraphic());
        // Another page is searched from its start.
        if (step > 0) {
            ZNRDocumentSearchPause pause(document, searched);
            searched->setKeyGraphic(nullptr);
            searched->deselectAllGraphics();
        }
        Range found = findInPage(searched, finder, forwards);
        if (found.location != NotFound) {
            if (searched != page) {
                document->setSelectedPage(searched);
                scrollSelectedPageViewToVisible();
            }
            selectAttributedStringRange(found);
            return true;
        }
        ZNRDocumentSearchPause pause(document, searched);
        searched->setKeyGraphic(rememberedKey.get());
        searched->setSelectedGraphics(remembered);
    }
    pageView->scrollSelectionToVisible();
    Beep();
    return false;
}

// Replaces the match that Find selected in the text being edited; undone as typing is.
void ZNRDocumentWindowController::replace(Object*) {
    KLTTextFinder* finder = documentTextFinder();
    TextView* editing = editingTextViewOf(this);
    if (finder) finder->getFindStringFromTextField();
    if (!finder || !editing || !selectionMatchesFindString(editing, finder)) {
        Beep();
        return;
    }
    std::string replacement = finder->replaceString();
    Range selection = editing->selectedRange();
    auto replacementString = String::with(replacement);
    if (!editing->shouldChangeTextInRange(selection, replacementString.get())) return;
    editing->replaceCharactersInRange(selection, replacement);
    editing->setSelectedRange({selection.location, static_cast<unsigned>(replacementString->length())});
    editing->didChangeText();
}

void ZNRDocumentWindowController::replaceAndFind(Object* sender) {
    int beeps = BeepCount();
    replace(sender);
    if (BeepCount() == beeps) find(true);
}

// Replacing over the whole page is not offered: the menu disables these, and
// a sender that reaches them anyway hears that nothing was done.
void ZNRDocumentWindowController::replaceAll(Object*) {
    Beep();
}

void ZNRDocumentWindowController::replaceAllInSelection(Object*) {
    Beep();
}

void ZNRDocumentWindowController::enterSelection(Object*) {
    KLTTextFinder* finder = documentTextFinder();
    TextView* editing = editingTextViewOf(this);
    Range selection = editing ? editing->selectedRange() : Range{0, 0};
    if (!finder || selection.length == 0) {
        Beep();
        return;
    }
    finder->setFindString(String::with(editing->string())->substringWithRange(selection));
}
