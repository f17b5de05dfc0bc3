// The real program on a private X server takes a text another program drops
// on its page (XDND, from a second X client): the text shows where it was
// dropped, and Control-Z (the program's Command-Z) takes it away again.
#include "ProgramWithInspectors.h"
#include "tools/xdnd_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

bool isDark(std::uint32_t p) { return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60; }

class DropsFromOtherProgramsOnTheDisplay : public program_with_inspectors::OnTheDisplay {
protected:
    DropsFromOtherProgramsOnTheDisplay() : OnTheDisplay("drops-on-display-") {}
    std::optional<Frame> documentWindow() {
        std::optional<Frame> window;
        for (const Frame& f : client_->viewableWindows())
            if (f.width >= 400 && f.height >= 400 && (!window || f.width * f.height > window->width * window->height))
                window = f;
        return window;
    }
    bool darkPixelsIn(int x, int y, int width, int height) {
        for (std::uint32_t p : client_->picture(x, y, width, height).pixels)
            if (isDark(p)) return true;
        return false;
    }

};

TEST_F(DropsFromOtherProgramsOnTheDisplay, ATextDroppedByAnotherProgramShowsOnThePageAndIsUndone) {
    std::optional<Frame> window;
    ASSERT_TRUE(xvfb::waitFor([&] { return (window = documentWindow()).has_value(); }, 30))
        << "no document window";
    // An empty part of the page, above the document's rectangle.
    const int x = window->x + window->width / 2 - 120, y = window->y + 260;
    ASSERT_TRUE(xvfb::waitFor([&] { return !darkPixelsIn(x, y, 240, 40); }, 10)) << "the page is not empty there";

    // The program runs on its own: the other program's drag needs no hand from here.
    std::string error;
    ASSERT_TRUE(xdnd::dropAt(server_.name(), x, y,
                             {{"text/plain", "Dropped words"}, {"text/plain;charset=utf-8", "Dropped words"}}, &error))
        << error;
    EXPECT_TRUE(xvfb::waitFor([&] { return darkPixelsIn(x, y, 240, 40); }, 10))
        << "the dropped text does not show where it was dropped";

    client_->moveTo(window->x + window->width / 2, window->y + 40);
    client_->tapWith("Control_L", "z");
    EXPECT_TRUE(xvfb::waitFor([&] { return !darkPixelsIn(x, y, 240, 40); }, 10)) << "Undo left the dropped text";
}

} // namespace
