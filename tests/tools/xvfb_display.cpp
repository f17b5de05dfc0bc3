/*
 * Gives tests an X screen of their own and the means to act on it and look at it. Server and
 * WindowManager run Xvfb and openbox as child processes and end them in their destructors; Client
 * connects to a display by name, sends input through XTest, reads pixels and looks up windows.
 * Pictures come through shared memory while the server allows it and through the socket otherwise.
 * Xlib has one error handler for the whole process, so functions that expect errors install their
 * own, sync, and put the previous one back. Client methods need an open connection, which
 * WindowManager::start checks before it waits for openbox.
 */
#include "xvfb_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace xvfb {

// Starts Xvfb with the write end of a pipe as its -displayfd and takes the display's name from
// what arrives at the read end.
bool Server::start(int width, int height, std::string* error) {
    int fds[2];
    if (pipe(fds) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // Only the read end is closed on exec; Xvfb has to inherit the write end.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // A size of 1280 by 800 gives "1280x800x24", 24 being the colour depth.
    std::string fd = std::to_string(fds[1]), screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Without a display number in the arguments, -displayfd makes the server pick a free one. -ac
    // turns off access control, so clients need no authority file.
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-ac"};
    // A chosen display number, for a person who wants to watch or capture it.
    if (const char* chosen = std::getenv("QUIVERA_TEST_XVFB_DISPLAY"); chosen && *chosen == ':')
        args.insert(args.begin() + 1, chosen);
    // argv points into the strings of args, so args must be complete before this and stay
    // unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    // posix_spawnp returns the error number itself, which is why strerror gets status and not
    // errno.
    int status = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, the read below sees end of file if Xvfb exits early, instead
    // of waiting out the minute.
    close(fds[1]);
    if (status != 0) {
        close(fds[0]);
        *error = std::string("cannot run Xvfb: ") + std::strerror(status);
        return false;
    }
    // Stored before the wait, so the destructor ends the server even when start fails further
    // down.
    pid_ = pid;
    // Xvfb writes the display number once it accepts clients. At load 46 on
    // eight cores its start (it runs the keymap compiler) took more than the
    // 10 s once allowed, twice in a row: a minute is for a server that
    // never comes up.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The minute applies to each character. The loop ends at the newline, at end of file or on an
    // error: '9', '9', newline give "99", and so the name ":99".
    while (poll(&p, 1, 60000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        *error = "Xvfb started but did not tell its display number";
        return false;
    }
    name_ = ":" + number;
    return true;
}

Server::~Server() {
    // A pid of 0 or below would make kill signal process groups instead of one child.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Reaps the child, so it has really ended when the destructor returns and leaves no
        // zombie.
        waitpid(pid_, nullptr, 0);
    }
}

namespace {

// An X error handler gets no argument of the caller's, so it can only report through a variable
// out here. attach clears it before each try.
bool sharedImageRefused = false;
int refuseSharedImage(::Display*, XErrorEvent*) {
    sharedImageRefused = true;
    return 0;
}

// A picture of the screen read through shared memory (MIT-SHM): the server
// writes the pixels straight into it. Sent through the socket instead, a
// picture of the whole screen cost some 100 ms of the test's processor time
// and 20 ms of the server's, in copies, so a test waiting for a colour to show
// spent most of a processor looking.
class SharedImage {
public:
    // An image of `width` by `height` pixels attached to the server, or none
    // (no extension, or the server cannot reach the memory).
    static std::unique_ptr<SharedImage> attach(::Display* display, int width, int height) {
        if (!XShmQueryExtension(display)) return nullptr;
        // The constructor is private, so make_unique cannot be used. From here on an early return
        // lets the destructor undo whatever has been set up.
        auto shared = std::unique_ptr<SharedImage>(new SharedImage(display));
        const int screen = DefaultScreen(display);
        // Created without pixel memory, because the size of the segment depends on the
        // bytes_per_line worked out here.
        shared->image_ = XShmCreateImage(display, DefaultVisual(display, screen),
                                         static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr,
                                         &shared->segment_, static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!shared->image_) return nullptr;
        shared->segment_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(shared->image_->bytes_per_line) *
                                                          static_cast<std::size_t>(height),
                                        IPC_CREAT | 0600);
        if (shared->segment_.shmid < 0) return nullptr;
        void* memory = shmat(shared->segment_.shmid, nullptr, 0);
        // Removed now, so that it goes with the last of its users whatever happens to them.
        shmctl(shared->segment_.shmid, IPC_RMID, nullptr);
        // shmat reports failure as -1, not as a null pointer.
        if (memory == reinterpret_cast<void*>(-1)) return nullptr;
        // The same address serves two users: shmaddr for the detach, data for reading the pixels.
        shared->segment_.shmaddr = shared->image_->data = static_cast<char*>(memory);
        // The server writes the pixels, so it needs more than read access.
        shared->segment_.readOnly = False;
        sharedImageRefused = false;
        auto previous = XSetErrorHandler(refuseSharedImage);
        // XShmAttach only queues the request, and a refusal comes back later as an X error. The
        // sync brings it in while the handler is still installed, and only then is the flag read.
        const bool attached = XShmAttach(display, &shared->segment_) && (XSync(display, False), !sharedImageRefused);
        XSetErrorHandler(previous);
        if (!attached) return nullptr;
        // Set only on success, so the destructor does not ask the server to detach a segment it
        // never attached.
        shared->attached_ = true;
        return shared;
    }
    // Takes apart whatever attach got done: the server lets go first, confirmed by the sync, then
    // the image is destroyed and the memory unmapped.
    ~SharedImage() {
        if (attached_) {
            XShmDetach(display_, &segment_);
            XSync(display_, False);
        }
        if (image_) {
            image_->data = nullptr; // the shared memory is not the image's to free
            XDestroyImage(image_);
        }
        if (segment_.shmaddr) shmdt(segment_.shmaddr);
    }
    XImage* image() const { return image_; }

private:
    explicit SharedImage(::Display* display) : display_(display) {}

    ::Display* display_;
    // Zeroed, so a null shmaddr tells the destructor that no memory was mapped.
    XShmSegmentInfo segment_{};
    XImage* image_ = nullptr;
    bool attached_ = false;
};

// Each connection's last shared image, kept for the next picture of that
// size; a connection whose server refused one reads through the socket.
struct SharedImages {
    std::unique_ptr<SharedImage> image;
    bool refused = false;
};
// Elements of a std::map stay in place when others are added or erased, so picture can hold a
// reference to its entry.
std::map<::Display*, SharedImages>& sharedImages() {
    static std::map<::Display*, SharedImages> images;
    return images;
}

} // namespace

