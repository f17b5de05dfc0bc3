/*
 * Round-trips objects and raw typed values through the sequential archiver and its unarchiver, and
 * compares some archives byte for byte with literal bytes and stored files. The round-trip tests
 * run once for each byte order; sampleValues feeds both them and the stored files. Class versions
 * and the class registry are shared by the whole process, so tests that use the custom classes
 * register them first, and a changed version is put back before the reading starts. Values are
 * read back in the order and with the type strings they were written with.
 */
#include "TypedstreamTestSupport.h"

#include "foundation/archives/Archiver.h"
#include "foundation/values/Array.h"
#include "foundation/time/Date.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"
#include "foundation/values/Set.h"
#include "foundation/text/String.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/values/Value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace typedstream_test {

NS_DEFINE_CLASS_UNLISTED(TSKeyword)
NS_DEFINE_CLASS_UNLISTED(TSSharedOperation)

TSSharedOperation* TSSharedOperation::shared() {
    // The static keeps the detached pointer for the rest of the process, so the address never
    // changes and a test can check by pointer that decoding led back to this very instance.
    static TSSharedOperation* instance = ns::make<TSSharedOperation>().detach();
    return instance;
}

// Needed before a test archives, decodes or looks up these classes by name. Several tests call it,
// so it has to bear being called again in one process.
void registerTestClasses() {
    ns::registerClass<TSKeyword>();
    ns::registerClass<TSSharedOperation>();
}

} // namespace typedstream_test

namespace {

using ns::Ref;
using ns::typedstream::ByteOrder;
using namespace typedstream_test;

// The byte order goes to the writer alone; the reader has to learn it from the archive itself.
Ref<ns::Object> roundTrip(ns::Object* object, ByteOrder order) {
    return ns::Unarchiver::unarchiveObjectWithData(ns::Archiver::archivedDataWithRootObject(object, order).get());
}

// These values also make up the stored "values-le" and "values-be" archives, so adding, removing
// or changing one here makes the byte comparison fail until those files are written afresh.
Ref<ns::MutableDictionary> sampleValues() {
    auto inner = ns::make<ns::MutableArray>();
    // The text holds a two-byte and a four-byte UTF-8 sequence, so a length counted in characters
    // instead of bytes would cut it short.
    inner->addObject(ns::String::with("caf\xC3\xA9 \xF0\x9F\x8E\xB5"));
    inner->addObject(ns::make<ns::MutableString>("mutable"));
    // 0x84, 0x85 and 0x86 also serve as marks in the archive, as the byte-exact test below shows;
    // inside data they must pass as plain content.
    inner->addObject(ns::make<ns::Data>(std::vector<std::uint8_t>{0, 1, 0x84, 0x85, 0x86, 255}));
    inner->addObject(ns::make<ns::MutableData>());
    auto set = ns::make<ns::MutableSet>();
    set->addObject(ns::String::with("x"));
    set->addObject(ns::Number::withInt(7));

    auto values = ns::make<ns::MutableDictionary>();
    values->setObjectForKey(inner.get(), "array");
    values->setObjectForKey(set.get(), "set");
    values->setObjectForKey(ns::Number::withBool(true), "bool");
    values->setObjectForKey(ns::Number::withInt(-110), "tag-like");       // would read as a reference if written in one byte
    // The next three each overflow the width below: -40000 is under the 16-bit minimum of -32768,
    // 4000000000 is over the signed 32-bit maximum of 2147483647, and 5000000000 is over the
    // unsigned 32-bit maximum of 4294967295.
    values->setObjectForKey(ns::Number::withInt(-40000), "int32");
    values->setObjectForKey(ns::Number::withUnsigned(4000000000u), "uint32");
    values->setObjectForKey(ns::Number::withInt(5000000000LL), "int64");
    values->setObjectForKey(ns::Number::withFloat(0.1f), "float");
    values->setObjectForKey(ns::Number::withDouble(-2.5e300), "double");
    values->setObjectForKey(ns::Number::withDouble(12.0), "integral double");
    values->setObjectForKey(ns::Value::with(ns::Point{1.5f, -2}), "point");
    values->setObjectForKey(ns::Value::with(ns::Size{3, 4.25f}), "size");
    values->setObjectForKey(ns::Value::with(ns::Rect{{1, 2}, {3.5f, 4}}), "rect");
    // The length 70000 does not fit in 16 bits, whose maximum is 65535.
    values->setObjectForKey(ns::Value::with(ns::Range{5, 70000}), "range");
    values->setObjectForKey(ns::make<ns::Dictionary>(), "empty");
    // A moment before the reference date, with a quarter second that binary floating point holds
    // exactly, checks sign and fraction together.
    values->setObjectForKey(ns::Date::dateWithTimeIntervalSinceReferenceDate(-86400.25), "date");
    return values;
}

class ArchiverRoundTrip : public ::testing::TestWithParam<ByteOrder> {};

TEST_P(ArchiverRoundTrip, FoundationValuesComeBackEqualAndOfTheirClass) {
    Ref<ns::MutableDictionary> values = sampleValues();
    Ref<ns::Object> back = roundTrip(values.get(), GetParam());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(values.get())) << back->description();
    // Equality speaks for the contents; the class names are checked one by one so that a mutable
    // object cannot come back immutable, or the reverse, without notice.
    EXPECT_EQ(back->className(), "NSMutableDictionary");
    auto* dictionary = ns::dynamicCast<ns::Dictionary>(back.get());
    auto* array = ns::dynamicCast<ns::Array>(dictionary->objectForKey("array"));
    EXPECT_EQ(array->objectAtIndex(0)->className(), "NSString");
    EXPECT_EQ(array->objectAtIndex(1)->className(), "NSMutableString");
    EXPECT_EQ(array->objectAtIndex(2)->className(), "NSData");
    EXPECT_EQ(array->objectAtIndex(3)->className(), "NSMutableData");
    EXPECT_EQ(dictionary->objectForKey("empty")->className(), "NSDictionary");
    EXPECT_EQ(dictionary->objectForKey("set")->className(), "NSMutableSet");
    EXPECT_EQ(dictionary->objectForKey("date")->className(), "NSDate");
    // A boolean has to stay one, not turn into the integer 1.
    EXPECT_TRUE(ns::dynamicCast<ns::Number>(dictionary->objectForKey("bool"))->isBoolean());
    EXPECT_FLOAT_EQ(ns::dynamicCast<ns::Number>(dictionary->objectForKey("float"))->floatValue(), 0.1f);
}

