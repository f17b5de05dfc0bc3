// Typing into a text box being edited in place on a page of 5,000 graphics:
// a keystroke through the document window to the redrawn box, against the
// same keystroke into the same box on an empty page and in a lone field
// editor holding the same text, on the headless display.
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/window/ZNRDocument+UIWindowController.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/tools/QVParagraphTextTool.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextEditView.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Application.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "appkit/display/HeadlessDisplay.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace ns;

namespace {

const char* const boxText = "Quarterly figures, region by region";

void useHeadlessDisplay() {
    static bool installed = [] {
        DisplayBackend::install(std::make_unique<HeadlessDisplay>());
        Application::sharedApplication();
        // The program's document windows show their pages in page editors
        // (its framework's start chooses them), which take the keyboard back
        // when in-place editing ends; a bare page view refuses it, and the
        // text tool logs "Failed to make ZNRPageView firstResponder".
        ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
        return true;
    }();
    (void)installed;
}

// One page of `crowd` filled and stroked shapes.
Ref<ZNRDocument> crowdedDocument(int crowd) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    document->undoManager()->disableUndoRegistration();
    const char* classes[] = {"ZNRRectangle", "ZNROval", "ZNRPlainRectangle"};
    ZNRPage* page = document->firstPage();
    for (int g = 0; g < crowd; ++g) {
        auto graphic = dynamicCast<ZNRGraphic>(Class::named(classes[g % 3])->createInstance());
        graphic->setBounds({{float(g % 50) * 11, float(g / 50) * 7}, {10, 6 + float(g % 3)}});
        graphic->setStyles(
            {ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedHue(0.1 * (g % 10), 0.5, 0.9, 1).get()),
             dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance())});
        page->addGraphic(graphic.get());
    }
    document->undoManager()->enableUndoRegistration();
    return document;
}

// A letter typed and taken back in turn, so the text keeps its length; each
// keystroke goes through the window to the first responder and is drawn.
void typeInto(benchmark::State& state, Window* window, TextView* text) {
    bool type = true;
    for (auto _ : state) {
        Ref<Event> key = type ? Event::keyEvent(U'x', 0, window) : Event::keyEvent(0x7F, 0, window);
        type = !type;
        window->sendEvent(key.get());
        window->displayIfNeeded();
    }
    state.counters["length"] = static_cast<double>(text->textStorage()->length());
}

void KeystrokeInALoneFieldEditor(benchmark::State& state) {
    useHeadlessDisplay();
    Ref<Window> window = Window::withContentRect({{0, 0}, {800, 1000}}, TitledWindowMask);
    Ref<ZNRMergeTokenTextEditView> editor = ZNRMergeTokenTextEditView::withFrame({{100, 500}, {180, 48}});
    editor->standardConfiguration();
    editor->setEditable(true);
    editor->setAllowsUndo(true);
    editor->textStorage()->setAttributedString(AttributedString::with(boxText).get());
    window->contentView()->addSubview(editor.get());
    window->makeKeyAndOrderFront(nullptr);
    window->makeFirstResponder(editor.get());
    editor->setSelectedRange({static_cast<unsigned>(editor->textStorage()->length()), 0});
    window->display();
    typeInto(state, window.get(), editor.get());
    window->close();
}
BENCHMARK(KeystrokeInALoneFieldEditor)->Unit(benchmark::kMillisecond);

void KeystrokeInATextBoxOnAPageOfGraphics(benchmark::State& state) {
    useHeadlessDisplay();
    Ref<ZNRDocument> document = crowdedDocument(static_cast<int>(state.range(0)));
    ZNRDocumentWindowController* controller = ZNRDocumentMakeNewWindowController(document.get());
    Window* window = controller->window();
    window->setContentSize({800, 1000});
    controller->setDocumentZoomTo(1.0f);
    ZNRPageView* view = controller->selectedPageView();
    Ref<ZNRParagraphText> box = make<ZNRParagraphText>();
    box->setBounds({{100, 300}, {180, 48}});
    box->setAttributedString(AttributedString::with(boxText).get());
    document->firstPage()->addGraphic(box.get());
    window->display();

    auto* tool = dynamicCast<QVParagraphTextTool>(QVToolBox::toolBox()->toolNamed("ParagraphText"));
    if (!tool) {
        state.SkipWithError("no text tool");
        return;
    }
    tool->editTextInGraphicInPageView(box.get(), view);
    auto* editor = dynamicCast<TextView>(document->currentFieldEditor());
    if (!editor) {
        state.SkipWithError("no field editor");
        return;
    }
    editor->setSelectedRange({static_cast<unsigned>(editor->textStorage()->length()), 0});
    window->displayIfNeeded();
    typeInto(state, window, editor);
    state.counters["graphics"] = static_cast<double>(document->firstPage()->selectedLayer()->numberOfGraphics());
    // What a redraw of the box's area looks at: the graphics whose drawn box meets it.
    state.counters["redrawn"] = static_cast<double>(view->graphicsToDrawInRect(view->redrawAreaForGraphic(box.get())).size());
    window->makeFirstResponder(view);
    window->close();
    document->close();
}
BENCHMARK(KeystrokeInATextBoxOnAPageOfGraphics)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
