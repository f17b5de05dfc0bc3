// Find Next across a page of 10,000 graphics in groups and tables, the one
// match being the last text of the walk: each search goes round the whole
// page to come back to it. The reference searches the same texts joined into
// one string with the same search routine.
#include "QuiveraUI/documents/window/ZNRDocument+UIWindowController.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QVKApplication/text/KLTTextFinder.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Application.h"
#include "appkit/AttributedString.h"
#include "appkit/TextField.h"
#include "appkit/Window.h"
#include "appkit/display/HeadlessDisplay.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Array.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace ns;

namespace {

// 950 groups of 8 give 7,600 text boxes and, with the groups themselves, 8,550 graphics. The
// tables and their parts supply the rest.
constexpr int groups = 950;
constexpr int perGroup = 8;
constexpr int tables = 56;
constexpr int columnsPerTable = 5;
// This word must not occur in boxText's wording, or the search would stop early at another match.
const char* const needle = "needle";

void useHeadlessDisplay() {
    // The static's initialiser runs once, however often the benchmarks call this. The display goes
    // in before the application is created, so that the application starts with the headless one.
    static bool installed = [] {
        DisplayBackend::install(std::make_unique<HeadlessDisplay>());
        Application::sharedApplication();
        return true;
    }();
    (void)installed;
}

std::string boxText(int n) {
    return "Quarterly figures, region " + std::to_string(n);
}

// Groups of text boxes, then tables whose last cell holds the one match.
Ref<ZNRDocument> crowdedDocument(std::string* joined, int* graphics) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    // Keeps thousands of additions out of the undo stack. It is paired with the enabling call
    // before the return.
    document->undoManager()->disableUndoRegistration();
    ZNRPage* page = document->firstPage();
    *graphics = 0;
    for (int g = 0; g < groups; ++g) {
        ZNRGraphicList members;
        for (int m = 0; m < perGroup; ++m) {
            Ref<ZNRParagraphText> box = make<ZNRParagraphText>();
            // Forty groups to a row, 14 apart, with the members stacked 2 apart: group 41, member
            // 3 lies at x 14, y 26. The last row of groups ends at y 476, clear of the tables,
            // which start at 620.
            box->setBounds({{float(g % 40) * 14, float(g / 40) * 20 + float(m) * 2}, {12, 2}});
            std::string text = boxText(g * perGroup + m);
            box->setAttributedString(AttributedString::with(text).get());
            *joined += text + "\n";
            page->addGraphic(box.get());
            members.emplace_back(box.get());
        }
        // The boxes are on the page already, so grouping adds one graphic, the group itself: 9 are
        // counted for each turn.
        page->groupGraphics(members);
        *graphics += perGroup + 1;
    }
    for (int t = 0; t < tables; ++t) {
        Ref<ZNRTable> table = ZNRTable::tableWithColumns(columnsPerTable);
        table->setBounds({{float(t % 8) * 70, 620 + float(t / 8) * 40}, {60, 30}});
        page->addGraphic(table.get());
        *graphics += 1 + columnsPerTable;
        for (int c = 0; c < columnsPerTable; ++c) {
            ZNRTableColumn* column = table->columnAtIndex(c);
            // True once only, for table 55 and column 4. Every other data cell gets ordinary text,
            // so the match is unique.
            bool last = t == tables - 1 && c == columnsPerTable - 1;
            std::string text = last ? std::string("the ") + needle : boxText(c);
            column->dataCell()->setAttributedString(AttributedString::with(text).get());
            // The header's text goes in before the data cell's, and a cell without text adds just
            // a line break. So the joined string ends with "the needle" and a line break.
            for (ZNRTableCell* cell : {column->header(), column->dataCell()})
                *joined +=
                    (cell->attributedString() ? cell->attributedString()->string() : std::string()) + "\n";
            *graphics += 1 + static_cast<int>(column->dataCellTypes()->count());
        }
    }
    document->undoManager()->enableUndoRegistration();
    return document;
}

void FindNextAcrossAPageOf10000GraphicsInGroupsAndTables(benchmark::State& state) {
    useHeadlessDisplay();
    std::string joined;
    int graphics = 0;
    Ref<ZNRDocument> document = crowdedDocument(&joined, &graphics);
    ZNRDocumentWindowController* controller = ZNRDocumentMakeNewWindowController(document.get());
    Window* window = controller->window();
    window->makeKeyAndOrderFront(nullptr);
    KLTTextFinder* finder = KLTTextFinder::sharedInstance();
    finder->findPanel();
    finder->findTextField()->setStringValue(needle);
    ZNRPage* page = controller->selectedPageView()->page();
    // Gives the first search a definite starting point, the front graphic.
    page->setSelectedGraphic(page->allGraphics().front().get());
    // This untimed search moves to the match. Each timed one then starts there and has to go all
    // the way round to find it again. An open text edit is required too, as proof that the match
    // was really reached.
    if (!controller->find(true) || !document->editingGraphic()) {
        state.SkipWithError("the match was not found");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(controller->find(true));
    state.counters["graphics"] = graphics;
    // Moves the focus from the matched text back to the page view before the window goes. Each
    // call of this function builds its own document and window, so both are closed at the end.
    window->makeFirstResponder(controller->selectedPageView());
    window->close();
    document->close();
}
BENCHMARK(FindNextAcrossAPageOf10000GraphicsInGroupsAndTables)->Unit(benchmark::kMillisecond);

void PlainSearchOfTheSameTextsJoined(benchmark::State& state) {
    useHeadlessDisplay();
    std::string joined;
    int graphics = 0;
    Ref<ZNRDocument> document = crowdedDocument(&joined, &graphics);
    KLTTextFinder* finder = KLTTextFinder::sharedInstance();
    finder->setFindString(needle);
    // Asked once, before the loop, so that working out the options is not timed with the search.
    unsigned options = finder->findOptionsForDirection(true);
    // The search starts from an empty range at the front, and the match is the last word, so each
    // pass runs through practically the whole string.
    for (auto _ : state)
        benchmark::DoNotOptimize(finder->rangeOfFindString(joined, {0, 0}, options, false));
    state.counters["bytes"] = static_cast<double>(joined.size());
}
BENCHMARK(PlainSearchOfTheSameTextsJoined)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
