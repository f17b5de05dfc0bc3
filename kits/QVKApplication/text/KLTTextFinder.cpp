/*
 * Runs find and replace for the text being edited in the main window, or find alone for a view
 * that searches itself. The find and replace actions first take the find field's text into
 * `findString_`, which also goes to the find pasteboard. Next and Previous then ask the search
 * client and, when there is none, search the text from its selection and select the match.
 * Replacing acts on that selection, so the selection carries the position from one step to the
 * next. The panel is loaded or built on first use, and a miss shows in its status field with a
 * beep.
 */
#include "QVKApplication/text/KLTTextFinder.h"

#include "QVKApplication/QVKApplicationFramework.h"

#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/Nib.h"
#include "appkit/Panel.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/RowLayout.h"
#include "appkit/Text.h"
#include "appkit/TextField.h"
#include "appkit/TextView.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/text/String.h"

#include <cwctype>
#include <vector>

NS_DEFINE_CLASS(KLTTextFinder)

namespace {
// Being local to the function, the holder is constructed on first call, so it does not depend on
// the order in which static objects are initialized.
ns::SharedInstance<KLTTextFinder>& sharedFinder() {
    static ns::SharedInstance<KLTTextFinder> finder;
    return finder;
}

// UTF-16 units, as ranges count them; folded to lower case when asked.
std::vector<char16_t> unitsOf(const std::string& text, bool fold) {
    // Each unit folds to exactly one unit, so an index in the folded text is also an index in the
    // original and can be used for a selection. Surrogates stay as they are, since half a pair is
    // no character to fold.
    auto string = ns::String::with(text);
    std::vector<char16_t> units(string->length());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t unit = string->characterAtIndex(i);
        units[i] = fold && (unit < 0xD800 || unit > 0xDFFF) ? static_cast<char16_t>(std::towlower(unit)) : unit;
    }
    return units;
}

bool matchesAt(const std::vector<char16_t>& text, const std::vector<char16_t>& pattern, std::size_t at) {
    // Keeps the loop below inside `text`.
    if (at + pattern.size() > text.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (text[at + i] != pattern[i]) return false;
    return true;
}
} // namespace

void KLTTextFinder::describeClass(ns::ClassBuilder<KLTTextFinder>& b) {
    // Nib loading, buttons and `performSelector` reach the finder by name, so an action or outlet
    // has to be listed here to be found that way.
    NS_METHODS(b, Meta::sharedInstance, getFindStringFromTextField, findOptionsForDirection, textObjectToSearchIn,
               find, findNext, findPrevious, replace, replaceAndFind, replaceAll, enterSelection,
               orderFrontFindPanel, orderFrontReplacePanel, searchClient)
        NS_PROPERTIES((findString, setFindString), (findPanel, setFindPanel),
                      (findTextField, setFindTextField), (replaceTextField, setReplaceTextField),
                      (ignoreCaseButton, setIgnoreCaseButton), (statusField, setStatusField));
}

KLTTextFinder* KLTTextFinder::Meta::sharedInstance() {
    // The class asked matters only while no finder exists yet; afterwards the same object is
    // returned whichever class is asked.
    return sharedFinder().get([this] { return ns::dynamicCast<KLTTextFinder>(createInstance()); });
}

KLTTextFinder* KLTTextFinder::sharedInstance() {
    // Asks as KLTTextFinder itself, so a subclass that is to take over has to be asked before this
    // is first called.
    return ns::metaclassCast<KLTTextFinder>(classObject())->sharedInstance();
}

void KLTTextFinder::setFindString(const std::string& text) {
    findString_ = text;
    // The field is left alone when it already holds this text, as it does when the string has just
    // been read from it.
    if (ns::TextField* field = findTextField_.get(); field && field->stringValue() != text) field->setStringValue(text);
    // Other programs' find fields read the find pasteboard.
    ns::Pasteboard* pasteboard = ns::Pasteboard::pasteboardWithName(ns::NSFindPboard);
    // The type has to be declared before the string is set: declaring clears the old contents and
    // makes this program the owner.
    pasteboard->declareTypes({ns::NSStringPboardType}, nullptr);
    pasteboard->setString(text, ns::NSStringPboardType);
}

// What is being typed in a field counts: the search may come before the field ends its editing.
void KLTTextFinder::getFindStringFromTextField() {
    if (ns::TextField* field = findTextField_.get()) {
        field->validateEditing();
        setFindString(field->stringValue());
    }
}

