#include "appkit/display/sdl/SDLEventTranslator.h"

#include "appkit/EventQueue.h"
#include "appkit/Window.h"
#include "appkit/display/DisplayEvents.h"
#include "appkit/display/sdl/KeyMapping.h"
#include "appkit/display/sdl/SDLWindowHost.h"
#include "foundation/time/Clock.h"

#include <SDL2/SDL.h>

namespace ns {

namespace {

EventType pressType(Uint8 button, bool down) {
    switch (button) {
    case SDL_BUTTON_LEFT: return down ? EventType::LeftMouseDown : EventType::LeftMouseUp;
    case SDL_BUTTON_RIGHT: return down ? EventType::RightMouseDown : EventType::RightMouseUp;
    default: return down ? EventType::OtherMouseDown : EventType::OtherMouseUp;
    }
}

EventType motionType(Uint32 buttons) {
    if (buttons & SDL_BUTTON_LMASK) return EventType::LeftMouseDragged;
    if (buttons & SDL_BUTTON_RMASK) return EventType::RightMouseDragged;
    if (buttons) return EventType::OtherMouseDragged;
    return EventType::MouseMoved;
}

unsigned currentFlags() { return ModifierFlagsForKeyState(static_cast<std::uint16_t>(SDL_GetModState())); }

// Where the content of a display window starts on the screen, in pixels.
std::pair<int, int> screenOrigin(SDLWindowHost* host) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(host->sdlWindow(), &x, &y);
    return {x, y};
}

} // namespace

Point SDLEventTranslator::windowPoint(SDLWindowHost* host, int x, int y) const {
    return coordinates_.windowPointFromDisplay(MakePoint(x, y), host->contentHeight());
}

void SDLEventTranslator::translate(const SDL_Event& event, EventQueue& queue) {
    // Text belongs to the key just pressed; anything else in between ends the wait.
    if (pending_ && event.type != SDL_TEXTINPUT && event.type != SDL_TEXTEDITING) postPending(queue, {});
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: mouseButton(event, queue); break;
    case SDL_MOUSEMOTION: mouseMotion(event, queue); break;
    case SDL_MOUSEWHEEL: {
        SDLWindowHost* host = lookup_(event.wheel.windowID);
        if (!host || !host->window()) break;
        float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        queue.post(Event::scrollWheelEvent(windowPoint(host, event.wheel.mouseX, event.wheel.mouseY),
                                           flip * event.wheel.preciseX, flip * event.wheel.preciseY, flags_,
                                           host->window()).get());
        break;
    }
    case SDL_KEYDOWN: case SDL_KEYUP: key(event, queue); break;
    case SDL_TEXTINPUT: text(event, queue); break;
    case SDL_WINDOWEVENT: windowEvent(event, queue); break;
    default: break;
    }
}

void SDLEventTranslator::finishBatch(EventQueue& queue) {
    if (pending_) postPending(queue, {});
    // Focus moving between our own windows is no deactivation: only the state after the batch counts.
    bool active = SDL_GetKeyboardFocus() != nullptr;
    if (active == active_) return;
    active_ = active;
    queue.post(MakeDisplayEvent(active ? DisplayEventSubtype::ApplicationActivated
                                       : DisplayEventSubtype::ApplicationDeactivated,
                                nullptr).get());
}

std::optional<SDLEventTranslator::PointerReport> SDLEventTranslator::takePointerStamp(PointerReport::Kind kind) {
    if (!pointerStamp_) return std::nullopt;
    if (pointerStamp_->kind == kind) return std::exchange(pointerStamp_, std::nullopt);
    if (kind == PointerReport::Kind::Motion) return pointerStamp_;
    return std::nullopt;
}

std::optional<SDLEventTranslator::PointerPlace>
SDLEventTranslator::placePointer(std::uint32_t reportedID, int x, int y, const std::optional<PointerReport>& report,
                                 bool held) const {
    SDLWindowHost* reported = lookup_(reportedID);
    SDLWindowHost* host = reported;
    if (SDLWindowHost* pressed = held ? lookup_(pressWindowID_) : nullptr; pressed && pressed->window()) host = pressed;
    if (!host || !host->window()) return std::nullopt;
    auto [originX, originY] = screenOrigin(host);
    if (report) {
        if (report->displayWindow == host->displayWindow()) return PointerPlace{host, report->x, report->y};
        return PointerPlace{host, report->screenX - originX, report->screenY - originY};
    }
    if (host == reported) return PointerPlace{host, x, y};
    int screenX = 0, screenY = 0;
    if (reported) {
        auto [fromX, fromY] = screenOrigin(reported);
        screenX = fromX + x;
        screenY = fromY + y;
    } else {
        SDL_GetGlobalMouseState(&screenX, &screenY);
    }
    return PointerPlace{host, screenX - originX, screenY - originY};
}

