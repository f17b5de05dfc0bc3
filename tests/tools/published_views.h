#pragma once
// Finding the program's controls on the display by name: a program started
// with QUIVERA_PUBLISH_VIEWS naming a file describes its visible windows and
// their views there (platform/appkit/PublishedViews.h), frames in display
// pixels. A test reads that file to learn where a control is and then clicks
// or types there through XTest as a person would; only the finding differs.
//
//   published_views::Views views(file);
//   std::optional<Frame> add = views.waitForControl("Table", "addColumn:");
//   std::optional<Frame> row = views.waitForPart("Font", "familyClicked:", "DejaVu Serif");
//   published_views::clickIn(client, *row);
//   published_views::chooseMenuItem(client, views, {"File", "Merge Print..."});
//
// A control's name is any of its class as the runtime names it ("NSMatrix",
// "QVListView", "KLTMultipleFontView"), its title (a button's,
// a tab view's chosen tab), its action selector with or without the colon
// ("addColumn:", "addColumn") or its value (a text field's text, a pop-up's
// chosen item; a button's value is its state, "1" when on, and a matrix's or
// a segmented control's the title of its chosen cell or segment). A window is named by its title; "" accepts any window. The
// front-most window and the first view in its tree (depth first) win.
#include "tools/xvfb_display.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace published_views {

using Frame = xvfb::Client::Frame;

struct Part {
    std::string name;
    Frame frame;
};

struct Control {
    int depth = 0;
    std::string className, title, action, value;
    Frame frame{};
    std::vector<Part> parts;

    bool isNamed(const std::string& name) const {
        return name == title || name == action || name + ":" == action || name == className || name == value;
    }
    std::optional<Frame> part(const std::string& name) const {
        for (const Part& p : parts)
            if (p.name == name) return p.frame;
        return std::nullopt;
    }
};

struct Window {
    int number = 0;
    std::string title;
    Frame frame{};
    bool key = false;
    std::vector<Control> controls;
};

// The middle of a frame, where a person clicks.
inline std::pair<int, int> middle(const Frame& frame) {
    return {frame.x + frame.width / 2, frame.y + frame.height / 2};
}

class Views {
public:
    explicit Views(std::filesystem::path file) : file_(std::move(file)) {}
    const std::filesystem::path& file() const { return file_; }

    // The windows as last published, front to back; none before the first write.
    std::vector<Window> windows() const {
        std::vector<Window> windows;
        std::ifstream in(file_);
        std::string line;
        auto frameOf = [](const std::string& text) {
            Frame f{};
            std::istringstream(text) >> f.x >> f.y >> f.width >> f.height;
            return f;
        };
        while (std::getline(in, line)) {
            std::vector<std::string> fields;
            std::size_t start = 0;
            for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
                fields.push_back(line.substr(start, tab - start));
            fields.push_back(line.substr(start));
            if (fields[0] == "window" && fields.size() == 5) {
                windows.push_back({std::atoi(fields[1].c_str()), fields[2], frameOf(fields[3]), fields[4] == "key", {}});
            } else if (fields[0] == "view" && fields.size() == 7 && !windows.empty()) {
                windows.back().controls.push_back(
                    {std::atoi(fields[1].c_str()), fields[2], fields[3], fields[4], fields[5], frameOf(fields[6]), {}});
            } else if (fields[0] == "part" && fields.size() == 3 && !windows.empty() &&
                       !windows.back().controls.empty()) {
                windows.back().controls.back().parts.push_back({fields[1], frameOf(fields[2])});
            }
        }
        return windows;
    }
    // The front-most window titled `title` ("" for any).
    std::optional<Window> window(const std::string& title) const {
        for (Window& w : windows())
            if (title.empty() || w.title == title) return w;
        return std::nullopt;
    }
    // Every control named `name` in the front-most window titled `window` that has one, in tree order.
    std::vector<Control> controlsNamed(const std::string& window, const std::string& name) const {
        for (const Window& w : windows()) {
            if (!window.empty() && w.title != window) continue;
            std::vector<Control> found;
            for (const Control& c : w.controls)
                if (c.isNamed(name)) found.push_back(c);
            if (!found.empty()) return found;
        }
        return {};
    }
    std::optional<Control> control(const std::string& window, const std::string& name) const {
        std::vector<Control> found = controlsNamed(window, name);
        if (found.empty()) return std::nullopt;
        return found.front();
    }
    std::optional<Frame> controlNamed(const std::string& window, const std::string& name) const {
        if (std::optional<Control> c = control(window, name)) return c->frame;
        return std::nullopt;
    }
    // The names of the parts (a table's shown rows, top down) of the first
    // control named `name`, and its value (a table's chosen rows).
    std::vector<std::string> partNames(const std::string& window, const std::string& name) const {
        std::vector<std::string> names;
        if (std::optional<Control> c = control(window, name))
            for (const Part& part : c->parts) names.push_back(part.name);
        return names;
    }
    std::string valueOf(const std::string& window, const std::string& name) const {
        std::optional<Control> c = control(window, name);
        return c ? c->value : std::string();
    }
    // The part `part` (a row, a segment, a tab) of the first control named
    // `name` that has it.
    std::optional<Frame> partNamed(const std::string& window, const std::string& name, const std::string& part) const {
        for (const Control& c : controlsNamed(window, name))
            if (std::optional<Frame> f = c.part(part)) return f;
        return std::nullopt;
    }

