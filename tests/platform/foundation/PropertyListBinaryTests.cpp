/*
 * Checks reading and writing of binary property lists. The bytes come from fixtures written by
 * plistlib, from the writer itself, and from handMade, which assembles files that are damaged on
 * purpose. Values are compared with isEqual after a round trip, while trailerOf looks at the
 * written bytes to see how many objects were stored and how wide their references are. Refusals
 * are part of the contract: bad input to the reader must raise a parse error, and a value without
 * a binary form must raise an invalid argument error.
 */
#include "PropertyListTestValues.h"

#include "foundation/runtime/Exception.h"
#include "foundation/values/Null.h"

#include <gtest/gtest.h>

namespace {

using namespace plisttest;
using ns::PropertyListFormat;

struct Trailer {
    int offsetSize, refSize;
    std::uint64_t objects, top, tableOffset;
};

// Decodes the last 32 bytes of the file, with positions counted from the start of that trailer.
// The file must hold at least 32 bytes, or the index would wrap around.
Trailer trailerOf(std::string_view file) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(file[file.size() - 32 + i]); };
    auto word = [&](std::size_t at) {
        std::uint64_t v = 0;
        // Words are big-endian, so each step moves the earlier bytes up: a word ending in 0x07
        // 0xD0 gives 7 * 256 + 208 = 2000.
        for (std::size_t i = 0; i < 8; ++i) v = v << 8 | byte(at + i);
        return v;
    };
    return {byte(6), byte(7), word(8), word(16), word(24)};
}

// A file from raw object bytes, one-byte offsets and references.
std::vector<std::uint8_t> handMade(std::vector<std::vector<std::uint8_t>> objects, std::uint8_t top = 0) {
    std::vector<std::uint8_t> file{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint8_t> offsets;
    for (const auto& object : objects) {
        // The offset is noted before the object is appended. For objects of 3 and 2 bytes the
        // offsets are 8 and 11 and the table starts at 13. All are stored in one byte, so header
        // and objects together must stay below 256 bytes.
        offsets.push_back(static_cast<std::uint8_t>(file.size()));
        file.insert(file.end(), object.begin(), object.end());
    }
    auto table = static_cast<std::uint8_t>(file.size());
    file.insert(file.end(), offsets.begin(), offsets.end());
    // The trailer's numbers are eight-byte big-endian words, so with the rest zero it is enough to
    // set the lowest byte of each, at 15, 23 and 31.
    std::vector<std::uint8_t> trailer(32, 0);
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = static_cast<std::uint8_t>(objects.size());
    // Not checked against the number of objects, so that a test can name a top object that does
    // not exist.
    trailer[23] = top;
    trailer[31] = table;
    file.insert(file.end(), trailer.begin(), trailer.end());
    return file;
}

// Returns the reason of the parse error that reading must raise. A wrong exception name or a
// successful read is recorded as a failure without ending the test, so the remaining cases still
// run.
std::string parseError(const std::vector<std::uint8_t>& bytes) {
    try {
        read(bytes);
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.name(), ns::NSParseErrorException);
        return e.reason();
    }
    ADD_FAILURE() << "no exception";
    return {};
}

TEST(PropertyListBinary, ReadsWhatPlistlibWrote) {
    PropertyListFormat format{};
    auto sample = read(fixture("sample.bplist"), &format);
    EXPECT_EQ(format, PropertyListFormat::Binary);
    EXPECT_TRUE(sample->isEqual(sampleValue())) << sample->description();
    auto* max = ns::dynamicCast<ns::Number>(ns::dynamicCast<ns::Dictionary>(sample.get())->objectForKey("uint64 max"));
    ASSERT_TRUE(max);
    EXPECT_EQ(max->unsignedLongLongValue(), UINT64_MAX);
    EXPECT_TRUE(read(fixture("wide.bplist"))->isEqual(wideValue()));
}

TEST(PropertyListBinary, ReadsKeyedArchiveUIDs) {
    auto archive = ns::dynamicCast<ns::Dictionary>(read(fixture("archive.bplist")));
    ASSERT_TRUE(archive);
    auto* top = ns::dynamicCast<ns::Dictionary>(archive->objectForKey("$top"));
    ASSERT_TRUE(top);
    // The UID is an index into "$objects", which is why the object it names is fetched at index 1
    // below.
    EXPECT_TRUE(top->objectForKey("root")->isEqual(ns::make<ns::KeyedArchiveUID>(1)));
    auto* objects = ns::dynamicCast<ns::Array>(archive->objectForKey("$objects"));
    auto* object = ns::dynamicCast<ns::Dictionary>(objects->objectAtIndex(1));
    // 70000 is above 65535, so this UID needs more than two bytes in the file.
    EXPECT_EQ(ns::dynamicCast<ns::KeyedArchiveUID>(object->objectForKey("big"))->value(), 70000u);

    auto again = read(write(archive, PropertyListFormat::Binary));
    EXPECT_TRUE(again->isEqual(archive));
    // Without python3 the answer is nullopt and counts as true, so the test still passes on the
    // checks above.
    ASSERT_EQ(plistlibReads("archive", write(archive, PropertyListFormat::Binary)).value_or(true), true);
}

