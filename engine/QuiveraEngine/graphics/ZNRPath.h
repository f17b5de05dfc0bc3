#pragma once
// A free outline: any path of lines and curves, in the own space, stretched
// with the bounds when they change. Converting a graphic to a path gives one.
#include "QuiveraEngine/graphics/ZNRGraphic.h"

class NS_EXPORT ZNRPath : public ZNRGraphic {
    NS_OBJECT(ZNRPath, ZNRGraphic)
public:
    static void describeClass(ns::ClassBuilder<ZNRPath>& b);

    // A path graphic of `path` (own space) with bounds around it.
    static ns::Ref<ZNRPath> pathWithBezierPath(const ns::BezierPath* path);
    // A path graphic that looks like `graphic`: same outline, rotation,
    // styles and shadow, in the same containing space.
    static ns::Ref<ZNRPath> pathWithGraphic(const ZNRGraphic* graphic);

    void setBezierPath(const ns::BezierPath* path);
    void setBounds(ns::Rect bounds) override;
    bool isValid() const override { return !outline_->isEmpty(); }
    bool canBeFlattenedToPath() const override { return true; }
    // Replaces curves by lines.
    void flattenPath();

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRPath>(*this); }

protected:
    ZNRPath();
    ZNRPath(const ZNRPath& other);
    ns::Ref<ns::BezierPath> constructPath() const override;

private:
    void storeOutline(ns::Ref<ns::BezierPath> path);
    ns::Ref<ns::BezierPath> outline_;
};
