// The real display under a private Xvfb. Typing latency: a key press posted
// through XTest until the text field's new pixels are on the X screen (read
// back by another client), through the application's whole path: the
// connection's wait, the event, the field editor, drawing and pushing the
// damaged rectangle. Full redraw: a 1920 x 1080 window of 200 controls drawn
// and pushed to the screen. Context menu: a right click posted through XTest
// until the menu's pixels are on the screen. Column resizing: a drag of a
// column's edge in the header of a 10,000-row table, each step resized,
// redrawn and pushed to the screen.
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Menu.h"
#include "appkit/ScrollView.h"
#include "appkit/Slider.h"
#include "appkit/TableHeaderView.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "appkit/Window.h"
#include "appkit/display/sdl/SDLDisplay.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/time/Clock.h"
#include "tools/xvfb_display.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The order of the members is the order of taking down. The destructor's body removes the display
// backend first; then the client goes, and the server, declared first, is the last to go, after
// those connected to it.
struct Screen {
    xvfb::Server server;
    std::unique_ptr<xvfb::Client> client;
    ns::SDLDisplay* display = nullptr;
    std::string error;

    // Each step needs the one before: the server has to run before its name can go into the
    // environment, and the name has to be there before the display opens. It stops at the first
    // step that fails, and the benchmarks then skip with the text in error.
    bool open(int width, int height) {
        if (!server.start(width, height, &error)) return false;
        // The last argument overwrites a DISPLAY that is already set, so the windows open on the
        // private server and not on the user's screen.
        setenv("DISPLAY", server.name().c_str(), 1);
        std::unique_ptr<ns::SDLDisplay> made = ns::SDLDisplay::open(&error);
        if (!made) return false;
        // Taken before the move below, which leaves made empty and passes the ownership on.
        display = made.get();
        ns::DisplayBackend::install(std::move(made));
        client = std::make_unique<xvfb::Client>(server.name());
        return client->connected();
    }
    ~Screen() { ns::DisplayBackend::install(nullptr); }
};

// Handles what is queued, one event step each, as the application's loop does.
void turn(ns::Application* app, double wait) {
    // The wait applies to the first event only. Once one has been handled the limit becomes the
    // present moment, so what else is queued is taken without waiting. With a wait of 0.2 and
    // three events queued, the three are handled and the call returns at once; with none it
    // returns after 0.2 seconds.
    ns::TimeInterval until = ns::Clock::current().now() + wait;
    while (ns::Ref<ns::Event> event = app->nextEventMatchingMask(ns::AnyEventMask, until, ns::NSDefaultRunLoopMode, true)) {
        app->handleEvent(event.get());
        until = ns::Clock::current().now();
    }
}