TEST(PropertyListBinary, WrittenFilesRoundTripAndPlistlibReadsThem) {
    for (const auto& [name, value] : {std::pair{"sample", sampleValue()}, std::pair{"wide", wideValue()}}) {
        std::string bytes = write(value, PropertyListFormat::Binary);
        EXPECT_TRUE(bytes.starts_with("bplist00"));
        EXPECT_TRUE(read(bytes)->isEqual(value)) << name;
        auto plistlib = plistlibReads(name, bytes);
        if (!plistlib) GTEST_SKIP() << "python3 with plistlib is not available";
        EXPECT_TRUE(*plistlib) << name;
    }
}

TEST(PropertyListBinary, NumbersKeepTheirKinds) {
    auto values = array({boolean(true), integer(-5), ns::Number::withUnsigned(UINT64_MAX), ns::Number::withFloat(0.1f), real(0.1)});
    auto again = ns::dynamicCast<ns::Array>(read(write(values, PropertyListFormat::Binary)));
    ASSERT_TRUE(again);
    // Objective-C type codes, in the order of the values above: char for the boolean, signed and
    // unsigned 64-bit integer, float, double. 0.1f and 0.1 must keep their own widths.
    const char* kinds[] = {"c", "q", "Q", "f", "d"};
    for (std::size_t i = 0; i < 5; ++i) {
        auto* n = ns::dynamicCast<ns::Number>(again->objectAtIndex(i));
        EXPECT_STREQ(n->objCType(), kinds[i]) << i;
        EXPECT_TRUE(n->isEqual(ns::dynamicCast<ns::Array>(values)->objectAtIndex(i))) << i;
    }
}

TEST(PropertyListBinary, EqualValuesAreWrittenOnceWithTheSmallestSizes) {
    auto list = ns::make<ns::MutableArray>();
    for (int i = 0; i < 1000; ++i) {
        list->addObject(ns::make<ns::String>("Rock"));
        list->addObject(ns::Number::withInt(1990));
    }
    std::string bytes = write(list, PropertyListFormat::Binary);
    Trailer t = trailerOf(bytes);
    EXPECT_EQ(t.objects, 3u); // the array, one string, one number
    EXPECT_EQ(t.refSize, 1);
    // The array's 2000 one-byte references alone carry the file past offset 255, so the offsets of
    // the string and the number no longer fit one byte.
    EXPECT_EQ(t.offsetSize, 2);
    EXPECT_TRUE(read(bytes)->isEqual(list));

    Trailer wide = trailerOf(write(wideValue(), PropertyListFormat::Binary));
    // The value has 306 distinct objects: the dictionary, its two keys, two arrays, 300 items and
    // "same". One byte can number only 256.
    EXPECT_EQ(wide.refSize, 2);
}

// Enough distinct values that the writer's tables grow many times: each value
// still gets one entry, found again through the grown tables.
TEST(PropertyListBinary, ManyDistinctValuesAreEachWrittenOnce) {
    constexpr int distinct = 20000;
    auto list = ns::make<ns::MutableArray>();
    auto shared = ns::make<ns::MutableArray>();
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < distinct; ++i) {
            list->addObject(ns::make<ns::String>("Track " + std::to_string(i)));
            list->addObject(ns::Number::withInt(1'000'000 + i));
            // The half keeps these numbers apart from the integers above, so no two values of one
            // pass are equal. The second pass makes new objects with the same values, which must
            // be found by value and not by address.
            list->addObject(ns::Number::withDouble(i + 0.5));
        }
        list->addObject(shared);
    }
    std::string bytes = write(list, PropertyListFormat::Binary);
    EXPECT_EQ(trailerOf(bytes).objects, 3u * distinct + 2); // and the list and the shared array
    EXPECT_TRUE(read(bytes)->isEqual(list));
}

