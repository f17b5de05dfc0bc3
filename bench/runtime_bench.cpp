// The object runtime's hot paths: calls by selector, class lookup by name,
// key-value coding through the property table, object creation, weak links
// and type tests; and the messages the windowing layer sends through the
// method table (an event, drawing) beside the plain virtual call they replace.
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Dictionary.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

class Track : public ns::Object {
    NS_OBJECT(Track, ns::Object)
    static void describeClass(ns::ClassBuilder<Track>& b) {
        b.method("playCount", &Track::playCount).method("setRating:", &Track::setRating).property("name", &Track::name);
    }
    int playCount() const { return plays_; }
    void setRating(int r) { rating_ = r; }
    const std::string& name() const { return name_; }

private:
    int plays_ = 7;
    int rating_ = 0;
    std::string name_ = "Song";
};
class SubTrack : public Track {
    NS_OBJECT(SubTrack, Track)
};

NS_DEFINE_CLASS(Track)
NS_DEFINE_CLASS(SubTrack)

void DispatchBySelector(benchmark::State& state) {
    auto track = ns::make<SubTrack>();
    ns::SEL sel("playCount");
    for (auto _ : state) benchmark::DoNotOptimize(track->performSelector(sel));
}
BENCHMARK(DispatchBySelector);

void RespondsToSelector(benchmark::State& state) {
    auto track = ns::make<SubTrack>();
    ns::SEL sel("validateMenuItem_copyAction:");
    for (auto _ : state) benchmark::DoNotOptimize(track->respondsToSelector(sel));
}
BENCHMARK(RespondsToSelector);

void DispatchWithArgument(benchmark::State& state) {
    auto track = ns::make<SubTrack>();
    auto rating = ns::Number::withInt(5);
    ns::SEL sel("setRating:");
    for (auto _ : state) track->performSelector(sel, rating);
}
BENCHMARK(DispatchWithArgument);

void ClassByName(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ns::Class::named("SubTrack"));
}
BENCHMARK(ClassByName);

void ValueForKeyThroughProperty(benchmark::State& state) {
    auto track = ns::make<SubTrack>();
    for (auto _ : state) benchmark::DoNotOptimize(track->valueForKey("name"));
}
BENCHMARK(ValueForKeyThroughProperty);

void ValueForKeyOfDictionary(benchmark::State& state) {
    auto d = ns::make<ns::MutableDictionary>();
    for (int i = 0; i < 30; ++i) d->setObjectForKey(ns::Number::withInt(i), "Key " + std::to_string(i));
    for (auto _ : state) benchmark::DoNotOptimize(d->valueForKey("Key 17"));
}
BENCHMARK(ValueForKeyOfDictionary);

void ObjectCreation(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ns::make<SubTrack>());
}
BENCHMARK(ObjectCreation);

void WeakReferenceLoad(benchmark::State& state) {
    auto track = ns::make<SubTrack>();
    ns::Weak<SubTrack> link = track.get();
    for (auto _ : state) benchmark::DoNotOptimize(link.get());
}
BENCHMARK(WeakReferenceLoad);

void TypeTestOfRuntimeClass(benchmark::State& state) {
    ns::Ref<ns::Object> track = ns::make<SubTrack>();
    for (auto _ : state) benchmark::DoNotOptimize(ns::dynamicCast<Track>(track.get()));
}
BENCHMARK(TypeTestOfRuntimeClass);

void TypeTestMiss(benchmark::State& state) {
    ns::Ref<ns::Object> track = ns::make<Track>();
    for (auto _ : state) benchmark::DoNotOptimize(ns::dynamicCast<SubTrack>(track.get()));
}
BENCHMARK(TypeTestMiss);

// A view that counts presses and fills a small square when drawn.
class PressView : public ns::View {
    NS_OBJECT(PressView, ns::View)
    using ns::View::View;

public:
    void mouseDown(ns::Event*) override { ++presses; }
    void drawRect(ns::Rect) override {
        ns::Color::blackColor()->setFill();
        ns::RectFill(ns::MakeRect(2, 2, 8, 8));
    }
    long presses = 0;
};
class CategoryPressView : public PressView {
    NS_OBJECT(CategoryPressView, PressView)
    using PressView::PressView;
};
NS_DEFINE_CLASS(PressView)
NS_DEFINE_CLASS(CategoryPressView)