// Without a replace field the result is empty, and replacing then deletes the selection.
std::string KLTTextFinder::replaceString() const {
    ns::TextField* field = replaceTextField_.get();
    if (!field) return {};
    field->validateEditing();
    return field->stringValue();
}

unsigned KLTTextFinder::findOptionsForDirection(bool forward) const {
    unsigned options = forward ? 0 : KLTBackwardsSearch;
    // Without the button the search minds case.
    if (ns::Button* button = ignoreCaseButton_.get(); button && button->state() == 1) options |= KLTCaseInsensitiveSearch;
    return options;
}

ns::Text* KLTTextFinder::textObjectToSearchIn() const {
    // The find panel may have the keyboard, but a panel does not normally become the main window,
    // so the main window's first responder is still the text the person was editing.
    ns::Window* window = ns::Application::sharedApplication()->mainWindow();
    if (!window) return nullptr;
    return ns::dynamicCast<ns::Text>(window->firstResponder());
}

// Tries each possible start of a match once at most, beginning at the selection. Ranges count
// UTF-16 units, not bytes of `text`.
ns::Range KLTTextFinder::rangeOfFindString(const std::string& text, ns::Range selection, unsigned options,
                                           bool wraps) const {
    bool fold = options & KLTCaseInsensitiveSearch;
    auto units = unitsOf(text, fold), pattern = unitsOf(findString_, fold);
    // This also keeps `positions` at 1 or more, which the subtraction and the remainders below
    // need.
    if (pattern.empty() || pattern.size() > units.size()) return {ns::NotFound, 0};
    std::size_t positions = units.size() - pattern.size() + 1;
    auto found = [&](std::size_t at) {
        return ns::Range{static_cast<unsigned>(at), static_cast<unsigned>(pattern.size())};
    };
    if (!(options & KLTBackwardsSearch)) {
        std::size_t start = std::min<std::size_t>(selection.location + selection.length, units.size());
        for (std::size_t n = 0; n < positions; ++n) {
            // Without wrapping the search ends at the last place where the pattern still fits.
            if (!wraps && start + n >= positions) break;
            // For "ab" in "ab cd ef" there are 7 positions. With "cd" selected, {3, 2}, the start
            // is 5, so 5 and 6 are tried, then 0, which gives {0, 2}.
            std::size_t at = (start + n) % positions;
            if (matchesAt(units, pattern, at)) return found(at);
        }
    } else {
        std::size_t start = std::min<std::size_t>(selection.location, units.size());
        for (std::size_t n = 1; n <= positions; ++n) {
            if (!wraps && n > std::min(start, positions)) break;
            // Adding multiples of `positions` keeps the unsigned subtraction from going below
            // zero. With 7 positions and a start of 3, the order is 2, 1, 0, then 6, 5, 4 and last
            // 3, the selection's own start.
            std::size_t at = (start + positions * 2 - n) % positions;
            // The check above keeps `n` within the bound, so this cannot go below zero.
            if (!wraps) at = std::min(start, positions) - n;
            if (matchesAt(units, pattern, at)) return found(at);
        }
    }
    return {ns::NotFound, 0};
}

// On a miss the selection stays where it was, so the next search starts from the same place.
bool KLTTextFinder::findInText(ns::Text* text, bool forward) {
    if (!text || findString_.empty()) return false;
    ns::Range found = rangeOfFindString(text->string(), text->selectedRange(), findOptionsForDirection(forward));
    if (found.location == ns::NotFound) {
        setStatus(QVKApplicationLocalizedString("Not found", "Not found"));
        ns::Beep();
        return false;
    }
    setStatus("");
    text->setSelectedRange(found);
    if (auto* view = ns::dynamicCast<ns::TextView>(text)) view->scrollRangeToVisible(found);
    return true;
}

void KLTTextFinder::find(ns::Object* sender) {
    bool backwards = sender && sender->respondsToSelector("tag") &&
                     ns::fromObject<int>(sender->performSelector("tag").get()) == 2;
    backwards ? findPrevious(sender) : findNext(sender);
}

void KLTTextFinder::findNext(ns::Object*) {
    getFindStringFromTextField();
    bool found = false;
    // A client that took the search but found nothing has already beeped and set the status, so
    // the text is not searched as well.
    if (!findInSearchClient(true, &found)) findInText(textObjectToSearchIn(), true);
}

void KLTTextFinder::findPrevious(ns::Object*) {
    getFindStringFromTextField();
    bool found = false;
    if (!findInSearchClient(false, &found)) findInText(textObjectToSearchIn(), false);
}

