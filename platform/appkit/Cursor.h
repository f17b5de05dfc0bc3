#pragma once
// Mouse cursors: the standard shapes (by name, for the display backend to map
// to its own) and custom ones from an image and hot spot; a stack of pushed
// cursors and a current one. Headless, nothing is shown: a display backend
// installs a CursorDisplay to show the current cursor and its hiding.
#include "appkit/Image.h"

#include <functional>
#include <string>

namespace ns {

class Cursor;

// What the display backend offers; each call tells the state after the change.
struct NS_EXPORT CursorDisplay {
    std::function<void(Cursor* current)> show;
    std::function<void(bool hidden)> setHidden;
};

class NS_EXPORT Cursor : public Object {
    NS_OBJECT(Cursor, Object)
    static void describeClass(ClassBuilder<Cursor>& b);

    Cursor() = default;
    // A custom cursor; nil without an image.
    static Ref<Cursor> cursorWithImage(Image* image, Point hotSpot);

    static Cursor* arrowCursor();
    static Cursor* IBeamCursor();
    static Cursor* openHandCursor();
    static Cursor* closedHandCursor();
    static Cursor* crosshairCursor();
    static Cursor* pointingHandCursor();
    static Cursor* resizeLeftRightCursor();

    // The cursor shown: the last set or pushed, the arrow at first.
    static Cursor* currentCursor();
    // Hiding nests: each hide needs an unhide.
    static void hide();
    static void unhide();
    static bool isHidden();
    static void setDisplay(CursorDisplay display);

    // Makes the cursor current (replacing the current one, the stack untouched).
    void set();
    // Makes it current and remembers the one it replaces for pop.
    void push();
    // The class form: back to the cursor before the last push (the arrow when
    // nothing was pushed). The instance form pops when this cursor is current.
    static void popCursor();
    void pop();

    // The standard shape's name ("arrow", "ibeam", "openHand", "closedHand",
    // "crosshair", "pointingHand", "resizeLeftRight"), empty for custom cursors.
    const std::string& standardName() const { return standardName_; }
    Image* image() const { return image_.get(); }
    Point hotSpot() const { return hotSpot_; }

private:
    static Cursor* standard(const char* name, Point hotSpot);

    std::string standardName_;
    Ref<Image> image_;
    Point hotSpot_{};
};

} // namespace ns
