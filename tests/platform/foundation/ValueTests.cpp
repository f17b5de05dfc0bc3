/*
 * Exercises the value classes of the foundation library: strings, numbers, arrays, dictionaries,
 * sets, dates, boxed geometry and data. A rule that runs through the tests is that equal values
 * must hash alike, since the dictionary and set lookups further down find a key by an equal object
 * rather than the same one. Refused input is expected to surface as ns::Exception. The tests build
 * their own objects and need no order among themselves; the one thing they share is the
 * QUIVERA_HOME environment variable, which both path tests set before use.
 */
#include "foundation/values/Array.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Data.h"
#include "foundation/time/Date.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"
#include "foundation/values/Set.h"
#include "foundation/text/String.h"
#include "foundation/values/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using ns::Ref;

// Builds the row used by the key path tests. Name, Year and Price hold a string, an integer and a
// double, so the operators meet different kinds of value.
Ref<ns::Dictionary> track(const char* name, int year, double price) {
    auto d = ns::make<ns::MutableDictionary>();
    d->setObjectForKey(ns::String::with(name), "Name");
    d->setObjectForKey(ns::Number::withInt(year), "Year");
    d->setObjectForKey(ns::Number::withDouble(price), "Price");
    return d;
}

TEST(Values, StringsCountUtf16UnitsAndCompare) {
    auto s = ns::String::with("a\xC3\xA9\xF0\x9F\x8E\xB5z"); // a, e-acute, a musical note (surrogate pair), z
    // One unit each for a, e-acute and z, plus two for the note, gives 5 although the text takes
    // eight UTF-8 bytes.
    EXPECT_EQ(s->length(), 5u);
    // The note is U+1F3B5. Less 0x10000 that is 0xF3B5, whose top ten bits (0x3C) make the high
    // surrogate D83C and whose low ten (0x3B5) make DFB5.
    EXPECT_EQ(s->characterAtIndex(2), 0xD83C);
    EXPECT_EQ(s->characterAtIndex(3), 0xDFB5);
    // A range is a location and a length in UTF-16 units, so {1, 3} takes e-acute and both halves
    // of the note.
    EXPECT_EQ(s->substringWithRange({1, 3}), "\xC3\xA9\xF0\x9F\x8E\xB5");
    // Location 4 is inside the string, but 4 + 2 passes the length of 5; the end of the range is
    // checked, not just its start.
    EXPECT_THROW(s->substringWithRange({4, 2}), ns::Exception);
    EXPECT_EQ(s->rangeOfString("z"), (ns::Range{4, 1}));
    EXPECT_EQ(s->rangeOfString("q").location, ns::NotFound);
    EXPECT_EQ(ns::String::with("abc")->caseInsensitiveCompare("ABD"), ns::ComparisonResult::Ascending);
    // Case folding has to reach beyond ASCII: the accented letters differ in case on both sides.
    EXPECT_EQ(ns::String::with("\xC3\x89t\xC3\xA9")->caseInsensitiveCompare("\xC3\xA9T\xC3\x89"), ns::ComparisonResult::Same);
    EXPECT_TRUE(ns::String::with("x")->isEqual(ns::make<ns::MutableString>("x")));
    // Mutable and immutable strings with the same text are equal, so they must share a hash or a
    // lookup with the other kind would miss.
    EXPECT_EQ(ns::String::with("x")->hash(), ns::make<ns::MutableString>("x")->hash());
    EXPECT_EQ(ns::String::with(" -42abc")->intValue(), -42);
    EXPECT_TRUE(ns::String::with("YES")->boolValue());
    EXPECT_FALSE(ns::String::with("NO")->boolValue());
    EXPECT_TRUE(ns::String::with("7")->boolValue());
    // An empty prefix or suffix is not one, as on the platform.
    EXPECT_FALSE(ns::String::with("abc")->hasPrefix(""));
    EXPECT_FALSE(ns::String::with("abc")->hasSuffix(""));
    EXPECT_TRUE(ns::String::with("abc")->hasPrefix("ab"));
    EXPECT_TRUE(ns::String::with("abc")->hasSuffix("bc"));
}

