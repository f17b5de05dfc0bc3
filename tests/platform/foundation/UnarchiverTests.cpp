/*
 * Feeds hand-written typedstream bytes to the unarchiver and checks the values, the read position
 * and the exceptions that come out. The fixtures are built with the Bytes helper, where groups
 * name a type and then hold its values, and later bytes refer back to earlier strings and objects
 * by number. Well-formed archives are read group by group in the order they were written; damaged,
 * truncated or foreign data must end in an ns::Exception or a null result. Inserting a string or
 * object into a fixture shifts the numbers of the references after it.
 */
#include "TypedstreamTestSupport.h"

#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"
#include "foundation/archives/Unarchiver.h"

#include <gtest/gtest.h>

namespace {

using ns::Ref;
using namespace typedstream_test;

// A big-endian archive made by hand: the integer 300, a dictionary
// {"a": 3.5, "b": <the key "a" again>}, the integer 65536.
Bytes bigEndianFixture() {
    // In these bytes 84 starts something new, 85 stands for nil or the end of a class chain, and
    // 86 ends an object. 81, 82 and 83 announce a two-byte integer, a four-byte integer and a
    // floating value. From 92 upwards a byte is a back reference, counted from 0: 92 is entry 0
    // and 95 is entry 3. Shared strings are numbered apart from objects and classes, so the same
    // byte can mean string 1 or object 1 depending on where it stands.
    return Bytes()
        .header(false)
        .hex("84 01 69  81 01 2c")                                   // group "i" (string 0): 300 as int16
        .hex("84 01 40  84")                                         // group "@" (string 1): new object 0
        .hex("84 84 0c").text("NSDictionary").hex("00")              // class 1, name string 2, version 0
        .hex("84 84 08").text("NSObject").hex("00 85")               // class 2, name string 3; root
        .hex("92 02")                                                // group "i": two entries
        .hex("93 84 84 84 08").text("NSString").hex("01 94")         // key: object 3, class 4 (string 4) -> class 2
        .hex("84 01 2b 01").text("a").hex("86")                      // group "+" (string 5): "a"
        .hex("93 84 84 84 08").text("NSNumber").hex("00")            // value: object 5, class 6 (string 6)
        .hex("84 84 07").text("NSValue").hex("00 94")                // class 7 (string 7) -> class 2
        .hex("84 01 2a 84 84 01 64")                                 // group "*" (string 8): C string 8, "d" (string 9)
        .hex("9b 83 40 0c 00 00 00 00 00 00 86")                     // group "d": 3.5
        .hex("93 84 96 97 01").text("b").hex("86")                   // key: object 9 of class 4: "b"
        .hex("93 95")                                                // value: object 3 again
        .hex("86")                                                   // end of the dictionary
        .hex("92 82 00 01 00 00");                                   // group "i": 65536 as int32
}

TEST(Unarchiver, ReadsAHandMadeBigEndianArchiveAndReportsItsReadPosition) {
    const Bytes fixture = bigEndianFixture();
    // The data object is a temporary that goes away with this statement, so the unarchiver must
    // keep its own hold on the bytes for the reads below.
    auto unarchiver = ns::Unarchiver::initForReadingWithData(fixture.data().get());
    EXPECT_EQ(unarchiver->byteOrder(), ns::typedstream::ByteOrder::BigEndian);
    // The header's 81 03 e8 is the two-byte integer 0x03e8, which is 1000.
    EXPECT_EQ(unarchiver->systemVersion(), 1000);
    // The header takes 16 bytes: the version byte, the length byte, eleven characters and a
    // three-byte integer.
    EXPECT_EQ(unarchiver->cursor(), 16u);
    // The largest int stands for a class the archive has not mentioned so far; after the
    // dictionary is read, the same question gives 1.
    EXPECT_EQ(unarchiver->versionForClassName("NSString"), 2147483647);

    std::int32_t version = 0;
    unarchiver->decodeValueOfObjCType("i", &version);
    EXPECT_EQ(version, 300);
    // Three bytes of type and three of value (81 01 2c, 0x012c = 300) move the position from 16 to
    // 22.
    EXPECT_EQ(unarchiver->cursor(), 22u);

    auto dictionary = ns::dynamicCast<ns::Dictionary>(unarchiver->decodeObject());
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->className(), "NSDictionary");
    ASSERT_EQ(dictionary->count(), 2u);
    EXPECT_EQ(ns::dynamicCast<ns::Number>(dictionary->objectForKey("a"))->doubleValue(), 3.5);
    EXPECT_EQ(dictionary->objectForKey("b"), dictionary->entries()[0].first.get()); // the same object, not a copy
    // The last group, 92 82 00 01 00 00, takes six bytes and is still unread.
    EXPECT_EQ(unarchiver->cursor(), fixture.size() - 6);
    EXPECT_EQ(unarchiver->versionForClassName("NSString"), 1);
    // NSValue was never asked for by name; its version is known because it was read as the
    // superclass of NSNumber.
    EXPECT_EQ(unarchiver->versionForClassName("NSValue"), 0);

