/*
 * Describes line dashes as a name, a list of alternating drawn and blank lengths, and a phase
 * saying where in the list the line starts. The standard dashes live in one shared list that
 * dashWithName searches; stepping the phase makes a new dash and leaves the shared one alone.
 * Lengths are kept in units of line width and become real distances only in applyToPath.
 */
#include "QuiveraEngine/styles/ZNRDash.h"

#include "appkit/BezierPath.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <cmath>

// dashWithName matches these texts exactly, and they are also written to archives and compared by
// isEqual.
const char* const ZNRDashName_SolidLine = "SolidLine";
const char* const ZNRDashName_1_1 = "1_1";
const char* const ZNRDashName_2_2 = "2_2";
const char* const ZNRDashName_3_3 = "3_3";
const char* const ZNRDashName_6_3 = "6_3";
const char* const ZNRDashName_9_3 = "9_3";
const char* const ZNRDashName_12_6 = "12_6";
const char* const ZNRDashName_6_3_1_3 = "6_3_1_3";

NS_DEFINE_CLASS(ZNRDash)

void ZNRDash::describeClass(ns::ClassBuilder<ZNRDash>& b) {
    NS_METHODS(b, solidLine, dash_3_3, dashPatterns, name, phase, isSolid, dashBySteppingPatternPhase)
        .classMethod("dashWithName:", &ZNRDash::dashWithName)
        .method("drawSampleInRect:cap:join:", &ZNRDash::drawSampleInRect);
}

std::vector<ns::Ref<ZNRDash>> ZNRDash::dashPatterns() {
    // Made once and shared: dashes never change.
    static const std::vector<ns::Ref<ZNRDash>>* all = new std::vector<ns::Ref<ZNRDash>>{
        ns::make<ZNRDash>(ZNRDashName_SolidLine, std::vector<float>{}),
        ns::make<ZNRDash>(ZNRDashName_1_1, std::vector<float>{1, 1}),
        ns::make<ZNRDash>(ZNRDashName_2_2, std::vector<float>{2, 2}),
        ns::make<ZNRDash>(ZNRDashName_3_3, std::vector<float>{3, 3}),
        ns::make<ZNRDash>(ZNRDashName_6_3, std::vector<float>{6, 3}),
        ns::make<ZNRDash>(ZNRDashName_9_3, std::vector<float>{9, 3}),
        ns::make<ZNRDash>(ZNRDashName_12_6, std::vector<float>{12, 6}),
        ns::make<ZNRDash>(ZNRDashName_6_3_1_3, std::vector<float>{6, 3, 1, 3}),
    };
    // The vector is copied but its dashes are not, so all callers share the same objects.
    return *all;
}

ns::Ref<ZNRDash> ZNRDash::dashWithName(const std::string& name) {
    for (const ns::Ref<ZNRDash>& dash : dashPatterns())
        if (dash->name_ == name) return dash;
    // An unknown name gives nil, so a caller with a name from elsewhere must check.
    return nullptr;
}

ns::Ref<ZNRDash> ZNRDash::solidLine() { return dashWithName(ZNRDashName_SolidLine); }

ns::Ref<ZNRDash> ZNRDash::dash_3_3() { return dashWithName(ZNRDashName_3_3); }

ns::Ref<ZNRDash> ZNRDash::dashBySteppingPatternPhase() const {
    // A solid line has no length to wrap round, and fmod by 0 would give NaN, so the dash returns
    // itself.
    if (isSolid()) return ns::Ref<ZNRDash>(const_cast<ZNRDash*>(this));
    float length = 0;
    for (float part : pattern_) length += part;
    // The phase wraps at the pattern's full length: for 6_3 that is 9, so phase 8 steps to 0. Name
    // and pattern stay the same.
    return ns::make<ZNRDash>(name_, pattern_, std::fmod(phase_ + 1, length));
}

void ZNRDash::applyToPath(ns::BezierPath* path, float lineWidth) const {
    // Lines thinner than 1 use the lengths as they are. The 6_3 dash gives 12 and 6 at width 2,
    // but 6 and 3 at width 0.5.
    float unit = std::max(lineWidth, 1.0f);
    std::vector<float> scaled;
    for (float part : pattern_) scaled.push_back(part * unit);
    // The phase is scaled like the lengths, so the line starts at the same place in the pattern at
    // any width.
    path->setLineDash(scaled, phase_ * unit);
}

