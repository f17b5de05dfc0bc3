/*
 * Keeps one cursor state for the whole process, which the static methods and each cursor's set,
 * push and pop share. Setting, pushing and popping all go through makeCurrent, which records the
 * cursor and then tells the display. Hiding is counted apart from the current cursor and the
 * stack.
 */
#include "appkit/Cursor.h"

#include "foundation/runtime/ClassBuilder.h"

#include <map>
#include <vector>

namespace ns {

NS_DEFINE_CLASS_NAMED(Cursor, "NSCursor")

namespace {

struct CursorState {
    Ref<Cursor> current;
    std::vector<Ref<Cursor>> stack; // the cursors pushed ones replaced
    int hideCount = 0;
    CursorDisplay display;
};

CursorState& state() {
    static CursorState s;
    return s;
}

// The state changes before the display is told, so a callback that asks for currentCursor gets the
// new one.
void makeCurrent(Cursor* cursor) {
    state().current = Ref<Cursor>(cursor);
    if (state().display.show) state().display.show(cursor);
}

} // namespace

void Cursor::describeClass(ClassBuilder<Cursor>& b) {
    NS_METHODS(b, arrowCursor, IBeamCursor, openHandCursor, closedHandCursor, crosshairCursor,
               pointingHandCursor, resizeLeftRightCursor, currentCursor, hide, unhide)
        .classMethod("pop", &Cursor::popCursor)
        NS_MEMBERS(set, push, pop)
        NS_PROPERTIES((hotSpot), (image));
}

Ref<Cursor> Cursor::cursorWithImage(Image* image, Point hotSpot) {
    if (!image) return nullptr;
    auto cursor = make<Cursor>();
    cursor->image_ = Ref<Image>(image);
    cursor->hotSpot_ = hotSpot;
    return cursor;
}

// Standard cursors carry their name and hot spot; the backend draws them in
// its own style, so they carry no image of their own.
Cursor* Cursor::standard(const char* name, Point hotSpot) {
    static std::map<std::string, Ref<Cursor>> cursors;
    // The first request for a name leaves a null entry here to fill. Later ones return the same
    // object, owned by the map, so cursors can be compared by pointer as pop does.
    Ref<Cursor>& cursor = cursors[name];
    if (!cursor) {
        cursor = make<Cursor>();
        cursor->standardName_ = name;
        cursor->hotSpot_ = hotSpot;
    }
    return cursor.get();
}

Cursor* Cursor::arrowCursor() { return standard("arrow", {4, 4}); }
Cursor* Cursor::IBeamCursor() { return standard("ibeam", {4, 9}); }
Cursor* Cursor::openHandCursor() { return standard("openHand", {8, 8}); }
Cursor* Cursor::closedHandCursor() { return standard("closedHand", {8, 8}); }
Cursor* Cursor::crosshairCursor() { return standard("crosshair", {8, 8}); }
Cursor* Cursor::pointingHandCursor() { return standard("pointingHand", {6, 1}); }
Cursor* Cursor::resizeLeftRightCursor() {
    return standard("resizeLeftRight", {8, 8});
}

Cursor* Cursor::currentCursor() {
    if (!state().current) state().current = Ref<Cursor>(arrowCursor());
    return state().current.get();
}

void Cursor::hide() {
    // Only the step from 0 to 1 reaches the display: after two hides, one unhide leaves the count
    // at 1 and the cursor hidden.
    if (state().hideCount++ == 0 && state().display.setHidden) state().display.setHidden(true);
}

void Cursor::unhide() {
    // An unmatched unhide is ignored; a count of -1 would keep the next hide from reaching the
    // display.
    if (state().hideCount == 0) return;
    if (--state().hideCount == 0 && state().display.setHidden) state().display.setHidden(false);
}

bool Cursor::isHidden() { return state().hideCount > 0; }

void Cursor::setDisplay(CursorDisplay display) { state().display = std::move(display); }

void Cursor::set() { makeCurrent(this); }

void Cursor::push() {
    state().stack.push_back(Ref<Cursor>(currentCursor()));
    makeCurrent(this);
}

void Cursor::popCursor() {
    auto& stack = state().stack;
    if (stack.empty()) {
        makeCurrent(arrowCursor());
        return;
    }
    // Holds the cursor while its stack entry goes, until makeCurrent has taken its own reference.
    Ref<Cursor> previous = stack.back();
    stack.pop_back();
    makeCurrent(previous.get());
}

void Cursor::pop() {
    if (currentCursor() == this) popCursor();
}

} // namespace ns
