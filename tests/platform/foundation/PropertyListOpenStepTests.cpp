/*
 * Checks the old text form of property lists, with its braces, parentheses and optional quotes,
 * and the strings tables that share its syntax. Text goes through the general reader, which
 * detects the format, or through stringsTable, which reads it as a table of strings. Written text
 * is compared character by character and then read back by both. Malformed text must raise a parse
 * error that names the problem and the line where the reader noticed it.
 */
#include "PropertyListTestValues.h"

#include "foundation/runtime/Exception.h"

#include <gtest/gtest.h>

namespace {

using namespace plisttest;
using ns::PropertyListFormat;

// Hands the text's bytes to the strings table reader without copying them first; the caller's text
// has to live only until the call returns.
Ref<ns::Object> stringsTable(std::string_view text) {
    return ns::PropertyListSerialization::stringsTableWithData(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(PropertyListOpenStep, ReadsAnEOModelIndex) {
    // A raw literal, so quotes and line breaks reach the reader as they stand. It mixes both
    // comment styles, quoted and bare strings, a comma before a closing parenthesis and data with
    // a space between its digits.
    const char* text = R"({
    EOModelVersion = 2;
    adaptorName = JDBC;
    /* the connection, as the model editor wrote it */
    connectionDictionary = {URL = "jdbc:openbase://localhost/Movies"; password = ""; username = ""; };
    entities = (
        {className = EOGenericRecord; name = Movie; },
        {className = "com.example.Talent"; name = Talent; },
    );
    internalInfo = {"_clientClassPropertyNames" = (title, "date released"); };  // trailing note
    name = Movies;
    token = <0fbd771c 2735ae>;
})";
    PropertyListFormat format{};
    auto model = read(std::string_view(text), &format);
    EXPECT_EQ(format, PropertyListFormat::OpenStep);
    // The format has no numbers, so a bare 2 is expected as the string "2". The token's digit
    // groups join to seven bytes, four and three.
    auto expected = dict({
        {"EOModelVersion", str("2")},
        {"adaptorName", str("JDBC")},
        {"connectionDictionary", dict({{"URL", str("jdbc:openbase://localhost/Movies")}, {"password", str("")}, {"username", str("")}})},
        {"entities", array({dict({{"className", str("EOGenericRecord")}, {"name", str("Movie")}}),
                            dict({{"className", str("com.example.Talent")}, {"name", str("Talent")}})})},
        {"internalInfo", dict({{"_clientClassPropertyNames", array({str("title"), str("date released")})}})},
        {"name", str("Movies")},
        {"token", ns::Data::with(std::string_view("\x0f\xbd\x77\x1c\x27\x35\xae", 7))},
    });
    EXPECT_TRUE(model->isEqual(expected)) << model->description();
}

TEST(PropertyListOpenStep, QuotedStringsResolveTheirEscapes) {
    // Octal \101 is 65, the letter A, and \U takes hex digits of a UTF-16 unit. The pair D83C DFB5
    // must be joined into one character, U+1F3B5, which is four bytes in UTF-8. Inside quotes,
    // comment signs are plain text.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"("tab\tnew\nline")", "tab\tnew\nline"},
        {R"("quote \" backslash \\ apostrophe \'")", "quote \" backslash \\ apostrophe '"},
        {R"("\101\102C")", "ABC"},
        {R"("caf\U00e9")", "caf\xC3\xA9"},
        {R"("\UD83C\UDFB5 note")", "\xF0\x9F\x8E\xB5 note"},
        {R"('single "quoted"')", "single \"quoted\""},
        {R"("a // b /* c */")", "a // b /* c */"},
        {"\"\xC3\xA9l\xC3\xA8ve\"", "\xC3\xA9l\xC3\xA8ve"},
        {"$path/to:file.name-1_x", "$path/to:file.name-1_x"},
    };
    for (const auto& c : cases) {
        auto value = read(std::string_view(c.text));
        EXPECT_TRUE(value->isEqual(str(c.expected))) << c.text << " read as " << value->description();
    }
}

