// The blend editor, headless, each figure beside its reference in the same run:
// - one drag step over a blend of 10 stops (the nodes moved, a new blend, the
//   linear pane, the style editor, its delegate, the redraw), against the
//   editor's redraw alone;
// - drawing the editor (sample, track, chips), against the drawing kit
//   filling the same sample with the same blend on the same window: an
//   unchanged editor copies its kept picture, and a changed one (another
//   stop highlighted at each draw) draws every part into a new picture first.
#include "QuiveraUI/styles/blend-editor/KLTBlendEditor.h"
#include "QuiveraUI/styles/blend-editor/KLTSimpleBlend+Variants.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorLinearBlendPane.h"

#include "QVKApplication/controls/KLTViewSelector.h"
#include "QVKBasicApplication/KLTSimpleHorizontalLinearBlend.h"
#include "QuiveraEngine/styles/ZNRGraphicLinearBlendStyle.h"
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Keeps what the editor hands it, as an inspector would before writing it back.
class BenchBlendDelegate : public ns::Object {
    NS_OBJECT(BenchBlendDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<BenchBlendDelegate>& b) {
        b.method("styleEditorDidEditStyle:", &BenchBlendDelegate::didEdit);
    }
    void didEdit(QVStyleEditor* editor) { last = ns::Ref<ZNRGraphicStyle>(editor->style()); }
    ns::Ref<ZNRGraphicStyle> last;

protected:
    BenchBlendDelegate() = default;
};

ns::Ref<KLTSimpleBlend> tenStops() {
    std::vector<ns::Ref<ns::Object>> stops;
    for (int i = 0; i < 10; ++i) {
        stops.push_back(ns::Color::colorWithCalibratedHue(i / 10.0, 0.8, 0.9, 1.0));
        stops.push_back(ns::Number::withFloat(i / 9.0f));
    }
    auto blend = ns::dynamicCast<KLTSimpleBlend>(KLTSimpleHorizontalLinearBlend::classObject()->createInstance());
    blend->initWithAlternatingColorsAndPositions(ns::Array::with(stops).get());
    return blend;
}

struct BlendEditorWindow {
    ns::Ref<ns::Window> window;
    ns::Ref<QVStyleEditor> editor = QVStyleEditor::styleEditor();
    ns::Ref<BenchBlendDelegate> delegate = ns::make<BenchBlendDelegate>();
    KLTBlendEditor* blendEditor = nullptr;
    BlendEditorWindow() {
        setenv("QUIVERA_HEADLESS", "1", 1);
        ns::Application::sharedApplication();
        window = ns::Window::withContentRect(ns::MakeRect(100, 100, 260, 170), ns::TitledWindowMask);
        window->contentView()->addSubview(editor->editorView());
        editor->setDelegate(delegate.get());
        editor->setStyle(ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleBlend(nullptr, tenStops().get()).get());
        blendEditor = editor->pane<QVStyleEditorLinearBlendPane>()->blendEditor();
        window->makeKeyAndOrderFront(nullptr);
        window->displayIfNeeded();
    }
    void redraw() {
        blendEditor->setNeedsDisplay(true);
        ns::Application::sharedApplication()->updateWindows();
    }
};

void BM_BlendEditorRedrawAlone(benchmark::State& state) {
    BlendEditorWindow w;
    for (auto _ : state) w.redraw();
}

void BM_BlendDragStepOverTenStops(benchmark::State& state) {
    BlendEditorWindow w;
    // One node set for the whole drag, as a press makes it; each step moves stop 4.
    std::vector<ns::Ref<KLTBlendNode>> nodes = KLTBlendNodesOfBlend(w.blendEditor->blend());
    nodes[4]->setIsSelected(true);
    const float places[2] = {0.40f, 0.47f};
    int i = 0;
    for (auto _ : state) {
        nodes[4]->setPositionValue(places[i ^= 1]);
        w.blendEditor->setBlendNodesAndResort(nodes, true);
        w.redraw();
    }
    if (!w.delegate->last) state.SkipWithError("the delegate heard of no edit");
}

void BM_BlendEditorDraw(benchmark::State& state) {
    BlendEditorWindow w;
    KLTBlendEditor* editor = w.blendEditor;
    for (auto _ : state) {
        editor->lockFocus();
        editor->drawRect(editor->bounds());
        editor->unlockFocus();
    }
}

void BM_BlendEditorDrawAfterAChange(benchmark::State& state) {
    BlendEditorWindow w;
    KLTBlendEditor* editor = w.blendEditor;
    unsigned highlight = 3;
    for (auto _ : state) {
        editor->setHighlightChipUpdateColorPanel(highlight ^= 7, false);
        editor->lockFocus();
        editor->drawRect(editor->bounds());
        editor->unlockFocus();
    }
}

void BM_KitFillsTheSample(benchmark::State& state) {
    BlendEditorWindow w;
    KLTBlendEditor* editor = w.blendEditor;
    ns::Rect sample = editor->sampleRectForBounds(editor->bounds());
    ns::Ref<KLTSimpleBlend> blend = ns::Ref<KLTSimpleBlend>(editor->blend());
    for (auto _ : state) {
        editor->lockFocus();
        blend->drawInRect(sample, nullptr);
        editor->unlockFocus();
    }
}

} // namespace

NS_DEFINE_CLASS(BenchBlendDelegate)

BENCHMARK(BM_BlendEditorRedrawAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendDragStepOverTenStops)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendEditorDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendEditorDrawAfterAChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitFillsTheSample)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
