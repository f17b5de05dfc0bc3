/*
 * Makes the tool box known to the runtime, so that its methods can be called by selector as well
 * as directly from C++. Notifications and the delayed follow request arrive this way: the other
 * parts of the class name a selector as text, and the table built here leads it to the member
 * function. The names on both sides have to agree, since the compiler doesn't compare them.
 * Nothing here keeps state or acts on the palette.
 */
#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/tools/QVToolBoxCell.h"
#include "QuiveraUI/tools/QVToolBoxMatrix.h"
#include "QuiveraUI/tools/QVToolBoxPanel.h"

#include "QuiveraUI/tools/QVTool.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/Color.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVToolBox)

using namespace ns;

void QVToolBox::describeClass(ClassBuilder<QVToolBox>& b) {
    // Methods in this list are registered under their own names; windowDidMove, for example,
    // answers to "windowDidMove:", which the placement code observes. Those whose selector differs
    // from the C++ name are added one by one below, such as selectors with several parts or a
    // leading underscore. registerTool is there too because it is overloaded: the cast picks the
    // form that takes only the tool.
    NS_METHODS(b, toolBox, configureMatrix, sizePanelToFit, setToolTips, orderTools,
               preferenceToolBoxMaximumRowsDidChange, discoverGraphics, discoverTools, processGraphicClassses,
               registerGraphicClass, createToolWithToolClass, toolNamed, toolForGraphic, bundleDidLoad,
               selectToolAction, selectToolNamed, selectionTool, selectSelectionTool, isSelectionToolSelected,
               selectedToolName, currentTool, selectGraphicClassNamed, currentGraphicClass, selectedTool,
               selectedToolIsStuck, toolWasUsed, postToolSelectionNotification, disableMatrix,
               updateMatrixForDocument, windowDidUpdate, applicationWillResignActive,
               preferenceToolBoxFollowsDocumentDidChange, availableDocumentFrameForVisibleScreenFrame,
               maximumScreenFrameForWindow, toolPanelSize, showToolPanel, followDocumentWindow,
               orderToolBoxPanelRelativeToWindow, updatePanelPosition, detachPanelFromParent,
               windowDidBecomeMain, windowWillMiniaturize, windowWillClose, windowDidMove, windowDidResize,
               windowShouldClose)
        NS_PROPERTIES((panel, setPanel), (toolMatrix, setToolMatrix), (followsDocument, setFollowsDocument),
                      (postsToolSelectionNotifications, setPostsToolSelectionNotifications))
        .method("registerTool:", static_cast<void (QVToolBox::*)(Object*)>(&QVToolBox::registerTool))
        .method("bundle:didLoadClass:", &QVToolBox::bundleDidLoadClass)
        .method("selectToolNamed:stick:", &QVToolBox::selectToolNamedStick)
        .method("_setCurrentGraphicClass:", &QVToolBox::setCurrentGraphicClass)
        .method("enableMatrixWithWindow:document:page:", &QVToolBox::enableMatrixWithWindowDocumentPage)
        .method("_delayedFollowDocumentWindow:", &QVToolBox::delayedFollowDocumentWindow)
        .method("setPanelPosition:edge:", &QVToolBox::setPanelPositionEdge)
        .method("updatePanelPosition:", &QVToolBox::updatePanelPositionForWindow);
    registerEventDispatchMethods(b);
}
