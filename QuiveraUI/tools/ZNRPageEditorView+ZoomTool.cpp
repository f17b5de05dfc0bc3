/*
 * Binds the zoom in and zoom out commands to both the page editor view and the document view. An
 * action goes to the zoom tool, through the method that suits the kind of view, while validation
 * asks the view's window controller whether it can zoom further that way. The tool box's selected
 * tool plays no part in either.
 */
#include "QuiveraUI/tools/ToolCommands.h"
#include "QuiveraUI/tools/ZNRPageEditorView+ZoomTool.h"

#include "QuiveraUI/documents/page-editor/QVPageWindowController.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/tools/QVToolContextMenu.h"
#include "QuiveraUI/tools/QVZoomTool.h"

#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/CommandBinding.h"
#include "appkit/MenuItem.h"
#include "foundation/runtime/Category.h"

using namespace ns;

namespace {

// The zoom tool's command, when there is such a tool.
template <class V> void tellZoomTool(void (QVZoomTool::*command)(V*), V* view) {
    // The tool is looked up by name at each call, and the command does nothing when the lookup
    // yields no QVZoomTool.
    if (auto* tool = dynamicCast<QVZoomTool>(QVToolBox::toolBox()->toolNamed("Zoom"))) (tool->*command)(view);
}

// A view without a window controller gives null here, which disables the command.
bool canZoomIn(QVPageWindowController* controller) {
    return controller && controller->canZoomIn();
}
bool canZoomOut(QVPageWindowController* controller) {
    return controller && controller->canZoomOut();
}

} // namespace

NS_DEFINE_CATEGORY(ZNRRegisterZoomToolCommands) {
    Category<ZNRPageEditorView> pageEditor;
    // The plus before each lambda turns it into a plain function pointer, a form from which the
    // binding can deduce the view type.
    bindCommands(pageEditor)
        .command(
            kZoomInUsingZoomTool,
            +[](ZNRPageEditorView* view, Object*) {
                // The template argument is spelled out because the tool's method takes the base
                // class ZNRPageView while the view is a ZNRPageEditorView; deduction would find
                // two different types and fail to compile.
                tellZoomTool<ZNRPageView>(&QVZoomTool::zoomInInPageView, view);
            },
            +[](ZNRPageEditorView* view, MenuItem*) {
                return canZoomIn(QVWindowControllerForPageView(view));
            })
        .command(
            kZoomOutUsingZoomTool,
            +[](ZNRPageEditorView* view, Object*) {
                tellZoomTool<ZNRPageView>(&QVZoomTool::zoomOutInPageView, view);
            },
            +[](ZNRPageEditorView* view, MenuItem*) {
                return canZoomOut(QVWindowControllerForPageView(view));
            });
    Category<ZNRDocumentView> documentView;
    bindCommands(documentView)
        .command(
            kZoomInUsingZoomTool,
            +[](ZNRDocumentView* view, Object*) {
                // View is named for the same reason: the tool's document view methods take the
                // general view class.
                tellZoomTool<View>(&QVZoomTool::zoomInInDocumentView, view);
            },
            +[](ZNRDocumentView* view, MenuItem*) {
                return canZoomIn(QVWindowControllerForDocumentView(view));
            })
        .command(
            kZoomOutUsingZoomTool,
            +[](ZNRDocumentView* view, Object*) {
                tellZoomTool<View>(&QVZoomTool::zoomOutInDocumentView, view);
            },
            +[](ZNRDocumentView* view, MenuItem*) {
                return canZoomOut(QVWindowControllerForDocumentView(view));
            });
}
