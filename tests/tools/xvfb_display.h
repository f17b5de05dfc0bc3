#pragma once
// A private X server for tests and benchmarks of the real display: Xvfb on a
// free display number (it picks one and tells it through -displayfd), and a
// client of our own on it that posts input through the XTest extension and
// reads the screen's pixels back, as a person and a screenshot would.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _XDisplay Display;

namespace xvfb {

// Whether the display tests must run: under CI (CI=true) an X server that
// cannot start fails them, so that a run without them cannot pass unseen;
// elsewhere they are skipped.
inline bool displayTestsMustRun() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

// Leaves the test (in its body or SetUp) when Xvfb did not start: a failure
// under CI, a skip elsewhere. Needs GoogleTest at the place of use.
#define XVFB_REQUIRE_SERVER_STARTED(started_, error_)                                                       \
    if (started_) {                                                                                         \
    } else if (::xvfb::displayTestsMustRun())                                                               \
        FAIL() << "no X server for the display tests, which CI must run: " << (error_);                     \
    else                                                                                                    \
        GTEST_SKIP() << "no X server for the display tests: " << (error_)

class Server {
public:
    // Starts Xvfb with one screen of `width` x `height`, on a free display
    // number or the one QUIVERA_TEST_XVFB_DISPLAY names (":29"); `error` tells why not.
    bool start(int width, int height, std::string* error);
    ~Server();
    // ":N"
    const std::string& name() const { return name_; }

private:
    int pid_ = -1;
    std::string name_;
};

// A second client: input through XTest, pixels through GetImage on the root window.
// A window manager (openbox, as a desktop would run one) on the server, for
// the tests of what the keyboard and the stacking do under one.
class WindowManager {
public:
    // Starts it on `displayName` with a home of its own (`home`), and waits
    // until it manages the screen; `error` tells why not.
    bool start(const std::string& displayName, const std::string& home, std::string* error);
    ~WindowManager();

private:
    int pid_ = -1;
};

class Client {
public:
    explicit Client(const std::string& displayName);
    ~Client();
    bool connected() const { return display_ != nullptr; }
    Display* display() const { return display_; }

    void moveTo(int x, int y);
    // X buttons: 1 left, 3 right, 4/5 wheel up/down.
    void press(int button);
    void release(int button);
    void click(int button = 1);
    // A key by its keysym name ("a", "F5", "Return", "Shift_L", "eacute"); a
    // keysym the keymap lacks is given a spare keycode first.
    void keyDown(const std::string& keysym);
    void keyUp(const std::string& keysym);
    void tap(const std::string& keysym);
    // `keysym` typed with `modifier` ("Control_L", "Shift_L", "Alt_L") held.
    void tapWith(const std::string& modifier, const std::string& keysym);
    // Types `text` (letters, digits and spaces) as a person does, Shift held for capitals.
    void typeText(const std::string& text);
    // The screen's pixel as 0xRRGGBB.
    std::uint32_t pixel(int x, int y);
    // A rectangle of the screen read back at once, for scanning many pixels.
    struct Picture {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
        // The pixel at screen point (px, py) as 0xRRGGBB, 0xFFFFFFFF outside the picture.
        std::uint32_t at(int px, int py) const {
            return contains(px, py) ? pixels[static_cast<std::size_t>((py - y) * width + (px - x))] : 0xFFFFFFFFu;
        }
    };
    // The rectangle (cut to the screen); empty when none of it is on the screen.
    Picture picture(int x, int y, int width, int height);
    void sync();
    // Saves the screen (or the rectangle of it, in pixels from its top left,
    // cut to the screen) as a PNG file; `error` tells why not.
    bool saveScreenshot(const std::string& path, std::string* error);
    bool saveScreenshot(const std::string& path, int x, int y, int width, int height, std::string* error);

    struct Frame {
        int x, y, width, height;
    };
    // The mapped top-level windows, back to front.
    std::vector<Frame> viewableWindows();
    // The top-level window that has the keyboard (the display's input focus),
    // if a window has it.
    std::optional<Frame> focusedWindow();
    // The title of the viewable top-level window whose frame starts at (x, y),
    // if one does.
    std::optional<std::string> titleOfWindowAt(int x, int y);

    // A program's window by its title, found the same way with or without a
    // window manager (which puts each window inside a frame of its own): the
    // window's own area on the screen, without the manager's frame.
    struct Titled {
        std::string title;
        Frame frame;
    };
    // The viewable titled windows, back to front.
    std::vector<Titled> titledWindows();
    // The titled window that has the keyboard, if one has it.
    std::optional<Titled> focusedTitledWindow();
    // Resizes the titled window's own area to `width` by `height` pixels, as a
    // window manager does when a person drags its edge; false when none shows.
    bool resizeTitledWindow(const std::string& title, int width, int height);
    // Whether a window manager runs on the display.
    bool hasWindowManager();

private:
    unsigned keycodeFor(const std::string& keysym);

    Display* display_ = nullptr;
    unsigned spareKeycode_ = 0;
};

// Whether two 0xRRGGBB pixels differ by at most `tolerance` in each channel.
bool near(std::uint32_t pixel, std::uint32_t expected, int tolerance = 2);
// The boxes of one colour on the screen inside `area`, left to right: runs of
// columns holding the colour (every other pixel looked at), each with the
// rows its colour spans.
struct ColourBox {
    int left, top, right, bottom;
};
std::vector<ColourBox> colourBoxes(Client& client, const Client::Frame& area, std::uint32_t colour,
                                   int tolerance = 8);
// Polls `done` every 50 ms (wall clock) until it holds or the time is up.
bool waitFor(const std::function<bool()>& done, double seconds);

} // namespace xvfb
