#pragma once
// A row of segments side by side, each with a label, of which the user picks
// one (or, by tracking mode, several, or none that stays picked). A click on
// an enabled segment picks it and sends the action; with the keyboard the
// arrow keys move the focus from segment to segment (in select-one mode they
// pick as they go) and Space picks the focused segment. Target and action
// live in the cell, as for every control.
#include "appkit/Control.h"

#include <string>
#include <vector>

namespace ns {

enum SegmentSwitchTracking : int {
    SegmentSwitchTrackingSelectOne = 0,
    SegmentSwitchTrackingSelectAny = 1,
    SegmentSwitchTrackingMomentary = 2,
};

class NS_EXPORT SegmentedControl : public Control {
    NS_OBJECT(SegmentedControl, Control)
    static void describeClass(ClassBuilder<SegmentedControl>& b);

    long segmentCount() const { return long(segments_.size()); }
    // New segments are enabled, unselected and unlabelled; fewer drops the last.
    void setSegmentCount(long count);
    std::string labelForSegment(long segment) const;
    void setLabelForSegment(const std::string& label, long segment);
    // 0: the segments share what the others leave of the width.
    float widthForSegment(long segment) const;
    void setWidthForSegment(float width, long segment);
    bool isEnabledForSegment(long segment) const;
    void setEnabledForSegment(bool flag, long segment);
    bool isSelectedForSegment(long segment) const;
    // In select-one mode selecting a segment deselects the others.
    void setSelectedForSegment(bool flag, long segment);
    int tagForSegment(long segment) const;
    void setTagForSegment(int tag, long segment);

    // The last segment selected that is still selected; -1 when none is.
    long selectedSegment() const;
    // -1 deselects every segment; an index beyond the segments changes nothing.
    void setSelectedSegment(long segment);
    bool selectSegmentWithTag(int tag);
    SegmentSwitchTracking trackingMode() const { return trackingMode_; }
    void setTrackingMode(SegmentSwitchTracking mode) { trackingMode_ = mode; }

    // The segment under a point of the bounds, -1 outside every segment.
    long segmentAtPoint(Point point) const;
    Rect frameForSegment(long segment) const;
    // The segment the keyboard acts on while the control is first responder.
    long focusedSegment() const { return focused_; }

    void mouseDown(Event* event) override;
    void keyDown(Event* event) override;
    bool acceptsFirstResponder() override;
    // A panel holding it takes the keyboard when it is clicked, for the arrows.
    bool needsPanelToBecomeKey() override { return acceptsFirstResponder(); }
    // The click that brings its window forward picks a segment too.
    bool acceptsFirstMouse(Event*) override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void drawRect(Rect rect) override;
    void sizeToFit() override;

protected:
    SegmentedControl() = default;
    explicit SegmentedControl(Rect frame) : Control(frame) {}

private:
    struct Segment {
        std::string label;
        float width = 0;
        bool enabled = true;
        bool selected = false;
        int tag = 0;
    };
    bool valid(long segment) const { return segment >= 0 && segment < segmentCount(); }
    // Picks `segment` as a click would and sends the action.
    void pick(long segment);
    // The next enabled segment from `from` in `step`'s direction, -1 when none.
    long enabledSegmentFrom(long from, int step) const;
    std::vector<float> segmentWidths() const;

    std::vector<Segment> segments_;
    SegmentSwitchTracking trackingMode_ = SegmentSwitchTrackingSelectOne;
    long lastSelected_ = -1;
    long focused_ = -1;
    long pressed_ = -1;
};

} // namespace ns
