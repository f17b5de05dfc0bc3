#pragma once
// Turns the display library's events into the layer's: mouse presses with
// their click counts (counted by the server's times, see ClickCounter), drags, moves, entering and leaving windows, the scroll
// wheel, keys with their characters (text input's characters joined to the
// key that typed them, composed and non-ASCII text as its own key event),
// modifier changes, and what happens to windows and the application (as
// display events). Each is stamped with the run loop's clock (a press,
// release or move with the time the server gave it, on that clock) and posted
// to the application's queue.
#include "appkit/display/ClickCounter.h"
#include "appkit/display/ScreenCoordinates.h"
#include "appkit/display/ServerClock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

union SDL_Event;

namespace ns {

class EventQueue;
class SDLWindowHost;
class Window;

class NS_EXPORT SDLEventTranslator {
public:
    using HostLookup = std::function<SDLWindowHost*(std::uint32_t windowID)>;
    SDLEventTranslator(HostLookup lookup, const ScreenCoordinates& coordinates)
        : lookup_(std::move(lookup)), coordinates_(coordinates) {}

    void translate(const SDL_Event& event, EventQueue& queue);
    // Ends a batch: a key still waiting for its text is posted without it, and
    // the application hears whether it now has the keyboard focus.
    void finishBatch(EventQueue& queue);
    // The display's own report of the event the library is about to translate:
    // for a key, the modifiers the server stamped on it (nullopt for any other
    // event). The next key takes them instead of the library's running state.
    void noteDisplayKeyState(std::optional<unsigned> modifierFlags) { stamped_ = modifierFlags; }
    // Likewise for a press, release or move: where the server saw the pointer,
    // in pixels of the window the event is for, and when (nullopt for any
    // other event). The library drops a move out of a window it has not
    // captured yet and reports the release that follows at the last place it
    // kept, so a quick drag out of a window would end where it began; and it
    // counts clicks and stamps times as it reads the events, late when the
    // program is busy.
    struct PointerReport {
        enum class Kind { Press, Release, Motion };
        Kind kind;
        // In pixels of `displayWindow`, the server's window the event was reported for.
        int x, y;
        // The server's milliseconds.
        std::uint32_t serverTime;
        unsigned long displayWindow = 0;
        // On the screen, in pixels.
        int screenX = 0, screenY = 0;
    };
    void noteDisplayPointer(std::optional<PointerReport> report) { pointerStamp_ = report; }
    // The server's report for the library's event of `kind`: a press or a
    // release takes only its own kind's; a move takes a move's, and reads a
    // press's or release's without taking it, as the library reports a move
    // to the place of a press or release just before it.
    std::optional<PointerReport> takePointerStamp(PointerReport::Kind kind);
    // The program gave the keyboard to a window of its choice: focus reports
    // posted before then are overtaken.
    void keyboardHandedOver() { handOvers_ = (handOvers_ + 1) % handOverCycle; }
    // Whether a focus report (its value) was posted before the program's latest hand-over.
    bool isStaleFocusReport(Point value) const { return static_cast<long>(value.x) != handOvers_; }

private:
    struct PendingKey {
        std::uint32_t windowID;
        unsigned flags;
        std::string ownCharacters;
        unsigned short keyCode;
        bool repeat;
    };
    void mouseButton(const SDL_Event& event, EventQueue& queue);
    void mouseMotion(const SDL_Event& event, EventQueue& queue);
    void key(const SDL_Event& event, EventQueue& queue);
    void text(const SDL_Event& event, EventQueue& queue);
    void windowEvent(const SDL_Event& event, EventQueue& queue);
    // The window that takes a pointer event the library reported for window
    // `reportedID` at (x, y), and where in it, in pixels. While a button is
    // held that is the window pressed: the library's capture goes to the
    // window with the keyboard, so a click on a panel while a document has
    // the keyboard is released, as the library sees it, in the document.
    struct PointerPlace {
        SDLWindowHost* host;
        int x, y;
    };
    std::optional<PointerPlace> placePointer(std::uint32_t reportedID, int x, int y,
                                             const std::optional<PointerReport>& report, bool held) const;
    void postPending(EventQueue& queue, const std::string& characters);
    Point windowPoint(SDLWindowHost* host, int x, int y) const;

    HostLookup lookup_;
    const ScreenCoordinates& coordinates_;
    std::optional<PendingKey> pending_;
    // The modifier keys held as of the last key event translated. The display
    // library's own state is already past every event of the batch, so a quick
    // Option-down, wheel, Option-up would lose the Option.
    unsigned flags_ = 0;
    // The modifiers the server stamped on the key event being translated. The
    // library's state runs ahead of its queue whenever it catches up with the
    // server (focus coming in, a keymap report): a Shift pressed just after a
    // Tab would otherwise make the queued Tab a Shift-Tab.
    std::optional<unsigned> stamped_;
    std::optional<PointerReport> pointerStamp_;
    // The window the buttons held now were pressed in, and which they are.
    std::uint32_t pressWindowID_ = 0;
    std::uint32_t heldButtons_ = 0;
    ClickCounter clicks_;
    ServerClock serverClock_;
    bool active_ = false;
    // Counted round within what a point's coordinate holds exactly.
    static constexpr long handOverCycle = 1L << 24;
    long handOvers_ = 0;
};

} // namespace ns
