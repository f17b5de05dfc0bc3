#pragma once
// Input events: mouse, key, scroll, periodic and application-defined ones,
// with the platform's type numbers, masks and modifier flags. Events are made
// by a display backend or by tests and reach the application through its
// event queue; their time stamps come from ns::Clock, the run loop's clock.
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Weak.h"
#include "foundation/time/Clock.h"
#include "foundation/values/Geometry.h"

#include <cstdint>
#include <string>

namespace ns {

class Window;

enum class EventType : int {
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    MouseEntered = 8,
    MouseExited = 9,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    AppKitDefined = 13,
    SystemDefined = 14,
    ApplicationDefined = 15,
    Periodic = 16,
    CursorUpdate = 17,
    ScrollWheel = 22,
    OtherMouseDown = 25,
    OtherMouseUp = 26,
    OtherMouseDragged = 27,
};

using EventMask = std::uint32_t;
constexpr EventMask EventMaskFromType(EventType type) { return EventMask(1) << static_cast<int>(type); }
inline constexpr EventMask LeftMouseDownMask = EventMaskFromType(EventType::LeftMouseDown);
inline constexpr EventMask LeftMouseUpMask = EventMaskFromType(EventType::LeftMouseUp);
inline constexpr EventMask RightMouseDownMask = EventMaskFromType(EventType::RightMouseDown);
inline constexpr EventMask RightMouseUpMask = EventMaskFromType(EventType::RightMouseUp);
inline constexpr EventMask MouseMovedMask = EventMaskFromType(EventType::MouseMoved);
inline constexpr EventMask LeftMouseDraggedMask = EventMaskFromType(EventType::LeftMouseDragged);
inline constexpr EventMask RightMouseDraggedMask = EventMaskFromType(EventType::RightMouseDragged);
inline constexpr EventMask MouseEnteredMask = EventMaskFromType(EventType::MouseEntered);
inline constexpr EventMask MouseExitedMask = EventMaskFromType(EventType::MouseExited);
inline constexpr EventMask KeyDownMask = EventMaskFromType(EventType::KeyDown);
inline constexpr EventMask KeyUpMask = EventMaskFromType(EventType::KeyUp);
inline constexpr EventMask FlagsChangedMask = EventMaskFromType(EventType::FlagsChanged);
inline constexpr EventMask ApplicationDefinedMask = EventMaskFromType(EventType::ApplicationDefined);
inline constexpr EventMask PeriodicMask = EventMaskFromType(EventType::Periodic);
inline constexpr EventMask CursorUpdateMask = EventMaskFromType(EventType::CursorUpdate);
inline constexpr EventMask ScrollWheelMask = EventMaskFromType(EventType::ScrollWheel);
inline constexpr EventMask OtherMouseDownMask = EventMaskFromType(EventType::OtherMouseDown);
inline constexpr EventMask OtherMouseUpMask = EventMaskFromType(EventType::OtherMouseUp);
inline constexpr EventMask OtherMouseDraggedMask = EventMaskFromType(EventType::OtherMouseDragged);
inline constexpr EventMask AnyEventMask = 0xffffffffu;

// Modifier flags: the device-independent ones live in the high 16 bits.
inline constexpr unsigned AlphaShiftKeyMask = 0x10000;
inline constexpr unsigned ShiftKeyMask = 0x20000;
inline constexpr unsigned ControlKeyMask = 0x40000;
inline constexpr unsigned AlternateKeyMask = 0x80000;
inline constexpr unsigned CommandKeyMask = 0x100000;
inline constexpr unsigned NumericPadKeyMask = 0x200000;
inline constexpr unsigned HelpKeyMask = 0x400000;
inline constexpr unsigned FunctionKeyMask = 0x800000;
inline constexpr unsigned DeviceIndependentModifierFlagsMask = 0xffff0000;

// Characters of keys that type none, in the Unicode private use area.
inline constexpr char16_t UpArrowFunctionKey = 0xF700;
inline constexpr char16_t DownArrowFunctionKey = 0xF701;
inline constexpr char16_t LeftArrowFunctionKey = 0xF702;
inline constexpr char16_t RightArrowFunctionKey = 0xF703;
inline constexpr char16_t F1FunctionKey = 0xF704; // F1..F35 follow in order
inline constexpr char16_t InsertFunctionKey = 0xF727;
inline constexpr char16_t DeleteFunctionKey = 0xF728;
inline constexpr char16_t HomeFunctionKey = 0xF729;
inline constexpr char16_t BeginFunctionKey = 0xF72A;
inline constexpr char16_t EndFunctionKey = 0xF72B;
inline constexpr char16_t PageUpFunctionKey = 0xF72C;
inline constexpr char16_t PageDownFunctionKey = 0xF72D;
inline constexpr char16_t EscapeCharacter = 0x1B;
inline constexpr char16_t TabCharacter = 0x09;
inline constexpr char16_t BackTabCharacter = 0x19;
inline constexpr char16_t CarriageReturnCharacter = 0x0D;
inline constexpr char16_t EnterCharacter = 0x03;
inline constexpr char16_t NewlineCharacter = 0x0A;
inline constexpr char16_t BackspaceCharacter = 0x7F;

// UTF-8 of one character, for key events made from a key's character.
NS_EXPORT std::string CharactersForKey(char32_t character);

class NS_EXPORT Event : public Object {
    NS_OBJECT(Event, Object)
    static void describeClass(ClassBuilder<Event>& b);

