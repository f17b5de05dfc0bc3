/*
 * Converts between lengths in points and text in inches, centimeters, millimeters, points or
 * picas. Points as float are the common form: measurementFromString parses text into them, and the
 * stringFrom methods print them in a chosen unit. All lookups by name go through one shared table
 * of units, where a full name and an abbreviation are equally good. The class methods that take a
 * unit name fall back to the user's default unit when the name is unknown.
 */
#include "QuiveraEngine/units/ZNRMeasurementUnit.h"

#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

NS_DEFINE_CLASS(ZNRMeasurementUnit)

void ZNRMeasurementUnit::describeClass(ns::ClassBuilder<ZNRMeasurementUnit>& b) {
    NS_METHODS(b, defaultMeasurementUnitName, name, abbreviation, pointsPerUnit)
        .classMethod("measurementUnitNames", &ZNRMeasurementUnit::measurementUnitNames)
        .classMethod("measurementUnitWithName:", &ZNRMeasurementUnit::measurementUnitWithName)
        .classMethod("stringFromMeasurement:unitName:", &ZNRMeasurementUnit::stringFromMeasurementUnitName)
        .classMethod("stringFromSize:unitName:", &ZNRMeasurementUnit::stringFromSizeUnitName)
        NS_MEMBERS(measurementFromString, stringFromMeasurement, pointsFromMeasurement,
                   measurementFromPoints);
}

namespace {

// The list is not freed, so the plain pointers measurementUnitWithName hands out stay valid until
// the process ends. Its order is also the order of measurementUnitNames.
const std::vector<ns::Ref<ZNRMeasurementUnit>>& units() {
    // Made once and shared: units never change.
    static const auto* all = new std::vector<ns::Ref<ZNRMeasurementUnit>>{
        ns::make<ZNRMeasurementUnit>("Inches", "in", 72.0, 3),
        ns::make<ZNRMeasurementUnit>("Centimeters", "cm", 72.0 / 2.54, 2),
        ns::make<ZNRMeasurementUnit>("Millimeters", "mm", 72.0 / 25.4, 1),
        ns::make<ZNRMeasurementUnit>("Points", "pt", 1.0, 1),
        ns::make<ZNRMeasurementUnit>("Picas", "pc", 12.0, 2),
    };
    return *all;
}

// Compares byte by byte. The casts matter because std::tolower is undefined for negative char
// values other than EOF.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A leading number (sign, digits, one point); nothing when there is none.
std::optional<double> leadingNumber(std::string_view& text) {
    // On success the number is cut from the front of text, leaving the caller the unit. On failure
    // text stays as it was. A second point ends the number, so "1.2.3" gives 1.2 and leaves ".3".
    std::size_t end = 0;
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
    bool point = false, digits = false;
    for (; end < text.size(); ++end) {
        char c = text[end];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point is no number, but "5." and ".5" are.
    if (!digits) return std::nullopt;
    std::string number(text.substr(0, end));
    // std::from_chars accepts a leading minus but not a plus.
    if (number.front() == '+') number.erase(0, 1);
    double value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || ptr != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
    text.remove_prefix(end);
    return value;
}

} // namespace

std::vector<std::string> ZNRMeasurementUnit::measurementUnitNames() {
    std::vector<std::string> names;
    for (const auto& unit : units()) names.push_back(unit->name_);
    return names;
}

ZNRMeasurementUnit* ZNRMeasurementUnit::measurementUnitWithName(std::string_view name) {
    for (const auto& unit : units())
        if (equalsIgnoringCase(unit->name_, name) || equalsIgnoringCase(unit->abbreviation_, name)) return unit.get();
    return nullptr;
}

// Returns the table's full name rather than the stored text, so a preference of "cm" gives
// "Centimeters". A missing or unknown preference gives "Inches".
std::string ZNRMeasurementUnit::defaultMeasurementUnitName() {
    std::optional<std::string> preferred =
        ns::UserDefaults::standardUserDefaults()->stringForKey("ZNRDefaultMeasurementUnit");
    ZNRMeasurementUnit* unit = preferred ? measurementUnitWithName(*preferred) : nullptr;
    return unit ? unit->name_ : "Inches";
}

// Doesn't return null, because defaultMeasurementUnitName gives a name found in the table. Its
// callers rely on that and use the result unchecked.
static ZNRMeasurementUnit* unitOrDefault(std::string_view name) {
    ZNRMeasurementUnit* unit = ZNRMeasurementUnit::measurementUnitWithName(name);
    return unit ? unit : ZNRMeasurementUnit::measurementUnitWithName(ZNRMeasurementUnit::defaultMeasurementUnitName());
}

std::string ZNRMeasurementUnit::stringFromMeasurementUnitName(float points, std::string_view unitName) {
    return unitOrDefault(unitName)->stringFromMeasurement(points);
}

std::string ZNRMeasurementUnit::stringFromSizeUnitName(ns::Size points, std::string_view unitName) {
    ZNRMeasurementUnit* unit = unitOrDefault(unitName);
    return unit->numberText(points.width) + " x " + unit->numberText(points.height) + " " + unit->abbreviation_;
}

// A bare number is taken in this unit, but a unit written in the text wins: "2 cm" read by the
// inch unit gives 2 * 72 / 2.54, about 56.7 points. Text without a leading number, or with
// something unknown after it, gives nothing.
std::optional<float> ZNRMeasurementUnit::measurementFromString(std::string_view text) const {
    text = trimmed(text);
    std::optional<double> value = leadingNumber(text);
    if (!value) return std::nullopt;
    std::string_view rest = trimmed(text);
    double points = 0;
    if (rest.empty()) {
        points = *value * pointsPerUnit_;
    } else if (rest == "\"") {
        points = *value * 72.0;
    } else if ((rest[0] == 'p' || rest[0] == 'P') && rest.size() > 1 &&
               (std::isdigit(static_cast<unsigned char>(rest[1])) || rest[1] == '.')) {
        // Picas and points: "1p6" is one pica and six points.
        rest.remove_prefix(1);
        // This branch needs a digit or point after the "p", so "1pt" and "1pc" go on to the lookup
        // by name. "1p6" gives 12 + 6 = 18 points, and "-1p6" gives -18 because the extra points
        // take the sign of the picas. Anything left after them, as in "1p6pt", rejects the text.
        std::optional<double> extra = leadingNumber(rest);
        if (!extra || !trimmed(rest).empty() || *extra < 0) return std::nullopt;
        points = *value * 12.0 + (*value < 0 ? -*extra : *extra);
    } else if (ZNRMeasurementUnit* unit = measurementUnitWithName(rest)) {
        points = *value * unit->pointsPerUnit_;
    } else {
        return std::nullopt;
    }
    // The limit lies just below the largest float, about 3.4e38, so the cast can't overflow.
    if (!std::isfinite(points) || std::fabs(points) > 3.0e38) return std::nullopt;
    return static_cast<float>(points);
}

std::string ZNRMeasurementUnit::numberText(float points) const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals_, measurementFromPoints(points));
    std::string text = buffer;
    // Zeros are stripped only when there is a point, as otherwise "100" would shrink to "1". At
    // three decimals 8.5 is printed as "8.500" and cut to "8.5", and 11 goes from "11.000" to
    // "11".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A small negative such as -0.01 at one decimal is printed as "-0.0" and stripped to "-0",
    // which would show a sign on zero.
    if (text == "-0") text = "0";
    return text;
}

// Since the abbreviation is written out, measurementFromString on any of the units can read the
// text back, to the decimals kept.
std::string ZNRMeasurementUnit::stringFromMeasurement(float points) const { return numberText(points) + " " + abbreviation_; }
