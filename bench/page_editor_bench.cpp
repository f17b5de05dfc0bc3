// The page editor on a page of 5,000 graphics, drawn into the window's own
// context headless. Repainting after one graphic changed (its rectangle grown
// by the handle margin) beside the full-page redraw; and align, distribute
// and group of 1,000 selected graphics through the page editor's command
// beside the bare engine call, so the difference is the command's own cost.
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Application.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"

#include <benchmark/benchmark.h>

using namespace ns;

namespace {

struct Scene {
    Ref<ZNRDocument> document;
    Ref<Window> window;
    Ref<ZNRDocumentView> documentView;
    ZNRPageEditorView* view = nullptr;
    ZNRPage* page = nullptr;

    explicit Scene(int count) {
        Application::sharedApplication();
        ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
        document = make<ZNRDocument>();
        document->undoManager()->disableUndoRegistration();
        page = document->selectedPage();
        page->setSize({2000, 2000});
        const char* classes[] = {"ZNRRectangle", "ZNROval"};
        for (int g = 0; g < count; ++g) {
            auto graphic = dynamicCast<ZNRGraphic>(Class::named(classes[g % 2])->createInstance());
            graphic->setBounds({{float(g % 70) * 28 + 4, float(g / 70) * 27 + 4}, {20, 18}});
            graphic->setStyles(
                {dynamicCast<ZNRGraphicStyle>(ZNRGraphicFillStyle::classObject()->createInstance()),
                 dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance())});
            page->addGraphic(graphic.get());
        }
        window = Window::withContentRect({{0, 0}, {1000, 1000}}, TitledWindowMask);
        window->orderFront(nullptr);
        documentView = ZNRDocumentView::documentViewWithDocument(document.get(), true);
        documentView->setViewScale(0.5f);
        window->contentView()->addSubview(documentView.get());
        view = dynamicCast<ZNRPageEditorView>(documentView->pageViews().at(0).get());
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
