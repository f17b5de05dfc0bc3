/*
 * Adds a step to two platform actions, quitting and showing the colour panel. The alpha setters
 * meet in setColorPanelShowsAlphaFromDocumentNow, which does no checking of the panel itself. The
 * public setter that takes a document checks first; the one without an argument passes the
 * controller's current document straight on.
 */
#include "Quivera/QuiveraApplication.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "appkit/ColorPanel.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QuiveraApplication)

using namespace ns;

void QuiveraApplication::describeClass(ClassBuilder<QuiveraApplication>& b) {
    NS_METHODS(b, terminate, orderFrontColorPanel, setColorPanelShowsAlphaFromDocument, orderFrontFindPanel);
    b.method("_setColorPanelShowsAlpha", &QuiveraApplication::setColorPanelShowsAlpha);
}

void QuiveraApplication::terminate(Object* sender) {
    ZNRDocumentController::sharedDocumentController()->rememberPreviousOpenDocumentPaths();
    Application::terminate(sender);
}

void QuiveraApplication::orderFrontColorPanel(Object* sender) {
    Application::orderFrontColorPanel(sender);
    setColorPanelShowsAlpha();
}

void QuiveraApplication::setColorPanelShowsAlphaFromDocument(ZNRDocument* document) {
    // Existence is asked first, so that a mere change of document does not create the shared
    // panel.
    if (!ColorPanel::sharedColorPanelExists() || !ColorPanel::sharedColorPanel()->isVisible()) return;
    setColorPanelShowsAlphaFromDocumentNow(document);
}

void QuiveraApplication::setColorPanelShowsAlpha() {
    setColorPanelShowsAlphaFromDocumentNow(ZNRDocumentController::sharedDocumentController()->currentDocument());
}

void QuiveraApplication::setColorPanelShowsAlphaFromDocumentNow(ZNRDocument* document) {
    // With no document at all the slider is shown.
    ColorPanel::sharedColorPanel()->setShowsAlpha(!document || document->allowsAlphaChannelColours());
}