Client::Client(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str())) {}

Client::~Client() {
    // Must come before the connection closes, since ~SharedImage still talks to the server. It
    // also keeps a later connection at the same address from finding the old entry.
    sharedImages().erase(display_);
    if (display_) XCloseDisplay(display_);
}

// Like the other input methods, this flushes the request without waiting for the server to handle
// it; sync does that.
void Client::moveTo(int x, int y) {
    XTestFakeMotionEvent(display_, 0, x, y, CurrentTime);
    XFlush(display_);
}

void Client::press(int button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XFlush(display_);
}

void Client::release(int button) {
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XFlush(display_);
}

void Client::click(int button) {
    press(button);
    release(button);
}

// Finds a keycode that yields the named keysym, or 0 for a name Xlib does not know. The shift
// level is not part of the answer: "A" and "a" usually share a keycode, so callers hold Shift
// themselves.
unsigned Client::keycodeFor(const std::string& name) {
    KeySym sym = XStringToKeysym(name.c_str());
    if (sym == NoSymbol) return 0;
    if (KeyCode code = XKeysymToKeycode(display_, sym)) return code;
    // Keysyms outside the keymap go on a keycode that has none, as input tools do.
    if (!spareKeycode_) {
        int low, high, perCode;
        XDisplayKeycodes(display_, &low, &high);
        KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(low), high - low + 1, &perCode);
        // Searches from the top for a keycode without any symbol. The map holds perCode entries
        // for each keycode: with low 8 and perCode 7, those of keycode 10 start at index 14.
        for (int code = high; code >= low && !spareKeycode_; --code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i) empty = empty && map[(code - low) * perCode + i] == NoSymbol;
            if (empty) spareKeycode_ = static_cast<unsigned>(code);
        }
        XFree(map);
    }
    // The keysym is bound both plain and shifted, so a held Shift does not change it. One spare
    // keycode serves such keysyms in turn, a later one replacing the earlier.
    KeySym syms[2] = {sym, sym};
    XChangeKeyboardMapping(display_, static_cast<int>(spareKeycode_), 2, syms, 1);
    XSync(display_, False);
    return spareKeycode_;
}

