/*
 * Feeds short RTF and HTML inputs, written inline, to the reader functions and checks the text,
 * the attributes at chosen characters and the document attributes that come back. A reader returns
 * the attributed string, or a null one when it refuses the input, and fills the attributes and the
 * error through pointers that may be null. Most checks find a word in the resulting text and look
 * up the attribute at that index, so wrong text also upsets the attribute checks after it. Later
 * tests turn to extreme numbers, deep nesting and very long input, and the last one goes through
 * files on disk.
 */
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/RichTextReaders.h"
#include "foundation/values/Number.h"
#include "foundation/values/Value.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/resource.h>

namespace {

ns::Font* fontAt(const ns::AttributedString* text, std::size_t index) {
    return ns::dynamicCast<ns::Font>(text->attributeAtIndex(ns::NSFontAttributeName, index));
}

// Gives "" for a null dictionary or a missing type, so a test fails on the comparison instead of
// crashing.
std::string documentType(const ns::Dictionary* attributes) {
    ns::Object* type = attributes ? attributes->objectForKey(ns::NSDocumentTypeDocumentAttribute) : nullptr;
    return type ? type->description() : "";
}

// Attribute indexes count UTF-16 units.
std::size_t indexOf(const ns::AttributedString* text, std::u16string_view what) { return text->characters().find(what); }

// A missing key gives {-1, -1}, a size no test expects. The dictionary itself must not be null
// here, unlike in documentType.
ns::Size sizeAttribute(const ns::Dictionary* attributes, const char* key) {
    auto* value = ns::dynamicCast<ns::Value>(attributes->objectForKey(key));
    return value ? value->sizeValue() : ns::Size{-1, -1};
}

TEST(RTFReader, ReadsTextRunsAndDocumentSizes) {
    const char* rtf = R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Helvetica;}{\f1\froman Times;}})"
                      R"({\colortbl;\red255\green0\blue0;}{\info{\title Secret}}\paperw12240\paperh15840\vieww6000\viewh4000)"
                      "\n\\pard\\qc\\f0\\fs24 Plain {\\b bold} {\\i\\f1\\fs36 big} {\\ul under}\\ulnone  {\\cf1 red}\\par\n"
                      "caf\\'e9\\tab \\u8364? {\\*\\unknown hidden} x\\u-10179?\\u-8704?}";
    ns::Ref<ns::Dictionary> attributes;
    std::string error;
    auto text = ns::attributedStringFromRTF(rtf, &attributes, &error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(text->string(), "Plain bold big under red\ncaf\u00e9\t\u20ac  x\U0001F600");
    EXPECT_EQ(documentType(attributes.get()), "NSRTF");
    // RTF counts sizes in twentieths of a point: 12240 / 20 = 612 and 15840 / 20 = 792, and for
    // the view 6000 / 20 = 300.
    EXPECT_EQ(sizeAttribute(attributes.get(), ns::NSPaperSizeDocumentAttribute), (ns::Size{612, 792}));
    EXPECT_EQ(sizeAttribute(attributes.get(), ns::NSViewSizeDocumentAttribute), (ns::Size{300, 200}));

    // \fs counts half points, so \fs24 is 12 points and \fs36 is 18.
    EXPECT_EQ(fontAt(text.get(), 0)->pointSize(), 12);
    EXPECT_FALSE(fontAt(text.get(), 0)->isBold());
    EXPECT_TRUE(fontAt(text.get(), indexOf(text.get(), u"bold"))->isBold());
    EXPECT_EQ(fontAt(text.get(), indexOf(text.get(), u"big"))->pointSize(), 18);
    // The expected family comes from the same font lookup, so the check holds whichever font Times
    // resolves to on the machine.
    EXPECT_EQ(fontAt(text.get(), indexOf(text.get(), u"big"))->familyName(), ns::Font::fontWithNameSize("Times", 18)->familyName());
    EXPECT_TRUE(text->attributeAtIndex(ns::NSUnderlineStyleAttributeName, indexOf(text.get(), u"under")));
    EXPECT_FALSE(text->attributeAtIndex(ns::NSUnderlineStyleAttributeName, indexOf(text.get(), u"red")));
    auto* red = ns::dynamicCast<ns::Color>(text->attributeAtIndex(ns::NSForegroundColorAttributeName, indexOf(text.get(), u"red")));
    ASSERT_TRUE(red);
    EXPECT_EQ(red->redComponent(), 1);
    EXPECT_EQ(red->greenComponent(), 0);
    auto* paragraph = ns::dynamicCast<ns::ParagraphStyle>(text->attributeAtIndex(ns::NSParagraphStyleAttributeName, 0));
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(paragraph->alignment(), ns::TextAlignment::Center);
}

