#pragma once
// The cell of a dial: the value goes round from a start angle (the top by
// default), clockwise or not, and shows as text in the dial's middle (the
// title cell), which a click can edit when it is editable.
#include "appkit/SliderCell.h"

class NS_EXPORT KLTCircularSliderCell : public ns::SliderCell {
    NS_OBJECT(KLTCircularSliderCell, ns::SliderCell)
    static void describeClass(ns::ClassBuilder<KLTCircularSliderCell>& b);

    bool isClockwise() const { return clockwise_; }
    void setClockwise(bool flag) { clockwise_ = flag; }
    // Degrees, counterclockwise from the right; 90: the top.
    float startAngle() const { return startAngle_; }
    void setStartAngle(float degrees) { startAngle_ = degrees; }

    ns::Cell* titleCell() const { return titleCell_.get(); }
    bool titleCellIsEditable() const;
    void setTitleCellIsEditable(bool flag);
    bool titleCellBezeled() const;
    void setTitleCellBezeled(bool flag);
    // Where the title shows in a dial drawn in `frame`.
    ns::Rect titleRectForBounds(ns::Rect frame) const override;

    // The angle (degrees, counterclockwise from the right) of a value, and
    // the value of a point of a dial drawn in `frame` of `view`.
    float angleForValue(double value) const;
    double valueForPointInFrame(ns::Point point, ns::Rect frame, bool flipped) const;

    bool startTrackingAt(ns::Point point, ns::View* view) override;
    bool continueTracking(ns::Point last, ns::Point current, ns::View* view) override;
    void drawInteriorWithFrame(ns::Rect frame, ns::View* view) override;
    ns::Ref<ns::Object> copy() const override;

protected:
    KLTCircularSliderCell();
    KLTCircularSliderCell(const KLTCircularSliderCell& other);

private:
    void updateTitle();
    bool trackFrom(ns::Point point, ns::View* view);

    ns::Ref<ns::Cell> titleCell_;
    bool clockwise_ = true;
    float startAngle_ = 90;
};
