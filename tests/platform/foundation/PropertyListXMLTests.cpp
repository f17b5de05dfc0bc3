/*
 * Checks the XML form of property lists from both sides. The reader is held to what plistlib makes
 * of the same files, to the details of markup and numbers, and to errors that name a line. The
 * writer is held to an exact layout, to files that plistlib can read, and to refusing text that
 * XML cannot carry. Most small cases go through readBody, which puts the usual prolog and plist
 * element around a fragment and so shifts its line numbers.
 */
#include "PropertyListTestValues.h"

#include "foundation/runtime/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace plisttest;
using ns::PropertyListFormat;

std::string plist(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + std::string(body) + "\n</plist>\n";
}

Ref<ns::Object> readBody(std::string_view body) { return read(plist(body)); }

TEST(PropertyListXML, ReadsWhatPlistlibWrote) {
    PropertyListFormat format{};
    auto sample = read(fixture("sample.xml"), &format);
    EXPECT_EQ(format, PropertyListFormat::XML);
    EXPECT_TRUE(sample->isEqual(sampleValue())) << sample->description();
    EXPECT_TRUE(read(fixture("wide.xml"))->isEqual(wideValue()));
}

TEST(PropertyListXML, ReadsAMusicLibraryAsPlistlibDoes) {
    // The binary copy holds what plistlib read from the XML file.
    auto library = ns::dynamicCast<ns::Dictionary>(read(fixture("music-library.xml")));
    ASSERT_TRUE(library);
    // Compares the whole library first; the checks below pin down single values, so that an error
    // shared by both readers would still be seen.
    EXPECT_TRUE(library->isEqual(read(fixture("music-library.bplist"))));

    EXPECT_TRUE(library->objectForKey("Music Folder")->isEqual(str("file://localhost/Users/ann/Music/iTunes/iTunes%20Music/")));
    EXPECT_EQ(library->entries()[0].first->description(), "Major Version"); // keys in file order
    auto* tracks = ns::dynamicCast<ns::Dictionary>(library->objectForKey("Tracks"));
    ASSERT_EQ(tracks->count(), 20u);
    auto* first = ns::dynamicCast<ns::Dictionary>(tracks->objectForKey("1000"));
    EXPECT_TRUE(first->objectForKey("Name")->isEqual(str("Rain Love <Live> Gold")));
    EXPECT_TRUE(first->objectForKey("Artist")->isEqual(str("R\xC3\xB6yksopp")));
    // A missing key gives a null pointer and no exception.
    EXPECT_EQ(first->objectForKey("Composer"), nullptr);
    auto* playlists = ns::dynamicCast<ns::Array>(library->objectForKey("Playlists"));
    ASSERT_EQ(playlists->count(), 14u);
    auto* master = ns::dynamicCast<ns::Dictionary>(playlists->objectAtIndex(0));
    EXPECT_TRUE(master->objectForKey("Master")->isEqual(boolean(true)));
    EXPECT_EQ(ns::dynamicCast<ns::Array>(master->objectForKey("Playlist Items"))->count(), 20u);
    auto* music = ns::dynamicCast<ns::Dictionary>(playlists->objectAtIndex(1));
    EXPECT_TRUE(music->objectForKey("Distinguished Kind")->isEqual(integer(4)));
    EXPECT_TRUE(ns::dynamicCast<ns::Dictionary>(playlists->objectAtIndex(7))->objectForKey("Name")->isEqual(str("Rock & Roll <Live>")));
    // Every "Track ID" key of the file is one string object.
    auto* other = ns::dynamicCast<ns::Dictionary>(tracks->objectForKey("1002"));
    // Compares the addresses of the keys, not their text.
    EXPECT_EQ(first->entries()[0].first.get(), other->entries()[0].first.get());
}

TEST(PropertyListXML, TextThatIsNotUtf8IsRefused) {
    try {
        read(std::string_view("<plist>\n<string>caf\xE9</string></plist>"));
        ADD_FAILURE() << "read";
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.name(), ns::NSParseErrorException);
        // The opening line takes 8 bytes with its line break, <string> another 8 and "caf" 3, so
        // the bad byte is at offset 19, counted from 0.
        EXPECT_NE(e.reason().find("not valid UTF-8 at byte offset 19 (line 2)"), std::string::npos) << e.reason();
    }
}