void Client::keyDown(const std::string& keysym) {
    XTestFakeKeyEvent(display_, keycodeFor(keysym), True, CurrentTime);
    XFlush(display_);
}

void Client::keyUp(const std::string& keysym) {
    XTestFakeKeyEvent(display_, keycodeFor(keysym), False, CurrentTime);
    XFlush(display_);
}

void Client::tap(const std::string& keysym) {
    keyDown(keysym);
    keyUp(keysym);
}

void Client::tapWith(const std::string& modifier, const std::string& keysym) {
    keyDown(modifier);
    tap(keysym);
    keyUp(modifier);
}

// Letters and digits are their own keysym names, while a space needs its name and a capital needs
// Shift. Punctuation goes by names such as "period", so it is a matter for tap rather than for
// this method.
void Client::typeText(const std::string& text) {
    for (char c : text) {
        if (c == ' ')
            tap("space");
        else if (c >= 'A' && c <= 'Z')
            tapWith("Shift_L", std::string(1, c));
        else
            tap(std::string(1, c));
    }
    // Returns only once the server has handled all the keys.
    sync();
}

std::uint32_t Client::pixel(int x, int y) {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    // Cannot be mistaken for a colour, as real values are cut to 24 bits; white is 0xFFFFFF.
    if (!image) return 0xFFFFFFFF;
    auto value = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
}

