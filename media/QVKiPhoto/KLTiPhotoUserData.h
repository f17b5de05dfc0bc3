#pragma once
// The camera data of one photo: a run of tagged atoms (big-endian size, code,
// payload) decoded into values by code, with named accessors and readable
// descriptions. Every accessor is also a key-value coding key.
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Data.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/values/Dictionary.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class NS_EXPORT KLTiPhotoUserData : public ns::Object {
    NS_OBJECT(KLTiPhotoUserData, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTiPhotoUserData>& b);

    enum : std::uint32_t {
        codeMaker = 0xA96D616B,
        codeModel = 0xA96D6F64,
        codeSoftware = 0xA9737772,
        codeFNumber = 0x6578829D,
        codeISOSpeed = 0x65788827,
        codeShutterSpeed = 0x65789201,
        codeApertureValue = 0x65789202,
        codeBrightness = 0x65789203,
        codeExposureBias = 0x65789204,
        codeMaxAperture = 0x65789205,
        codeSubjectDistance = 0x65789206,
        codeMeteringMode = 0x65789207,
        codeLightSource = 0x65789208,
        codeFlash = 0x65789209,
        codeFocalLength = 0x6578920A,
        codeSensingMethod = 0x6578A217,
    };

    ns::Object* dataForKey(std::uint32_t code) const;

    ns::Object* maker() const { return dataForKey(codeMaker); }
    ns::Object* model() const { return dataForKey(codeModel); }
    ns::Object* software() const { return dataForKey(codeSoftware); }
    ns::Object* aperture() const { return dataForKey(codeFNumber); }
    ns::Object* isoSpeed() const { return dataForKey(codeISOSpeed); }
    ns::Object* exposure() const { return dataForKey(codeShutterSpeed); }
    ns::Object* brightness() const { return dataForKey(codeBrightness); }
    ns::Object* exposureBias() const { return dataForKey(codeExposureBias); }
    ns::Object* maximumAperture() const { return dataForKey(codeMaxAperture); }
    ns::Object* subjectDistance() const { return dataForKey(codeSubjectDistance); }
    ns::Object* meteringMode() const { return dataForKey(codeMeteringMode); }
    ns::Object* lightSource() const { return dataForKey(codeLightSource); }
    ns::Object* flash() const { return dataForKey(codeFlash); }
    ns::Object* focalLength() const { return dataForKey(codeFocalLength); }
    ns::Object* sensingMethod() const { return dataForKey(codeSensingMethod); }
    // The shutter speed as a whole number (1/64 s answers 64); 0 without an exposure.
    ns::Ref<ns::DecimalNumber> shutter() const;

    std::string sensingMethodDescription() const;
    std::string lightSourceDescription() const;
    std::string flashDescription() const;
    std::string meteringModeDescription() const;

    ns::Object* photo() const { return imageRecord_; }
    void setPhoto(ns::Object* photo) { imageRecord_ = photo; }

    std::string description() const override;

protected:
    KLTiPhotoUserData() = default;
    // Decodes the run; an atom that is too short or runs past the data ends
    // the decoding, keeping the values before it. A decimal rational with a
    // zero denominator raises NSInvalidArgumentException.
    explicit KLTiPhotoUserData(ns::Data* data);

private:
    void decode(const ns::Data* data);
    std::string describe(std::uint32_t code, std::string_view table, std::string_view otherFormat) const;

    std::unordered_map<std::uint32_t, ns::Ref<ns::Object>> exifDictionary_;
    ns::Weak<ns::Object> imageRecord_;
};
