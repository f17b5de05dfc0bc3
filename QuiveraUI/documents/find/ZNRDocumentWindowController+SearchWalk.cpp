// The walk that find and spelling share over the selected page's graphics,
// and the selection of what they found. A level of the walk is either the
// children of the page's key graphic (the page's own graphics when there is
// none; groups are entered by becoming the key graphic) or the components of
// a container that selects them (a table's columns, a column's cells). Steps
// wrap, so a level ends when its first graphic comes round again. Every level
// the walk enters has a first graphic: an empty container is passed over.
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraUI/documents/window/QVDocumentWindow.h"
#include "QuiveraUI/documents/find/ZNRDocumentSearchPause.h"
#include "QuiveraUI/documents/find/ZNRDocumentSearchState.h"
#include "QuiveraUI/tools/QVTool.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/AttributeNames.h"
#include "appkit/LayoutManager.h"
#include "appkit/SpellChecker.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

// The container's next component; the page selects it when the container is
// the page's key graphic, so that the page's selection shows where the walk is.
ZNRGraphic* searchStepInContainer(ZNRPage* page, ZNRGraphic* container, bool forwards) {
    if (!container || !(forwards ? container->selectNextComponent() : container->selectPreviousComponent()))
        return nullptr;
    ZNRGraphic* component = container->selectedComponent();
    if (component && container == page->keyGraphic()) page->setSelectedGraphic(component);
    return component;
}

ZNRGraphic* searchPageLevelStep(ZNRPage* page, bool forwards) {
    if (ZNRGraphic* key = page->keyGraphic()) return searchStepInContainer(page, key, forwards);
    return forwards ? page->selectNextGraphic() : page->selectPreviousGraphic();
}

// Whether `graphic` lies in a level of components rather than among the key graphic's children.
bool searchIsComponentLevel(ZNRPage* page, ZNRGraphic* graphic) {
    ZNRGraphic* container = graphic ? graphic->containingGraphic() : nullptr;
    return container && container != page->keyGraphic() && container->canSelectComponents();
}

AttributedString* searchTextOf(ZNRGraphic* graphic) {
    auto* shape = dynamicCast<ZNRShape>(graphic);
    return shape ? shape->attributedString() : nullptr;
}

// A container entered from its first component: the walk starts at its first
// (last, backwards) component rather than after one selected long ago.
void searchRewind(ZNRGraphic* container) {
    if (container->selectedComponent()) container->setSelectedComponent(nullptr);
}

class SearchWalk {
public:
    SearchWalk(ZNRPage* page, ZNRDocumentSearchState* state, bool forwards)
        : page_(page), state_(state), forwards_(forwards) {}

    AttributedString* next() {
        if (state_->count() == 0) return nullptr;
        bool first = state_->count() == 1 && !state_->startingGraphic() && !state_->previousGraphic();
        if (!first || startInsideSelection()) advance();
        return run();
    }

private:
    // The first call. A graphic selected on the page's own level is followed
    // by the graphics after it, round the page to itself. One selected inside
    // containers (a group's child, a table's cell) is followed by the rest of
    // each container from the inside out, without going round a container
    // first: every level is entered as if the walk had come to it from its
    // first graphic. Answers whether the walk is to advance from there.
    bool startInsideSelection() {
        ZNRGraphic* selected = page_->selectedGraphic();
        std::vector<ZNRGraphic*> chain;
        for (ZNRGraphic* graphic = selected; graphic; graphic = graphic->containingGraphic())
            chain.insert(chain.begin(), graphic);
        // A container's selected component (a table's cell) is where the
        // walk is: it goes on after the deepest one.
        if (selected && !selected->canBecomeKeyGraphic())
            while (ZNRGraphic* component = chain.back()->selectedComponent())
                chain.push_back(component);
        if (chain.size() < 2) {
            ZNRGraphic* start = searchPageLevelStep(page_, forwards_);
            state_->setStartingGraphic(start);
            state_->setCurrentGraphic(start);
            return false;
        }
        state_->setStartingGraphic(chain[0]);
        state_->setCurrentGraphic(chain[0]);
        state_->setPreviousGraphic(chain[0]);
        for (std::size_t level = 1; level < chain.size(); ++level) {
            state_->pushState();
            state_->setStartingGraphic(firstComponentOf(chain[level - 1]));
            state_->setCurrentGraphic(chain[level]);
            state_->setPreviousGraphic(chain[level]);
        }
        return true;
    }

    // The component a step into the container comes to first; the container's selection is kept.
    ZNRGraphic* firstComponentOf(ZNRGraphic* container) const {
        Ref<ZNRGraphic> selected(container->selectedComponent());
        container->setSelectedComponent(nullptr);
        bool stepped = forwards_ ? container->selectNextComponent() : container->selectPreviousComponent();
        ZNRGraphic* first = stepped ? container->selectedComponent() : nullptr;
        container->setSelectedComponent(selected.get());
        return first;
    }

