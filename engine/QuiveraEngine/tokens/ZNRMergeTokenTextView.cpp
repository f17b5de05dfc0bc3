/*
 * Keeps merge tokens whole while text is selected, typed over, deleted, cut, copied or pasted.
 * Tokens live as an attribute on the characters of the text storage, and a range is grown to whole
 * tokens by reading that attribute on both sides of it. The editing methods share one order: take
 * the effective selection, ask whether its tokens may go, then select the grown range through the
 * base class and let that make the change. Pasted attributed text or tokens instead replace
 * characters in the storage directly, between the text view's should-change and did-change calls.
 */
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenLayoutManager.h"
#include "QVKBasicApplication/AttributedString+KLTPasteboard.h"
#include "QVKBasicApplication/KLTArchivedPasteboardObject.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"

#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/TextStorage.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRMergeTokenTextView)

constinit ns::DispatchedMessage ZNRDoDeletionWarningIfNecessaryForTokens{
    "_doDeletionWarningIfNecessaryForTokens:"};

void ZNRMergeTokenTextView::describeClass(ns::ClassBuilder<ZNRMergeTokenTextView>& b) {
    NS_METHODS(b, standardConfiguration, effectiveSelectedRange, rangeIncludingTokensForRange, cut);
}

ns::Ref<ZNRMergeTokenTextView> ZNRMergeTokenTextView::withFrame(ns::Rect frame) {
    auto view = ns::make<ZNRMergeTokenTextView>(frame);
    // Runs after construction because it is virtual: a call from the constructor would not reach a
    // subclass's override.
    view->standardConfiguration();
    return view;
}

void ZNRMergeTokenTextView::standardConfiguration() {
    // A layout manager of the right kind is kept, so configuring the view again does not replace
    // it.
    if (!ns::isa<ZNRMergeTokenLayoutManager>(layoutManager())) {
        auto manager = ns::make<ZNRMergeTokenLayoutManager>();
        manager->setBackgroundLayoutEnabled(true);
        manager->setUsesScreenFonts(false);
        replaceLayoutManager(manager.get());
    }
    setRichText(true);
    setEditable(true);
    setSelectable(true);
    setFieldEditor(false);
    setAllowsUndo(true);
}

static ZNRMergeToken* tokenAt(ns::TextStorage* storage, std::size_t index) {
    // Gives null where the attribute holds no merge token; callers compare the pointers, so a
    // token's extent is decided by identity, not by isEqual. The index has to be below the
    // storage's length.
    return ns::dynamicCast<ZNRMergeToken>(storage->attributeAtIndex(KLTMergeTokenAttributeName, index));
}

// A token inserted as one object-replacement character is a unit of its own;
// a token written as its template text spans the run carrying it. (Equal
// attributes merge into one run, so equal template tokens side by side are
// one unit; one-character tokens never are.)
static bool isSingleCharacterToken(std::u16string_view text, std::size_t index) {
    // Looks at the character alone, so callers pair it with tokenAt to learn whether a token is
    // really there.
    return text[index] == u'\uFFFC';
}

// Clamps the range to the text, then moves each end outward while the neighbouring character
// carries the same token. With one token on characters 4 to 9 of a longer text, {6, 2} starts with
// ends 6 and 8, which move to 4 and 10, giving {4, 6}. An empty range inside that token grows to
// {4, 6} as well, while one at its edge, 4 or 10, stays empty. A location past the end gives an
// empty range at the end.
ns::Range ZNRMergeTokenTextView::rangeIncludingTokensForRange(ns::Range range) const {
    auto* storage = textStorage();
    std::u16string_view text = storage->characters();
    std::size_t length = storage->length();
    std::size_t start = std::min<std::size_t>(range.location, length);
    std::size_t end = std::min<std::size_t>(start + range.length, length);
    auto spans = [&](std::size_t index, ZNRMergeToken* token) {
        return !isSingleCharacterToken(text, index) && tokenAt(storage, index) == token;
    };
    if (start < length && !isSingleCharacterToken(text, start))
        if (auto* token = tokenAt(storage, start))
            while (start > 0 && spans(start - 1, token))
                --start;
    // The last character inside the range is end - 1, so that one decides whether the end lies
    // within a token; testing the character at end would draw in a token that merely follows the
    // range.
    if (end > 0 && end < length && !isSingleCharacterToken(text, end - 1))
        if (auto* token = tokenAt(storage, end - 1))
            while (end < length && spans(end, token))
                ++end;
    return {static_cast<unsigned>(start), static_cast<unsigned>(end - start)};
}

