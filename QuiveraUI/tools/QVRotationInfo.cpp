/*
 * Records a graphic's rotation, frame and centre, then turns the graphic by deltas counted from
 * that record, with two helpers that bring angles into a fixed range. initWithGraphic has to run
 * before a delta is applied, and a later delta replaces an earlier one instead of adding to it.
 * Without a graphic the setters do nothing.
 */
#include "QuiveraUI/tools/QVRotationInfo.h"

#include "QVKBasicApplication/KLTGeometry.h"

#include <cmath>

NS_DEFINE_CLASS(QVRotationInfo)

using namespace ns;

float QVNormalizedDegrees(float degrees) {
    // fmod keeps the sign of its input: -90 stays -90 here and becomes 270 below.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // -0.00001 + 360 rounds to 360 in float.
    return d >= 360.0f ? 0.0f : d;
}

float QVSignedDegrees(float degrees) {
    float d = QVNormalizedDegrees(degrees);
    return d > 180.0f ? d - 360.0f : d;
}

void QVRotationInfo::describeClass(ClassBuilder<QVRotationInfo>& b) {
    NS_METHODS(b, graphic, originalRotation, originalFrame, originalCenter, rotation, setRotation, setRotationDelta)
        .method("initWithGraphic:", &QVRotationInfo::initWithGraphic)
        .method("setRotationDelta:aboutCenter:", &QVRotationInfo::setRotationDeltaAboutCenter);
}

QVRotationInfo* QVRotationInfo::initWithGraphic(ZNRGraphic* graphic) {
    graphic_ = Ref<ZNRGraphic>(graphic);
    if (graphic) {
        originalRotation_ = graphic->rotation();
        originalFrame_ = graphic->frame();
        originalCenter_ = {MidX(originalFrame_), MidY(originalFrame_)};
    }
    return this;
}

Ref<QVRotationInfo> QVRotationInfo::infoWithGraphic(ZNRGraphic* graphic) {
    Ref<QVRotationInfo> info = make<QVRotationInfo>();
    info->initWithGraphic(graphic);
    return info;
}

float QVRotationInfo::rotation() const {
    return graphic_ ? graphic_->rotation() : 0;
}

void QVRotationInfo::setRotation(float degrees) {
    if (graphic_) graphic_->setRotation(degrees);
}

void QVRotationInfo::setRotationDelta(float delta) {
    setRotation(QVNormalizedDegrees(originalRotation_ + delta));
}

void QVRotationInfo::setRotationDeltaAboutCenter(float delta, Point axis) {
    if (!graphic_) return;
    // The current centre gives only the distance still to go; the target comes from the recorded
    // one. With centre (10, 0), axis (0, 0) and delta 90 the target is (0, 10), wherever earlier
    // steps left the graphic.
    const Rect bounds = graphic_->bounds();
    const Point center = graphic_->convertPointToContainingGraphic({MidX(bounds), MidY(bounds)});
    // A graphic turns anticlockwise for a positive angle, and so does its
    // centre about the axis.
    const Point target = KLTRotatePointAboutByDegrees(originalCenter_, axis, delta);
    setRotationDelta(delta);
    graphic_->moveBy({target.x - center.x, target.y - center.y});
}