// Reads the part of the rectangle that is on the screen; the result carries the clipped origin and
// size, and stays empty when nothing is left.
Client::Picture Client::picture(int x, int y, int width, int height) {
    Picture picture;
    int screenWidth = DisplayWidth(display_, DefaultScreen(display_));
    int screenHeight = DisplayHeight(display_, DefaultScreen(display_));
    // Both edges are clamped, not the width: x = -10 with width 50 gives left 0 and right 40, so
    // 40 columns.
    int left = std::clamp(x, 0, screenWidth), top = std::clamp(y, 0, screenHeight);
    int right = std::clamp(x + width, 0, screenWidth), bottom = std::clamp(y + height, 0, screenHeight);
    if (right <= left || bottom <= top) return picture;
    const int shownWidth = right - left, shownHeight = bottom - top;
    SharedImages& shared = sharedImages()[display_];
    // The kept image fits only a picture of exactly its size; another size replaces it.
    if (!shared.refused && (!shared.image || shared.image->image()->width != shownWidth ||
                            shared.image->image()->height != shownHeight)) {
        // Releases the old segment before the new one is made, so the two never exist together.
        shared.image.reset();
        shared.image = SharedImage::attach(display_, shownWidth, shownHeight);
        // One refusal holds for the life of the connection, which saves a failed attach for each
        // picture.
        shared.refused = !shared.image;
    }
    XImage* image = nullptr;
    if (shared.image && XShmGetImage(display_, DefaultRootWindow(display_), shared.image->image(), left, top, AllPlanes))
        image = shared.image->image();
    // The shared image stays for the next call; only one from XGetImage is destroyed at the end.
    const bool ownImage = !image;
    if (ownImage)
        image = XGetImage(display_, DefaultRootWindow(display_), left, top, static_cast<unsigned>(shownWidth),
                          static_cast<unsigned>(shownHeight), AllPlanes, ZPixmap);
    if (!image) return picture;
    picture = {left, top, image->width, image->height, {}};
    picture.pixels.resize(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height));
    std::uint32_t* out = picture.pixels.data();
    // The server's usual layout (32-bit pixels, 0xRRGGBB in the machine's
    // byte order) is copied a row at a time instead of a call per pixel.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                        image->blue_mask == 0xFF &&
                        image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    // out moves on by the width, since the result has no padding, while the source rows below are
    // found by bytes_per_line, which may include some.
    for (int row = 0; row < image->height; ++row, out += image->width) {
        if (direct) {
            std::memcpy(out, image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line,
                        static_cast<std::size_t>(image->width) * sizeof(std::uint32_t));
            // The top byte of a 32-bit pixel carries no colour and is cleared, so that values
            // compare equal to 0xRRGGBB.
            for (int column = 0; column < image->width; ++column) out[column] &= 0xFFFFFF;
        } else {
            for (int column = 0; column < image->width; ++column)
                out[column] = static_cast<std::uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF;
        }
    }
    if (ownImage) XDestroyImage(image);
    return picture;
}

// A round trip to the server; False keeps the events already queued.
void Client::sync() { XSync(display_, False); }

bool Client::saveScreenshot(const std::string& path, std::string* error) {
    return saveScreenshot(path, 0, 0, DisplayWidth(display_, DefaultScreen(display_)),
                          DisplayHeight(display_, DefaultScreen(display_)), error);
}

// Clips the rectangle to the screen as picture does, but treats an empty rest as an error. The
// image is read through the socket and written as 8-bit RGB.
bool Client::saveScreenshot(const std::string& path, int x, int y, int width, int height, std::string* error) {
    int screenWidth = DisplayWidth(display_, DefaultScreen(display_));
    int screenHeight = DisplayHeight(display_, DefaultScreen(display_));
    int left = std::clamp(x, 0, screenWidth), top = std::clamp(y, 0, screenHeight);
    int right = std::clamp(x + width, 0, screenWidth), bottom = std::clamp(y + height, 0, screenHeight);
    if (right <= left || bottom <= top) {
        *error = "the rectangle is not on the screen";
        return false;
    }
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (!image) {
        *error = "the X server gave no image";
        return false;
    }
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 3);
    for (int row = 0; row < image->height; ++row)
        for (int column = 0; column < image->width; ++column) {
            // The shifts take the pixel as 0xRRGGBB: 0x336699 gives the bytes 0x33, 0x66, 0x99.
            unsigned long p = XGetPixel(image, column, row);
            rgb.push_back(static_cast<unsigned char>((p >> 16) & 0xFF));
            rgb.push_back(static_cast<unsigned char>((p >> 8) & 0xFF));
            rgb.push_back(static_cast<unsigned char>(p & 0xFF));
        }
    png_image png;
    // libpng's simplified API wants the structure zeroed and its version set before any call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image->width);
    png.height = static_cast<png_uint_32>(image->height);
    png.format = PNG_FORMAT_RGB;
    // The size has been copied into png and the pixels into rgb, so the image is no longer needed.
    XDestroyImage(image);
    // A row stride of 0 means rows packed without padding, as the loop above wrote them.
    if (!png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        *error = std::string("writing the PNG: ") + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

namespace {

// A window the program destroys between the listing and the look at it
// answers BadWindow, whose default handling ends the whole test process.
int ignoreGoneWindow(::Display*, XErrorEvent*) { return 0; }

} // namespace

// Frames of the root's mapped children, in the server's stacking order from bottom to top. Under a
// window manager these are its frames, not the programs' windows inside them.
std::vector<Client::Frame> Client::viewableWindows() {
    std::vector<Frame> frames;
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    // Errors of earlier requests arrive here, before the handler is swapped, so they are not
    // swallowed. The sync at the end does the same for this method's own errors before the handler
    // goes back.
    XSync(display_, False);
    auto previous = XSetErrorHandler(ignoreGoneWindow);
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable)
                frames.push_back({attributes.x, attributes.y, attributes.width, attributes.height});
        }
    }
    XSync(display_, False);
    XSetErrorHandler(previous);
    if (children) XFree(children);
    return frames;
}

