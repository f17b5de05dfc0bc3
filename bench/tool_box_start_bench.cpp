// The tool box's start: every tool class and graphic class found (14 tools,
// 30 graphic classes with ten of a plug-in's), one tool
// of each tool class made, the palette built from its nib, ordered, sized
// and given its tips. Beside it, the discovery alone (the same enumerations
// and tool instances without a palette), so the difference is the palette's.
#include "QuiveraUI/tools/QVTool.h"
#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/tools/QVToolBoxMatrix.h"

#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"

#include "appkit/Application.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/values/Array.h"

#include <benchmark/benchmark.h>

using namespace ns;

// Fourteen tools with the built-in tools' names and palette metadata.
#define BENCH_TOOL(Class, name, boxTool, order)                                                              \
    class Class : public QVTool {                                                                            \
        NS_OBJECT(Class, QVTool)                                                                             \
    public:                                                                                                  \
        struct Meta : QVTool::Meta {                                                                         \
            std::string toolName() const override { return name; }                                           \
            std::string toolDisplayName() const override { return name; }                                    \
        };                                                                                                   \
        static void describeClass(ClassBuilder<Class>&) {}                                                   \
        bool isToolBoxTool() const override { return boxTool; }                                              \
        float displayOrder() const override { return order; }                                                \
                                                                                                             \
    protected:                                                                                               \
        Class() = default;                                                                                   \
    };                                                                                                       \
    NS_DEFINE_CLASS(Class)

// The arguments are the class, its tool name, whether it belongs in the palette and its display
// order. The first six are palette tools and the last eight are not, yet all fourteen are tool
// classes and so count in the discovery. Rotate and Reflect share 0.6, so the display order alone
// does not settle which comes first.
BENCH_TOOL(BenchSelectionTool, "Selection", true, 0.0f)
BENCH_TOOL(BenchPanTool, "Pan", true, 0.4f)
BENCH_TOOL(BenchZoomTool, "Zoom", true, 0.5f)
BENCH_TOOL(BenchRotateTool, "Rotate", true, 0.6f)
BENCH_TOOL(BenchReflectTool, "Reflect", true, 0.6f)
BENCH_TOOL(BenchParagraphTextTool, "ParagraphText", true, 1.0f)
BENCH_TOOL(BenchGraphicTool, "Graphic", false, 1.0f)
BENCH_TOOL(BenchShapeTool, "Shape", false, 1.0f)
BENCH_TOOL(BenchLineTool, "Line", false, 1.0f)
BENCH_TOOL(BenchPolyCurveTool, "PolyCurve", false, 1.0f)
BENCH_TOOL(BenchTableTool, "Table", false, 1.0f)
BENCH_TOOL(BenchGridTool, "Grid", false, 1.0f)
BENCH_TOOL(BenchGroupTool, "Group", false, 1.0f)
BENCH_TOOL(BenchConditionalGroupTool, "ConditionalGroup", false, 1.0f)

// Ten plug-in graphic classes beside the engine's, each offered in the palette.
#define BENCH_GRAPHIC(Class)                                                                                 \
    class Class : public ZNRRectangle {                                                                      \
        NS_OBJECT(Class, ZNRRectangle)                                                                       \
    public:                                                                                                  \
        static void describeClass(ClassBuilder<Class>&) {}                                                   \
                                                                                                             \
    protected:                                                                                               \
        Class() = default;                                                                                   \
    };                                                                                                       \
    NS_DEFINE_CLASS(Class)

BENCH_GRAPHIC(BenchGraphic1)
BENCH_GRAPHIC(BenchGraphic2)
BENCH_GRAPHIC(BenchGraphic3)
BENCH_GRAPHIC(BenchGraphic4)
BENCH_GRAPHIC(BenchGraphic5)
BENCH_GRAPHIC(BenchGraphic6)
BENCH_GRAPHIC(BenchGraphic7)
BENCH_GRAPHIC(BenchGraphic8)
BENCH_GRAPHIC(BenchGraphic9)
BENCH_GRAPHIC(BenchGraphic10)

namespace {

// Puts each pass at the same starting point. The application is made again here, after the reset,
// so that its creation falls in the callers' paused stretch and not in the measured one.
void freshProcess() {
    resetProcessState();
    Application::sharedApplication();
}

// Each pass has three stretches: an untimed reset, the timed first request for the tool box, and
// an untimed count of what was found.
void BM_ToolBoxStart(benchmark::State& state) {
    std::size_t tools = 0, graphics = 0, cells = 0;
    for (auto _ : state) {
        // The timer is already running when the loop body starts, so it has to be stopped before
        // the reset.
        state.PauseTiming();
        freshProcess();
        state.ResumeTiming();
        // The only work under the clock. It depends on the reset just above: a box kept from an
        // earlier pass would leave nothing of the start to measure.
        QVToolBox* box = QVToolBox::toolBox();
        benchmark::DoNotOptimize(box);
        state.PauseTiming();
        // These enumerations repeat discovery work, so they stay outside the timed stretch. Each
        // pass overwrites the counts, and the last pass's values are reported.
        tools = KLTSubclassesOfClass(QVTool::classObject()).size();
        graphics = KLTSubclassesOfClass(ZNRGraphic::classObject()).size();
        // Rows times columns gives grid positions, not tools: 9 rows of 2 columns count as 18 even
        // if some positions are empty.
        cells = std::size_t(box->toolMatrix()->numberOfRows() * box->toolMatrix()->numberOfColumns());
        // The timer must run again before the body ends, because the next pass begins by pausing
        // it and the library stops it after the last one.
        state.ResumeTiming();
    }
    state.counters["tools"] = double(tools);
    state.counters["graphic classes"] = double(graphics);
    state.counters["cells"] = double(cells);
}
BENCHMARK(BM_ToolBoxStart)->Unit(benchmark::kMillisecond);

// Starts from the same reset as the tool box benchmark, so that the two times can be subtracted.
void BM_ReferenceDiscoveryAlone(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        freshProcess();
        state.ResumeTiming();
        // Starts at zero in each pass and sums the list sizes: classes offering 1, 0 and 2 entries
        // give 3. The sum gives the queried lists a use.
        std::size_t offered = 0;
        for (Class* cls : KLTSubclassesOfClass(ZNRGraphic::classObject()))
            offered += metaclassCast<ZNRGraphic>(cls)->toolBoxClasses()->count();
        // Holds every tool until the pass ends. As it is declared inside the timed stretch, its
        // growth and the release of its references are timed too.
        std::vector<Ref<Object>> made;
        for (Class* cls : KLTSubclassesOfClass(QVTool::classObject()))
            made.push_back(cls->createInstance());
        benchmark::DoNotOptimize(offered);
        // Passing the sum and the array's address on keeps the compiler from treating the loops'
        // results as unused.
        benchmark::DoNotOptimize(made.data());
    }
}
BENCHMARK(BM_ReferenceDiscoveryAlone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
