#pragma once
// The cell of the two-axis slider: two values, each in its own range, set by
// one knob dragged over a bezelled square (x across, y up). Tick marks line
// all four edges (a cross marks the centre when their count is odd); a press
// in the margin beside a tick sets that axis to the tick's value exactly and
// leaves the other. While tracking, a tip above the knob shows the values.
// Every value stored is a finite number: a range without extent maps to its
// minimum with the knob in the middle.
#include "appkit/ActionCell.h"

#include <optional>

class KLTTipWindow;
class KLTComponentSliderCell;
namespace ns {
class BezierPath;
class ImageCell;
} // namespace ns

class NS_EXPORT KLT2DSliderCell : public ns::ActionCell {
    NS_OBJECT(KLT2DSliderCell, ns::ActionCell)
    struct Meta : ns::ActionCell::Meta {
        bool prefersTrackingUntilMouseUp() const override { return true; }
    };
    static void describeClass(ns::ClassBuilder<KLT2DSliderCell>& b);

    // The cells every two-axis cell draws its bezel and knob with, and the tip shown while tracking.
    static ns::ImageCell* utilityImageCell();
    static KLTComponentSliderCell* utilitySliderCell();
    static KLTTipWindow* trackingWindow();

    bool isOpaque() const { return false; }

    // Values: kept within their ranges; a value that is no number becomes the minimum.
    double xValue() const { return xValue_; }
    void setXValue(double value);
    double yValue() const { return yValue_; }
    void setYValue(double value);
    void setCenterXValue() { setXValue(centerXValue()); }
    void setCenterYValue() { setYValue(centerYValue()); }
    void setCenterValues();
    void takeXValueFrom(ns::Object* sender);
    void takeYValueFrom(ns::Object* sender);
    void takeXYValuesFrom(ns::Object* sender);

    // Ranges: changing one does not move the values; bounds that are no finite number are refused.
    double minXValue() const { return minXValue_; }
    void setMinXValue(double value);
    double maxXValue() const { return maxXValue_; }
    void setMaxXValue(double value);
    double minYValue() const { return minYValue_; }
    void setMinYValue(double value);
    double maxYValue() const { return maxYValue_; }
    void setMaxYValue(double value);
    double xMagnitude() const { return maxXValue_ - minXValue_; }
    double yMagnitude() const { return maxYValue_ - minYValue_; }
    double centerXValue() const { return minXValue_ + xMagnitude() / 2; }
    double centerYValue() const { return minYValue_ + yMagnitude() / 2; }

    // Continuous cells send their action on the press, each drag and the release.
    void setContinuous(bool flag) override;

    // Ticks per edge: 0 or at least 2 (1 raises NSInvalidArgumentException).
    unsigned numberOfTickMarks() const { return numberOfTickMarks_; }
    void setNumberOfTickMarks(unsigned count);

    // Only x (or only y) may change; setting one clears the other.
    bool constrainToX() const { return constrainToX_; }
    void setConstrainToX(bool flag);
    bool constrainToY() const { return constrainToY_; }
    void setConstrainToY(bool flag);
    void setUnconstrained();

    bool showsFloatingValue() const { return showsFloatingValue_; }
    void setShowsFloatingValue(bool flag) { showsFloatingValue_ = flag; }
    // The tip's text: the target's sliderFloatingValueString:, else "x y" with two decimals.
    std::string floatingValueString();

    // Geometry. The drawing rectangle is the frame the cell was last drawn in
    // or sized for; tracking works in it.
    ns::Size cellSizeForBounds(ns::Rect bounds) const override;
    void calcDrawInfo(ns::Rect rect) { drawingRect_ = rect; }
    ns::Rect drawingRect() const;
    float tickLength() const;
    ns::Size knobSize() const;
    ns::Rect trackRectForFrame(ns::Rect frame) const;
    ns::Rect trackInsideRectForFrame(ns::Rect frame) const;
    ns::Rect trackActiveRectForFrame(ns::Rect frame) const;
    double knobXFraction() const;
    double knobYFraction() const;
    // The knob's corner farthest from the origin; the knob is drawn below and left of it.
    ns::Point knobCenter() const;

    // Drawing: bezel, marks, knob.
    void drawWithFrame(ns::Rect frame, ns::View* view) override;
    void drawInteriorWithFrame(ns::Rect frame, ns::View* view) override;
    void drawMarksWithFrame(ns::Rect frame, ns::View* view) const;
    // The tick lines (left, right, bottom, top edge, then the centre cross),
    // each centred on a pixel; empty without ticks.
    ns::Ref<ns::BezierPath> marksPathForFrame(ns::Rect frame) const;
    void drawKnob();
    // Logged and answered 0: the two-axis cell has no tick index.
    long indexOfTickMarkAtPoint(ns::Point point) const;
    // Logs the editor it is given, then ends the editing as any cell does.
    void endEditing(ns::View* editor);

    // Tracking.
    bool startTrackingAt(ns::Point point, ns::View* view) override;
    bool continueTracking(ns::Point last, ns::Point current, ns::View* view) override;
    void stopTracking(ns::Point last, ns::Point stop, ns::View* view, bool mouseIsUp) override;
    bool trackMouse(ns::Event* event, ns::Rect frame, ns::View* view, bool untilMouseUp) override;
    void setValuesForPoint(ns::Point point, ns::View* view);
    enum class Axis { X, Y };
    // Moves the point's coordinate along `axis` onto a tick whose hit
    // rectangle in the margins of `frame` holds it; false when none does.
    bool newValueInMark(Axis axis, ns::Point* point, ns::Point at, ns::Rect frame) const;
    // The position of that tick among `ticks` spread over `active` (a
    // single one at its start), or nothing.
    static std::optional<float> tickPositionInMark(Axis axis, ns::Point at, ns::Rect frame, ns::Rect active,
                                                   unsigned ticks, float tickLength);
    // Shows the values in the tip just above and right of the knob.
    void updateTrackingValueWindowInView(ns::View* view);

    // Archived with its values, ranges, ticks, constraints and tip setting.
    bool supportsCoding() const override { return true; }
    void encodeWithCoder(ns::Coder* coder) const override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override;
    ns::Ref<ns::Object> copy() const override { return ns::make<KLT2DSliderCell>(*this); }

protected:
    KLT2DSliderCell();
    explicit KLT2DSliderCell(const std::string& text);
    KLT2DSliderCell(const KLT2DSliderCell& other) = default;

private:
    void commonInit();
    void updateInControlView();

    ns::Rect drawingRect_{};
    unsigned numberOfTickMarks_ = 0;
    double xValue_ = 0, yValue_ = 0;
    double minXValue_ = 0, maxXValue_ = 0, minYValue_ = 0, maxYValue_ = 0;
    bool trackXOnly_ = false, trackYOnly_ = false;
    bool constrainToX_ = false, constrainToY_ = false;
    bool showsFloatingValue_ = false;
};
