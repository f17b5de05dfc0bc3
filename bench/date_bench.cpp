// Dates where users wait: the three dates of every track when a 50,000-track
// music library is read, dates in report and table cells, and the calendar
// arithmetic beneath them.
#include "foundation/time/CalendarDate.h"
#include "foundation/time/CalendarDateFields.h"
#include "foundation/time/DateFormat.h"
#include "foundation/time/DateISO8601.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The half second gives the instants a fraction, so they are not whole seconds.
constexpr ns::TimeInterval kSample = 741'000'000.5; // mid-2024

// Steps of 7919 seconds, that is 2 hours, 11 minutes and 59 seconds, change the time of day with
// each text; the thousand together span about 91 days.
std::vector<std::string> isoTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < 1000; ++i)
        texts.push_back(ns::formatISO8601Date(kSample + i * 7919.0));
    return texts;
}

void BM_ParseISO8601(benchmark::State& state) {
    const auto texts = isoTexts();
    std::size_t i = 0;
    // The index goes round the prepared texts: pass 1000 takes text 0 again.
    for (auto _ : state)
        benchmark::DoNotOptimize(ns::parseISO8601Date(texts[i++ % texts.size()]));
}
BENCHMARK(BM_ParseISO8601);

void BM_FormatISO8601(benchmark::State& state) {
    double instant = kSample;
    // The instant moves on in each pass, so no two calls in a row format the same date. It is not
    // brought back: a million passes reach some 250 years past the start.
    for (auto _ : state)
        benchmark::DoNotOptimize(ns::formatISO8601Date(instant += 7919.0));
}
BENCHMARK(BM_FormatISO8601);

void BM_FormatDefaultCalendarFormat(benchmark::State& state) {
    // Looked up once outside the loop; the lookup of a zone has its own benchmark below.
    const auto zone = ns::TimeZoneRules::named("Europe/Berlin");
    double instant = kSample;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ns::formatCalendarDate(ns::kDefaultCalendarFormat, instant += 7919.0, *zone));
}
BENCHMARK(BM_FormatDefaultCalendarFormat);

void BM_ParseDefaultCalendarFormat(benchmark::State& state) {
    const auto zone = ns::TimeZoneRules::named("Europe/Berlin");
    std::vector<std::string> texts;
    // Written with the same format and zone that the loop parses with, so the texts fit the
    // format.
    for (int i = 0; i < 1000; ++i)
        texts.push_back(ns::formatCalendarDate(ns::kDefaultCalendarFormat, kSample + i * 7919.0, *zone));
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ns::parseCalendarDate(texts[i++ % texts.size()], ns::kDefaultCalendarFormat, zone));
}
BENCHMARK(BM_ParseDefaultCalendarFormat);

void BM_CalendarDateFields(benchmark::State& state) {
    // Argument 0 takes a zone with daylight saving time, argument 1 a fixed offset, which sets the
    // cost of finding the offset in force beside the plain arithmetic.
    const auto zone = ns::TimeZoneRules::named(state.range(0) == 0 ? "Europe/Berlin" : "GMT+0100");
    double instant = kSample;
    for (auto _ : state)
        benchmark::DoNotOptimize(ns::calendarDateFields(instant += 7919.0, *zone));
}
BENCHMARK(BM_CalendarDateFields)->Arg(0)->Arg(1);

void BM_DateWithYearInZone(benchmark::State& state) {
    const ns::Ref<ns::TimeZone> zone = ns::TimeZone::timeZoneWithName("America/New_York");
    int day = 0;
    // The day runs from 1 to 2999, then 0, always with month 1. From the 32nd pass on it lies
    // beyond January, so the call is given days outside the month as well as ordinary ones.
    for (auto _ : state)
        benchmark::DoNotOptimize(ns::CalendarDate::dateWithYear(2024, 1, ++day % 3000, 12, 0, 0, zone));
}
BENCHMARK(BM_DateWithYearInZone);

void BM_TimeZoneWithName(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ns::TimeZone::timeZoneWithName("America/New_York"));
}
BENCHMARK(BM_TimeZoneWithName);

} // namespace

BENCHMARK_MAIN();
