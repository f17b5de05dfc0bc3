#pragma once
// The base of every interactive tool. The tool box makes one instance of
// each tool class and hands it the events of every page editor view; a tool
// overrides the operations it handles and inherits a sensible default for
// the rest. Tools reached by another tool for a particular graphic (the
// selection tool asking a graphic's tool to move it) take the `graphic:` and
// `controlPoint:` forms.
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "QuiveraUI/tools/QVEventLoopInfo.h"

#include "appkit/Cursor.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/Menu.h"
#include "appkit/Window.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Dispatch.h"
#include "foundation/runtime/Weak.h"
#include "foundation/time/Clock.h"
#include "foundation/values/Geometry.h"

#include <optional>
#include <string>
#include <utility>

class ZNRControlPoint;
class ZNRDocument;
class ZNRGraphic;
class ZNRPageView;

namespace ns {
class Notification;
}

// The messages the tool box sends the selected tool, through the tool's
// method table (Dispatch.h): a tool class's C++ override and an operation a
// group enters for it are reached alike, and a renamed member stops the build.
NS_EXPORT extern ns::DispatchedMessage QVToolMouseDownInPageView;
NS_EXPORT extern ns::DispatchedMessage QVToolRightMouseDownInPageView;
NS_EXPORT extern ns::DispatchedMessage QVToolMouseUpInPageView;
NS_EXPORT extern ns::DispatchedMessage QVToolMouseMovedInPageView;
NS_EXPORT extern ns::DispatchedMessage QVToolFlagsChangedInPageView;
NS_EXPORT extern ns::DispatchedMessage QVToolMouseDownInDocumentView;
NS_EXPORT extern ns::DispatchedMessage QVToolInsertTextInPageView;
NS_EXPORT extern ns::DispatchedMessage QVToolMenuForEventInPageView;
NS_EXPORT extern ns::DispatchedMessage QVToolMenuForEventInDocumentView;
NS_EXPORT extern ns::DispatchedMessage QVToolDidDrawRectInPageView;

// Where a tool with a cell of its own in the tool box stands there (cells
// are sorted by it, lowest first), and the character that selects it.
struct QVToolBoxPlace {
    float displayOrder = 1.0f;
    std::string keyEquivalent;
};

class NS_EXPORT QVTool : public ns::Object {
    NS_OBJECT(QVTool, ns::Object)
public:
    struct NS_EXPORT Meta : ns::Object::Meta {
        // The registry key of the tool ("Selection", "Zoom", ...). Every
        // concrete tool names itself; the base raises the missing override.
        virtual std::string toolName() const;
        // The user's name of the tool; concrete tools give a localised one.
        virtual std::string toolDisplayName() const;

        // The "General" preference showControlPointsDuringEditing, kept
        // up to date by its change notification.
        bool showControlPointsDuringEditing() const;
        void getPreferenceShowControlPointsDuringEditing() const;
        void preferenceShowControlPointsDuringEditingDidChange(ns::Notification* notification) const;

