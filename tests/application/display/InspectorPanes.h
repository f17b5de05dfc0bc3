#pragma once
// Choosing an inspector pane on the display as a person does: by its button
// in the row along the panel's top. The row holds one button per pane the
// selection offers, 56 points high and as wide as the longest name needs,
// and scrolls sideways when they overflow the panel; the program scrolls it so that the chosen button's neighbours show.
// So a pane is reached by stepping button by button, reading the panel's
// title (the chosen pane's name) after each click, never by a fixed position.
#include "tools/xvfb_display.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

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

// The panel as it is now: panes wider than the last widen it.
inline xvfb::Client::Frame panelNow(xvfb::Client& client, const xvfb::Client::Frame& panel) {
    for (const xvfb::Client::Frame& frame : client.viewableWindows())
        if (frame.x == panel.x && frame.y == panel.y) return frame;
    return panel;
}

inline std::string panelTitle(xvfb::Client& client, const xvfb::Client::Frame& panel) {
    return client.titleOfWindowAt(panel.x, panel.y).value_or("");
}

// Clicks the button beside the chosen one (`step` -1: to its left, +1: to its
// right) and answers whether the title changed, that is, whether there was one.
inline bool clickNeighbour(xvfb::Client& client, const xvfb::Client::Frame& shown, int step) {
    const xvfb::Client::Frame panel = panelNow(client, shown);
    std::optional<std::pair<int, int>> chosen = chosenButtonEdges(client, panel);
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
    return xvfb::waitFor([&] { return panelTitle(client, panel) != before; }, 3);
}

// Chooses the pane whose display name is `name` (or begins with it and a
// space, as "Metrics" names "Metrics Inspector"): the buttons rightwards from
// the chosen one, then leftwards. The panel keeps its top left corner while
// panes of other sizes attach, so `panel` names it throughout.
inline bool choosePaneNamed(xvfb::Client& client, const xvfb::Client::Frame& panel, const std::string& name) {
    auto named = [&] {
        const std::string title = panelTitle(client, panel);
        return title == name || title.rfind(name + " ", 0) == 0;
    };
    if (named()) return true;
    for (int step : {+1, -1}) {
        while (clickNeighbour(client, panel, step)) {
            xvfb::waitFor([] { return false; }, 0.3);
            if (named()) return true;
        }
    }
    return false;
}

} // namespace inspector_panes
