#pragma once
// A window: a frame on the screen, a content view holding its view tree, a
// first responder, a level, and a graphics context the views draw into
// (made headless on first use; a display backend hands in its own). The
// application keeps the window list, the order on screen and which window is
// key and main. Delegates and the window controller are weak links.
#include "appkit/View.h"

#include <string>
#include <vector>

namespace ns {

class Color;
class GraphicsContext;
class Image;
class MenuItem;
class Pasteboard;
class Screen;
class Toolbar;
class UndoManager;

// Style masks.
inline constexpr unsigned BorderlessWindowMask = 0;
inline constexpr unsigned TitledWindowMask = 1;
inline constexpr unsigned ClosableWindowMask = 2;
inline constexpr unsigned MiniaturizableWindowMask = 4;
inline constexpr unsigned ResizableWindowMask = 8;
inline constexpr unsigned UtilityWindowMask = 16;
inline constexpr unsigned DocModalWindowMask = 64;
inline constexpr unsigned NonactivatingPanelMask = 128;
inline constexpr unsigned TexturedBackgroundWindowMask = 256;
inline constexpr unsigned HUDWindowMask = 8192;

enum class BackingStoreType : int { Retained = 0, Nonretained = 1, Buffered = 2 };

// Levels, low to high.
inline constexpr int NormalWindowLevel = 0;
inline constexpr int FloatingWindowLevel = 3;
inline constexpr int SubmenuWindowLevel = 3;
inline constexpr int TornOffMenuWindowLevel = 3;
inline constexpr int ModalPanelWindowLevel = 8;
inline constexpr int MainMenuWindowLevel = 24;
inline constexpr int StatusWindowLevel = 25;
inline constexpr int PopUpMenuWindowLevel = 101;
inline constexpr int ScreenSaverWindowLevel = 1000;
// The window server's level keys (normal 4, floating 5, pop-up menu 11, ...).
NS_EXPORT int WindowLevelForKey(int key);

// Height of the title bar the frame adds above the content.
inline constexpr float TitleBarHeight = 22;
inline constexpr float UtilityTitleBarHeight = 16;

NS_EXPORT_STRINGS(NSWindowDidBecomeKeyNotification, NSWindowDidResignKeyNotification,
                  NSWindowDidBecomeMainNotification, NSWindowDidResignMainNotification,
                  NSWindowWillCloseNotification, NSWindowDidMoveNotification, NSWindowDidResizeNotification,
                  NSWindowDidUpdateNotification, NSWindowWillMiniaturizeNotification,
                  NSWindowDidMiniaturizeNotification);

class NS_EXPORT Window : public Responder {
    NS_OBJECT(Window, Responder)
    static void describeClass(ClassBuilder<Window>& b);

    static Ref<Window> withContentRect(Rect contentRect, unsigned styleMask,
                                       BackingStoreType backing = BackingStoreType::Buffered, bool defer = true);
    ~Window() override;

    // Frames.
    static Rect frameRectForContentRect(Rect contentRect, unsigned styleMask);
    static Rect contentRectForFrameRect(Rect frameRect, unsigned styleMask);
    Rect frameRectForContentRect(Rect contentRect) const { return frameRectForContentRect(contentRect, styleMask_); }
    Rect contentRectForFrameRect(Rect frameRect) const { return contentRectForFrameRect(frameRect, styleMask_); }
    Rect frame() const { return frame_; }
    void setFrame(Rect frame, bool display);
    void setFrameDisplay(Rect frame, bool display) { setFrame(frame, display); }
    // Animated, the frame steps from where it is to `frame` over
    // animationResizeTime, each step shown; a window off screen jumps.
    void setFrameDisplayAnimate(Rect frame, bool display, bool animate);
    virtual TimeInterval animationResizeTime(Rect) const { return 0; }
    void setFrameOrigin(Point origin);
    void setFrameTopLeftPoint(Point point);
    void setContentSize(Size size);
    void center();
    // Moves the top left to `topLeft` (unless it is zero) and answers where the next window should go.
    Point cascadeTopLeftFromPoint(Point topLeft);
    Rect constrainFrameRect(Rect frame, Screen* screen) const;
    // The zoom button: between the standard frame (the delegate's
    // windowWillUseStandardFrame:defaultFrame:, else the screen's visible
    // frame) and the frame the user gave the window before.
    void zoom(Object* sender);
    void performZoom(Object* sender) { zoom(sender); }
    // A size the user drags the window to (through the window manager): the
    // delegate may change it (windowWillResize:toSize:); the top left stays.
    void resizeByUser(Size frameSize);
    Size minSize() const { return minSize_; }
    void setMinSize(Size size) { minSize_ = size; }
    Size maxSize() const { return maxSize_; }
    void setMaxSize(Size size) { maxSize_ = size; }
    Size aspectRatio() const { return aspectRatio_; }
    void setAspectRatio(Size ratio) { aspectRatio_ = ratio; }
    Screen* screen() const;

