// The page editor on a page of 5,000 graphics, drawn into the window's own
// context headless. Repainting after one graphic changed (its rectangle grown
// by the handle margin) beside the full-page redraw, and the full-page redraw
// beside bare cairo filling and stroking the same paths in the same colours
// on an image of the window's size (the floor of any drawing of them: the
// graphics the window shows, at its scale); and align, distribute
// and group of 1,000 selected graphics through the page editor's command
// beside the bare engine call, so the difference is the command's own cost.

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Application.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"

#include "PageEditorScene.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <vector>

using namespace ns;

namespace {

struct Scene : PageEditorScene {

    explicit Scene(int count) {
        makeDocument();
        const char* classes[] = {"ZNRRectangle", "ZNROval"};
        for (int g = 0; g < count; ++g) {
            auto graphic = dynamicCast<ZNRGraphic>(Class::named(classes[g % 2])->createInstance());
            graphic->setBounds({{float(g % 70) * 28 + 4, float(g / 70) * 27 + 4}, {20, 18}});
            graphic->setStyles(
                {dynamicCast<ZNRGraphicStyle>(ZNRGraphicFillStyle::classObject()->createInstance()),
                 dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance())});
            page->addGraphic(graphic.get());
        }
        show();
        window->displayIfNeeded();
    }
    void selectFirst(int count) {
        const ZNRGraphicList& all = page->selectedLayer()->graphics();
        page->setSelectedGraphics(ZNRGraphicList(all.begin(), all.begin() + count));
    }
};

Scene& page5000() {
    static Scene scene(5000);
    return scene;
}

void BM_RepaintAfterOneGraphicChanged(benchmark::State& state) {
    Scene& s = page5000();
    ZNRGraphic* graphic = s.page->selectedLayer()->graphicAtIndex(2500);
    for (auto _ : state) {
        s.view->pageDidUpdateRect(graphic->frame());
        s.window->displayIfNeeded();
    }
}
BENCHMARK(BM_RepaintAfterOneGraphicChanged)->Unit(benchmark::kMillisecond);

void BM_FullPageRedraw(benchmark::State& state) {
    Scene& s = page5000();
    for (auto _ : state) {
        s.view->setNeedsDisplay(true);
        s.window->displayIfNeeded();
    }
}
BENCHMARK(BM_FullPageRedraw)->Unit(benchmark::kMillisecond);

// The reference: each graphic's fill and hairline stroke straight through
// cairo, on a white image of the window's size at the view's scale, with no
// layer, style or graphics state of the application between.
void BM_BareCairoFullPage(benchmark::State& state) {
    Scene& s = page5000();
    struct Shape {
        const BezierPath* path;
        RGBA fill, stroke;
    };
    // The graphics the redraw draws: those in the window's part of the page.
    const Rect shown = s.view->visibleRect();
    std::vector<Shape> shapes;
    for (const auto& graphic : s.view->graphicsToDrawInRect(shown)) {
        const auto& styles = graphic->styles();
        shapes.push_back({graphic->bezierPath(), styles.at(0)->ink()->rgba(), styles.at(1)->ink()->rgba()});
    }
    const float scale = s.documentView->viewScale();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1000, 1000);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        cairo_identity_matrix(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -MinX(shown), -MinY(shown));
        cairo_set_line_width(cr, 1 / scale);
        // Fills flatten curves at cairo's own tolerance, strokes at the path's flatness.
        for (const Shape& shape : shapes) {
            cairo_new_path(cr);
            shape.path->appendToCairo(cr);
            cairo_set_tolerance(cr, 0.1);
            cairo_set_source_rgba(cr, shape.fill.red, shape.fill.green, shape.fill.blue, shape.fill.alpha);
            cairo_fill_preserve(cr);
            cairo_set_tolerance(cr, BezierPath::defaultFlatness());
            cairo_set_source_rgba(cr, shape.stroke.red, shape.stroke.green, shape.stroke.blue, shape.stroke.alpha);
            cairo_stroke(cr);
        }
        cairo_surface_flush(surface);
    }
    state.counters["graphics"] = double(shapes.size());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_BareCairoFullPage)->Unit(benchmark::kMillisecond);

// The page editor's command (true) or the layer's operation alone (false).
template <void (ZNRPageEditorView::*Command)(Object*), void (ZNRLayer::*Operation)(const ZNRGraphicList&)>
void alignment(benchmark::State& state) {
    Scene& s = page5000();
    s.selectFirst(1000);
    for (auto _ : state) {
        if (state.range(0))
            (s.view->*Command)(nullptr);
        else
            (s.page->selectedLayer()->*Operation)(ZNRGraphicList(s.page->selectedGraphics()));
    }
    s.page->deselectAllGraphics();
}

void BM_AlignLeft(benchmark::State& state) {
    alignment<&ZNRPageEditorView::alignSelectionLeftInColumn, &ZNRLayer::alignGraphicsLeftInColumn>(state);
}
BENCHMARK(BM_AlignLeft)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DistributeWidths(benchmark::State& state) {
    alignment<&ZNRPageEditorView::distributeSelectionWidths, &ZNRLayer::distributeGraphicsWidths>(state);
}
BENCHMARK(BM_DistributeWidths)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Grouping 1,000 graphics through the page editor's command (range(0) 1) or
// the page's operation alone, with undo recorded as in the program
// (range(1) 1) or not.
void BM_Group(benchmark::State& state) {
    Scene& s = page5000();
    UndoManager* undo = s.document->undoManager();
    const bool recorded = state.range(1) != 0;
    undo->setGroupsByEvent(false);
    for (auto _ : state) {
        state.PauseTiming();
        s.selectFirst(1000);
        ZNRGraphicList selection = s.page->selectedGraphics();
        if (recorded) {
            undo->enableUndoRegistration();
            undo->beginUndoGrouping();
        }
        state.ResumeTiming();
        if (state.range(0))
            s.view->group(nullptr);
        else
            s.page->setSelectedGraphic(s.page->groupGraphics(selection).get());
        state.PauseTiming();
        if (recorded) {
            undo->endUndoGrouping();
            undo->removeAllActions();
            undo->disableUndoRegistration();
        }
        s.page->ungroupSelection();
        state.ResumeTiming();
    }
    s.page->deselectAllGraphics();
}
BENCHMARK(BM_Group)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

// Undoing the grouping of 1,000 graphics: each back in its layer at its place.
void BM_UndoGroup(benchmark::State& state) {
    Scene& s = page5000();
    UndoManager* undo = s.document->undoManager();
    undo->setGroupsByEvent(false);
    for (auto _ : state) {
        state.PauseTiming();
        s.selectFirst(1000);
        undo->enableUndoRegistration();
        undo->beginUndoGrouping();
        s.page->groupGraphics(s.page->selectedGraphics());
        undo->endUndoGrouping();
        state.ResumeTiming();
        undo->undo();
        state.PauseTiming();
        undo->removeAllActions();
        undo->disableUndoRegistration();
        state.ResumeTiming();
    }
    s.page->deselectAllGraphics();
}
BENCHMARK(BM_UndoGroup)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
