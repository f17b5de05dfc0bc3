// One turn of the application's event loop, headless: an event taken from
// the queue, sent, and what it dirtied drawn into the window's image (event
// to pixels). A key typed into a text field, a click on a button (the
// button's own tracking loop takes the release) and one step of a drag that
// moves a small square across a large view. The reference in the same run
// is the key sent without drawing, which is what the event itself costs.
#include "appkit/Application.h"
#include "appkit/BezierPath.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/TextField.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/time/Clock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

ns::Application* headlessApplication() {
    setenv("QUIVERA_HEADLESS", "1", 1);
    return ns::Application::sharedApplication();
}

// Takes the next queued event and handles it as the application's loop does.
void eventStep(ns::Application* app) {
    ns::Ref<ns::Event> event = app->nextEventMatchingMask(ns::AnyEventMask, ns::Clock::current().now(),
                                                          ns::NSDefaultRunLoopMode, true);
    app->handleEvent(event.get());
}

struct FieldWindow {
    ns::Ref<ns::Window> window;
    ns::Ref<ns::TextField> field;
    FieldWindow() {
        window = ns::Window::withContentRect(ns::MakeRect(100, 300, 400, 100), ns::TitledWindowMask);
        field = ns::make<ns::TextField>(ns::MakeRect(20, 40, 360, 24));
        window->contentView()->addSubview(field.get());
        window->makeKeyAndOrderFront(nullptr);
        window->makeFirstResponder(field.get());
        window->displayIfNeeded();
    }
    void postKey(bool letter) {
        char32_t key = letter ? U'x' : ns::BackspaceCharacter;
        ns::Application::sharedApplication()->postEvent(ns::Event::keyEvent(key, 0, window.get()).get(),
                                                        false);
    }
};

void BM_KeyToPixelsHeadless(benchmark::State& state) {
    ns::Application* app = headlessApplication();
    FieldWindow fixture;
    bool letter = true;
    for (auto _ : state) {
        fixture.postKey(letter);
        letter = !letter;
        eventStep(app);
    }
    fixture.window->close();
}
BENCHMARK(BM_KeyToPixelsHeadless)->Unit(benchmark::kMicrosecond);

// The reference: the same key sent and handled, nothing drawn.
void BM_KeySentWithoutDrawing(benchmark::State& state) {
    ns::Application* app = headlessApplication();
    FieldWindow fixture;
    bool letter = true;
    for (auto _ : state) {
        fixture.postKey(letter);
        letter = !letter;
        ns::Ref<ns::Event> event = app->nextEventMatchingMask(ns::AnyEventMask, ns::Clock::current().now(),
                                                              ns::NSDefaultRunLoopMode, true);
        app->sendEvent(event.get());
        fixture.window->contentView()->setNeedsDisplay(false);
        fixture.field->setNeedsDisplay(false);
        for (const ns::Ref<ns::View>& sub : fixture.field->subviews())
            sub->setNeedsDisplay(false);
    }
    fixture.window->close();
}
BENCHMARK(BM_KeySentWithoutDrawing)->Unit(benchmark::kMicrosecond);

void BM_ClickToPixelsHeadless(benchmark::State& state) {
    ns::Application* app = headlessApplication();
    auto window = ns::Window::withContentRect(ns::MakeRect(100, 300, 400, 100), ns::TitledWindowMask);
    auto button = ns::make<ns::Button>(ns::MakeRect(20, 40, 120, 24));
    button->setTitle("Press");
    window->contentView()->addSubview(button.get());
    window->makeKeyAndOrderFront(nullptr);
    window->displayIfNeeded();
    for (auto _ : state) {
        app->postEvent(ns::Event::mouseEvent(ns::EventType::LeftMouseDown, {60, 52}, 0, window.get()).get(),
                       false);
        app->postEvent(ns::Event::mouseEvent(ns::EventType::LeftMouseUp, {60, 52}, 0, window.get()).get(),
                       false);
        eventStep(app);
    }
    window->close();
}
BENCHMARK(BM_ClickToPixelsHeadless)->Unit(benchmark::kMicrosecond);

// A view filled with a pattern of small tiles, a square that follows the
// pointer and a bar in the far corner that shows where it is; each drag
// repaints where the square was, where it is and the bar, and the view skips
// the tiles outside what is being drawn.
class SquareView : public ns::View {
    NS_OBJECT(SquareView, ns::View)
    using ns::View::View;

public:
    static void describeClass(ns::ClassBuilder<SquareView>&) {}
    ns::Point square{100, 100};
    static constexpr float side = 24;
    ns::Rect squareRect() const { return ns::MakeRect(square.x, square.y, side, side); }
    void drawRect(ns::Rect dirty) override {
        ns::Color::whiteColor()->setFill();
        ns::RectFill(dirty);
        ns::Color::lightGrayColor()->setFill();
        // The tiles under the box, of those only what is being drawn.
        for (float y = std::floor(ns::MinY(dirty) / 16) * 16; y < ns::MaxY(dirty); y += 16)
            for (float x = std::floor(ns::MinX(dirty) / 16) * 16; x < ns::MaxX(dirty); x += 16)
                if (needsToDrawRect(ns::MakeRect(x, y, 8, 8))) ns::RectFill(ns::MakeRect(x, y, 8, 8));
        ns::Color::blueColor()->setFill();
        ns::RectFill(squareRect());
        ns::RectFill(ns::MakeRect(ns::MinX(readout), ns::MinY(readout), square.x / 10, ns::Height(readout)));
    }
    void mouseDragged(ns::Event* event) override {
        setNeedsDisplayInRect(squareRect());
        square = convertPointFromView(event->locationInWindow(), nullptr);
        setNeedsDisplayInRect(squareRect());
        setNeedsDisplayInRect(readout);
    }
    // Where the square is, shown in a corner as a ruler's marker would be.
    static constexpr ns::Rect readout{{1080, 776}, {112, 16}};
};
NS_DEFINE_CLASS(SquareView)

void BM_DragStepToPixelsHeadless(benchmark::State& state) {
    ns::Application* app = headlessApplication();
    auto window = ns::Window::withContentRect(ns::MakeRect(0, 0, 1200, 800), ns::TitledWindowMask);
    auto view = ns::make<SquareView>(ns::MakeRect(0, 0, 1200, 800));
    window->contentView()->addSubview(view.get());
    window->makeKeyAndOrderFront(nullptr);
    window->displayIfNeeded();
    app->postEvent(ns::Event::mouseEvent(ns::EventType::LeftMouseDown, {100, 100}, 0, window.get()).get(),
                   false);
    eventStep(app);
    // Steps of 40 points along a diagonal, back and forth.
    int step = 0;
    for (auto _ : state) {
        int along = step < 20 ? step : 40 - step;
        step = (step + 1) % 40;
        ns::Point at{100.0f + along * 40.0f, 100.0f + along * 25.0f};
        app->postEvent(ns::Event::mouseEvent(ns::EventType::LeftMouseDragged, at, 0, window.get()).get(),
                       false);
        eventStep(app);
    }
    app->postEvent(ns::Event::mouseEvent(ns::EventType::LeftMouseUp, {100, 100}, 0, window.get()).get(),
                   false);
    eventStep(app);
    window->close();
}
BENCHMARK(BM_DragStepToPixelsHeadless)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