void categoryMouseDown(CategoryPressView* view, ns::Event*) {
    ++view->presses;
}

struct PressWindow {
    ns::Ref<ns::Window> window;
    ns::Ref<PressView> view;
    ns::Ref<ns::Event> press;
    explicit PressWindow(bool category) {
        setenv("QUIVERA_HEADLESS", "1", 1);
        ns::Application::sharedApplication();
        if (category) ns::Category<CategoryPressView>().method("mouseDown:", &categoryMouseDown);
        window = ns::Window::withContentRect(ns::MakeRect(100, 300, 200, 100), ns::TitledWindowMask);
        view = category ? ns::Ref<PressView>(ns::make<CategoryPressView>(ns::MakeRect(0, 0, 200, 100)))
                        : ns::make<PressView>(ns::MakeRect(0, 0, 200, 100));
        window->contentView()->addSubview(view.get());
        window->makeKeyAndOrderFront(nullptr);
        window->displayIfNeeded();
        press = ns::Event::mouseEvent(ns::EventType::LeftMouseDown, {50, 50}, 0, window.get());
    }
    ~PressWindow() { window->close(); }
};

// The reference: the call the layer made before it sent through the table.
void MouseDownVirtualCall(benchmark::State& state) {
    PressWindow fixture(false);
    ns::Responder* receiver = fixture.view.get();
    for (auto _ : state) {
        // Read again each time, as the layer's receiver is: no call is hoisted or devirtualised.
        benchmark::DoNotOptimize(receiver);
        receiver->mouseDown(fixture.press.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MouseDownVirtualCall);

// The same press sent through the table to the class's own override.
void MouseDownSent(benchmark::State& state) {
    PressWindow fixture(false);
    ns::Responder* receiver = fixture.view.get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(receiver);
        ns::send(receiver, ns::messages::mouseDown, &ns::Responder::mouseDown, fixture.press.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MouseDownSent);

// Sent to an operation a category entered (the event boxed as the argument).
void MouseDownSentToCategory(benchmark::State& state) {
    PressWindow fixture(true);
    ns::Responder* receiver = fixture.view.get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(receiver);
        ns::send(receiver, ns::messages::mouseDown, &ns::Responder::mouseDown, fixture.press.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MouseDownSentToCategory);

// A press through the application and the window to the view: the
// application's sendEvent, the window's, the hit test, the first-responder
// question and mouseDown, three of them sent through the table.
void MouseDownThroughWindow(benchmark::State& state) {
    PressWindow fixture(false);
    ns::Application* app = ns::Application::sharedApplication();
    for (auto _ : state)
        app->sendEvent(fixture.press.get());
    if (fixture.view->presses == 0) state.SkipWithError("the press did not arrive");
}
BENCHMARK(MouseDownThroughWindow);

// The reference for drawing: the view's drawRect called in its focus, as before.
void DrawRectVirtualCall(benchmark::State& state) {
    PressWindow fixture(false);
    ns::View* view = fixture.view.get();
    view->lockFocus();
    for (auto _ : state)
        view->drawRect(view->bounds());
    view->unlockFocus();
}
BENCHMARK(DrawRectVirtualCall);

void DrawRectSent(benchmark::State& state) {
    PressWindow fixture(false);
    ns::View* view = fixture.view.get();
    view->lockFocus();
    for (auto _ : state)
        ns::send(view, ns::messages::drawRect, &ns::View::drawRect, view->bounds());
    view->unlockFocus();
}
BENCHMARK(DrawRectSent);

// The whole of display: focus, clip, the sent drawRect, the subviews.
void DisplayOfView(benchmark::State& state) {
    PressWindow fixture(false);
    for (auto _ : state)
        fixture.view->display();
}
BENCHMARK(DisplayOfView);

} // namespace

BENCHMARK_MAIN();