void SDLEventTranslator::mouseButton(const SDL_Event& event, EventQueue& queue) {
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    std::optional<PointerReport> report =
        takePointerStamp(down ? PointerReport::Kind::Press : PointerReport::Kind::Release);
    const std::uint32_t button = SDL_BUTTON(event.button.button);
    const bool held = !down && (heldButtons_ & button);
    // A press of a button still counted as held follows a release handled
    // elsewhere (a drag's end): it starts afresh.
    if (down && (!heldButtons_ || (heldButtons_ & button))) {
        pressWindowID_ = event.button.windowID;
        heldButtons_ = 0;
    }
    heldButtons_ = down ? heldButtons_ | button : heldButtons_ & ~button;
    std::optional<PointerPlace> place = placePointer(event.button.windowID, event.button.x, event.button.y, report,
                                                     held || (down && heldButtons_ != button));
    if (!place) return;
    SDLWindowHost* host = place->host;
    const int x = place->x, y = place->y;
    int count = std::max<int>(1, event.button.clicks);
    TimeInterval when = -1;
    if (report) {
        when = serverClock_.timeOf(report->serverTime, Clock::current().now());
        const Point at = MakePoint(x / coordinates_.scale, y / coordinates_.scale);
        count = down ? clicks_.press(event.button.button, report->serverTime, at, host->windowID())
                     : clicks_.release(event.button.button);
    }
    queue.post(Event::mouseEvent(pressType(event.button.button, down), windowPoint(host, x, y), flags_,
                                 host->window(), count, when).get());
}

void SDLEventTranslator::mouseMotion(const SDL_Event& event, EventQueue& queue) {
    std::optional<PointerReport> report = takePointerStamp(PointerReport::Kind::Motion);
    // A release the display never reported lets go of the window pressed.
    if (event.motion.state == 0) heldButtons_ = 0;
    std::optional<PointerPlace> place =
        placePointer(event.motion.windowID, event.motion.x, event.motion.y, report, heldButtons_ != 0);
    if (!place) return;
    SDLWindowHost* host = place->host;
    const int x = place->x, y = place->y;
    const TimeInterval when = report ? serverClock_.timeOf(report->serverTime, Clock::current().now()) : -1;
    queue.post(Event::mouseEvent(motionType(event.motion.state), windowPoint(host, x, y), flags_, host->window(), 0,
                                 when).get());
}

void SDLEventTranslator::key(const SDL_Event& event, EventQueue& queue) {
    const SDL_KeyboardEvent& k = event.key;
    SDLWindowHost* host = lookup_(k.windowID);
    Window* window = host ? host->window() : nullptr;
    unsigned flags = stamped_ ? *stamped_ : ModifierFlagsForKeyState(k.keysym.mod);
    stamped_.reset();
    SDL_Keycode sym = k.keysym.sym;
    if (unsigned flag = ModifierFlagForKey(sym)) {
        // The state the key leaves behind (the event's own state is from before it).
        unsigned now = k.type == SDL_KEYDOWN ? (flags | flag) : (flags & ~flag);
        if (flag == AlphaShiftKeyMask) now = currentFlags();
        if (now != flags_) {
            flags_ = now;
            queue.post(Event::keyEvent(EventType::FlagsChanged, {}, {}, now, window,
                                       static_cast<unsigned short>(k.keysym.scancode)).get());
        }
        return;
    }
    flags_ = flags;
    bool shift = flags & ShiftKeyMask;
    char32_t special = SpecialCharacterForKey(sym, shift);
    if (special >= F1FunctionKey || (special >= UpArrowFunctionKey && special <= RightArrowFunctionKey))
        flags |= FunctionKeyMask;
    if (IsKeypadKey(sym)) flags |= NumericPadKeyMask;
    // The key's own character with Shift applied to letters; the text input that
    // follows gives the layout's real shifted, composed or non-ASCII character.
    std::string own = CharactersIgnoringModifiersForKey(sym, shift);
    if (!special && shift && own.size() == 1 && own[0] >= 'a' && own[0] <= 'z')
        own[0] = static_cast<char>(own[0] - 'a' + 'A');
    auto code = static_cast<unsigned short>(k.keysym.scancode);
    if (k.type == SDL_KEYDOWN && !special && !own.empty()) {
        pending_ = PendingKey{k.windowID, flags, own, code, k.repeat != 0};
        return;
    }
    queue.post(Event::keyEvent(k.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp,
                               special ? CharactersForKey(special) : own, own, flags, window, code, k.repeat != 0).get());
}

