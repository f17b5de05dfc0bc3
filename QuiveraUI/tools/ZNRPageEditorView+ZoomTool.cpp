#include "QuiveraUI/tools/ZNRPageEditorView+ZoomTool.h"

#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/tools/QVToolContextMenu.h"

#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/MenuItem.h"
#include "foundation/runtime/Category.h"

using namespace ns;

namespace {

void tellZoomTool(const char* command, View* view) {
    Object* tool = QVToolBox::toolBox()->toolNamed("Zoom");
    if (tool && tool->respondsToSelector(SEL(command))) tool->performSelector(SEL(command), view);
}

bool canZoomIn(ZNRDocumentWindowController* controller) {
    return controller && ZNRDocumentWindowController::maximumDocumentZoom() > controller->documentZoom();
}
bool canZoomOut(ZNRDocumentWindowController* controller) {
    return controller && controller->documentZoom() > ZNRDocumentWindowController::minimumDocumentZoom();
}

} // namespace

NS_DEFINE_CATEGORY(ZNRRegisterZoomToolCommands) {
    Category<ZNRPageEditorView>()
        .method("zoomInUsingZoomTool:",
                +[](ZNRPageEditorView* view, Object*) { tellZoomTool("zoomInInPageView:", view); })
        .method("zoomOutUsingZoomTool:",
                +[](ZNRPageEditorView* view, Object*) { tellZoomTool("zoomOutInPageView:", view); })
        .method("validateMenuItem_zoomInUsingZoomTool:",
                +[](ZNRPageEditorView* view, MenuItem*) { return canZoomIn(QVWindowControllerForPageView(view)); })
        .method("validateMenuItem_zoomOutUsingZoomTool:",
                +[](ZNRPageEditorView* view, MenuItem*) { return canZoomOut(QVWindowControllerForPageView(view)); });
    Category<ZNRDocumentView>()
        .method("zoomInUsingZoomTool:",
                +[](ZNRDocumentView* view, Object*) { tellZoomTool("zoomInInDocumentView:", view); })
        .method("zoomOutUsingZoomTool:",
                +[](ZNRDocumentView* view, Object*) { tellZoomTool("zoomOutInDocumentView:", view); })
        .method("validateMenuItem_zoomInUsingZoomTool:",
                +[](ZNRDocumentView* view, MenuItem*) { return canZoomIn(QVWindowControllerForDocumentView(view)); })
        .method("validateMenuItem_zoomOutUsingZoomTool:", +[](ZNRDocumentView* view, MenuItem*) {
            return canZoomOut(QVWindowControllerForDocumentView(view));
        });
}
