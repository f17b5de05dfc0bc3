// Menu validation of the window's commands: each action's validator is
// found by name; zoom commands that cannot change the zoom are disabled.
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "appkit/MenuItem.h"

using namespace ns;

bool ZNRDocumentWindowController::validateMenuItem(MenuItem* item) {
    return KLTValidateMenuItemBySelector(this, item);
}

bool ZNRDocumentWindowController::validateZoomActualSize(MenuItem*) {
    return documentZoomPercentage() != 100;
}

bool ZNRDocumentWindowController::validateZoomIn(MenuItem*) {
    return documentZoomPercentage() < maximumDocumentZoomPercentage();
}

bool ZNRDocumentWindowController::validateZoomOut(MenuItem*) {
    return documentZoomPercentage() > minimumDocumentZoomPercentage();
}

bool ZNRDocumentWindowController::validateZoomToNext(MenuItem*) {
    return canZoomToNext();
}

bool ZNRDocumentWindowController::validateZoomToPrevious(MenuItem*) {
    return canZoomToPrevious();
}
