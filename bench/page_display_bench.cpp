// A page of 10,000 graphics in a document window on the real display, under
// a private Xvfb: a wheel turn (a scroll step at 400 %) and an Option-wheel
// turn (a zoom step) posted through XTest until the window's pixels under the
// page have changed on the X screen (read back by another client), through
// the whole path: the connection's wait, the event, the scroll or zoom,
// drawing and pushing the damaged rectangles; for a zoom step, also until
// the page's exact drawing has replaced the scaled pixels shown first.
// Beside them, in the same run, a bare SDL window of the same size filling
// itself anew at each wheel turn (bench/launch/bare_sdl_window.c), timed the
// same way over the same area.
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/window/ZNRDocument+UIWindowController.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"

#include "appkit/Application.h"
#include "appkit/ClipView.h"
#include "appkit/Color.h"
#include "appkit/Window.h"
#include "appkit/display/sdl/SDLDisplay.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"
#include "foundation/time/Clock.h"
#include "tools/xvfb_display.h"

#include "CrowdedPage.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ns;

namespace {

constexpr int screenWidth = 1600, screenHeight = 1000;
constexpr int windowWidth = 1000, windowHeight = 800;

struct Screen {
    xvfb::Server server;
    std::unique_ptr<xvfb::Client> client;
    std::string error;

    // With `application`, the windowing layer draws on this screen.
    bool open(bool application) {
        if (!server.start(screenWidth, screenHeight, &error)) return false;
        setenv("DISPLAY", server.name().c_str(), 1);
        if (application) {
            std::unique_ptr<SDLDisplay> made = SDLDisplay::open(&error);
            if (!made) return false;
            DisplayBackend::install(std::move(made));
        }
        client = std::make_unique<xvfb::Client>(server.name());
        return client->connected();
    }
    ~Screen() { DisplayBackend::install(nullptr); }
};

// Handles what is queued, one event step each, as the application's loop does.
void turn(Application* app, double wait) {
    TimeInterval until = Clock::current().now() + wait;
    while (Ref<Event> event = app->nextEventMatchingMask(AnyEventMask, until, NSDefaultRunLoopMode, true)) {
        app->handleEvent(event.get());
        until = Clock::current().now();
    }
}

struct Area {
    int x, y, width, height;
};

// A checksum of the screen's pixels under an area.
std::uint64_t screenPixels(Display* display, Area a) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), a.x, a.y, a.width, a.height, AllPlanes, ZPixmap);
    // Read as words, row by row: the reading stays a small part of the step.
    std::uint64_t sum = 0;
    const int words = a.width * image->bits_per_pixel / 64;
    for (int row = 0; row < a.height; ++row) {
        const char* line = image->data + std::ptrdiff_t(row) * image->bytes_per_line;
        for (int w = 0; w < words; ++w) {
            std::uint64_t word;
            std::memcpy(&word, line + w * 8, 8);
            sum = (sum ^ word) * 1099511628211ull;
        }
    }
    XDestroyImage(image);
    return sum;
}

// The largest window on the screen, once one of at least `width` x `height` shows.
std::optional<xvfb::Client::Frame> largestWindow(xvfb::Client& client, int width, int height,
                                                const std::function<void()>& pump) {
    std::optional<xvfb::Client::Frame> found;
    xvfb::waitFor(
        [&] {
            pump();
            for (const auto& f : client.viewableWindows())
                if (f.width >= width && f.height >= height && (!found || f.width * f.height > found->width * found->height))
                    found = f;
            return found.has_value();
        },
        20);
    return found;
}