TEST(Values, SubstringIndexesBeyondThirtyTwoBitsAreOutOfRange) {
    auto s = ns::String::with("abc");
    // Cut to 32 bits, far would become 1 and far - 1 would become 0, both valid indexes into
    // "abc". A narrowing conversion would therefore return text instead of throwing.
    const std::size_t far = (std::size_t{1} << 32) + 1;
    EXPECT_THROW(s->substringFromIndex(far), ns::Exception);
    EXPECT_THROW(s->substringToIndex(far - 1), ns::Exception);
    EXPECT_EQ(s->substringFromIndex(1), "bc");
    EXPECT_EQ(s->substringToIndex(3), "abc");
}

TEST(Values, PathHelpersBehaveLikeThePlatform) {
    // The tilde expectations below depend on this home directory. The last argument replaces a
    // value already set, so the result doesn't vary with the environment of the run.
    setenv("QUIVERA_HOME", "/home/ann", 1);
    // A row gives a path and the four answers expected for it. The rows cover a trailing slash,
    // which is ignored, the root, which is its own parent, a bare name, whose parent is empty, and
    // a leading dot, which starts a hidden name and not an extension.
    struct Case {
        const char* path;
        const char* last;
        const char* extension;
        const char* deletingLast;
        const char* deletingExtension;
    } cases[] = {
        {"/tmp/scratch.tiff", "scratch.tiff", "tiff", "/tmp", "/tmp/scratch"},
        {"/tmp/lock/", "lock", "", "/tmp", "/tmp/lock"},
        {"/tmp", "tmp", "", "/", "/tmp"},
        {"/", "/", "", "/", "/"},
        {"scratch.tiff", "scratch.tiff", "tiff", "", "scratch"},
        {"a/.hidden", ".hidden", "", "a", "a/.hidden"},
    };
    for (const auto& c : cases) {
        auto s = ns::String::with(c.path);
        EXPECT_EQ(s->lastPathComponent(), c.last) << c.path;
        EXPECT_EQ(s->pathExtension(), c.extension) << c.path;
        EXPECT_EQ(s->stringByDeletingLastPathComponent(), c.deletingLast) << c.path;
        EXPECT_EQ(s->stringByDeletingPathExtension(), c.deletingExtension) << c.path;
    }
    // A slash at the end of the base and another at the start of the component collapse into one.
    EXPECT_EQ(ns::String::with("/tmp/")->stringByAppendingPathComponent("/x.qvdoc"), "/tmp/x.qvdoc");
    EXPECT_EQ(ns::String::with("")->stringByAppendingPathComponent("x"), "x");
    EXPECT_EQ(ns::String::with("/home/ann/Music/a.xml")->stringByAbbreviatingWithTildeInPath(), "~/Music/a.xml");
    // The home path is a textual prefix of this one but not a whole component of it, so it must
    // not turn into "~bel".
    EXPECT_EQ(ns::String::with("/home/annabel")->stringByAbbreviatingWithTildeInPath(), "/home/annabel");
    // The tilde expands, "." drops out, "b/.." cancels and the trailing slashes go. In the next
    // case ".." has nothing above the root to climb to.
    EXPECT_EQ(ns::String::with("~/a/./b/../c//")->stringByStandardizingPath(), "/home/ann/a/c");
    EXPECT_EQ(ns::String::with("/../..")->stringByStandardizingPath(), "/");
}

TEST(Values, HomeWithTrailingSlashStillAbbreviates) {
    setenv("QUIVERA_HOME", "/home/ann/", 1);
    EXPECT_EQ(ns::String::with("/home/ann/Music/a.xml")->stringByAbbreviatingWithTildeInPath(), "~/Music/a.xml");
    // With the home set as "/home/ann/", a plain prefix test would fail here because the path is
    // shorter than the home. The trailing slash must not count.
    EXPECT_EQ(ns::String::with("/home/ann")->stringByAbbreviatingWithTildeInPath(), "~");
    EXPECT_EQ(ns::String::with("/home/annabel")->stringByAbbreviatingWithTildeInPath(), "/home/annabel");
}

