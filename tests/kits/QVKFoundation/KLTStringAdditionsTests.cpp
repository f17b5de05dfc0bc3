#include "QVKFoundation/KLTStringAdditions.h"

#include <gtest/gtest.h>

namespace {

TEST(KLTStringAdditions, WordsBetweenWhiteSpace) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(KLTComponentsSeparatedByWhitespace("Let it be"), (Words{"Let", "it", "be"}));
    EXPECT_EQ(KLTComponentsSeparatedByWhitespace("  Let\t\nit\xc2\xa0" "be  "), (Words{"Let", "it", "be"}));
    EXPECT_EQ(KLTComponentsSeparatedByWhitespace(" \t"), Words{});
    EXPECT_EQ(KLTComponentsSeparatedByWhitespace("Sigur Rós"), (Words{"Sigur", "Rós"}));
}

TEST(KLTStringAdditions, LengthInUTF16Units) {
    EXPECT_TRUE(KLTLengthLess("Rós", "Rose"));
    EXPECT_FALSE(KLTLengthLess("café", "cafe"));
    EXPECT_TRUE(KLTLengthLess("a", "\xf0\x9f\x8e\xb5")); // one character, two UTF-16 units
}

TEST(KLTStringAdditions, CaseInsensitiveContainment) {
    struct Case {
        const char* haystack;
        const char* needle;
        bool found;
    } cases[] = {
        {"The Beatles", "BEAT", true},        {"The Beatles", "beast", false}, {"Björk", "BJÖRK", true},
        {"Björk", "bjork", false},            {"Motörhead", "ÖRH", true},      {"ÉCOLE", "école", true},
        {"Straße", "STRASSE", false},         {"\xe2\x84\xaa" "elvin", "kelvin", true}, // the Kelvin sign folds to k
        {"Mi\xc5\xbf\xc5\xbf", "miss", true}, // long s
        {"anything", "", true},               {"", "a", false},                 {"abc", "abcd", false},
        {"Ελλάδα", "ΕΛΛΆΔΑ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KLTContainsCaseInsensitive(c.haystack, c.needle), c.found) << c.haystack << " / " << c.needle;
}

} // namespace