// The writer must recognise a repeated object by identity, not by equal contents. Items 0 and 2
// are one object and must decode to one pointer, while item 1 has the same text but must remain
// separate.
TEST_P(ArchiverRoundTrip, AnObjectArchivedTwiceIsReadBackAsOneObject) {
    auto shared = ns::make<ns::MutableString>("shared");
    auto array = ns::make<ns::MutableArray>();
    array->addObject(shared.get());
    array->addObject(ns::String::with("shared")); // equal but distinct: stays distinct
    array->addObject(shared.get());
    auto back = ns::dynamicCast<ns::Array>(roundTrip(array.get(), GetParam()));
    ASSERT_EQ(back->count(), 3u);
    EXPECT_EQ(back->objectAtIndex(0), back->objectAtIndex(2));
    EXPECT_NE(back->objectAtIndex(0), back->objectAtIndex(1));
}

TEST_P(ArchiverRoundTrip, CustomClassesArchiveWithTheirVersions) {
    registerTestClasses();
    auto keyword = ns::make<TSKeyword>();
    keyword->key = 42;
    keyword->name = Ref<ns::Object>(ns::String::with("Favourite"));
    // The highest and lowest bits are both set, so a lost sign bit or a narrowed value would show.
    keyword->flags = 0x80000001u;
    auto list = ns::make<ns::MutableArray>();
    list->addObject(keyword.get());
    list->addObject(TSSharedOperation::shared());
    list->addObject(keyword.get());

    auto back = ns::dynamicCast<ns::Array>(roundTrip(list.get(), GetParam()));
    ASSERT_EQ(back->count(), 3u);
    auto* decoded = ns::dynamicCast<TSKeyword>(back->objectAtIndex(0));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->decodedVersion, 3);
    EXPECT_EQ(decoded->key, 42);
    EXPECT_TRUE(decoded->name->isEqual(ns::String::with("Favourite")));
    EXPECT_EQ(decoded->flags, 0x80000001u);
    // Compared by pointer: decoding must yield the one shared instance, not a second copy of it.
    EXPECT_EQ(back->objectAtIndex(1), TSSharedOperation::shared());
    // The keyword was listed twice, so the third item has to be the object already decoded as the
    // first.
    EXPECT_EQ(back->objectAtIndex(2), decoded);
}

