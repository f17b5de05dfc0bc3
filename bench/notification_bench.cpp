// Frame-change notices among many views: each view posts its own and one
// observer listens to each, as a document's page views and a toolbar's items
// do. A post should cost the same however many other views listen, so the
// time for all of them grows in step with their number.
#include "appkit/View.h"
#include "foundation/runloop/NotificationCenter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void MoveEveryObservedView(benchmark::State& state) {
    auto count = static_cast<int>(state.range(0));
    ns::NotificationCenter* center = ns::NotificationCenter::defaultCenter();
    std::vector<ns::Ref<ns::View>> views;
    auto listener = ns::make<ns::View>(ns::MakeRect(0, 0, 1, 1));
    long heard = 0;
    for (int i = 0; i < count; ++i) {
        views.push_back(ns::make<ns::View>(ns::MakeRect(0, i * 10.0, 100, 10)));
        views.back()->setPostsFrameChangedNotifications(true);
        center->addObserver(listener, ns::NSViewFrameDidChangeNotification, views.back(),
                            [&heard](ns::Notification*) { ++heard; });
    }
    double shift = 0;
    for (auto _ : state) {
        shift += 1;
        for (const auto& view : views) view->setFrameOrigin(ns::MakePoint(shift, view->frame().origin.y));
    }
    if (heard != static_cast<long>(state.iterations()) * count) state.SkipWithError("a frame change went unheard");
    center->removeObserver(listener);
    state.SetComplexityN(count);
}
BENCHMARK(MoveEveryObservedView)->Arg(625)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
