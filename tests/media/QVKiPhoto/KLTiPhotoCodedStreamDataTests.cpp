/*
 * Checks the reader of the coded stream, in which a field is a four-byte code, a four-byte size
 * and a big-endian value. A caller reads the code first and then calls the typed read that fits,
 * which checks the size before taking the value. The streams are built in memory by CodedWriter,
 * and bad sizes must raise exceptions instead of reading beyond the data.
 */
#include "QVKiPhoto/KLTiPhotoCodedStreamData.h"
#include "foundation/archives/Archiver.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"
#include "tools/iphoto_fixtures.h"

#include <gtest/gtest.h>

using namespace iphoto_fixtures;

namespace {
ns::Ref<KLTiPhotoCodedStreamData> streamOver(const Bytes& bytes) {
    return ns::make<KLTiPhotoCodedStreamData>(ns::Data::with(bytes).get());
}

// Turns a raised exception into "name: reason" so that tests can compare text. A read that
// succeeds gives "no exception", which matches none of the expectations.
std::string raisedReason(const std::function<void()>& read) {
    try {
        read();
    } catch (const ns::Exception& e) {
        return e.name() + ": " + e.reason();
    }
    return "no exception";
}
} // namespace

TEST(KLTiPhotoCodedStreamData, ReadsEveryTypedValueBigEndian) {
    CodedWriter w;
    w.intField("dbVS", 60).shortField("idRK", -2).longLongField("idFS", 1LL << 40).floatField("idRO", 90.5f)
        .doubleField("idDT", 1234.25).sizeField("idIS", 640, 480).intArrayField("idKS", {7, -1});
    auto stream = streamOver(w.bytes());
    // The code is its four letters as one big-endian number: 'd' 64, 'b' 62, 'V' 56, 'S' 53 in
    // hexadecimal.
    EXPECT_EQ(stream->readCode(), 0x64625653u);
    EXPECT_EQ(stream->readCodedInt(), 60);
    stream->readCode();
    // The negative value shows that the sign survives the two-byte read.
    EXPECT_EQ(stream->readCodedShort(), -2);
    stream->readCode();
    // 1 << 40 does not fit in 32 bits, so losing the upper half would show.
    EXPECT_EQ(stream->readCodedLongLong(), 1LL << 40);
    stream->readCode();
    EXPECT_EQ(stream->readCodedFloat(), 90.5f);
    stream->readCode();
    EXPECT_EQ(stream->readCodedDouble(), 1234.25);
    stream->readCode();
    EXPECT_EQ(stream->readCodedNSSize(), (ns::Size{640, 480}));
    stream->readCode();
    auto keys = stream->readCodedIntArray();
    ASSERT_EQ(keys->count(), 2u);
    EXPECT_EQ(ns::dynamicCast<ns::Number>(keys->objectAtIndex(1))->intValue(), -1);
    EXPECT_TRUE(stream->isAtEnd());
}

TEST(KLTiPhotoCodedStreamData, WrongSizeRaisesWithTheSizeAndOperation) {
    CodedWriter w;
    w.intField("idRK", 5);
    auto stream = streamOver(w.bytes());
    stream->readCode();
    // The field holds four bytes where a short needs two. The message gives the size that was
    // found, not the one wanted.
    EXPECT_EQ(raisedReason([&] { stream->readCodedShort(); }),
              "NSInternalInconsistencyException: Unexpected datasize 4 during readCodedShort");
}