// Times each of the state's steps: `input` posted, then `pump` until the
// pixels under `area` differ from before it; the median as a counter. With
// `drawnExactly`, each step also waits until the application has drawn the
// page exactly and its pixels have replaced the first ones on the screen
// (they may be the first ones already): the median of that as another.
void timeSteps(benchmark::State& state, xvfb::Client& client, Area area, const std::function<void(bool)>& input,
               const std::function<void()>& pump, const std::function<bool()>& drawnExactly = nullptr) {
    std::vector<double> samples, exactSamples;
    bool forth = true;
    for (auto _ : state) {
        pump();
        const std::uint64_t before = screenPixels(client.display(), area);
        const auto start = std::chrono::steady_clock::now();
        input(forth);
        forth = !forth;
        while (screenPixels(client.display(), area) == before) {
            pump();
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) {
                state.SkipWithError("the step never reached the screen");
                return;
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        if (!drawnExactly) continue;
        const std::uint64_t first = screenPixels(client.display(), area);
        while (!drawnExactly()) {
            pump();
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) {
                state.SkipWithError("the page was never drawn exactly");
                return;
            }
        }
        const auto drawn = std::chrono::steady_clock::now();
        while (screenPixels(client.display(), area) == first &&
               std::chrono::steady_clock::now() - drawn < std::chrono::milliseconds(300))
            pump();
        exactSamples.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    auto median = [](std::vector<double>& list) {
        std::sort(list.begin(), list.end());
        return list[list.size() / 2] * 1000;
    };
    if (!samples.empty()) state.counters["median_ms"] = median(samples);
    if (!exactSamples.empty()) state.counters["exact_median_ms"] = median(exactSamples);
}

// The inside of a window frame, clear of its rulers and scrollers.
Area insideOf(const xvfb::Client::Frame& f) { return {f.x + 80, f.y + 80, f.width - 160, f.height - 160}; }

// Left out of sanitizer builds, which make no bare window.
#ifdef QUIVERA_BARE_SDL_WINDOW
void BM_BareWindowWheelTurnToPixels(benchmark::State& state) {
    Screen screen;
    if (!screen.open(false)) {
        state.SkipWithError(("no X server: " + screen.error).c_str());
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        const std::string width = std::to_string(windowWidth), height = std::to_string(windowHeight);
        execl(QUIVERA_BARE_SDL_WINDOW, QUIVERA_BARE_SDL_WINDOW, width.c_str(), height.c_str(), nullptr);
        _exit(127);
    }
    auto idle = [] { std::this_thread::sleep_for(std::chrono::microseconds(100)); };
    if (auto frame = largestWindow(*screen.client, windowWidth, windowHeight, idle)) {
        const Area area = insideOf(*frame);
        screen.client->moveTo(area.x + area.width / 2, area.y + area.height / 2);
        timeSteps(
            state, *screen.client, area, [&](bool down) { screen.client->click(down ? 5 : 4); }, idle);
    } else {
        state.SkipWithError("the bare window never showed");
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
}
BENCHMARK(BM_BareWindowWheelTurnToPixels)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
#endif

// The page in a document window at `zoom`, the pointer over its middle,
// each step a wheel turn one way then the other; with `option`, Option held
// throughout (the display reads the keys held as it takes each turn).
void pageSteps(benchmark::State& state, float zoom, bool option) {
    Screen screen;
    if (!screen.open(true)) {
        state.SkipWithError(("no X server: " + screen.error).c_str());
        return;
    }
    Application* app = Application::sharedApplication();
    Ref<ZNRDocument> document = crowdedPageDocument(10000);
    ZNRDocumentWindowController* controller = ZNRDocumentMakeNewWindowController(document.get());
    ns::Window* window = controller->window();
    window->setContentSize({float(windowWidth), float(windowHeight)});
    window->setFrameTopLeftPoint({0, float(screenHeight)});
    controller->setDocumentZoomTo(zoom);
    window->makeKeyAndOrderFront(nullptr);
    // Half way down the document, so that a turn either way moves it.
    ClipView* clip = controller->scrollView()->contentView();
    const Rect whole = clip->documentRect();
    clip->scrollToPoint({clip->bounds().origin.x, MinY(whole) + (whole.size.height - clip->bounds().size.height) / 2});
    auto pump = [app] { turn(app, 0.001); };
    if (auto frame = largestWindow(*screen.client, windowWidth, windowHeight, pump)) {
        const Area area = insideOf(*frame);
        screen.client->moveTo(area.x + area.width / 2, area.y + area.height / 2);
        if (option) screen.client->keyDown("Alt_L");
        turn(app, 0.3);
        timeSteps(
            state, *screen.client, area, [&](bool forth) { screen.client->click(forth ? 5 : 4); }, pump,
            option ? std::function<bool()>([clip] { return !clip->showsScaledPixels(); }) : nullptr);
        if (option) screen.client->keyUp("Alt_L");
        state.counters["zoom"] = controller->documentZoom();
    } else {
        state.SkipWithError("the document window never showed");
    }
    window->close();
    document->close();
    turn(app, 0.05);
}

// Down one turn, then up: the page stays in the same place.
void BM_ScrollStepToPixelsOn10000Graphics(benchmark::State& state) { pageSteps(state, 4, false); }
BENCHMARK(BM_ScrollStepToPixelsOn10000Graphics)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

// Out one turn, then in: the zoom keeps to one range.
void BM_ZoomStepToPixelsOn10000Graphics(benchmark::State& state) { pageSteps(state, 1, true); }
BENCHMARK(BM_ZoomStepToPixelsOn10000Graphics)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
