#pragma once
// Reader of the library's coded stream: fields of a four-character code, a
// 32-bit byte count and a big-endian value. Each typed read checks the byte
// count against the width it expects, so a damaged field fails the load with
// "Unexpected datasize" instead of being misread.
#include "QVKFoundation/KLTStreamData.h"
#include "foundation/values/Array.h"
#include "foundation/values/Geometry.h"
#include "foundation/text/String.h"

#include <cstdint>

class NS_EXPORT KLTiPhotoCodedStreamData : public KLTStreamData {
    NS_OBJECT(KLTiPhotoCodedStreamData, KLTStreamData)

    std::uint32_t readCode() { return readUnsignedInt(); }
    std::int32_t peekInt();

    std::int16_t readCodedShort();
    std::int32_t readCodedInt();
    std::int64_t readCodedLongLong();
    float readCodedFloat();
    double readCodedDouble();
    ns::Size readCodedNSSize();
    // A date value is seconds since the reference date; one outside the
    // calendar's range (or not a number) is damage and raises.
    double readCodedDate();

    std::string readCodedUTF16String();
    std::string readCodedUTF16StringShort();
    std::string readUTF16StringWithCharacterCount(std::size_t units);
    ns::Ref<ns::Array> readCodedIntArray();
    ns::Ref<ns::Data> readCodedData();
    // The first object of the archive in the field; the position stays at the
    // archive's first byte, and the caller moves on to the field's end.
    ns::Ref<ns::Object> readCodedArchive();

    [[noreturn]] void raiseUnexpectedCodeSizeExceptionDuring(const char* operation);

protected:
    KLTiPhotoCodedStreamData() = default;
    explicit KLTiPhotoCodedStreamData(ns::Data* data) : KLTStreamData(data, KLTStreamSwapBigEndian) {}

private:
    // The byte count of a field; negative counts are damage.
    std::size_t readSize(const char* operation);
    void expectSize(std::size_t width, const char* operation);
};