std::vector<ns::Ref<ZNRMergeToken>> ZNRMergeTokenTextView::tokensInRange(ns::Range range) const {
    std::vector<ns::Ref<ZNRMergeToken>> tokens;
    auto* storage = textStorage();
    std::size_t end = std::min<std::size_t>(range.location + range.length, storage->length());
    std::u16string_view text = storage->characters();
    for (std::size_t i = range.location; i < end; ++i) {
        auto* token = tokenAt(storage, i);
        // A character continues the token before it only within the range and when neither of the
        // two is a one-character token. A token entered halfway therefore still counts at the
        // range's first character, and two adjacent object-replacement characters carrying the
        // same token give two entries.
        bool continues = i > range.location && !isSingleCharacterToken(text, i) &&
                         !isSingleCharacterToken(text, i - 1) && tokenAt(storage, i - 1) == token;
        if (token && !continues)
            tokens.emplace_back(token);
    }
    return tokens;
}

bool ZNRMergeTokenTextView::doDeletionWarningIfNecessaryForTokens(const std::vector<ns::Ref<ZNRMergeToken>>&) {
    return true;
}

bool ZNRMergeTokenTextView::mayDelete(ns::Range range) {
    return mayDeleteTokens(tokensInRange(range));
}

void ZNRMergeTokenTextView::setSelectedRange(ns::Range range) {
    // An insertion point may sit between tokens, never inside one.
    if (range.length == 0) {
        // Probes the character after the insertion point. With a token on 4 to 9, a point at 6
        // yields {4, 6} and moves to 10, past the token; a point at 4 stays, since the token does
        // not begin before it.
        auto whole = rangeIncludingTokensForRange({range.location, 1});
        if (whole.location < range.location && whole.location + whole.length > range.location)
            range = {whole.location + whole.length, 0};
        ns::TextView::setSelectedRange(range);
        return;
    }
    ns::TextView::setSelectedRange(rangeIncludingTokensForRange(range));
}

void ZNRMergeTokenTextView::insertText(ns::Object* text) {
    auto range = effectiveSelectedRange();
    if (!mayDelete(range))
        return;
    // The range is already whole, so the base method is called directly. It must be selected
    // before inserting, or typing would replace only the part that was selected.
    ns::TextView::setSelectedRange(range);
    ns::TextView::insertText(text);
}

// A refusal leaves before the base class runs, so the selection, the text and the pasteboard stay
// as they were.
void ZNRMergeTokenTextView::cut(ns::Object* sender) {
    auto range = effectiveSelectedRange();
    if (!mayDelete(range))
        return;
    ns::TextView::setSelectedRange(range);
    ns::TextView::cut(sender);
}

void ZNRMergeTokenTextView::doCommandBySelector(ns::SEL selector) {
    const auto& name = selector.name();
    if (name != "deleteBackward:" && name != "deleteForward:")
        return ns::TextView::doCommandBySelector(selector);
    // A selection, or an insertion point that grew to a token, is already the range to delete; the
    // neighbour is looked up only when this is empty.
    auto range = effectiveSelectedRange();
    if (range.length == 0) {
        // The token next to the insertion point goes whole.
        std::size_t at = range.location;
        // With a token on 4 to 9, deleting backward from 10 probes {9, 1} and gets {4, 6}. At the
        // start or end of the text the range stays empty.
        if (name == "deleteBackward:" && at > 0)
            range = rangeIncludingTokensForRange({static_cast<unsigned>(at - 1), 1});
        else if (name == "deleteForward:" && at < textStorage()->length())
            range = rangeIncludingTokensForRange({static_cast<unsigned>(at), 1});
        // With no token beside the insertion point, the command goes on with the selection
        // untouched, so the base class decides how much ordinary text to delete.
        if (tokensInRange(range).empty())
            return ns::TextView::doCommandBySelector(selector);
    }
    if (!mayDelete(range))
        return;
    ns::TextView::setSelectedRange(range);
    ns::TextView::doCommandBySelector(selector);
}

std::vector<std::string> ZNRMergeTokenTextView::readablePasteboardTypes() const {
    // The order is the order of preference, richest first, and the fallback in
    // readSelectionFromPasteboard walks down it.
    std::vector<std::string> types{KLTAttributedStringBinaryEncodingPasteboardType,
                                   QuiveraEngineMergeTokenPasteboardType};
    for (std::string& type : ns::TextView::readablePasteboardTypes()) types.push_back(std::move(type));
    return types;
}

// Pointers are compared for each character, so a selection of "a" and a token gives null although
// it holds one token. The references collected here end on return, so the result is borrowed and
// lasts only while something else, such as the text, keeps the token.
ZNRMergeToken* ZNRMergeTokenTextView::selectedToken() const {
    ns::Range range = effectiveSelectedRange();
    if (range.length == 0) return nullptr;
    auto tokens = tokensInRange(range);
    if (tokens.size() != 1) return nullptr;
    // Alone: every character of the selection carries it.
    for (std::size_t i = range.location; i < ns::MaxRange(range); ++i)
        if (tokenAt(textStorage(), i) != tokens.front().get()) return nullptr;
    return tokens.front().get();
}

