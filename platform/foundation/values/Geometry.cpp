/*
 * Does rectangle and range arithmetic and converts geometry to and from text. Rectangles are
 * compared through their edges, and emptiness is tested first where an empty one would distort the
 * result. The text readers share one scanner that fills a zeroed array, so short input leaves
 * zeros behind.
 */
#include "foundation/values/Geometry.h"

#include "foundation/runtime/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace ns {

// Written as a negation so that a NaN side counts as empty, as zero and negative sides do.
bool IsEmptyRect(const Rect& r) { return !(r.size.width > 0 && r.size.height > 0); }

// Each side moves, so the size changes by twice the inset: width 10 with dx 2 becomes 6, and with
// dx 6 becomes -2, which IsEmptyRect reports as empty. Negative insets grow the rectangle.
Rect InsetRect(const Rect& r, float dx, float dy) {
    return {{r.origin.x + dx, r.origin.y + dy}, {r.size.width - 2 * dx, r.size.height - 2 * dy}};
}

Rect OffsetRect(const Rect& r, float dx, float dy) { return {{r.origin.x + dx, r.origin.y + dy}, r.size}; }

Rect IntersectionRect(const Rect& a, const Rect& b) {
    float x0 = std::max(MinX(a), MinX(b)), x1 = std::min(MaxX(a), MaxX(b));
    float y0 = std::max(MinY(a), MinY(b)), y1 = std::min(MaxY(a), MaxY(b));
    // Rectangles that merely share an edge do not intersect.
    if (x1 <= x0 || y1 <= y0) return ZeroRect;
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

Rect UnionRect(const Rect& a, const Rect& b) {
    // Empty rectangles are left out, since their origin would otherwise stretch the union.
    if (IsEmptyRect(a)) return IsEmptyRect(b) ? ZeroRect : b;
    if (IsEmptyRect(b)) return a;
    float x0 = std::min(MinX(a), MinX(b)), x1 = std::max(MaxX(a), MaxX(b));
    float y0 = std::min(MinY(a), MinY(b)), y1 = std::max(MaxY(a), MaxY(b));
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

Rect IntegralRect(const Rect& r) {
    if (IsEmptyRect(r)) return ZeroRect;
    // Rounds the edges, not the size: x 1.5 with width 2 spans 1.5 to 3.5, which becomes 1 to 4,
    // so width 3.
    float x0 = std::floor(MinX(r)), y0 = std::floor(MinY(r));
    float x1 = std::ceil(MaxX(r)), y1 = std::ceil(MaxY(r));
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

bool PointInRect(const Point& p, const Rect& r) { return MouseInRect(p, r, true); }

bool MouseInRect(const Point& p, const Rect& r, bool flipped) {
    if (IsEmptyRect(r)) return false;
    if (p.x < MinX(r) || p.x >= MaxX(r)) return false;
    // One horizontal edge is excluded, so a point on the border of two stacked rectangles hits
    // just one. For y from 0 to 10, flipped accepts 0 but not 10, and unflipped the reverse.
    return flipped ? (p.y >= MinY(r) && p.y < MaxY(r)) : (p.y > MinY(r) && p.y <= MaxY(r));
}

bool ContainsRect(const Rect& outer, const Rect& inner) {
    return !IsEmptyRect(inner) && MinX(inner) >= MinX(outer) && MinY(inner) >= MinY(outer) &&
           MaxX(inner) <= MaxX(outer) && MaxY(inner) <= MaxY(outer);
}

bool IntersectsRect(const Rect& a, const Rect& b) { return !IsEmptyRect(IntersectionRect(a, b)); }

Range IntersectionRange(const Range& a, const Range& b) {
    unsigned start = std::max(a.location, b.location), end = std::min(MaxRange(a), MaxRange(b));
    return end > start ? Range{start, end - start} : Range{0, 0};
}

Range UnionRange(const Range& a, const Range& b) {
    // The result also spans any gap: {2, 3} and {10, 2} give {2, 10}.
    unsigned start = std::min(a.location, b.location), end = std::max(MaxRange(a), MaxRange(b));
    return {start, end - start};
}

namespace {

std::string number(float v) { return format("%g", static_cast<double>(v)); }

// The numbers of a geometry text in order, at most `count` of them.
template <class T, std::size_t N>
void scanNumbers(std::string_view text, T (&out)[N]) {
    // strtod needs a terminated string, which a string_view does not promise.
    std::string s(text);
    const char* p = s.c_str();
    std::size_t n = 0;
    while (*p && n < N) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            double v = std::strtod(p, &end);
            // A lone sign or dot parses as nothing; stepping over it keeps the loop moving.
            if (end == p) {
                ++p;
                continue;
            }
            out[n++] = static_cast<T>(v);
            p = end;
        } else {
            ++p;
        }
    }
}

} // namespace

std::string StringFromPoint(const Point& p) { return "{" + number(p.x) + ", " + number(p.y) + "}"; }
std::string StringFromSize(const Size& s) { return "{" + number(s.width) + ", " + number(s.height) + "}"; }
std::string StringFromRect(const Rect& r) { return "{" + StringFromPoint(r.origin) + ", " + StringFromSize(r.size) + "}"; }
std::string StringFromRange(const Range& r) { return format("{%u, %u}", r.location, r.length); }

Point PointFromString(std::string_view text) {
    float v[2] = {0, 0};
    scanNumbers(text, v);
    return {v[0], v[1]};
}

Size SizeFromString(std::string_view text) {
    float v[2] = {0, 0};
    scanNumbers(text, v);
    return {v[0], v[1]};
}

Rect RectFromString(std::string_view text) {
    float v[4] = {0, 0, 0, 0};
    scanNumbers(text, v);
    return {{v[0], v[1]}, {v[2], v[3]}};
}

Range RangeFromString(std::string_view text) {
    // Doubles, not floats: locations up to NotFound and beyond must read back exactly.
    double v[2] = {0, 0};
    scanNumbers(text, v);
    // Clamping keeps the cast in range: -3 becomes 0 and 5e9 becomes 4294967295.
    auto toUnsigned = [](double f) { return f > 0 ? static_cast<unsigned>(std::min(f, 4294967295.0)) : 0u; };
    return {toUnsigned(v[0]), toUnsigned(v[1])};
}

} // namespace ns
