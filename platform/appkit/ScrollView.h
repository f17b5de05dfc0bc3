#pragma once
// A view that shows part of a larger document view through a clip view, with
// optional scrollers and rulers around it and a border. The scroll view lays
// them out (tile) and keeps the scrollers showing where the clip view is
// (reflectScrolledClipView); scroller clicks, the scroll wheel and the
// document's own scrollRectToVisible all move the clip view. A table
// view's header stands above the content, in a clip view of its own that
// follows the content sideways. Its own coordinates are flipped so that the
// layout runs from the top left.
#include "appkit/BorderType.h"
#include "appkit/ClipView.h"
#include "appkit/RulerView.h"
#include "appkit/Scroller.h"

namespace ns {

class NS_EXPORT ScrollView : public View {
    NS_OBJECT(ScrollView, View)
    static void describeClass(ClassBuilder<ScrollView>& b);

    // The frame that gives a content view of `contentSize`, and back; scrollers
    // are counted at the regular size.
    static Size frameSizeForContentSize(Size contentSize, bool hasHorizontalScroller, bool hasVerticalScroller,
                                        int borderType);
    static Size contentSizeForFrameSize(Size frameSize, bool hasHorizontalScroller, bool hasVerticalScroller,
                                        int borderType);
    // The ruler class a scroll view class makes rulers of (inherited by subclasses).
    static Class* rulerViewClass(Class* scrollViewClass);
    static void setRulerViewClass(Class* scrollViewClass, Class* rulerClass);

    ClipView* contentView() const { return contentView_.get(); }
    void setContentView(ClipView* clipView);
    View* documentView() const { return contentView_ ? contentView_->documentView() : nullptr; }
    void setDocumentView(View* view);
    Rect documentVisibleRect() const { return contentView_ ? contentView_->documentVisibleRect() : Rect{}; }
    Size contentSize() const { return contentView_ ? contentView_->frame().size : Size{}; }
    Color* backgroundColor() const { return contentView_ ? contentView_->backgroundColor() : nullptr; }
    void setBackgroundColor(Color* color);
    bool drawsBackground() const { return contentView_ && contentView_->drawsBackground(); }
    void setDrawsBackground(bool flag);
    Cursor* documentCursor() const { return contentView_ ? contentView_->documentCursor() : nullptr; }
    void setDocumentCursor(Cursor* cursor);

    int borderType() const { return borderType_; }
    void setBorderType(int type);
    bool hasVerticalScroller() const { return hasVerticalScroller_; }
    void setHasVerticalScroller(bool flag);
    bool hasHorizontalScroller() const { return hasHorizontalScroller_; }
    void setHasHorizontalScroller(bool flag);
    Scroller* verticalScroller() const { return verticalScroller_.get(); }
    void setVerticalScroller(Scroller* scroller);
    Scroller* horizontalScroller() const { return horizontalScroller_.get(); }
    void setHorizontalScroller(Scroller* scroller);
    // Hidden scrollers leave their room to the content while everything is visible.
    bool autohidesScrollers() const { return autohidesScrollers_; }
    void setAutohidesScrollers(bool flag);

    // Line scrolls move by the amount; page scrolls by the visible length less it.
    float lineScroll() const { return verticalLineScroll_; }
    void setLineScroll(float amount) { verticalLineScroll_ = horizontalLineScroll_ = amount; }
    float verticalLineScroll() const { return verticalLineScroll_; }
    void setVerticalLineScroll(float amount) { verticalLineScroll_ = amount; }
    float horizontalLineScroll() const { return horizontalLineScroll_; }
    void setHorizontalLineScroll(float amount) { horizontalLineScroll_ = amount; }
    float pageScroll() const { return verticalPageScroll_; }
    void setPageScroll(float amount) { verticalPageScroll_ = horizontalPageScroll_ = amount; }
    float verticalPageScroll() const { return verticalPageScroll_; }
    void setVerticalPageScroll(float amount) { verticalPageScroll_ = amount; }
    float horizontalPageScroll() const { return horizontalPageScroll_; }
    void setHorizontalPageScroll(float amount) { horizontalPageScroll_ = amount; }

    // Rulers are made on first need from the class's ruler class.
    bool hasHorizontalRuler() const { return hasHorizontalRuler_; }
    void setHasHorizontalRuler(bool flag);
    bool hasVerticalRuler() const { return hasVerticalRuler_; }
    void setHasVerticalRuler(bool flag);
    RulerView* horizontalRulerView();
    void setHorizontalRulerView(RulerView* ruler);
    RulerView* verticalRulerView();
    void setVerticalRulerView(RulerView* ruler);
    bool rulersVisible() const { return rulersVisible_; }
    void setRulersVisible(bool flag);

    // Lays out the clip view, scrollers and rulers in the frame.
    void tile();
    // Brings the scrollers in line with the clip view's place over its document.
    void reflectScrolledClipView(ClipView* clipView);
    void scrollClipViewToPoint(ClipView* clipView, Point point);
    void scrollWheel(Event* event) override;
    // The scrollers' action: moves the content as the scroller's hit part asks.
    void scrollerAction(Object* sender);

    void setFrame(Rect frame) override;
    void resizeSubviewsWithOldSize(Size oldSize) override;
    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return true; }
    void drawRect(Rect rect) override;

protected:
    ScrollView() : ScrollView(Rect{}) {}
    explicit ScrollView(Rect frame);

private:
    Ref<Scroller> makeScroller(bool vertical);
    void adoptScroller(Ref<Scroller>& slot, Scroller* scroller);
    Ref<RulerView> makeRuler(int orientation);
    void adoptRuler(Ref<RulerView>& slot, RulerView* ruler, int orientation);
    bool scrollerShown(const Scroller* scroller, bool has) const;
    // Moves the clip view so that the document's point `delta` further towards
    // the end (down or right) shows; `vertical` picks the axis.
    void scrollBy(float delta, bool vertical);
    bool updateScrollers();

    Ref<ClipView> contentView_;
    // Holds the document's header view (a table's column titles) while it has one.
    Ref<ClipView> headerClipView_;
    Ref<Scroller> verticalScroller_, horizontalScroller_;
    Ref<RulerView> horizontalRuler_, verticalRuler_;
    int borderType_ = NoBorder;
    bool hasVerticalScroller_ = false, hasHorizontalScroller_ = false;
    bool autohidesScrollers_ = false;
    bool hasHorizontalRuler_ = false, hasVerticalRuler_ = false, rulersVisible_ = false;
    float verticalLineScroll_ = 10, horizontalLineScroll_ = 10;
    float verticalPageScroll_ = 10, horizontalPageScroll_ = 10;
    bool tiling_ = false;
};

} // namespace ns
