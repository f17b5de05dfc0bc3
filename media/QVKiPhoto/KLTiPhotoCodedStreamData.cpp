#include "QVKiPhoto/KLTiPhotoCodedStreamData.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/time/DateRange.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/text/Unicode.h"

NS_DEFINE_CLASS(KLTiPhotoCodedStreamData)

std::int32_t KLTiPhotoCodedStreamData::peekInt() {
    std::size_t start = offset();
    std::int32_t value = readInt();
    seekToOffset(start);
    return value;
}

std::size_t KLTiPhotoCodedStreamData::readSize(const char* operation) {
    std::int32_t size = readInt();
    if (size < 0) raiseUnexpectedCodeSizeExceptionDuring(operation);
    return static_cast<std::size_t>(size);
}

void KLTiPhotoCodedStreamData::expectSize(std::size_t width, const char* operation) {
    if (readInt() != static_cast<std::int32_t>(width)) raiseUnexpectedCodeSizeExceptionDuring(operation);
}

void KLTiPhotoCodedStreamData::raiseUnexpectedCodeSizeExceptionDuring(const char* operation) {
    seekToOffset(offset() - 4);
    std::int32_t size = readInt();
    ns::raise(ns::NSInternalInconsistencyException, "Unexpected datasize %d during %@", size, operation);
}

std::int16_t KLTiPhotoCodedStreamData::readCodedShort() {
    expectSize(2, "readCodedShort");
    return readShort();
}

std::int32_t KLTiPhotoCodedStreamData::readCodedInt() {
    expectSize(4, "readCodedInt");
    return readInt();
}

std::int64_t KLTiPhotoCodedStreamData::readCodedLongLong() {
    expectSize(8, "readCodedLongLong");
    return readLongLong();
}

float KLTiPhotoCodedStreamData::readCodedFloat() {
    expectSize(4, "readCodedFloat");
    return readFloat();
}

double KLTiPhotoCodedStreamData::readCodedDouble() {
    expectSize(8, "readCodedDouble");
    return readDouble();
}

double KLTiPhotoCodedStreamData::readCodedDate() {
    double seconds = readCodedDouble();
    if (!ns::isCalendarTimeInterval(seconds)) ns::raiseTimeIntervalOutOfRange(seconds);
    return seconds;
}

ns::Size KLTiPhotoCodedStreamData::readCodedNSSize() {
    expectSize(8, "readCodedNSSize");
    float width = readFloat();
    float height = readFloat();
    return ns::Size{width, height};
}

std::string KLTiPhotoCodedStreamData::readCodedUTF16String() {
    return readUTF16StringWithCharacterCount(readSize("readCodedUTF16String") / 2);
}

std::string KLTiPhotoCodedStreamData::readCodedUTF16StringShort() {
    return readUTF16StringWithCharacterCount(readUnsignedShort() / 2);
}

std::string KLTiPhotoCodedStreamData::readUTF16StringWithCharacterCount(std::size_t units) {
    if (units == 0) return {};
    if (units > remaining() / 2) require(units * 2, "readUTF16StringWithCharacterCount");
    const std::uint8_t* bytes = readBytes(units * 2);
    // A byte-order mark in either order makes the text little-endian as it
    // stands, and the mark stays its first character.
    bool littleEndian = (bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff);
    std::u16string text(units, u'\0');
    for (std::size_t i = 0; i < units; ++i) {
        std::uint8_t first = bytes[2 * i], second = bytes[2 * i + 1];
        text[i] = littleEndian ? static_cast<char16_t>(first | (second << 8))
                               : static_cast<char16_t>((first << 8) | second);
    }
    return ns::utf8FromUtf16(text);
}

ns::Ref<ns::Array> KLTiPhotoCodedStreamData::readCodedIntArray() {
    std::size_t size = readSize("readCodedIntArray");
    require(size, "readCodedIntArray");
    std::size_t end = offset() + size;
    auto numbers = ns::make<ns::MutableArray>();
    for (std::size_t i = 0; i < size / 4; ++i) numbers->addObject(ns::Number::withInt(readInt()).get());
    seekToOffset(end);
    return numbers;
}

ns::Ref<ns::Data> KLTiPhotoCodedStreamData::readCodedData() { return readData(readSize("readCodedData")); }

ns::Ref<ns::Object> KLTiPhotoCodedStreamData::readCodedArchive() {
    std::size_t size = readSize("readCodedArchive");
    require(size, "readCodedArchive");
    auto unarchiver = ns::Unarchiver::initForReadingWithData(data(), offset(), size);
    return unarchiver->decodeObject();
}
