/*
 * Plays the source side of an XDND drag over an X connection of its own. dropAt opens the display
 * and builds a Drag, whose run moves the pointer, finds the target, takes the selection and then
 * sends enter, position and drop in that order. While awaitMessage waits for the target's replies
 * it also answers selection requests through serve, because the target fetches the data before it
 * reports the drop finished. The deadline set in dropAt bounds the search for a target and the
 * waits for its answers.
 */
#include "tools/xdnd_source.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include <poll.h>

namespace xdnd {

namespace {

constexpr long protocolVersion = 5;

using Clock = std::chrono::steady_clock;

// The atoms are interned with only_if_exists False, so they exist even when no other client has
// used them yet.
struct Atoms {
    Atom aware, enter, position, status, drop, finished, leave, selection, actionCopy, typeList, targets;
    explicit Atoms(Display* d)
        : aware(XInternAtom(d, "XdndAware", False)), enter(XInternAtom(d, "XdndEnter", False)),
          position(XInternAtom(d, "XdndPosition", False)), status(XInternAtom(d, "XdndStatus", False)),
          drop(XInternAtom(d, "XdndDrop", False)), finished(XInternAtom(d, "XdndFinished", False)),
          leave(XInternAtom(d, "XdndLeave", False)), selection(XInternAtom(d, "XdndSelection", False)),
          actionCopy(XInternAtom(d, "XdndActionCopy", False)), typeList(XInternAtom(d, "XdndTypeList", False)),
          targets(XInternAtom(d, "TARGETS", False)) {}
};

// One drag from its own source window, good for a single run, since served_ and target_ are not
// reset. It keeps a reference to the offers, which must outlive it.
class Drag {
public:
    Drag(Display* display, const std::vector<Offer>& offers, Clock::time_point deadline)
        : display_(display), atoms_(display), offers_(offers), deadline_(deadline) {
        root_ = DefaultRootWindow(display_);
        // Never mapped: the window only gives the target an address to answer to and owns the
        // selection.
        source_ = XCreateSimpleWindow(display_, root_, -10, -10, 1, 1, 0, 0, 0);
        // types_ stays parallel to offers_; serve finds the data of types_[i] in offers_[i].
        for (const Offer& offer : offers_) types_.push_back(XInternAtom(display_, offer.type.c_str(), False));
        // Xlib takes format 32 data as an array of longs, even where a long has 64 bits, so the
        // Atom vector can be passed as it is.
        XChangeProperty(display_, source_, atoms_.typeList, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(types_.data()), static_cast<int>(types_.size()));
    }
    // Destroying the owner window also gives up the selection. The connection must still be open
    // here.
    ~Drag() { XDestroyWindow(display_, source_); }

    bool run(int x, int y, std::string* error) {
        movePointer(x, y);
        std::optional<::Window> target;
        // The target may not be mapped yet, so the search is repeated every 50 ms until the
        // deadline.
        while (!(target = awareWindowUnderPointer()))
            if (!waitABit()) return fail(error, "no window that takes drops under the pointer");
        target_ = *target;
        // Owned before enter is sent, as a target may ask for the data while the drag is still
        // over it.
        XSetSelectionOwner(display_, atoms_.selection, source_, CurrentTime);
        // The version goes in the top byte, and bit 0 tells the target to read XdndTypeList
        // because more than three types are offered. Four types give 0x05000001; two give
        // 0x05000000 and leave the last slot 0.
        long enter[5] = {long(source_), (protocolVersion << 24) | (types_.size() > 3 ? 1 : 0), 0, 0, 0};
        for (std::size_t i = 0; i < types_.size() && i < 3; ++i) enter[2 + i] = long(types_[i]);
        send(atoms_.enter, enter);
        // The target answers each position; it takes the drag once it says so.
        bool accepted = false;
        // A refusal is not final: the position is sent up to 20 times, each with at most a second
        // for its status.
        for (int tries = 0; tries < 20 && !accepted; ++tries) {
            // Root coordinates share one long: (300, 200) becomes 300 * 65536 + 200 = 19661000.
            long position[5] = {long(source_), 0, (long(x) << 16) | long(y), CurrentTime, long(atoms_.actionCopy)};
            send(atoms_.position, position);
            std::optional<XClientMessageEvent> status = awaitMessage(atoms_.status, 1.0);
            // A missing status alone only means that this second ran out; the loop ends early when
            // the whole time has.
            if (!status && Clock::now() >= deadline_) break;
            accepted = status && (status->data.l[1] & 1);
        }
        if (!accepted) {
            // Ends the drag for the target, which has already been told of the enter.
            long leave[5] = {long(source_), 0, 0, 0, 0};
            send(atoms_.leave, leave);
            return fail(error, "the window under the pointer did not take the drag");
        }
        long drop[5] = {long(source_), 0, CurrentTime, 0, 0};
        send(atoms_.drop, drop);
        // awaitMessage cuts this to an hour and then to the deadline, so it means all the time
        // left.
        std::optional<XClientMessageEvent> finished = awaitMessage(atoms_.finished, 1e9);
        if (!finished) return fail(error, "the drop was never reported finished");
        if (!(finished->data.l[1] & 1)) return fail(error, "the target refused the drop");
        // A request for TARGETS alone does not set served_; one of the offered types must have
        // been fetched.
        if (!served_) return fail(error, "the target finished without asking for the data");
        return true;
    }

private:
    static bool fail(std::string* error, const char* why) {
        if (error) *error = why;
        return false;
    }

