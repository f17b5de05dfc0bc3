#pragma once
// Text helpers of the base frameworks: splitting at white space, ordering by
// length, and case-insensitive containment that is cheap enough to run over
// every attribute of a large library on each keystroke.
#include "foundation/runtime/Export.h"
#include "foundation/text/String.h"
#include <string>
#include <string_view>
#include <vector>

// The words of `text` between runs of white space (Unicode white space and
// line breaks); runs never make empty words, so text of white space alone has none.
NS_EXPORT std::vector<std::string> KLTComponentsSeparatedByWhitespace(std::string_view text);

// The pieces of `text` between any of the characters of `separators`,
// empty pieces included ("a,,b" split at "," is "a", "", "b").
NS_EXPORT std::vector<std::string> KLTComponentsSeparatedByCharacters(std::string_view text, std::string_view separators);

// `text` without the white space and line breaks at its ends.
NS_EXPORT std::string KLTStringByTrimmingWhitespace(std::string_view text);

// Compares runs of digits by their value ("page 9" before "page 10"; of equal
// values the one with fewer leading zeros first) and everything else by
// character. Also answered by strings as "compareNumeric:".
NS_EXPORT ns::ComparisonResult KLTCompareNumeric(std::string_view a, std::string_view b);

// The absolute path with "~" expanded, "." and ".." removed and the links of
// its existing part resolved. Also answered by strings as "stringByResolvingFilePath".
NS_EXPORT std::string KLTStringByResolvingFilePath(std::string_view path);

// Orders by length in UTF-16 units, shorter first; equal lengths keep their order in a stable sort.
NS_EXPORT bool KLTLengthLess(std::string_view a, std::string_view b);

// A needle folded once for repeated case-insensitive containment tests.
class NS_EXPORT KLTCaseInsensitiveNeedle {
public:
    explicit KLTCaseInsensitiveNeedle(std::string_view needle);
    // Whether `haystack` contains the needle, compared by simple case folding.
    // The empty needle is in every text.
    bool isFoundIn(std::string_view haystack) const;

private:
    std::u32string folded_;
    bool ascii_ = true;
};

// Appends `text` folded as KLTCaseInsensitiveNeedle compares (each code
// point, malformed bytes read as U+FFFD, by simple case folding), every folded
// code point written with UTF-8's bit layout. That layout is one to one and
// tells a code point's first byte from the others, so a folded word is found
// in a folded text by a plain byte search exactly where the needle would
// find it: texts searched often are folded once.
NS_EXPORT void KLTAppendCaseFolded(std::string& folded, std::string_view text);

// Whether `haystack` contains `needle`, compared by simple case folding.
NS_EXPORT bool KLTContainsCaseInsensitive(std::string_view haystack, std::string_view needle);