    // Saved frames: "x y w h sx sy sw sh" (the frame and the screen's visible frame).
    std::string stringWithSavedFrame() const;
    // False, with the frame unchanged, for a string that is not a saved frame.
    bool setFrameFromString(const std::string& text);
    // `frame` moved, and for a resizable window shrunk, to lie on the window's screen.
    Rect placedOnScreen(Rect frame) const;
    // False when another window already uses the name.
    bool setFrameAutosaveName(std::string name);
    const std::string& frameAutosaveName() const { return frameAutosaveName_; }
    void saveFrameUsingName(const std::string& name) const;
    bool setFrameUsingName(const std::string& name);
    static void removeFrameUsingName(const std::string& name);

    // Coordinates.
    Point convertBaseToScreen(Point point) const;
    Point convertScreenToBase(Point point) const;
    // Drags `image`, whose origin is `at` (base coordinates) moved by `offset`,
    // and returns when the drag has ended (see DragSession).
    void dragImage(Image* image, Point at, Size offset, Event* event, Pasteboard* pasteboard, Object* source,
                   bool slideBack);
    Point mouseLocationOutsideOfEventStream() const;

    // Content.
    View* contentView() const { return contentView_.get(); }
    void setContentView(View* view);
    unsigned styleMask() const { return styleMask_; }
    void setStyleMask(unsigned mask) { styleMask_ = mask; }
    BackingStoreType backingType() const { return backing_; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& representedFilename() const { return representedFilename_; }
    void setRepresentedFilename(std::string name) { representedFilename_ = std::move(name); }
    void setTitleWithRepresentedFilename(std::string path);
    int windowNumber() const { return windowNumber_; }

    // Responders.
    Responder* firstResponder() const { return firstResponder_.get(); }
    bool makeFirstResponder(Responder* responder);
    View* initialFirstResponder() const { return initialFirstResponder_.get(); }
    void setInitialFirstResponder(View* view) { initialFirstResponder_ = view; }
    void selectKeyViewFollowingView(View* view);
    void selectKeyViewPrecedingView(View* view);
    void selectNextKeyView(Object* sender);
    void selectPreviousKeyView(Object* sender);
    void keyDown(Event* event) override;
    void doCommandBySelector(SEL selector) override;
    // Ends the field editor's editing for `object` (nil: any), resigning it.
    void endEditingFor(Object* object);
    // The shared text view that edits text fields; the delegate may supply its own.
    View* fieldEditor(bool createFlag, Object* forObject);

    // Events.
    virtual void sendEvent(Event* event);
    bool acceptsMouseMovedEvents() const { return acceptsMouseMovedEvents_; }
    void setAcceptsMouseMovedEvents(bool flag) { acceptsMouseMovedEvents_ = flag; }
    Event* currentEvent() const;
    Ref<Event> nextEventMatchingMask(unsigned mask);

    // Ordering and visibility.
    bool isVisible() const { return visible_; }
    virtual void makeKeyAndOrderFront(Object* sender);
    void orderFront(Object* sender);
    void orderBack(Object* sender);
    void orderOut(Object* sender);
    void orderFrontRegardless();
    void orderWindow(WindowOrderingMode place, int otherWindowNumber);
    void orderWindowRelativeTo(int place, int otherWindowNumber);
    int level() const { return level_; }
    void setLevel(int level);
    bool hidesOnDeactivate() const { return hidesOnDeactivate_; }
    void setHidesOnDeactivate(bool flag) { hidesOnDeactivate_ = flag; }
    virtual bool worksWhenModal() const { return worksWhenModal_; }
    void setWorksWhenModal(bool flag) { worksWhenModal_ = flag; }

    // Key and main.
    bool isKeyWindow() const;
    bool isMainWindow() const;
    virtual bool canBecomeKeyWindow() const;
    virtual bool canBecomeMainWindow() const;
    // A window that wants the Command keys before the main menu does (one
    // that fills the screen and has the menu out of sight) answers YES: its
    // views are offered each key equivalent first.
    virtual bool performsKeyEquivalentsBeforeMainMenu() const { return false; }
    void makeKeyWindow();
    void makeMainWindow();
    virtual void becomeKeyWindow();
    virtual void resignKeyWindow();
    virtual void becomeMainWindow();
    virtual void resignMainWindow();

    // The window's own menu commands: Close only with a close box, Zoom only
    // when resizable, Miniaturize only when miniaturizable, the toolbar
    // commands only with a toolbar (customising only when it allows it);
    // every other item is enabled.
    bool validateMenuItem(MenuItem* item);

    // Closing.
    void performClose(Object* sender);
    virtual void close();
    bool isReleasedWhenClosed() const { return releasedWhenClosed_; }
    void setReleasedWhenClosed(bool flag) { releasedWhenClosed_ = flag; }
    bool isDocumentEdited() const { return documentEdited_; }
    void setDocumentEdited(bool flag) { documentEdited_ = flag; }
    void miniaturize(Object* sender);
    void deminiaturize(Object* sender);
    bool isMiniaturized() const { return miniaturized_; }

    // Child windows move with their parent and stay in front of (or behind) it.
    void addChildWindow(Window* child, WindowOrderingMode place);
    void removeChildWindow(Window* child);
    std::vector<Ref<Window>> childWindows() const;
    Window* parentWindow() const { return parentWindow_.get(); }
    // Sheets: the window attached to this one, and the window a sheet is attached to.
    Window* attachedSheet() const { return attachedSheet_.get(); }
    Window* sheetParent() const { return sheetParent_.get(); }
    bool isSheet() const { return sheetParent_.get() != nullptr; }

    // Appearance (kept for the display backend).
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool flag) { opaque_ = flag; }
    float alphaValue() const { return alphaValue_; }
    void setAlphaValue(float value);
    bool hasShadow() const { return hasShadow_; }
    void setHasShadow(bool flag) { hasShadow_ = flag; }
    // Told (by name, "invalidateShadow") when see-through content changed the
    // shape the shadow should follow. The display server here draws no window
    // shadows, so there is nothing to recompute; a subclass that draws its own
    // shadow enters its own "invalidateShadow".
    void invalidateShadow() {}
    Color* backgroundColor() const;
    void setBackgroundColor(Color* color);
    bool showsResizeIndicator() const { return showsResizeIndicator_; }
    void setShowsResizeIndicator(bool flag) { showsResizeIndicator_ = flag; }
    // A window the pointer passes through: presses, moves and drops over it
    // reach whatever lies below it.
    bool ignoresMouseEvents() const { return ignoresMouseEvents_; }
    void setIgnoresMouseEvents(bool flag);

