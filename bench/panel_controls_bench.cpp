// The inspectors' small controls, headless, each beside a reference measured
// in the same run:
// - the resource editor's gear pull-down rebuilt and validated as it opens,
//   beside the same fourteen items added to a plain menu without validation;
// - a line-symbol table of every registered symbol drawn, beside the engine
//   drawing the same symbols on the same row backgrounds into a bitmap;
// - 500 fonts collated for the multiple font view's menu, beside sorting
//   their display names alone.
#include "QuiveraUI/inspection/inspectors/QVActionMenuPopUpButton.h"
#include "QuiveraUI/inspection/inspectors/QVResourceEditor.h"
#include "QuiveraUI/styles/controls/KLTFontCollator.h"
#include "QuiveraUI/styles/style-editor/QVLineSymbolCell.h"
#include "QuiveraUI/styles/style-editor/QVLineSymbolSource.h"
#include "QuiveraUI/styles/style-editor/QVLineSymbolTableView.h"

#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/styles/ZNRLineSymbol.h"
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/StringDrawing.h"
#include "appkit/TableColumn.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ns;

// Compares each inspector control with a plainer way of doing the same work. The benchmarks all
// call headless() first, build their objects outside the timed loop and repeat only the step being
// measured. The small editor subclass supplies the names that let the gear menu be built for an
// image resource. The two members of a pair draw on common inputs, such as the table width, the
// row height and the font list, so both sides must change together or their difference stops
// meaning anything.
class BenchImageResourceEditor : public QVResourceEditor {
    NS_OBJECT(BenchImageResourceEditor, QVResourceEditor)
    static void describeClass(ClassBuilder<BenchImageResourceEditor>&) {}
    std::string displayName() const override { return "Image"; }
    std::string resourceClassName() const override { return "ZNRImageResource"; }

protected:
    BenchImageResourceEditor() = default;
};

NS_DEFINE_CLASS(BenchImageResourceEditor)

