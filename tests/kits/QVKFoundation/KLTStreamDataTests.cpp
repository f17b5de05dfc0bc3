#include "QVKFoundation/KLTStreamData.h"
#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

namespace {

ns::Ref<ns::Data> bytes(std::initializer_list<std::uint8_t> list) { return ns::make<ns::Data>(std::vector<std::uint8_t>(list)); }

TEST(KLTStreamData, ReadsInTheByteOrderOfTheSwapMode) {
    auto data = bytes({0x64, 0x62, 0x56, 0x53, 0x00, 0x01, 0x3F, 0x80, 0x00, 0x00});
    auto big = ns::make<KLTStreamData>(data, KLTStreamData::KLTStreamSwapBigEndian);
    EXPECT_EQ(big->readUnsignedInt(), 0x64625653u); // 'dbVS'
    EXPECT_EQ(big->readShort(), 1);
    EXPECT_EQ(big->readFloat(), 1.0f);
    EXPECT_TRUE(big->isAtEnd());
    auto little = ns::make<KLTStreamData>(data, KLTStreamData::KLTStreamSwapLittleEndian);
    EXPECT_EQ(little->readUnsignedInt(), 0x53566264u);
    EXPECT_EQ(little->offset(), 4u);
    EXPECT_EQ(little->description(), "10 bytes offset = 4 remaining = 6");
}

TEST(KLTStreamData, RefusesToReadOrSeekPastTheEnd) {
    auto stream = ns::make<KLTStreamData>(bytes({1, 2, 3}), KLTStreamData::KLTStreamSwapBigEndian);
    EXPECT_THROW(stream->readInt(), ns::Exception);
    EXPECT_EQ(stream->offset(), 0u); // a refused read leaves the position
    EXPECT_EQ(stream->readShort(), 0x0102);
    EXPECT_THROW(stream->readBytes(2), ns::Exception);
    EXPECT_THROW(stream->seekToOffset(4), ns::Exception);
    stream->seekToOffset(3);
    EXPECT_TRUE(stream->isAtEnd());
    EXPECT_THROW(stream->readByte(), ns::Exception);
    EXPECT_THROW(stream->skipBytes(static_cast<std::size_t>(-1)), ns::Exception);
}

TEST(KLTSubclassesOfClass, AnswersLoadedSubclassesOnly) {
    auto subclasses = KLTSubclassesOfClass(ns::String::classObject());
    ASSERT_EQ(subclasses.size(), 1u);
    EXPECT_EQ(subclasses[0], ns::MutableString::classObject());
    EXPECT_TRUE(KLTSubclassesOfClass(ns::MutableString::classObject()).empty());
}

} // namespace