// Looks for a child of the root whose corner is exactly at (x, y); a window that merely covers the
// point does not match.
std::optional<std::string> Client::titleOfWindowAt(int x, int y) {
    std::optional<std::string> title;
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    XSync(display_, False);
    auto previous = XSetErrorHandler(ignoreGoneWindow);
    const Atom utf8Name = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8String = XInternAtom(display_, "UTF8_STRING", False);
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        // XQueryTree lists children from bottom to top, so counting down finds the topmost first:
        // a count of 3 visits 2, 1, 0.
        for (unsigned i = count; i-- > 0 && !title;) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable ||
                attributes.x != x || attributes.y != y)
                continue;
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            // The length counts 32-bit units, so up to 4096 bytes of the title are read. A
            // property of another type returns Success without data, hence the check of type.
            if (XGetWindowProperty(display_, children[i], utf8Name, 0, 1024, False, utf8String, &type, &format,
                                   &items, &after, &data) == Success &&
                data && type == utf8String)
                title = std::string(reinterpret_cast<char*>(data), items);
            if (data) XFree(data);
            char* name = nullptr;
            // The older WM_NAME is used only when there is no UTF-8 name.
            if (!title && XFetchName(display_, children[i], &name) && name) title = std::string(name);
            if (name) XFree(name);
        }
    }
    XSync(display_, False);
    XSetErrorHandler(previous);
    if (children) XFree(children);
    return title;
}

std::optional<Client::Frame> Client::focusedWindow() {
    ::Window focus = None;
    int revertTo = 0;
    XSync(display_, False);
    XGetInputFocus(display_, &focus, &revertTo);
    ::Window rootWindow = DefaultRootWindow(display_);
    // None and PointerRoot are special values, not windows that could be queried, and the root has
    // no frame to report.
    if (focus == None || focus == PointerRoot || focus == rootWindow) return std::nullopt;
    auto previous = XSetErrorHandler(ignoreGoneWindow);
    std::optional<Frame> frame;
    // Up to the root's child: the window's own frame, not one of its subwindows'.
    for (::Window window = focus;;) {
        ::Window root, parent, *children = nullptr;
        unsigned count = 0;
        // Fails when the window has gone in the meantime; the frame then stays empty.
        if (!XQueryTree(display_, window, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        // Climbs until the parent is the root. With a window manager, that ends at the frame it
        // put around the program's window.
        if (parent != rootWindow) {
            window = parent;
            continue;
        }
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, window, &attributes))
            frame = Frame{attributes.x, attributes.y, attributes.width, attributes.height};
        break;
    }
    XSync(display_, False);
    XSetErrorHandler(previous);
    return frame;
}

namespace {

// The title of one window, UTF-8 name first and WM_NAME second. Callers install ignoreGoneWindow
// beforehand, as the window may vanish at any time.
std::optional<std::string> nameOfWindow(::Display* display, ::Window window) {
    const Atom utf8Name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    std::optional<std::string> title;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, utf8Name, 0, 1024, False, utf8String, &type, &format, &items, &after,
                           &data) == Success &&
        data && type == utf8String)
        title = std::string(reinterpret_cast<char*>(data), items);
    if (data) XFree(data);
    char* name = nullptr;
    if (!title && XFetchName(display, window, &name) && name) title = std::string(name);
    if (name) XFree(name);
    return title;
}

