/*
 * Decodes a block of camera data into a table from numeric code to value object and answers
 * questions about the picture from that table. The constructor runs the whole decoding, so the
 * accessors afterwards only look values up. The block is a run of big-endian atoms, and the code
 * of each decides whether its payload becomes text, a number, an exposure time or plain bytes.
 * Decoding stops quietly at the first malformed atom and keeps what came before. The description
 * methods turn stored numbers into localized text, with a numbered fallback for values they do not
 * know.
 */
#include "QVKiPhoto/KLTiPhotoUserData.h"

#include "QVKiPhoto/KLTExposureBehaviour.h"
#include "QVKiPhoto/KLTiPhotoFramework.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"
#include "foundation/text/Unicode.h"

#include <cmath>
#include <map>

NS_DEFINE_CLASS(KLTiPhotoUserData)

void KLTiPhotoUserData::describeClass(ns::ClassBuilder<KLTiPhotoUserData>& b) {
    // The extra names are aliases: "speed" answers with isoSpeed and "fractionalExposure" with
    // shutter, the reciprocal, not with the exposure time itself.
    NS_METHODS(b, maker, model, software, aperture, isoSpeed, exposure, shutter, brightness, exposureBias,
               maximumAperture, subjectDistance, meteringMode, meteringModeDescription, lightSource,
               lightSourceDescription, flash, flashDescription, focalLength, sensingMethod,
               sensingMethodDescription, photo)
        .method("cameraMaker", &KLTiPhotoUserData::maker)
        .method("cameraModel", &KLTiPhotoUserData::model)
        .method("cameraSoftware", &KLTiPhotoUserData::software)
        .method("speed", &KLTiPhotoUserData::isoSpeed)
        .method("fractionalExposure", &KLTiPhotoUserData::shutter);
}