TEST(PropertyListXML, WrittenFilesRoundTripAndPlistlibReadsThem) {
    for (const auto& [name, value] : {std::pair{"sample", sampleValue()}, std::pair{"wide", wideValue()}}) {
        std::string text = write(value, PropertyListFormat::XML);
        // Reading back with our own reader comes before the plistlib check, so this part has run
        // even where python3 is missing.
        EXPECT_TRUE(read(text)->isEqual(value)) << name;
        auto plistlib = plistlibReads(name, text);
        if (!plistlib) GTEST_SKIP() << "python3 with plistlib is not available";
        EXPECT_TRUE(*plistlib) << name << "\n" << text;
    }
}

// XML 1.0 cannot hold most control characters or anything that is not UTF-8,
// escaped or not: writing them would give a file no reader accepts.
TEST(PropertyListXML, RefusesToWriteWhatXMLCannotHold) {
    // The text is a std::string because one case contains a zero byte, which needs the explicit
    // length 3. Offsets count bytes from 0: after "esc " the escape character is byte 4. The
    // surrogate and the overlong form follow the bit pattern of UTF-8 but are not valid in it,
    // while U+FFFE is valid UTF-8 that XML excludes.
    struct Case {
        std::string text, named;
    } cases[] = {
        {std::string("a\0b", 3), "U+0000 at byte 1"},
        {"\x01", "U+0001 at byte 0"},
        {"esc \x1b[0m", "U+001B at byte 4"},
        {"bad \xff", "invalid UTF-8 byte 0xff at byte 4"},
        {"cut \xc3", "invalid UTF-8 byte 0xc3"},
        {"surrogate \xed\xa0\x80", "invalid UTF-8 byte 0xed"},
        {"overlong \xc0\xaf", "invalid UTF-8 byte 0xc0"},
        {"not a character \xef\xbf\xbe", "U+FFFE"},
    };
    for (const Case& c : cases) {
        // Keys and values are both text in the file, so each bad text is tried in either place,
        // with a harmless partner in the other.
        for (bool asKey : {false, true}) {
            auto dictionary = ns::make<ns::MutableDictionary>();
            dictionary->setObjectForKey(asKey ? str("value") : str(c.text), asKey ? c.text : std::string("key"));
            try {
                write(dictionary, PropertyListFormat::XML);
                ADD_FAILURE() << "written: " << c.named;
            } catch (const ns::Exception& e) {
                // The fault lies in the value passed in, hence an invalid argument and not the
                // parse error that reading raises.
                EXPECT_EQ(e.name(), ns::NSInvalidArgumentException);
                EXPECT_NE(e.reason().find(c.named), std::string::npos) << e.reason();
            }
        }
    }
}

TEST(PropertyListXML, WritesTheEdgesOfWhatXMLHoldsForPlistlib) {
    auto value = ns::make<ns::MutableDictionary>();
    // The characters on either side of what XML leaves out: U+D7FF and U+E000 around the
    // surrogates, U+FFFD just below U+FFFE, then U+10000 and U+10FFFF as the first and last that
    // take four bytes. The key ends in a return, which an XML parser would turn into a newline if
    // it stood there unescaped.
    value->setObjectForKey(str("\xed\x9f\xbf \xee\x80\x80 \xef\xbf\xbd \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf"),
                           "tab\tline\nreturn\r");
    // Split in two so that the b is not taken as a further digit of the hex escape before it.
    value->setObjectForKey(str("a\xef\xbf\xbd" "b\xef\xbf\xbd"), "replaced");
    std::string text = write(value, PropertyListFormat::XML);
    EXPECT_TRUE(read(text)->isEqual(value.get()));
    // The name selects the value that the script compares with, so the entries above must agree
    // with the script.
    auto plistlib = plistlibReads("xml-edges", text);
    if (!plistlib) GTEST_SKIP() << "python3 with plistlib is not available";
    EXPECT_TRUE(*plistlib) << text;
}

