// An appearance dropped on 1,000 selected graphics of a page editor view:
// the appearance handler's whole drop (reading the pasteboard, targeting,
// naming the action) beside the engine's call that applies the appearance to
// the same graphics, so the difference is the handler's own cost.
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerAppearance.h"
#include "QuiveraUI/documents/page-editor/QVDragOperationManager.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage+GraphicStyling.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/DragSession.h"
#include "appkit/Event.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"
#include "foundation/values/Dictionary.h"

#include "PageEditorScene.h"

#include <benchmark/benchmark.h>

using namespace ns;

namespace {

struct Scene : PageEditorScene {
    Ref<Dictionary> appearance;

    Scene() {
        makeDocument();
        for (int g = 0; g < 1000; ++g) {
            auto graphic = dynamicCast<ZNRGraphic>(Class::named("ZNRRectangle")->createInstance());
            graphic->setBounds({{float(g % 40) * 48 + 4, float(g / 40) * 40 + 4}, {40, 32}});
            graphic->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::blueColor().get()),
                                dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance())});
            page->addGraphic(graphic.get());
        }
        page->selectAllGraphics();
        show();
        // Only the handler asked below hears of the drag.
        view->unregisterDraggedTypes();
        appearance = ZNRMakeAppearance({ZNRGraphicFillStyle::fillStyleWithColor(Color::redColor().get())},
                                       make<ZNRSimpleShadow>().get());
    }
};

Scene& scene() {
    static Scene made;
    return made;
}

QVDragHandlerAppearance* appearanceHandler() {
    for (const auto& handler : QVDragOperationManager::dragOperationManager()->dragOperationHandlers())
        if (auto* found = dynamicCast<QVDragHandlerAppearance>(handler.get())) return found;
    return nullptr;
}

// Arg 1: the handler's drop, over the first graphic, during a drag of the
// appearance. Arg 0: the engine's call alone with the same graphics.
void BM_AppearanceOnThousandSelectedGraphics(benchmark::State& state) {
    Scene& s = scene();
    if (!state.range(0)) {
        const ZNRGraphicList selection = s.page->selectedGraphics();
        for (auto _ : state) ZNRPageMakeGraphicsSetAppearance(s.page, selection, s.appearance.get());
        return;
    }
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    pasteboard->declareTypes({}, nullptr);
    ZNRWriteAppearanceToPasteboard(s.appearance.get(), pasteboard);
    QVDragHandlerAppearance* handler = appearanceHandler();
    const Point overFirst = s.view->convertPointToView({24, 20}, nullptr);
    DragSession::setDriver([&](DragSession* session) {
        session->moveTo(s.window.get(), overFirst);
        for (auto _ : state)
            if (!handler->performDragOperation(session->info(), s.document.get(), s.view))
                state.SkipWithError("the drop was refused");
        session->cancel();
    });
    Ref<Event> press = Event::mouseEvent(EventType::LeftMouseDown, overFirst, 0, s.window.get());
    DragSession::run(nullptr, s.window.get(), overFirst, press.get(), pasteboard, nullptr, false);
    DragSession::setDriver(nullptr);
}
BENCHMARK(BM_AppearanceOnThousandSelectedGraphics)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
