// The wiring of QuiveraUI's folders, at the top where all of them are known:
// what the framework does when it starts, where page editors send the events
// the tools handle, which graphic class the inspectors show while nothing is
// selected, and who makes a document window's toolbar. Each lower folder offers a setter for what it asks of a folder
// above it; this file fills them in as the library loads, before anything can
// send the framework or a page editor its first message.
#include "QuiveraUI/QuiveraUIFramework.h"
#include "QuiveraUI/Support/QVGeneralPreferenceGroup.h"
#include "QuiveraUI/documents/page-editor/QVPageEventRoute.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/toolbar/QVWindowControllerToolbarDelegate.h"
#include "QuiveraUI/documents/window/ZNRDocument+UIWindowController.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/tools/QVTool.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QuiveraEngine/views/ZNRDocumentView.h"

using namespace ns;

namespace {

void installUserInterfacePreferences() {
    make<QVGeneralPreferenceGroup>()->initWithDomainName({});
    ZNRNewDocumentTilePagesVerticallyPreference();
}

// Document views of this program show their pages in page editors.
void showPagesInPageEditors() {
    ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
}

QVPageEventRoute& toolBoxRoute() {
    return *QVToolBox::toolBox();
}

Class* toolBoxGraphicClass() {
    return QVToolBox::toolBox()->currentGraphicClass();
}

Ref<Object> makeToolbarDelegate(ZNRDocumentWindowController* controller) {
    return Ref<Object>(QVWindowControllerToolbarDelegate::delegateForWindowController(controller).get());
}

void letToolbarDelegateGo(Object* delegate) {
    if (auto* toolbarDelegate = dynamicCast<QVWindowControllerToolbarDelegate>(delegate)) toolbarDelegate->invalidate();
}

[[maybe_unused]] const bool quiveraUIWired = [] {
    // The tool box fills its palette from the loaded tool classes as it opens.
    QuiveraUIFramework::wireLaunch({&installUserInterfacePreferences, &showPagesInPageEditors, {&QVTool::classObject}});
    QVPageEventRoute::setRoute(&toolBoxRoute);
    QVInspectorManager::setGraphicClassToDraw(&toolBoxGraphicClass);
    ZNRDocumentWindowController::setToolbarMaking({&makeToolbarDelegate, &letToolbarDelegateGo});
    return true;
}();

} // namespace