    unarchiver->decodeValueOfObjCType("i", &version);
    EXPECT_EQ(version, 65536);
    EXPECT_EQ(unarchiver->cursor(), fixture.size());
    EXPECT_TRUE(unarchiver->isAtEnd());
}

// A little-endian archive inside other bytes, as an embedded archive of a
// library file: the library version, then objects until the range ends.
TEST(Unarchiver, ReadsAByteRangeAndStopsAtItsEnd) {
    // Strings and objects count separately here too: in the last pair 93 is string 1, "@", while
    // 92 is object 0, the "Hi" already read.
    const Bytes archive = Bytes()
                              .header(true)
                              .hex("84 01 69 14")                                   // group "i": 20
                              .hex("84 01 40 84 84 84 08").text("NSString").hex("01")
                              .hex("84 84 08").text("NSObject").hex("00 85")
                              .hex("84 01 2b 02").text("Hi").hex("86")              // "Hi" (object 0)
                              .hex("93 92");                                        // group "@": object 0 again
    // Five bytes precede the archive and eight follow it, so reading has to start at offset 5 and
    // stop by the given length.
    const Bytes whole = Bytes().text("junk!").append(archive).text("dbVS").hex("00 00 00 04");
    auto data = whole.data();

    // Without an offset the check looks at "junk!", which is no header, and gives null where
    // opening would raise.
    EXPECT_EQ(ns::Unarchiver::unarchiverIfTypedstream(data.get()), nullptr);
    auto unarchiver = ns::Unarchiver::unarchiverIfTypedstream(data.get(), 5, archive.size());
    ASSERT_TRUE(unarchiver);
    // The position counts from the start of the whole data, not from the start of the range.
    EXPECT_EQ(unarchiver->cursor(), 5u + 16u);
    std::int32_t version = 0;
    unarchiver->decodeValueOfObjCType("i", &version);
    EXPECT_EQ(version, 20);
    std::vector<Ref<ns::Object>> objects;
    while (unarchiver->cursor() < 5 + archive.size()) objects.push_back(unarchiver->decodeObject());
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(objects[0]->isEqual(ns::String::with("Hi")));
    // The second entry is a back reference, so it must give the very same object, not an equal
    // one.
    EXPECT_EQ(objects[0], objects[1]);
    EXPECT_TRUE(unarchiver->isAtEnd());
    EXPECT_THROW(unarchiver->decodeObject(), ns::Exception); // the bytes after the range are not the archive's
}

TEST(Unarchiver, DecodesCustomClassesWithTheArchivedVersionAndSubstitutedNames) {
    // The classes must be known to the runtime before the archive names them, or decoding ends in
    // "class not loaded".
    registerTestClasses();
    // The archive says version 2 of OldKeyword, so it holds just the integer and a nil name (85),
    // with no flags before the closing 86.
    const Bytes archive = Bytes()
                              .header(true)
                              .hex("84 01 40 84 84 84 0a").text("OldKeyword").hex("02")
                              .hex("84 84 08").text("NSObject").hex("00 85")
                              .hex("84 01 69 07  84 01 40 85  86");                 // key 7, no name
    auto unarchiver = ns::Unarchiver::initForReadingWithData(archive.data().get());
    // This must come before the object is decoded, since the class is looked up while the object
    // is read.
    unarchiver->decodeClassNameAsClassName("OldKeyword", "TSKeyword");
    auto keyword = ns::dynamicCast<TSKeyword>(unarchiver->decodeObject());
    ASSERT_TRUE(keyword);
    // TSKeyword asks for the version under its own name and still gets that of OldKeyword. Were it
    // given 3, it would try to read flags that the archive does not hold.
    EXPECT_EQ(keyword->decodedVersion, 2); // not the class's current 3, so no flags are read
    EXPECT_EQ(keyword->key, 7);
    EXPECT_FALSE(keyword->name);
    EXPECT_EQ(unarchiver->versionForClassName("OldKeyword"), 2);

    // Without the substitution the class is unknown.
    try {
        // This call opens the data afresh, so the name mapping set on the other unarchiver does
        // not apply.
        ns::Unarchiver::unarchiveObjectWithData(archive.data().get());
        FAIL() << "no exception";
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.name(), "NSArchiverArchiveInconsistency");
        EXPECT_EQ(e.reason(), "*** class error for 'OldKeyword': class not loaded");
    }
}