        // Shared cursors, made once.
        ns::Cursor* openHandCursor() const;
        ns::Cursor* closedHandCursor() const;
        ns::Cursor* crossCursor() const;
        ns::Cursor* rotateCursor() const;
        ns::Cursor* minifyCursor() const;
        ns::Cursor* magnifyCursor() const;
        ns::Cursor* resizeCursorV() const;
        ns::Cursor* resizeCursorH() const;
        ns::Cursor* resizeCursor() const;
        ns::Cursor* XCursor() const;
        // The cursor of the framework's image resource `name`, cached for the
        // process; an image of another size than 16 x 16 is scaled to it. A
        // missing or unreadable image raises an internal inconsistency.
        ns::Cursor* cursorNamedHotSpot(const std::string& name, ns::Point hotSpot) const;
        ns::Ref<ns::Image> imageForCursorNamed(const std::string& name) const;
    };
    static void describeClass(ns::ClassBuilder<QVTool>& b);
    template <class T> static void enterDispatchedOverrides(ns::ClassBuilder<T>& b) {
        NS_ENTER_OVERRIDE(b, QVToolMouseDownInPageView, mouseDownInPageView, ns::Event*, ZNRPageView*);
        NS_ENTER_OVERRIDE(b, QVToolRightMouseDownInPageView, rightMouseDownInPageView, ns::Event*,
                          ZNRPageView*);
        NS_ENTER_OVERRIDE(b, QVToolMouseUpInPageView, mouseUpInPageView, ns::Event*, ZNRPageView*);
        NS_ENTER_OVERRIDE(b, QVToolMouseMovedInPageView, mouseMovedInPageView, ns::Event*, ZNRPageView*);
        NS_ENTER_OVERRIDE(b, QVToolFlagsChangedInPageView, flagsChangedInPageView, ns::Event*, ZNRPageView*);
        NS_ENTER_OVERRIDE(b, QVToolMouseDownInDocumentView, mouseDownInDocumentView, ns::Event*, ns::View*);
        NS_ENTER_OVERRIDE(b, QVToolInsertTextInPageView, insertTextInPageView, ns::Object*, ZNRPageView*);
        NS_ENTER_OVERRIDE(b, QVToolMenuForEventInPageView, menuForEventInPageView, ns::Event*, ZNRPageView*);
        NS_ENTER_OVERRIDE(b, QVToolMenuForEventInDocumentView, menuForEventInDocumentView, ns::Event*,
                          ns::View*);
        NS_ENTER_OVERRIDE(b, QVToolDidDrawRectInPageView, didDrawRectInPageView, ns::Rect, ZNRPageView*);
    }
    ~QVTool() override;

    // Identity and tool-box metadata.
    std::string toolName() const;
    virtual std::string toolDisplayName() const;
    virtual std::string toolImageName() const;
    // The image of the resource named toolImageName in the bundle of the
    // tool's class, loaded once; nil (and looked for again) when missing.
    virtual ns::Image* toolImage();
    virtual bool toolImageNeedsShadow() const { return true; }
    // YES gives the tool a cell of its own in the tool box: it was given a place there.
    virtual bool isToolBoxTool() const { return toolBoxPlace_.has_value(); }
    virtual bool isEnabledForDocumentWindow(ZNRDocument* document, ns::Window* window) const;
    // Tool-box cells are sorted by it, lowest first.
    virtual float displayOrder() const { return toolBoxPlace_ ? toolBoxPlace_->displayOrder : 1.0f; }
    // A typed character equal to it, with exactly these modifiers, selects the tool.
    virtual std::string keyEquivalent() const {
        return toolBoxPlace_ ? toolBoxPlace_->keyEquivalent : std::string();
    }
    virtual unsigned keyEquivalentModifierMask() const { return 0; }
    virtual std::string displayName() const;

    // Becoming and resigning the current tool.
    virtual void toolWillResignCurrent() {}
    virtual void toolDidBecomeCurrent() {}
    // Sent by the tool when it finished an action: the tool box goes back to
    // "Selection" unless the selected cell is stuck.
    virtual void toolWasUsed();

