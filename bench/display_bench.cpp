// The real display under a private Xvfb. Typing latency: a key press posted
// through XTest until the text field's new pixels are on the X screen (read
// back by another client), through the application's whole path: the
// connection's wait, the event, the field editor, drawing and pushing the
// damaged rectangle. Full redraw: a 1920 x 1080 window of 200 controls drawn
// and pushed to the screen.
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/Slider.h"
#include "appkit/TextField.h"
#include "appkit/Window.h"
#include "appkit/display/SDLDisplay.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/time/Clock.h"
#include "tools/xvfb_display.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Screen {
    xvfb::Server server;
    std::unique_ptr<xvfb::Client> client;
    ns::SDLDisplay* display = nullptr;
    std::string error;

    bool open(int width, int height) {
        if (!server.start(width, height, &error)) return false;
        setenv("DISPLAY", server.name().c_str(), 1);
        std::unique_ptr<ns::SDLDisplay> made = ns::SDLDisplay::open(&error);
        if (!made) return false;
        display = made.get();
        ns::DisplayBackend::install(std::move(made));
        client = std::make_unique<xvfb::Client>(server.name());
        return client->connected();
    }
    ~Screen() { ns::DisplayBackend::install(nullptr); }
};

// Handles what is queued, one event step each, as the application's loop does.
void turn(ns::Application* app, double wait) {
    ns::TimeInterval until = ns::Clock::current().now() + wait;
    while (ns::Ref<ns::Event> event = app->nextEventMatchingMask(ns::AnyEventMask, until, ns::NSDefaultRunLoopMode, true)) {
        app->handleEvent(event.get());
        until = ns::Clock::current().now();
    }
}

// A checksum of the screen's pixels under a rectangle.
std::uint64_t screenPixels(Display* display, int x, int y, int w, int h) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, w, h, AllPlanes, ZPixmap);
    std::uint64_t sum = 0;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) sum = sum * 1099511628211ull + XGetPixel(image, col, row);
    XDestroyImage(image);
    return sum;
}

void BM_KeyPressToPixelsOnScreen(benchmark::State& state) {
    Screen screen;
    if (!screen.open(1280, 800)) {
        state.SkipWithError(("no X server: " + screen.error).c_str());
        return;
    }
    ns::Application* app = ns::Application::sharedApplication();
    auto window = ns::Window::withContentRect(ns::MakeRect(100, 300, 400, 100), ns::TitledWindowMask);
    auto field = ns::make<ns::TextField>(ns::MakeRect(20, 40, 360, 24));
    window->contentView()->addSubview(field.get());
    window->makeKeyAndOrderFront(nullptr);
    turn(app, 0.2);
    // The field on the X screen: content top at 800 - 400, field top 100 - 64 below it.
    int fx = 100 + 20, fy = 800 - 400 + (100 - 64), fw = 360, fh = 24;
    screen.client->moveTo(fx + 10, fy + 12);
    screen.client->click();
    turn(app, 0.1);
    std::vector<double> samples;
    bool typeLetter = true;
    for (auto _ : state) {
        std::uint64_t before = screenPixels(screen.client->display(), fx, fy, fw, fh);
        auto start = std::chrono::steady_clock::now();
        screen.client->tap(typeLetter ? "x" : "BackSpace");
        typeLetter = !typeLetter;
        while (screenPixels(screen.client->display(), fx, fy, fw, fh) == before) {
            turn(app, 0.001);
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(2)) {
                state.SkipWithError("the key never reached the screen");
                return;
            }
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        turn(app, 0.0); // the key's release
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) state.counters["median_ms"] = samples[samples.size() / 2] * 1000;
}
BENCHMARK(BM_KeyPressToPixelsOnScreen)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_RedrawFullHDWindowOf200Controls(benchmark::State& state) {
    Screen screen;
    if (!screen.open(1920, 1200)) {
        state.SkipWithError(("no X server: " + screen.error).c_str());
        return;
    }
    ns::Application* app = ns::Application::sharedApplication();
    auto window = ns::Window::withContentRect(ns::MakeRect(0, 0, 1920, 1080), ns::TitledWindowMask);
    std::vector<ns::Ref<ns::View>> controls;
    for (int i = 0; i < 200; ++i) {
        ns::Rect frame = ns::MakeRect(16 + (i % 10) * 190, 20 + (i / 10) * 52, 170, 24);
        if (i % 3 == 0) {
            auto button = ns::make<ns::Button>(frame);
            button->setTitle("Button " + std::to_string(i));
            controls.push_back(button);
        } else if (i % 3 == 1) {
            auto field = ns::make<ns::TextField>(frame);
            field->setStringValue("Field " + std::to_string(i));
            controls.push_back(field);
        } else {
            auto slider = ns::make<ns::Slider>(frame);
            controls.push_back(slider);
        }
        window->contentView()->addSubview(controls.back().get());
    }
    window->makeKeyAndOrderFront(nullptr);
    turn(app, 0.2);
    std::vector<double> samples;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        window->contentView()->setNeedsDisplay(true);
        window->displayIfNeeded();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) state.counters["median_ms"] = samples[samples.size() / 2] * 1000;
}
BENCHMARK(BM_RedrawFullHDWindowOf200Controls)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