void ZNRDash::drawSampleInRect(ns::Rect rect, int cap, int join) const {
    auto path = ns::BezierPath::bezierPath();
    float y = rect.origin.y + rect.size.height / 2;
    // The inset of 2 leaves room for projecting caps, which reach at most 1.5 beyond the ends at
    // the greatest width of 3.
    path->moveToPoint({rect.origin.x + 2, y});
    path->lineToPoint({rect.origin.x + rect.size.width - 2, y});
    // A quarter of the height, held between 1 and 3: a height of 8 gives 2, while 20 gives 3.
    float width = std::max(1.0f, std::min(rect.size.height / 4, 3.0f));
    path->setLineWidth(width);
    // Clamped because the values arrive as plain ints and others would name no style.
    path->setLineCapStyle(static_cast<ns::LineCapStyle>(std::clamp(cap, 0, 2)));
    path->setLineJoinStyle(static_cast<ns::LineJoinStyle>(std::clamp(join, 0, 2)));
    applyToPath(path.get(), width);
    path->stroke();
}

bool ZNRDash::isEqual(const Object* other) const {
    auto* dash = ns::dynamicCast<const ZNRDash>(other);
    // The phase counts too, so a stepped dash differs from the shared one of the same name.
    return dash && dash->name_ == name_ && dash->pattern_ == pattern_ && dash->phase_ == phase_;
}

// The pattern is left out, which is allowed: equal dashes still have equal names and phases, hence
// equal hashes.
std::size_t ZNRDash::hash() const { return std::hash<std::string>{}(name_) ^ std::hash<float>{}(phase_); }

void ZNRDash::encodeWithCoder(ns::Coder* coder) const {
    if (coder->allowsKeyedCoding()) {
        coder->encodeObject(ns::String::with(name_).get(), "ZNRDashName");
        std::vector<ns::Ref<ns::Number>> lengths;
        for (float part : pattern_) lengths.push_back(ns::Number::withFloat(part));
        coder->encodeObject(ns::Array::with(lengths).get(), "ZNRDashPattern");
        coder->encodeFloat(phase_, "ZNRDashPhase");
        return;
    }
    coder->encodeObject(ns::String::with(name_).get());
    // The count goes before the lengths so that the sequential reader knows how many floats to
    // take before the phase.
    int count = static_cast<int>(pattern_.size());
    coder->encodeValueOfObjCType("i", &count);
    for (float part : pattern_) coder->encodeValueOfObjCType("f", &part);
    float phase = phase_;
    coder->encodeValueOfObjCType("f", &phase);
}

ns::Ref<ns::Object> ZNRDash::initWithCoder(ns::Coder* coder) {
    // Raises and does not return, so the code after each check may use the value it tested.
    auto damaged = [] { ns::raise(ns::NSInvalidArgumentException, "ZNRDash: the archived dash is damaged"); };
    std::vector<float> pattern;
    ns::Ref<ns::Object> name;
    if (coder->allowsKeyedCoding()) {
        name = coder->decodeObjectForKey("ZNRDashName");
        auto lengths = ns::dynamicCast<ns::Array>(coder->decodeObjectForKey("ZNRDashPattern"));
        if (!lengths) damaged();
        for (const ns::Ref<ns::Object>& length : *lengths) {
            auto* number = ns::dynamicCast<ns::Number>(length.get());
            if (!number) damaged();
            pattern.push_back(number->floatValue());
        }
        phase_ = coder->decodeFloatForKey("ZNRDashPhase");
    } else {
        name = coder->decodeObject();
        int count = 0;
        coder->decodeValueOfObjCType("i", &count);
        // Tested before resize, where a negative count would turn into an enormous size.
        if (count < 0 || count > 64) damaged();
        pattern.resize(static_cast<std::size_t>(count));
        for (float& part : pattern) coder->decodeValueOfObjCType("f", &part);
        coder->decodeValueOfObjCType("f", &phase_);
    }
    auto* text = ns::dynamicCast<ns::String>(name.get());
    if (!text) damaged();
    // Lengths that are not positive would make cairo refuse the stroke.
    for (float part : pattern)
        if (!(part > 0) || !std::isfinite(part)) damaged();
    // A negative phase is accepted; only infinities and NaN are refused.
    if (!std::isfinite(phase_)) damaged();
    // Name and pattern are stored only once every check has passed.
    name_ = text->string();
    pattern_ = std::move(pattern);
    return ns::Ref<Object>(this);
}