INSTANTIATE_TEST_SUITE_P(BothByteOrders, ArchiverRoundTrip,
                         ::testing::Values(ByteOrder::LittleEndian, ByteOrder::BigEndian));

// Restores a class version changed by a test.
class VersionScope {
public:
    // The initialisers run before the body, so saved_ holds the old version by the time the new
    // one is set. The destructor restores it even when archiving raises, and copying is forbidden
    // because a copy would restore it a second time.
    VersionScope(ns::Class* cls, int version) : cls_(cls), saved_(cls->version()) { cls->setVersion(version); }
    ~VersionScope() { cls_->setVersion(saved_); }
    VersionScope(const VersionScope&) = delete;
    VersionScope& operator=(const VersionScope&) = delete;

private:
    ns::Class* cls_;
    int saved_;
};

// The same object is archived once as version 2 and once as version 4. Both scopes end before
// anything is decoded, so the class is back at its own version, and the versions reported by the
// decoded objects can only have come from the archives.
TEST(Archiver, ReadersFollowTheVersionRecordedInTheArchive) {
    registerTestClasses();
    auto keyword = ns::make<TSKeyword>();
    keyword->key = 7;
    keyword->flags = 9;
    keyword->weight = 0.5;
    Ref<ns::Data> older, newer;
    {
        VersionScope scope(TSKeyword::classObject(), 2);
        older = ns::Archiver::archivedDataWithRootObject(keyword.get());
    }
    {
        VersionScope scope(TSKeyword::classObject(), 4);
        // An archiver of its own is used here because a second object has to follow the keyword in
        // the same stream.
        auto archiver = ns::make<ns::Archiver>();
        archiver->encodeRootObject(keyword.get());
        archiver->encodeObject(ns::String::with("after"));
        newer = archiver->archiverData();
    }

    auto fromOlder = ns::dynamicCast<TSKeyword>(ns::Unarchiver::unarchiveObjectWithData(older.get()));
    EXPECT_EQ(fromOlder->decodedVersion, 2);
    EXPECT_EQ(fromOlder->flags, 0u); // version 2 had no flags

    // A newer writer's extra value is passed over; what follows still reads.
    auto unarchiver = ns::Unarchiver::initForReadingWithData(newer.get());
    // One unarchiver reads both objects in the order they were written; if it stopped short inside
    // the keyword, the string after it would not decode.
    auto fromNewer = ns::dynamicCast<TSKeyword>(unarchiver->decodeObject());
    EXPECT_EQ(fromNewer->decodedVersion, 4);
    EXPECT_EQ(fromNewer->flags, 9u);
    EXPECT_TRUE(unarchiver->decodeObject()->isEqual(ns::String::with("after")));
    EXPECT_TRUE(unarchiver->isAtEnd());
}

// Texts are preceded by their length: 08 before each of the eight-letter class names, 01 before
// the one-character type groups 40 ("@") and 2b ("+"), and 02 before "Hi". The 01 after NSString
// and the 00 after NSObject are the class versions, and 85 closes the class chain.
TEST(Archiver, WritesTheBytesThePlatformWrote) {
    // A string as the platform archived it: header, group "@", the new object
    // with its class chain NSString v1 -> NSObject v0, group "+" and its text, end of object.
    const Bytes expected = Bytes()
                               .header(true)
                               .hex("84 01 40 84 84 84 08")
                               .text("NSString")
                               .hex("01 84 84 08")
                               .text("NSObject")
                               .hex("00 85 84 01 2b 02")
                               .text("Hi")
                               .hex("86");
    auto data = ns::Archiver::archivedDataWithRootObject(ns::String::with("Hi"));
    EXPECT_EQ(std::vector<std::uint8_t>(data->span().begin(), data->span().end()), expected.bytes());
}

