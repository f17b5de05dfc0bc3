#pragma once
// Choosing an inspector pane on the display as a person does: by its button
// in the row along the panel's top. The row holds one button per pane the
// selection offers, 56 points high and as wide as the longest word of a
// name needs, and scrolls sideways when they overflow the panel; choosing a
// button scrolls its neighbours into view. So a pane is reached by stepping button by button, reading the panel's
// title (the chosen pane's name) after each click, never by a fixed position.
// choosePane finds the button by its name in the views the program publishes
// (tools/published_views.h) instead, bringing it into view with the row's
// scroller arrows as a person does.
#include "tools/published_views.h"
#include "tools/xvfb_display.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace inspector_panes {

constexpr int buttonHeight = 56;

// The chosen button's left and right edges in screen points, found by its
// highlight (the selected-control colour) along the row's top.
inline std::optional<std::pair<int, int>> chosenButtonEdges(xvfb::Client& client, const xvfb::Client::Frame& panel) {
    const int y = panel.y + 4;
    xvfb::Client::Picture row = client.picture(panel.x, y, panel.width, 1);
    auto highlighted = [](std::uint32_t rgb) {
        auto near = [](int value, int wanted) { return value >= wanted - 6 && value <= wanted + 6; };
        return near(int(rgb >> 16), 0xB5) && near(int((rgb >> 8) & 0xFF), 0xD5) && near(int(rgb & 0xFF), 0xFF);
    };
    int left = -1, right = -1;
    for (int x = panel.x; x < panel.x + panel.width; ++x)
        if (highlighted(row.at(x, y))) {
            if (left < 0) left = x;
            right = x;
        }
    if (left < 0) return std::nullopt;
    return std::make_pair(left, right);
}

// The panel as it is now: a larger pane grows it, leftwards or upwards
// near the screen's edges, so it is the window that overlaps most of where
// it was.
inline xvfb::Client::Frame panelNow(xvfb::Client& client, const xvfb::Client::Frame& panel) {
    xvfb::Client::Frame now = panel;
    long overlap = 0;
    for (const xvfb::Client::Frame& frame : client.viewableWindows()) {
        const long width = std::min(frame.x + frame.width, panel.x + panel.width) - std::max(frame.x, panel.x);
        const long height = std::min(frame.y + frame.height, panel.y + panel.height) - std::max(frame.y, panel.y);
        if (width > 0 && height > 0 && width * height > overlap) {
            overlap = width * height;
            now = frame;
        }
    }
    return now;
}

inline std::string panelTitle(xvfb::Client& client, const xvfb::Client::Frame& panel) {
    const xvfb::Client::Frame now = panelNow(client, panel);
    return client.titleOfWindowAt(now.x, now.y).value_or("");
}

// Clicks the button beside the chosen one (`step` -1: to its left, +1: to its
// right) and answers whether the title changed, that is, whether there was
// one; `panel` follows the panel as the new pane resizes it.
inline bool clickNeighbour(xvfb::Client& client, xvfb::Client::Frame& panel, int step) {
    // A panel just shown or just resized may not have drawn its row yet.
    std::optional<std::pair<int, int>> chosen;
    xvfb::waitFor(
        [&] {
            panel = panelNow(client, panel);
            return (chosen = chosenButtonEdges(client, panel)).has_value();
        },
        5);
    if (!chosen) return false;
    // The highlight fills the button but a point along each side.
    const int buttonWidth = chosen->second - chosen->first + 3;
    // A neighbour partly shown is clicked on its shown part.
    const int nearEdge = step > 0 ? chosen->second + 3 : chosen->first - 3;
    if (nearEdge < panel.x || nearEdge >= panel.x + panel.width) return false;
    const int centre = std::clamp((chosen->first + chosen->second) / 2 + step * buttonWidth, panel.x + 2,
                                  panel.x + panel.width - 3);
    const std::string before = panelTitle(client, panel);
    client.moveTo(centre, panel.y + buttonHeight / 2);
    client.click();
    const bool changed = xvfb::waitFor([&] { return panelTitle(client, panel) != before; }, 3);
    panel = panelNow(client, panel);
    return changed;
}

// Chooses the pane whose panel title `wanted` accepts: the buttons
// rightwards from the chosen one, then leftwards. `shown` is the panel as
// last seen; it is followed as panes of other sizes resize it.
inline bool choosePaneTitled(xvfb::Client& client, const xvfb::Client::Frame& shown,
                             const std::function<bool(const std::string&)>& wanted) {
    xvfb::Client::Frame panel = panelNow(client, shown);
    // The title comes with the first pane, a moment after the panel shows.
    if (xvfb::waitFor([&] { return wanted(panelTitle(client, panel)); }, 1)) return true;
    for (int step : {+1, -1}) {
        while (clickNeighbour(client, panel, step)) {
            xvfb::waitFor([] { return false; }, 0.3);
            if (wanted(panelTitle(client, panel))) return true;
        }
    }
    return false;
}