// A checksum of the screen's pixels under a rectangle.
std::uint64_t screenPixels(Display* display, int x, int y, int w, int h) {
    // Read from the root window, so it covers what the screen shows there, whichever client drew
    // it. The rectangle has to lie within the screen, or the X server answers with an error.
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, w, h, AllPlanes, ZPixmap);
    std::uint64_t sum = 0;
    // Multiplying before each addition makes the order count: pixels 1, 2 and 2, 1 give different
    // sums. The unsigned sum wraps round on overflow, which does no harm to a comparison.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) sum = sum * 1099511628211ull + XGetPixel(image, col, row);
    // XGetImage allocates the image and leaves it to the caller to free.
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
    // The click, at half the field's height, puts the field into editing before the first key is
    // timed.
    screen.client->moveTo(fx + 10, fy + 12);
    screen.client->click();
    turn(app, 0.1);
    std::vector<double> samples;
    // Typing and deleting take turns, so the text goes from empty to "x" and back. Each press
    // changes the pixels, and the field is no fuller after 200 passes than at the start.
    bool typeLetter = true;
    for (auto _ : state) {
        // Taken before the clock starts, as the picture that the new pixels have to differ from.
        std::uint64_t before = screenPixels(screen.client->display(), fx, fy, fw, fh);
        auto start = std::chrono::steady_clock::now();
        screen.client->tap(typeLetter ? "x" : "BackSpace");
        typeLetter = !typeLetter;
        // This thread is also the application's, so each round has to let it handle events before
        // looking again. The reading back of the screen is within the measured time.
        while (screenPixels(screen.client->display(), fx, fy, fw, fh) == before) {
            turn(app, 0.001);
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(2)) {
                state.SkipWithError("the key never reached the screen");
                return;
            }
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The library uses this time in place of its own clock because the benchmark is registered
        // with UseManualTime.
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        // Handled after the time is taken and before the next picture, so it falls into no sample.
        turn(app, 0.0); // the key's release
    }
    std::sort(samples.begin(), samples.end());
    // With 200 sorted samples this takes index 100, the upper of the two middle ones. A few slow
    // passes move it less than they move the reported mean.
    if (!samples.empty()) state.counters["median_ms"] = samples[samples.size() / 2] * 1000;
}
BENCHMARK(BM_KeyPressToPixelsOnScreen)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_RedrawFullHDWindowOf200Controls(benchmark::State& state) {
    Screen screen;
    // Taller than the window's 1080 rows of content, which leaves room for the title bar.
    if (!screen.open(1920, 1200)) {
        state.SkipWithError(("no X server: " + screen.error).c_str());
        return;
    }
    ns::Application* app = ns::Application::sharedApplication();
    auto window = ns::Window::withContentRect(ns::MakeRect(0, 0, 1920, 1080), ns::TitledWindowMask);
    std::vector<ns::Ref<ns::View>> controls;
    for (int i = 0; i < 200; ++i) {
        // Ten to a row, 190 apart, in twenty rows 52 apart. Control 57 is in column 7 of row 5, at
        // x = 16 + 7 * 190 = 1346 and y = 20 + 5 * 52 = 280. The last one ends at 1896 by 1032,
        // still inside the window.
        ns::Rect frame = ns::MakeRect(16 + (i % 10) * 190, 20 + (i / 10) * 52, 170, 24);
        // The kinds take turns, which gives 67 buttons, 67 text fields and 66 sliders.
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
        // Without the mark displayIfNeeded would find nothing to draw after the first pass.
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

// A plain view that offers its menu on a right click.
class MenuArea : public ns::View {
    NS_OBJECT(MenuArea, ns::View)
    static void describeClass(ns::ClassBuilder<MenuArea>& b) { NS_METHODS(b, noop); }
    using ns::View::View;

public:
    void noop(ns::Object*) {}
    void drawRect(ns::Rect) override {
        // Red, because the benchmark takes a white pixel as the sign that the menu has covered
        // this view.
        ns::Color::colorWithCalibratedRed(1, 0, 0, 1)->setFill();
        ns::RectFill(bounds());
    }
};
NS_DEFINE_CLASS(MenuArea)

void BM_RightClickToContextMenuPixels(benchmark::State& state) {
    Screen screen;
    if (!screen.open(1280, 800)) {
        state.SkipWithError(("no X server: " + screen.error).c_str());
        return;
    }
    ns::Application* app = ns::Application::sharedApplication();
    auto window = ns::Window::withContentRect(ns::MakeRect(100, 300, 400, 300), ns::TitledWindowMask);
    auto area = ns::make<MenuArea>(ns::MakeRect(0, 0, 400, 300));
    auto menu = ns::Menu::menuWithTitle("Context");
    for (const char* title : {"Cut", "Copy", "Paste", "Delete", "Select All"})
        menu->addItemWithTitle(title, "noop:", "")->setTarget(area.get());
    area->setMenu(menu.get());
    window->contentView()->addSubview(area.get());
    window->makeKeyAndOrderFront(nullptr);
    turn(app, 0.2);
    // The pointer in the window's middle; the menu's first row just below and right of it.
    int px = 100 + 200, py = 800 - 600 + 150;
    // The pointer is placed once; the clicks in the loop leave it where it is.
    screen.client->moveTo(px, py);
    std::vector<double> samples;
    for (auto _ : state) {
        // Shared by the two threads and made anew for each pass. A negative time stands for a menu
        // that was not seen.
        std::atomic<bool> done = false;
        std::atomic<double> seconds = -1;
        std::string name = screen.server.name();
        // Another client clicks and watches the screen while the application tracks the menu.
        std::thread user([&] {
            // Connects on its own, so the thread does not share an X connection with the rest of
            // the program, and does so before the clock starts.
            xvfb::Client hand(name);
            auto start = std::chrono::steady_clock::now();
            // Button 3 is the right one in X.
            hand.click(3);
            // Watches one point, 60 to the right of the pointer and 14 below it, which turns from
            // the view's red to white when the menu's first row is drawn there.
            while (hand.pixel(px + 60, py + 14) != 0xFFFFFFu) {
                if (std::chrono::steady_clock::now() - start > std::chrono::seconds(2)) break;
            }
            // The loop ends on the white pixel or on the time limit, so the pixel is asked again;
            // after a timeout without it the time stays at -1.
            if (hand.pixel(px + 60, py + 14) == 0xFFFFFFu)
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Sent whether or not the menu was seen, to end the tracking and let the main thread
            // go on to its next look at done.
            hand.tap("Escape");
            done = true;
        });
        // The menu opens and is drawn from within these turns, so the main thread has to keep
        // handling events while the other one watches.
        while (!done)
            turn(app, 0.001);
        // The thread uses this pass's variables by reference, so it has to end before they go out
        // of scope, the early return below included.
        user.join();
        turn(app, 0.01);
        if (seconds < 0) {
            state.SkipWithError("the menu never reached the screen");
            return;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) state.counters["median_ms"] = samples[samples.size() / 2] * 1000;
}
BENCHMARK(BM_RightClickToContextMenuPixels)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

// Ten thousand rows of three columns.
class ManyRows : public ns::Object {
    NS_OBJECT(ManyRows, ns::Object)
    static void describeClass(ns::ClassBuilder<ManyRows>& b) {
        // The table asks its data source through these selectors, so their spelling has to match
        // what it sends.
        b.method("numberOfRowsInTableView:", &ManyRows::count)
            .method("tableView:objectValueForTableColumn:row:", &ManyRows::value);
    }

public:
    int count(ns::TableView*) { return 10000; }
    ns::Ref<ns::Object> value(ns::TableView*, ns::TableColumn* column, int row) {
        // Builds a new text for each request, such as "name 42", so redrawing the table includes
        // making its values.
        return ns::toObject(column->identifier()->description() + " " + std::to_string(row));
    }
};
NS_DEFINE_CLASS(ManyRows)

void BM_ColumnEdgeDragOver10000Rows(benchmark::State& state) {
    Screen screen;
    if (!screen.open(1280, 800)) {
        state.SkipWithError(("no X server: " + screen.error).c_str());
        return;
    }
    ns::Application* app = ns::Application::sharedApplication();
    auto window = ns::Window::withContentRect(ns::MakeRect(100, 100, 800, 600), ns::TitledWindowMask);
    auto rows = ns::make<ManyRows>();
    // 20 lower than the window's content, which leaves the strip at the top for the header placed
    // at y = 580 below.
    auto scroll = ns::make<ns::ScrollView>(ns::MakeRect(0, 0, 800, 580));
    scroll->setHasVerticalScroller(true);
    auto table = ns::make<ns::TableView>(ns::MakeRect(0, 0, 800, 580));
    for (const char* identifier : {"name", "size", "kind"}) {
        auto column = ns::TableColumn::withIdentifier(ns::toObject(std::string(identifier)).get());
        column->setWidth(200);
        table->addTableColumn(column.get());
    }
    table->setDataSource(rows.get());
    scroll->setDocumentView(table.get());
    window->contentView()->addSubview(scroll.get());
    ns::TableHeaderView* header = table->headerView();
    header->setFrameOrigin(ns::MakePoint(0, 580));
    window->contentView()->addSubview(header);
    window->makeKeyAndOrderFront(nullptr);
    turn(app, 0.2);
    constexpr int steps = 60;
    // The right edge of the first column is where a drag resizes it. The point is turned from the
    // header's coordinates into the window's, which the events carry.
    float edge = ns::MaxX(header->headerRectOfColumn(0));
    ns::Point press = header->convertPointToView({edge, 8}, nullptr);
    // Widening and narrowing take turns, so the column is back at its first width after two passes
    // and does not run out of the window.
    bool wider = true;
    std::vector<double> frames;
    for (auto _ : state) {
        // The press, its drags and the release, as the display would post them.
        for (int step = 1; step <= steps; ++step)
            app->postEvent(ns::Event::mouseEvent(ns::EventType::LeftMouseDragged,
                                                 {press.x + (wider ? step : -step), press.y}, 0, window.get(),
                                                 1)
                               .get(),
                           false);
        // Queued after the 60 drags. The false puts an event at the end of the queue, which keeps
        // the order of a real drag.
        app->postEvent(ns::Event::mouseEvent(ns::EventType::LeftMouseUp,
                                             {press.x + (wider ? steps : -steps), press.y}, 0, window.get(),
                                             1)
                           .get(),
                       false);
        auto down = ns::Event::mouseEvent(ns::EventType::LeftMouseDown, press, 0, window.get(), 1);
        auto start = std::chrono::steady_clock::now();
        // The press is sent, not posted: its handling follows the mouse and takes the drags and
        // the release from the queue, so the call returns when the drag is over. They have to be
        // queued before it, or the tracking would wait for events that nobody posts.
        app->sendEvent(down.get());
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Follows the edge to where the drag left it: from 200 to 260 on a widening pass, back to
        // 200 on the next, so the next press meets the edge again.
        press.x += wider ? steps : -steps;
        wider = !wider;
        // The time of one step: a drag of 0.3 seconds over 60 steps counts as 5 milliseconds,
        // which the median below would turn into 200 frames per second.
        state.SetIterationTime(seconds / steps);
        frames.push_back(seconds / steps);
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) state.counters["frames_per_second"] = 1 / frames[frames.size() / 2];
}
BENCHMARK(BM_ColumnEdgeDragOver10000Rows)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
