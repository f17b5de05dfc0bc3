#pragma once
// A rectangle of a window that draws itself and takes events. A view has a
// frame in its superview's coordinates and bounds in its own; its own
// coordinates may be flipped (origin at the top left), scaled
// (scaleUnitSquareToSize) and rotated (bounds rotation). Views form a tree
// that owns its subviews; the superview and window links are weak. Drawing
// goes through the window's graphics context, with the view's coordinates
// and clip set up (display, lockFocus).
#include "appkit/DirtyRects.h"
#include "appkit/Responder.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ns {

class Cursor;
class GraphicsContext;
class Image;
class Pasteboard;
class Window;

// Autoresizing: which of a view's margins and sizes follow its superview's size.
inline constexpr unsigned ViewNotSizable = 0;
inline constexpr unsigned ViewMinXMargin = 1;
inline constexpr unsigned ViewWidthSizable = 2;
inline constexpr unsigned ViewMaxXMargin = 4;
inline constexpr unsigned ViewMinYMargin = 8;
inline constexpr unsigned ViewHeightSizable = 16;
inline constexpr unsigned ViewMaxYMargin = 32;

enum class WindowOrderingMode : int { Below = -1, Out = 0, Above = 1 };

NS_EXPORT_STRINGS(NSViewFrameDidChangeNotification, NSViewBoundsDidChangeNotification);

class NS_EXPORT View : public Responder {
    NS_OBJECT(View, Responder)
    static void describeClass(ClassBuilder<View>& b);

    ~View() override;