TEST(Unarchiver, DataThatIsNoTypedstreamIsRecognisedWithoutRaisingOrRaisesWhenOpened) {
    // Each case breaks the header differently: nothing at all, another format, a wrong version
    // byte, a name of ten characters, a wrong last letter, and a length of eleven with only nine
    // characters behind it.
    const Bytes cases[] = {
        Bytes(),
        Bytes().text("bplist00\xd1\x01\x02"),
        Bytes().hex("03 0b").text("streamtyped").hex("81 e8 03"), // an older streamer version
        Bytes().hex("04 0a").text("streamtype").hex("81 e8 03"),
        Bytes().hex("04 0b").text("typedstreaX"),
        Bytes().hex("04 0b").text("streamtyp"),
    };
    for (const Bytes& bytes : cases) {
        auto data = bytes.data();
        EXPECT_FALSE(ns::Unarchiver::isTypedstream(data->span()));
        // Code that only wants to know whether bytes are an archive gets null here, while opening
        // the same bytes directly raises.
        EXPECT_EQ(ns::Unarchiver::unarchiverIfTypedstream(data.get()), nullptr);
        try {
            ns::Unarchiver::initForReadingWithData(data.get());
            ADD_FAILURE() << "opened " << data->description();
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), ns::NSInconsistentArchiveException);
        }
    }
    // Null data is tolerated by the one-call form but not by the opening one.
    EXPECT_EQ(ns::Unarchiver::unarchiveObjectWithData(nullptr), nullptr);
    EXPECT_THROW(ns::Unarchiver::initForReadingWithData(nullptr), ns::Exception);
    // Offset 10 lies beyond the end of the empty data; that too gives null.
    EXPECT_EQ(ns::Unarchiver::unarchiverIfTypedstream(ns::make<ns::Data>().get(), 10), nullptr);
}

// Reads everything the archive holds: the three groups of the big-endian fixture.
void readBigEndianFixture(ns::Data* data) {
    // The order must match the fixture: integer, object, integer. The last read matters to the
    // truncation test, because a prefix that cuts only the final integer fails nowhere else.
    auto unarchiver = ns::Unarchiver::initForReadingWithData(data);
    std::int32_t value = 0;
    unarchiver->decodeValueOfObjCType("i", &value);
    unarchiver->decodeObject();
    unarchiver->decodeValueOfObjCType("i", &value);
}

TEST(Unarchiver, EveryTruncationOfAnArchiveRaisesCleanly) {
    // The vector is copied because bytes() returns a reference into a temporary that dies with
    // this statement.
    const std::vector<std::uint8_t> whole = bigEndianFixture().bytes();
    // Lengths run from 0 to one byte short of the whole, so the cut falls once at each position:
    // in the header, inside strings, and inside numbers.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        auto data = ns::make<ns::Data>(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        try {
            readBigEndianFixture(data.get());
            ADD_FAILURE() << "read " << length << " bytes without complaint";
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), ns::NSInconsistentArchiveException) << length << ": " << e.reason();
        }
    }
    // The control: the full bytes must pass, or the failures above would prove nothing.
    EXPECT_NO_THROW(readBigEndianFixture(ns::make<ns::Data>(whole).get()));
}

