/*
 * Checks text for misspelled words and suggests replacements, both from one word list held in
 * memory. A check turns the UTF-8 text into UTF-16, firstMisspelling cuts it into words, and
 * isKnownWord looks them up in the list, the learned words and the words ignored under the
 * document's tag. Loading replaces the lookup set and the file-ordered vector together, so both
 * hold the same words; guessesForWord walks the vector and ranks its entries by edit distance.
 */
#include "appkit/SpellChecker.h"

#include "appkit/Panel.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/text/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace ns {

NS_DEFINE_CLASS_NAMED(SpellChecker, "NSSpellChecker")

namespace {

SharedInstance<SpellChecker>& sharedSpellCheckerInstance() {
    static SharedInstance<SpellChecker> checker;
    return checker;
}

// Letters of the alphabetic scripts of the basic plane: Latin, Greek,
// Cyrillic and the others up to U+1FFF, kana, CJK and Hangul. Punctuation,
// symbols and characters outside the basic plane (emoji) are not letters.
bool spellIsLetter(char16_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // U+00D7 and U+00F7 are the multiplication and division signs, which sit among the Latin-1
    // letters.
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
    return c < 0x2000 || (c >= 0x3040 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3);
}

bool spellIsDigit(char16_t c) { return c >= '0' && c <= '9'; }

bool isApostrophe(char16_t c) { return c == u'\'' || c == 0x2019; }

// Changes only the bytes A to Z, so multi-byte UTF-8 sequences pass through intact: "ÉTÉ" becomes
// "ÉtÉ".
std::string asciiLower(std::string word) {
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return word;
}

// Optimal string alignment distance, given up early above `limit`.
int editDistance(const std::u16string& a, const std::u16string& b, int limit) {
    std::size_t n = a.size(), m = b.size();
    // d[i][j] is the distance between the first i units of `a` and the first j units of `b`.
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i) {
        int rowBest = limit + 1;
        for (std::size_t j = 1; j <= m; ++j) {
            int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Neighbours in swapped order cost one edit instead of two substitutions: for "teh"
            // and "the", d[3][3] is d[1][1] + 1 = 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            rowBest = std::min(rowBest, d[i][j]);
        }
        // Later rows cannot come back within the limit. A swap does reach back past this row, but
        // a value there low enough to help would already have put this row within the limit.
        if (rowBest > limit) return limit + 1;
    }
    return d[n][m];
}

} // namespace

void SpellChecker::describeClass(ClassBuilder<SpellChecker>& b) {
    NS_METHODS(b, sharedSpellChecker, sharedSpellCheckerExists, uniqueSpellDocumentTag,
               closeSpellDocumentWithTag, learnWord, unlearnWord, hasLearnedWord, spellingPanel,
               updateSpellingPanelWithMisspelledWord)
        .method("checkSpellingOfString:startingAt:",
                static_cast<Range (SpellChecker::*)(const std::string&, std::size_t)>(
                    &SpellChecker::checkSpellingOfString))
        .method(
            "checkSpellingOfString:startingAt:language:wrap:inSpellDocumentWithTag:wordCount:",
            +[](SpellChecker* checker, std::string text, std::size_t start, std::string language, bool wrap,
                int tag, Object*) {
                return checker->checkSpellingOfString(text, start, language, wrap, tag, nullptr);
            })
        .method("ignoreWord:inSpellDocumentWithTag:", &SpellChecker::ignoreWord)
        NS_MEMBERS(ignoredWordsInSpellDocumentWithTag, guessesForWord)
        .property("language", &SpellChecker::language, &SpellChecker::setLanguage);
}

SpellChecker::~SpellChecker() = default;

SpellChecker* SpellChecker::sharedSpellChecker() {
    return sharedSpellCheckerInstance().get([] {
        Ref<SpellChecker> checker = make<SpellChecker>();
        // Without a system list no word can be judged, so none is reported.
        checker->loadWordListFromFile(defaultWordListPath());
        return checker;
    });
}

bool SpellChecker::sharedSpellCheckerExists() {
    return sharedSpellCheckerInstance().existing() != nullptr;
}

int SpellChecker::uniqueSpellDocumentTag() {
    // The first tag handed out is 1, so 0, which the two-argument checkSpellingOfString uses,
    // never belongs to a document tagged here.
    static int lastTag = 0;
    return ++lastTag;
}

bool SpellChecker::loadWordListFromFile(const std::string& path, std::string* error) {
    std::ifstream file(path);
    if (!file) {
        if (error) *error = "cannot read the word list " + path + ": " + std::strerror(errno);
        return false;
    }
    // Filled apart from the members, so that a read failing halfway leaves the old list whole.
    std::unordered_set<std::string> words;
    std::vector<std::string> order;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The limit of 64 counts UTF-8 bytes, not characters.
        if (line.empty() || line.size() > 64) continue;
        if (words.insert(line).second) order.push_back(line);
    }
    // Reaching the end of the file does not set bad(); only a real read error does.
    if (file.bad()) {
        if (error) *error = "cannot read the word list " + path;
        return false;
    }
    words_ = std::move(words);
    wordOrder_ = std::move(order);
    return true;
}

// Only the start is compared, so "en_GB" is accepted, while "fr" returns false and leaves the
// language as it was.
bool SpellChecker::setLanguage(const std::string& language) {
    // One list, English, is all there is.
    if (language.rfind("en", 0) != 0) return false;
    language_ = language;
    return true;
}

void SpellChecker::ignoreWord(const std::string& word, int tag) {
    if (!word.empty()) ignored_[tag].insert(word);
}

