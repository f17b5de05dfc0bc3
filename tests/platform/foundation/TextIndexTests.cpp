#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/text/TextIndex.h"
#include "foundation/text/Unicode.h"
#include "foundation/text/Utf8Decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One character of a text as a plain walk sees it: its bytes and its units.
struct Character {
    std::size_t offset, next, index, units;
};

// The naive model the index must agree with: decode from the start every time.
std::vector<Character> characters(const std::string& text) {
    std::vector<Character> out;
    std::size_t index = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t at = i;
        std::size_t units = ns::utf8::units(ns::utf8::decode(text, i));
        out.push_back({at, i, index, units});
        index += units;
    }
    return out;
}

std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

const std::string note = "\xF0\x9F\x8E\xB5"; // a surrogate pair in UTF-16
const std::string eAcute = "\xC3\xA9";
const std::string han = "\xE6\xBC\xA2";

// Texts that put pairs on, before and after checkpoint boundaries, long enough for many blocks.
std::vector<std::string> sampleTexts() {
    return {
        "",
        "plain ascii text that is longer than one block of the index",
        "a" + eAcute + note + "z",
        repeat("abc" + eAcute + "defghijklm" + note, 40),
        repeat(note, 70),                        // every checkpoint of an odd block is a low half
        "x" + repeat(note, 70),                  // and now of an even one
        repeat(han + "a" + note + han + han, 50),
        // Malformed bytes read as one U+FFFD each, the same as everywhere else.
        repeat("ok\xFF" + eAcute + "\xE6\xBC" "b\xED\xA0\x80" + note + "\xC0\xAF", 30),
        repeat("\xEF\xBF\xBD" + han, 40),        // a literal U+FFFD is well-formed
    };
}

TEST(TextIndex, AgreesWithAPlainWalkAtEveryPosition) {
    for (const std::string& text : sampleTexts()) {
        SCOPED_TRACE(testing::PrintToString(text.substr(0, 24)));
        const std::u16string units = ns::utf16FromUtf8(text);
        const std::vector<Character> chars = characters(text);
        ns::TextIndex index(text);
        ASSERT_EQ(index.length(), units.size());
        for (std::size_t i = 0; i < units.size(); ++i) ASSERT_EQ(index.characterAtIndex(i), units[i]) << i;
        for (const Character& c : chars) {
            for (std::size_t u = c.index; u < c.index + c.units; ++u) ASSERT_EQ(index.byteOffsetOfIndex(u), c.offset);
            for (std::size_t b = c.offset; b < c.next; ++b) ASSERT_EQ(index.indexOfByteOffset(b), c.index);
        }
        EXPECT_EQ(index.byteOffsetOfIndex(units.size()), text.size());
        EXPECT_EQ(index.indexOfByteOffset(text.size()), units.size());
    }
}

TEST(TextIndex, RangesMapBothWaysAndWidenToWholeCharacters) {
    const std::string text = "a" + eAcute + note + "z"; // units a=0 é=1 note=2,3 z=4; bytes a=0 é=1-2 note=3-6 z=7
    ns::TextIndex index(text);
    struct Case {
        ns::Range units;
        ns::ByteRange bytes;
    };
    const Case cases[] = {
        {{0, 5}, {0, 8}}, {{1, 1}, {1, 2}}, {{2, 2}, {3, 4}}, {{4, 1}, {7, 1}}, {{5, 0}, {8, 0}}, {{1, 0}, {1, 0}},
        {{2, 1}, {3, 4}}, // the first half of the pair takes the whole character
        {{3, 1}, {3, 4}}, // and so does the second half
        {{3, 2}, {3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "{" << c.units.location << "," << c.units.length << "}");
        EXPECT_EQ(index.byteRangeOfRange(c.units), c.bytes);
        EXPECT_EQ(ns::utf8RangeOfUtf16Range(text, c.units), c.bytes);
    }
    const Case back[] = {
        {{0, 5}, {0, 8}}, {{1, 1}, {1, 2}}, {{2, 2}, {3, 4}}, {{4, 1}, {7, 1}},
        {{1, 1}, {2, 1}}, // a byte inside é still covers é
        {{2, 2}, {4, 2}}, // bytes inside the note cover both its units
        {{1, 3}, {2, 3}},
    };
    for (const Case& c : back) {
        SCOPED_TRACE(testing::Message() << "{" << c.bytes.location << "," << c.bytes.length << "}");
        EXPECT_EQ(index.rangeOfByteRange(c.bytes), c.units);
        EXPECT_EQ(ns::utf16RangeOfUtf8Range(text, c.bytes), c.units);
    }
}

TEST(TextIndex, PositionsBeyondTheTextRaise) {
    const std::string text = "a" + note;
    ns::TextIndex index(text);
    EXPECT_THROW(index.characterAtIndex(3), ns::Exception);
    EXPECT_THROW(index.byteOffsetOfIndex(4), ns::Exception);
    EXPECT_THROW(index.indexOfByteOffset(6), ns::Exception);
    EXPECT_THROW(index.byteRangeOfRange({2, 2}), ns::Exception);
    EXPECT_THROW(index.byteRangeOfRange({1, 0xFFFFFFFFu}), ns::Exception); // a length that would wrap
    EXPECT_THROW(index.rangeOfByteRange({4, 2}), ns::Exception);
    EXPECT_THROW(ns::utf8RangeOfUtf16Range("abc", {4, 0}), ns::Exception);
    EXPECT_THROW(ns::utf16RangeOfUtf8Range("abc", {0, 4}), ns::Exception);
}

TEST(TextIndex, StringRebuildsItsIndexWhenTheTextChanges) {
    auto s = ns::make<ns::MutableString>(repeat("ab" + note, 20));
    EXPECT_EQ(s->characterAtIndex(2), 0xD83C);
    EXPECT_EQ(s->byteRangeOfRange({2, 3}), (ns::ByteRange{2, 5}));
    s->replaceCharactersInRange({0, 2}, eAcute);
    EXPECT_EQ(s->length(), 79u);
    EXPECT_EQ(s->characterAtIndex(0), 0xE9);
    EXPECT_EQ(s->characterAtIndex(1), 0xD83C);
    EXPECT_EQ(s->byteRangeOfRange({3, 2}), (ns::ByteRange{6, 2}));
    s->appendString(note);
    EXPECT_EQ(s->characterAtIndex(80), 0xDFB5);
    EXPECT_EQ(s->rangeOfByteRange({s->string().size() - 4, 4}), (ns::Range{79, 2}));
    s->setString("abc");
    EXPECT_EQ(s->characterAtIndex(2), u'c');
    EXPECT_THROW(s->characterAtIndex(3), ns::Exception);
}

} // namespace