    // Events of a page editor view (and of its document view), with the view.
    virtual void didDrawRectInPageView(ns::Rect /*rect*/, ZNRPageView* /*view*/) {}
    virtual ns::Ref<ns::Menu> menuForEventInPageView(ns::Event* event, ZNRPageView* view);
    virtual ns::Ref<ns::Menu> menuForEventControlPointInPageView(ns::Event* event, ZNRControlPoint* point,
                                                                 ZNRPageView* view);
    virtual ns::Ref<ns::Menu> menuForEventInDocumentView(ns::Event* event, ns::View* documentView);
    virtual void flagsChangedInPageView(ns::Event* /*event*/, ZNRPageView* /*view*/) {}
    virtual void mouseDownInPageView(ns::Event* event, ZNRPageView* view);
    // Clicks outside the pages go to the document view's next responder.
    virtual void mouseDownInDocumentView(ns::Event* event, ns::View* documentView);
    virtual void rightMouseDownInPageView(ns::Event* /*event*/, ZNRPageView* /*view*/) {}
    virtual void rightMouseDownControlPointInPageView(ns::Event* /*event*/, ZNRControlPoint* /*point*/,
                                                      ZNRPageView* /*view*/) {}
    // Offers the text to the tool of each selected graphic, last first;
    // YES if any took it.
    virtual bool insertTextInPageView(ns::Object* text, ZNRPageView* view);
    virtual bool insertTextGraphicInPageView(ns::Object* /*text*/, ZNRGraphic* /*graphic*/,
                                             ZNRPageView* /*view*/) {
        return false;
    }
    // Text editing belongs to the "ParagraphText" tool.
    virtual void editTextInGraphicInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    virtual void editTextGraphicInPageView(ns::Event* event, ZNRGraphic* graphic, ZNRPageView* view);
    virtual bool moveControlPointInPageView(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view);
    virtual bool moveGraphicsInPageView(ns::Event* event, const ZNRGraphicList& graphics, ZNRPageView* view);
    // Clears the page's selection, naming the undo step; NO when nothing was selected.
    virtual bool deselectAllGraphicsInPageView(ZNRPageView* view);
    // A tool may limit how far its graphic moves with the others.
    virtual ns::Size modifyMovementForGraphic(ns::Size movement, ZNRGraphic* /*graphic*/) { return movement; }
    virtual void mouseDownGraphicInPageView(ns::Event* event, ZNRGraphic* graphic, ZNRPageView* view);
    virtual void mouseUpInPageView(ns::Event* /*event*/, ZNRPageView* /*view*/) {}
    virtual void mouseMovedInPageView(ns::Event* /*event*/, ZNRPageView* /*view*/) {}
    virtual bool selectControlPointInPageView(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view);

    // Escape: leaves the container being edited, or clears the selection.
    virtual void cancelOperationInPageView(ns::Object* sender, ZNRPageView* view);

    // ---- The tracking loop. A tool's mouse-down begins it, reads
    // currentEventInfo while continueEventLoop, calls getNextLoopEvent after
    // each pass and ends it. Events whose type is not in the mask are lost;
    // a left mouse-up and periodic events are always in it.
    bool isHandlingEventLoop() const { return handlingEventLoop_; }
    // Prepares the records, page view, window and mask without running a loop.
    void setEventEventMaskInPageView(ns::Event* event, unsigned mask, ZNRPageView* view);
    // Raises an invalid argument ("Attempt to nest ...") while this tool's loop runs.
    void beginEventLoop(ns::Event* event, unsigned mask, ZNRPageView* view);
    // Raise outside a loop.
    ZNRPageView* pageView() const;
    ns::Window* window() const;
    // The loop's page view without the check (nil outside a loop).
    ZNRPageView* eventLoopPageView() const { return pageView_.get(); }
    // The graphic being dragged or edited; its container limits where the
    // pointer's location in it may go.
    virtual void setEventLoopGraphicControlPoint(ZNRGraphic* graphic, ZNRControlPoint* point);
    void setEventLoopGraphic(ZNRGraphic* graphic) { setEventLoopGraphicControlPoint(graphic, nullptr); }
    void setEventLoopControlPoint(ZNRControlPoint* point);
    ZNRGraphic* eventLoopGraphic() const { return graphic_.get(); }
    ZNRGraphic* eventLoopLimitingGraphic() const { return limitingGraphic_.get(); }
    void setEventLoopLimitingGraphic(ZNRGraphic* graphic);
    // Successive queued drags are handed over as their last one.
    void setCoalesceDrags(bool flag) { coalesceDrags_ = flag; }
    bool continueEventLoop() const;
    void startPeriodicEvents();
    void stopPeriodicEvents();
    // The autoscroll step: a tool calls it after handling each event.
    void updateInEventLoop();
    // YES keeps periodic events coming for the whole loop.
    virtual bool wantsPeriodicEvents() const { return false; }
    ns::Ref<ns::Event> peekNextLoopEvent();
    ns::Ref<ns::Event> peekNextLoopEventBeforeDate(ns::TimeInterval date);
    // Moves the ruler lines and the tip window; before each wait.
    virtual void updateUIInEventLoop();
    // Files an event into the records and answers the current record's event.
    ns::Event* updateCurrentEventInfoWithEvent(ns::Event* event);
    // Waits for the next event of the mask (until `date`, nil after it).
    ns::Event* getNextLoopEvent();
    ns::Event* getNextLoopEventBeforeDate(ns::TimeInterval date);
    QVEventLoopInfo* initialEventInfo() const { return initialEventInfo_.get(); }
    QVEventLoopInfo* previousEventInfo() const { return previousEventInfo_.get(); }
    QVEventLoopInfo* currentEventInfo() const { return currentEventInfo_.get(); }
    unsigned currentEventModifierFlags() const;
    ns::Point initialEffectiveLocation() const;
    void endEventLoop();