TEST(RTFReader, DecodesOtherCodePagesAndDamagedInput) {
    struct Case {
        const char* rtf;
        const char* text;
    } cases[] = {
        {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})", "\u041f\u0440\u0438"},  // Cyrillic code page
        {R"({\rtf1\ansi \'80\'93})", "\u20ac\u201c"},                         // the 1252 default, not Latin-1
        {R"({\rtf1 unclosed {\b group)", "unclosed group"},                    // what could be read
        {R"({\rtf1 cut escape \'4)", "cut escape "},
        {R"({\rtf1 \uc2\u233 ab done})", "\u00e9 done"},
        {"{\\rtf1 }}} after the end", ""},
    };
    for (const Case& c : cases) {
        auto text = ns::attributedStringFromRTF(c.rtf, nullptr);
        ASSERT_TRUE(text) << c.rtf;
        EXPECT_EQ(text->string(), c.text) << c.rtf;
    }
    // None of the 200,000 groups is closed. A reader that called itself for each brace could run
    // out of stack here.
    std::string deep = "{\\rtf1 " + std::string(200000, '{') + "x";
    EXPECT_EQ(ns::attributedStringFromRTF(deep, nullptr)->string(), "x");

    std::string error;
    EXPECT_FALSE(ns::attributedStringFromRTF("plain words", nullptr, &error));
    EXPECT_NE(error.find("not RTF"), std::string::npos);
}

TEST(HTMLReader, ReadsTextRunsAndEntities) {
    // The script holds a bare "<" that must not open a tag, and the one in "1 < 2" must stay as
    // text. &bogus; names no entity and is kept as written. The <B> is in capitals and is closed
    // only by the end of the body.
    const char* html = "<!DOCTYPE html><html><head><title>T</title><style>p{}</style></head><body>\n"
                       "<p align=center>Hello  <b>bold</b> &amp; <i>it</i><br><u>u</u>&#233;&#x20AC;&nbsp;&bogus;</p>"
                       "<script>if (a < b) x();</script><font face=\"Times, serif\" size=5 color=#ff0000>big</font>"
                       "<!-- gone --> 1 < 2 <B>unclosed</body></html>";
    ns::Ref<ns::Dictionary> attributes;
    auto text = ns::attributedStringFromHTML(html, &attributes);
    ASSERT_TRUE(text);
    // Runs of white space shrink to one space, while &nbsp; stays as U+00A0. One newline comes
    // from <br>, the other from the end of the paragraph.
    EXPECT_EQ(text->string(), "Hello bold & it\nu\u00e9\u20ac\u00a0&bogus;\nbig 1 < 2 unclosed");
    EXPECT_EQ(documentType(attributes.get()), "NSHTML");
    EXPECT_TRUE(fontAt(text.get(), indexOf(text.get(), u"bold"))->isBold());
    EXPECT_TRUE(fontAt(text.get(), indexOf(text.get(), u"unclosed"))->isBold());
    EXPECT_FALSE(fontAt(text.get(), indexOf(text.get(), u"Hello"))->isBold());
    // The + 1 steps over the newline to the underlined letter.
    EXPECT_TRUE(text->attributeAtIndex(ns::NSUnderlineStyleAttributeName, indexOf(text.get(), u"\nu") + 1));
    EXPECT_EQ(fontAt(text.get(), indexOf(text.get(), u"big"))->pointSize(), 18);
    EXPECT_TRUE(text->attributeAtIndex(ns::NSForegroundColorAttributeName, indexOf(text.get(), u"big")));
    auto* paragraph = ns::dynamicCast<ns::ParagraphStyle>(text->attributeAtIndex(ns::NSParagraphStyleAttributeName, 0));
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(paragraph->alignment(), ns::TextAlignment::Center);
    // Centring belongs to the <p>, so text after </p> carries no paragraph style.
    EXPECT_FALSE(text->attributeAtIndex(ns::NSParagraphStyleAttributeName, indexOf(text.get(), u"big")));
}

// Numbers of any length read as the nearest size the reader allows, and
// nothing overflows on the way (the sanitizer build checks).
TEST(RichTextReaders, SizesOutOfRangeAreClamped) {
    // The inputs sit on both sides of the 64-bit limits: 9223372036854775807 still fits, but
    // adding it to a positive base size would overflow, and the 23-digit numbers do not fit at
    // all.
    struct Case {
        const char* what;
        bool html;
        std::string input;
        float size;
    } cases[] = {
        {"the largest relative HTML size", true, "<font size=+9223372036854775807>x</font>", 36},
        {"a relative HTML size past the largest", true, "<font size=+99999999999999999999999>x</font>", 36},
        {"the smallest relative HTML size", true, "<font size=-9223372036854775808>x</font>", 8},
        {"a huge absolute HTML size", true, "<font size=9223372036854775807>x</font>", 36},
        {"a huge RTF font size", false, "{\\rtf1\\fs99999999999999999999999 x}", 1638},
        {"a huge negative RTF font size", false, "{\\rtf1\\fs-99999999999999999999999 x}", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto text = c.html ? ns::attributedStringFromHTML(c.input, nullptr)
                           : ns::attributedStringFromRTF(c.input, nullptr);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->string(), "x");
        EXPECT_EQ(fontAt(text.get(), 0)->pointSize(), c.size);
    }
    // Other numeric parameters of any length: a character, a color, a code page, a paper size.
    ns::Ref<ns::Dictionary> attributes;
    auto text = ns::attributedStringFromRTF("{\\rtf1\\ansicpg99999999999999{\\colortbl;\\red99999999999999;}"
                                            "\\paperw99999999999999\\cf99999999999999\\u99999999999999 x"
                                            "\\u-99999999999999 yz}",
                                            &attributes);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "\uFFFF\uFFFDz");
    EXPECT_EQ(sizeAttribute(attributes.get(), ns::NSPaperSizeDocumentAttribute).width, 1'000'000);
}