    // Frame and bounds.
    Rect frame() const { return frame_; }
    virtual void setFrame(Rect frame);
    void setFrameOrigin(Point origin);
    void setFrameSize(Size size);
    Rect bounds() const { return bounds_; }
    void setBounds(Rect bounds);
    void setBoundsOrigin(Point origin);
    void setBoundsSize(Size size);
    float boundsRotation() const { return boundsRotation_; }
    void setBoundsRotation(float degrees);
    void rotateByAngle(float degrees) { setBoundsRotation(boundsRotation_ + degrees); }
    // Scales the view's own unit square to `size` in its current units.
    void scaleUnitSquareToSize(Size size);
    void translateOriginToPoint(Point point);
    virtual bool isFlipped() const { return false; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    bool isHiddenOrHasHiddenAncestor() const;

    // The tree.
    View* superview() const { return superview_.get(); }
    const std::vector<Ref<View>>& subviews() const { return subviews_; }
    std::vector<Ref<View>> subviewsCopy() const { return subviews_; }
    Window* window() const { return window_.get(); }
    void addSubview(View* view);
    void addSubview(View* view, WindowOrderingMode place, View* relativeTo);
    void addSubviewPositioned(View* view, int place, View* relativeTo);
    void removeFromSuperview();
    void replaceSubview(View* oldView, View* newView);
    bool isDescendantOf(const View* view) const;
    View* ancestorSharedWithView(View* view);
    // Where a scroll view of the view's ancestors is, found by class name.
    View* enclosingScrollView() const;
    virtual void viewWillMoveToSuperview(View*) {}
    virtual void viewDidMoveToSuperview() {}
    virtual void viewWillMoveToWindow(Window*) {}
    virtual void viewDidMoveToWindow() {}
    virtual void didAddSubview(View*) {}
    virtual void willRemoveSubview(View*) {}

    // Tags.
    virtual int tag() const { return -1; }
    View* viewWithTag(int tag);

    // Conversions; a nil view means the window's base coordinates.
    Point convertPointFromView(Point point, const View* view) const;
    Point convertPointToView(Point point, const View* view) const;
    Size convertSizeFromView(Size size, const View* view) const;
    Size convertSizeToView(Size size, const View* view) const;
    Rect convertRectFromView(Rect rect, const View* view) const;
    Rect convertRectToView(Rect rect, const View* view) const;
    // The part of the bounds not clipped by the ancestors (empty without a window).
    Rect visibleRect() const;

    // Events.
    // The deepest visible view under `point` (in the superview's coordinates).
    virtual View* hitTest(Point point);
    bool mouseInRect(Point point, Rect rect) const { return MouseInRect(point, rect, isFlipped()); }
    virtual bool acceptsFirstMouse(Event*) { return false; }
    virtual bool needsPanelToBecomeKey() { return false; }
    virtual bool shouldDelayWindowOrderingForEvent(Event*) { return false; }
    bool performKeyEquivalent(Event* event) override;
    // A right press asks menuForEvent: for a context menu; without one it goes up the chain.
    void rightMouseDown(Event* event) override;
    // Shows the context menu menuForEvent: answers, if any; false without one.
    bool popUpMenuForEvent(Event* event);
    // Scroll views of later layers override these; the base passes them up.
    virtual bool scrollRectToVisible(Rect rect);
    virtual bool autoscroll(Event* event);

    // Drawing.
    bool needsDisplay() const { return needsDisplay_; }
    void setNeedsDisplay(bool flag);
    void setNeedsDisplayInRect(Rect rect);
    // The area waiting to be drawn: a few rectangles, and the box around them.
    const std::vector<Rect>& invalidRects() const { return dirty_.rects(); }
    Rect invalidRect() const { return dirty_.bounds(); }
    // drawRect is given the box around the rectangles being drawn and is
    // clipped to them; a view that draws many parts can skip the others.
    virtual void drawRect(Rect) {}
    const std::vector<Rect>& rectsBeingDrawn() const { return beingDrawn_; }
    bool needsToDrawRect(Rect rect) const;
    virtual bool isOpaque() const { return false; }
    // Whether a subview that does not cover what lies under it has this view
    // draw that area again before it draws itself (a strip of controls over
    // a background of its own).
    virtual bool redrawsUnderChangedSubviews() const { return false; }
    void display();
    void displayRect(Rect rect);
    void displayIfNeeded();
    // Draws into the window's context with the view's coordinates and clip;
    // false when the view is not in a window with a context.
    bool lockFocusIfCanDraw();
    void lockFocus();
    void unlockFocus();
    // The view whose focus is locked (also while it draws), or nil.
    static View* focusView();
    bool canDraw() const;
    // Draws `rect` of the view and its subviews into `context`, whose current
    // transform is taken as the view's coordinates (printing, PDF output).
    void displayRectIgnoringOpacityInContext(Rect rect, GraphicsContext* context);

    // Printing: runs a print operation over the view with the shared print info.
    void print(Object* sender);
    // A view that paginates itself answers its pages (numbered from 1) and the
    // rectangle of each; others are cut into pages by the print info. The
    // print operation asks through the method table ("knowsPageRange:",
    // "rectForPage:"), so categories may answer too.
    virtual std::optional<Range> knowsPageRange() { return std::nullopt; }
    virtual Rect rectForPage(int) { return bounds(); }
    virtual void beginDocument() {}
    virtual void endDocument() {}
    // `rect` of the view is about to be drawn with its bottom left at `location` on the page.
    virtual void beginPageInRect(Rect, Point) {}

    // Cursor rectangles, reset when the window asks (resetCursorRects).
    void addCursorRect(Rect rect, Cursor* cursor);
    void removeCursorRect(Rect rect, Cursor* cursor);
    void discardCursorRects();
    virtual void resetCursorRects() {}
    // The cursor of the topmost cursor rectangle at `point` (view coordinates), or nil.
    Cursor* cursorAtPoint(Point point) const;

    // Tool tips: the view's own, and ones for rectangles with an owner that
    // gives the text (view:stringForToolTip:point:userData:) or is a string.
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string toolTip) { toolTip_ = std::move(toolTip); }
    int addToolTipRect(Rect rect, Object* owner, Object* userData);
    void removeToolTip(int tag);
    void removeAllToolTips();
    // The text shown for `point` (view coordinates): a rectangle's, else the
    // view's. A view with tips of its own parts (a cell) answers for them.
    virtual std::string toolTipAtPoint(Point point);

