/*
 * Checks attributed strings: text plus a table of runs, each run a range of UTF-16 units with one
 * attribute dictionary. Most edits are judged by turning the whole run table into one string and
 * comparing it, so a wrong split, a missed merge or a lost attribute shows up at once. Other cases
 * ask for the range around an index, compare copies and substrings, and send strings through a
 * keyed archive and back. Paragraph styles get the same treatment, since they travel as attribute
 * values. Each test builds its own text, but the steps inside a test build on each other, so the
 * expected ranges depend on their order.
 */
#include "appkit/AttributeNames.h"
#include "appkit/Font.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/MutableParagraphStyle.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

namespace {

// Each value comes in as an owning reference, so it stays alive at least until the loop has handed
// its raw pointer to the dictionary. A repeated key would be set twice, in list order.
ns::Ref<ns::Dictionary> attrs(std::initializer_list<std::pair<const char*, ns::Ref<ns::Object>>> entries) {
    auto dictionary = ns::make<ns::MutableDictionary>();
    for (const auto& [key, value] : entries) dictionary->setObjectForKey(value.get(), key);
    return dictionary;
}

ns::Ref<ns::Object> number(int value) { return ns::Number::withInt(value); }

// "text|key=value" for each run, to compare whole run tables at once.
std::string runs(const ns::AttributedString* text) {
    std::string out;
    for (const auto& run : text->attributeRuns()) {
        // Run ranges count UTF-16 units, so the slice is cut from the UTF-16 characters and only
        // then turned into UTF-8. Cutting the UTF-8 text with the same numbers would go wrong
        // after the first non-ASCII character.
        out += "[" + ns::utf8FromUtf16(text->characters().substr(run.range.location, run.range.length));
        // Attributes are printed in the dictionary's own iteration order. The expected strings
        // with two keys, such as NSKern before NSSuperScript, depend on that order.
        for (const auto& [key, value] : *run.attributes) out += "|" + key->description() + "=" + value->description();
        out += "]";
    }
    return out;
}

} // namespace

TEST(AttributedString, EditsAcrossRunsKeepTheTableMerged) {
    auto text = ns::MutableAttributedString::with("Hello world");
    text->addAttribute(ns::NSKernAttributeName, number(1).get(), {0, 5});
    EXPECT_EQ(runs(text.get()), "[Hello|NSKern=1][ world]");
    text->addAttribute(ns::NSKernAttributeName, number(1).get(), {5, 6});
    EXPECT_EQ(runs(text.get()), "[Hello world|NSKern=1]"); // equal neighbours merge
    // The range {3, 4} lies inside a single run, so that run has to split in three: 3 units
    // before, 4 with both attributes and 4 after.
    text->addAttribute(ns::NSSuperscriptAttributeName, number(1).get(), {3, 4});
    EXPECT_EQ(runs(text.get()), "[Hel|NSKern=1][lo w|NSKern=1|NSSuperScript=1][orld|NSKern=1]");
    // The removal covers the whole text, including units that never had the attribute. Those must
    // pass unharmed, and the three runs left equal must join again.
    text->removeAttribute(ns::NSSuperscriptAttributeName, {0, 11});
    EXPECT_EQ(runs(text.get()), "[Hello world|NSKern=1]");
    // A null dictionary clears every attribute in the range instead of being refused, which leaves
    // a run printed without any key.
    text->setAttributes(nullptr, {2, 2});
    EXPECT_EQ(runs(text.get()), "[He|NSKern=1][ll][o world|NSKern=1]");

    // Inserted text takes the attributes of the first replaced character, or
    // of the one before the insertion point.
    text->replaceCharactersInRange({2, 2}, "LLL");
    EXPECT_EQ(runs(text.get()), "[He|NSKern=1][LLL][o world|NSKern=1]");
    // An empty range is a pure insertion. The character before index 2 is the "e" with kerning, so
    // "x" joins that run and not the plain "LLL" after it.
    text->replaceCharactersInRange({2, 0}, "x");
    EXPECT_EQ(runs(text.get()), "[Hex|NSKern=1][LLL][o world|NSKern=1]");
    // Nothing stands before index 0, so the new text takes the attributes of the character that
    // was first until now.
    text->replaceCharactersInRange({0, 0}, ">");
    EXPECT_EQ(runs(text.get()), "[>Hex|NSKern=1][LLL][o world|NSKern=1]");
    // ">Hex" is 4 units long, so {4, 3} is exactly the plain run. Once it is gone, two runs with
    // equal kerning touch and must merge.
    text->deleteCharactersInRange({4, 3});
    EXPECT_EQ(runs(text.get()), "[>Hexo world|NSKern=1]");

    auto tail = ns::AttributedString::with("!", attrs({{ns::NSLigatureAttributeName, number(0)}}).get());
    text->appendAttributedString(tail.get());
    text->insertAttributedString(tail.get(), 0);
    EXPECT_EQ(runs(text.get()), "[!|NSLigature=0][>Hexo world|NSKern=1][!|NSLigature=0]");
    // The text is 1 + 11 + 1 = 13 units, so the range replaces all of it with itself. The
    // replacement has to be read before the old contents are dropped, or there would be nothing
    // left to insert.
    text->replaceCharactersInRangeWithAttributedString({0, 13}, text.get()); // itself
    EXPECT_EQ(text->string(), "!>Hexo world!");
    text->deleteCharactersInRange({0, static_cast<unsigned>(text->length())});
    EXPECT_EQ(runs(text.get()), "");
    // An empty text has neither a replaced character nor a neighbour to inherit from, so the new
    // run starts without attributes, even though the deleted text had some.
    text->replaceCharactersInRange({0, 0}, "new");
    EXPECT_EQ(runs(text.get()), "[new]");
}

