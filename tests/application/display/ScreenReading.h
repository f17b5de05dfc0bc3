#pragma once
// What the display tests read off the screen: dark ink, the menu bar's
// titles, a fingerprint of a picture, and the PDF a print left behind.
#include "tools/xvfb_display.h"

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The menu bar along the top of the screen; a menu opens just below it.
constexpr int menuBarHeight = 22;

// Text and lines: every channel below half.
inline bool inkIsDark(std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}

// The menu titles in the bar, as the horizontal spans of their text: words
// of one title stand a blank apart, titles further.
inline std::vector<std::pair<int, int>> menuBarTitles(xvfb::Client& client, int screenWidth) {
    std::vector<std::pair<int, int>> titles;
    int gap = 1000;
    for (int x = 0; x < screenWidth; ++x) {
        bool inked = false;
        for (int y = 3; y < menuBarHeight - 2 && !inked; ++y) inked = inkIsDark(client.pixel(x, y));
        if (!inked) {
            ++gap;
            continue;
        }
        if (gap > 12 || titles.empty())
            titles.emplace_back(x, x);
        else
            titles.back().second = x;
        gap = 0;
    }
    return titles;
}

// A number that changes when anything drawn inside `frame` changes.
inline std::uint64_t pictureFingerprint(xvfb::Client& client, const xvfb::Client::Frame& frame) {
    xvfb::Client::Picture picture = client.picture(frame.x, frame.y, frame.width, frame.height);
    std::uint64_t sum = 0;
    for (std::uint32_t pixel : picture.pixels) sum = sum * 31 + pixel;
    return sum;
}

// The first PDF with content anywhere under `folder`.
inline std::optional<std::filesystem::path> firstPdfUnder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->path().extension() == ".pdf" && fs::file_size(it->path(), error) > 0) return it->path();
    return std::nullopt;
}

// The first PDF under `folder` written to its end (its last bytes hold the
// "%%EOF" marker), so a print still being written is not read half-way.
inline std::optional<std::filesystem::path> firstWholePdfUnder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->path().extension() != ".pdf") continue;
        std::ifstream in(it->path(), std::ios::binary | std::ios::ate);
        const std::streamoff size = in.tellg();
        if (size <= 0) continue;
        const std::streamoff tail = std::min<std::streamoff>(size, 64);
        std::string end(static_cast<std::size_t>(tail), '\0');
        in.seekg(size - tail);
        in.read(end.data(), tail);
        if (end.find("%%EOF") != std::string::npos) return it->path();
    }
    return std::nullopt;
}

} // namespace