TEST(PropertyListOpenStep, StringsTablesInUtf16AndUtf8) {
    std::u16string text = u"/* Menu */\n\"Open\" = \"\u00d6ffnen\";\n\"Quit\" = \"Beenden \\\"jetzt\\\"\";\n\"Same\";\n";
    // The bytes FF FE mark little-endian UTF-16, so the loop appends the low byte of each unit
    // first: U+00D6 becomes D6 00.
    std::vector<std::uint8_t> utf16{0xFF, 0xFE};
    for (char16_t unit : text) {
        utf16.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        utf16.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    // The literal is split after \x96 because a hex escape would otherwise take the following f as
    // another digit. An entry without a value, such as "Same", stands for itself.
    auto expected = dict({{"Open", str("\xC3\x96""ffnen")}, {"Quit", str("Beenden \"jetzt\"")}, {"Same", str("Same")}});
    auto table = ns::PropertyListSerialization::stringsTableWithData(utf16);
    EXPECT_TRUE(table->isEqual(expected)) << table->description();
    // Without braces the general reader takes it as a table too.
    EXPECT_TRUE(read(std::string_view("\"Open\" = \"Auf\";\n\"Quit\" = \"Ende\";"))->isEqual(dict({{"Open", str("Auf")}, {"Quit", str("Ende")}})));
    // Empty text is a valid table without entries here, while the general reader refuses blank
    // text.
    EXPECT_TRUE(stringsTable("")->isEqual(dict({})));
    EXPECT_TRUE(stringsTable("{ a = b; }")->isEqual(dict({{"a", str("b")}})));
}

TEST(PropertyListOpenStep, WrittenTextReadsBackAndQuotesOnlyWhereNeeded) {
    // The entries must come out in the order given here, since the whole text is compared. The
    // empty string needs quotes to be visible at all, and five bytes show the grouping of data by
    // four.
    auto value = dict({{"name", str("Movies")},
                       {"key with space", str("a \"b\"\n")},
                       {"list", array({str("a"), str("")})},
                       {"empty", array({})},
                       {"bytes", ns::Data::with(std::string_view("\x01\x02\x03\x04\x05", 5))},
                       {"nested", dict({{"x", str("y")}})}});
    std::string text = write(value, PropertyListFormat::OpenStep);
    EXPECT_EQ(text,
              "{\n"
              "\tname = Movies;\n"
              "\t\"key with space\" = \"a \\\"b\\\"\\n\";\n"
              "\tlist = (\n\t\ta,\n\t\t\"\"\n\t);\n"
              "\tempty = ();\n"
              "\tbytes = <01020304 05>;\n"
              "\tnested = {\n\t\tx = y;\n\t};\n"
              "}\n");
    EXPECT_TRUE(read(text)->isEqual(value));
    EXPECT_TRUE(stringsTable(text)->isEqual(value));
}

TEST(PropertyListOpenStep, TextThatIsNotUtf8IsRefusedNotWritten) {
    for (const char* bad : {"caf\xe9", "\xff", "a\xc3"}) {
        // The string object accepts these bytes, so the refusal has to come from the writer. Each
        // text is tried as a value and then as a key.
        EXPECT_THROW(write(str(bad), PropertyListFormat::OpenStep), ns::Exception) << bad;
        EXPECT_THROW(write(dict({{bad, str("x")}}), PropertyListFormat::OpenStep), ns::Exception) << bad;
    }
}

TEST(PropertyListOpenStep, MalformedTextRaisesWithTheLine) {
    struct Case {
        const char* text;
        const char* reason;
        int line;
    } cases[] = {
        {"{\n a = b\n c = d;\n}", "missing ';' after the value of \"a\"", 3},
        {"{\n a b;\n}", "expected '=' after key \"a\"", 2},
        {"(\n a\n b\n)", "expected ',' or ')'", 3},
        {"(a,\n b", "missing ')'", 2},
        {"{ a = b;", "missing '}'", 1},
        {"\"abc", "unterminated string", 1},
        {"\n<0g>", "invalid character 'g' in data", 2},
        {"<abc>", "odd number of hex digits", 1},
        {"/* open", "unterminated comment", 1},
        {"{ a = ; }", "unexpected character ';'", 1},
        {"{ (a) = b; }", "unexpected character '('", 1},
        {"a b", "unexpected 'b' after", 1},
        {"   ", "no property list", 1},
        {"\"\\U\"", "\\U without hex digits", 1},
    };
    for (const auto& c : cases) {
        try {
            read(std::string_view(c.text));
            ADD_FAILURE() << "read: " << c.text;
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), ns::NSParseErrorException);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.text << ": " << e.reason();
            EXPECT_NE(e.reason().find("on line " + std::to_string(c.line)), std::string::npos) << c.text << ": " << e.reason();
        }
    }
    // Deep nesting has to end in an exception and not in an exhausted stack.
    EXPECT_THROW(read(std::string(5000, '(')), ns::Exception);
    EXPECT_THROW(stringsTable("\"a\" = \"b\"\n\"c\" = \"d\";"), ns::Exception);
}

} // namespace