void KLTTextFinder::orderFrontFindPanelForSearchClient(ns::View* client, ns::Object* sender) {
    // Opening the panel clears the search client, so the client has to be set afterwards.
    performSelector("orderFrontFindPanel:", sender);
    setSearchClient(client);
}

void KLTTextFinder::setSearchClient(ns::View* client) { searchClient_ = client; }

// The client counts only while it has the focus in a visible window. Losing the focus does not
// forget it: it is used again once it is first responder again.
ns::View* KLTTextFinder::searchClient() const {
    ns::View* client = searchClient_.get();
    ns::Window* window = client ? client->window() : nullptr;
    if (!window || !window->isVisible() || window->firstResponder() != client) return nullptr;
    return client;
}

// The return value says whether a client handled the search, not whether there was a match. An
// empty find string counts as handled. `found` is left unwritten when there is no client.
bool KLTTextFinder::findInSearchClient(bool forward, bool* found) {
    ns::View* client = searchClient();
    if (!client) return false;
    *found = false;
    if (findString_.empty()) {
        ns::Beep();
        return true;
    }
    auto options = ns::toObject(findOptionsForDirection(forward));
    *found = ns::fromObject<bool>(client->performSelector("findString:options:", ns::String::with(findString_).get(),
                                                  options.get())
                              .get());
    setStatus(*found ? "" : QVKApplicationLocalizedString("Not found", "Not found"));
    if (!*found) ns::Beep();
    return true;
}

// Replaces whatever is selected, without comparing it with the find string. Returns false,
// changing nothing, when the text is not editable, the selection is empty or the text view refuses
// the change.
bool KLTTextFinder::replaceSelectionIn(ns::Text* text) {
    if (!text || !text->isEditable()) return false;
    ns::Range selection = text->selectedRange();
    if (selection.length == 0) return false;
    std::string replacement = replaceString();
    auto* view = ns::dynamicCast<ns::TextView>(text);
    auto replacementString = ns::String::with(replacement);
    // A text view expects this question before a change and `didChangeText` after it; its delegate
    // may refuse here.
    if (view && !view->shouldChangeTextInRange(selection, replacementString.get())) return false;
    text->replaceCharactersInRange(selection, replacement);
    // The replacement stays selected, so a following search starts after it. The length is taken
    // from the ns::String because ranges count UTF-16 units, not bytes.
    text->setSelectedRange({selection.location, static_cast<unsigned>(replacementString->length())});
    if (view) view->didChangeText();
    return true;
}

void KLTTextFinder::replace(ns::Object*) {
    getFindStringFromTextField();
    ns::Text* text = textObjectToSearchIn();
    if (!replaceSelectionIn(text)) ns::Beep();
}

void KLTTextFinder::replaceAndFind(ns::Object* sender) {
    replace(sender);
    // The search runs even when nothing was replaced, so the first use can simply select a match.
    findInText(textObjectToSearchIn(), true);
}

void KLTTextFinder::replaceAll(ns::Object*) {
    getFindStringFromTextField();
    ns::Text* text = textObjectToSearchIn();
    if (!text || findString_.empty() || !text->isEditable()) {
        ns::Beep();
        return;
    }
    unsigned options = findOptionsForDirection(true);
    int count = 0;
    // From the start to the end, each search after the previous replacement.
    ns::Range after{0, 0};
    for (;;) {
        ns::Range found = rangeOfFindString(text->string(), after, options);
        // The search wraps, so a match before `after` means the end has been passed; going on
        // would replace inside earlier replacements. Replacing "a" by "aa" in "aa" sets `after` to
        // 2 and then 4, and ends with "aaaa" and a count of 2.
        if (found.location == ns::NotFound || found.location < after.location) break;
        text->setSelectedRange(found);
        // A refused change ends the run; the replacements made so far stay and are counted.
        if (!replaceSelectionIn(text)) break;
        after = {text->selectedRange().location + text->selectedRange().length, 0};
        ++count;
        if (after.location >= ns::String::with(text->string())->length()) break;
    }
    setStatus(count ? ns::format("%d replaced", count) : QVKApplicationLocalizedString("Not found", "Not found"));
    if (!count) ns::Beep();
}

void KLTTextFinder::enterSelection(ns::Object*) {
    ns::Text* text = textObjectToSearchIn();
    if (!text) return;
    ns::Range selection = text->selectedRange();
    auto whole = ns::String::with(text->string());
    // An empty selection, or one reaching past the end of the text, leaves the find string as it
    // was.
    if (selection.length == 0 || selection.location + selection.length > whole->length()) return;
    setFindString(whole->substringWithRange(selection));
}