// Chooses the pane named `name`, titling the panel "`name`" or "`name` Inspector".
inline bool choosePaneNamed(xvfb::Client& client, const xvfb::Client::Frame& panel, const std::string& name) {
    return choosePaneTitled(client, panel,
                            [&](const std::string& title) { return title == name || title == name + " Inspector"; });
}

// A pane is named by its button ("Page Inspector"), or by that less " Inspector".
inline bool namesPane(const std::string& name, const std::string& button) {
    return !button.empty() && (button == name || button == name + " Inspector");
}

// The inspector panel as last published: the window whose row of pane
// buttons (the matrix sending chooseInspector:) shows, and that row.
struct PublishedPanel {
    published_views::Window window;
    published_views::Control row;
    // The row's scroller, when the buttons overflow the panel.
    std::optional<published_views::Control> scroller;
};

inline std::optional<PublishedPanel> publishedPanel(const published_views::Views& views) {
    for (const published_views::Window& window : views.windows()) {
        std::optional<PublishedPanel> found;
        for (const published_views::Control& control : window.controls) {
            if (!found && control.action == "chooseInspector:") {
                found = PublishedPanel{window, control, std::nullopt};
            } else if (found) {
                // The row's scroll view holds its clip view (and the row) and its scroller.
                if (control.depth <= found->row.depth - 2) break;
                if (control.className == "NSScroller" && control.depth == found->row.depth - 1)
                    found->scroller = control;
            }
        }
        if (found) return found;
    }
    return std::nullopt;
}

// Chooses the pane `name` in the inspector panel by its button: the row's
// right arrow, then its left arrow, brings the button into view, a click
// chooses it. True once the panel shows the pane (the row's chosen button is
// `name`), within `seconds`.
inline bool choosePane(xvfb::Client& client, const published_views::Views& views, const std::string& name,
                       double seconds = 20) {
    auto chosen = [&] {
        std::optional<PublishedPanel> panel = publishedPanel(views);
        return panel && namesPane(name, panel->row.value);
    };
    auto button = [&]() -> std::optional<published_views::Frame> {
        if (std::optional<PublishedPanel> panel = publishedPanel(views))
            for (const published_views::Part& part : panel->row.parts)
                if (namesPane(name, part.name)) return part.frame;
        return std::nullopt;
    };
    auto shownButtons = [&] {
        std::vector<std::string> shown;
        if (std::optional<PublishedPanel> panel = publishedPanel(views))
            for (const published_views::Part& part : panel->row.parts)
                shown.push_back(part.name + " " + std::to_string(part.frame.x) + " " + std::to_string(part.frame.width));
        return shown;
    };
    if (!xvfb::waitFor([&] { return publishedPanel(views).has_value(); }, seconds)) return false;
    // The row follows the selection, which a click just made may not have
    // reached yet: the pane's button shows in it within a moment unless it
    // lies beyond the row's ends.
    xvfb::waitFor([&] { return chosen() || button().has_value(); }, 3);
    if (chosen()) return true;
    for (const char* arrow : {"Right arrow", "Left arrow"}) {
        // Each click moves the row until its end, where the buttons shown stay as they are.
        for (int click = 0; click < 40 && !button(); ++click) {
            std::optional<PublishedPanel> panel = publishedPanel(views);
            std::optional<published_views::Frame> at =
                panel && panel->scroller ? panel->scroller->part(arrow) : std::nullopt;
            if (!at) break;
            const std::vector<std::string> before = shownButtons();
            published_views::clickIn(client, *at);
            if (!xvfb::waitFor([&] { return shownButtons() != before; }, 2)) break;
        }
    }
    std::optional<published_views::Frame> found = button();
    if (!found) return false;
    published_views::clickIn(client, *found);
    return xvfb::waitFor(chosen, seconds);
}

// The control named `name` (tools/published_views.h) in the pane the panel
// shows, once it shows, within `seconds`.
inline std::optional<published_views::Frame> paneControl(const published_views::Views& views, const std::string& name,
                                                         double seconds = 10) {
    std::optional<published_views::Frame> found;
    xvfb::waitFor(
        [&] {
            found.reset();
            if (std::optional<PublishedPanel> panel = publishedPanel(views))
                for (const published_views::Control& control : panel->window.controls)
                    if (control.isNamed(name)) return (found = control.frame).has_value();
            return false;
        },
        seconds);
    return found;
}

// Clicks the control named `name` in the pane shown; false when there is none.
inline bool clickInPane(xvfb::Client& client, const published_views::Views& views, const std::string& name) {
    std::optional<published_views::Frame> control = paneControl(views, name);
    if (control) published_views::clickIn(client, *control);
    return control.has_value();
}

// The part `part` (a column's header, a segment) of a control named `name` in the pane shown.
inline std::optional<published_views::Frame> panePart(const published_views::Views& views, const std::string& name,
                                                      const std::string& part, double seconds = 10) {
    std::optional<published_views::Frame> found;
    xvfb::waitFor(
        [&] {
            found.reset();
            if (std::optional<PublishedPanel> panel = publishedPanel(views))
                for (const published_views::Control& control : panel->window.controls)
                    if (control.isNamed(name) && (found = control.part(part))) return true;
            return false;
        },
        seconds);
    return found;
}

} // namespace inspector_panes
