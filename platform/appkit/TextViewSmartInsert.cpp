/*
 * Decides whether inserted text needs a space on either side, by comparing its end characters with
 * the neighbours of the range it replaces. The view overload only fetches the characters and hands
 * them to the plain-text overload, which holds the whole rule. Results go out through two optional
 * strings, and neither overload changes the text itself.
 */
#include "appkit/TextViewSmartInsert.h"

#include "appkit/TextStorage.h"
#include "appkit/TextView.h"

namespace ns {

namespace {

bool smartInsertIsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0 || c == 0x2028 || c == 0x2029;
}

// Straight quotes are listed here and as punctuation, since the character alone does not tell
// whether it opens or closes.
bool smartInsertOpensGroup(char32_t c) {
    return c == '(' || c == '[' || c == '{' || c == '"' || c == '\'' || c == 0x201C || c == 0x2018;
}

bool smartInsertIsPunctuation(char32_t c) {
    return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')' || c == ']' ||
           c == '}' || c == '"' || c == '\'' || c == 0x201D || c == 0x2019;
}

} // namespace

void smartInsertForString(const std::u16string& text, std::string_view string, Range replacing,
                          std::string* before, std::string* after) {
    // Cleared before any early return, so callers never see values left from an earlier call.
    if (before) before->clear();
    if (after) after->clear();
    if (string.empty()) return;
    // Clamping keeps both lookups inside the text: location 10 in a text of 5 gives start and end
    // 5, so nothing counts as following.
    std::size_t start = std::min<std::size_t>(replacing.location, text.size());
    std::size_t end = std::min<std::size_t>(start + replacing.length, text.size());
    auto first = static_cast<unsigned char>(string.front()), last = static_cast<unsigned char>(string.back());
    if (before && start > 0) {
        char32_t previous = text[start - 1];
        if (!smartInsertIsSpace(previous) && !smartInsertOpensGroup(previous) && !smartInsertIsSpace(first) &&
            !smartInsertIsPunctuation(first))
            *before = " ";
    }
    if (after && end < text.size()) {
        char32_t next = text[end];
        if (!smartInsertIsSpace(next) && !smartInsertIsPunctuation(next) && !smartInsertIsSpace(last))
            *after = " ";
    }
}

void smartInsertForString(const TextView* view, std::string_view string, Range replacing, std::string* before,
                          std::string* after) {
    // Without a view or storage the text is empty, so neither neighbour exists and both results
    // stay empty.
    static const std::u16string none;
    TextStorage* storage = view ? view->textStorage() : nullptr;
    smartInsertForString(storage ? storage->characters() : none, string, replacing, before, after);
}

} // namespace ns