void SDLEventTranslator::text(const SDL_Event& event, EventQueue& queue) {
    std::string characters = event.text.text;
    if (pending_) {
        postPending(queue, characters);
        return;
    }
    // Text with no key of its own: a composed character or an input method's result.
    SDLWindowHost* host = lookup_(event.text.windowID);
    queue.post(Event::keyEvent(EventType::KeyDown, characters, characters, flags_,
                               host ? host->window() : nullptr).get());
}

void SDLEventTranslator::postPending(EventQueue& queue, const std::string& text) {
    PendingKey key = *pending_;
    pending_.reset();
    SDLWindowHost* host = lookup_(key.windowID);
    // Without text (Command and Control chords, dead keys) the key stands for its own character.
    std::string characters = text.empty() ? key.ownCharacters : text;
    // Only Shift counts in the characters ignoring modifiers. The display's text
    // already leaves out Command and Control (they type no printable text), not Option.
    std::string ignoring = !(key.flags & AlternateKeyMask) && !text.empty() ? text : key.ownCharacters;
    queue.post(Event::keyEvent(EventType::KeyDown, characters, ignoring, key.flags, host ? host->window() : nullptr,
                               key.keyCode, key.repeat).get());
}

void SDLEventTranslator::windowEvent(const SDL_Event& event, EventQueue& queue) {
    const SDL_WindowEvent& w = event.window;
    SDLWindowHost* host = lookup_(w.windowID);
    Window* window = host ? host->window() : nullptr;
    if (!window) return;
    auto post = [&](DisplayEventSubtype subtype, Point value = {}) {
        queue.post(MakeDisplayEvent(subtype, window, value, flags_).get());
    };
    switch (w.event) {
    case SDL_WINDOWEVENT_EXPOSED: post(DisplayEventSubtype::WindowExposed); break;
    case SDL_WINDOWEVENT_MOVED: {
        int width, height;
        SDL_GetWindowSize(host->sdlWindow(), &width, &height);
        // The display places the content; the frame adds the title bar above it.
        Rect content = coordinates_.fromDisplay(MakeRect(w.data1, w.data2, width, height));
        post(DisplayEventSubtype::WindowMoved, window->frameRectForContentRect(content).origin);
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        post(DisplayEventSubtype::WindowResized,
             MakePoint(w.data1 / coordinates_.scale, w.data2 / coordinates_.scale));
        break;
    case SDL_WINDOWEVENT_CLOSE: post(DisplayEventSubtype::WindowCloseRequested); break;
    case SDL_WINDOWEVENT_MINIMIZED: post(DisplayEventSubtype::WindowMinimized); break;
    case SDL_WINDOWEVENT_RESTORED: post(DisplayEventSubtype::WindowRestored); break;
    case SDL_WINDOWEVENT_ENTER:
        queue.post(Event::mouseEvent(EventType::MouseEntered, {}, flags_, window, 0).get());
        break;
    case SDL_WINDOWEVENT_LEAVE:
        queue.post(Event::mouseEvent(EventType::MouseExited, {}, flags_, window, 0).get());
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Only while the window still has the keyboard: a report that a later
        // one has overtaken (the program gave the keyboard to a new window
        // meanwhile) would make the old window key and bring it back to the front.
        // The report carries the number of hand-overs so far, so that one
        // the program has overtaken while it waited in the queue is known.
        if (SDL_GetKeyboardFocus() == host->sdlWindow())
            post(DisplayEventSubtype::WindowFocused, MakePoint(static_cast<float>(handOvers_), 0));
        break;
    default: break;
    }
}

} // namespace ns