TEST(Archiver, TypedValuesRoundTripInGroupsAndAlone) {
    // Each integer needs the full width of its type: -100000 does not fit in 16 bits, 3000000000
    // does not fit in a signed 32-bit integer, and -300 does not fit in 8 bits.
    const std::int32_t i = -100000;
    const std::uint32_t u = 3000000000u;
    const std::int8_t c = -5;
    const std::int16_t s = -300;
    const float f = 2.75f;
    // One third has no finite binary form, so the exact comparison below fails if even the last
    // bit is lost.
    const double d = 1.0 / 3;
    const std::string cString = "type";
    const std::uint8_t bytes[4] = {0x86, 0, 0x85, 0x7f};
    const std::int32_t pair[2] = {1, 238}; // 238 is the first reference number that needs two bytes
    Ref<ns::Object> object = ns::String::with("object");

    auto archiver = ns::make<ns::Archiver>(ByteOrder::BigEndian);
    archiver->encodeValueOfObjCType("i", &i);
    archiver->encodeValueOfObjCType("I", &u);
    archiver->encodeValueOfObjCType("c", &c);
    archiver->encodeValueOfObjCType("s", &s);
    archiver->encodeValueOfObjCType("f", &f);
    archiver->encodeValueOfObjCType("d", &d);
    archiver->encodeValueOfObjCType("*", &cString);
    // The same text is written again on purpose: a repeat must read back as well as the first
    // occurrence.
    archiver->encodeValueOfObjCType("*", &cString);
    archiver->encodeValueOfObjCType("[4c]", bytes);
    // Here three values share one call and one type string; the next line writes the same pair as
    // an array, so both ways of writing 238 are covered.
    archiver->encodeValuesOfObjCTypes("ii@", {&pair[0], &pair[1], &object});
    archiver->encodeValueOfObjCType("[2i]", pair);

    // From here on the calls must mirror the writing calls in order and type, as each one
    // continues where the last stopped.
    auto unarchiver = ns::Unarchiver::initForReadingWithData(archiver->archiverData().get());
    EXPECT_EQ(unarchiver->byteOrder(), ByteOrder::BigEndian);
    std::int32_t i2 = 0, pair2[2] = {}, pair3[2] = {};
    std::uint32_t u2 = 0;
    std::int8_t c2 = 0;
    std::int16_t s2 = 0;
    float f2 = 0;
    double d2 = 0;
    std::string cString2, cString3;
    std::uint8_t bytes2[4] = {};
    Ref<ns::Object> object2;
    unarchiver->decodeValueOfObjCType("i", &i2);
    unarchiver->decodeValueOfObjCType("I", &u2);
    unarchiver->decodeValueOfObjCType("c", &c2);
    unarchiver->decodeValueOfObjCType("s", &s2);
    unarchiver->decodeValueOfObjCType("f", &f2);
    unarchiver->decodeValueOfObjCType("d", &d2);
    unarchiver->decodeValueOfObjCType("*", &cString2);
    unarchiver->decodeValueOfObjCType("*", &cString3);
    unarchiver->decodeValueOfObjCType("[4c]", bytes2);
    unarchiver->decodeValuesOfObjCTypes("ii@", {&pair2[0], &pair2[1], &object2});
    unarchiver->decodeValueOfObjCType("[2i]", pair3);
    EXPECT_EQ(i2, i);
    EXPECT_EQ(u2, u);
    EXPECT_EQ(c2, c);
    EXPECT_EQ(s2, s);
    EXPECT_EQ(f2, f);
    EXPECT_EQ(d2, d);
    EXPECT_EQ(cString2, "type");
    EXPECT_EQ(cString3, "type");
    EXPECT_EQ(0, std::memcmp(bytes2, bytes, 4));
    EXPECT_EQ(pair2[0], 1);
    EXPECT_EQ(pair2[1], 238);
    EXPECT_EQ(pair3[1], 238);
    EXPECT_TRUE(object2->isEqual(object.get()));
    // Nothing may be left over, which would mean that some value was read shorter than it was
    // written.
    EXPECT_TRUE(unarchiver->isAtEnd());
}

