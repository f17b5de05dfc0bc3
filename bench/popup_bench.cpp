// Pop-up windows and the two-axis slider, headless, each beside the
// reference it is measured against in the same run:
// - routing one event (a mouse move over a document window, which leaves the
//   pop-up up) with a pop-up registered, against the same event sent with none;
// - one drag step on the slider (values, the value tip, the redraw), against
//   redrawing the slider alone;
// - one frame of a pop-up's growing (a resize and its redraw), against
//   redrawing the same window at an unchanged size.
#include "QuiveraUI/styles/controls/KLT2DSlider.h"
#include "QuiveraUI/Support/KLTApplication.h"
#include "QuiveraUI/styles/controls/KLTPopUpWindow.h"

#include "appkit/Event.h"
#include "appkit/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

KLTApplication* application() {
    setenv("QUIVERA_HEADLESS", "1", 1);
    ns::Application::sharedApplicationOfClass(KLTApplication::classObject());
    return ns::dynamicCast<KLTApplication>(ns::Application::sharedApplication());
}

struct DocumentWindow {
    ns::Ref<ns::Window> window;
    ns::Ref<KLT2DSlider> slider;
    DocumentWindow() {
        window = ns::Window::withContentRect(ns::MakeRect(100, 100, 600, 400), ns::TitledWindowMask);
        slider = KLT2DSlider::withFrame(ns::MakeRect(20, 20, 60, 60));
        window->contentView()->addSubview(slider.get());
        window->makeKeyAndOrderFront(nullptr);
        window->displayIfNeeded();
    }
};

void routeMouseMoves(benchmark::State& state, bool withPopUp) {
    KLTApplication* app = application();
    DocumentWindow document;
    ns::Ref<KLTPopUpWindow> popUp;
    if (withPopUp) {
        popUp = KLTPopUpWindow::withContentRect(ns::MakeRect(300, 300, 76, 76), ns::BorderlessWindowMask);
        popUp->makeFront();
    }
    ns::Ref<ns::Event> move =
        ns::Event::mouseEvent(ns::EventType::MouseMoved, ns::MakePoint(200, 200), 0, document.window.get());
    for (auto _ : state)
        app->sendEvent(move.get());
    if (popUp) {
        if (!popUp->isVisible()) state.SkipWithError("the pop-up closed");
        popUp->close();
    }
}

void BM_EventWithoutPopUp(benchmark::State& state) {
    routeMouseMoves(state, false);
}
void BM_EventWithPopUpRegistered(benchmark::State& state) {
    routeMouseMoves(state, true);
}

void BM_SliderRedrawAlone(benchmark::State& state) {
    application();
    DocumentWindow document;
    for (auto _ : state) {
        document.slider->setNeedsDisplay(true);
        ns::Application::sharedApplication()->updateWindows();
    }
}

void BM_SliderDragStep(benchmark::State& state) {
    application();
    DocumentWindow document;
    KLT2DSliderCell* cell = document.slider->sliderCell();
    ns::Point points[2] = {{25, 40}, {41, 22}};
    cell->startTrackingAt(points[0], document.slider.get());
    int i = 0;
    for (auto _ : state) {
        ns::Point last = points[i], next = points[1 - i];
        cell->continueTracking(last, next, document.slider.get());
        // The slider's window and the tip's, as the application's event step draws them.
        ns::Application::sharedApplication()->updateWindows();
        i = 1 - i;
    }
    cell->stopTracking(points[i], points[i], document.slider.get(), true);
}

struct ExpandedPopUp {
    ns::Ref<KLTPopUpWindow> popUp;
    ExpandedPopUp() {
        popUp = KLTPopUpWindow::withContentRect(ns::MakeRect(300, 300, 76, 76), ns::BorderlessWindowMask);
        auto copy = KLT2DSlider::withFrame(ns::MakeRect(8, 8, 60, 60));
        copy->setAutoresizingMask(ns::ViewWidthSizable | ns::ViewHeightSizable);
        popUp->contentView()->addSubview(copy.get());
        popUp->makeFront();
        popUp->setFrame(ns::MakeRect(210, 210, 240, 240), true);
    }
    ~ExpandedPopUp() { popUp->close(); }
};

void BM_PopUpRedrawUnresized(benchmark::State& state) {
    application();
    ExpandedPopUp fixture;
    for (auto _ : state)
        fixture.popUp->display();
}

void BM_PopUpGrowFrame(benchmark::State& state) {
    application();
    ExpandedPopUp fixture;
    // Steps between two sizes as the animation's frames do; each frame is resized and drawn.
    ns::Rect frames[2] = {ns::MakeRect(210, 210, 240, 240), ns::MakeRect(207, 207, 246, 246)};
    int i = 0;
    for (auto _ : state) {
        i = 1 - i;
        fixture.popUp->setFrame(frames[i], true);
    }
}

} // namespace

BENCHMARK(BM_EventWithoutPopUp);
BENCHMARK(BM_EventWithPopUpRegistered);
BENCHMARK(BM_SliderRedrawAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SliderDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PopUpRedrawUnresized)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PopUpGrowFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