    // Drawing.
    GraphicsContext* graphicsContext();
    void setGraphicsContext(GraphicsContext* context);
    bool viewsNeedDisplay() const { return viewsNeedDisplay_; }
    void setViewsNeedDisplay(bool flag) { viewsNeedDisplay_ = flag; }
    void display();
    void displayIfNeeded();
    // Marks the whole window to be drawn again at the next displayIfNeeded:
    // the content and the toolbar's strip above it.
    void setAllViewsNeedDisplay();
    // Views tell what they drew (base coordinates); display and displayIfNeeded
    // then hand those rectangles to the display backend to show.
    void noteDrawn(Rect rect);
    // Tells the delegate (windowDidUpdate:) after each event the application handles.
    virtual void update();

    // The toolbar; its visible items are validated at each update. A shown
    // toolbar's strip sits above the content view inside the content
    // rectangle, the window growing to hold it so the content keeps its size.
    Toolbar* toolbar() const;
    void setToolbar(Toolbar* toolbar);
    void toggleToolbarShown(Object* sender);
    void runToolbarCustomizationPalette(Object* sender);
    View* toolbarView() const { return toolbarView_.get(); }
    // Places the strip and the content view after the toolbar changed.
    void tileToolbar();
    // The deepest view under a point of the window's base coordinates: the strip's, else the content's.
    View* viewAtPoint(Point point) const;
    // Cursor rectangles: the views' are asked for (resetCursorRects) when the
    // pointer first moves after they were discarded, and the cursor follows
    // the pointer in and out of them (the arrow outside every rectangle).
    void invalidateCursorRectsForView(View* view);
    void resetCursorRects();
    // Discards every view's rectangles; they are asked for again on the next move.
    void discardCursorRects();
    bool areCursorRectsEnabled() const { return cursorRectsEnabled_; }
    void enableCursorRects();
    void disableCursorRects() { cursorRectsEnabled_ = false; }

