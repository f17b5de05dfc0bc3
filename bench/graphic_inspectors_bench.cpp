// The program's graphic inspector panes (the built plug-ins), headless, on a
// page of 10,000 rectangles with the topmost one selected (a matrix for the
// matrix pane). Each pane's revert beside reading the same values from the
// engine, with the document's text for each measurement; and a width typed
// into the metrics pane beside the engine's setBoundsSize: alone.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Application.h"
#include "appkit/Matrix.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"

#include "InspectorPane.h"
#include "UndoSteps.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace ns;

namespace {

constexpr int graphicCount = 10000;

struct InspectorScene {
    Ref<ZNRDocument> document;
    Ref<ZNRRectangle> top;
    Ref<ZNRMatrix> matrix;

    // The plug-ins are loaded first, since the panes asked for by name later come from them.
    InspectorScene() {
        Application::sharedApplication();
        for (const char* name : {"PositionInspectorPlugin.qvui", "RectangleInspectorPlugin.qvui",
                                 "MatrixInspectorPlugin.qvui"}) {
            std::string error;
            Bundle* bundle = Bundle::bundleWithPath(std::string(QUIVERA_PLUGINS_DIR) + "/" + name);
            if (!bundle || !bundle->load(&error)) {
                std::fprintf(stderr, "cannot load %s: %s\n", name, error.c_str());
                std::exit(1);
            }
        }
        document = make<ZNRDocument>();
        document->setSelectedPage(document->pageAtIndex(0));
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        for (int i = 0; i < graphicCount; ++i) {
            Ref<ZNRRectangle> shape = make<ZNRRectangle>();
            // A grid of 100 by 100 with a step of 5, so the 40 by 30 shapes overlap heavily:
            // number 101 lies at (5, 5) and the last one at (495, 495).
            shape->setBounds(Rect{{float(i % 100) * 5, float(i / 100) * 5}, {40, 30}});
            shape->setCornerRadius(4);
            page()->addGraphic(shape.get());
            // Overwritten on each turn, so it ends as the last of the 10,000 rectangles. The
            // matrix is added later still, so this is the topmost rectangle and not the last
            // graphic added.
            top = shape;
        }
        Ref<ZNRRectangle> cell = make<ZNRRectangle>();
        cell->setBounds(Rect{{0, 0}, {20, 10}});
        page()->addGraphic(cell.get());
        // Made from a rectangle that is already on the page, then widened to 3 rows by 4 columns,
        // 12 cells.
        matrix = ZNRMatrix::matrixWithGraphic(cell.get());
        matrix->setNumberOfRows(3);
        matrix->setNumberOfColumns(4);
        page()->addGraphic(matrix.get());
        // From here on undo groups no longer follow the event loop, which does not turn during a
        // benchmark. The timed edits can then be closed off one step at a time.
        document->undoManager()->setGroupsByEvent(false);
    }
    ZNRPage* page() const { return document->pageAtIndex(0); }

