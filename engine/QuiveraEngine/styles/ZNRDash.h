#pragma once
// A dash pattern for strokes: lengths of alternate dashes and gaps in units
// of the line's width (a line thinner than one unit uses one), and how far
// into the pattern the line starts. The named dashes are shared; a dash with
// a stepped phase (marching ants) is a new object with the same name.
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

#include <string>
#include <vector>

namespace ns {
class BezierPath;
template <class T>
class ClassBuilder;
} // namespace ns

NS_EXPORT_STRINGS(ZNRDashName_SolidLine, ZNRDashName_1_1, ZNRDashName_2_2, ZNRDashName_3_3, ZNRDashName_6_3,
                  ZNRDashName_9_3, ZNRDashName_12_6, ZNRDashName_6_3_1_3);

class NS_EXPORT ZNRDash : public ns::Object {
    NS_OBJECT(ZNRDash, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRDash>& b);

    static ns::Ref<ZNRDash> solidLine();
    static ns::Ref<ZNRDash> dash_3_3();
    // The shared dash of that name; nil for a name no dash has.
    static ns::Ref<ZNRDash> dashWithName(const std::string& name);
    // Every named dash, solid first, in the order a menu lists them.
    static std::vector<ns::Ref<ZNRDash>> dashPatterns();

    const std::string& name() const { return name_; }
    const std::vector<float>& pattern() const { return pattern_; }
    float phase() const { return phase_; }
    bool isSolid() const { return pattern_.empty(); }

    // The same pattern started one unit further on, wrapping at the
    // pattern's length; a solid line answers itself.
    ns::Ref<ZNRDash> dashBySteppingPatternPhase() const;
    // Sets `path`'s dash for a line of `lineWidth`.
    void applyToPath(ns::BezierPath* path, float lineWidth) const;
    // A short horizontal stroke of this dash across the middle of `rect`, in
    // the current colour, with the given cap and join (ns::LineCapStyle, ns::LineJoinStyle).
    void drawSampleInRect(ns::Rect rect, int cap, int join) const;

    ns::Ref<Object> copy() const override { return ns::Ref<Object>(const_cast<ZNRDash*>(this)); }
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override { return "<ZNRDash: " + name_ + ">"; }
    // Keyed: "ZNRDashName", "ZNRDashPattern" (numbers), "ZNRDashPhase";
    // sequential: the name, the count as an int, the lengths and the phase as floats.
    NS_CODING_SUPPORTED

protected:
    ZNRDash() = default;
    ZNRDash(std::string name, std::vector<float> pattern, float phase = 0)
        : name_(std::move(name)), pattern_(std::move(pattern)), phase_(phase) {}

private:
    std::string name_ = ZNRDashName_SolidLine;
    std::vector<float> pattern_;
    float phase_ = 0;
};