TEST(PropertyListXML, WritesThePlatformsLayout) {
    auto value = dict({{"Name", str("Tom & Jerry")},
                       {"Count", integer(-3)},
                       {"Rate", real(0.5)},
                       {"On", boolean(true)},
                       {"Bytes", ns::Data::with(std::string_view("hello"))},
                       {"List", array({str("a"), array({})})},
                       {"Empty", dict({})},
                       {"Ref", ns::make<ns::KeyedArchiveUID>(4)}});
    // Every character counts here, including the order of the entries and the tabs, which grow by
    // one for each level below the top dictionary. Empty containers become a single tag, data
    // stands on a line of its own as base64, and a UID turns into a dictionary with the one key
    // CF$UID.
    EXPECT_EQ(write(value, PropertyListFormat::XML),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>Name</key>\n\t<string>Tom &amp; Jerry</string>\n"
              "\t<key>Count</key>\n\t<integer>-3</integer>\n"
              "\t<key>Rate</key>\n\t<real>0.5</real>\n"
              "\t<key>On</key>\n\t<true/>\n"
              "\t<key>Bytes</key>\n\t<data>\n\taGVsbG8=\n\t</data>\n"
              "\t<key>List</key>\n\t<array>\n\t\t<string>a</string>\n\t\t<array/>\n\t</array>\n"
              "\t<key>Empty</key>\n\t<dict/>\n"
              "\t<key>Ref</key>\n\t<dict>\n\t\t<key>CF$UID</key>\n\t\t<integer>4</integer>\n\t</dict>\n"
              "</dict>\n"
              "</plist>\n");
    // Equality also requires that the CF$UID dictionary comes back as a UID and not as a plain
    // dictionary.
    EXPECT_TRUE(read(write(value, PropertyListFormat::XML))->isEqual(value));
}

TEST(PropertyListXML, TextMarkupIsResolved) {
    auto value = ns::dynamicCast<ns::Array>(readBody(
        "<array>\n"
        "<string>AT&#38;T &amp; &lt;&gt;&quot;&apos; &#x263A;&#233;</string>\n"
        "<string><![CDATA[<raw> & ]]>tail</string>\n"
        "<string>a<!-- note -->b</string>\n"
        "<string>  kept  \n spaces </string>\n"
        "<string/>\n"
        "<!-- between -->\n"
        "<data>\n\t\taGVs\n\t\tbG8=\n\t</data>\n"
        "<string>\xC3\xA9l\xC3\xA8ve</string>\n"
        "</array>"));
    ASSERT_TRUE(value);
    // One entry for each element of the array; the comment between elements must not count as one.
    // The null at index 5 marks the data element, which is no string and is compared after the
    // loop. &#x263A; and &#233; become the UTF-8 bytes E2 98 BA and C3 A9.
    const char* expected[] = {"AT&T & <>\"' \xE2\x98\xBA\xC3\xA9", "<raw> & tail", "ab", "  kept  \n spaces ", "", nullptr,
                              "\xC3\xA9l\xC3\xA8ve"};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        if (!expected[i]) continue;
        EXPECT_TRUE(value->objectAtIndex(i)->isEqual(str(expected[i]))) << i << ": " << value->objectAtIndex(i)->description();
    }
    EXPECT_TRUE(value->objectAtIndex(5)->isEqual(ns::Data::with(std::string_view("hello"))));
}

TEST(PropertyListXML, PrologVariantsAndBareObjects) {
    // The '>' inside the quoted entity value must not end the DOCTYPE, nor may the one that closes
    // the entity declaration; it ends only after the closing bracket.
    EXPECT_TRUE(read("<?xml version=\"1.0\"?>\n<!-- c -->\n<!DOCTYPE plist [ <!ENTITY x \"y>\"> ]>\n<plist><string>s</string></plist>")
                    ->isEqual(str("s")));
    // The three leading bytes are the UTF-8 byte order mark, which has to be skipped before the
    // first tag is recognized.
    EXPECT_TRUE(read("\xEF\xBB\xBF<plist version=\"1.0\"><true/></plist>")->isEqual(boolean(true)));
    // An object without a plist element around it is accepted, and an empty pair of tags means the
    // same as <false/>.
    EXPECT_TRUE(read("<dict><key>k</key><false></false></dict>")->isEqual(dict({{"k", boolean(false)}})));
}

