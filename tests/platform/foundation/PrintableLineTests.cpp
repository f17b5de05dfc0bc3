#include "foundation/text/PrintableLine.h"

#include <gtest/gtest.h>

#include <string>

// What a hostile name could make a terminal do (forge a line, set the
// window's title, clear the screen through a C1 introducer) is written as
// escapes; text in any script, and escapes already in the name, stay readable
// and unambiguous.
TEST(PrintableLine, ControlCharactersAreEscapedAndTheRestKept) {
    struct Case {
        std::string text, printed;
    };
    const Case cases[] = {
        {"Plain name.qvdoc", "Plain name.qvdoc"},
        {"Two\nlines", "Two\\nlines"},
        {"tab\there", "tab\\there"},
        {"title \x1b]0;owned\x07", "title \\x1b]0;owned\\x07"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"csi \xc2\x9b"
         "2J",
         "csi \\u009b2J"},
        {"back\\slash\\n", "back\\\\slash\\\\n"},
        {"caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac", "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"},
        {"no-break \xc2\xa0 space", "no-break \xc2\xa0 space"},
        {"cut \xc2", "cut \xc2"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ns::printableLine(c.text), c.printed) << c.printed;
}