TEST(Archiver, VersionForClassNameAnswersTheCurrentVersion) {
    registerTestClasses();
    auto archiver = ns::make<ns::Archiver>();
    EXPECT_EQ(archiver->versionForClassName("TSKeyword"), 3);
    EXPECT_EQ(archiver->versionForClassName("NSString"), 1);
    // The largest 32-bit signed integer is the answer for a name that belongs to no class.
    EXPECT_EQ(archiver->versionForClassName("NoSuchClass"), 2147483647);
}

TEST(Archiver, RefusesWhatItCannotWrite) {
    auto archiver = ns::make<ns::Archiver>();
    const int value = 1;
    // A call that returns normally is recorded as a failure, and one that raises must raise under
    // the expected name; the test then goes on to the next call.
    const auto expectRaise = [](auto&& call, const char* name) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), name) << e.reason();
        }
    };
    // This call takes exactly one type it can write: a structure, two types in one string and a
    // pointer are each refused.
    expectRaise([&] { archiver->encodeValueOfObjCType("{_NSPoint=ff}", &value); }, ns::NSInvalidArgumentException);
    expectRaise([&] { archiver->encodeValueOfObjCType("ii", &value); }, ns::NSInvalidArgumentException);
    expectRaise([&] { archiver->encodeValueOfObjCType("^i", &value); }, ns::NSInvalidArgumentException);
    expectRaise([&] { archiver->encodeObject(ns::make<ns::Object>().get()); }, ns::NSInvalidArgumentException);
    // The largest unsigned 64-bit value exceeds what a signed 64-bit integer can hold. The type is
    // a valid one, and this refusal has a different exception name from those above.
    expectRaise([&] { archiver->encodeObject(ns::Number::withUnsigned(UINT64_MAX).get()); },
                ns::NSInvalidArchiveOperationException);
}

// Objects and classes met twice, so that the independent reader checks the numbering of the object table.
Ref<ns::Array> referencesSample() {
    // The name object is reached three times, through both keywords and as a list item, and the
    // first keyword is listed twice, so the archive holds references to objects nested at
    // different depths.
    registerTestClasses();
    auto keyword = ns::make<TSKeyword>();
    keyword->key = 300;
    keyword->name = Ref<ns::Object>(ns::make<ns::MutableString>("name"));
    keyword->flags = 70000;
    auto other = ns::make<TSKeyword>();
    other->key = -1;
    other->name = keyword->name;
    auto list = ns::make<ns::MutableArray>();
    // The element type is spelled out because the pointers have different static types, from which
    // a braced list could not deduce one.
    for (ns::Object* item : std::initializer_list<ns::Object*>{keyword.get(), other.get(), keyword->name.get(), keyword.get()})
        list->addObject(item);
    return list;
}

// The archives that tests/tools/typedstream_crosscheck.mjs reads with an independent
// reader. Set QUIVERA_WRITE_TYPEDSTREAM_FIXTURES=1 to write them afresh after a deliberate change.
TEST(ArchiverFixtures, WritesTheCrossCheckedArchivesByteForByte) {
    const char* source = std::getenv("QUIVERA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    struct Fixture {
        const char* name;
        Ref<ns::Object> root;
        ByteOrder order;
    };
    // Each name is also the file name of the stored archive, without its extension.
    const Fixture fixtures[] = {
        {"values-le", sampleValues(), ByteOrder::LittleEndian},
        {"values-be", sampleValues(), ByteOrder::BigEndian},
        {"references-le", referencesSample(), ByteOrder::LittleEndian},
    };
    for (const Fixture& fixture : fixtures) {
        const std::string path = std::string(source) + "/tests/fixtures/typedstream/" + fixture.name + ".typedstream";
        auto data = ns::Archiver::archivedDataWithRootObject(fixture.root.get(), fixture.order);
        // Only the presence of the variable counts, not its value. The file is then written just
        // before it is compared, so such a run does not check against the earlier bytes. The
        // temporary stream closes at the end of the statement, before the file is opened for
        // reading.
        if (std::getenv("QUIVERA_WRITE_TYPEDSTREAM_FIXTURES")) {
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data->bytes()),
                                                        static_cast<std::streamsize>(data->length()));
        }
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << path;
        // The empty braces stand for the end-of-stream iterator, so the whole file is read.
        const std::vector<std::uint8_t> stored{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(stored, std::vector<std::uint8_t>(data->span().begin(), data->span().end())) << path;
    }
}

} // namespace
