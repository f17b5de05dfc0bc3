// The table panes (the built plug-in), headless, on a table of 200 columns
// with no column selected, so the column pane shows every column at once.
// Each pane's revert beside reading the same values from the engine: the
// column pane beside gathering the columns' fonts, colours, alignments and
// positions; the table pane beside its measures' text, its style and flags.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/Matrix.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Array.h"
#include "foundation/values/Set.h"

#include "InspectorPane.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace ns;

namespace {

// The column count sets how much the column benchmarks do per iteration; the table pane's
// benchmarks use the same table.
constexpr std::size_t columnCount = 200;

// One document with one selected table, shared by the four benchmarks, which read it and do not
// edit it.
struct TableScene {
    Ref<ZNRDocument> document;
    Ref<ZNRTable> table;

    // The plug-in is loaded before a pane is asked for by name, and a failed load ends the process
    // with status 1, so the benchmarks run with the built panes or not at all.
    TableScene() {
        Application::sharedApplication();
        std::string error;
        Bundle* bundle = Bundle::bundleWithPath(std::string(QUIVERA_PLUGINS_DIR) + "/TableInspectorPlugin.qvui");
        if (!bundle || !bundle->load(&error)) {
            std::fprintf(stderr, "cannot load the table panes: %s\n", error.c_str());
            std::exit(1);
        }
        document = make<ZNRDocument>();
        document->setSelectedPage(document->pageAtIndex(0));
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        UndoManager* undo = document->undoManager();
        // With grouping by event off, changes need an explicit group, so the whole setup is
        // enclosed in one. The group is closed before the actions are removed, leaving the
        // benchmarks an empty undo history.
        undo->setGroupsByEvent(false);
        undo->beginUndoGrouping();
        table = ZNRTable::tableWithColumns(columnCount);
        // Columns that differ from each other, as a real table's do.
        const Ref<Color> colours[] = {Color::redColor(), Color::blueColor(), Color::blackColor()};
        // Colours repeat every 3 columns and font sizes every 4, giving 12 combinations across the
        // table. Column 5, for example, gets black header text and a 10 point data font.
        for (std::size_t i = 0; i < columnCount; ++i) {
            ZNRTableColumn* column = table->columnAtIndex(i);
            column->setHeaderTextColor(colours[i % 3].get());
            column->setDataCellOfTypeFont(ZNRTableColumnDataCellTypePrimary,
                                          Font::fontWithNameSize("Helvetica", float(9 + i % 4)).get());
        }
        // The table joins the page before it is selected. Selecting the graphic selects no column,
        // which is the state the column pane is to be measured in.
        document->pageAtIndex(0)->addGraphic(table.get());
        document->pageAtIndex(0)->addGraphicToSelection(table.get());
        undo->endUndoGrouping();
        undo->removeAllActions();
    }

    // Brings the named pane to the front for this document. The scene is shared, so a benchmark
    // chooses its own pane before its loop and does not rely on the one chosen before it.
    QVInspector* attach(const std::string& name) {
        return chooseInspectorPane(document.get(), name);
    }
};

// Built on first use and kept until the process ends; the pointer is never deleted, so no
// destructor runs at exit.
TableScene& scene() {
    static TableScene* made = new TableScene;
    return *made;
}

// Choosing the pane stays outside the loop, so the figure covers the refresh of its controls and
// not the switch to it.
void BM_ColumnPaneRevertOverAllColumns(benchmark::State& state) {
    QVInspector* pane = scene().attach("Table Column Inspector");
    for (auto _ : state) pane->revert(nullptr);
}
BENCHMARK(BM_ColumnPaneRevertOverAllColumns)->Unit(benchmark::kMicrosecond);

// What the column pane shows, read from the engine: both kinds of font, both
// colour lists, the alignments and positions, and the background styles.
void BM_ColumnValuesFromTheEngine(benchmark::State& state) {
    ZNRTable* table = scene().table.get();
    // The same cell type that the scene gave its fonts to, so the data fonts read below are the
    // varied ones.
    const int type = ZNRTableColumnDataCellTypePrimary;
    for (auto _ : state) {
        // New sets for each iteration, so the gathering starts from empty each time instead of
        // meeting fonts left by the pass before. Creating them is part of the measured time.
        Ref<MutableSet> headerFonts = make<MutableSet>(), dataFonts = make<MutableSet>();
        // These sums mean nothing in themselves. They mix counts, alignments and positions so that
        // each value read contributes to something the compiler must keep.
        long values = 0;
        std::size_t colours = 0, styles = 0;
        for (const Ref<ZNRTableColumn>& column : table->columns()) {
            // The columns add their fonts to the shared sets instead of returning lists, so a font
            // found in several columns is kept once.
            column->gatherHeaderFontsInto(headerFonts.get());
            column->gatherDataCellOfTypeFontsInto(type, dataFonts.get());
            colours += column->headerTextColors()->count() + column->dataCellTextColorsOfType(type)->count();
            values += column->headerTextAlignment() + column->dataCellTextAlignmentOfType(type) +
                      column->headerTextPosition() + column->dataCellTextPositionOfType(type);
            styles += column->numberOfStyles();
        }
        // The results are handed over inside the loop, so no iteration's reads can be dropped as
        // unused.
        benchmark::DoNotOptimize(headerFonts);
        benchmark::DoNotOptimize(dataFonts);
        benchmark::DoNotOptimize(values);
        benchmark::DoNotOptimize(colours);
        benchmark::DoNotOptimize(styles);
    }
}
BENCHMARK(BM_ColumnValuesFromTheEngine)->Unit(benchmark::kMicrosecond);

// Uses the same 200-column table as the column pane, with a different pane chosen.
void BM_TablePaneRevert(benchmark::State& state) {
    QVInspector* pane = scene().attach("Table Inspector");
    for (auto _ : state) pane->revert(nullptr);
}
BENCHMARK(BM_TablePaneRevert)->Unit(benchmark::kMicrosecond);

// The reference for the table pane: five measures turned into text by the document, then the
// header style, the flags and the merge data source, with no controls involved.
void BM_TableValuesFromTheEngine(benchmark::State& state) {
    TableScene& s = scene();
    ZNRTable* t = s.table.get();
    for (auto _ : state) {
        std::string texts[] = {s.document->stringFromScaledMeasurement(t->headerHeight()),
                               s.document->stringFromScaledMeasurement(t->rowHeight()),
                               s.document->stringFromScaledMeasurement(t->rowSpacing()),
                               s.document->stringFromScaledMeasurement(t->alternativeRowSpacing()),
                               s.document->stringFromScaledMeasurement(t->columnSpacing())};
        benchmark::DoNotOptimize(texts);
        // The style is fetched by selector, so this read includes the cost of a lookup by name,
        // unlike the direct calls around it.
        Ref<Object> style = t->performSelector(SEL("headerStyle"));
        benchmark::DoNotOptimize(style);
        // The values are gathered as ints in one array so that a single call keeps them all. The
        // selected-column entry is 0 here because the scene selects none, and the count is cast
        // because braces refuse an implicit narrowing.
        int flags[] = {t->roundedRowFills(), t->breakActions(), t->endOfDataActions(),
                       t->selectedColumn() != nullptr, int(t->numberOfColumns())};
        benchmark::DoNotOptimize(flags);
        benchmark::DoNotOptimize(t->effectiveMergeDataSource());
    }
}
BENCHMARK(BM_TableValuesFromTheEngine)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