    // The same, waited for (polled every 50 ms) for up to `seconds`.
    std::optional<Frame> waitForControl(const std::string& window, const std::string& name,
                                        double seconds = 20) const {
        std::optional<Frame> found;
        xvfb::waitFor([&] { return (found = controlNamed(window, name)).has_value(); }, seconds);
        return found;
    }
    std::optional<Frame> waitForPart(const std::string& window, const std::string& name, const std::string& part,
                                     double seconds = 20) const {
        std::optional<Frame> found;
        xvfb::waitFor([&] { return (found = partNamed(window, name, part)).has_value(); }, seconds);
        return found;
    }
    // The window titled `title` ("" for any) once it shows, or once it is
    // the key window (the one typed keys go to), for up to `seconds`.
    std::optional<Window> waitForWindow(const std::string& title, double seconds = 20) const {
        std::optional<Window> found;
        xvfb::waitFor([&] { return (found = window(title)).has_value(); }, seconds);
        return found;
    }
    std::optional<Window> waitForKeyWindow(const std::string& title, double seconds = 20) const {
        std::optional<Window> found;
        xvfb::waitFor(
            [&] {
                found.reset();
                for (Window& w : windows())
                    if (w.key && (title.empty() || w.title == title)) found = w;
                return found.has_value();
            },
            seconds);
        return found;
    }
    // The key window once it holds a control named `name` (a panel by its
    // "Save" button), for up to `seconds`.
    std::optional<Window> waitForKeyWindowHolding(const std::string& name, double seconds = 20) const {
        std::optional<Window> found;
        xvfb::waitFor(
            [&] {
                found.reset();
                for (Window& w : windows())
                    if (w.key && std::any_of(w.controls.begin(), w.controls.end(),
                                             [&](const Control& c) { return c.isNamed(name); }))
                        found = w;
                return found.has_value();
            },
            seconds);
        return found;
    }
    // Waits until `holds` accepts the published windows.
    bool waitUntil(const std::function<bool(const std::vector<Window>&)>& holds, double seconds = 20) const {
        return xvfb::waitFor([&] { return holds(windows()); }, seconds);
    }

private:
    std::filesystem::path file_;
};

// Clicks the middle of `frame` with the left button through XTest.
inline void clickIn(xvfb::Client& client, const Frame& frame) {
    auto [x, y] = middle(frame);
    client.moveTo(x, y);
    client.click();
    client.sync();
}

// A press at `from`, the pointer moved to `to` in twelve steps and a release
// there, through XTest, at a hand's pace: the program reads the events'
// times, and a press and release a few milliseconds apart is a click to it
// however far the pointer went, and a drag let go the moment it arrives may
// be over before a loaded program has begun it. So the hand rests a moment
// over `to` before it lets go, as a person's does. `resting` runs while it
// rests (to look at what the pointer is over).
inline void drag(xvfb::Client& client, std::pair<int, int> from, std::pair<int, int> to,
                 const std::function<void()>& resting = {}) {
    constexpr int steps = 12;
    constexpr auto step = std::chrono::milliseconds(40);
    client.moveTo(from.first, from.second);
    client.sync();
    std::this_thread::sleep_for(step);
    client.press(1);
    for (int at = 1; at <= steps; ++at) {
        client.sync();
        std::this_thread::sleep_for(step);
        client.moveTo(from.first + (to.first - from.first) * at / steps,
                      from.second + (to.second - from.second) * at / steps);
    }
    client.sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (resting) resting();
    client.release(1);
    client.sync();
}

// The part `part` of the control `name` (a list's row), turning the mouse
// wheel down over the control until the part shows (where a row is depends
// on what the list holds, such as the machine's fonts); nothing when it does
// not show within `turns` steps.
inline std::optional<Frame> scrollToPart(xvfb::Client& client, const Views& views, const std::string& window,
                                         const std::string& name, const std::string& part, int turns = 60) {
    std::optional<Frame> control = views.waitForControl(window, name);
    if (!control) return std::nullopt;
    auto shown = [&] { return views.partNamed(window, name, part).has_value(); };
    for (int turn = 0; turn < turns && !xvfb::waitFor(shown, 0.5); ++turn) {
        auto [x, y] = middle(*control);
        client.moveTo(x, y);
        client.click(5);
    }
    return views.partNamed(window, name, part);
}

// The item `item` of an open menu (any menu window, the front-most first),
// once it shows, for up to `seconds`.
inline std::optional<Frame> waitForMenuItem(const Views& views, const std::string& item, double seconds = 20) {
    std::optional<Frame> found;
    xvfb::waitFor(
        [&] {
            for (const Window& w : views.windows())
                for (const Control& c : w.controls)
                    if (c.className == "MenuItemsView" && (found = c.part(item))) return true;
            return false;
        },
        seconds);
    return found;
}

// Whether a menu shows now (a menu bar's, a pop-up's or a context menu).
inline bool menuShows(const std::vector<Window>& windows) {
    for (const Window& w : windows)
        for (const Control& c : w.controls)
            if (c.className == "MenuItemsView") return true;
    return false;
}

// Chooses a menu item as a person does with the mouse: a click on the menu
// bar's title `path[0]`, then on each item of `path` in turn as its menu
// shows ("Format", "Font", "Bold"); whether every one showed. The click on
// the title waits until no menu shows: a loaded program may not yet have
// told that the last menu closed, and an item found in that menu was
// clicked before the title's menu had opened, landing on whatever lay
// under it (a document's pop-up, whose menu then took the next click).
inline bool chooseMenuItem(xvfb::Client& client, const Views& views, const std::vector<std::string>& path) {
    if (path.empty()) return false;
    if (!views.waitUntil([](const std::vector<Window>& windows) { return !menuShows(windows); })) return false;
    std::optional<Frame> title = views.waitForPart("", "MenuBarView", path.front());
    if (!title) return false;
    clickIn(client, *title);
    for (std::size_t i = 1; i < path.size(); ++i) {
        std::optional<Frame> item = waitForMenuItem(views, path[i]);
        if (!item) return false;
        clickIn(client, *item);
    }
    return true;
}

} // namespace published_views
