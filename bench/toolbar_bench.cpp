// The document toolbar, each figure beside its reference in the same run, on
// the headless display: validating the twenty toolbar items at a window
// update against twenty platform items of the same actions; the layer pop-up
// rebuilt for a page of 200 layers against a pop-up filled with 200 titles;
// exporting 1,000 selected graphics as PDF to the pasteboard through the
// export sheet's answer against the page view's PDF of them alone; and the
// growth of showing a toolbar of 500 to 4,000 items, and 100,000 once.
#include "QuiveraUI/documents/sheets/QVExportGraphicsPanel.h"
#include "QuiveraUI/documents/toolbar/QVToolbarItemLayerSelect.h"
#include "QuiveraUI/documents/toolbar/QVWindowControllerToolbarDelegate.h"
#include "QuiveraUI/documents/window/ZNRDocument+UIWindowController.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/Matrix.h"
#include "appkit/PopUpButton.h"
#include "appkit/Toolbar.h"
#include "appkit/Window.h"
#include "appkit/display/HeadlessDisplay.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Data.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace ns;

namespace {

void useHeadlessDisplay() {
    static bool installed = [] {
        DisplayBackend::install(std::make_unique<HeadlessDisplay>());
        Application::sharedApplication();
        return true;
    }();
    (void)installed;
}

// A document window whose toolbar shows all twenty items.
struct ToolbarWindow {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRDocumentWindowController* controller = nullptr;
    ToolbarWindow() {
        useHeadlessDisplay();
        controller = ZNRDocumentMakeNewWindowController(document.get());
        Window* window = controller->window();
        window->setContentSize({1600, 800});
        std::vector<std::string> identifiers;
        for (Class* cls : QVWindowControllerToolbarDelegate::toolbarItemClasses())
            identifiers.push_back(metaclassCast<QVToolbarItem>(cls)->defaultIdentifier());
        window->toolbar()->setItemIdentifiers(identifiers);
        window->orderFront(nullptr);
    }
};

void ValidatePlatformItems(benchmark::State& state) {
    ToolbarWindow shown;
    std::vector<Ref<ToolbarItem>> items;
    for (const auto& item : shown.controller->window()->toolbar()->items()) {
        Ref<ToolbarItem> plain = ToolbarItem::itemWithItemIdentifier(item->itemIdentifier());
        plain->setAction(item->action().isNull() ? SEL("addPage:") : item->action());
        items.push_back(plain);
    }
    for (auto _ : state)
        for (const auto& item : items)
            item->validate();
}
BENCHMARK(ValidatePlatformItems)->Unit(benchmark::kMicrosecond);

void ValidateTheTwentyToolbarItems(benchmark::State& state) {
    ToolbarWindow shown;
    Toolbar* toolbar = shown.controller->window()->toolbar();
    if (toolbar->items().size() != 20) state.SkipWithError("the toolbar does not show the twenty items");
    for (auto _ : state)
        toolbar->validateVisibleItems();
}
BENCHMARK(ValidateTheTwentyToolbarItems)->Unit(benchmark::kMicrosecond);

constexpr int layerCount = 200;

void FillPopUpWith200Titles(benchmark::State& state) {
    useHeadlessDisplay();
    Ref<PopUpButton> popUp = PopUpButton::withFrame(MakeRect(0, 0, 120, 22), false);
    for (auto _ : state) {
        popUp->removeAllItems();
        for (int i = 0; i < layerCount; ++i)
            popUp->menu()->addItemWithTitle("Layer " + std::to_string(i), SEL("selectLayer:"), "");
        popUp->selectItemAtIndex(layerCount / 2);
    }
}
BENCHMARK(FillPopUpWith200Titles)->Unit(benchmark::kMicrosecond);

void RebuildLayerPopUpFor200Layers(benchmark::State& state) {
    ToolbarWindow shown;
    ZNRPage* page = shown.document->selectedPage();
    shown.document->undoManager()->disableUndoRegistration();
    while (page->userLayers().size() < layerCount)
        page->addNewLayer()->setLayerName("Layer " + std::to_string(page->numberOfLayers()));
    QVToolbarItemLayerSelect* layers = nullptr;
    for (const auto& item : shown.controller->window()->toolbar()->items())
        if (auto* found = dynamicCast<QVToolbarItemLayerSelect>(item.get())) layers = found;
    if (!layers) return state.SkipWithError("no layer item");
    for (auto _ : state)
        layers->configureLayerSelectPopUpFromDocument(shown.document.get());
    state.counters["items"] = static_cast<double>(layers->layerSelectPopUp()->numberOfItems());
}
BENCHMARK(RebuildLayerPopUpFor200Layers)->Unit(benchmark::kMicrosecond);

constexpr int exportedGraphics = 1000;

struct ExportWindow {
    ToolbarWindow shown;
    ZNRPageView* pageView = nullptr;
    ExportWindow() {
        shown.document->undoManager()->disableUndoRegistration();
        ZNRPage* page = shown.document->selectedPage();
        for (int g = 0; g < exportedGraphics; ++g) {
            Ref<ZNRRectangle> rectangle = make<ZNRRectangle>();
            rectangle->setBounds({{float(g % 25) * 20, float(g / 25) * 18}, {16, 14}});
            rectangle->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
                Color::colorWithCalibratedHue(0.1 * (g % 10), 0.5, 0.9, 1).get())});
            page->addGraphic(rectangle.get());
        }
        pageView = shown.controller->selectedPageView();
        pageView->setSelectedGraphics(page->allGraphics());
    }
};

