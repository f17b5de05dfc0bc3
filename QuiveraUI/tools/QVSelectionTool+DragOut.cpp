// Dragging graphics out of a page: they go onto the drag pasteboard, with a
// translucent picture of them under the pointer, to other documents or
// other programs.
#include "QuiveraUI/documents/page-editor/QVPageWindowController.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/styles/controls/Image+QVAlphaFraction.h"
#include "QuiveraUI/tools/QVSelectionTool.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Application.h"
#include "appkit/DragOperation.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/Window.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

using namespace ns;

namespace {

constexpr float dragImageOpacity = 0.85f;

// The zoom of the document in the main window, 1 when it has none.
float mainDocumentZoom() {
    Application* app = Application::existing();
    QVPageWindowController* controller = QVPageWindowController::ofWindow(app ? app->mainWindow() : nullptr);
    return controller ? controller->documentZoom() : 1.0f;
}

} // namespace

float QVSelectionTool::dragImageScaleForZoom(float zoom) {
    return std::clamp(zoom, 0.1f, 10.0f);
}

unsigned QVSelectionTool::draggingSourceOperationMaskForLocal(bool) const {
    return DragOperationEvery;
}

bool QVSelectionTool::dragGraphicsInPageView(Event* event, const ZNRGraphicList& graphics, ZNRPageView* view) {
    if (!event || !view || graphics.empty()) return false;
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    const Point press = view->convertPointFromView(event->locationInWindow(), nullptr);
    const Rect box = InsetRect(view->baseBoundingBoxForGraphics(graphics), -1, -1);

    EventLoopGuard loopGuard;
    beginEventLoop(event, LeftMouseDraggedMask, view);
    getNextLoopEvent();
    if (currentEventInfo()->type() != unsigned(EventType::LeftMouseDragged)) {
        endEventLoop();
        return false;
    }
    const float scale = view->viewScale() > 0 ? view->viewScale() : 1.0f;

    // A drop into a rotated container turns the graphics back to how they looked here.
    ZNRGraphic* key = view->keyGraphic();
    auto context = make<MutableDictionary>();
    context->setObjectForKey(toObject(key ? key->rotationFromBase() : 0.0f).get(),
                             ZNROriginalContainerRotationFromBase);
    const ZNRGraphicList ordered = view->orderedKeyGraphics(graphics);
    if (auto* editor = dynamicCast<ZNRPageEditorView>(view))
        editor->copyGraphicsContextInfoToPasteboard(ordered, context.get(), pasteboard);
    else if (ZNRPage* page = view->page())
        page->copyGraphicsToPasteboard(ordered, context.get(), pasteboard);

    const bool drewControlPoints = view->shouldDrawControlPointsForGraphics();
    view->setShouldDrawControlPointsForGraphics(false);
    const float zoom = dragImageScaleForZoom(mainDocumentZoom());
    Ref<Image> picture = view->imageOfGraphicsInRect(graphics, box, zoom);
    // The picture is as large as the graphics look at that zoom, one pixel a point.
    if (picture) picture->setSize({Width(box) * zoom, Height(box) * zoom});
    Ref<Image> image = picture ? QVImageWithAlphaFraction(picture.get(), dragImageOpacity) : nullptr;
    view->setShouldDrawControlPointsForGraphics(drewControlPoints);

    if (image) {
        // The pointer keeps its place over the picture: the same fraction of
        // the way across the picture as across the graphics' box.
        const Size size = image->size();
        const Point origin{press.x - size.width * ((press.x - MinX(box)) / Width(box)) / scale,
                           press.y - size.height * ((press.y - MinY(box)) / Height(box)) / scale};
        view->dragImage(image.get(), origin, {0, 0}, event, pasteboard, this, true);
    }
    endEventLoop();
    return true;
}