TEST(Unarchiver, DamagedArchivesRaiseNamingTheFault) {
    registerTestClasses();
    // Leaves the archive just before the element count. By then the strings are 0 "@", 1
    // "NSArray", 2 "NSObject" and 3 "i", and the objects are 0 the array, 1 its class and 2 the
    // root class. "01 92 92" therefore means one element, type "@", object 0: the array itself.
    const auto arrayOf = [](const char* countBytes) {
        return Bytes().header(true).hex("84 01 40 84 84 84 07").text("NSArray").hex("00 84 84 08").text("NSObject").hex(
            "00 85 84 01 69").hex(countBytes);
    };
    // A string followed by values that its reader leaves, which are then passed over.
    const auto stringWith = [](const char* extraBytes, const char* extraText = "") {
        // The extra text goes in before the extra hex. Text passes through a const char*, which
        // ends at the first zero byte, so zeros have to be given as hex.
        return Bytes().header(true).hex("84 01 40 84 84 84 08").text("NSString").hex("01 84 84 08").text("NSObject").hex(
            "00 85 84 01 2b 01").text("x").text(extraText).hex(extraBytes);
    };
    Bytes deep = arrayOf("01 92");
    // Here 84 opens an object, 93 is class 1, 95 is string 3 ("i"), 01 is the count and 92 is
    // string 0 ("@"), so the next round becomes the element. Nothing closes the arrays; the depth
    // limit must strike before the bytes run out.
    for (int i = 0; i < 400; ++i) deep.hex("84 93 95 01 92"); // a new array of class 1 holding one element

    struct Case {
        const char* what;
        Bytes bytes;
        const char* reasonPart;
    };
    // Numbers in the expected texts can be traced: 95 is reference 3, the bytes 40 42 0f 00 read
    // little-endian are 0x000f4240 = 1000000, and ff is the signed byte -1. The counts must be
    // refused by comparing them with the archive, before room is made for the elements.
    const Case cases[] = {
        {"a string longer than the archive", Bytes().header(true).hex("84 01 40 84 84 84 7f").text("NSStr"), "ends too early"},
        {"a reference to no object", Bytes().header(true).hex("84 01 40 95"), "reference (3) to no entry"},
        {"a reference to no shared string", Bytes().header(true).hex("92"), "shared string reference (0) to no entry"},
        {"an element count beyond the archive", arrayOf("82 40 42 0f 00"), "count (1000000) beyond the archive"},
        {"a negative element count", arrayOf("ff"), "count (-1) beyond the archive"},
        {"an array that holds itself", arrayOf("01 92 92"), "whose reading has not finished"},
        {"a nil element", arrayOf("01 92 85"), "a nil element"},
        {"objects nested without end", deep, "nested too deeply"},
        {"an unknown class", Bytes().header(true).hex("84 01 40 84 84 84 04").text("Nope").hex("00 85 86"), "class not loaded"},
        {"an object without a class", Bytes().header(true).hex("84 01 40 84 85 86"), "without a class"},
        {"a class reference to an object", Bytes().header(true).hex("84 01 40 84 92 86"), "reference to something else"},
        {"a byte array longer than the archive", stringWith("00 86", "\x84\x0b[99999999c]"), "longer than the archive"},
        {"a broken type encoding", stringWith("00 86", "\x84\x04{ab="), "unterminated structure"},
        {"a tag where an integer belongs", Bytes().header(true).hex("84 01 40 84 84 84 01").text("X").hex("84"), "where an integer was expected"},
        {"an end-of-object mark outside any object", Bytes().header(true).hex("86"), "outside any object"},
        {"a value of another type than asked for", Bytes().header(true).hex("84 01 66 01"), "holds \"f\" where \"@\" was asked for"},
        {"an object whose values end early", Bytes().header(true).hex("84 01 40 84 84 84 08").text("NSString").hex("01 85 86"), "no more values in the object"},
        {"an NSValue of an unknown structure", Bytes().header(true).hex("84 01 40 84 84 84 07").text("NSValue").hex("00 85")
             .hex("84 01 2a 84 84 05").text("{X=i}").hex("95 05 86"), "unknown type"},
        {"an empty archive body", Bytes().header(true), "no more values in the archive"},
    };
    // Two billion values of no bytes at all are passed over at once.
    EXPECT_TRUE(ns::Unarchiver::unarchiveObjectWithData(stringWith("86", "\x84\x0d[2147483647!]").data().get())
                    ->isEqual(ns::String::with("x")));
    for (const Case& c : cases) {
        try {
            ns::Unarchiver::unarchiveObjectWithData(c.bytes.data().get());
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), ns::NSInconsistentArchiveException) << c.what;
            // All cases share one exception name, so the reason text is what shows that the
            // intended check fired.
            EXPECT_NE(e.reason().find(c.reasonPart), std::string::npos) << c.what << ": " << e.reason();
        }
    }
}

TEST(Unarchiver, RefusesTypesItCannotFill) {
    // The archived type equals the requested one, so the refusal is not a mismatch; the length
    // byte 0d is the 13 characters of the encoding.
    const Bytes archive = Bytes().header(true).hex("84 0d").text("{_NSPoint=ff}").hex("01 02");
    auto unarchiver = ns::Unarchiver::initForReadingWithData(archive.data().get());
    float point[2] = {};
    try {
        unarchiver->decodeValueOfObjCType("{_NSPoint=ff}", point);
        FAIL() << "no exception";
    } catch (const ns::Exception& e) {
        // The request is at fault here, not the data, hence another exception name than for
        // damaged archives.
        EXPECT_EQ(e.name(), ns::NSInvalidArgumentException);
    }
}

} // namespace
