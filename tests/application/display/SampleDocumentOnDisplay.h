#pragma once
// The steps the display tests of the sample documents share: a sample copied
// into a home of the test's own and opened at start, a menu opened from its
// title in the bar as a person does, and File > Merge Print... chosen from it
// with a name typed into its save sheet.
#include "ProgramOnDisplay.h"
#include "ScreenReading.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The sample documents the built program installs.
inline std::filesystem::path sampleDocumentsFolder() {
    return std::filesystem::path(QUIVERA_PROGRAM).parent_path().parent_path() / "Resources" / "SampleDocuments";
}

// Copies the sample `name` into `home` over an earlier copy and starts the
// program on the copy; whether both went. `prepare` may change the copy first.
inline bool startOnSample(Program& program, const std::string& displayName, const std::filesystem::path& home,
                          const std::string& name,
                          const std::function<void(const std::filesystem::path&)>& prepare = {}) {
    namespace fs = std::filesystem;
    const fs::path copy = home / name;
    std::error_code error;
    fs::remove_all(copy, error);
    fs::create_directories(home, error);
    fs::copy(sampleDocumentsFolder() / name, copy, fs::copy_options::recursive, error);
    if (error) return false;
    if (prepare) prepare(copy);
    return program.start(displayName, home, quietStart({copy.string()}));
}

// The sample's document window (the largest one, 400 points or more each
// way) once it and the menu bar show, within a minute.
inline std::optional<Frame> waitForSampleWindow(xvfb::Client& client) {
    std::optional<Frame> window;
    auto shown = [&] {
        window.reset();
        for (const Frame& f : client.viewableWindows())
            if (f.width >= 400 && f.height >= 400 && (!window || f.width * f.height > window->width * window->height))
                window = f;
        return window.has_value() && menuBarTitles(client, screenWidth).size() >= 4;
    };
    if (!xvfb::waitFor(shown, 60)) return std::nullopt;
    return window;
}

// Clicks the bar's title `index` (0: the application's) and waits for its
// menu, a window just below the bar under the title; the menu's frame.
inline std::optional<Frame> openMenuFromTitle(xvfb::Client& client, std::size_t index) {
    auto titles = menuBarTitles(client, screenWidth);
    if (titles.size() <= index) return std::nullopt;
    const int from = titles[index].first;
    client.moveTo((from + titles[index].second) / 2, menuBarHeight / 2);
    client.click();
    std::optional<Frame> menu;
    xvfb::waitFor(
        [&] {
            for (const Frame& f : client.viewableWindows())
                if (f.y == menuBarHeight && f.x <= from && f.x + f.width > from) menu = f;
            return menu.has_value();
        },
        10);
    return menu;
}

// File > Merge Print... chosen by name, then `name` typed into the save sheet
// once it has the keyboard, and Return; whether the item and the sheet
// showed. The merge writes its PDF into the sheet's folder, the home.
inline bool chooseMergePrint(xvfb::Client& client, const published_views::Views& views, const std::string& name) {
    if (!published_views::chooseMenuItem(client, views, {"File", "Merge Print..."})) return false;
    if (!views.waitForKeyWindowHolding("Save")) return false;
    for (char key : name) client.tap(std::string(1, key));
    client.tap("Return");
    return true;
}

// File > Merge Print..., the eleventh item of the second menu, then `name`
// typed into the save sheet it opens over the document window and Return;
// whether the menu and the sheet showed. The merge writes its PDF into the
// sheet's folder, the home.
inline bool chooseMergePrint(xvfb::Client& client, const std::string& name) {
    const std::vector<Frame> before = client.viewableWindows();
    auto same = [](const Frame& a, const Frame& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    // The document window: the largest one.
    std::optional<Frame> document;
    for (const Frame& f : before)
        if (!document || f.width * f.height > document->width * document->height) document = f;
    if (!document) return false;
    std::optional<Frame> menu = openMenuFromTitle(client, 1);
    if (!menu) return false;
    for (int i = 0; i < 11; ++i) client.tap("Down");
    client.tap("Return");
    // The sheet: a window within the document window's width that was there
    // neither before nor as the menu.
    bool sheet = xvfb::waitFor(
        [&] {
            for (const Frame& f : client.viewableWindows())
                if (!same(f, *menu) && f.height > 60 && f.x >= document->x &&
                    f.x + f.width <= document->x + document->width &&
                    std::none_of(before.begin(), before.end(), [&](const Frame& b) { return same(b, f); }))
                    return true;
            return false;
        },
        20);
    if (!sheet) return false;
    // The sheet takes the keys once the program has made it the key window.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (char key : name) client.tap(std::string(1, key));
    client.tap("Return");
    return true;
}

} // namespace