namespace {

enum class PayloadKind { String, UnsignedShort, DecimalRational, Exposure, Raw };

// The single place that ties a code to its payload layout. A code missing here is not lost: it is
// stored as Raw bytes, which the numeric and text conversions do not touch.
PayloadKind kindOfCode(std::uint32_t code) {
    switch (code) {
    case KLTiPhotoUserData::codeMaker:
    case KLTiPhotoUserData::codeModel:
    case KLTiPhotoUserData::codeSoftware:
        return PayloadKind::String;
    case KLTiPhotoUserData::codeISOSpeed:
    case KLTiPhotoUserData::codeMeteringMode:
    case KLTiPhotoUserData::codeLightSource:
    case KLTiPhotoUserData::codeFlash:
    case KLTiPhotoUserData::codeSensingMethod:
        return PayloadKind::UnsignedShort;
    case KLTiPhotoUserData::codeShutterSpeed:
        return PayloadKind::Exposure;
    case KLTiPhotoUserData::codeFNumber:
    case KLTiPhotoUserData::codeApertureValue:
    case KLTiPhotoUserData::codeBrightness:
    case KLTiPhotoUserData::codeExposureBias:
    case KLTiPhotoUserData::codeMaxAperture:
    case KLTiPhotoUserData::codeSubjectDistance:
    case KLTiPhotoUserData::codeFocalLength:
        return PayloadKind::DecimalRational;
    default:
        return PayloadKind::Raw;
    }
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before the shift; as a promoted int, a first byte of 128 or
    // more would be shifted into the sign bit.
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

std::uint16_t bigEndian16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

// The platform's default C-string encoding: UTF-8 where the bytes are UTF-8,
// else each byte is its own character (Latin-1), so no text is lost.
std::string cStringText(const std::uint8_t* bytes, std::size_t length) {
    std::string_view raw(reinterpret_cast<const char*>(bytes), length);
    if (ns::isValidUtf8(raw)) return std::string(raw);
    std::string text;
    // A byte 0xE9 in text that is not valid UTF-8 becomes U+00E9, written as the two bytes C3 A9.
    for (unsigned char c : raw) text += ns::utf8FromCodePoint(c);
    return text;
}

// The bytes a payload kind needs after the 8-byte header.
std::size_t minimumPayload(PayloadKind kind) {
    switch (kind) {
    // The length word and the type word; the text after them may be empty.
    case PayloadKind::String: return 4;
    case PayloadKind::UnsignedShort: return 2;
    case PayloadKind::DecimalRational:
    case PayloadKind::Exposure: return 8;
    case PayloadKind::Raw: return 0;
    }
    return 0;
}

// Turns a fraction over a power of ten into an exact decimal by counting the powers: 28/10 gives
// one division, so mantissa 28 with exponent -1, which is 2.8. A zero denominator raises, and
// neither decode nor the constructor catches it.
ns::Ref<ns::Object> readDecimalRational(const std::uint8_t* payload) {
    std::uint32_t numerator = bigEndian32(payload);
    std::int32_t denominator = static_cast<std::int32_t>(bigEndian32(payload + 4));
    if (denominator == 0) ns::raise(ns::NSInvalidArgumentException, "Can't take log10 of %d", denominator);
    short powers = 0;
    while (denominator > 1) {
        denominator /= 10;
        ++powers;
    }
    return ns::DecimalNumber::decimalNumberWithMantissa(numerator, static_cast<short>(-powers), false);
}

// The stored value is a base-two logarithm of the speed, so the time in seconds is 1 / 2^value:
// 7/1 gives 1/128 = 0.0078125. A zero denominator yields zero here instead of raising, and shutter
// then returns zero as well.
ns::Ref<ns::Object> readExposure(const std::uint8_t* payload) {
    std::uint32_t numerator = bigEndian32(payload);
    std::uint32_t denominator = bigEndian32(payload + 4);
    if (denominator == 0) return ns::DecimalNumber::zero();
    float apex = static_cast<float>(numerator) / static_cast<float>(denominator);
    return ns::DecimalNumber::withDouble(1.0 / std::pow(2.0, static_cast<double>(apex)));
}

} // namespace

KLTiPhotoUserData::KLTiPhotoUserData(ns::Data* data) {
    exifDictionary_.reserve(30);
    // Null data leaves the table empty, and dataForKey then returns null for every code.
    if (data) decode(data);
}

// An atom is a size word, a code word and the payload, and the size counts all three. The checks
// come before the payload is touched, so the readers above can rely on having the bytes that
// minimumPayload asks for.
void KLTiPhotoUserData::decode(const ns::Data* data) {
    const std::uint8_t* bytes = data->bytes();
    const std::size_t length = data->length();
    std::size_t offset = 0;
    while (offset < length) {
        if (length - offset < 8) return;
        const std::uint8_t* atom = bytes + offset;
        std::uint32_t size = bigEndian32(atom);
        std::uint32_t code = bigEndian32(atom + 4);
        // A size under 8 could not even cover the header, and a size of 0 would keep the loop on
        // the same atom. Comparing with the remaining length instead of adding to the offset
        // avoids overflow.
        if (size < 8 || size > length - offset) return;
        PayloadKind kind = kindOfCode(code);
        if (size - 8 < minimumPayload(kind)) return;
        const std::uint8_t* payload = atom + 8;
        ns::Ref<ns::Object> value;
        switch (kind) {
        case PayloadKind::String: {
            std::size_t textLength = bigEndian16(payload);
            std::uint16_t type = bigEndian16(payload + 2);
            // An unexpected type is only logged; the text is still decoded.
            if (type != 0) ns::Log("String type %d for code 0x%8x", type, code);
            // The length word is limited to what the atom holds after the header and the two
            // words. With size 20 and a stated length of 30, 8 bytes are taken. The minimum
            // payload of 4 keeps size - 12 from going below zero.
            textLength = std::min<std::size_t>(textLength, size - 12);
            value = ns::Ref<ns::Object>(ns::String::with(cStringText(payload + 4, textLength)));
            break;
        }
        case PayloadKind::UnsignedShort: value = ns::Ref<ns::Object>(ns::Number::withUnsigned(bigEndian16(payload))); break;
        case PayloadKind::DecimalRational: value = readDecimalRational(payload); break;
        case PayloadKind::Exposure: value = readExposure(payload); break;
        case PayloadKind::Raw: value = ns::Ref<ns::Object>(ns::Data::with(std::span<const std::uint8_t>(payload, size - 8))); break;
        }
        // If a code occurs twice, the later atom wins.
        exifDictionary_[code] = value;
        offset += size;
    }
}

// The pointer is borrowed from the table and is not to be released by the caller; null means the
// code was not in the data.
ns::Object* KLTiPhotoUserData::dataForKey(std::uint32_t code) const {
    auto found = exifDictionary_.find(code);
    return found == exifDictionary_.end() ? nullptr : found->second.get();
}

// The reciprocal of the exposure time, so 0.008 seconds gives 125. A missing or zero time gives
// zero, which also keeps zero out of the division.
ns::Ref<ns::DecimalNumber> KLTiPhotoUserData::shutter() const {
    auto* time = ns::dynamicCast<ns::Number>(exposure());
    if (!time || time->doubleValue() == 0) return ns::DecimalNumber::zero();
    ns::Ref<ns::DecimalNumber> decimal = ns::dynamicCast<ns::DecimalNumber>(time);
    if (!decimal) decimal = ns::DecimalNumber::withDouble(time->doubleValue());
    // The behaviour object is handed to the division because a reciprocal such as 1/0.03 has no
    // finite decimal form and needs a rounding rule.
    return ns::DecimalNumber::one()->decimalNumberByDividingBy(decimal.get(),
                                                                KLTExposureBehaviour::exposureBehaviour());
}

// Looks the stored number up in the named table and localizes the text found. The table name must
// be one of the four keys below, since the result of the search is used unchecked.
std::string KLTiPhotoUserData::describe(std::uint32_t code, std::string_view table,
                                        std::string_view otherFormat) const {
    static const std::map<std::string_view, std::map<int, std::string_view>, std::less<>> texts = {
        {"SensingMethod", {{2, "One-chip colour area"}}},
        {"LightSource",
         {{0, "Unknown"}, {1, "Daylight"}, {2, "Fluorescent"}, {3, "Tungsten"}, {10, "Flash"},
          {17, "Standard light A"}, {18, "Standard light B"}, {19, "Standard light C"}, {20, "D55"},
          {21, "D65"}, {22, "D75"}, {255, "other"}}},
        {"Flash", {{0, "Off"}, {1, "On"}, {5, "On - Light not detected"}, {7, "On - Light detected"}}},
        {"Metering",
         {{0, "Unknown"}, {1, "Average"}, {2, "Center Weighted Average"}, {3, "Spot"}, {4, "Multi Spot"},
          {5, "Pattern"}, {6, "Partial"}, {255, "Other"}}},
    };
    auto* number = ns::dynamicCast<ns::Number>(dataForKey(code));
    // A missing value counts as 0, so without a flash entry the text is that for 0, "Off".
    int value = number ? static_cast<std::uint16_t>(number->unsignedIntValue()) : 0;
    const auto& known = texts.find(table)->second;
    if (auto text = known.find(value); text != known.end())
        return KLTiPhotoFramework::localizedString(text->second, table);
    // The format is localized before the number goes in, so a translation has to keep the %d.
    // Sensing method 3, which has no text of its own, comes out as "Sensing method 3" if
    // untranslated.
    std::string format = KLTiPhotoFramework::localizedString(otherFormat, table);
    return ns::format(format, value);
}

std::string KLTiPhotoUserData::sensingMethodDescription() const {
    return describe(codeSensingMethod, "SensingMethod", "Sensing method %d");
}
std::string KLTiPhotoUserData::lightSourceDescription() const {
    return describe(codeLightSource, "LightSource", "Light Source %d");
}
std::string KLTiPhotoUserData::flashDescription() const { return describe(codeFlash, "Flash", "Flash %d"); }
std::string KLTiPhotoUserData::meteringModeDescription() const {
    return describe(codeMeteringMode, "Metering", "Metering mode %d");
}

std::string KLTiPhotoUserData::description() const {
    auto table = ns::make<ns::MutableDictionary>();
    // The codes are wrapped as number objects to serve as keys, so the printed table shows numeric
    // codes and not accessor names.
    for (const auto& [code, value] : exifDictionary_) table->setObjectForKey(value.get(), ns::Number::withUnsigned(code).get());
    return ns::format("%@: %@", className(), table.get());
}