// The first window at or below `window` (the program's own window, or the
// frame a window manager put it in) that has a title, depth first.
std::optional<std::pair<::Window, std::string>> titledWindowUnder(::Display* display, ::Window window, int depth) {
    if (std::optional<std::string> title = nameOfWindow(display, window)) return std::make_pair(window, *title);
    // The window itself was tried above, so a depth of 3 reaches its children, grandchildren and
    // great-grandchildren.
    if (depth == 0) return std::nullopt;
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::optional<std::pair<::Window, std::string>> found;
    if (XQueryTree(display, window, &root, &parent, &children, &count))
        for (unsigned i = count; i-- > 0 && !found;)
            found = titledWindowUnder(display, children[i], depth - 1);
    if (children) XFree(children);
    return found;
}

// A window's attributes give its position relative to its parent, which may be a manager's frame,
// so the corner is translated to root coordinates.
std::optional<Client::Frame> frameOnScreen(::Display* display, ::Window window) {
    XWindowAttributes attributes;
    ::Window child;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return std::nullopt;
    return Client::Frame{x, y, attributes.width, attributes.height};
}

} // namespace

// Takes at most one title from each mapped child of the root, together with the frame of the
// window that bears it, without a manager's decoration around it.
std::vector<Client::Titled> Client::titledWindows() {
    std::vector<Titled> titled;
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    XSync(display_, False);
    auto previous = XSetErrorHandler(ignoreGoneWindow);
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            if (auto found = titledWindowUnder(display_, children[i], 3))
                if (std::optional<Frame> frame = frameOnScreen(display_, found->first))
                    titled.push_back({found->second, *frame});
        }
    XSync(display_, False);
    XSetErrorHandler(previous);
    if (children) XFree(children);
    return titled;
}

// Resizes the first mapped window with exactly this title, going from the bottom of the stack up.
// True means that the request was sent; a window manager may still change or delay the size.
bool Client::resizeTitledWindow(const std::string& title, int width, int height) {
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    bool resized = false;
    XSync(display_, False);
    auto previous = XSetErrorHandler(ignoreGoneWindow);
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        for (unsigned i = 0; i < count && !resized; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            if (auto found = titledWindowUnder(display_, children[i], 3); found && found->second == title) {
                XResizeWindow(display_, found->first, static_cast<unsigned>(width), static_cast<unsigned>(height));
                resized = true;
            }
        }
    XSync(display_, False);
    XSetErrorHandler(previous);
    if (children) XFree(children);
    return resized;
}

std::optional<Client::Titled> Client::focusedTitledWindow() {
    ::Window focus = None;
    int revertTo = 0;
    XSync(display_, False);
    XGetInputFocus(display_, &focus, &revertTo);
    if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(display_)) return std::nullopt;
    auto previous = XSetErrorHandler(ignoreGoneWindow);
    std::optional<Titled> titled;
    // Up from the focus to the titled window, or down from a manager's frame to it.
    for (::Window window = focus; window != None && window != DefaultRootWindow(display_) && !titled;) {
        // The nearest titled window at or above the focus ends the climb, even if its frame cannot
        // be read.
        if (std::optional<std::string> title = nameOfWindow(display_, window)) {
            if (std::optional<Frame> frame = frameOnScreen(display_, window)) titled = Titled{*title, *frame};
            break;
        }
        ::Window root, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, window, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        window = parent;
    }
    // Reached when the climb gave nothing, as when a manager's frame has the focus and the titled
    // window lies beneath it.
    if (!titled)
        if (auto found = titledWindowUnder(display_, focus, 3))
            if (std::optional<Frame> frame = frameOnScreen(display_, found->first))
                titled = Titled{found->second, *frame};
    XSync(display_, False);
    XSetErrorHandler(previous);
    return titled;
}

