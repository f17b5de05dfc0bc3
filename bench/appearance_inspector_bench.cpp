// The appearance pane (the built plug-in), headless, on a rectangle of 50
// styles. Its revert beside drawing the 50 style samples the table shows;
// moving one row from the bottom to the top and back through the pane beside
// the engine's own move of the same two steps.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLinearBlendStyle.h"
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Matrix.h"
#include "appkit/SelectorCall.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"

#include "InspectorPane.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace ns;

namespace {

// The colour step in the scene divides by a literal 50 and the benchmark names say 50 too, so all
// of them change together.
constexpr int styleCount = 50;

// The order of the steps matters: the plug-in is loaded before its pane is looked for, and the
// document has its selected shape before the panel is brought up to that selection.
struct AppearanceScene {
    Ref<ZNRDocument> document;
    Ref<ZNRRectangle> shape;
    QVInspector* pane = nullptr;

    AppearanceScene() {
        Application::sharedApplication();
        std::string error;
        Bundle* bundle = Bundle::bundleWithPath(std::string(QUIVERA_PLUGINS_DIR) + "/AppearanceInspectorPlugin.qvui");
        // With no bundle, load is not called and the message ends with an empty reason.
        if (!bundle || !bundle->load(&error)) {
            std::fprintf(stderr, "cannot load the appearance pane: %s\n", error.c_str());
            std::exit(1);
        }
        document = make<ZNRDocument>();
        document->setSelectedPage(document->pageAtIndex(0));
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        // Undo registration stays off for the life of the scene, so repeated moves do not pile up
        // undo steps.
        document->undoManager()->disableUndoRegistration();
        shape = make<ZNRRectangle>();
        shape->setBounds({{20, 20}, {200, 100}});
        std::vector<Ref<ZNRGraphicStyle>> styles;
        // Three kinds take turns: 17 fills, 17 lines and 16 blends. Style 4 is a line of width 5
        // with red 0.08; the blends leave the ink unused.
        for (int i = 0; i < styleCount; ++i) {
            Ref<Color> ink = Color::colorWithCalibratedRed(i / 50.0, 0.3, 0.6, 1);
            if (i % 3 == 0) styles.push_back(ZNRGraphicFillStyle::fillStyleWithColor(ink.get()));
            else if (i % 3 == 1) styles.push_back(ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(ink.get(), 1 + i % 5, nullptr));
            else styles.push_back(ZNRGraphicLinearBlendStyle::linearBlendStyle());
        }
        shape->setStyles(styles);
        document->pageAtIndex(0)->addGraphic(shape.get());
        document->pageAtIndex(0)->addGraphicToSelection(shape.get());
        pane = chooseInspectorPane(document.get(), "Appearance Inspector");
        // chooseInspectorPane ends the run itself when no pane has the name; this catches a panel
        // that has no selected inspector after the choice.
        if (!pane) {
            std::fprintf(stderr, "the appearance pane is not offered\n");
            std::exit(1);
        }
    }
};

// Built at the first call, before that benchmark's timed loop, then shared by all of them and
// never deleted. A benchmark must therefore leave the shape's styles as it found them.
AppearanceScene& scene() {
    static AppearanceScene* made = new AppearanceScene;
    return *made;
}

void BM_AppearancePaneRevertOf50Styles(benchmark::State& state) {
    QVInspector* pane = scene().pane;
    for (auto _ : state) pane->revert(nullptr);
}
BENCHMARK(BM_AppearancePaneRevertOf50Styles)->Unit(benchmark::kMicrosecond);

// The reference: the 50 samples the table's "sample" column draws, 90 x 20 each.
void BM_Drawing50StyleSamples(benchmark::State& state) {
    ZNRRectangle* shape = scene().shape.get();
    // The context is 90 by 1000 pixels, so the samples stack without overlap: the last begins at
    // 980 and ends at the edge.
    Ref<GraphicsContext> context = GraphicsContext::contextWithPixelSize(90, 20 * styleCount);
    GraphicsContext::setCurrentContext(context.get());
    for (auto _ : state) {
        float y = 0;
        for (const auto& style : shape->styles()) {
            style->drawSampleInRect({{0, y}, {90, 20}});
            y += 20;
        }
    }
    // Cleared so that later benchmarks do not draw into this context, which is released on return.
    GraphicsContext::setCurrentContext(nullptr);
}
BENCHMARK(BM_Drawing50StyleSamples)->Unit(benchmark::kMicrosecond);

// A row dragged from the bottom of the table to the top and back: two moves.
void BM_AppearancePaneMovesARowOf50(benchmark::State& state) {
    QVInspector* pane = scene().pane;
    Object* table = pane->valueForKey("stylesTableView").get();
    // The row numbers are boxed once outside the loop, so the timing covers the sends and what
    // they set off, not the boxing.
    Ref<Object> bottom = toObject(long(styleCount - 1)), top = toObject(0L);
    for (auto _ : state) {
        // Row 49 goes to 0 and then 0 to 49, so each iteration starts from the same order.
        sendWithArguments(pane, "tableView:didMoveRow:toRow:", {table, bottom.get(), top.get()});
        sendWithArguments(pane, "tableView:didMoveRow:toRow:", {table, top.get(), bottom.get()});
    }
}
BENCHMARK(BM_AppearancePaneMovesARowOf50)->Unit(benchmark::kMicrosecond);

// Calls the shape directly, without the pane or a message send. The second move takes the style
// back, which keeps the shared shape's order steady.
void BM_EngineMovesAStyleOf50(benchmark::State& state) {
    ZNRRectangle* shape = scene().shape.get();
    for (auto _ : state) {
        shape->moveStyleAtIndexToIndex(0, styleCount - 1);
        shape->moveStyleAtIndexToIndex(styleCount - 1, 0);
    }
}
BENCHMARK(BM_EngineMovesAStyleOf50)->Unit(benchmark::kMicrosecond);

} // namespace

// Any one benchmark can be run alone, since whichever comes first builds the scene.
BENCHMARK_MAIN();