void PDFDataForSelectedGraphics(benchmark::State& state) {
    ExportWindow window;
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = window.pageView->PDFDataForGraphics(window.pageView->selectedGraphics(), 8.0f)->length();
    state.counters["graphics"] = static_cast<double>(window.pageView->selectedGraphics().size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(PDFDataForSelectedGraphics)->Unit(benchmark::kMillisecond);

void ExportSelectedGraphicsToThePasteboard(benchmark::State& state) {
    ExportWindow window;
    QVExportGraphicsPanel* panel = QVExportGraphicsPanel::sharedExportGraphicsPanel();
    panel->setPageView(window.pageView);
    panel->revert();
    panel->selectionMatrix()->selectCellWithTag(QVExportGraphicsPanel::selectedGraphicsTag);
    panel->destinationMatrix()->selectCellWithTag(0);
    panel->saveUIState();
    for (auto _ : state)
        window.shown.controller->exportGraphicsPanelDidEnd(panel, 1, nullptr);
}
BENCHMARK(ExportSelectedGraphicsToThePasteboard)->Unit(benchmark::kMillisecond);

// A toolbar of many items (the twenty kinds over and over) set and shown in
// a drawn window: each item's view registers for and posts frame changes, so
// the time should grow in step with the items (500 to 4,000).
void ShowToolbarOfManyItems(benchmark::State& state) {
    useHeadlessDisplay();
    std::vector<std::string> kinds;
    for (Class* cls : QVWindowControllerToolbarDelegate::toolbarItemClasses())
        kinds.push_back(metaclassCast<QVToolbarItem>(cls)->defaultIdentifier());
    std::vector<std::string> identifiers;
    for (int64_t i = 0; i < state.range(0); ++i) identifiers.push_back(kinds[i % kinds.size()]);
    Ref<ZNRDocument> document = make<ZNRDocument>();
    for (auto _ : state) {
        ZNRDocumentWindowController* controller = ZNRDocumentMakeNewWindowController(document.get());
        Window* window = controller->window();
        window->setContentSize({1600, 800});
        window->toolbar()->setItemIdentifiers(identifiers);
        window->orderFront(nullptr);
        window->display();
        if (window->toolbar()->items().size() != identifiers.size())
            state.SkipWithError("the toolbar did not take every item");
        state.PauseTiming();
        window->close();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ShowToolbarOfManyItems)
    ->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Complexity();
// The long toolbar of the reliability round, once: about two minutes in the
// sanitizer build before the overflow menu was filled only as it opened.
BENCHMARK(ShowToolbarOfManyItems)
    ->Name("ShowToolbarOf100000Items")->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
