// The document window, each figure beside its reference in the same run, on
// the headless display (each window draws into an image of its size):
// opening a package of 200 pages and 10,000 graphics to a drawn window
// against the engine's own open of it; one zoom step with the redraw of a
// 1600 x 1000 window against the same window redrawing that area at the
// same zoom, on a page of 10,000 graphics; a scroll step at 400 % with
// its redraw against the same window redrawn whole at the same places;
// the redisplay of a scroller numbering 10,000 pages against the platform's
// plain scroller of the same size; a keystroke to redrawn text in the field
// editor holding 5,000 characters with 200 merge tokens against a plain text
// view holding the same text; a burst of 20 queued Option-wheel turns over a
// page of 10,000 graphics against a single turn; a live-resize step with its
// redraw against redrawing the same window unresized; a document of 1,250 to
// 20,000 empty pages shown, each doubling beside the one before.
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/window/QVDocumentScroller.h"
#include "QuiveraUI/documents/window/ZNRDocument+UIWindowController.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextEditView.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "appkit/Application.h"
#include "appkit/AttributedString.h"
#include "appkit/ClipView.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/EventQueue.h"
#include "appkit/TextStorage.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "appkit/display/HeadlessDisplay.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include "CrowdedPage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace ns;

namespace {

constexpr int pages = 200;
constexpr int graphicsPerPage = 50;

void useHeadlessDisplay() {
    static bool installed = [] {
        DisplayBackend::install(std::make_unique<HeadlessDisplay>());
        Application::sharedApplication();
        return true;
    }();
    (void)installed;
}

// The document of the engine's own benchmark: rectangles, ovals and plain
// rectangles with a fill and a line each.
Ref<ZNRDocument> bigDocument(int pageCount, int perPage) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    document->undoManager()->disableUndoRegistration();
    const char* classes[] = {"ZNRRectangle", "ZNROval", "ZNRPlainRectangle"};
    for (int p = 0; p < pageCount; ++p) {
        ZNRPage* page = p == 0 ? document->firstPage() : document->addPage();
        for (int g = 0; g < perPage; ++g) {
            auto graphic = dynamicCast<ZNRGraphic>(Class::named(classes[g % 3])->createInstance());
            graphic->setBounds({{float(g % 10) * 50, float(g / 10) * 60}, {40, 30 + float(g % 7)}});
            graphic->setStyles(
                {ZNRGraphicFillStyle::fillStyleWithColor(
                     Color::colorWithCalibratedHue(0.1 * (g % 10), 0.5, 0.9, 1).get()),
                 dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance())});
            page->addGraphic(graphic.get());
        }
    }
    document->undoManager()->enableUndoRegistration();
    return document;
}

const std::string& bigPackage() {
    static std::string path = [] {
        std::string made = path::appendingComponent(temporaryDirectory(), "bench-document-window.qvdoc");
        std::string error;
        ZNRDocumentPackage::write(bigDocument(pages, graphicsPerPage).get(), made, &error);
        return made;
    }();
    return path;
}

Ref<ZNRDocument> readBigPackage(benchmark::State& state) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    std::string error;
    if (!ZNRDocumentPackage::read(document.get(), bigPackage(), &error)) state.SkipWithError(error.c_str());
    return document;
}

// A drawn window of the document at 100 %, its content `size`.
ZNRDocumentWindowController* windowFor(ZNRDocument* document, Size size) {
    ZNRDocumentWindowController* controller = ZNRDocumentMakeNewWindowController(document);
    Window* window = controller->window();
    window->setContentSize(size);
    controller->setDocumentZoomTo(1.0f);
    window->display();
    return controller;
}

