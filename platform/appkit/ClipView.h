#pragma once
// The view through which a scroll view shows part of its document view. The
// clip view's bounds origin is the scroll position: scrolling moves the
// bounds, never the document. It takes the document's flipped state so the
// document's origin lines up with its own, keeps the scroll point inside the
// document, and tells its scroll view (its superview) each time it scrolls or
// the document changes size or bounds.
//
// While the document changes scale (a zoom), the clip view can show the
// pixels it showed before, scaled to where the change puts them, and leave
// the exact drawing for later (showScaledUntilRedrawn).
#include "appkit/View.h"

#include <memory>

namespace ns {

class Color;
class Cursor;
class ScaledPreview;
class Timer;

class NS_EXPORT ClipView : public View {
    NS_OBJECT(ClipView, View)
    static void describeClass(ClassBuilder<ClipView>& b);

    ~ClipView() override;

    View* documentView() const { return documentView_.get(); }
    // The document replaces the current one as the only subview; nil removes it.
    void setDocumentView(View* view);
    // The document's frame, or the clip view's own bounds without a document.
    Rect documentRect() const;
    // The part of the document shown, in the document's coordinates.
    Rect documentVisibleRect() const;

    void scrollToPoint(Point point);
    // The nearest point to `point` at which the clip view shows no area outside the document.
    virtual Point constrainScrollPoint(Point point) const;
    bool scrollRectToVisible(Rect rect) override;
    bool autoscroll(Event* event) override;

    // Sent by the notification centre when the document's frame or bounds change.
    void viewFrameChanged(Object* notification);
    void viewBoundsChanged(Object* notification);

    Color* backgroundColor() const { return backgroundColor_.get(); }
    void setBackgroundColor(Color* color);
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool flag);
    Cursor* documentCursor() const { return documentCursor_.get(); }
    void setDocumentCursor(Cursor* cursor);
    bool copiesOnScroll() const { return copiesOnScroll_; }
    void setCopiesOnScroll(bool flag) { copiesOnScroll_ = flag; }

    // Called before a change of the document's scale: the window's next
    // display shows the pixels shown now, scaled onto where the change puts
    // the part of the document they show, instead of drawing the document.
    // The exact drawing follows once no further such change has come for
    // `exactDrawingDelay` (each one re-scales the same pixels and postpones
    // it), or at once when anything else asks for the clip view or its
    // document to be drawn, or it scrolls. Nothing happens where the window's
    // pixels cannot be read (no window image, a turned view).
    void showScaledUntilRedrawn();
    static constexpr double exactDrawingDelay = 0.1;
    // Scaled pixels that would cover less of the area than this are not
    // shown; the document is drawn exactly at once.
    static constexpr double minimumScaledCoverage = 0.5;
    // Whether the scaled pixels wait to be shown or are shown.
    bool showsScaledPixels() const { return scaledPreview_ != nullptr; }
    // Ends the scaled pixels: the whole area is drawn exactly at the next display.
    void drawExactly();

    void setFrame(Rect frame) override;
    bool isFlipped() const override;
    bool isOpaque() const override { return drawsBackground_; }
    void drawRect(Rect rect) override;
    void resetCursorRects() override;

protected:
    ClipView() : ClipView(Rect{}) {}
    explicit ClipView(Rect frame);
    bool displaysStandIn(const std::vector<Rect>& rects) override;

private:
    void tellScrollView();
    bool paintScaledPreview();

    Weak<View> documentView_;
    Ref<Color> backgroundColor_;
    bool drawsBackground_ = true;
    Ref<Cursor> documentCursor_;
    bool copiesOnScroll_ = true;
    std::unique_ptr<ScaledPreview> scaledPreview_;
    bool scaledPreviewShown_ = false;
    Ref<Timer> exactDrawingTimer_;
};

} // namespace ns
