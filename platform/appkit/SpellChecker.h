#pragma once
// Spell checking over a word list (one word a line, as in /usr/share/dict/words;
// another list can be loaded). A word is known when it is in the list as
// written or in lower case, learned, or ignored in the spell document being
// checked. Documents are told apart by tags, so that ignoring a word in one
// does not ignore it in another. Offsets and ranges count UTF-16 units, as
// the text system's ranges do. The spelling panel is a panel whose shown
// word follows the last misspelling reported to it.
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace ns {

class Panel;
template <class T>
class ClassBuilder;

class NS_EXPORT SpellChecker : public Object {
    NS_OBJECT(SpellChecker, Object)
    static void describeClass(ClassBuilder<SpellChecker>& b);

    ~SpellChecker() override;
    // Made on first use with the system word list, when there is one.
    static SpellChecker* sharedSpellChecker();
    static bool sharedSpellCheckerExists();
    static int uniqueSpellDocumentTag();
    static const char* defaultWordListPath() { return "/usr/share/dict/words"; }

    // Replaces the word list; false (list unchanged, reason in `error`) when the file cannot be read.
    bool loadWordListFromFile(const std::string& path, std::string* error = nullptr);
    std::size_t wordListCount() const { return words_.size(); }

    // The range of the first misspelled word starting at or after `start`
    // (with `wrap`, then from the beginning up to `start`); {NotFound, 0}
    // when there is none. `wordCount`, when given, receives the words checked.
    Range checkSpellingOfString(const std::string& text, std::size_t start);
    Range checkSpellingOfString(const std::string& text, std::size_t start, const std::string& language, bool wrap,
                                int tag, int* wordCount);

    void ignoreWord(const std::string& word, int tag);
    std::vector<std::string> ignoredWordsInSpellDocumentWithTag(int tag) const;
    void closeSpellDocumentWithTag(int tag) { ignored_.erase(tag); }
    void learnWord(const std::string& word) { learned_.insert(word); }
    void unlearnWord(const std::string& word) { learned_.erase(word); }
    bool hasLearnedWord(const std::string& word) const { return learned_.count(word) != 0; }
    bool isKnownWord(const std::string& word, int tag) const;

    // Words of the list within two edits (insertions, deletions, substitutions,
    // swaps of neighbours), nearest first, at most ten; a capitalised word
    // gets capitalised guesses.
    std::vector<std::string> guessesForWord(const std::string& word) const;

    std::string language() const { return language_; }
    bool setLanguage(const std::string& language);

    Panel* spellingPanel();
    bool isSpellingPanelVisible() const;
    void updateSpellingPanelWithMisspelledWord(const std::string& word) { panelWord_ = word; }
    const std::string& spellingPanelWord() const { return panelWord_; }

protected:
    SpellChecker() = default;

private:
    Range firstMisspelling(const std::u16string& text, std::size_t from, std::size_t to, int tag, int& count) const;

    std::unordered_set<std::string> words_;
    std::vector<std::string> wordOrder_;
    std::set<std::string> learned_;
    std::map<int, std::set<std::string>> ignored_;
    std::string language_ = "en";
    std::string panelWord_;
    Ref<Panel> panel_;
};

} // namespace ns