std::vector<std::string> SpellChecker::ignoredWordsInSpellDocumentWithTag(int tag) const {
    auto it = ignored_.find(tag);
    return it == ignored_.end() ? std::vector<std::string>{} : std::vector<std::string>(it->second.begin(), it->second.end());
}

bool SpellChecker::isKnownWord(const std::string& word, int tag) const {
    // Without this, an empty list would flag each word that is not learned or ignored.
    if (words_.empty()) return true;
    // The lower-case retry works one way: a listed "house" also covers "House" and "HOUSE", but a
    // listed "Paris" covers neither "paris" nor "PARIS".
    if (words_.count(word) || learned_.count(word)) return true;
    std::string lower = asciiLower(word);
    if (words_.count(lower) || learned_.count(lower)) return true;
    // Ignored words must match exactly as written; lower case is not tried for them.
    auto it = ignored_.find(tag);
    return it != ignored_.end() && it->second.count(word);
}

// Returns the first unknown word that begins in [from, to) and adds the words it passes to
// `count`, the unknown one included. `count` is not reset, so two passes can share it.
Range SpellChecker::firstMisspelling(const std::u16string& text, std::size_t from, std::size_t to, int tag,
                                     int& count) const {
    std::size_t i = from;
    // A start inside a word skips to the word's end.
    auto inWord = [&](std::size_t k) { return spellIsLetter(text[k]) || spellIsDigit(text[k]); };
    while (i > 0 && i < text.size() && inWord(i) && inWord(i - 1)) ++i;
    while (i < to) {
        if (!spellIsLetter(text[i]) && !spellIsDigit(text[i])) {
            ++i;
            continue;
        }
        std::size_t begin = i;
        bool digits = false;
        // Runs to the end of the text and not to `to`, so a word straddling `to` is read whole.
        // With "helo" and a start of 2, the first pass skips the word and the wrapped pass, from 0
        // to 2, still reports all four letters.
        while (i < text.size()) {
            // An apostrophe belongs to the word only when a letter follows: "don't" is one word,
            // but the closing quote in 'dogs' is left out.
            if (spellIsLetter(text[i])) ++i;
            else if (spellIsDigit(text[i])) digits = true, ++i;
            else if (isApostrophe(text[i]) && i + 1 < text.size() && spellIsLetter(text[i + 1])) ++i;
            else break;
        }
        ++count;
        // Words containing digits, such as "mp3", are counted but never looked up.
        if (digits) continue;
        std::u16string word = text.substr(begin, i - begin);
        // Typographic apostrophes become plain ones for the lookup. This edits a copy, so the
        // returned range still fits the text.
        std::replace(word.begin(), word.end(), char16_t(0x2019), u'\'');
        if (!isKnownWord(utf8FromUtf16(word), tag))
            return Range{static_cast<unsigned>(begin), static_cast<unsigned>(i - begin)};
    }
    return Range{NotFound, 0};
}

Range SpellChecker::checkSpellingOfString(const std::string& text, std::size_t start) {
    return checkSpellingOfString(text, start, {}, false, 0, nullptr);
}

Range SpellChecker::checkSpellingOfString(const std::string& text, std::size_t start, const std::string&, bool wrap,
                                          int tag, int* wordCount) {
    std::u16string units = utf16FromUtf8(text);
    // A start past the end becomes the end, where nothing is left to check unless `wrap` sends the
    // search back to the beginning.
    start = std::min(start, units.size());
    int count = 0;
    Range found = firstMisspelling(units, start, units.size(), tag, count);
    if (found.location == NotFound && wrap && start > 0) found = firstMisspelling(units, 0, start, tag, count);
    if (wordCount) *wordCount = count;
    return found;
}

std::vector<std::string> SpellChecker::guessesForWord(const std::string& word) const {
    std::u16string target = utf16FromUtf8(asciiLower(word));
    if (target.empty()) return {};
    std::vector<std::pair<int, std::string>> near;
    for (const std::string& candidate : wordOrder_) {
        std::u16string units = utf16FromUtf8(asciiLower(candidate));
        // The distance is at least the difference in length, so a gap above 2 rules an entry out
        // without filling a table. Entries equal to the word apart from ASCII case are skipped
        // too.
        std::size_t gap = units.size() > target.size() ? units.size() - target.size() : target.size() - units.size();
        if (gap > 2 || units == target) continue;
        int distance = editDistance(target, units, 2);
        if (distance <= 2) near.emplace_back(distance, candidate);
    }
    // Stable, so entries at the same distance keep the order of the word list.
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> guesses;
    bool capitalised = !word.empty() && word[0] >= 'A' && word[0] <= 'Z';
    for (auto& [distance, guess] : near) {
        // Capitalising can make two entries alike: for "Bil", both "bill" and "Bill" become
        // "Bill", and the search below keeps one. The limit of ten counts what remains.
        if (capitalised && guess[0] >= 'a' && guess[0] <= 'z') guess[0] = static_cast<char>(guess[0] - 'a' + 'A');
        if (std::find(guesses.begin(), guesses.end(), guess) == guesses.end()) guesses.push_back(guess);
        if (guesses.size() == 10) break;
    }
    return guesses;
}

// Made at the first request and then kept; the checker holds the reference and callers get a plain
// pointer.
Panel* SpellChecker::spellingPanel() {
    if (!panel_) {
        panel_ = Panel::withContentRect(Rect{{0, 0}, {360, 200}}, TitledWindowMask | ClosableWindowMask);
        panel_->setTitle("Spelling");
    }
    return panel_.get();
}

// Does not create the panel, so the answer is false until spellingPanel has been called.
bool SpellChecker::isSpellingPanelVisible() const { return panel_ && panel_->isVisible(); }

} // namespace ns