std::vector<std::string> ZNRMergeTokenTextView::writablePasteboardTypes() const {
    std::vector<std::string> inherited = ns::TextView::writablePasteboardTypes();
    // When the base class offers nothing to write, the token types are not offered either.
    if (inherited.empty()) return inherited;
    std::vector<std::string> types{KLTAttributedStringBinaryEncodingPasteboardType};
    if (selectedToken()) types.emplace_back(QuiveraEngineMergeTokenPasteboardType);
    for (std::string& type : inherited) types.push_back(std::move(type));
    return types;
}

bool ZNRMergeTokenTextView::writeSelectionToPasteboard(ns::Object* object, const std::vector<std::string>& types) {
    auto* pasteboard = ns::dynamicCast<ns::Pasteboard>(object);
    if (!pasteboard) return ns::TextView::writeSelectionToPasteboard(object, types);
    std::vector<std::string> writing;
    // Filters this view's own list by the requested types, which keeps its order of preference and
    // drops requests the selection cannot meet. The token type survives only if selectedToken()
    // gave a token, which the write below depends on.
    for (const std::string& type : writablePasteboardTypes())
        if (std::find(types.begin(), types.end(), type) != types.end()) writing.push_back(type);
    if (writing.empty()) return false;
    ns::Range range = effectiveSelectedRange();
    auto selection = textStorage()->attributedSubstringFromRange(range);
    pasteboard->declareTypes(writing, this);
    // One failed write does not stop the others, but makes the answer false.
    bool wrote = true;
    for (const std::string& type : writing) {
        if (type == KLTAttributedStringBinaryEncodingPasteboardType)
            wrote &= KLTAttributedStringWriteToPasteboard(selection.get(), pasteboard);
        else if (type == QuiveraEngineMergeTokenPasteboardType)
            wrote &= KLTWriteArchivedObjectToPasteboard(selectedToken(), pasteboard, type);
        else if (type == ns::NSStringPboardType)
            wrote &= pasteboard->setString(selection->string(), type);
    }
    return wrote;
}

bool ZNRMergeTokenTextView::insertPastedText(const ns::AttributedString* text) {
    ns::Range range = effectiveSelectedRange();
    // Both questions come before the storage is touched, so a refusal from either leaves the text
    // as it was.
    if (!mayDelete(range)) return false;
    auto plain = ns::String::with(text->string());
    if (!shouldChangeTextInRange(range, plain.get())) return false;
    ns::TextStorage* storage = textStorage();
    storage->beginEditing();
    // In plain text only the characters are taken, in the typing attributes; the pasted
    // attributes, tokens among them, are dropped.
    if (isRichText())
        storage->replaceCharactersInRangeWithAttributedString(range, text);
    else
        storage->replaceCharactersInRangeWithAttributedString(
            range, ns::AttributedString::with(text->string(), typingAttributes()).get());
    storage->endEditing();
    didChangeText();
    // Puts the insertion point after the new text: three characters pasted over {4, 6} leave it at
    // 7.
    ns::TextView::setSelectedRange({static_cast<unsigned>(range.location + plain->length()), 0});
    return true;
}

bool ZNRMergeTokenTextView::readSelectionFromPasteboard(ns::Object* object, const std::string& type) {
    auto* pasteboard = ns::dynamicCast<ns::Pasteboard>(object);
    if (!pasteboard) return ns::TextView::readSelectionFromPasteboard(object, type);
    ns::Ref<ns::AttributedString> text;
    if (type == KLTAttributedStringBinaryEncodingPasteboardType) {
        text = KLTAttributedStringFromPasteboard(pasteboard);
    } else if (type == QuiveraEngineMergeTokenPasteboardType) {
        if (auto token = ZNRMergeToken::mergeTokenFromPasteboard(pasteboard)) {
            // Works on a copy, so the token's attributes do not leak into the typing attributes
            // and mark text typed later.
            auto attributes = typingAttributes() ? ns::dynamicCast<ns::MutableDictionary>(typingAttributes()->mutableCopy())
                                                 : ns::make<ns::MutableDictionary>();
            token->addAttributesForMergeToken(attributes.get());
            text = ns::AttributedString::with(token->formattedTemplateString(), attributes.get());
        }
    } else {
        return ns::TextView::readSelectionFromPasteboard(object, type);
    }
    // Once text was read, a refused paste answers false here and does not go on to another type.
    if (text) return insertPastedText(text.get());
    // Damaged or foreign bytes under this type: the next type the pasteboard
    // holds (a copy from here always holds the plain text too) is read instead.
    std::vector<std::string> readable = readableTypes();
    auto next = std::find(readable.begin(), readable.end(), type);
    if (next == readable.end()) return false;
    // Searches only the types after the failed one, so each retry has a shorter list and the
    // search comes to an end.
    std::string other = pasteboard->availableTypeFromArray({next + 1, readable.end()});
    return !other.empty() && readSelection(object, other);
}
