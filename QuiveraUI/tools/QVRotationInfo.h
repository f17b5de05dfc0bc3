#pragma once
// One graphic during a rotation: its rotation, frame and frame centre when
// the rotation began. Every step starts again from them, so a long drag
// gathers no rounding error.
#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include "foundation/runtime/ClassBuilder.h"

class NS_EXPORT QVRotationInfo : public ns::Object {
    NS_OBJECT(QVRotationInfo, ns::Object)
    static void describeClass(ns::ClassBuilder<QVRotationInfo>& b);

    QVRotationInfo* initWithGraphic(ZNRGraphic* graphic);
    static ns::Ref<QVRotationInfo> infoWithGraphic(ZNRGraphic* graphic);

    ZNRGraphic* graphic() const { return graphic_.get(); }
    float originalRotation() const { return originalRotation_; }
    ns::Rect originalFrame() const { return originalFrame_; }
    ns::Point originalCenter() const { return originalCenter_; }
    float rotation() const;
    void setRotation(float degrees);
    // The recorded rotation plus `delta`, in [0, 360).
    void setRotationDelta(float delta);
    // Turns by `delta` and carries the centre round `axis` (the graphic's
    // container's coordinates) by the same angle.
    void setRotationDeltaAboutCenter(float delta, ns::Point axis);

protected:
    QVRotationInfo() = default;

private:
    ns::Ref<ZNRGraphic> graphic_;
    float originalRotation_ = 0;
    ns::Rect originalFrame_{};
    ns::Point originalCenter_{};
};

// `degrees` taken modulo 360 into [0, 360).
NS_EXPORT float QVNormalizedDegrees(float degrees);
// `degrees` as a turn in (-180, 180].
NS_EXPORT float QVSignedDegrees(float degrees);