    void advance() {
        ZNRGraphic* current = state_->currentGraphic();
        state_->setPreviousGraphic(current);
        state_->setCurrentGraphic(searchIsComponentLevel(page_, current)
                                      ? searchStepInContainer(page_, current->containingGraphic(), forwards_)
                                      : searchPageLevelStep(page_, forwards_));
    }

    AttributedString* run() {
        for (;;) {
            ZNRGraphic* current = state_->currentGraphic();
            bool walkedRound = current == state_->startingGraphic() && state_->previousGraphic();
            if (!current || walkedRound) {
                if (!up()) return nullptr;
                continue;
            }
            if (current->canBecomeKeyGraphic()) {
                Ref<ZNRGraphic> previousKey(page_->keyGraphic());
                page_->setKeyGraphic(current);
                if (page_->keyGraphic() == current) {
                    searchRewind(current);
                    if (enter(searchPageLevelStep(page_, forwards_))) continue;
                    page_->setKeyGraphic(previousKey.get());
                    page_->setSelectedGraphic(current);
                }
            } else if (current->canSelectComponents()) {
                searchRewind(current);
                if (enter(searchStepInContainer(page_, current, forwards_))) continue;
            } else if (AttributedString* text = searchTextOf(current)) {
                return text;
            }
            advance();
        }
    }

    bool enter(ZNRGraphic* first) {
        if (!first) return false;
        state_->pushState();
        state_->setStartingGraphic(first);
        state_->setCurrentGraphic(first);
        return true;
    }

    // Leaves a level walked round (or with nothing more); false when the
    // page has been walked round.
    bool up() {
        ZNRGraphic* starting = state_->startingGraphic();
        if (searchIsComponentLevel(page_, starting)) {
            starting->containingGraphic()->setSelectedComponent(nullptr);
        } else {
            Ref<ZNRGraphic> key(page_->keyGraphic());
            if (!key || state_->count() <= 1) return false;
            page_->setKeyGraphic(key->containingGraphic());
            if (page_->keyGraphic() == key.get()) page_->setKeyGraphic(nullptr);
            page_->setSelectedGraphic(key.get());
        }
        state_->popState();
        if (state_->count() == 0) return false;
        advance();
        return true;
    }

    ZNRPage* page_;
    ZNRDocumentSearchState* state_;
    bool forwards_;
};

} // namespace

AttributedString*
ZNRDocumentWindowController::nextAttributedStringToProcessInPage(ZNRPage* page, ZNRDocumentSearchState* state,
                                                                 bool forwards) {
    if (!page || !state) return nullptr;
    ZNRDocumentSearchPause pause(znrDocument(), page);
    return SearchWalk(page, state, forwards).next();
}

void ZNRDocumentWindowController::selectAttributedStringRange(Range range, bool spellingError) {
    ZNRDocument* document = znrDocument();
    ZNRPageView* pageView = selectedPageView();
    ZNRPage* page = pageView ? pageView->page() : nullptr;
    ZNRGraphic* graphic = page ? page->selectedGraphic() : nullptr;
    if (!graphic) return;
    while (ZNRGraphic* component = graphic->selectedComponent())
        graphic = component;
    Ref<ZNRGraphic> kept(graphic);
    auto* shape = dynamicCast<ZNRShape>(graphic);
    bool editing = document->editingGraphic() == graphic && shape && shape->isEditingText();
    auto* window = dynamicCast<QVDocumentWindow>(this->window());
    if (!editing && !document->isLocked()) {
        // Editing elsewhere ends first, as a click on the page would end it.
        if (window && document->editingGraphic()) window->makeFirstResponder(pageView);
        if (QVTool* tool = QVToolBox::toolBox()->toolForGraphic(graphic))
            tool->performSelector("editTextAction:inPageView:", graphic, pageView);
    }
    TextView* textView = window ? window->editTextView() : nullptr;
    if (!textView || window->firstResponder() != textView) return;
    std::size_t length = textView->textStorage() ? textView->textStorage()->length() : 0;
    if (range.location > length || range.length > length - range.location) return;
    if (spellingError)
        textView->layoutManager()->addTemporaryAttribute(NSSpellingStateAttributeName, toObject(1).get(),
                                                         range);
    textView->setSelectedRange(range);
    textView->scrollRangeToVisible(range);
    if (spellingError || SpellChecker::sharedSpellCheckerExists()) {
        auto word = String::with(textView->string());
        SpellChecker::sharedSpellChecker()->updateSpellingPanelWithMisspelledWord(
            word->substringWithRange(range));
    }
}