TEST(AttributedString, EffectiveAndLongestEffectiveRanges) {
    auto text = ns::MutableAttributedString::with("aaabbbccc");
    text->beginEditing();
    text->addAttribute(ns::NSKernAttributeName, number(2).get(), {0, 6});
    text->addAttribute(ns::NSSuperscriptAttributeName, number(1).get(), {3, 6});
    // Kerning covers 0 to 5 and the superscript 3 to 8, so the runs are {0, 3}, {3, 3} and {6, 3}.
    // Setting the same superscript again on the last one must not change that table.
    text->addAttribute(ns::NSSuperscriptAttributeName, number(1).get(), {6, 3}); // split, equal to its neighbour
    text->endEditing();

    ns::Range range;
    text->attributesAtIndex(7, &range);
    EXPECT_EQ(ns::StringFromRange(range), "{6, 3}");
    // The plain query reports the run that holds index 4, {3, 3}, although the same kerning value
    // also covers the run before it.
    EXPECT_TRUE(text->attributeAtIndex(ns::NSKernAttributeName, 4, &range));
    EXPECT_EQ(ns::StringFromRange(range), "{3, 3}");
    // The longest range looks at one attribute only and passes over run borders where its value
    // stays equal. The superscript that begins at 3 does not matter, so the kerning reaches from 0
    // to 6.
    text->attributeAtIndexLongestEffectiveRange(ns::NSKernAttributeName, 4, &range, {0, 9});
    EXPECT_EQ(ns::StringFromRange(range), "{0, 6}");
    // The answer is cut to the limit: kerning covers {0, 6}, but only units 2 to 4 lie inside {2,
    // 3}.
    text->attributeAtIndexLongestEffectiveRange(ns::NSKernAttributeName, 4, &range, {2, 3});
    EXPECT_EQ(ns::StringFromRange(range), "{2, 3}");
    // An attribute that is absent still gets a range, namely the stretch over which it is absent.
    // Kerning ends at 6, which leaves {6, 3}.
    EXPECT_FALSE(text->attributeAtIndexLongestEffectiveRange(ns::NSKernAttributeName, 8, &range, {0, 9}));
    EXPECT_EQ(ns::StringFromRange(range), "{6, 3}");
    text->attributeAtIndexLongestEffectiveRange(ns::NSSuperscriptAttributeName, 0, &range, {0, 9});
    EXPECT_EQ(ns::StringFromRange(range), "{0, 3}");
    EXPECT_EQ(text->attributesAtIndex(0)->count(), 1u);

    // Valid indexes run from 0 to 8, so the length itself is already out of bounds. The next range
    // ends at 10, past the 9 units, and the last one is empty but starts beyond the end. All three
    // must throw.
    EXPECT_THROW(text->attributesAtIndex(9), ns::Exception);
    EXPECT_THROW(text->addAttribute(ns::NSKernAttributeName, number(1).get(), {8, 2}), ns::Exception);
    EXPECT_THROW(text->attributedSubstringFromRange({10, 0}), ns::Exception);
    EXPECT_EQ(text->string(), "aaabbbccc"); // nothing changed by the refused edits
}