ns::Panel* KLTTextFinder::findPanel() {
    if (panel_) return panel_.get();
    // The program's own nib when it has one, else the panel built here.
    const char* nib = "KLTTextFinder";
    bool hasNib = ns::Nib::isRegistered(nib) || ns::Nib::isRegistered(nib, ns::Bundle::bundleForClass(isa()));
    // Loading the nib is expected to set `panel_` through the findPanel outlet. If it fails, or
    // leaves the outlet unset, the panel is built in code, so callers get a panel either way.
    if (!hasNib || !ns::Nib::loadNibNamed(nib, this) || !panel_) buildPanel();
    return panel_.get();
}

void KLTTextFinder::setFindPanel(ns::Panel* panel) { panel_ = ns::Ref<ns::Panel>(panel); }

void KLTTextFinder::orderFrontFindPanel(ns::Object*) {
    // An ordinary opening of the panel sends searches back to the main window's text.
    searchClient_ = nullptr;
    ns::Panel* panel = findPanel();
    panel->makeKeyAndOrderFront(nullptr);
    if (ns::TextField* field = findTextField_.get()) {
        field->setStringValue(findString_);
        panel->makeFirstResponder(field);
    }
}

// The panel always shows its replace part; what a person types after
// Command-F is what to find, so the find field keeps the keyboard.
void KLTTextFinder::orderFrontReplacePanel(ns::Object* sender) {
    orderFrontFindPanel(sender);
}

void KLTTextFinder::setStatus(const std::string& text) {
    if (ns::TextField* field = statusField_.get()) field->setStringValue(text);
}

void KLTTextFinder::buildPanel() {
    auto panel = ns::Panel::withContentRect(ns::MakeRect(0, 0, 400, 120), ns::TitledWindowMask | ns::ClosableWindowMask);
    panel->setTitle(QVKApplicationLocalizedString("Find", "Find"));
    // The finder keeps the panel and shows it again, so closing must not release it.
    panel->setReleasedWhenClosed(false);
    panel->setBecomesKeyOnlyIfNeeded(false);
    auto label = [](const std::string& text) {
        return ns::RowLayout::label(QVKApplicationLocalizedString(text, text));
    };
    auto entry = [] { return ns::make<ns::TextField>(ns::MakeRect(0, 0, 0, 22)); };
    auto button = [this](const std::string& title, float width, auto action) {
        auto made = ns::make<ns::Button>(ns::MakeRect(0, 0, width, 24));
        made->setTitle(QVKApplicationLocalizedString(title, title));
        made->setTarget(this);
        made->setAction(action.selector());
        return made;
    };
    auto findField = entry();
    // Return in the Find field is Next.
    setTargetAction(findField.get(), this, NS_ACTION(KLTTextFinder::findNext));
    auto replaceField = entry();
    auto ignoreCase = ns::make<ns::Button>(ns::MakeRect(0, 0, 0, 18));
    ignoreCase->setTitle(QVKApplicationLocalizedString("Ignore Case", "Ignore Case"));
    ignoreCase->setButtonType(ns::SwitchButton);
    // A panel built here ignores case until the person turns this off.
    ignoreCase->setState(1);
    auto status = ns::RowLayout::label("");
    status->setAlignment(ns::TextAlignment::Left);
    auto next = button("Next", 80, NS_ACTION(KLTTextFinder::findNext));
    next->setKeyEquivalent("\r");
    auto previous = button("Previous", 76, NS_ACTION(KLTTextFinder::findPrevious));
    auto replace = button("Replace", 70, NS_ACTION(KLTTextFinder::replace));
    auto replaceAll = button("Replace All", 90, NS_ACTION(KLTTextFinder::replaceAll));
    ns::RowLayout form({.margin = 10, .rowSpacing = 6, .columnSpacing = 6});
    form.row(label("Find:").get(), findField.get())
        .row(label("Replace with:").get(), replaceField.get())
        .row(ignoreCase.get())
        .row(status.get())
        .trailingRow({next.get(), previous.get(), replace.get(), replaceAll.get()});
    // The height given at creation is provisional; the rows decide the final one before they are
    // laid out.
    panel->setContentSize({400, form.fittingHeight()});
    form.apply(panel->contentView());
    // These outlets are weak references. The panel's views have to keep the controls alive once
    // the local references are gone.
    findTextField_ = findField.get();
    replaceTextField_ = replaceField.get();
    ignoreCaseButton_ = ignoreCase.get();
    statusField_ = status.get();
    panel_ = panel;
}
