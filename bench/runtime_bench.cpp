// The object runtime's hot paths: calls by selector, class lookup by name,
// key-value coding through the property table, object creation, weak links
// and type tests.
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Dictionary.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