TEST(PropertyListBinary, WritingRefusesWhatHasNoBinaryForm) {
    auto loop = ns::make<ns::MutableArray>();
    loop->addObject(ns::make<ns::MutableArray>());
    // Closes the cycle one level down: loop holds an inner array that holds loop again.
    ns::dynamicCast<ns::MutableArray>(loop->objectAtIndex(0))->addObject(loop);
    auto numberKey = ns::make<ns::MutableDictionary>();
    numberKey->setObjectForKey(str("v"), ns::Number::withInt(1));
    Ref<ns::Object> nullInside = array({ns::Null::null()});
    // Plain pointers, kept alive by the three references above while the loop runs.
    for (ns::Object* bad : {static_cast<ns::Object*>(loop.get()), static_cast<ns::Object*>(numberKey.get()), nullInside.get()}) {
        try {
            write(bad, PropertyListFormat::Binary);
            ADD_FAILURE() << "written";
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), ns::NSInvalidArgumentException);
        }
    }
    // Break the cycle so the test does not leak it.
    ns::dynamicCast<ns::MutableArray>(loop->objectAtIndex(0))->removeAllObjects();
    // The same container twice is not a cycle.
    auto inner = array({str("x")});
    EXPECT_TRUE(read(write(array({inner, inner}), PropertyListFormat::Binary))->isEqual(array({inner, inner})));
}

TEST(PropertyListBinary, MalformedFilesRaiseWithTheByteOffset) {
    // The high half of a marker byte is the object's type, the low half its count. 0xA1 0x00 is
    // thus an array of one whose only reference is object 0, itself; 0x5E announces 14 characters
    // where one follows; 0xD1 0x01 0x01 uses the integer object 1 as a key. A low half of 0xF
    // means that the count follows as an integer object, here eight bytes long to force enormous
    // counts.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"header only", {'b', 'p', 'l', 'i', 's', 't', '0', '0'}, "too short"},
        {"array containing itself", handMade({{0xA1, 0x00}}), "contains itself"},
        {"reference beyond the objects", handMade({{0xA1, 0x05}}), "reference 5 beyond"},
        {"unknown marker", handMade({{0x70}}), "unknown object marker 0x70"},
        {"string past the end", handMade({{0x5E, 'a'}}), "past the object area"},
        {"huge array count", handMade({{0xAF, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}), "too large"},
        {"huge data count", handMade({{0x4F, 0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}), "past the object area"},
        {"non-string key", handMade({{0xD1, 0x01, 0x01}, {0x10, 0x01}}), "key that is not a string"},
        {"integer wider than 64 bits", handMade({{0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}}), "wider than 64 bits"},
        {"top beyond the objects", handMade({{0x08}}, 3), "top object 3"},
        {"date that is not a number", handMade({{0x33, 0x7F, 0xF8, 0, 0, 0, 0, 0, 0}}), "beyond the calendar's range"},
    };
    for (const auto& c : cases) {
        std::string reason = parseError(c.bytes);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        EXPECT_NE(reason.find("byte offset"), std::string::npos) << c.what << ": " << reason;
    }
}

TEST(PropertyListBinary, TruncatedOrCorruptedFilesNeverCrash) {
    std::vector<std::uint8_t> good = fixture("sample.bplist");
    // Shorter than "bplist" the bytes are an OpenStep string.
    for (std::size_t size = 6; size < good.size(); ++size) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(read(cut), ns::Exception) << size;
    }
    // Every single byte set to 0xFF: read or refused, never a crash.
    for (std::size_t i = 8; i < good.size(); ++i) {
        // A fresh copy each round, so exactly one byte differs. The loop starts behind the eight
        // header bytes, which keeps the file recognizable as binary.
        std::vector<std::uint8_t> bad = good;
        bad[i] = 0xFF;
        try {
            read(bad);
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), ns::NSParseErrorException);
        }
    }
}

TEST(PropertyListBinary, SharedAndDeepStructuresAreBounded) {
    // Each array refers to the next one twice: 2^12 paths, 13 objects (read
    // shared; more levels exceed the tree budget, see SharedObjectGraphTests).
    std::vector<std::vector<std::uint8_t>> objects;
    // 0xA2 is an array of two, and both of its references name the next object. The last round, i
    // = 11, points at object 12, the string pushed below.
    for (std::uint8_t i = 0; i < 12; ++i) objects.push_back({0xA2, static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(i + 1)});
    objects.push_back({0x5, 'l', 'e', 'a', 'f'});
    // The marker for an ASCII string of four characters, the length of "leaf".
    objects.back()[0] = 0x54;
    auto shared = ns::dynamicCast<ns::Array>(read(handMade(objects)));
    ASSERT_TRUE(shared);
    // Compares addresses: an object referred to twice is built once and shared.
    EXPECT_EQ(shared->objectAtIndex(0), shared->objectAtIndex(1));

    // Nesting deeper than any real file is refused before the stack runs out.
    ns::Ref<ns::MutableArray> deep = ns::make<ns::MutableArray>();
    for (int i = 0; i < 2000; ++i) {
        auto outer = ns::make<ns::MutableArray>();
        outer->addObject(deep);
        deep = outer;
    }
    EXPECT_THROW(write(deep, PropertyListFormat::Binary), ns::Exception);
}

} // namespace
