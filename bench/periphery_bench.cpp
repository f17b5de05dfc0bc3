// The application's periphery as the user meets it:
// - the problem report composed beside a 100 MB console log, against the
//   same report beside a 100 KB log (the log is read from its end, bounded);
// - one step of the information panel's fade-out, against setting the alpha
//   of a plain borderless window of the same size (the floor of a step);
// - the information panel made from its nib, ordered front and drawn,
//   against a plain panel of the same size ordered front and drawn.
#include "Quivera/Controller.h"
#include "Quivera/ProblemReportSources.h"
#include "Quivera/QuiveraApplication.h"
#include "Quivera/QuiveraInfoPanel.h"

#include "QVKApplication/windows/KLTNibPanel.h"
#include "appkit/Application.h"
#include "appkit/Panel.h"
#include "appkit/TextField.h"
#include "appkit/Window.h"
#include "foundation/files/ProcessInfo.h"
#include "foundation/time/Date.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace ns;

namespace {

void application() {
    Application::sharedApplicationOfClass(QuiveraApplication::classObject());
}

const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("quivera-periphery-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// A console log of about `bytes`: other programs' lines, one line of this
// process in every fifty, stamped within the last week.
std::string consoleLog(std::size_t bytes) {
    auto path = scratch() / ("console-" + std::to_string(bytes) + ".log");
    if (std::filesystem::exists(path)) return path.string();
    std::string tag = ProcessInfo::processInfo()->processName() + "[" +
                      std::to_string(ProcessInfo::processInfo()->processIdentifier()) + "]";
    std::string stamp = Date::date()->descriptionWithCalendarFormat("%Y-%m-%d %H:%M:%S.%F", nullptr, nullptr);
    std::ofstream out(path, std::ios::binary);
    std::size_t written = 0;
    for (std::size_t i = 0; written < bytes; ++i) {
        std::string line = stamp + (i % 50 == 0 ? " " + tag : std::string(" otherd[77]")) +
                           ": a message of the desktop session number " + std::to_string(i) + "\n";
        out << line;
        written += line.size();
    }
    return path.string();
}

void composeReport(benchmark::State& state, std::size_t logBytes) {
    application();
    ProblemReportLocations saved = problemReportLocations();
    problemReportLocations() = {{}, consoleLog(logBytes), (scratch() / "Crash").string()};
    QuiveraInfoPanel* panel = QuiveraInfoPanel::infoPanel();
    panel->versionField()->setStringValue("Version: 1.0 Intel");
    std::size_t length = 0;
    for (auto _ : state) {
        std::string url = panel->bugReportURLString();
        length = url.size();
        benchmark::DoNotOptimize(url.data());
    }
    state.counters["request bytes"] = double(length);
    problemReportLocations() = saved;
}

void BM_ProblemReportBeside100MBLog(benchmark::State& state) {
    composeReport(state, std::size_t(100) << 20);
}
BENCHMARK(BM_ProblemReportBeside100MBLog)->Unit(benchmark::kMillisecond);

void BM_ReferenceProblemReportBeside100KBLog(benchmark::State& state) {
    composeReport(state, std::size_t(100) << 10);
}
BENCHMARK(BM_ReferenceProblemReportBeside100KBLog)->Unit(benchmark::kMillisecond);

// Steps of a fade that is always running: a window is primed anew whenever
// the previous one has faded out.
void BM_FadeOutStep(benchmark::State& state) {
    application();
    QuiveraInfoPanel* panel = QuiveraInfoPanel::infoPanel();
    panel->orderFront(nullptr);
    for (auto _ : state) {
        if (QuiveraInfoPanel::flyingWindows().empty()) {
            state.PauseTiming();
            panel->prime();
            state.ResumeTiming();
        }
        panel->explosionStep(nullptr);
    }
    panel->orderOut(nullptr);
}
BENCHMARK(BM_FadeOutStep)->Unit(benchmark::kMicrosecond);

void BM_ReferenceWindowAlphaStep(benchmark::State& state) {
    application();
    Ref<Window> window =
        Window::withContentRect(Rect{{100, 100}, {128, 128}}, BorderlessWindowMask, BackingStoreType::Buffered, false);
    window->setReleasedWhenClosed(false);
    window->setOpaque(false);
    window->orderFront(nullptr);
    for (auto _ : state) {
        float alpha = window->alphaValue();
        window->setAlphaValue(alpha > 0.02f ? alpha - 0.02f : 1.0f);
    }
    window->orderOut(nullptr);
}
BENCHMARK(BM_ReferenceWindowAlphaStep)->Unit(benchmark::kMicrosecond);

void BM_InfoPanelOpens(benchmark::State& state) {
    application();
    QuiveraInfoPanel::infoPanel(); // registers the nib
    for (auto _ : state) {
        Ref<QuiveraInfoPanel> panel = KLTNibPanel::withNib<QuiveraInfoPanel>();
        panel->setVersionFieldValue(Controller::displayVersion());
        panel->center();
        panel->makeKeyAndOrderFront(nullptr);
        panel->display();
        state.PauseTiming();
        panel->orderOut(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InfoPanelOpens)->Unit(benchmark::kMillisecond);

void BM_ReferencePlainPanelOpens(benchmark::State& state) {
    application();
    for (auto _ : state) {
        Ref<Panel> panel = Panel::withContentRect(Rect{{0, 0}, {420, 250}},
                                                  TitledWindowMask | ClosableWindowMask,
                                                  BackingStoreType::Buffered, true);
        panel->setReleasedWhenClosed(false);
        panel->center();
        panel->makeKeyAndOrderFront(nullptr);
        panel->display();
        state.PauseTiming();
        panel->orderOut(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReferencePlainPanelOpens)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QUIVERA_HEADLESS", "1", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(scratch());
    return 0;
}
