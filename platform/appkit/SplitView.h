#pragma once
// A split view: its subviews side by side (vertical dividers) or one above
// the other (horizontal ones, the first at the top), with a divider between
// each two. Dragging a divider moves it between its two neighbours, within
// the limits the delegate sets (splitView:constrainMinCoordinate:ofSubviewAt:
// and ...Max...); a pane the delegate lets collapse (splitView:canCollapseSubview:)
// shuts when the divider is dragged past half its minimum. Resizing the split
// view resizes the panes proportionally (adjustSubviews) unless the delegate
// does it (splitView:resizeSubviewsWithOldSize:). Both post the will/did
// resize notifications.
#include "appkit/View.h"

namespace ns {

NS_EXPORT_STRINGS(NSSplitViewWillResizeSubviewsNotification, NSSplitViewDidResizeSubviewsNotification);

class NS_EXPORT SplitView : public View {
    NS_OBJECT(SplitView, View)
    static void describeClass(ClassBuilder<SplitView>& b);

    bool isVertical() const { return vertical_; }
    void setVertical(bool flag);
    virtual float dividerThickness() const { return dividerThickness_; }
    void setDividerThickness(float thickness);
    Object* delegate() const { return delegate_.get(); }
    void setDelegate(Object* delegate) { delegate_ = delegate; }

    // Lays the subviews out along the split, each keeping its share of the room.
    void adjustSubviews();
    // The divider after subview `index` (own coordinates); empty when there is none.
    Rect dividerRect(long index) const;
    // Whether the subview was shut by a divider drag.
    bool isSubviewCollapsed(View* subview) const;

    bool isFlipped() const override { return true; }
    void resizeSubviewsWithOldSize(Size oldSize) override;
    void mouseDown(Event* event) override;
    void drawRect(Rect rect) override;

protected:
    SplitView() : SplitView(Rect{}) {}
    explicit SplitView(Rect frame) : View(frame) {}

private:
    // Along the split: where a rectangle starts and how long it is.
    float start(Rect r) const { return vertical_ ? r.origin.x : r.origin.y; }
    float length(Rect r) const { return vertical_ ? r.size.width : r.size.height; }
    float along(Point p) const { return vertical_ ? p.x : p.y; }
    Rect span(float from, float size) const;
    void moveDivider(long index, float proposed);
    void post(const char* name, long dividerIndex);

    bool vertical_ = false;
    float dividerThickness_ = 9;
    Weak<Object> delegate_;
};

} // namespace ns