TEST(PropertyListXML, NumbersCoverTheirRanges) {
    // Covers signs, blanks, hex digits (0x1F is 31) and both ends of the signed and unsigned
    // 64-bit ranges, along with values on either side of 2^10 and 2^17. A real too large for a
    // double, such as 1e999, becomes infinity and is not refused, in contrast to integers out of
    // range.
    struct Case {
        const char* text;
        Ref<ns::Object> expected;
    } cases[] = {
        {"<integer>0</integer>", integer(0)},
        {"<integer> -42 </integer>", integer(-42)},
        {"<integer>+7</integer>", integer(7)},
        {"<integer>0x1F</integer>", integer(31)},
        {"<integer>1023</integer>", integer(1023)},
        {"<integer>1024</integer>", integer(1024)},
        {"<integer>131071</integer>", integer(131071)},
        {"<integer>131072</integer>", integer(131072)},
        {"<integer>9223372036854775807</integer>", integer(INT64_MAX)},
        {"<integer>-9223372036854775808</integer>", integer(INT64_MIN)},
        {"<integer>18446744073709551615</integer>", ns::Number::withUnsigned(UINT64_MAX)},
        {"<real>1.5</real>", real(1.5)},
        {"<real>-1e-3</real>", real(-0.001)},
        {"<real>.5</real>", real(0.5)},
        {"<real>+infinity</real>", real(INFINITY)},
        {"<real>-inf</real>", real(-INFINITY)},
        {"<real>1e999</real>", real(INFINITY)},
        {"<real>7</real>", real(7)},
    };
    for (const auto& c : cases) {
        auto value = readBody(c.text);
        EXPECT_TRUE(value->isEqual(c.expected)) << c.text << " read as " << value->description();
    }
    // NaN is not equal to itself, so it is checked with isnan and kept out of the table above.
    auto nan = ns::dynamicCast<ns::Number>(readBody("<real>nan</real>"));
    EXPECT_TRUE(std::isnan(nan->doubleValue()));
    // The double 0.1 must be written in its short form and not with the digits of its binary
    // approximation; the float's 0.5 is exact in both widths.
    std::string written = write(array({real(NAN), real(-INFINITY), real(0.1), ns::Number::withFloat(0.5f)}), PropertyListFormat::XML);
    EXPECT_NE(written.find("<real>nan</real>\n\t<real>-infinity</real>\n\t<real>0.1</real>\n\t<real>0.5</real>"), std::string::npos)
        << written;
}

TEST(PropertyListXML, DictionariesKeepTheLastOfARepeatedKeyAndShareKeys) {
    auto list = ns::dynamicCast<ns::Array>(readBody(
        "<array><dict><key>Name</key><string>first</string><key>Name</key><string>last</string></dict>"
        "<dict><key>Name</key><string>other</string></dict></array>"));
    ASSERT_TRUE(list);
    auto* a = ns::dynamicCast<ns::Dictionary>(list->objectAtIndex(0));
    auto* b = ns::dynamicCast<ns::Dictionary>(list->objectAtIndex(1));
    // The repeat replaces the value and adds no second entry.
    EXPECT_EQ(a->count(), 1u);
    EXPECT_TRUE(a->objectForKey("Name")->isEqual(str("last")));
    // Two dictionaries of one file use the same key object, which the comparison of addresses
    // shows.
    EXPECT_EQ(a->entries()[0].first.get(), b->entries()[0].first.get());
    // A dictionary large enough to be indexed finds the repeat the same way.
    std::string body = "<dict>";
    for (int i = 0; i < 12; ++i)
        body += "<key>k" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>";
    // k3 is already the fourth entry, so the count stays at 12 and the entry keeps its position 3
    // while its value changes to "again".
    body += "<key>k3</key><string>again</string></dict>";
    auto large = ns::dynamicCast<ns::Dictionary>(readBody(body));
    ASSERT_TRUE(large);
    ASSERT_EQ(large->count(), 12u);
    EXPECT_TRUE(large->entries()[3].first->isEqual(str("k3")));
    EXPECT_TRUE(large->objectForKey("k3")->isEqual(str("again")));
    // Neighbours of the replaced entry and both ends, to see that their values were left alone.
    for (int i : {0, 2, 4, 11})
        EXPECT_TRUE(large->objectForKey("k" + std::to_string(i))->isEqual(integer(i))) << i;
    // Keyed archives in XML spell object references as one-entry dictionaries.
    EXPECT_TRUE(readBody("<dict><key>CF$UID</key><integer>12</integer></dict>")->isEqual(ns::make<ns::KeyedArchiveUID>(12)));
}

