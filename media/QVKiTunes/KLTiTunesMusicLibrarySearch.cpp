// The search of a library's tracks by the words of a search field.
#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "QVKFoundation/KLTStringAdditions.h"

#include "QVKiTunes/KLTiTunesPlaylistEntry.h"

#include "foundation/runtime/Boxing.h"

#include <algorithm>

// Reduces the search words to those that still narrow a search, compared without regard to case.
// The result comes in reverse sort order, not in the order typed.
std::vector<std::string> KLTiTunesMusicLibrary::optimizeSearchStringComponents(std::vector<std::string> words) {
    std::stable_sort(words.begin(), words.end(),
                     [](const std::string& a, const std::string& b) { return KLTLengthLess(a, b); });
    std::vector<std::string> kept;
    // Walking the sorted words from the back meets the longer ones first, so a word inside a kept
    // one is dropped. Of "love" and "lovely" only "lovely" stays, since text containing it
    // contains "love" too; a repeated word stays once.
    for (auto word = words.rbegin(); word != words.rend(); ++word)
        if (kept.empty() || !arrayContainsSubstring(kept, *word)) kept.push_back(*word);
    return kept;
}

bool KLTiTunesMusicLibrary::arrayContainsSubstring(const std::vector<std::string>& words, std::string_view text) {
    KLTCaseInsensitiveNeedle needle(text);
    return std::any_of(words.begin(), words.end(), [&](const std::string& word) { return needle.isFoundIn(word); });
}

namespace {

std::vector<std::string> textsOf(const ns::Ref<ns::Array>& words) {
    std::vector<std::string> texts;
    if (words)
        for (const auto& word : *words) texts.push_back(ns::fromObject<std::string>(word.get()));
    return texts;
}

} // namespace

ns::Ref<ns::Array> KLTiTunesMusicLibrary::optimizedSearchWords(ns::Ref<ns::Array> words) const {
    ns::Array::Storage kept;
    for (auto& word : optimizeSearchStringComponents(textsOf(words))) kept.push_back(ns::String::with(word));
    return ns::make<ns::Array>(std::move(kept));
}

bool KLTiTunesMusicLibrary::wordsContainSubstring(ns::Ref<ns::Array> words, std::string text) const {
    return arrayContainsSubstring(textsOf(words), text);
}

ns::Ref<ns::Array> KLTiTunesMusicLibrary::tracksMatchingString(ns::Ref<ns::Array> tracks, std::string text) {
    std::vector<std::string> words = KLTComponentsSeparatedByWhitespace(text);
    // Without words there is nothing to filter by, so the caller gets the same array back, not a
    // copy.
    if (words.empty() || !tracks) return tracks;
    if (words.size() > 1) words = optimizeSearchStringComponents(std::move(words));
    ns::Ref<ns::Array> current = tracks;
    // Each word filters what the previous one left, so a track must contain them all, and the
    // matches keep their order.
    for (const std::string& word : words) {
        std::string folded;
        // The find below compares exactly, so the word is folded here, once per word rather than
        // once per track.
        KLTAppendCaseFolded(folded, word);
        ns::Array::Storage matching;
        const auto& items = current->items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            KLTiTunesPrefetchAhead(items, i, true);
            const auto& item = items[i];
            KLTiTunesTrack* track = KLTiTunesTrackOf(item.get());
            if (track && track->searchText().find(folded) != std::string_view::npos) matching.push_back(item);
        }
        current = ns::make<ns::Array>(std::move(matching));
        // An empty result can't grow again, so the remaining words are skipped.
        if (current->empty()) break;
    }
    return current;
}
