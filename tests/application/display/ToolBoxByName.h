#pragma once
// The tool box of the program on the display, found by name: Window > Tool
// Box (Control-4) over a document's page, and its cells by the names their
// tool tips give (a graphic's name, a tool's name), each one waited for until
// the tool box shows it chosen.
#include "tools/published_views.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// The tool box cell's name of a graphic class (its tool tip).
inline std::string toolCellName(ns::Class* graphicClass) {
    return ns::metaclassCast<ZNRGraphic>(graphicClass)->graphicName();
}

// Opens the tool box with the pointer over `page` (Control-4 goes to the
// window under it); whether its cells show.
inline bool showToolBox(xvfb::Client& client, const published_views::Views& views, const published_views::Frame& page) {
    auto [x, y] = published_views::middle(page);
    client.moveTo(x, y);
    client.tapWith("Control_L", "4");
    client.sync();
    return views.waitForControl("Tools", "QVToolBoxMatrix").has_value();
}

// Clicks the tool box's cell `name` and waits until the tool box shows it
// chosen; whether it was.
inline bool chooseToolCell(xvfb::Client& client, const published_views::Views& views, const std::string& name) {
    std::optional<published_views::Frame> cell = views.waitForPart("Tools", "QVToolBoxMatrix", name);
    if (!cell) return false;
    published_views::clickIn(client, *cell);
    return views.waitUntil([&](const std::vector<published_views::Window>&) {
        return views.valueOf("Tools", "QVToolBoxMatrix") == name;
    });
}

} // namespace
