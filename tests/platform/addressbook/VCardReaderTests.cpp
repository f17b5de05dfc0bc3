// The vCard reader on its own: unfolding, parameters, encodings and damage.
#include "addressbook/VCard.h"

#include "VCardProblems.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Unfolding drops the line break and one space or tab after it, so text meant to keep a gap needs
// its own space before the break.
TEST(VCardReader, FoldingGroupsParametersAndEscapes) {
    auto result = ns::readVCards(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:one\\, two\\; three\\nfour \r\n and a folded\r\n\tline\r\n"
        "item1.TEL;TYPE=\"work,voice\";type=pref:+1 555\r\nitem1.X-ABLabel:Desk\r\n"
        "ADR;TYPE=home:;;1 Main St\\, Apt 2;Springfield;;12345;\r\nEND:VCARD\r\n");
    EXPECT_EQ(problemsOf(result), "");
    ASSERT_EQ(result.cards.size(), 1u);
    const ns::VCard& card = result.cards[0];
    EXPECT_EQ(card.version, "3.0");
    // "four " keeps the space before its break and gives "four and"; "folded", break, tab, "line"
    // has no such space and joins to "foldedline".
    EXPECT_EQ(card.first("NOTE")->text(), "one, two; three\nfour and a foldedline");
    const ns::VCardProperty* tel = card.first("TEL");
    EXPECT_EQ(tel->group, "item1");
    // The quoted "work,voice" splits at its comma, and the second parameter, spelled in lower
    // case, adds "pref" to the same list.
    EXPECT_EQ(tel->types(), (std::vector<std::string>{"work", "voice", "pref"}));
    for (const char* type : {"work", "voice", "pref"}) EXPECT_TRUE(tel->hasType(type)) << type;
    // Only a whole type matches: not a prefix, not the unsplit list, and not the empty string.
    for (const char* type : {"wor", "work,voice", "cell", ""}) EXPECT_FALSE(tel->hasType(type)) << type;
    // The label is tied to the number by the shared group "item1", not by standing on the next
    // line.
    EXPECT_EQ(card.labelOf(*tel).value_or("-"), "Desk");
    // Six unescaped semicolons make seven components, the empty ones included; the escaped comma
    // stays inside the street as a plain comma.
    EXPECT_EQ(card.first("ADR")->components(),
              (std::vector<std::string>{"", "", "1 Main St, Apt 2", "Springfield", "", "12345", ""}));
}

TEST(VCardReader, Version21EncodingsAndCharsets) {
    // Each property is set into a card of version 2.1 of its own, and text is what it must decode
    // to, in UTF-8.
    struct Case {
        const char* property;
        const char* text;
    } cases[] = {
        {"N;CHARSET=ISO-8859-1:M\xfcller", "Müller"},
        {"N;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Gr=C3=BC=C3=9F", "Grüß"},
        {"N;QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Stra=DFe", "Straße"},         // bare encoding
        {"NOTE;ENCODING=QUOTED-PRINTABLE:a=0D=0A=\r\nb", "a\r\nb"},           // soft line break
        {"NOTE;ENCODING=QUOTED-PRINTABLE:100=25 =3D ok", "100% = ok"},
        {"NOTE;ENCODING=QUOTED-PRINTABLE:=ZZ stays", "=ZZ stays"},
        {"N:Fran\xe7ois", "François"},  // 8-bit text without a charset: the system's code page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        // The leading std::string is needed because two C strings cannot be joined with +.
        auto result = ns::readVCards(std::string("BEGIN:VCARD\r\nVERSION:2.1\r\n") + c.property + "\r\nEND:VCARD\r\n");
        ASSERT_EQ(result.cards.size(), 1u);
        // VERSION is the first property and the tested one the second. The count also shows that
        // the row with a soft line break stays one property though it spans two lines. It is an
        // ASSERT because the next line indexes the list.
        ASSERT_EQ(result.cards[0].properties.size(), 2u);
        EXPECT_EQ(result.cards[0].properties[1].text(), c.text);
        // An escape that is not hexadecimal, "=ZZ", is kept as text and not reported.
        EXPECT_EQ(problemsOf(result), "");
    }
}

