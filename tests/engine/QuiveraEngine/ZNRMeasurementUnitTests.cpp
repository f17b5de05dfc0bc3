/*
 * Checks conversion between points and named measurement units, as numbers and as text. Points are
 * the common currency: values and parsed text turn into points, while formatting starts from
 * points. The first test takes known pairs through a unit and back, the second feeds accepted and
 * rejected text to the inches unit, and the third changes a setting in the shared user defaults
 * and watches which unit is picked.
 */
#include "QuiveraEngine/units/ZNRMeasurementUnit.h"

#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

TEST(ZNRMeasurementUnit, ConversionsBetweenPointsAndEachUnit) {
    struct Case {
        const char* name;
        double value;
        float points;
        const char* text;
    };
    const Case cases[] = {
        {"Inches", 8.5, 612, "8.5 in"},
        {"Centimeters", 2.54, 72, "2.54 cm"},
        {"Millimeters", 25.4, 72, "25.4 mm"},
        {"Points", 72, 72, "72 pt"},
        {"Picas", 6, 72, "6 pc"},
        {"Inches", 0, 0, "0 in"},
        {"Inches", -1, -72, "-1 in"},
    };
    for (const Case& c : cases) {
        ZNRMeasurementUnit* unit = ZNRMeasurementUnit::measurementUnitWithName(c.name);
        // An unknown name gives a null unit, so the assertion has to end the test before the calls
        // below dereference it.
        ASSERT_TRUE(unit) << c.name;
        EXPECT_NEAR(unit->pointsFromMeasurement(c.value), c.points, 1e-3) << c.name;
        EXPECT_NEAR(unit->measurementFromPoints(c.points), c.value, 1e-4) << c.name;
        // stringFromMeasurement takes points, not a value in the unit: 612 goes into the inches
        // unit and 612 / 72 comes out as "8.5 in".
        EXPECT_EQ(unit->stringFromMeasurement(c.points), c.text) << c.name;
    }
    // Comparing pointers shows that the short and the long name lead to the same unit object,
    // whatever the case of the letters.
    EXPECT_EQ(ZNRMeasurementUnit::measurementUnitWithName("cm"), ZNRMeasurementUnit::measurementUnitWithName("centimeters"));
    EXPECT_FALSE(ZNRMeasurementUnit::measurementUnitWithName("furlongs"));
    EXPECT_EQ(ZNRMeasurementUnit::stringFromSizeUnitName({612, 792}, "Inches"), "8.5 x 11 in");
    // 595.28 points are 595.28 * 25.4 / 72 = 210.0016 mm, so the text also depends on rounding.
    EXPECT_EQ(ZNRMeasurementUnit::stringFromSizeUnitName({595.28f, 841.89f}, "Millimeters"), "210 x 297 mm");
    // Rounding keeps the unit's own precision and drops trailing zeros.
    EXPECT_EQ(ZNRMeasurementUnit::measurementUnitWithName("Points")->stringFromMeasurement(12.34f), "12.3 pt");
}

TEST(ZNRMeasurementUnit, ParsingTextWithAndWithoutUnits) {
    ZNRMeasurementUnit* inches = ZNRMeasurementUnit::measurementUnitWithName("Inches");
    struct Case {
        const char* text;
        std::optional<float> points;
    };
    // A bare number is read in the receiver's unit, here inches, while a suffix overrides it: "36
    // pt" is 36 points. In "1p6" one pica and six points add up to 12 + 6 = 18, and a leading
    // minus applies to the whole, giving -18.
    const Case cases[] = {
        {"1", 72},
        {"  0.5  ", 36},
        {"+2", 144},
        {"-1.5", -108},
        {".25", 18},
        {"2in", 144},
        {"2 IN", 144},
        {"2.54 cm", 72},
        {"10mm", 28.3464f},
        {"36 pt", 36},
        {"36 points", 36},
        {"1\"", 72},
        {"2pc", 24},
        {"1p6", 18},
        {"-1p6", -18},
        // Not measurements.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"in", std::nullopt},
        {"2 furlongs", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1 2", std::nullopt},
        {"1p", std::nullopt},
        {"1p-2", std::nullopt},
        {"-", std::nullopt},
        {"1e999", std::nullopt},
        {"99999999999999999999999999999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<float> points = inches->measurementFromString(c.text);
        ASSERT_EQ(points.has_value(), c.points.has_value()) << '"' << c.text << '"';
        if (points) {
            // The assertion above ends the test on a mismatch, so c.points holds a value whenever
            // points does.
            EXPECT_NEAR(*points, *c.points, 1e-3) << c.text;
        }
    }
}

TEST(ZNRMeasurementUnit, DefaultUnitFollowsTheUserDefaultWhenItNamesAUnit) {
    EXPECT_EQ(ZNRMeasurementUnit::defaultMeasurementUnitName(), "Inches");
    auto* defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObjectForKey(ns::String::with("cm").get(), "ZNRDefaultMeasurementUnit");
    EXPECT_EQ(ZNRMeasurementUnit::defaultMeasurementUnitName(), "Centimeters");
    // An unknown unit name falls back to the default unit, which is centimeters at this moment, so
    // 72 points read 2.54 cm.
    EXPECT_EQ(ZNRMeasurementUnit::stringFromMeasurementUnitName(72, "no such unit"), "2.54 cm");
    defaults->setObjectForKey(ns::String::with("parsecs").get(), "ZNRDefaultMeasurementUnit");
    EXPECT_EQ(ZNRMeasurementUnit::defaultMeasurementUnitName(), "Inches");
    // Reachable by name, as the printing panels call it.
    auto text = ZNRMeasurementUnit::classObject()->performSelector(ns::SEL("stringFromMeasurement:unitName:"),
                                                                  ns::toObject(36.0f).get(), ns::String::with("Inches").get());
    EXPECT_EQ(text->description(), "0.5 in");
}