namespace {

void headless() {
    // Set before the shared application is first asked for, so the variable is already there when
    // it is created; the last argument replaces any inherited value.
    setenv("QUIVERA_HEADLESS", "1", 1);
    Application::sharedApplication();
}

void BM_GearPullDownRebuiltAndValidated(benchmark::State& state) {
    headless();
    Ref<BenchImageResourceEditor> editor = make<BenchImageResourceEditor>();
    Ref<ZNRImageResource> resource = ZNRImageResource::imageResourceWithFilename(
        std::string(QUIVERA_SOURCE_DIR) + "/QuiveraUI/Resources/ActionMenuIcon.png", false);
    // The editor gets its resource before timing starts, so each rebuild and validation works on a
    // loaded editor rather than an empty one.
    editor->setResources({Ref<ZNRResource>(resource)});
    editor->revertResource(resource.get());
    Ref<QVActionMenuPopUpButton> gear = QVActionMenuPopUpButton::withFrame(Rect{{0, 0}, {30, 20}});
    for (auto _ : state) {
        editor->rebuildActionPullDown(gear.get());
        // Validation happens here, and has to follow the rebuild so that it covers the items just
        // added.
        gear->menu()->update();
        benchmark::DoNotOptimize(gear->menu()->numberOfItems());
    }
}

void BM_PlainMenuOfTheSameItems(benchmark::State& state) {
    headless();
    Ref<Menu> menu = Menu::menuWithTitle("");
    // Automatic enabling is off, so this menu bears only the cost of its items.
    menu->setAutoenablesItems(false);
    const char* titles[] = {"Add", "Update", "Replace", "Remove", "Make Local Copy", "Make Path Absolute",
                            "Make Path Home Relative", "Forget Original Path", "Load", "Locate in Finder",
                            "Locate in Finder ", "Save As...", "Open in ..."};
    for (auto _ : state) {
        // Without this the menu would grow by fourteen items a pass and later passes would measure
        // a longer menu.
        menu->removeAllItems();
        // The untitled item, with the thirteen titles above, makes up the fourteen.
        menu->addItemWithTitle("", SEL(), "");
        for (const char* title : titles) menu->addItemWithTitle(title, SEL("addResource:"), "");
        benchmark::DoNotOptimize(menu->numberOfItems());
    }
}

constexpr float symbolTableWidth = 120;

struct SymbolTable {
    Ref<Window> window;
    Ref<QVLineSymbolTableView> table;
    Ref<QVLineSymbolSource> source = make<QVLineSymbolSource>();
    SymbolTable() {
        // Tall enough for every row at once, so a redraw covers the whole table. The source is a
        // member with its own initializer, so it already exists when this body asks it for names.
        float height = float(source->symbolNames().size()) * (QVLineSymbolTableView::symbolRowHeight + 2);
        window = Window::withContentRect(Rect{{100, 100}, {symbolTableWidth, height}}, BorderlessWindowMask);
        table = QVLineSymbolTableView::withFrame(Rect{{0, 0}, {symbolTableWidth, height}});
        Ref<TableColumn> column = TableColumn::withIdentifier(String::with("symbol").get());
        column->setWidth(symbolTableWidth);
        table->addTableColumn(column.get());
        table->setDataSource(source.get());
        table->configureForHeadSymbols();
        window->contentView()->addSubview(table.get());
        window->orderFront(nullptr);
        // The first drawing is done here, outside the timed loop.
        window->display();
    }
};

void BM_LineSymbolTableDrawn(benchmark::State& state) {
    headless();
    SymbolTable fixture;
    for (auto _ : state) {
        // Marking the view dirty is what gives displayIfNeeded() something to draw; without it,
        // later passes would time an idle window.
        fixture.table->setNeedsDisplay(true);
        fixture.window->displayIfNeeded();
    }
    state.counters["rows"] = double(fixture.source->symbolNames().size());
}

void BM_EngineDrawsTheSameSymbols(benchmark::State& state) {
    headless();
    Ref<QVLineSymbolSource> source = make<QVLineSymbolSource>();
    std::size_t rows = source->symbolNames().size();
    float rowHeight = QVLineSymbolTableView::symbolRowHeight + 2;
    // The bitmap matches the table's width and total height; the conversion to int drops any
    // fraction.
    Ref<GraphicsContext> context = GraphicsContext::contextWithPixelSize(int(symbolTableWidth), int(rows * rowHeight));
    for (auto _ : state) {
        GraphicsContext::setCurrentContext(context.get());
        for (std::size_t row = 0; row < rows; ++row) {
            Rect frame{{0, float(row) * rowHeight}, {symbolTableWidth, rowHeight}};
            // The background goes down first, since filling afterwards would cover the symbol.
            Color::controlBackgroundColor()->set();
            RectFill(frame);
            // An index may have no symbol, and then a name is drawn as text. A symbol sits inset
            // from the right edge, at the row's middle rounded down: a top row 19 high has its
            // middle at 9.5 and draws at 9.
            if (ZNRLineSymbol* symbol = source->symbolAtIndex(unsigned(row)))
                symbol->drawAtPoint(Point{MaxX(frame) - QVLineSymbolCell::symbolInset, std::floor(MidY(frame))}, 0,
                                    Color::textColor().get(), QVLineSymbolCell::symbolScale,
                                    QVLineSymbolCell::symbolStrokeWidth, nullptr);
            else
                drawAtPointWithAttributes(QVLineSymbolCell::symbolNameForNoSymbol(), Point{2, 2}, nullptr);
        }
        // Cleared after each pass, so this bitmap is not left current once the benchmark releases
        // it.
        GraphicsContext::setCurrentContext(nullptr);
    }
}

std::vector<Ref<Font>> fiveHundredFonts() {
    const char* families[] = {"Helvetica", "Courier", "Times", "DejaVu Sans", "DejaVu Serif"};
    std::vector<Ref<Font>> fonts;
    // The multipliers scatter the order so the list does not arrive sorted: i = 1 gives Times at
    // 19, i = 2 DejaVu Serif at 32. Family and size together repeat every 100 steps, so each
    // pairing occurs five times. A font that cannot be made is skipped, which can leave fewer than
    // 500.
    for (int i = 0; i < 500; ++i)
        if (Ref<Font> font = Font::fontWithNameSize(families[(i * 7) % 5], float(6 + (i * 13) % 100)))
            fonts.push_back(font);
    return fonts;
}

void BM_FontsCollated(benchmark::State& state) {
    headless();
    std::vector<Ref<Font>> fonts = fiveHundredFonts();
    for (auto _ : state) benchmark::DoNotOptimize(KLTFontCollator::orderedFonts(fonts).size());
    // Reports how many fonts were really found, as the list may be short.
    state.counters["fonts"] = double(fonts.size());
}

void BM_DisplayNamesSorted(benchmark::State& state) {
    headless();
    std::vector<Ref<Font>> fonts = fiveHundredFonts();
    for (auto _ : state) {
        // Built anew in each pass because the sort works in place; a kept vector would already be
        // sorted the second time. Fetching the names is therefore part of the measured time.
        std::vector<std::string> names;
        names.reserve(fonts.size());
        for (const Ref<Font>& font : fonts) names.push_back(font->displayName());
        std::stable_sort(names.begin(), names.end());
        benchmark::DoNotOptimize(names.data());
    }
}

} // namespace

BENCHMARK(BM_GearPullDownRebuiltAndValidated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMenuOfTheSameItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineSymbolTableDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineDrawsTheSameSymbols)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FontsCollated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DisplayNamesSorted)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