void OpenDocumentEngineOnly(benchmark::State& state) {
    useHeadlessDisplay();
    bigPackage();
    for (auto _ : state)
        benchmark::DoNotOptimize(readBigPackage(state).get());
}
BENCHMARK(OpenDocumentEngineOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenDocumentToADrawnWindow(benchmark::State& state) {
    useHeadlessDisplay();
    bigPackage();
    for (auto _ : state) {
        Ref<ZNRDocument> document = readBigPackage(state);
        ZNRDocumentWindowController* controller = windowFor(document.get(), {800, 1000});
        benchmark::DoNotOptimize(controller);
        state.PauseTiming();
        controller->window()->close();
        document->close();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenDocumentToADrawnWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

struct ZoomWindow {
    Ref<ZNRDocument> document = crowdedPageDocument(10000);
    ZNRDocumentWindowController* controller = windowFor(document.get(), {1600, 1000});
    ~ZoomWindow() {
        controller->window()->close();
        document->close();
    }
};

// The reference: the same window drawing the same area at the zooms the
// steps go through, the zoom itself untimed.
void RedrawWindowAtTheSameZooms(benchmark::State& state) {
    useHeadlessDisplay();
    ZoomWindow w;
    View* content = w.controller->window()->contentView();
    bool in = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (in)
            w.controller->zoomIn();
        else
            w.controller->zoomOut();
        in = !in;
        w.controller->window()->displayIfNeeded();
        content->setNeedsDisplay(true);
        state.ResumeTiming();
        w.controller->window()->displayIfNeeded();
    }
}
BENCHMARK(RedrawWindowAtTheSameZooms)->Unit(benchmark::kMillisecond);

// The step shows the scaled pixels first; the exact drawing that follows
// once the steps pause is timed with it.
void ZoomStepWithRedraw(benchmark::State& state) {
    useHeadlessDisplay();
    ZoomWindow w;
    ClipView* clip = w.controller->scrollView()->contentView();
    bool in = true;
    for (auto _ : state) {
        if (in)
            w.controller->zoomIn();
        else
            w.controller->zoomOut();
        in = !in;
        w.controller->window()->displayIfNeeded();
        clip->drawExactly();
        w.controller->window()->displayIfNeeded();
    }
}
BENCHMARK(ZoomStepWithRedraw)->Unit(benchmark::kMillisecond);

// ---- Scrolling ------------------------------------------------------------------

// The crowded page at 400 % in a window of 800 x 1000: a step of 40 points
// one way, then back.
struct ScrollWindow {
    Ref<ZNRDocument> document = crowdedPageDocument(10000);
    ZNRDocumentWindowController* controller = windowFor(document.get(), {800, 1000});
    ClipView* clip = controller->scrollView()->contentView();
    Point top;
    ScrollWindow() {
        controller->setDocumentZoomTo(4.0f);
        controller->window()->displayIfNeeded();
        // Half way down the document, so that both steps move.
        const Rect doc = clip->documentRect();
        top = {clip->bounds().origin.x, MinY(doc) + (doc.size.height - clip->bounds().size.height) / 2};
        clip->scrollToPoint(top);
        controller->window()->displayIfNeeded();
    }
    void scrollTo(bool down) {
        Point to = top;
        if (down) to.y += 40;
        clip->scrollToPoint(to);
    }
    ~ScrollWindow() {
        controller->window()->close();
        document->close();
    }
};

// The reference: the whole window drawn again at the places the steps go
// to, the scroll itself and what it draws untimed.
void RedrawWindowAtTheSameScrolls(benchmark::State& state) {
    useHeadlessDisplay();
    ScrollWindow w;
    View* content = w.controller->window()->contentView();
    bool down = true;
    for (auto _ : state) {
        state.PauseTiming();
        w.scrollTo(down);
        down = !down;
        w.controller->window()->displayIfNeeded();
        content->setNeedsDisplay(true);
        state.ResumeTiming();
        w.controller->window()->displayIfNeeded();
    }
}
BENCHMARK(RedrawWindowAtTheSameScrolls)->Unit(benchmark::kMillisecond);

void ScrollStepWithRedrawOn10000Graphics(benchmark::State& state) {
    useHeadlessDisplay();
    ScrollWindow w;
    bool down = true;
    for (auto _ : state) {
        w.scrollTo(down);
        down = !down;
        w.controller->window()->displayIfNeeded();
    }
    state.counters["y"] = w.clip->bounds().origin.y - w.top.y;
}
BENCHMARK(ScrollStepWithRedrawOn10000Graphics)->Unit(benchmark::kMillisecond);

struct ScrollerWindow {
    Ref<ZNRDocument> document = bigDocument(10000, 0);
    ZNRDocumentWindowController* controller = windowFor(document.get(), {800, 1000});
    ~ScrollerWindow() {
        controller->window()->close();
        document->close();
    }
};

template <bool numbered> void RedisplayScroller(benchmark::State& state) {
    useHeadlessDisplay();
    ScrollerWindow w;
    Scroller* scroller = w.controller->scrollView()->verticalScroller();
    if (!numbered) {
        Ref<Scroller> plain = make<Scroller>(scroller->frame());
        w.controller->scrollView()->setVerticalScroller(plain.get());
        w.controller->scrollView()->reflectScrolledClipView(w.controller->scrollView()->contentView());
        scroller = plain.get();
    }
    w.controller->window()->display();
    for (auto _ : state) {
        scroller->setNeedsDisplay(true);
        w.controller->window()->displayIfNeeded();
    }
}
void RedisplayPlainScroller(benchmark::State& state) {
    RedisplayScroller<false>(state);
}
void RedisplayScrollerNumbering10000Pages(benchmark::State& state) {
    RedisplayScroller<true>(state);
}
BENCHMARK(RedisplayPlainScroller)->Unit(benchmark::kMicrosecond);
BENCHMARK(RedisplayScrollerNumbering10000Pages)->Unit(benchmark::kMicrosecond);

// ---- Typing in the field editor ----------------------------------------------

constexpr int tokenCount = 200;
constexpr std::size_t textLength = 5000;

// 5,000 characters: 200 runs of prose each followed by a merge token, or the
// same characters without the tokens for the plain text view.
Ref<AttributedString> fieldEditorText(bool withTokens) {
    Ref<MutableAttributedString> text = MutableAttributedString::with("");
    const std::string run = "<<" + ZNRMergeToken::displayNameForKey("name") + ">>";
    const std::string words = "Dear reader, thanks to our ";
    const std::string prose = words.substr(0, textLength / tokenCount - run.size());
    for (int t = 0; t < tokenCount; ++t) {
        text->appendAttributedString(AttributedString::with(prose).get());
        Ref<MutableDictionary> attributes = make<MutableDictionary>();
        if (withTokens)
            ZNRMergeToken::mergeToken("Person", "name", ZNRValueClassNameString)
                ->addAttributesForMergeToken(attributes.get());
        text->appendAttributedString(AttributedString::with(run, attributes.get()).get());
    }
    while (text->length() < textLength)
        text->appendAttributedString(AttributedString::with(".").get());
    return text;
}

struct TypingWindow {
    Ref<Window> window = Window::withContentRect({{0, 0}, {600, 900}}, TitledWindowMask);
    Ref<TextView> text;
    explicit TypingWindow(bool fieldEditor) {
        Rect frame{{0, 0}, {600, 900}};
        if (fieldEditor) {
            Ref<ZNRMergeTokenTextEditView> editor = ZNRMergeTokenTextEditView::withFrame(frame);
            editor->standardConfiguration();
            text = Ref<TextView>(editor.get());
        } else {
            text = make<TextView>(frame);
        }
        text->setEditable(true);
        text->textStorage()->setAttributedString(fieldEditorText(fieldEditor).get());
        window->contentView()->addSubview(text.get());
        window->makeKeyAndOrderFront(nullptr);
        window->makeFirstResponder(text.get());
        // Inside prose, away from the tokens.
        text->setSelectedRange({static_cast<unsigned>(textLength / 2 + 5), 0});
        window->display();
    }
    ~TypingWindow() { window->close(); }
};

// A letter typed and taken back in turn, so the text keeps its length; each
// keystroke goes through the window to the first responder and is drawn.
void typeIn(benchmark::State& state, bool fieldEditor) {
    useHeadlessDisplay();
    TypingWindow w(fieldEditor);
    bool type = true;
    for (auto _ : state) {
        Ref<Event> key = type ? Event::keyEvent(U'x', 0, w.window.get()) : Event::keyEvent(0x7F, 0, w.window.get());
        type = !type;
        w.window->sendEvent(key.get());
        w.window->displayIfNeeded();
    }
    state.counters["length"] = static_cast<double>(w.text->textStorage()->length());
}
void KeystrokeInPlainTextView(benchmark::State& state) {
    typeIn(state, false);
}
void KeystrokeInFieldEditorWith200Tokens(benchmark::State& state) {
    typeIn(state, true);
}
BENCHMARK(KeystrokeInPlainTextView)->Unit(benchmark::kMillisecond);
BENCHMARK(KeystrokeInFieldEditorWith200Tokens)->Unit(benchmark::kMillisecond);

// ---- Option and the wheel ------------------------------------------------------

struct CrowdedPageWindow {
    Ref<ZNRDocument> document = bigDocument(1, 10000);
    ZNRDocumentWindowController* controller = windowFor(document.get(), {800, 1000});
    ~CrowdedPageWindow() {
        controller->window()->close();
        document->close();
    }
};

// `turns` Option-wheel events queued at once over the page, then handed to the
// window: out by the whole burst, then back in, so the zoom keeps to one range.
void optionWheel(benchmark::State& state, int turns) {
    useHeadlessDisplay();
    CrowdedPageWindow w;
    Window* window = w.controller->window();
    Application* app = Application::sharedApplication();
    Point over{400, 500};
    bool out = true;
    for (auto _ : state) {
        // Out by 20 % of the zoom, then back: 0.8 and 1.25 undo each other.
        float total = out ? -0.2f / 0.025f : 0.25f / 0.025f;
        out = !out;
        for (int t = 0; t < turns; ++t)
            app->postEvent(Event::scrollWheelEvent(over, 0, total / turns, AlternateKeyMask, window).get(), false);
        Ref<Event> first = app->nextEventMatchingMask(ScrollWheelMask, 0, NSDefaultRunLoopMode, true);
        window->sendEvent(first.get());
        window->displayIfNeeded();
    }
    state.counters["zoom"] = w.controller->documentZoom();
    state.counters["left"] = static_cast<double>(app->eventQueue().count());
}
void OptionWheelSingleTurnOn10000Graphics(benchmark::State& state) {
    optionWheel(state, 1);
}
void OptionWheelBurstOf20On10000Graphics(benchmark::State& state) {
    optionWheel(state, 20);
}
BENCHMARK(OptionWheelSingleTurnOn10000Graphics)->Unit(benchmark::kMillisecond);
BENCHMARK(OptionWheelBurstOf20On10000Graphics)->Unit(benchmark::kMillisecond);

// ---- Live resizing ---------------------------------------------------------------

struct ResizeWindow {
    Ref<ZNRDocument> document = bigDocument(4, graphicsPerPage);
    ZNRDocumentWindowController* controller = windowFor(document.get(), {800, 1000});
    ~ResizeWindow() {
        controller->window()->close();
        document->close();
    }
};

// The reference: the whole window drawn again at its size.
void RedrawWindowUnresized(benchmark::State& state) {
    useHeadlessDisplay();
    ResizeWindow w;
    Window* window = w.controller->window();
    for (auto _ : state) {
        window->contentView()->setNeedsDisplay(true);
        window->displayIfNeeded();
    }
}
BENCHMARK(RedrawWindowUnresized)->Unit(benchmark::kMillisecond);

// One step of the user dragging the resize corner: 8 points wider and taller, then back.
void LiveResizeStepWithRedraw(benchmark::State& state) {
    useHeadlessDisplay();
    ResizeWindow w;
    Window* window = w.controller->window();
    Size size = window->frame().size;
    bool grow = true;
    for (auto _ : state) {
        float d = grow ? 8 : 0;
        grow = !grow;
        window->resizeByUser({size.width + d, size.height + d});
        window->displayIfNeeded();
    }
}
BENCHMARK(LiveResizeStepWithRedraw)->Unit(benchmark::kMillisecond);

// A document of many empty pages shown in a drawn window: each page's view
// posts and hears frame changes, so the time should grow in step with the
// number of pages (1,250 to 20,000).
void ShowDocumentOfManyPages(benchmark::State& state) {
    useHeadlessDisplay();
    Ref<ZNRDocument> document = bigDocument(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) {
        ZNRDocumentWindowController* controller = windowFor(document.get(), {800, 1000});
        benchmark::DoNotOptimize(controller);
        state.PauseTiming();
        controller->window()->close();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ShowDocumentOfManyPages)
    ->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Complexity();

} // namespace

BENCHMARK_MAIN();