    // Drag and drop registration.
    void registerForDraggedTypes(const std::vector<std::string>& types);
    void registerForDraggedTypesArray(Array* types);
    void unregisterDraggedTypes() { draggedTypes_.clear(); }
    const std::vector<std::string>& registeredDraggedTypes() const { return draggedTypes_; }
    // Drags `image`, whose origin is `at` (the view's coordinates) moved by
    // `offset`, and returns when the drag has ended (see DragSession).
    void dragImage(Image* image, Point at, Size offset, Event* event, Pasteboard* pasteboard, Object* source,
                   bool slideBack);

    // Autoresizing.
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool flag) { autoresizesSubviews_ = flag; }
    virtual void resizeSubviewsWithOldSize(Size oldSize);
    virtual void resizeWithOldSuperviewSize(Size oldSize);
    bool postsFrameChangedNotifications() const { return postsFrameChanged_; }
    void setPostsFrameChangedNotifications(bool flag);
    bool postsBoundsChangedNotifications() const { return postsBoundsChanged_; }
    void setPostsBoundsChangedNotifications(bool flag);

    // Used by the window: the view and its subviews now belong to `window`.
    void setWindowOfTree(Window* window);

    // Enters T's own overrides of the view's messages (and the responder's)
    // in its table; see foundation/runtime/Dispatch.h.
    template <class T> static void enterDispatchedOverrides(ClassBuilder<T>& b) {
        Responder::enterDispatchedOverrides(b);
        NS_ENTER_OVERRIDE(b, messages::drawRect, drawRect, Rect);
        NS_ENTER_OVERRIDE(b, messages::resetCursorRects, resetCursorRects, );
        NS_ENTER_OVERRIDE(b, messages::acceptsFirstMouse, acceptsFirstMouse, Event*);
    }

protected:
    View() : View(Rect{}) {}
    explicit View(Rect frame);

    // The display pass is about to draw `rects` of the view (none when only
    // subviews wait to be drawn). A view that shows a stand-in picture for
    // itself and its subviews for a while (ClipView's scaled pixels during a
    // zoom) answers true once it has dealt with the pass itself: the pass
    // then leaves it and its subviews alone.
    virtual bool displaysStandIn(const std::vector<Rect>& /*rects*/) { return false; }

private:
    struct CursorRect {
        Rect rect;
        Ref<Cursor> cursor;
    };
    struct ToolTipRect {
        int tag;
        Rect rect;
        Weak<Object> owner;
        Ref<Object> userData;
    };
    struct Transform {
        double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        Point apply(Point p) const;
        Transform then(const Transform& next) const;
        Transform inverted() const;
    };
    // From the view's coordinates to its superview's (the window's base for a view without one).
    Transform toSuperview() const;
    Transform toBase() const;
    void frameDidChange(Size oldSize);
    void boundsDidChange();
    void displayRectInContext(Rect rect, GraphicsContext* context);
    void displayRectsInContext(std::vector<Rect> rects, GraphicsContext* context);
    void markWindowNeedsDisplay();
    void insertSubview(View* view, std::size_t index);
    void detachFromSuperview();
    void focusOn(GraphicsContext* context);

    Rect frame_{};
    Rect bounds_{};
    Size scale_{1, 1};
    float boundsRotation_ = 0;
    bool hidden_ = false;
    Weak<View> superview_;
    std::vector<Ref<View>> subviews_;
    Weak<Window> window_;
    bool needsDisplay_ = false;
    DirtyRects dirty_;
    std::vector<Rect> beingDrawn_;
    unsigned autoresizingMask_ = ViewNotSizable;
    bool autoresizesSubviews_ = true;
    bool postsFrameChanged_ = true;
    bool postsBoundsChanged_ = true;
    std::string toolTip_;
    std::vector<ToolTipRect> toolTipRects_;
    int nextToolTipTag_ = 1;
    std::vector<std::string> draggedTypes_;
    std::vector<CursorRect> cursorRects_;
};

} // namespace ns