TEST(Values, Utf8LeadBytesBeyondUnicodeAreMalformed) {
    // F5 would start a code point above U+10FFFF, and F8 and FF are never valid in UTF-8. The
    // bytes after them are then stray continuations, so three bad bytes give three replacement
    // characters.
    for (const char* bytes : {"\xF5\x80\x80", "\xF8\x80\x80", "\xFF\xBF\xBF"}) {
        EXPECT_FALSE(ns::isValidUtf8(bytes)) << bytes;
        EXPECT_EQ(ns::utf16FromUtf8(bytes), u"\uFFFD\uFFFD\uFFFD");
        EXPECT_EQ(ns::String::with(bytes)->length(), 3u);
    }
}

TEST(Values, StringsReadLargeIntegersExactlyAndClampBeyondThem) {
    // The first row needs exact integer parsing: a double near 2^63 can't hold ...800 and would
    // round it to ...808. The others sit on the limits or just past them, where the result must
    // clamp and not wrap.
    struct Case {
        const char* text;
        long long value;
    } cases[] = {
        {"9223372036854775800", 9223372036854775800LL},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"-9223372036854775809", INT64_MIN},
        {" 99999999999999999999", INT64_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(ns::String::with(c.text)->longLongValue(), c.value) << c.text;
}

TEST(Values, StringsReadDecimalTextAsDoubles) {
    // The C library's strtod would read "0x10" as 16 and accept "inf" and "nan". Here just decimal
    // text counts, so parsing "0x10" ends after the 0 and the words give 0. The first row reads
    // -1.5 times 100 and ignores the letters after it.
    struct Case {
        const char* text;
        double value;
    } cases[] = {{" -1.5e2xyz", -150}, {"0x10", 0}, {"inf", 0}, {"nan", 0}, {"+.25", 0.25}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(ns::String::with(c.text)->doubleValue(), c.value) << c.text;
}

TEST(Values, NumbersCompareByValueAcrossKinds) {
    EXPECT_TRUE(ns::Number::withInt(1)->isEqual(ns::Number::withDouble(1.0)));
    EXPECT_EQ(ns::Number::withInt(1)->hash(), ns::Number::withDouble(1.0)->hash());
    // Converting both sides to unsigned would turn -1 into UINT64_MAX and make them equal, so the
    // signs have to be considered first.
    EXPECT_EQ(ns::Number::withInt(-1)->compare(ns::Number::withUnsigned(UINT64_MAX)), ns::ComparisonResult::Ascending);
    // Comparing as integers would cut 2.5 to 2 and report the two as the same.
    EXPECT_EQ(ns::Number::withDouble(2.5)->compare(ns::Number::withInt(2)), ns::ComparisonResult::Descending);
    // A plain C++ cast of a double this large is undefined behaviour; the conversion is expected
    // to clamp.
    EXPECT_EQ(ns::Number::withDouble(1e300)->longLongValue(), INT64_MAX);
    EXPECT_EQ(ns::Number::withBool(true), ns::Number::yes());
    EXPECT_STREQ(ns::Number::yes()->objCType(), "c");
    EXPECT_EQ(ns::Number::withDouble(0.1)->stringValue(), "0.1");
}

// In C++ a NaN is unequal even to itself and has no order. These objects need both, so that a NaN
// can be found again and a sort gets a consistent ordering: NaN equals NaN, even between float and
// double, and comes before the numbers.
TEST(Values, NotANumberEqualsOnlyItselfAndSortsFirst) {
    auto nan = ns::Number::withDouble(std::nan(""));
    EXPECT_FALSE(nan->isEqual(ns::Number::withInt(1)));
    EXPECT_FALSE(ns::Number::withFloat(1)->isEqual(nan));
    EXPECT_TRUE(nan->isEqual(ns::Number::withFloat(std::nanf(""))));
    EXPECT_EQ(nan->compare(ns::Number::withInt(-5)), ns::ComparisonResult::Ascending);
    EXPECT_EQ(ns::Number::withInt(-5)->compare(nan), ns::ComparisonResult::Descending);
}

TEST(Values, ArraysKeepOrderRefuseNilAndSortStably) {
    auto a = ns::make<ns::MutableArray>();
    // Kept in a variable so that it can be told apart by address from the other, equal "b" added
    // below.
    auto x = ns::String::with("b");
    a->addObject(ns::String::with("a"));
    a->addObject(x);
    a->addObject(ns::String::with("b"));
    // Two elements equal "b"; the search gives the first. The identity search that follows finds
    // none, since its argument is a new object.
    EXPECT_EQ(a->indexOfObject(ns::String::with("b")), 1u);
    EXPECT_EQ(a->indexOfObjectIdenticalTo(ns::String::with("b")), ns::NotFound);
    EXPECT_THROW(a->addObject(nullptr), ns::Exception);
    EXPECT_THROW(a->objectAtIndex(3), ns::Exception);
    // The array is now B, a, b, b. Ignoring case, the last two and the B tie, so a stable sort
    // moves just the a forward and leaves x at index 2.
    a->insertObject(ns::String::with("B"), 0);
    a->sortUsingComparator([](ns::Object* l, ns::Object* r) {
        // The casts are unchecked and hold because this array contains nothing but strings.
        return static_cast<ns::String*>(l)->caseInsensitiveCompare(static_cast<ns::String*>(r)->string());
    });
    EXPECT_EQ(a->componentsJoinedByString(","), "a,B,b,b");
    EXPECT_EQ(a->objectAtIndex(2), x.get()); // equal elements keep their order
    EXPECT_EQ(a->description(), "(\n    a,\n    B,\n    b,\n    b\n)");
}

TEST(Values, DictionariesUseValueEqualityAndKeepInsertionOrder) {
    auto d = ns::make<ns::MutableDictionary>();
    auto key = ns::make<ns::MutableString>("k");
    d->setObjectForKey(ns::Number::withInt(1), key);
    key->setString("changed");
    EXPECT_NE(d->objectForKey("k"), nullptr); // keys are copied
    d->setObjectForKey(ns::Number::withInt(2), ns::Number::withInt(7));
    // Finding the integer key 7 through the double 7.0 needs both equality and hash to agree
    // across number kinds.
    EXPECT_NE(d->objectForKey(ns::Number::withDouble(7.0)), nullptr);
    // Setting an existing key replaces its value in place: the count stays 2 and "k" remains the
    // first entry, now with 3.
    d->setObjectForKey(ns::Number::withInt(3), "k");
    EXPECT_EQ(d->count(), 2u);
    EXPECT_EQ(d->entries()[0].second->description(), "3");
    d->removeObjectForKey("k");
    EXPECT_EQ(d->count(), 1u);
    EXPECT_NE(d->objectForKey(ns::Number::withInt(7)), nullptr);
    EXPECT_THROW(d->setObjectForKey(nullptr, "x"), ns::Exception);
    auto copy = ns::dynamicCast<ns::Dictionary>(d->copy());
    EXPECT_TRUE(copy && copy->isEqual(d));
}

// Small dictionaries are searched entry by entry and larger ones through an
// index whose slots widen as it grows; every size must answer alike.
TEST(Values, DictionariesAnswerEveryKeyAtEverySize) {
    // Pairs of entry count and room reserved beforehand, where 0 means that reserve isn't called.
    for (auto [size, reserved] : std::initializer_list<std::pair<int, int>>{{3, 0}, {9, 0}, {13, 0}, {200, 0}, {1000, 0},
                                                                           {3, 8}, {13, 20}, {200, 100}, {1000, 2000}}) {
        SCOPED_TRACE(testing::Message() << size << " reserving " << reserved);
        auto d = ns::make<ns::MutableDictionary>();
        // Room made ahead, for fewer entries than come, as many, or more.
        if (reserved) d->reserve(static_cast<std::size_t>(reserved));
        for (int i = 0; i < size; ++i) d->setObjectForKey(ns::Number::withInt(i), ns::String::with("key" + std::to_string(i)));
        // Goes in last, so it sits after the string keys and the position checks in the loop below
        // can use i directly.
        d->setObjectForKey(ns::Number::withInt(-1), ns::Number::withInt(size)); // a number key among strings
        ASSERT_EQ(d->count(), static_cast<std::size_t>(size + 1));
        for (int i = 0; i < size; ++i) {
            std::string key = "key" + std::to_string(i);
            ASSERT_TRUE(d->objectForKey(key) && d->objectForKey(key)->isEqual(ns::Number::withInt(i))) << key;
            ASSERT_EQ(d->objectForKey(ns::String::with(key).get()), d->objectForKey(key)); // equal, not the same key
            ASSERT_EQ(d->entries()[static_cast<std::size_t>(i)].first->description(), key);
        }
        EXPECT_NE(d->objectForKey(ns::Number::withDouble(size).get()), nullptr);
        EXPECT_EQ(d->objectForKey("absent"), nullptr);
        // Removing keeps the order of the rest and every lookup right.
        for (int i = 0; i < size; i += 2) d->removeObjectForKey("key" + std::to_string(i));
        // The even-numbered keys were removed, so a lookup must succeed exactly for odd i.
        for (int i = 0; i < size; ++i) EXPECT_EQ(d->objectForKey("key" + std::to_string(i)) != nullptr, i % 2 == 1);
        EXPECT_EQ(d->entries()[0].first->description(), size > 1 ? "key1" : "key0");
        // Made from entries at once, a repeated key keeps its first place and its last value.
        std::vector<ns::Dictionary::Entry> entries;
        // Every fifth entry, at i = 4, 9 and so on, reuses the key "k0". With size 13 those are 4
        // and 9, so k0 must end with the value 9 and 13 - 2 = 11 keys remain. With size 3 none
        // repeats and k0 keeps 0.
        int lastOfFirstKey = 0;
        for (int i = 0; i < size; ++i) {
            bool repeat = i % 5 == 4;
            if (repeat) lastOfFirstKey = i;
            entries.emplace_back(ns::String::with("k" + std::to_string(repeat ? 0 : i)), ns::Number::withInt(i));
        }
        auto made = ns::make<ns::Dictionary>(std::move(entries));
        EXPECT_EQ(made->count(), static_cast<std::size_t>(size - size / 5));
        EXPECT_EQ(made->entries()[0].first->description(), "k0");
        EXPECT_TRUE(made->objectForKey("k0")->isEqual(ns::Number::withInt(lastOfFirstKey)));
        // Looks up the last distinct key. When size is a multiple of 5 the final entry is itself a
        // repeat of k0, so for 200 the key is k198; for 13 it is k12.
        EXPECT_TRUE(made->objectForKey("k" + std::to_string(size % 5 == 0 ? size - 2 : size - 1)));
    }
}

TEST(Values, KeyPathsAndCollectionOperators) {
    auto tracks = ns::make<ns::MutableArray>();
    tracks->addObject(track("One", 1999, 1.5));
    tracks->addObject(track("Two", 2004, 0.5));
    tracks->addObject(track("Three", 1987, 2.0));
    auto library = ns::make<ns::MutableDictionary>();
    library->setObjectForKey(tracks, "Tracks");
    EXPECT_EQ(ns::fromObject<int>(library->valueForKeyPath("Tracks.@count").get()), 3);
    // 1.5 + 0.5 + 2.0 = 4.0: the operator applies the rest of the path to the array's elements and
    // adds up the results.
    EXPECT_DOUBLE_EQ(ns::fromObject<double>(library->valueForKeyPath("Tracks.@sum.Price").get()), 4.0);
    EXPECT_EQ(ns::fromObject<int>(library->valueForKeyPath("Tracks.@max.Year").get()), 2004);
    EXPECT_EQ(ns::fromObject<std::string>(library->valueForKeyPath("Tracks.@min.Name").get()), "One");
    // A plain key on an array is asked of its elements and gives an array of the answers in the
    // same order.
    Ref<ns::Object> names = library->valueForKeyPath("Tracks.Name");
    EXPECT_EQ(static_cast<ns::Array*>(names.get())->componentsJoinedByString("|"), "One|Two|Three");
    EXPECT_EQ(library->valueForKeyPath("Missing.Name"), nullptr);
    library->setValueForKeyPath(ns::String::with("x"), "Extra");
    EXPECT_EQ(ns::fromObject<std::string>(library->valueForKey("Extra").get()), "x");
    // An operator may also open the path, acting on the receiver itself; an empty array counts 0.
    EXPECT_EQ(ns::fromObject<int>(ns::make<ns::Array>()->valueForKeyPath("@count").get()), 0);
}

TEST(Values, CollectionOperatorsOverEntriesWithoutTheKey) {
    auto tracks = ns::make<ns::MutableArray>();
    tracks->addObject(track("One", 1999, 3.0));
    // This entry has no Price. It still counts as one of the three but adds nothing to the sum.
    tracks->addObject(ns::make<ns::MutableDictionary>());
    tracks->addObject(track("Two", 2004, 0.0));
    // The right key path means nothing to @count.
    EXPECT_EQ(ns::fromObject<int>(tracks->valueForKeyPath("@count.Price").get()), 3);
    EXPECT_DOUBLE_EQ(ns::fromObject<double>(tracks->valueForKeyPath("@sum.Price").get()), 3.0);
}

TEST(Values, LatestAndEarliestDates) {
    auto entries = ns::make<ns::MutableArray>();
    // Neither the largest nor the smallest comes first, so returning the first entry would fail
    // both checks.
    for (double seconds : {300.0, 900.0, 100.0}) {
        auto entry = ns::make<ns::MutableDictionary>();
        entry->setObjectForKey(ns::Date::dateWithTimeIntervalSinceReferenceDate(seconds), "Date");
        entries->addObject(entry);
    }
    auto latest = ns::dynamicCast<ns::Date>(entries->valueForKeyPath("@max.Date"));
    auto earliest = ns::dynamicCast<ns::Date>(entries->valueForKeyPath("@min.Date"));
    ASSERT_TRUE(latest && earliest);
    EXPECT_EQ(latest->timeIntervalSinceReferenceDate(), 900.0);
    EXPECT_EQ(earliest->timeIntervalSinceReferenceDate(), 100.0);
}

// 0.0f and -0.0f compare equal but differ in their bits, so hashing the raw bytes would let the
// set hold both points.
TEST(Values, GeometryValuesThatAreEqualHashAlike) {
    auto zero = ns::Value::with(ns::Point{0.0f, 1});
    auto negativeZero = ns::Value::with(ns::Point{-0.0f, 1});
    ASSERT_TRUE(zero->isEqual(negativeZero));
    EXPECT_EQ(zero->hash(), negativeZero->hash());
    auto set = ns::make<ns::MutableSet>();
    set->addObject(zero);
    set->addObject(negativeZero);
    // A NaN field is unequal to itself in a plain float comparison, yet adding the same object
    // twice must store it once. One zero point and this size make the count 2.
    auto notANumber = ns::Value::with(ns::Size{std::nanf(""), 1});
    set->addObject(notANumber);
    set->addObject(notANumber);
    EXPECT_EQ(set->count(), 2u);
}

TEST(Values, SetsAndDataAndNull) {
    auto set = ns::make<ns::MutableSet>();
    set->addObject(ns::String::with("a"));
    set->addObject(ns::String::with("a"));
    set->addObject(ns::Number::withInt(1));
    EXPECT_EQ(set->count(), 2u);
    EXPECT_TRUE(set->containsObject(ns::Number::withDouble(1)));
    // Removal goes by equality too: the string passed here is a new object.
    set->removeObject(ns::String::with("a"));
    EXPECT_EQ(set->count(), 1u);
    auto data = ns::Data::with(std::string_view("\x01\x02\x03\x04\x05", 5));
    // The bytes print as hex in groups of four, so the fifth stands alone after a space.
    EXPECT_EQ(data->description(), "<01020304 05>");
    EXPECT_TRUE(data->isEqual(ns::Data::with(std::string_view("\x01\x02\x03\x04\x05", 5))));
    EXPECT_EQ(ns::Null::null(), ns::Null::null());
    // Collections refuse nil, so the Null object can stand in for it; this turns it back into a
    // null pointer.
    EXPECT_EQ(ns::nilIfNull(ns::Null::null()), nullptr);
}

TEST(Values, ObjectsThatCannotBeCopiedSaySo) {
    EXPECT_THROW(ns::make<ns::Object>()->copy(), ns::Exception);
    auto s = ns::String::with("same");
    EXPECT_EQ(s->copy().get(), s.get()); // immutable values copy to themselves
    // Unlike copy, mutableCopy must yield a mutable string even from an immutable one; the cast
    // gives null otherwise.
    auto m = ns::dynamicCast<ns::MutableString>(s->mutableCopy());
    ASSERT_NE(m, nullptr);
}

} // namespace