// Without a mark the text is big-endian. Either mark, FF FE or FE FF, switches to little-endian,
// and the mark stays in the text: FE FF followed by 78 00 reads as U+FFFE and 'x'.
TEST(KLTiPhotoCodedStreamData, Utf16TextFollowsTheByteOrderRule) {
    struct Case {
        Bytes value;
        std::u16string expected;
    } cases[] = {
        {{0x00, 'a', 0x00, 'b', 0x00, 'c'}, u"abc"},
        {{0xff, 0xfe, 'x', 0x00, 'y', 0x00, 'z', 0x00}, u"\xfeffxyz"},
        {{0xfe, 0xff, 'x', 0x00}, u"\xfffex"},
        {{}, u""},
    };
    for (const Case& c : cases) {
        CodedWriter w;
        w.field("idCP", c.value);
        auto stream = streamOver(w.bytes());
        stream->readCode();
        EXPECT_EQ(ns::utf16FromUtf8(stream->readCodedUTF16String()), c.expected);
    }
}

TEST(KLTiPhotoCodedStreamData, ShortCountedTextAndRawData) {
    CodedWriter w;
    // The short form has no code and only a two-byte count, which is in bytes: "hi" is two units,
    // so 4.
    w.u16(4).raw(utf16BigEndian("hi")).field("idUD", {1, 2, 3});
    auto stream = streamOver(w.bytes());
    EXPECT_EQ(stream->readCodedUTF16StringShort(), "hi");
    stream->readCode();
    auto data = stream->readCodedData();
    EXPECT_EQ(data->length(), 3u);
}

TEST(KLTiPhotoCodedStreamData, TruncatedOrNegativeSizesRaiseInsteadOfReadingPast) {
    CodedWriter text;
    text.field("idCP", utf16BigEndian("abcd"));
    // The size field still says 8, but only 5 bytes of text remain.
    Bytes cut(text.bytes().begin(), text.bytes().end() - 3);
    auto stream = streamOver(cut);
    stream->readCode();
    // Finding the name at position 0 is a starts-with test, so the rest of the reason may vary.
    EXPECT_EQ(raisedReason([&] { stream->readCodedUTF16String(); }).rfind("NSRangeException", 0), 0u);

    CodedWriter negative;
    // The size is signed: 0xfffffff0 is -16 and is refused as a size before the remaining length
    // matters.
    negative.u32(code("idUD")).u32(0xfffffff0);
    stream = streamOver(negative.bytes());
    stream->readCode();
    EXPECT_EQ(raisedReason([&] { stream->readCodedData(); }),
              "NSInternalInconsistencyException: Unexpected datasize -16 during readCodedData");

    CodedWriter huge;
    // Positive and a multiple of four, so it passes as an array size. It must fail for lack of
    // data.
    huge.u32(code("idKS")).u32(0x7ffffff0);
    stream = streamOver(huge.bytes());
    stream->readCode();
    EXPECT_EQ(raisedReason([&] { stream->readCodedIntArray(); }).rfind("NSRangeException", 0), 0u);
}

TEST(KLTiPhotoCodedStreamData, EmbeddedArchiveGivesItsFirstObjectAndLeavesThePositionAtItsStart) {
    auto archive = ns::Archiver::archivedDataWithRootObject(ns::Number::withInt(42).get());
    CodedWriter w;
    w.field("dbKW", Bytes(archive->span().begin(), archive->span().end())).intField("dbCT", 1);
    auto stream = streamOver(w.bytes());
    stream->readCode();
    auto object = stream->readCodedArchive();
    EXPECT_EQ(ns::dynamicCast<ns::Number>(object.get())->intValue(), 42);
    // Only the code and the size, four bytes each, have been passed. A caller that wants the
    // following field has to step over the archive itself.
    EXPECT_EQ(stream->offset(), 8u);
}

TEST(KLTiPhotoCodedStreamData, PeekAndDescription) {
    CodedWriter w;
    w.u32(7).u32(8);
    auto stream = streamOver(w.bytes());
    EXPECT_EQ(stream->peekInt(), 7);
    EXPECT_EQ(stream->offset(), 0u);
    stream->readInt();
    // One of the two integers has been read, leaving 4 of the 8 bytes. The earlier peek moved
    // nothing.
    EXPECT_EQ(stream->description(), "8 bytes offset = 4 remaining = 4");
}