    // The named pane attached for `selected`.
    QVInspector* attach(ZNRGraphic* selected, const std::string& name) {
        // Clearing first makes the given graphic the whole selection, whichever one the benchmark
        // before had selected.
        page()->deselectAllGraphics();
        page()->addGraphicToSelection(selected);
        return chooseInspectorPane(document.get(), name);
    }
};

InspectorScene& scene() {
    // Allocated and never deleted, so the document and the panes are not torn down among the
    // static destructors at exit.
    static InspectorScene* made = new InspectorScene;
    return *made;
}

void BM_MetricsPaneRevert(benchmark::State& state) {
    // Selecting the graphic and attaching the pane happen before the loop; only the revert is
    // timed.
    QVInspector* pane = scene().attach(scene().top.get(), "Location and Size Inspector");
    for (auto _ : state) pane->revert(nullptr);
}
BENCHMARK(BM_MetricsPaneRevert)->Unit(benchmark::kMicrosecond);

// What the metrics pane shows, read from the engine: origin, size and their
// text, rotation, the capabilities, and the graphic's place in its layer.
void BM_MetricsValuesFromTheEngine(benchmark::State& state) {
    InspectorScene& s = scene();
    ZNRGraphic* g = s.top.get();
    for (auto _ : state) {
        Rect bounds = g->bounds();
        std::string texts[] = {s.document->stringFromScaledMeasurement(bounds.origin.x),
                               s.document->stringFromScaledMeasurement(bounds.origin.y),
                               s.document->stringFromScaledMeasurement(bounds.size.width),
                               s.document->stringFromScaledMeasurement(bounds.size.height)};
        // Nothing reads these values, so without such calls the compiler could drop the work that
        // produces them.
        benchmark::DoNotOptimize(texts);
        // Asked on each turn, since a pane has to learn again which of its controls apply to the
        // graphic.
        bool flags[] = {g->canSetBoundsSize(), g->canSetLength(), g->canBeRotated()};
        benchmark::DoNotOptimize(flags);
        float rotation = g->rotation();
        benchmark::DoNotOptimize(rotation);
        // The position is looked up in the layer the graphic itself names, so this part may depend
        // on how many graphics share that layer.
        unsigned index = g->layer()->indexOfGraphic(g);
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_MetricsValuesFromTheEngine)->Unit(benchmark::kMicrosecond);

void BM_AttributePaneRevert(benchmark::State& state) {
    QVInspector* pane = scene().attach(scene().top.get(), "Attribute Inspector");
    for (auto _ : state) pane->revert(nullptr);
}
BENCHMARK(BM_AttributePaneRevert)->Unit(benchmark::kMicrosecond);

void BM_AttributeValuesFromTheEngine(benchmark::State& state) {
    InspectorScene& s = scene();
    ZNRRectangle* r = s.top.get();
    for (auto _ : state) {
        float maximum = r->maximumUsableCornerRadius(), usable = r->usableCornerRadius();
        // Three measurements are turned into text: zero, the largest radius that fits, and the
        // radius in use.
        std::string texts[] = {s.document->stringFromScaledMeasurement(0),
                               s.document->stringFromScaledMeasurement(maximum),
                               s.document->stringFromScaledMeasurement(usable)};
        benchmark::DoNotOptimize(texts);
        // Flags and modes are widened to int so that one array, and one call, keeps them all.
        int values[] = {r->hasMaxCornerRadius(), r->cornerType(), r->textBoundsMode(), r->shouldShapeText()};
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_AttributeValuesFromTheEngine)->Unit(benchmark::kMicrosecond);

void BM_MatrixPaneRevert(benchmark::State& state) {
    // Replaces the rectangle selection with the matrix alone, as this pane is about a matrix.
    QVInspector* pane = scene().attach(scene().matrix.get(), "Matrix Inspector");
    for (auto _ : state) pane->revert(nullptr);
}
BENCHMARK(BM_MatrixPaneRevert)->Unit(benchmark::kMicrosecond);

void BM_MatrixValuesFromTheEngine(benchmark::State& state) {
    InspectorScene& s = scene();
    ZNRMatrix* m = s.matrix.get();
    for (auto _ : state) {
        unsigned counts[] = {m->numberOfRows(), m->numberOfColumns()};
        benchmark::DoNotOptimize(counts);
        // Counts are plain numbers and are printed as such. The spacings are lengths and go
        // through the document's measurement text, the height (between rows) before the width
        // (between columns).
        std::string texts[] = {std::to_string(counts[0]), std::to_string(counts[1]),
                               s.document->stringFromScaledMeasurement(m->spacing().height),
                               s.document->stringFromScaledMeasurement(m->spacing().width)};
        benchmark::DoNotOptimize(texts);
        int values[] = {m->winding(), m->drawsPreview()};
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_MatrixValuesFromTheEngine)->Unit(benchmark::kMicrosecond);

// Each iteration one undo step, alternating two widths; the stack is emptied
// outside the timing.
template <class Edit>
void runWidthEdits(benchmark::State& state, Edit edit) {
    // Step 0 sets 80, step 1 sets 60, and so on. Neighbouring steps always differ, so no edit asks
    // for the width that the one before has just set.
    runUndoSteps(state, scene().document->undoManager(), [&](int i) { edit(i % 2 ? 60.0f : 80.0f); });
}

void BM_TypedWidthInTheMetricsPane(benchmark::State& state) {
    InspectorScene& s = scene();
    QVInspector* pane = s.attach(s.top.get(), "Location and Size Inspector");
    // The field is fetched by key because the pane's own class lives in the plug-in. The pane
    // keeps the field alive after the returned reference is gone.
    auto* field = dynamicCast<TextField>(pane->valueForKey("widthField").get());
    // Both texts are made ahead of the loop, in the document's own format, so formatting the input
    // is not counted as part of the edit.
    const std::string texts[] = {s.document->stringFromScaledMeasurement(60), s.document->stringFromScaledMeasurement(80)};
    runWidthEdits(state, [&](float width) {
        // The comparison gives 1 for 80 and 0 for 60, which matches the order of the texts.
        // Comparing floats exactly is fine here, as the value is one of two literals passed
        // through unchanged.
        field->setStringValue(texts[width == 80]);
        // Setting a field's text from code does not send its action, so the action is sent by
        // hand, as the Return key would do.
        Application::sharedApplication()->sendAction(field->action(), field->target(), field);
    });
}
BENCHMARK(BM_TypedWidthInTheMetricsPane)->Unit(benchmark::kMicrosecond);

void BM_SetBoundsSizeAlone(benchmark::State& state) {
    ZNRRectangle* r = scene().top.get();
    // The height is read back and passed on, so only the width changes. That read is part of the
    // timed step.
    runWidthEdits(state, [&](float width) { r->setBoundsSize({width, r->bounds().size.height}); });
}
BENCHMARK(BM_SetBoundsSizeAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
