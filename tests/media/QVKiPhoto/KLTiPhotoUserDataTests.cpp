/*
 * Checks how KLTiPhotoUserData decodes a run of camera atoms and how KLTExposureBehaviour rounds
 * decimal results. The tests join atoms into one byte run, construct the object, which decodes at
 * once, and compare the accessors' answers as text. Damaged atoms end the decoding quietly,
 * whereas a zero denominator in an f-number raises from the constructor.
 */
#include "QVKiPhoto/KLTExposureBehaviour.h"
#include "QVKiPhoto/KLTiPhotoUserData.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"
#include "tools/iphoto_fixtures.h"

#include <gtest/gtest.h>

using namespace iphoto_fixtures;

namespace {
// Atoms are joined without separators, since each carries its own size. Construction decodes them,
// so this helper can throw.
ns::Ref<KLTiPhotoUserData> userData(std::initializer_list<Bytes> atoms) {
    Bytes run;
    for (const Bytes& a : atoms) run.insert(run.end(), a.begin(), a.end());
    return ns::make<KLTiPhotoUserData>(ns::Data::with(run).get());
}
std::string text(ns::Object* value) { return value ? value->description() : "<none>"; }
} // namespace

// Absent atoms have two kinds of answer: maker and exposure are null and need a check, while
// shutter and the descriptions give usable values.
TEST(KLTiPhotoUserData, EmptyRunAnswersDefaults) {
    auto data = userData({});
    EXPECT_EQ(data->maker(), nullptr);
    EXPECT_EQ(data->exposure(), nullptr);
    EXPECT_EQ(data->shutter()->description(), "0");
    EXPECT_EQ(data->flashDescription(), "Off");
    EXPECT_EQ(data->lightSourceDescription(), "Unknown");
    EXPECT_EQ(data->meteringModeDescription(), "Unknown");
    EXPECT_EQ(data->sensingMethodDescription(), "Sensing method 0");
}

// The numerator is shifted by the denominator's log10, rounded up, so the result is exact just for
// powers of ten. 28/10 gives 2.8; for 3 the log is about 0.48, taken as 1, hence 0.1; for 20 it is
// about 1.3, taken as 2, hence 0.07. As a signed number 0xffffff9c is -100, and the 5 stays
// unshifted.
TEST(KLTiPhotoUserData, DecimalRationalsCountPowersOfTen) {
    auto data = userData({rationalAtom(KLTiPhotoUserData::codeFNumber, 28, 10),
                          rationalAtom(KLTiPhotoUserData::codeFocalLength, 58, 1),
                          rationalAtom(KLTiPhotoUserData::codeBrightness, 1, 3),
                          rationalAtom(KLTiPhotoUserData::codeExposureBias, 7, 20),
                          rationalAtom(KLTiPhotoUserData::codeSubjectDistance, 5, 0xffffff9c)});
    EXPECT_EQ(text(data->aperture()), "2.8");
    EXPECT_EQ(text(data->focalLength()), "58");
    EXPECT_EQ(text(data->brightness()), "0.1");
    EXPECT_EQ(text(data->exposureBias()), "0.07");
    EXPECT_EQ(text(data->subjectDistance()), "5");
}

TEST(KLTiPhotoUserData, ZeroDenominatorRaises) {
    try {
        userData({rationalAtom(KLTiPhotoUserData::codeFNumber, 28, 0)});
        // FAIL() records the failure and returns; it does not throw, so the handler below cannot
        // catch it.
        FAIL();
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.name(), ns::NSInvalidArgumentException);
        EXPECT_EQ(e.reason(), "Can't take log10 of 0");
    }
}

TEST(KLTiPhotoUserData, ExposureAndShutter) {
    auto data = userData({rationalAtom(KLTiPhotoUserData::codeShutterSpeed, 6, 1)});
    EXPECT_EQ(text(data->exposure()), "0.015625");
    EXPECT_EQ(data->shutter()->description(), "64");
    data = userData({rationalAtom(KLTiPhotoUserData::codeShutterSpeed, 0, 1)});
    EXPECT_EQ(text(data->exposure()), "1");
    EXPECT_EQ(data->shutter()->description(), "1");
    data = userData({rationalAtom(KLTiPhotoUserData::codeShutterSpeed, 6, 0)});
    EXPECT_EQ(data->shutter()->description(), "0");
}

// Cameras write the shutter speed value in APEX, log2(1/t), as a fraction
// such as 8643856/1000000 for 1/400 s; the exposure read back is a binary
// fraction a hair off 1/400, so its reciprocal is inexact and must round.
TEST(KLTiPhotoUserData, ShutterOfRealCameraExposuresRoundsToWholeSpeeds) {
    struct Case {
        const char* exposure;
        // Log2 of the speed times a million, rounded: log2(400) is about 8.643856, hence 8643856.
        std::uint32_t apexMillionths;
        const char* shutter;
    };
    for (const Case& c : {Case{"1/400 s", 8643856, "400"}, Case{"1/60 s", 5906891, "60"}, Case{"1/8000 s", 12965784, "8000"}}) {
        SCOPED_TRACE(c.exposure);
        auto data = userData({rationalAtom(KLTiPhotoUserData::codeShutterSpeed, c.apexMillionths, 1000000)});
        EXPECT_EQ(data->shutter()->description(), c.shutter);
    }
}