    // `location` is in the window's base coordinates (the screen's without a window).
    static Ref<Event> mouseEvent(EventType type, Point location, unsigned modifierFlags, Window* window,
                                 int clickCount = 1, TimeInterval timestamp = -1);
    static Ref<Event> keyEvent(EventType type, std::string characters, std::string charactersIgnoringModifiers,
                               unsigned modifierFlags, Window* window, unsigned short keyCode = 0,
                               bool isARepeat = false, TimeInterval timestamp = -1);
    // A key-down (or up) of one character; the characters ignoring modifiers are the same.
    static Ref<Event> keyEvent(char32_t character, unsigned modifierFlags = 0, Window* window = nullptr,
                               EventType type = EventType::KeyDown);
    static Ref<Event> scrollWheelEvent(Point location, float deltaX, float deltaY, unsigned modifierFlags,
                                       Window* window);
    // Periodic, application- and system-defined events.
    static Ref<Event> otherEvent(EventType type, Point location, unsigned modifierFlags, Window* window,
                                 short subtype, long data1, long data2, TimeInterval timestamp = -1);

    EventType type() const { return type_; }
    EventMask mask() const { return EventMaskFromType(type_); }
    unsigned modifierFlags() const { return modifierFlags_; }
    Point locationInWindow() const { return location_; }
    TimeInterval timestamp() const { return timestamp_; }
    Window* window() const { return window_.get(); }
    int windowNumber() const;
    int clickCount() const { return clickCount_; }
    const std::string& characters() const { return characters_; }
    const std::string& charactersIgnoringModifiers() const { return charactersIgnoringModifiers_; }
    // The first UTF-16 unit of the characters, 0 when there are none.
    char16_t firstCharacter() const;
    unsigned short keyCode() const { return keyCode_; }
    bool isARepeat() const { return isARepeat_; }
    float deltaX() const { return deltaX_; }
    float deltaY() const { return deltaY_; }
    float deltaZ() const { return 0; }
    short subtype() const { return subtype_; }
    long data1() const { return data1_; }
    long data2() const { return data2_; }
    bool isMouseEvent() const;
    // The same event as `other` sees it: the location converted through the screen.
    Ref<Event> eventForWindow(Window* other) const;
    bool isKeyEvent() const { return type_ == EventType::KeyDown || type_ == EventType::KeyUp; }

    // Where the mouse is, in screen coordinates: the last location the
    // application's events carried.
    static Point mouseLocation();
    static void startPeriodicEventsAfterDelay(TimeInterval delay, TimeInterval period);
    static void stopPeriodicEvents();

    std::string description() const override;

protected:
    Event() = default;

private:
    static Ref<Event> withType(EventType type, Point location, unsigned modifierFlags, Window* window,
                               TimeInterval timestamp);

    EventType type_ = EventType::ApplicationDefined;
    unsigned modifierFlags_ = 0;
    Point location_{};
    TimeInterval timestamp_ = 0;
    Weak<Window> window_;
    int clickCount_ = 0;
    std::string characters_;
    std::string charactersIgnoringModifiers_;
    unsigned short keyCode_ = 0;
    bool isARepeat_ = false;
    float deltaX_ = 0, deltaY_ = 0;
    short subtype_ = 0;
    long data1_ = 0, data2_ = 0;
};

} // namespace ns
