// A page of 10,000 graphics shown by an engine page view in a window, drawn
// into the window's own context headless. The event step's drawing after one
// graphic's setter (the graphic announces the change itself, as an
// inspector's or a script's edit does) beside the full-page redraw in the
// same run; and the setter's cost while no view shows the page (a merge
// binding records, a document opening) beside a graphic in no document.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Application.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"

#include <benchmark/benchmark.h>

using namespace ns;

namespace {

Ref<ZNRDocument> documentOfGraphics(int count) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    document->undoManager()->disableUndoRegistration();
    ZNRPage* page = document->selectedPage();
    page->setSize({2000, 2000});
    const char* classes[] = {"ZNRRectangle", "ZNROval"};
    for (int g = 0; g < count; ++g) {
        auto graphic = dynamicCast<ZNRGraphic>(Class::named(classes[g % 2])->createInstance());
        graphic->setBounds({{float(g % 100) * 20 + 2, float(g / 100) * 20 + 2}, {16, 14}});
        graphic->setStyles({dynamicCast<ZNRGraphicStyle>(ZNRGraphicFillStyle::classObject()->createInstance()),
                            dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance())});
        page->addGraphic(graphic.get());
    }
    return document;
}

struct ShownPage {
    Ref<ZNRDocument> document = documentOfGraphics(10000);
    Ref<Window> window;
    Ref<ZNRDocumentView> documentView;
    ZNRPageView* view = nullptr;

    ShownPage() {
        Application::sharedApplication();
        window = Window::withContentRect({{0, 0}, {1000, 1000}}, TitledWindowMask);
        window->orderFront(nullptr);
        documentView = ZNRDocumentView::documentViewWithDocument(document.get(), true);
        documentView->setViewScale(0.5f);
        window->contentView()->addSubview(documentView.get());
        view = documentView->pageViews().at(0).get();
        window->displayIfNeeded();
    }
    ZNRGraphic* middleGraphic() const { return document->selectedPage()->selectedLayer()->graphicAtIndex(5050); }
};

ShownPage& shownPage() {
    static ShownPage page;
    return page;
}

void BM_EventStepAfterOneSetter(benchmark::State& state) {
    ShownPage& s = shownPage();
    ZNRGraphic* graphic = s.middleGraphic();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        graphic->setBoundsSize({wide ? 30.0f : 16.0f, 14});
        s.window->displayIfNeeded();
    }
}
BENCHMARK(BM_EventStepAfterOneSetter)->Unit(benchmark::kMillisecond);

void BM_FullPageRedraw(benchmark::State& state) {
    ShownPage& s = shownPage();
    for (auto _ : state) {
        s.view->setNeedsDisplay(true);
        s.window->displayIfNeeded();
    }
}
BENCHMARK(BM_FullPageRedraw)->Unit(benchmark::kMillisecond);

// Arg 1: the graphic lies on a page of a document no view shows; arg 0: in no document.
void BM_SetterWithNoViewShowing(benchmark::State& state) {
    static Ref<ZNRDocument> unseen = documentOfGraphics(1);
    Ref<ZNRGraphic> alone = dynamicCast<ZNRGraphic>(Class::named("ZNRRectangle")->createInstance());
    ZNRGraphic* graphic = state.range(0) ? unseen->selectedPage()->selectedLayer()->graphicAtIndex(0) : alone.get();
    float x = 0;
    for (auto _ : state) {
        x = x > 1000 ? 0 : x + 1;
        graphic->setBounds({{x, 10}, {16, 14}});
    }
}
BENCHMARK(BM_SetterWithNoViewShowing)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