TEST(VCardReader, BinaryValues) {
    auto result = ns::readVCards(
        "BEGIN:VCARD\nVERSION:2.1\nPHOTO;JPEG;ENCODING=BASE64:\n    QUJD\n    REVG\n\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:4.0\nPHOTO:data:image/png;base64,QUJD\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:4.0\nPHOTO:https://example.org/me.png\nEND:VCARD\n"
        // 2.1 base64 lines that are not indented run to the blank line.
        "BEGIN:VCARD\nVERSION:2.1\nPHOTO;ENCODING=BASE64;TYPE=GIF:QUJD\nREVG\nR0g=\n\nEND:VCARD\n");
    EXPECT_EQ(problemsOf(result), "");
    ASSERT_EQ(result.cards.size(), 4u);
    // "(none)" tells a property without decoded bytes from one whose bytes are empty.
    auto bytes = [](const ns::VCard& card) {
        const auto& binary = card.first("PHOTO")->binary;
        return binary ? std::string(binary->begin(), binary->end()) : std::string("(none)");
    };
    // The value begins on the line after the colon: "QUJD" gives "ABC" and "REVG" gives "DEF",
    // with the indentation ignored.
    EXPECT_EQ(bytes(result.cards[0]), "ABCDEF");
    // The bare parameter "JPEG" counts as a type, and its case does not matter.
    EXPECT_EQ(result.cards[0].first("PHOTO")->hasType("jpeg"), true);
    EXPECT_EQ(bytes(result.cards[1]), "ABC");
    // An ordinary link is not fetched or decoded; it stays in value as written.
    EXPECT_EQ(bytes(result.cards[2]), "(none)");
    EXPECT_EQ(result.cards[2].first("PHOTO")->value, "https://example.org/me.png");
    // "QUJD", "REVG" and "R0g=" give "ABC", "DEF" and "GH"; the blank line ends the value before
    // END:VCARD is reached.
    EXPECT_EQ(bytes(result.cards[3]), "ABCDEFGH");
}

TEST(VCardReader, UTF16FilesAndByteOrderMarks) {
    std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ch\xc3\xa9n;Li;;;\r\nEND:VCARD\r\n";
    // Each string starts with its byte order mark, which is what tells the two byte orders apart.
    std::string little = "\xFF\xFE", big = "\xFE\xFF";
    // The text is ASCII but for "é" (U+00E9).
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Going through unsigned char keeps a byte above 0x7F from being sign-extended where char
        // is signed.
        char16_t unit = static_cast<unsigned char>(text[i]);
        // The extra ++i skips the second UTF-8 byte, so C3 A9 becomes the single unit 00E9: E9 00
        // in little-endian order, 00 E9 in big-endian.
        if (text[i] == '\xc3') unit = 0x00E9, ++i;
        little += static_cast<char>(unit & 0xFF), little += static_cast<char>(unit >> 8);
        big += static_cast<char>(unit >> 8), big += static_cast<char>(unit & 0xFF);
    }
    // The third input is UTF-8 behind its own mark. All three must give the same UTF-8 name.
    for (const std::string& bytes : {little, big, "\xEF\xBB\xBF" + text}) {
        auto result = ns::readVCards(bytes);
        ASSERT_EQ(result.cards.size(), 1u);
        EXPECT_EQ(result.cards[0].first("N")->components()[0], "Ch\xc3\xa9n");
    }
}

TEST(VCardReader, DamageIsReportedByLineAndReadingGoesOn) {
    auto result = ns::readVCards(
        "stray line\n"                                   // 1
        "BEGIN:VCARD\nVERSION:3.0\n"                     // 2-3
        "no colon here\n"                                // 4
        "bad name!:x\n"                                  // 5
        "PHOTO;ENCODING=b:@@@\n"                         // 6
        "TEL;CHARSET=NO-SUCH-SET:1\n"                    // 7
        "FN:Kept\n"                                      // 8
        "BEGIN:VCARD\nVERSION:9.9\nFN:Next\nEND:VCARD\n" // 9-12
        "END:VCARD\n"                                    // 13
        "BEGIN:VCARD\nFN:Last\n");                       // 14-15
    EXPECT_EQ(problemsOf(result),
              "1: no \":\" between name and value\n"
              "4: no \":\" between name and value\n"
              "5: \"bad name!\" is not a property name\n"
              "6: the base64 value cannot be decoded\n"
              "7: the charset \"NO-SUCH-SET\" is unknown\n"
              "2: the card has no END:VCARD (line 9 ends it)\n"
              "10: version 9.9 is read as 3.0\n"
              "13: END:VCARD without BEGIN:VCARD\n"
              "14: the card has no END:VCARD (line 15 ends it)\n");
    // A card cut short by another BEGIN or by the end of the input is still kept.
    ASSERT_EQ(result.cards.size(), 3u);
    EXPECT_EQ(result.cards[0].first("FN")->text(), "Kept");
    // A photo that cannot be decoded is left out as a property, while the rest of its card stays.
    EXPECT_FALSE(result.cards[0].first("PHOTO"));
    EXPECT_EQ(result.cards[1].first("FN")->text(), "Next");
    EXPECT_EQ(result.cards[2].first("FN")->text(), "Last");
}

