// Spelling over the text of the selected page's graphics, through the same
// walk as find. Words inside merge tokens are names, not prose: they are
// never reported. A check from the text editor (no page view) stays in the
// text being edited: from its selection round to it, unfound when that text
// holds no misspelling; a check of the page walks its graphics.
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraUI/documents/window/QVDocumentWindow.h"
#include "QuiveraUI/documents/find/ZNRDocumentSearchPause.h"
#include "QuiveraUI/documents/find/ZNRDocumentSearchState.h"

#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Application.h"
#include "appkit/AttributedString.h"
#include "appkit/Cell.h"
#include "appkit/Panel.h"
#include "appkit/SpellChecker.h"
#include "appkit/TextStorage.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"

#include <unordered_set>
#include <vector>

using namespace ns;

namespace {

constexpr Range spellingNotFound{NotFound, 0};

// The next misspelling outside merge tokens from `start`, wrapping round the text when `wraps`.
Range spellingErrorOutsideTokens(AttributedString* text, std::size_t start, int tag, bool wraps) {
    if (!text || text->length() == 0) return spellingNotFound;
    SpellChecker* checker = SpellChecker::sharedSpellChecker();
    std::string string = text->string();
    std::vector<Range> passedOver;
    for (;;) {
        Range found = checker->checkSpellingOfString(string, start, {}, wraps, tag, nullptr);
        if (found.length == 0 || found.location >= text->length()) return spellingNotFound;
        if (!text->attributeAtIndex(KLTMergeTokenAttributeName, found.location)) return found;
        for (const Range& range : passedOver)
            if (range.location == found.location && range.length == found.length) return spellingNotFound;
        passedOver.push_back(found);
        start = found.location + found.length;
    }
}

TextView* spellingEditingTextView(ZNRDocumentWindowController* controller) {
    ZNRDocument* document = controller->znrDocument();
    auto* editing = document ? dynamicCast<ZNRShape>(document->editingGraphic()) : nullptr;
    auto* window =
        controller->isWindowLoaded() ? dynamicCast<QVDocumentWindow>(controller->window()) : nullptr;
    return editing && editing->isEditingText() && window ? window->editTextView() : nullptr;
}

// The word a spelling panel's control shows: its selected cell's, else its own value.
std::string spellingWordOf(Object* sender) {
    if (!sender) return {};
    if (sender->respondsToSelector("selectedCell"))
        if (auto* cell = dynamicCast<Cell>(sender->performSelector("selectedCell").get()))
            return cell->stringValue();
    if (sender->respondsToSelector("stringValue"))
        return fromObject<std::string>(sender->performSelector("stringValue").get());
    return {};
}

} // namespace

void ZNRDocumentWindowController::checkSpelling(Object*) {
    ZNRDocument* document = znrDocument();
    if (!document || document->isLocked()) {
        Beep();
        return;
    }
    checkSpellingForPageView(selectedPageView());
}

void ZNRDocumentWindowController::checkSpellingForPageView(ZNRPageView* pageView) {
    continueSpellCheckingForPageView(pageView);
}

void ZNRDocumentWindowController::checkSpellingForTextView(TextView*) {
    continueSpellCheckingForPageView(nullptr);
}

void ZNRDocumentWindowController::continueSpellCheckingForPageView(ZNRPageView* pageView) {
    ZNRDocument* document = znrDocument();
    ZNRPageView* selectedView = selectedPageView();
    ZNRPage* page = selectedView ? selectedView->page() : nullptr;
    if (!document || !page) {
        Beep();
        return;
    }
    int tag = document->spellCheckerDocumentTag();
    Ref<ZNRGraphic> remembered(page->selectedGraphic());
    Ref<ZNRGraphic> rememberedKey(page->keyGraphic());
    Range found = spellingNotFound;
    TextView* editing = pageView ? nullptr : spellingEditingTextView(this);
    if (editing) {
        found = spellingErrorRangeForAttributedString(editing->textStorage(), editing->selectedRange(), tag);
    } else {
        ZNRDocumentSearchPause pause(document, page);
        Ref<ZNRDocumentSearchState> state = make<ZNRDocumentSearchState>();
        std::unordered_set<const ZNRGraphic*> visited;
        AttributedString* text = nextAttributedStringToProcessInPage(page, state.get(), true);
        if (text) {
            found = spellingErrorRangeForAttributedString(text, {0, 0}, tag);
            visited.insert(state->currentGraphic());
        }
        // Only a check of the page goes on past the first text.
        while (pageView && text && found.length == 0 && state->count() > 0) {
            text = nextAttributedStringToProcessInPage(page, state.get(), true);
            if (!text || !visited.insert(state->currentGraphic()).second) break;
            found = spellingErrorRangeForAttributedString(text, {0, 0}, tag);
        }
    }
    if (found.length > 0) {
        selectAttributedStringRange(found, true);
        return;
    }
    page->setKeyGraphic(rememberedKey.get());
    if (remembered) page->setSelectedGraphic(remembered.get());
    selectedView->scrollSelectionToVisible();
    Beep();
}

Range ZNRDocumentWindowController::spellingErrorRangeForAttributedString(AttributedString* text,
                                                                         Range selected, int tag) {
    return spellingErrorOutsideTokens(text, selected.location + selected.length, tag, true);
}

void ZNRDocumentWindowController::showGuessPanel(Object*) {
    SpellChecker::sharedSpellChecker()->spellingPanel()->orderFront(nullptr);
}

// The misspelling the check selected becomes the sender's word, undone as typing is.
void ZNRDocumentWindowController::changeSpelling(Object* sender) {
    TextView* editing = spellingEditingTextView(this);
    std::string word = spellingWordOf(sender);
    Range selection = editing ? editing->selectedRange() : Range{0, 0};
    if (!editing || selection.length == 0 || word.empty()) {
        Beep();
        return;
    }
    auto replacement = String::with(word);
    if (!editing->shouldChangeTextInRange(selection, replacement.get())) return;
    editing->replaceCharactersInRange(selection, word);
    editing->setSelectedRange({selection.location, static_cast<unsigned>(replacement->length())});
    editing->didChangeText();
}

// The word (the sender's, else the selected misspelling) is known in this
// document from now on, and the check goes on.
void ZNRDocumentWindowController::ignoreSpelling(Object* sender) {
    ZNRDocument* document = znrDocument();
    TextView* editing = spellingEditingTextView(this);
    std::string word = spellingWordOf(sender);
    if (word.empty() && editing && editing->selectedRange().length > 0)
        word = String::with(editing->string())->substringWithRange(editing->selectedRange());
    if (!document || word.empty()) {
        Beep();
        return;
    }
    SpellChecker::sharedSpellChecker()->ignoreWord(word, document->spellCheckerDocumentTag());
    continueSpellCheckingForPageView(nullptr);
}
