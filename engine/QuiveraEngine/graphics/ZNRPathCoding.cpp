/*
 * Turns a path into a flat run of bytes and back. No count or length is stored: each type byte
 * tells how many points follow, and decoding goes on until the bytes run out. The decoder checks
 * each element before adding it to the path, and no bytes at all give an empty path.
 */
#include "QuiveraEngine/graphics/ZNRPathCoding.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/Exception.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Encoder and decoder both size elements by this, so they stay in step. A curve takes 1 + 3 * 8 =
// 25 bytes.
int pointCount(int type) { return type == ns::CurveToBezierPathElement ? 3 : type == ns::ClosePathBezierPathElement ? 0 : 1; }

void putFloat(std::vector<std::uint8_t>& bytes, float value) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    // Shifting fixes the byte order whatever the machine's: 1.0f, bits 0x3F800000, is written as
    // 00 00 80 3F.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

float getFloat(const std::uint8_t* p) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t(p[i]) << (8 * i);
    return std::bit_cast<float>(bits);
}
} // namespace

void znrEncodePath(ns::Coder* coder, const ns::BezierPath* path, std::string_view key) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < path->elementCount(); ++i) {
        ns::Point points[3];
        int type = path->elementAtIndex(i, points);
        bytes.push_back(static_cast<std::uint8_t>(type));
        for (int k = 0; k < pointCount(type); ++k) putFloat(bytes, points[k].x), putFloat(bytes, points[k].y);
    }
    coder->encodeBytes(bytes, key);
}

ns::Ref<ns::BezierPath> znrDecodePath(ns::Coder* coder, std::string_view key) {
    std::vector<std::uint8_t> bytes = coder->decodeBytesForKey(key);
    auto path = ns::BezierPath::bezierPath();
    std::size_t at = 0;
    while (at < bytes.size()) {
        int type = bytes[at++];
        if (type > ns::ClosePathBezierPathElement) ns::raise(ns::NSInvalidArgumentException, "path: unknown element %@", type);
        const std::size_t need = std::size_t(pointCount(type)) * 8;
        // Must come before the points are read. Subtracting is sound because at never passes the
        // size.
        if (bytes.size() - at < need) ns::raise(ns::NSInvalidArgumentException, "path: the last element is cut short");
        ns::Point p[3];
        for (int k = 0; k < pointCount(type); ++k, at += 8) {
            p[k] = {getFloat(&bytes[at]), getFloat(&bytes[at + 4])};
            if (!std::isfinite(p[k].x) || !std::isfinite(p[k].y))
                ns::raise(ns::NSInvalidArgumentException, "path: a point is not a number");
        }
        // Lines, curves and closes need a current point, so the first element has to be a move.
        if (type != ns::MoveToBezierPathElement && path->isEmpty())
            ns::raise(ns::NSInvalidArgumentException, "path: a line or curve before any point");
        switch (type) {
        case ns::MoveToBezierPathElement: path->moveToPoint(p[0]); break;
        case ns::LineToBezierPathElement: path->lineToPoint(p[0]); break;
        // The bytes hold both control points and then the end point, while curveToPoint() takes
        // the end point first.
        case ns::CurveToBezierPathElement: path->curveToPoint(p[2], p[0], p[1]); break;
        default: path->closePath(); break;
        }
    }
    return path;
}