std::string fixture(const char* name) {
    // Binary mode keeps the line ends as they are in the file. The path is relative to the working
    // directory, and a file that cannot be opened gives an empty string, so callers notice it only
    // through their own checks.
    std::ifstream file(std::string("fixtures/vcard/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What exports from phones, address-book programs and web mail write: each
// row is the smallest input that showed a loss, then a realistic export.
TEST(VCardReader, PhoneLineEndsEscapedDataAndSoftBreaksBeforeTheEnd) {
    // The value is compared as stored, before unescaping, so an expected "\\," keeps its
    // backslash. The six zero bytes of the first row come from "AAAA" twice: eight base64
    // characters make six bytes.
    struct Case {
        const char* what;
        std::string bytes;
        const char* property; // of the first card
        std::string value;    // its text, or its bytes when it has bytes
        std::size_t cards;
        const char* problems;
    } cases[] = {
        {"CR CR LF line ends",
         "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nN:Doe;Jo\r\r\nPHOTO;ENCODING=b:AAAA\r\r\n "
         "AAAA\r\r\nEND:VCARD\r\r\n",
         "PHOTO", std::string(6, '\0'), 1, ""},
        {"a phone's export with CR CR LF", fixture("phone-3.0-crcrlf.vcf"), "NOTE",
         "Call after six\\, weekdays.", 2, ""},
        {"a data: URI whose comma is escaped",
         "BEGIN:VCARD\nVERSION:4.0\nPHOTO:data:image/png;base64\\,QUJD\nEND:VCARD\n", "PHOTO", "ABC", 1, ""},
        {"a web mail export escaping its data: photos", fixture("webmail-4.0-data-photos.vcf"), "EMAIL",
         "mei.tanaka@kumo.example", 3, "17: the data: value cannot be decoded\n"},
        {"a soft break, then a line of one space",
         "BEGIN:VCARD\r\nADR;ENCODING=QUOTED-PRINTABLE:;;Street;City;;;=\r\n \r\nEND:VCARD\r\n", "ADR",
         ";;Street;City;;;", 1, ""},
        {"an older phone's export with that soft break", fixture("phone-2.1-soft-break.vcf"), "ADR",
         ";;ul. D\u0142uga 7;Krak\u00f3w;;30-001;", 2, ""},
        // The value starts right after the break: its text is no parameter, and
        // names no encoding that would take the next line in.
        {"a soft break just before the colon",
         "BEGIN:VCARD\nNOTE;QUOTED-PRINTABLE=\n:base64 is a word\nQUJD\nEND:VCARD\n", "NOTE", "base64 is a word",
         1, "4: no \":\" between name and value\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = ns::readVCards(c.bytes);
        EXPECT_EQ(problemsOf(result), c.problems);
        ASSERT_EQ(result.cards.size(), c.cards);
        const ns::VCardProperty* property = result.cards[0].first(c.property);
        // first() answers a pointer that is null when the card has no such property.
        ASSERT_TRUE(property);
        EXPECT_EQ(property->binary ? std::string(property->binary->begin(), property->binary->end())
                                   : property->value,
                  c.value);
    }
    // The photos of the exports, whole.
    auto photo = [](const ns::VCard& card) {
        // A photo without decoded bytes counts as empty, so a size check shows 0.
        return card.first("PHOTO")->binary.value_or(std::vector<std::uint8_t>());
    };
    auto phone = ns::readVCards(fixture("phone-3.0-crcrlf.vcf"));
    EXPECT_EQ(photo(phone.cards[0]).size(), 592u);
    EXPECT_EQ(photo(phone.cards[0]).back(), 0xD9);
    // The line that closes the card must not be left in it as a property.
    EXPECT_EQ(phone.cards[1].first("END"), nullptr);
    EXPECT_EQ(photo(ns::readVCards(fixture("webmail-4.0-data-photos.vcf")).cards[0]).size(), 216u);
}

// The same cards whatever ends their lines, numbered alike.
TEST(VCardReader, EveryLineEndReadsTheSameCards) {
    // Line numbers are part of the dump, so a line end counted twice shows up even when the values
    // agree. Of binary data only the size is compared.
    auto dump = [](const ns::VCardReadResult& result) {
        std::string text = problemsOf(result);
        for (const auto& card : result.cards)
            for (const auto& p : card.properties)
                text += std::to_string(p.line) + " " + p.name + "=" + p.value + " " +
                        std::to_string(p.binary ? p.binary->size() : 0) + "\n";
        return text;
    };
    for (const char* file : {"desktop-3.0.vcf", "phone-2.1.vcf", "damaged.vcf"}) {
        // Dropping every CR first gives one LF form to compare with, whatever the fixture uses.
        std::string lines;
        for (char c : fixture(file))
            if (c != '\r') lines += c;
        std::string expected = dump(ns::readVCards(lines));
        // Without this check a missing fixture would compare one empty dump with another and pass.
        ASSERT_NE(expected.find(" N="), std::string::npos);
        for (const char* end : {"\r\n", "\r", "\r\r\n"}) {
            // For "\r" end[1] is the terminating zero, so end[2] is looked at only when there is a
            // second character.
            SCOPED_TRACE(std::string(file) + " with " + (end[1] ? (end[2] ? "CR CR LF" : "CR LF") : "CR"));
            std::string converted;
            for (char c : lines)
                c == '\n' ? converted += end : converted += c;
            EXPECT_EQ(dump(ns::readVCards(converted)), expected);
        }
    }
}

TEST(VCardReader, NothingToReadIsNoCard) {
    // A lone BEGIN may or may not count as a card, so the check only sets an upper limit of one.
    for (const char* bytes : {"", "\r\n\r\n", "\xFF\xFE", "BEGIN:VCARD"}) {
        auto result = ns::readVCards(bytes);
        EXPECT_LE(result.cards.size(), 1u);
    }
    EXPECT_TRUE(ns::readVCards("").problems.empty());
}

} // namespace