// The rule decides both the rounding to whole numbers and the answer of a failed operation. A
// failure's 0 cannot be told from a small quotient rounded down.
TEST(KLTiPhotoUserData, ExposureRuleRoundsInexactResultsAndZeroesFailures) {
    KLTExposureBehaviour* rule = KLTExposureBehaviour::exposureBehaviour();
    auto one = ns::DecimalNumber::one();
    auto quotient = [&](const ns::DecimalNumber* left, const char* right) {
        return left->decimalNumberByDividingBy(ns::DecimalNumber::decimalNumberWithString(right), rule)->description();
    };
    EXPECT_EQ(quotient(one, "2.5"), "0");        // a 2.5 s exposure: 0.4 rounds to 0 at the rule's scale
    EXPECT_EQ(quotient(one, "0.4"), "3");        // 2.5 rounds half away from zero
    EXPECT_EQ(quotient(one, "3"), "0");          // 0.333... is inexact and rounds
    EXPECT_EQ(quotient(one, "0.0030003"), "333"); // 333.3000... likewise
    EXPECT_EQ(quotient(one, "0"), "0");          // division by zero
    // 127 is the largest exponent a decimal number can hold; squaring would need 81 with exponent
    // 254. The tiny value mirrors this with -128 and -256.
    auto huge = ns::DecimalNumber::decimalNumberWithMantissa(9, 127, false);
    EXPECT_EQ(huge->decimalNumberByMultiplyingBy(huge.get(), rule)->description(), "0"); // overflow
    auto tiny = ns::DecimalNumber::decimalNumberWithMantissa(1, -128, false);
    EXPECT_EQ(tiny->decimalNumberByMultiplyingBy(tiny.get(), rule)->description(), "0"); // underflow
}

// Values without a name of their own fall back on a label with the number, such as "Flash 16".
// String type 2 is logged, yet its text is kept. An atom with an unknown code stays available as
// raw data without its header.
TEST(KLTiPhotoUserData, StringsShortsDescriptionsAndRawAtoms) {
    ns::LogCapture log;
    auto data = userData({stringAtom(KLTiPhotoUserData::codeMaker, "Canon"),
                          stringAtom(KLTiPhotoUserData::codeModel, "EOS", 2),
                          shortAtom(KLTiPhotoUserData::codeISOSpeed, 200), shortAtom(KLTiPhotoUserData::codeFlash, 16),
                          shortAtom(KLTiPhotoUserData::codeMeteringMode, 9),
                          shortAtom(KLTiPhotoUserData::codeLightSource, 21),
                          shortAtom(KLTiPhotoUserData::codeSensingMethod, 2), atom(0x12345678, {9, 8, 7})});
    EXPECT_EQ(text(data->maker()), "Canon");
    EXPECT_EQ(text(data->model()), "EOS");
    EXPECT_TRUE(log.contains("String type 2 for code 0xa96d6f64"));
    EXPECT_EQ(text(data->isoSpeed()), "200");
    EXPECT_EQ(data->flashDescription(), "Flash 16");
    EXPECT_EQ(data->meteringModeDescription(), "Metering mode 9");
    EXPECT_EQ(data->lightSourceDescription(), "D65");
    EXPECT_EQ(data->sensingMethodDescription(), "One-chip colour area");
    auto* raw = ns::dynamicCast<ns::Data>(data->dataForKey(0x12345678));
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->length(), 3u);
    EXPECT_EQ(text(data->valueForKey("cameraMaker").get()), "Canon");
    EXPECT_EQ(text(data->valueForKey("flashDescription").get()), "Flash 16");
}

// The intact flash atom comes first, so "On" shows that values decoded before the damage are kept.
// An atom's size includes its 8 header bytes: 4 is too small, and 40 exceeds the 10 bytes present.
// The rational has 4 bytes where two 32-bit numbers need 8, and the string announces 65535
// characters but holds one.
TEST(KLTiPhotoUserData, DamagedAtomsEndTheDecodingWithoutReadingPast) {
    Bytes good = shortAtom(KLTiPhotoUserData::codeFlash, 1);
    struct Case {
        const char* name;
        Bytes tail;
    } cases[] = {
        {"size below 8", {0, 0, 0, 4, 1, 2, 3, 4}},
        {"size past the end", {0, 0, 0, 40, 0x65, 0x78, 0x92, 0x09, 0, 1}},
        {"short header", {0, 0, 0}},
        {"rational too short", atom(KLTiPhotoUserData::codeFNumber, {0, 0, 0, 1})},
        {"string length past the atom", atom(KLTiPhotoUserData::codeMaker, {0xff, 0xff, 0, 0, 'a'})},
    };
    for (const Case& c : cases) {
        Bytes run = good;
        run.insert(run.end(), c.tail.begin(), c.tail.end());
        auto data = ns::make<KLTiPhotoUserData>(ns::Data::with(run).get());
        EXPECT_EQ(data->flashDescription(), "On") << c.name;
    }
}