// Managers that follow EWMH put this property on the root window. Only its presence counts; the
// window it names is not looked up.
bool Client::hasWindowManager() {
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool has = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, AnyPropertyType, &type,
                                  &format, &items, &after, &data) == Success &&
               data && items == 1;
    if (data) XFree(data);
    return has;
}

// Starts openbox on the given display and returns only once it manages the screen, so a test can
// open windows right after.
bool WindowManager::start(const std::string& displayName, const std::string& home, std::string* error) {
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
        std::string variable = *v;
        // These four are left out of the copied environment. DISPLAY and HOME are set anew below,
        // and without the XDG variables the configuration and cache directories default to places
        // under that home.
        if (!variable.starts_with("DISPLAY=") && !variable.starts_with("HOME=") &&
            !variable.starts_with("XDG_CONFIG_HOME=") && !variable.starts_with("XDG_CACHE_HOME="))
            variables.push_back(variable);
    }
    variables.push_back("DISPLAY=" + displayName);
    variables.push_back("HOME=" + home);
    std::vector<char*> envp;
    // Points into the strings of variables, so the list must be complete by now.
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {"openbox", "--sm-disable"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int status = posix_spawnp(&pid, "openbox", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) {
        *error = std::string("cannot run openbox: ") + std::strerror(status);
        return false;
    }
    // Stored before the wait, so the destructor ends openbox also when it never takes over the
    // screen.
    pid_ = pid;
    Client client(displayName);
    // A successful spawn only says that the process runs; the property on the root shows that it
    // manages the screen. The connection is checked first because the query needs it.
    if (!client.connected() || !waitFor([&] { return client.hasWindowManager(); }, 20)) {
        *error = "openbox started but did not manage the screen";
        return false;
    }
    return true;
}

WindowManager::~WindowManager() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

// Compares blue, green and red separately and ignores higher bits. 0x336699 against 0x306090
// differs by 3, 6 and 9, so a tolerance of 9 accepts it and 8 does not.
bool near(std::uint32_t pixel, std::uint32_t expected, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) >
            tolerance)
            return false;
    return true;
}

// Sweeps the area in columns, looking at every second pixel each way, and joins neighbouring
// columns that show the colour into one box. Shapes above one another in the same columns
// therefore share a box; a sampled column without the colour separates two boxes. With the colour
// at x 2 to 5 and 8 to 9 in an area from 0, the boxes span 2 to 4 and 8 to 8.
std::vector<ColourBox> colourBoxes(Client& client, const Client::Frame& area, std::uint32_t colour, int tolerance) {
    std::vector<ColourBox> boxes;
    std::optional<ColourBox> open;
    // One read of the area: a read per pixel took seconds, long enough for
    // what is shown to change while it was being looked at.
    const Client::Picture picture = client.picture(area.x, area.y, area.width, area.height);
    for (int x = area.x; x < area.x + area.width; x += 2) {
        std::optional<ColourBox> column;
        for (int y = area.y; y < area.y + area.height; y += 2)
            if (picture.contains(x, y) && near(picture.at(x, y), colour, tolerance)) {
                // The first match sets the top, and later ones only move the bottom, so gaps
                // within a column are covered.
                if (!column) column = ColourBox{x, y, x, y};
                column->bottom = y;
            }
        if (column && open) {
            open->right = x;
            open->top = std::min(open->top, column->top);
            open->bottom = std::max(open->bottom, column->bottom);
        } else if (column) {
            open = column;
        } else if (open) {
            boxes.push_back(*open);
            open.reset();
        }
    }
    // A box that reaches the right edge has no empty column after it to close it.
    if (open) boxes.push_back(*open);
    return boxes;
}

// Asks done before looking at the clock, so it is asked at least once even with 0 seconds, and
// once more after the last sleep.
bool waitFor(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace xvfb
