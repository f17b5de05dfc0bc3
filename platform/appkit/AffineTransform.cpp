/*
 * Builds, combines and inverts 2-D matrices of doubles and hands them to cairo. Translating,
 * rotating and scaling put a small matrix in front of m_ through concatenate(), so the operation
 * added last acts on a point first. transformPoint and transformSize read the result without
 * changing it, while concat and set push it into the current graphics context and raise when there
 * is none.
 */
#include "appkit/AffineTransform.h"

#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace ns {

NS_DEFINE_CLASS_NAMED(AffineTransform, "NSAffineTransform")

AffineTransformStruct concatenate(const AffineTransformStruct& a, const AffineTransformStruct& b) {
    // b's linear part also multiplies a's translation before b's own is added: a shift by 10
    // followed by a scale of 2 gives tX = 10 * 2 + 0 = 20, the other order gives 10. The result is
    // a new value, so callers may assign it to a matrix they passed in.
    return {a.m11 * b.m11 + a.m12 * b.m21,        a.m11 * b.m12 + a.m12 * b.m22,
            a.m21 * b.m11 + a.m22 * b.m21,        a.m21 * b.m12 + a.m22 * b.m22,
            a.tX * b.m11 + a.tY * b.m21 + b.tX,   a.tX * b.m12 + a.tY * b.m22 + b.tY};
}

void AffineTransform::describeClass(ClassBuilder<AffineTransform>& b) {
    b.classMethod("transform", &AffineTransform::transform)
        .method("translateXBy:yBy:", &AffineTransform::translateXBy)
        NS_MEMBERS(rotateByDegrees, rotateByRadians, scaleBy)
        .method("scaleXBy:yBy:", &AffineTransform::scaleXBy)
        NS_MEMBERS(invert, appendTransform, prependTransform, transformPoint, transformSize, concat, set);
}

Ref<AffineTransform> AffineTransform::transformWithTransform(const AffineTransform* other) {
    // Nil gives the identity, the default of AffineTransformStruct.
    return make<AffineTransform>(other ? other->m_ : AffineTransformStruct{});
}

void AffineTransform::translateXBy(double dx, double dy) { m_ = concatenate({1, 0, 0, 1, dx, dy}, m_); }

void AffineTransform::rotateByDegrees(double degrees) {
    // Quarter turns exactly, so that rotated rectangles stay on whole points.
    double turns = degrees / 90.0;
    if (turns == std::floor(turns)) {
        // The inner fmod keeps the sign, so 4 is added to reach 0..3: -90 degrees is turn -1,
        // which becomes 3 (cosine 0, sine -1), and 450 is turn 5, which becomes 1.
        int quarter = static_cast<int>(std::fmod(std::fmod(turns, 4.0) + 4.0, 4.0));
        static constexpr double cosines[4] = {1, 0, -1, 0}, sines[4] = {0, 1, 0, -1};
        m_ = concatenate({cosines[quarter], sines[quarter], -sines[quarter], cosines[quarter], 0, 0}, m_);
        return;
    }
    rotateByRadians(degrees * std::numbers::pi / 180.0);
}

void AffineTransform::rotateByRadians(double radians) {
    double c = std::cos(radians), s = std::sin(radians);
    m_ = concatenate({c, s, -s, c, 0, 0}, m_);
}

void AffineTransform::scaleXBy(double sx, double sy) { m_ = concatenate({sx, 0, 0, sy, 0, 0}, m_); }

void AffineTransform::invert() {
    double det = m_.m11 * m_.m22 - m_.m12 * m_.m21;
    if (det == 0 || !std::isfinite(det)) raise(NSInvalidArgumentException, "NSAffineTransform: %@ has no inverse", description());
    // The translation needs the inverted linear part, and m_ must stay intact until both are done.
    // For a scale of 2 with tX 10, inv.m11 is 0.5 and inv.tX is -5, so 12 maps back to 1.
    AffineTransformStruct inv{m_.m22 / det, -m_.m12 / det, -m_.m21 / det, m_.m11 / det, 0, 0};
    inv.tX = -(m_.tX * inv.m11 + m_.tY * inv.m21);
    inv.tY = -(m_.tX * inv.m12 + m_.tY * inv.m22);
    m_ = inv;
}

void AffineTransform::appendTransform(const AffineTransform* other) {
    if (other) m_ = concatenate(m_, other->m_);
}

void AffineTransform::prependTransform(const AffineTransform* other) {
    if (other) m_ = concatenate(other->m_, m_);
}

Point AffineTransform::transformPoint(Point p) const {
    return {static_cast<float>(m_.m11 * p.x + m_.m21 * p.y + m_.tX), static_cast<float>(m_.m12 * p.x + m_.m22 * p.y + m_.tY)};
}

Size AffineTransform::transformSize(Size s) const {
    // A size has no position, so the translation is left out. Signs are kept: a quarter turn makes
    // {10, 20} into {-20, 10}.
    return {static_cast<float>(m_.m11 * s.width + m_.m21 * s.height),
            static_cast<float>(m_.m12 * s.width + m_.m22 * s.height)};
}

namespace {
cairo_matrix_t cairoMatrix(const AffineTransformStruct& m) {
    cairo_matrix_t matrix;
    // cairo takes its coefficients in this same order (xx, yx, xy, yy, x0, y0), so nothing is
    // transposed.
    cairo_matrix_init(&matrix, m.m11, m.m12, m.m21, m.m22, m.tX, m.tY);
    return matrix;
}
GraphicsContext* contextFor(const char* operation) {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context) raise(NSInternalInconsistencyException, "NSAffineTransform %s: no current graphics context", operation);
    return context;
}
} // namespace

void AffineTransform::concat() const {
    GraphicsContext* context = contextFor("concat");
    cairo_matrix_t matrix = cairoMatrix(m_);
    cairo_transform(context->graphicsPort(), &matrix);
    if (context->logsOperations()) context->logOperation("concat", {description()});
}

void AffineTransform::set() const {
    GraphicsContext* context = contextFor("set");
    // Without this reset the matrix would add to earlier transforms, as it does in concat.
    context->resetTransform();
    cairo_matrix_t matrix = cairoMatrix(m_);
    cairo_transform(context->graphicsPort(), &matrix);
    if (context->logsOperations()) context->logOperation("setTransform", {description()});
}

bool AffineTransform::isEqual(const Object* other) const {
    auto* t = ns::dynamicCast<const AffineTransform>(other);
    return t && t->m_ == m_;
}

std::size_t AffineTransform::hash() const {
    // m12 and m21 are left out, which keeps equal transforms at equal hashes; those that differ
    // just there collide and isEqual tells them apart.
    return std::hash<double>{}(m_.m11) ^ (std::hash<double>{}(m_.m22) << 1) ^ (std::hash<double>{}(m_.tX) << 2) ^
           (std::hash<double>{}(m_.tY) << 3);
}

std::string AffineTransform::description() const {
    return "[" + numberText(m_.m11) + " " + numberText(m_.m12) + " " + numberText(m_.m21) + " " + numberText(m_.m22) +
           " " + numberText(m_.tX) + " " + numberText(m_.tY) + "]";
}

} // namespace ns