// Hostile sizes read in time linear in the input; a reader that scans again
// takes minutes (the limit is in tests/CMakeLists.txt).
TEST(LinearReading, HTMLEndTagsThatCloseNothing) {
    // A reader that searched all open elements for each unmatched </em> would make 20,000 × 20,000
    // = 400 million comparisons.
    std::string tags;
    for (int i = 0; i < 20'000; ++i)
        tags += "<span>";
    for (int i = 0; i < 20'000; ++i)
        tags += "</em>";
    auto text = ns::attributedStringFromHTML(tags + "<b>end</b></span>after", nullptr);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "endafter");
    // Index 0 is in "end" and index 3 starts "after": the stray end tags must neither drop the
    // bold nor let it run on past </b>.
    EXPECT_TRUE(fontAt(text.get(), 0)->isBold());
    EXPECT_FALSE(fontAt(text.get(), 3)->isBold());
    // Ampersands that start no character reference, with no semicolon after them.
    EXPECT_EQ(ns::attributedStringFromHTML(std::string(100'000, '&'), nullptr)->length(), 100'000u);
}

// Linux gives ru_maxrss in kilobytes, hence the division. It is a high-water mark that never
// falls, so only the growth between two calls tells anything.
long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

TEST(LinearReading, RTFOfTenMegabytesOfBraces) {
    // There is one closing brace more than the run of opening ones, and it closes the \rtf1 group.
    // This leaves " after" outside the document.
    std::string rtf =
        "{\\rtf1 " + std::string(10u << 20, '{') + "x" + std::string((10u << 20) + 1, '}') + " after";
    // Read after the input is built, so that its own 20 MB do not count towards the growth.
    long before = peakMegabytes();
    auto text = ns::attributedStringFromRTF(rtf, nullptr);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "x");
    // Groups past the bound are counted, not kept: memory does not follow the depth.
    EXPECT_LT(peakMegabytes() - before, 64);
    // Formatting inside them lasts until the deepest kept group ends.
    std::string deep = "{\\rtf1 " + std::string(5000, '{') + "{\\b x}y" + std::string(5000, '}') + "z}";
    text = ns::attributedStringFromRTF(deep, nullptr);
    EXPECT_EQ(text->string(), "xyz");
    // The group with the bold lies past the bound, so its closing brace restores nothing and y is
    // still bold. By z the kept groups have ended and the bold with them.
    EXPECT_TRUE(fontAt(text.get(), 1)->isBold());
    EXPECT_FALSE(fontAt(text.get(), 2)->isBold());
}

TEST(RichTextFile, ChoosesTheReaderByContent) {
    // b.txt is HTML by its first bytes in spite of its name, while c.html has no markup and is
    // HTML by its name alone. In d.txt the byte E9 is not valid UTF-8 and is read as é, and the
    // tag stays as text.
    struct Case {
        const char* name;
        const char* bytes;
        const char* type;
        const char* text;
    } cases[] = {
        {"a.rtf", "{\\rtf1 Hi}", "NSRTF", "Hi"},
        {"b.txt", "<!doctype html><p>Hi</p>", "NSHTML", "Hi\n"},
        {"c.html", "no tags", "NSHTML", "no tags"},
        {"d.txt", "caf\xe9 <b>", "NSPlainText", "caf\u00e9 <b>"},
    };
    for (const Case& c : cases) {
        std::string path = testing::TempDir() + c.name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it.
        std::ofstream(path, std::ios::binary) << c.bytes;
        ns::Ref<ns::Dictionary> attributes;
        auto text = ns::attributedStringFromFile(path, &attributes);
        ASSERT_TRUE(text) << c.name;
        EXPECT_EQ(documentType(attributes.get()), c.type) << c.name;
        EXPECT_EQ(text->string(), c.text) << c.name;
        std::remove(path.c_str());
    }
    std::string error;
    EXPECT_FALSE(ns::attributedStringFromFile(testing::TempDir() + "missing.rtf", nullptr, &error));
    EXPECT_NE(error.find("missing.rtf"), std::string::npos);
}

} // namespace
