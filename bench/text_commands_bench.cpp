// The page editor's text menu and text commands on large selections.
// Validating a 40-item text menu with 5,000 selected graphics, in one turn
// of the run loop (the selection questions answered once and kept), beside
// the same validation with nothing kept (every item walks the selection);
// and a text command on 1,000 selected text graphics through the page
// editor beside the bare engine call, so the difference is the command's
// own cost.
#include "QuiveraUI/documents/commands/Object+KLTUserInterfaceValidationState.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Application.h"
#include "appkit/AttributedString.h"
#include "appkit/MenuItem.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"

#include <benchmark/benchmark.h>

using namespace ns;

namespace {

// The items of a text menu: alignment, kerning, ligatures, underline,
// strikethrough, baseline, position and shaping, 40 in all.
const char* const textMenuActions[] = {
    "alignLeft:", "alignCenter:", "alignRight:", "alignJustified:", "alignNatural:", "turnOffKerning:",
    "tightenKerning:", "loosenKerning:", "useStandardKerning:", "turnOffLigatures:", "useStandardLigatures:",
    "useAllLigatures:", "unscript:", "superscript:", "subscript:", "raiseBaseline:", "lowerBaseline:",
    "turnOffUnderline:", "underlineAll:", "underlineWords:", "doubleUnderlineAll:", "doubleUnderlineWords:",
    "turnOffStrikethrough:", "strikethroughAll:", "doubleStrikethroughAll:", "strikethroughWords:",
    "doubleStrikethroughWords:", "strikeoutAll:", "strikeoutWords:", "setTextPositionTop:",
    "setTextPositionCenter:", "setTextPositionBottom:", "editText:", "copyFont:", "pasteFont:", "copyRuler:",
    "pasteRuler:", "bringToFront:", "sendToBack:", "rotate:"};
static_assert(std::size(textMenuActions) == 40);

struct TextScene {
    Ref<ZNRDocument> document;
    Ref<Window> window;
    Ref<ZNRDocumentView> documentView;
    ZNRPageEditorView* view = nullptr;
    ZNRPage* page = nullptr;
    std::vector<Ref<MenuItem>> items;

    TextScene(int count, bool withText) {
        Application::sharedApplication();
        ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
        document = make<ZNRDocument>();
        document->undoManager()->disableUndoRegistration();
        page = document->selectedPage();
        page->setSize({2000, 2000});
        Ref<AttributedString> text = AttributedString::with("Text");
        for (int g = 0; g < count; ++g) {
            auto graphic = make<ZNRRectangle>();
            graphic->setBounds({{float(g % 70) * 28 + 4, float(g / 70) * 27 + 4}, {20, 18}});
            graphic->setStyles({ZNRGraphicFillStyle::fillStyle()});
            if (withText) graphic->setAttributedString(text.get());
            page->addGraphic(graphic.get());
        }
        // One graphic more than the selection, so the ordering items walk it too.
        page->addGraphic(make<ZNRRectangle>().get());
        window = Window::withContentRect({{0, 0}, {1000, 1000}}, TitledWindowMask);
        documentView = ZNRDocumentView::documentViewWithDocument(document.get(), true);
        window->contentView()->addSubview(documentView.get());
        view = dynamicCast<ZNRPageEditorView>(documentView->pageViews().at(0).get());
        const ZNRGraphicList& all = page->selectedLayer()->graphics();
        page->setSelectedGraphics(ZNRGraphicList(all.begin(), all.begin() + count));
        for (const char* action : textMenuActions) {
            items.push_back(MenuItem::itemWithTitle(action));
            items.back()->setAction(SEL(action));
        }
    }
};

// Plain rectangles: no graphic answers the text question, so each walk
// goes through the whole selection.
TextScene& validationScene() {
    static TextScene scene(5000, false);
    return scene;
}

TextScene& commandScene() {
    static TextScene scene(1000, true);
    return scene;
}

void validateMenu(TextScene& s, bool keepAnswers) {
    static const SEL validate("validateMenuItem:");
    // Each menu opening is a turn of its own.
    KLTDiscardUserInterfaceValidationState(s.view);
    for (const auto& item : s.items) {
        if (!keepAnswers) KLTDiscardUserInterfaceValidationState(s.view);
        benchmark::DoNotOptimize(s.view->performSelector(validate, item.get()));
    }
}

void BM_TextMenuValidationCached(benchmark::State& state) {
    TextScene& s = validationScene();
    for (auto _ : state) validateMenu(s, true);
}
BENCHMARK(BM_TextMenuValidationCached)->Unit(benchmark::kMillisecond);

void BM_TextMenuValidationUncached(benchmark::State& state) {
    TextScene& s = validationScene();
    for (auto _ : state) validateMenu(s, false);
}
BENCHMARK(BM_TextMenuValidationUncached)->Unit(benchmark::kMillisecond);

// Alternating two alignments, so every call changes every text.
void BM_AlignThroughPageEditor(benchmark::State& state) {
    TextScene& s = commandScene();
    s.view->performSelector("alignCenter:", nullptr);
    auto* first = dynamicCast<ZNRRectangle>(s.page->selectedGraphics().front().get());
    if (s.page->numberOfSelectedGraphics() != 1000 || !first || first->textAlignment() != 2)
        state.SkipWithError("the command did not reach the selected texts");
    bool centre = false;
    for (auto _ : state) {
        s.view->performSelector((centre = !centre) ? "alignCenter:" : "alignLeft:", nullptr);
    }
}
BENCHMARK(BM_AlignThroughPageEditor)->Unit(benchmark::kMillisecond);

void BM_AlignEngineOnly(benchmark::State& state) {
    TextScene& s = commandScene();
    bool centre = false;
    for (auto _ : state) {
        s.page->performSelector((centre = !centre) ? "alignCenter" : "alignLeft");
    }
}
BENCHMARK(BM_AlignEngineOnly)->Unit(benchmark::kMillisecond);

void BM_UnderlineThroughPageEditor(benchmark::State& state) {
    TextScene& s = commandScene();
    Ref<MenuItem> item = MenuItem::itemWithTitle("Underline");
    for (auto _ : state) {
        item->setState(item->state() == OnState ? OffState : OnState);
        s.view->performSelector("underline:", item.get());
    }
}
BENCHMARK(BM_UnderlineThroughPageEditor)->Unit(benchmark::kMillisecond);

void BM_UnderlineEngineOnly(benchmark::State& state) {
    TextScene& s = commandScene();
    bool on = false;
    for (auto _ : state) {
        s.page->performSelector((on = !on) ? "turnOffUnderline" : "underline");
    }
}
BENCHMARK(BM_UnderlineEngineOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
