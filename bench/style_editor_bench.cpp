// The style editor, headless, each figure beside its reference in the same run:
// - switching between a stroke and a fill style (pane switch and redraw),
//   against redrawing the editor alone;
// - one move of the width slider (a new style, the delegate told, the
//   redraw), against the same redraw;
// - opening the dash pop-up after a cap change (every sample drawn), against
//   the engine drawing the same samples into images directly.
#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorStrokePane.h"

#include "QVKApplication/controls/KLTViewSelector.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Keeps what the editor hands it, as an inspector would before writing it back.
class BenchStyleDelegate : public ns::Object {
    NS_OBJECT(BenchStyleDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<BenchStyleDelegate>& b) {
        // The selector string is what ties the edit message to didEdit, whose C++ name differs. If
        // the message does not arrive here, last stays null, which the slider benchmark reports as
        // an error.
        b.method("styleEditorDidEditStyle:", &BenchStyleDelegate::didEdit);
    }
    // Holds a reference to the style, replacing the one from the edit before, so it outlives the
    // editor's move to another style.
    void didEdit(QVStyleEditor* editor) { last = ns::Ref<ZNRGraphicStyle>(editor->style()); }
    ns::Ref<ZNRGraphicStyle> last;

protected:
    BenchStyleDelegate() = default;
};

// Each benchmark makes its own window, editor and delegate, so the style or slider value left by
// one does not carry into the next.
struct EditorWindow {
    ns::Ref<ns::Window> window;
    ns::Ref<QVStyleEditor> editor = QVStyleEditor::styleEditor();
    ns::Ref<BenchStyleDelegate> delegate = ns::make<BenchStyleDelegate>();
    ns::Ref<ZNRGraphicLineStyle> stroke = ZNRGraphicLineStyle::strokeStyle();
    ns::Ref<ZNRGraphicFillStyle> fill = ZNRGraphicFillStyle::fillStyle();
    EditorWindow() {
        // Set before the application is asked for below; the final 1 replaces a value already in
        // the environment.
        setenv("QUIVERA_HEADLESS", "1", 1);
        ns::Application::sharedApplication();
        window = ns::Window::withContentRect(ns::MakeRect(100, 100, 260, 170), ns::TitledWindowMask);
        window->contentView()->addSubview(editor->editorView());
        editor->setDelegate(delegate.get());
        editor->setStyle(stroke.get());
        window->makeKeyAndOrderFront(nullptr);
        // The first display happens here, so the timed loops begin with a window that has already
        // been drawn.
        window->displayIfNeeded();
    }
    // Marks the editor's view as needing display, then has the application update its windows.
    // Without the mark, an unchanged editor would give the update nothing to draw.
    void redraw() {
        editor->editorView()->setNeedsDisplay(true);
        ns::Application::sharedApplication()->updateWindows();
    }
    QVStyleEditorStrokePane* strokePane() const { return editor->pane<QVStyleEditorStrokePane>(); }
};

// The cost to subtract from the switch and slider figures, since both of their loops end in the
// same redraw.
void BM_EditorRedrawAlone(benchmark::State& state) {
    EditorWindow w;
    for (auto _ : state) w.redraw();
}

void BM_StrokeFillSwitch(benchmark::State& state) {
    EditorWindow w;
    // The window starts with the stroke style, so the first iteration goes to the fill. Each
    // iteration is one switch, not a round trip.
    bool toFill = true;
    for (auto _ : state) {
        // The cast gives the two arms of the conditional a common type, as they point to different
        // style classes.
        w.editor->setStyle(toFill ? static_cast<ZNRGraphicStyle*>(w.fill.get()) : w.stroke.get());
        toFill = !toFill;
        w.redraw();
    }
}

void BM_WidthSliderMove(benchmark::State& state) {
    EditorWindow w;
    KLTLineWidthSlider* slider = w.strokePane()->strokeWidthSlider();
    double values[2] = {3.0, 7.5};
    int i = 0;
    for (auto _ : state) {
        // The index flips before use, giving 7.5, 3.0, 7.5 and so on, so each move changes the
        // width. The value has to be set before setLineWidth is called with the slider as its
        // sender.
        slider->setDoubleValue(values[i ^= 1]);
        w.strokePane()->setLineWidth(slider);
        w.redraw();
    }
    if (!w.delegate->last) state.SkipWithError("the delegate heard of no edit");
}

void BM_DashPopUpOpenAfterCapChange(benchmark::State& state) {
    EditorWindow w;
    // Both styles are made before the loop and differ from the window's stroke in their cap, so
    // alternating them makes each opening follow a cap change.
    ns::Ref<ZNRGraphicLineStyle> caps[2] = {ZNRGraphicLineStyle::strokeStyleWithStyleCap(w.stroke.get(), 1),
                                            ZNRGraphicLineStyle::strokeStyleWithStyleCap(w.stroke.get(), 2)};
    int i = 0;
    for (auto _ : state) {
        // The style change is kept out of the timing, leaving the work done when the pop-up is
        // about to open.
        state.PauseTiming();
        w.editor->setStyle(caps[i ^= 1].get());
        state.ResumeTiming();
        w.strokePane()->lineDashPopUpWillPopUp(nullptr);
    }
    if (!w.strokePane()->dashSamplesLoaded()) state.SkipWithError("the samples were not drawn");
}

void BM_EngineDrawsTheSameSamples(benchmark::State& state) {
    EditorWindow w;
    std::vector<ns::Ref<ZNRDash>> dashes = ZNRDash::dashPatterns();
    int cap = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Takes the caps 2, 1, 2 and so on, the same sequence as the pop-up benchmark, and pauses
        // the timer once per iteration as it does.
        cap = cap == 1 ? 2 : 1;
        state.ResumeTiming();
        for (const ns::Ref<ZNRDash>& dash : dashes) {
            // A new image for each dash, at the pane's own sample size, so the drawn area matches
            // the pop-up's.
            ns::Ref<ns::Image> image = ns::make<ns::Image>(QVStyleEditorStrokePane::dashSampleSize);
            // The colour is set after the focus is locked because it applies to the current
            // drawing context; the unlock below must match this lock.
            image->lockFocus();
            ns::Color::blackColor()->set();
            // The inset takes 2 units from the top and the bottom and none from the sides, so a
            // sample 16 high would be drawn in a band 12 high.
            dash->drawSampleInRect(ns::InsetRect(ns::Rect{{0, 0}, QVStyleEditorStrokePane::dashSampleSize}, 0, 2), cap,
                                   0);
            image->unlockFocus();
            benchmark::DoNotOptimize(image.get());
        }
    }
}

} // namespace

NS_DEFINE_CLASS(BenchStyleDelegate)

BENCHMARK(BM_EditorRedrawAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokeFillSwitch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidthSliderMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DashPopUpOpenAfterCapChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineDrawsTheSameSamples)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
