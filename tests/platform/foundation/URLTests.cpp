/*
 * Checks that URL text splits into decoded parts, that malformed text gives no URL, and that a
 * file path survives the trip into a URL and back.
 */
#include "foundation/values/URL.h"

#include <gtest/gtest.h>

// Paths come back percent-decoded and without a trailing slash, except that the root stays "/".
// User, port, query and fragment show up in neither host nor path.
TEST(URL, PartsOfWellFormedText) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        const char* path;
    } cases[] = {
        {"file://localhost/Users/ann/Music/iTunes/iTunes%20Music/", "file", "localhost", "/Users/ann/Music/iTunes/iTunes Music"},
        {"file:///Users/ann/M%C3%BAsica/01%20Caf%C3%A9.mp3", "file", "", "/Users/ann/Música/01 Café.mp3"},
        {"http://user@example.com:8080/a/b?q=1#top", "http", "example.com", "/a/b"},
        {"relative/path", "", "", "relative/path"},
        {"file:///", "file", "", "/"},
    };
    for (const auto& c : cases) {
        auto url = ns::URL::URLWithString(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->path(), c.path) << c.text;
        EXPECT_EQ(url->absoluteString(), c.text);
    }
}

TEST(URL, MalformedTextIsNil) {
    // In order: no text, a raw space, an escape cut short, an escape with non-hex digits, raw
    // non-ASCII bytes, and an escape whose byte is not valid UTF-8.
    for (const char* text : {"", "file:///a b", "file:///a%2", "file:///a%zz", "file:///caf\xc3\xa9", "file:///%ff"})
        EXPECT_FALSE(ns::URL::URLWithString(text)) << text;
}

TEST(URL, FileURLOfAPathEscapesAndReadsBack) {
    auto url = ns::URL::fileURLWithPath("/Music/Sigur Rós/100% #1.mp3");
    ASSERT_TRUE(url);
    // The percent sign must itself be escaped, as %25, or reading back would take it for the start
    // of an escape.
    EXPECT_EQ(url->absoluteString(), "file:///Music/Sigur%20R%C3%B3s/100%25%20%231.mp3");
    EXPECT_EQ(url->path(), "/Music/Sigur Rós/100% #1.mp3");
    EXPECT_TRUE(url->isFileURL());
    EXPECT_TRUE(url->isEqual(ns::URL::URLWithString(url->absoluteString()).get()));
}
