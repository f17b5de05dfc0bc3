#pragma once
// Geometry in single-precision floats, as the platform's was: the system's
// numeric rules (double steps stored as float, half-to-even rounding of zoom
// percentages and snapping) depend on it.
#include "foundation/runtime/Export.h"
#include <cstdint>
#include <string>
#include <string_view>

namespace ns {

inline constexpr unsigned NotFound = 2147483647;

struct NS_EXPORT Point {
    float x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
struct NS_EXPORT Size {
    float width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
struct NS_EXPORT Rect {
    Point origin;
    Size size;
    friend bool operator==(const Rect&, const Rect&) = default;
};
struct NS_EXPORT Range {
    unsigned location = 0, length = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

inline constexpr Point ZeroPoint{};
inline constexpr Size ZeroSize{};
inline constexpr Rect ZeroRect{};

inline Point MakePoint(float x, float y) { return {x, y}; }
inline Size MakeSize(float w, float h) { return {w, h}; }
inline Rect MakeRect(float x, float y, float w, float h) { return {{x, y}, {w, h}}; }
inline Range MakeRange(unsigned location, unsigned length) { return {location, length}; }

inline float MinX(const Rect& r) { return r.origin.x; }
inline float MinY(const Rect& r) { return r.origin.y; }
inline float MaxX(const Rect& r) { return r.origin.x + r.size.width; }
inline float MaxY(const Rect& r) { return r.origin.y + r.size.height; }
inline float MidX(const Rect& r) { return r.origin.x + r.size.width * 0.5f; }
inline float MidY(const Rect& r) { return r.origin.y + r.size.height * 0.5f; }
inline float Width(const Rect& r) { return r.size.width; }
inline float Height(const Rect& r) { return r.size.height; }

inline bool EqualPoints(const Point& a, const Point& b) { return a == b; }
inline bool EqualSizes(const Size& a, const Size& b) { return a == b; }
inline bool EqualRects(const Rect& a, const Rect& b) { return a == b; }

NS_EXPORT bool IsEmptyRect(const Rect& r);
NS_EXPORT Rect InsetRect(const Rect& r, float dx, float dy);
NS_EXPORT Rect OffsetRect(const Rect& r, float dx, float dy);
NS_EXPORT Rect IntersectionRect(const Rect& a, const Rect& b);
NS_EXPORT Rect UnionRect(const Rect& a, const Rect& b);
// The smallest rectangle with integral edges that contains `r`; empty stays empty.
NS_EXPORT Rect IntegralRect(const Rect& r);
NS_EXPORT bool PointInRect(const Point& p, const Rect& r);
// Like PointInRect, but for a flipped view the top edge is inside and the bottom is not.
NS_EXPORT bool MouseInRect(const Point& p, const Rect& r, bool flipped);
NS_EXPORT bool ContainsRect(const Rect& outer, const Rect& inner);
NS_EXPORT bool IntersectsRect(const Rect& a, const Rect& b);

inline unsigned MaxRange(const Range& r) { return r.location + r.length; }
inline bool LocationInRange(unsigned location, const Range& r) {
    return location >= r.location && location - r.location < r.length;
}
NS_EXPORT Range IntersectionRange(const Range& a, const Range& b);
NS_EXPORT Range UnionRange(const Range& a, const Range& b);

// "{x, y}", "{w, h}", "{{x, y}, {w, h}}", "{location, length}" and back. Reading
// takes the numbers in order and leaves missing ones zero, as the platform did.
NS_EXPORT std::string StringFromPoint(const Point& p);
NS_EXPORT std::string StringFromSize(const Size& s);
NS_EXPORT std::string StringFromRect(const Rect& r);
NS_EXPORT std::string StringFromRange(const Range& r);
NS_EXPORT Point PointFromString(std::string_view text);
NS_EXPORT Size SizeFromString(std::string_view text);
NS_EXPORT Rect RectFromString(std::string_view text);
NS_EXPORT Range RangeFromString(std::string_view text);

} // namespace ns