    // ---- Movement during a loop, in page-view coordinates.
    ns::Size pageViewMovementIgnoringGridFrom(ns::Point from);
    ns::Size pageViewMovementFrom(ns::Point from) {
        return pageViewMovementFromInvertGridManagerEnabled(from, false);
    }
    ns::Size pageViewMovement();
    ns::Size pageViewMovementOnCurrentEvent();
    ns::Size windowMovementOnCurrentEvent();
    // Snapped by the page's grid; `invert` asks for the opposite of the
    // document's grid switch for this movement (Option held).
    virtual ns::Size pageViewMovementFromInvertGridManagerEnabled(ns::Point from, bool invert);
    // With Shift alone held, `point` turned to the nearest 45-degree direction around `reference`.
    ns::Point constrainPointRelativeToPoint(ns::Point point, ns::Point reference) const;

    // ---- Control points and cursors.
    bool showControlPointsDuringEditing() const;
    void pushXCursor();
    void popXCursor();
    void setCursor();
    // nil leaves the arrow; the page views' cursor rectangles use it.
    virtual ns::Cursor* cursor() const { return nullptr; }

    // Ends, on every way out of a scope, the loops that tools began in it, so
    // that a tool that throws mid-drag is not left with a running loop.
    class NS_EXPORT EventLoopGuard {
    public:
        EventLoopGuard();
        ~EventLoopGuard();
        EventLoopGuard(const EventLoopGuard&) = delete;
        EventLoopGuard& operator=(const EventLoopGuard&) = delete;

    private:
        std::size_t depth_;
    };

protected:
    QVTool();
    explicit QVTool(QVToolBoxPlace place);

private:
    static void initializeClass();
    static void registerTrackingLoopMethods(ns::ClassBuilder<QVTool>& b);
    void checkInLoop(const char* operation) const;

    std::optional<QVToolBoxPlace> toolBoxPlace_;
    ns::Ref<ns::Image> toolImage_;
    bool handlingEventLoop_ = false;
    bool generatingPeriodic_ = false;
    bool haveXCursor_ = false;
    bool coalesceDrags_ = false;
    ns::Ref<ZNRPageView> pageView_;
    ns::Weak<ZNRGraphic> limitingGraphic_;
    ns::Ref<ZNRGraphic> graphic_;
    ns::Ref<ns::Window> window_;
    unsigned nextEventMask_ = 0;
    ns::Ref<QVEventLoopInfo> initialEventInfo_;
    ns::Ref<QVEventLoopInfo> previousEventInfo_;
    ns::Ref<QVEventLoopInfo> currentEventInfo_;
};

// The class side of a concrete tool deriving from `Base`: its registry key
// `name`; the tool defines its localised name.
#define QV_TOOL_META(Base, name)                                                                             \
    struct NS_EXPORT Meta : Base::Meta {                                                                     \
        std::string toolName() const override { return name; }                                               \
        std::string toolDisplayName() const override;                                                        \
    };
