// Starting to edit a text box on the headless display: from the double-click
// through the document window to the window drawn with the text in the
// in-place editor, for a box 300 points wide that grows with its text,
// holding one paragraph of 1 KB beside one of 100 KB in the same run.
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/window/ZNRDocument+UIWindowController.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Application.h"
#include "appkit/AttributedString.h"
#include "appkit/Event.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "appkit/display/HeadlessDisplay.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace ns;

namespace {

void useLongTextHeadlessDisplay() {
    static bool installed = [] {
        DisplayBackend::install(std::make_unique<HeadlessDisplay>());
        Application::sharedApplication();
        ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
        return true;
    }();
    (void)installed;
}

std::string proseOfLength(std::size_t length) {
    static const char* const sentences[] = {
        "The river ran past the old mill where the miller kept his accounts in a green ledger. ",
        "Every morning the baker brought bread to the square, and the children counted the loaves. ",
        "A letter from the harbour told of ships delayed by the long storms of the winter months. ",
    };
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i) text += sentences[i % 3];
    return text;
}

void DoubleClickToTheTextDrawnInTheEditor(benchmark::State& state) {
    useLongTextHeadlessDisplay();
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRDocumentWindowController* controller = ZNRDocumentMakeNewWindowController(document.get());
    Window* window = controller->window();
    window->setContentSize({800, 1000});
    controller->setDocumentZoomTo(1.0f);
    ZNRPageView* view = controller->selectedPageView();
    Ref<ZNRPlainRectangle> box = make<ZNRPlainRectangle>();
    box->setBounds({{100, 300}, {300, 400}});
    box->setAutosizeToText(true);
    auto* meta = metaclassCast<ZNRGraphic>(box->isa());
    box->setAttributedString(
        AttributedString::with(proseOfLength(static_cast<std::size_t>(state.range(0)) * 1024),
                               meta->defaultTextAttributes().get())
            .get());
    document->firstPage()->addGraphic(box.get());
    window->makeKeyAndOrderFront(nullptr);
    window->makeFirstResponder(view);
    view->setSelectedGraphic(box.get());
    window->display();
    // Near the box's top, where the page shows its first lines.
    const Point inWindow = view->convertPointToView({200, 680}, nullptr);

    for (auto _ : state) {
        // The release is waiting when the press comes, as the editor follows
        // the press until it.
        Ref<Event> release = Event::mouseEvent(EventType::LeftMouseUp, inWindow, 0, window, 2);
        Application::sharedApplication()->postEvent(release.get(), true);
        Ref<Event> press = Event::mouseEvent(EventType::LeftMouseDown, inWindow, 0, window, 2);
        window->sendEvent(press.get());
        window->displayIfNeeded();
        state.PauseTiming();
        if (!document->editingGraphic()) {
            state.SkipWithError("the double-click did not start editing");
            break;
        }
        window->makeFirstResponder(view);
        view->setSelectedGraphic(box.get());
        window->displayIfNeeded();
        state.ResumeTiming();
    }
    state.counters["characters"] = static_cast<double>(box->attributedString()->length());
    window->close();
    document->close();
}
BENCHMARK(DoubleClickToTheTextDrawnInTheEditor)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