    // Links.
    Object* delegate() const { return delegate_.get(); }
    void setDelegate(Object* delegate) { delegate_ = delegate; }
    Object* windowController() const { return windowController_.get(); }
    void setWindowController(Object* controller) { windowController_ = controller; }
    // The delegate's (windowWillReturnUndoManager:), the document's, else the window's own.
    UndoManager* undoManager() override;

    std::string description() const override;

    // Enters T's own overrides of the window's messages (and the responder's)
    // in its table; see foundation/runtime/Dispatch.h.
    template <class T> static void enterDispatchedOverrides(ClassBuilder<T>& b) {
        Responder::enterDispatchedOverrides(b);
        NS_ENTER_OVERRIDE(b, messages::sendEvent, sendEvent, Event*);
    }

protected:
    Window();
    Window(Rect contentRect, unsigned styleMask, BackingStoreType backing, bool defer);
    // Called once, just before the window first comes on screen: the place
    // to give it a position nobody else gave it.
    virtual void placeBeforeFirstShow() {}

private:
    friend class Application;
    // Sends `selector` to the delegate with the notification and posts it.
    void notify(const char* name, const char* delegateSelector);
    void frameDidChange(Rect oldFrame);
    void attachSheet(Window* sheet) { attachedSheet_ = Ref<Window>(sheet); }
    void detachSheet() { attachedSheet_ = nullptr; }
    void setSheetParent(Window* parent) { sheetParent_ = parent; }
    void setVisible(bool flag) { visible_ = flag; }
    void moveChildren(float dx, float dy);
    void flushDrawing();
    void updateCursorAt(Point pointInWindow);
    View* keyViewLoopAfter(View* view, bool forward) const;

    Rect frame_{};
    bool shownBefore_ = false;
    unsigned styleMask_ = TitledWindowMask;
    BackingStoreType backing_ = BackingStoreType::Buffered;
    std::string title_;  // empty until titled, as the platform's own untitled windows
    std::string representedFilename_;
    int windowNumber_ = 0;
    Ref<View> contentView_;
    Ref<Toolbar> toolbar_;
    Ref<View> toolbarView_;
    float toolbarHeight_ = 0;
    Weak<Responder> firstResponder_;
    Weak<View> initialFirstResponder_;
    Weak<View> mouseDownView_;
    Weak<Object> delegate_;
    Weak<Object> windowController_;
    Ref<View> fieldEditor_;
    Ref<UndoManager> undoManager_;
    Ref<GraphicsContext> context_;
    std::vector<Rect> drawn_;
    Ref<Color> backgroundColor_;
    std::vector<Weak<Window>> childWindows_;
    Weak<Window> parentWindow_;
    Ref<Window> attachedSheet_;
    Weak<Window> sheetParent_;
    std::string frameAutosaveName_;
    Rect userFrame_{};
    Size minSize_{1, 1};
    Size maxSize_{100000, 100000};
    Size aspectRatio_{};
    int level_ = NormalWindowLevel;
    bool visible_ = false;
    bool hidesOnDeactivate_ = false;
    bool worksWhenModal_ = false;
    bool releasedWhenClosed_ = true;
    bool documentEdited_ = false;
    bool miniaturized_ = false;
    bool acceptsMouseMovedEvents_ = false;
    bool opaque_ = true;
    float alphaValue_ = 1;
    bool hasShadow_ = true;
    bool showsResizeIndicator_ = true;
    bool ignoresMouseEvents_ = false;
    bool viewsNeedDisplay_ = false;
    bool cursorRectsValid_ = false;
    bool cursorRectsEnabled_ = true;
};

} // namespace ns