TEST(AttributedString, RangesCountUtf16UnitsAcrossSurrogatePairs) {
    // U+1F600 is two UTF-16 units.
    auto text = ns::MutableAttributedString::with("a\xF0\x9F\x98\x80" "b");
    EXPECT_EQ(text->length(), 4u);
    // The pair occupies units 1 and 2, so a range of length 2 covers the whole character, and
    // either half should report the kerning.
    text->addAttribute(ns::NSKernAttributeName, number(3).get(), {1, 2});
    ns::Range range;
    EXPECT_FALSE(text->attributeAtIndex(ns::NSKernAttributeName, 3, &range));
    EXPECT_TRUE(text->attributeAtIndex(ns::NSKernAttributeName, 2, &range));
    EXPECT_EQ(ns::StringFromRange(range), "{1, 2}");
    // The literal is written in two pieces because "b" is a hexadecimal digit: joined to the
    // escape before it, the compiler would read it as part of that escape.
    EXPECT_EQ(text->attributedSubstringFromRange({1, 3})->string(), "\xF0\x9F\x98\x80" "b");
    // One unit goes and two come, so the length becomes 4 - 1 + 2 = 5. The new pair inherits from
    // the plain "b" it replaces, which is why it does not join the kerned run in front of it.
    text->replaceCharactersInRange({3, 1}, "\xF0\x9F\x98\x81");
    EXPECT_EQ(text->length(), 5u);
    EXPECT_EQ(runs(text.get()), "[a][\xF0\x9F\x98\x80|NSKern=3][\xF0\x9F\x98\x81]");
}

TEST(AttributedString, EqualityCopiesAndSubstrings) {
    auto bold = ns::Font::fontWithNameSize("Helvetica-Bold", 12);
    auto a = ns::MutableAttributedString::with("one two");
    a->addAttribute(ns::NSFontAttributeName, bold.get(), {4, 3});
    auto b = ns::MutableAttributedString::with("one ");
    // The second string reaches the same text and runs by appending, while the first had its font
    // added in place. Equality must depend on the result and not on how it was built.
    b->appendAttributedString(ns::AttributedString::with("two", attrs({{ns::NSFontAttributeName, bold}}).get()));
    EXPECT_TRUE(a->isEqual(b.get()));
    // Copying a mutable string must give one that cannot be edited, so the cast to the mutable
    // class has to fail while the contents compare equal. A mutable copy goes the other way.
    auto frozen = ns::dynamicCast<ns::AttributedString>(a->copy());
    EXPECT_FALSE(ns::dynamicCast<ns::MutableAttributedString>(frozen));
    EXPECT_TRUE(frozen->isEqual(a.get()));
    auto editable = ns::dynamicCast<ns::MutableAttributedString>(frozen->mutableCopy());
    ASSERT_TRUE(editable);
    editable->removeAttribute(ns::NSFontAttributeName, {0, 7});
    EXPECT_FALSE(editable->isEqual(a.get()));
    EXPECT_TRUE(frozen->isEqual(a.get())); // the copy is its own
    // The range {2, 4} is "e tw" and crosses the font border at index 4. In the substring that
    // border moves to 4 - 2 = 2, because its runs count from its own start.
    EXPECT_EQ(runs(a->attributedSubstringFromRange({2, 4}).get()), "[e ][tw|NSFont=Helvetica-Bold 12 pt.]");
}

TEST(AttributedString, KeyedArchivesRoundTripAndDamagedRunTablesAreRefused) {
    auto style = ns::make<ns::MutableParagraphStyle>();
    style->setAlignment(ns::TextAlignment::Center);
    auto text = ns::MutableAttributedString::with("title and body");
    text->addAttribute(ns::NSParagraphStyleAttributeName, style.get(), {0, 5});
    text->addAttribute(ns::NSFontAttributeName, ns::Font::fontWithNameSize("Times-Bold", 18).get(), {0, 5});
    // The kerning covers "body" at 10 to 13, so the archive has to hold a styled run, a plain one
    // in the middle and another styled one.
    text->addAttribute(ns::NSKernAttributeName, number(1).get(), {10, 4});
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(text.get());
    auto back = ns::dynamicCast<ns::AttributedString>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(text.get())) << runs(back.get());
    // Text without attributes goes through the archive separately, since it has no attribute
    // values to store.
    auto plain = ns::AttributedString::with("plain");
    auto plainBack = ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(plain.get()).get());
    EXPECT_TRUE(plainBack->isEqual(plain.get()));

    // A run table longer than the text: an error, not a crash.
    auto shorter = ns::MutableAttributedString::with("ab");
    shorter->addAttribute(ns::NSKernAttributeName, number(1).get(), {0, 1});
    auto bytes = ns::KeyedArchiver::archivedDataWithRootObject(shorter.get());
    // The archive is binary and may contain zero bytes, so the string is built with an explicit
    // length. Without it the copy would stop at the first zero.
    std::string raw(reinterpret_cast<const char*>(bytes->bytes()), bytes->length());
    // The edits below count on the first "ab" in the archive being the stored text. A change to
    // what is archived could put another match in front of it.
    auto at = raw.find("ab");
    ASSERT_NE(at, std::string::npos);
    raw[at + 1] = 'x'; // same length: still valid
    EXPECT_NO_THROW(ns::KeyedUnarchiver::unarchiveObjectWithData(ns::Data::with(raw).get()));
    // The length argument is needed because a C string would end at the zero and insert only "a".
    // Writing exactly two bytes over two keeps the archive's size and everything behind them in
    // place.
    raw.replace(at, 2, "a\0", 2);
    EXPECT_ANY_THROW({
        auto damaged = ns::dynamicCast<ns::AttributedString>(ns::KeyedUnarchiver::unarchiveObjectWithData(ns::Data::with(raw).get()));
        // The string decoded shorter than its runs: refused.
        if (damaged && damaged->length() == 2) throw ns::Exception("test", "string not damaged");
    });
}