TEST(PropertyListXML, MalformedTextRaisesWithTheLine) {
    // Lines count in the wrapped text, so the first line of a body is 3: the </dict> that arrives
    // in place of a value is on the body's third line and reported as 5. The two integers out of
    // range lie one above UINT64_MAX and one below INT64_MIN. &#xD800; is half of a surrogate pair
    // and &#0; the null character, neither of which XML allows. In the last case a second object
    // follows where the plist element must end.
    struct Case {
        const char* body;
        const char* reason;
        int line;
    } cases[] = {
        {"<dict>\n<key>a</key>\n</dict>", "missing value for key \"a\"", 5},
        {"<dict>\n<string>a</string>\n</dict>", "expected <key>", 4},
        {"<array>\n<string>a</strin>\n</array>", "expected </string>", 4},
        {"<integer>12a</integer>", "invalid integer \"12a\"", 3},
        {"<integer>18446744073709551616</integer>", "out of range", 3},
        {"<integer>-9223372036854775809</integer>", "out of range", 3},
        {"<real>1.5x</real>", "invalid real", 3},
        {"<data>aGVs!bG8=</data>", "invalid base64", 3},
        {"<string>a &bogus; b</string>", "unknown entity &bogus;", 3},
        {"<string>&#xD800;</string>", "invalid character reference", 3},
        {"<string>&#0;</string>", "invalid character reference", 3},
        {"<date>2007-13-01T00:00:00Z</date>", "invalid date", 3},
        {"<foo/>", "unexpected element <foo>", 3},
        {"<string><b>x</b></string>", "unexpected element inside <string>", 3},
        {"<string>x</string><string>y</string>", "expected </plist>", 3},
    };
    for (const auto& c : cases) {
        try {
            readBody(c.body);
            ADD_FAILURE() << "read: " << c.body;
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), ns::NSParseErrorException);
            // Only a fragment of the message is compared, so its wording around the fragment may
            // change.
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.body << ": " << e.reason();
            EXPECT_NE(e.reason().find("on line " + std::to_string(c.line)), std::string::npos) << c.body << ": " << e.reason();
        }
    }
}

TEST(PropertyListXML, TruncatedAndDeepInputIsRefused) {
    std::vector<std::uint8_t> good = fixture("sample.xml");
    // Steps of 7 keep the number of cuts small while still landing inside tags, text and entities.
    // A cut that can still be read is accepted; a refused one must raise a parse error.
    for (std::size_t size = 1; size + 1 < good.size(); size += 7) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        try {
            read(cut);
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), ns::NSParseErrorException);
        }
    }
    // Each text stops inside another construct, so every end of input has to be noticed where it
    // happens: in a comment, a DOCTYPE, an entity, an attribute, a CDATA section or an open
    // element.
    for (const char* text : {"<plist>", "<!-- open", "<!DOCTYPE plist", "<string>abc", "<string>a&amp", "<array><string>x</string>",
                             "<plist version=\"1.0", "<string><![CDATA[x</string>"})
        EXPECT_THROW(read(std::string_view(text)), ns::Exception) << text;
    std::string deep;
    // 5000 open elements must be answered with an exception before the nesting can use up the
    // stack.
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    EXPECT_THROW(read(deep), ns::Exception);
}

} // namespace
