#pragma once
// A unit of length for what the user reads and types: inches, centimetres,
// millimetres, points and picas. Lengths inside the engine are points (1/72
// inch); a unit converts them to and from its own numbers and text. Units
// are shared and found by name ("Inches", "Centimeters", "Millimeters",
// "Points", "Picas").
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT ZNRMeasurementUnit : public ns::Object {
    NS_OBJECT(ZNRMeasurementUnit, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRMeasurementUnit>& b);

    static std::vector<std::string> measurementUnitNames();
    // The unit named so (its name or abbreviation, any case); nil for none.
    static ZNRMeasurementUnit* measurementUnitWithName(std::string_view name);
    // The user default "ZNRDefaultMeasurementUnit" when it names a unit, else "Inches".
    static std::string defaultMeasurementUnitName();

    // Text for a length in points in the named unit (the default one when the
    // name is unknown), and for a size ("8.5 x 11 in").
    static std::string stringFromMeasurementUnitName(float points, std::string_view unitName);
    static std::string stringFromSizeUnitName(ns::Size points, std::string_view unitName);

    const std::string& name() const { return name_; }
    const std::string& abbreviation() const { return abbreviation_; }
    double pointsPerUnit() const { return pointsPerUnit_; }

    float pointsFromMeasurement(double value) const { return static_cast<float>(value * pointsPerUnit_); }
    double measurementFromPoints(float points) const { return points / pointsPerUnit_; }

    // The length in points that `text` gives: a number, optionally followed
    // by a unit (an abbreviation or name: "2in", "5.08 cm", "36 pt", "1\"",
    // or picas and points as "1p6"); a number alone is in this unit. Nothing
    // for text that is no measurement (empty, letters, a unit nobody knows,
    // two numbers, an infinite value).
    std::optional<float> measurementFromString(std::string_view text) const;
    // `points` in this unit with its abbreviation, at most as many decimals
    // as the unit needs and no trailing zeros ("8.5 in", "612 pt").
    std::string stringFromMeasurement(float points) const;

    ns::Ref<Object> copy() const override { return ns::Ref<Object>(const_cast<ZNRMeasurementUnit*>(this)); }
    std::string description() const override { return "<ZNRMeasurementUnit: " + name_ + ">"; }

protected:
    ZNRMeasurementUnit() = default;
    ZNRMeasurementUnit(std::string name, std::string abbreviation, double pointsPerUnit, int decimals)
        : name_(std::move(name)), abbreviation_(std::move(abbreviation)), pointsPerUnit_(pointsPerUnit),
          decimals_(decimals) {}

private:
    std::string numberText(float points) const;

    std::string name_;
    std::string abbreviation_;
    double pointsPerUnit_ = 1;
    int decimals_ = 2;
};