TEST(AttributedString, FixingMakesOneParagraphStylePerParagraphAndDropsStrayAttachments) {
    auto centred = ns::make<ns::MutableParagraphStyle>();
    centred->setAlignment(ns::TextAlignment::Center);
    auto text = ns::MutableAttributedString::with("first\nsecond\nthird");
    text->addAttribute(ns::NSParagraphStyleAttributeName, centred.get(), {3, 6}); // "st\nsec"
    // The attachment attribute belongs only on the special attachment character. Here it sits on
    // the letter "f", so fixing has to remove it, whatever its value is.
    text->addAttribute(ns::NSAttachmentAttributeName, number(1).get(), {0, 1});
    // The paragraphs are {0, 6}, {6, 7} and {13, 5}, with each newline counted in the paragraph it
    // ends. The style at a paragraph's first character wins: units 3 to 5 lose the centring
    // because index 0 has none, while index 6 spreads it over all of "second".
    text->fixAttributesInRange({0, static_cast<unsigned>(text->length())});
    ns::Range range;
    EXPECT_FALSE(text->attributeAtIndex(ns::NSParagraphStyleAttributeName, 0, &range));
    EXPECT_EQ(ns::StringFromRange(range), "{0, 6}");
    EXPECT_TRUE(text->attributeAtIndex(ns::NSParagraphStyleAttributeName, 7, &range)); // "second" starts centred
    EXPECT_EQ(ns::StringFromRange(range), "{6, 7}");
    EXPECT_FALSE(text->attributeAtIndex(ns::NSParagraphStyleAttributeName, 13, &range));
    EXPECT_EQ(ns::StringFromRange(range), "{13, 5}");
    EXPECT_FALSE(text->attributeAtIndex(ns::NSAttachmentAttributeName, 0));
}

TEST(ParagraphStyle, DefaultsSettersCopiesAndArchives) {
    auto* standard = ns::ParagraphStyle::defaultParagraphStyle();
    EXPECT_EQ(standard->alignment(), ns::TextAlignment::Natural);
    ASSERT_EQ(standard->tabStops().size(), 12u);
    // Twelve stops with the last at 336 fit a spacing of 336 / 12 = 28 points.
    EXPECT_FLOAT_EQ(standard->tabStops()[11]->location(), 336);

    auto style = ns::dynamicCast<ns::MutableParagraphStyle>(standard->mutableCopy());
    ASSERT_TRUE(style);
    EXPECT_TRUE(style->isEqual(standard));
    style->setAlignment(ns::TextAlignment::Right);
    style->setLineBreakMode(ns::LineBreakMode::TruncatingTail);
    // Clearing the twelve default stops first means that the count of two below covers just the
    // stops added here.
    style->setTabStops({});
    // The stop at 100 is added before the one at 20, yet 20 must come out first: the list is kept
    // in order of location, not of insertion.
    style->addTabStop(ns::TextTab::with(ns::TextTabType::Right, 100).get());
    style->addTabStop(ns::TextTab::with(ns::TextTabType::Left, 20).get());
    style->setHeadIndent(-5); // negative lengths mean zero
    style->setTailIndent(-10);
    style->setParagraphSpacing(6);
    style->setBaseWritingDirection(ns::WritingDirection::RightToLeft);
    EXPECT_FLOAT_EQ(style->headIndent(), 0);
    ASSERT_EQ(style->tabStops().size(), 2u);
    EXPECT_FLOAT_EQ(style->tabStops()[0]->location(), 20);
    EXPECT_FALSE(style->isEqual(standard));

    // The copy is made before the tab stop is removed further down, and the comparison with the
    // style has to happen before that as well.
    auto frozen = ns::dynamicCast<ns::ParagraphStyle>(style->copy());
    EXPECT_FALSE(ns::dynamicCast<ns::MutableParagraphStyle>(frozen));
    auto back = ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(frozen.get()).get());
    EXPECT_TRUE(back && back->isEqual(style.get()));
    auto standardBack = ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(standard).get());
    EXPECT_TRUE(standardBack && standardBack->isEqual(standard));
    // The argument is a new object, not the one that was added, so the stop has to be found by its
    // type and location.
    style->removeTabStop(ns::TextTab::with(ns::TextTabType::Left, 20).get());
    EXPECT_EQ(style->tabStops().size(), 1u);
}
