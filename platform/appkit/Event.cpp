/*
 * Builds input events and answers questions about them. The factories all go through withType(),
 * which sets the common fields, and then add those of their own kind. Key text is kept as UTF-8:
 * CharactersForKey() encodes it and firstCharacter() decodes the start of it into a UTF-16 unit.
 * The pointer position and periodic events are left to the shared application.
 */
#include "appkit/Event.h"

#include "appkit/Application.h"
#include "appkit/Window.h"
#include "foundation/runtime/Format.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Event, "NSEvent")

void Event::describeClass(ClassBuilder<Event>& b) {
    NS_METHODS(b, modifierFlags, locationInWindow, timestamp, window, windowNumber, clickCount, characters,
               charactersIgnoringModifiers, keyCode, isARepeat, deltaX, deltaY, deltaZ, subtype, data1, data2,
               mouseLocation, stopPeriodicEvents)
        .method("type", &Event::type)
        .classMethod("startPeriodicEventsAfterDelay:withPeriod:", &Event::startPeriodicEventsAfterDelay);
}

// Encodes one code point as UTF-8: the lead byte's high bits tell the length, and each following
// byte carries six bits under 0x80. U+00E9 gives C3 A9, and U+F700 gives EF 9C 80. The value is
// not checked, so surrogates and values above U+10FFFF must not be passed.
std::string CharactersForKey(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

Ref<Event> Event::withType(EventType type, Point location, unsigned modifierFlags, Window* window,
                           TimeInterval timestamp) {
    auto event = make<Event>();
    event->type_ = type;
    event->location_ = location;
    event->modifierFlags_ = modifierFlags;
    event->window_ = window;
    // A negative timestamp asks for the current time; zero is kept as a real time.
    event->timestamp_ = timestamp >= 0 ? timestamp : Clock::current().now();
    return event;
}

Ref<Event> Event::mouseEvent(EventType type, Point location, unsigned modifierFlags, Window* window, int clickCount,
                             TimeInterval timestamp) {
    auto event = withType(type, location, modifierFlags, window, timestamp);
    event->clickCount_ = clickCount;
    return event;
}

Ref<Event> Event::eventForWindow(Window* other) const {
    // The location goes through screen coordinates; an event without a window already has it
    // there. For windows that differ only in origin, (10, 20) in one at (100, 100) is (110, 120)
    // on the screen and (60, 70) in one at (50, 50).
    Point onScreen = window() ? window()->convertBaseToScreen(location_) : location_;
    // The original timestamp is passed on, so the copy keeps the time of the input.
    auto event = withType(type_, other ? other->convertScreenToBase(onScreen) : onScreen, modifierFlags_, other,
                          timestamp_);
    event->clickCount_ = clickCount_;
    event->characters_ = characters_;
    event->charactersIgnoringModifiers_ = charactersIgnoringModifiers_;
    event->keyCode_ = keyCode_;
    event->isARepeat_ = isARepeat_;
    event->deltaX_ = deltaX_;
    event->deltaY_ = deltaY_;
    event->subtype_ = subtype_;
    event->data1_ = data1_;
    event->data2_ = data2_;
    return event;
}

Ref<Event> Event::keyEvent(EventType type, std::string characters, std::string charactersIgnoringModifiers,
                           unsigned modifierFlags, Window* window, unsigned short keyCode, bool isARepeat,
                           TimeInterval timestamp) {
    // Key events carry no position of their own; the location stays at zero.
    auto event = withType(type, {}, modifierFlags, window, timestamp);
    event->characters_ = std::move(characters);
    event->charactersIgnoringModifiers_ = std::move(charactersIgnoringModifiers);
    event->keyCode_ = keyCode;
    event->isARepeat_ = isARepeat;
    return event;
}

Ref<Event> Event::keyEvent(char32_t character, unsigned modifierFlags, Window* window, EventType type) {
    std::string text = CharactersForKey(character);
    // Keys without a character of their own say so, as the platform's keyboard does.
    if (character >= 0xF700 && character <= 0xF8FF) modifierFlags |= FunctionKeyMask;
    return keyEvent(type, text, text, modifierFlags, window);
}

Ref<Event> Event::scrollWheelEvent(Point location, float deltaX, float deltaY, unsigned modifierFlags,
                                   Window* window) {
    // The -1 makes withType() stamp the event with the current time.
    auto event = withType(EventType::ScrollWheel, location, modifierFlags, window, -1);
    event->deltaX_ = deltaX;
    event->deltaY_ = deltaY;
    return event;
}

Ref<Event> Event::otherEvent(EventType type, Point location, unsigned modifierFlags, Window* window, short subtype,
                             long data1, long data2, TimeInterval timestamp) {
    auto event = withType(type, location, modifierFlags, window, timestamp);
    event->subtype_ = subtype;
    event->data1_ = data1;
    event->data2_ = data2;
    return event;
}

int Event::windowNumber() const { return window_ ? window_->windowNumber() : 0; }

// Answers the first UTF-16 unit of the text, or 0 when there is none. Only the lead byte decides
// the length, so the text has to be well-formed UTF-8 for the result to mean anything.
char16_t Event::firstCharacter() const {
    if (characters_.empty()) return 0;
    // Reads past the end give 0, so a sequence cut short does not run outside the string. The cast
    // to unsigned char keeps bytes from 0x80 up from turning negative.
    auto byte = [&](std::size_t i) { return i < characters_.size() ? static_cast<unsigned char>(characters_[i]) : 0u; };
    unsigned lead = byte(0);
    char32_t c;
    if (lead < 0x80) c = lead;
    else if (lead < 0xE0) c = ((lead & 0x1F) << 6) | (byte(1) & 0x3F);
    else if (lead < 0xF0) c = ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    else {
        c = ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        // A code point beyond 16 bits is answered by its high surrogate alone: U+1F600 gives
        // 0xD800 + (0xF600 >> 10) = 0xD83D. Distinct characters can therefore share one answer,
        // and characters_ is needed to tell them apart.
        return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    }
    return static_cast<char16_t>(c);
}

bool Event::isMouseEvent() const {
    // Entering, leaving and scrolling count as mouse events too. A type not listed here answers
    // false, so a new kind of mouse event has to be added to the list.
    switch (type_) {
    case EventType::LeftMouseDown: case EventType::LeftMouseUp: case EventType::RightMouseDown:
    case EventType::RightMouseUp: case EventType::MouseMoved: case EventType::LeftMouseDragged:
    case EventType::RightMouseDragged: case EventType::MouseEntered: case EventType::MouseExited:
    case EventType::ScrollWheel: case EventType::OtherMouseDown: case EventType::OtherMouseUp:
    case EventType::OtherMouseDragged:
        return true;
    default:
        return false;
    }
}

Point Event::mouseLocation() { return Application::sharedApplication()->mouseLocation(); }

void Event::startPeriodicEventsAfterDelay(TimeInterval delay, TimeInterval period) {
    // The events come from the shared application's queue, which is also where
    // stopPeriodicEvents() ends them.
    Application::sharedApplication()->eventQueue().startPeriodicEvents(delay, period);
}

void Event::stopPeriodicEvents() { Application::sharedApplication()->eventQueue().stopPeriodicEvents(); }

std::string Event::description() const {
    return format("NSEvent: type=%d loc=%@ time=%g flags=0x%x win=%d clicks=%d chars=\"%@\"", static_cast<int>(type_),
                  StringFromPoint(location_), timestamp_, modifierFlags_, windowNumber(), clickCount_, characters_);
}

} // namespace ns