    // From beside the point onto it, in a few steps, as a hand moves.
    void movePointer(int x, int y) {
        // Five motions, from (x - 24, y - 16) to (x, y), each synced so that the server has
        // handled it before the pause.
        for (int step = 4; step >= 0; --step) {
            XTestFakeMotionEvent(display_, -1, x - step * 6, y - step * 4, CurrentTime);
            XSync(display_, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // The deepest window under the pointer that announces XDND, from the top.
    std::optional<::Window> awareWindowUnderPointer() {
        ::Window window = root_;
        while (true) {
            ::Window rootReturn, child;
            int rx, ry, wx, wy;
            unsigned mask;
            // The server names the child that holds the pointer; with no child left, no window on
            // the way down was aware.
            if (!XQueryPointer(display_, window, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask) || child == None)
                return std::nullopt;
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char* data = nullptr;
            // A missing property also returns Success, but with no items, hence the check of
            // count.
            bool aware = XGetWindowProperty(display_, child, atoms_.aware, 0, 1, False, AnyPropertyType, &type, &format,
                                            &count, &after, &data) == Success &&
                         count > 0;
            if (data) XFree(data);
            // The first aware window on the way down wins, so its subwindows are not looked at.
            if (aware) return child;
            window = child;
        }
    }

    void send(Atom type, const long (&values)[5]) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = display_;
        event.xclient.window = target_;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = values[i];
        // With an empty event mask the server delivers the event to the client that created the
        // window.
        XSendEvent(display_, target_, False, NoEventMask, &event);
        XFlush(display_);
    }

    // The target asks for the data in one of the offered types.
    void serve(const XSelectionRequestEvent& request) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = display_;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        // None tells the requestor that the conversion failed; it stays so unless one of the
        // branches below stores data.
        reply.xselection.property = None;
        // ICCCM lets old requestors leave the property out; the target atom then names it.
        Atom property = request.property == None ? request.target : request.property;
        if (request.target == atoms_.targets) {
            XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(types_.data()), static_cast<int>(types_.size()));
            reply.xselection.property = property;
        }
        for (std::size_t i = 0; i < offers_.size(); ++i)
            if (types_[i] == request.target) {
                XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offers_[i].data.data()),
                                static_cast<int>(offers_[i].data.size()));
                reply.xselection.property = property;
                served_ = true;
                break;
            }
        // Sent after the property is written, so the data is there when the requestor reads the
        // notice.
        XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
        XFlush(display_);
    }

    // Waits for a client message of `type` to the source, serving data
    // requests meanwhile; nothing when `seconds` or the whole time run out.
    std::optional<XClientMessageEvent> awaitMessage(Atom type, double seconds) {
        const Clock::time_point until =
            std::min(deadline_, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(std::min(seconds, 3600.0))));
        while (Clock::now() < until) {
            // The queue is emptied before polling, because events Xlib has already read no longer
            // make the socket readable. Events of other kinds are dropped.
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == SelectionRequest) serve(event.xselectionrequest);
                else if (event.type == ClientMessage && event.xclient.message_type == type) return event.xclient;
            }
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            // The short timeout brings the loop back to check the clock.
            poll(&fd, 1, 20);
        }
        return std::nullopt;
    }

    bool waitABit() {
        if (Clock::now() >= deadline_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return true;
    }

    Display* display_;
    Atoms atoms_;
    const std::vector<Offer>& offers_;
    std::vector<Atom> types_;
    Clock::time_point deadline_;
    ::Window root_ = None, source_ = None, target_ = None;
    bool served_ = false;
};

} // namespace

bool dropAt(const std::string& displayName, int x, int y, const std::vector<Offer>& offers, std::string* error,
            double seconds) {
    if (offers.empty()) {
        if (error) *error = "nothing to drop";
        return false;
    }
    // Declared before drag and so destroyed after it: ~Drag still needs the connection.
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(displayName.c_str()), XCloseDisplay);
    if (!display) {
        if (error) *error = "cannot open the display " + displayName;
        return false;
    }
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    Drag drag(display.get(), offers, deadline);
    return drag.run(x, y, error);
}

std::string fileURI(const std::string& path) {
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

} // namespace xdnd
