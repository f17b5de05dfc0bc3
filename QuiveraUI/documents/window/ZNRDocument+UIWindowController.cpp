/*
 * Connects a document to its windows: it makes and shows window controllers, passes on saved
 * window state, reports the live state of the main window and validates menu commands. The
 * "initial" functions read values stored in the document, while the "main" functions ask the main
 * window's controller and fall back to defaults without one. Most of it is free functions taking
 * the document, which the category at the end registers under selectors. Closing takes two steps,
 * a question to the document and a callback that acts on the answer.
 */
#include "QuiveraUI/documents/window/DocumentWindowCommands.h"
#include "QuiveraUI/documents/window/ZNRDocument+UIWindowController.h"

#include "QuiveraUI/documents/page-editor/ZNRDocument+ZNRChangeColorBehaviour.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QVKPreferences/KLTPreference.h"
#include "QVKPreferences/KLTPreferenceManager.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/CommandBinding.h"
#include "appkit/MenuItem.h"
#include "appkit/StandardCommands.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/values/Number.h"

#include <cmath>

using namespace ns;

namespace {

// Null when there is no main controller or it is of another class, so callers test the result
// before using it.
ZNRDocumentWindowController* mainController(const ZNRDocument* document) {
    return dynamicCast<ZNRDocumentWindowController>(document->mainDocumentWindowController());
}

// Receives the answer to the question ZNRDocumentCloseDocument asks. A refusal leaves the document
// open.
void documentShouldClose(ZNRDocument* document, Document*, bool shouldClose, Object*) {
    if (shouldClose) document->close();
}

bool validateAlways(ZNRDocument*, MenuItem*) {
    return true;
}

bool validateSetChangeColorMode(ZNRDocument* document, MenuItem* item) {
    // A represented object takes precedence over the tag, even one that holds 0. An item with tag
    // 2 and no represented object is checked exactly while the document's mode is 2.
    int mode = item->representedObject() ? fromObject<int>(item->representedObject())
                                         : static_cast<int>(item->tag());
    item->setState(mode == ZNRDocumentChangeColorChanges(document) ? OnState : OffState);
    return true;
}

bool validateFailed(ZNRDocument* document, MenuItem* item) {
    // The result of this call is not used. The qualified call below picks the base class's version
    // without virtual dispatch, so it cannot land in an override.
    KLTValidateMenuItemFailedBySelector(document, item);
    return document->Document::validateMenuItem(item);
}

} // namespace

void ZNRDocumentMakeWindowControllers(ZNRDocument* document) {
    ZNRDocumentMakeNewWindowController(document);
}

ZNRDocumentWindowController* ZNRDocumentMakeNewWindowController(ZNRDocument* document) {
    Ref<ZNRDocumentWindowController> controller = make<ZNRDocumentWindowController>();
    // The local reference ends on return, so the returned pointer stays good because the document
    // holds the controller from here on.
    document->addWindowController(controller.get());
    return controller.get();
}

void ZNRDocumentNewDocumentWindow(ZNRDocument* document, Object* sender) {
    ZNRDocumentWindowController* controller = ZNRDocumentMakeNewWindowController(document);
    Window* window = controller->window();
    if (!window) return;
    // Focus, zoom and scroll are set before the window is shown, so it appears in its final state.
    // The zoom comes before the scroll because it changes where the page lies.
    if (ZNRPageView* pageView = controller->selectedPageView()) window->makeFirstResponder(pageView);
    controller->setDocumentZoomTo(1.0f);
    controller->scrollSelectedPageViewToVisible();
    controller->showWindow(sender);
}

void ZNRDocumentCloseDocument(ZNRDocument* document, Object*) {
    // The answer comes through this selector, so its text must match the name registered below for
    // documentShouldClose.
    document->canCloseDocumentWithDelegate(document, SEL("znrDocument:shouldClose:contextInfo:"), nullptr);
}

// The document's own mainWindowFrame() is the stored value, not the live one that the selector
// "mainWindowFrame" reaches further down. The same holds for zoom, scroll and tiling.
std::string ZNRDocumentInitialWindowFrame(const ZNRDocument* document) {
    return document->mainWindowFrame();
}
float ZNRDocumentInitialWindowZoom(const ZNRDocument* document) {
    return document->mainWindowZoom();
}
Point ZNRDocumentInitialWindowScroll(const ZNRDocument* document) {
    return document->mainWindowScroll();
}
bool ZNRDocumentInitialWindowTileVertically(const ZNRDocument* document) {
    return document->mainWindowTileVertically();
}

// Empties the stored frame, zoom and scroll, so that later reads of the initial values do not give
// the saved ones again. The zoom goes to 0, not 1.0, and the tiling flag is left as it is.
void ZNRDocumentInitialWindowStateWasUsed(ZNRDocument* document) {
    document->setMainWindowFrame({});
    document->setMainWindowZoom(0);
    document->setMainWindowScroll({0, 0});
}

std::string ZNRDocumentMainWindowFrame(const ZNRDocument* document) {
    ZNRDocumentWindowController* controller = mainController(document);
    // Asks whether the window is loaded first, because window() would load it, and a query for the
    // frame should not build a window.
    return controller && controller->isWindowLoaded() ? controller->window()->stringWithSavedFrame()
                                                      : std::string();
}

Point ZNRDocumentMainWindowScroll(const ZNRDocument* document) {
    ZNRDocumentWindowController* controller = mainController(document);
    return controller ? controller->documentScroll() : Point{0, 0};
}

float ZNRDocumentMainWindowZoom(const ZNRDocument* document) {
    ZNRDocumentWindowController* controller = mainController(document);
    return controller ? controller->documentZoom() : 1.0f;
}

bool ZNRDocumentMainWindowTileVertically(const ZNRDocument* document) {
    ZNRDocumentWindowController* controller = mainController(document);
    // Needs the document view as well as the controller; if either is missing, the preference
    // decides.
    if (controller && controller->documentView()) return controller->documentView()->tileVertically();
    return ZNRNewDocumentTilePagesVerticallyPreference();
}

bool ZNRNewDocumentTilePagesVerticallyPreference() {
    KLTPreferenceManager* manager = KLTPreferenceManager::sharedPreferenceManager();
    KLTPreference* preference = manager->preferenceNamed(ZNRNewDocumentTilePagesVertically);
    if (!preference) {
        // The engine only names it; without a registered default every
        // window would tile its pages side by side.
        Ref<KLTPreference> made =
            KLTPreference::preferenceWithNameBOOLValue(ZNRNewDocumentTilePagesVertically, true);
        // The manager has to keep the new preference, since the local reference ends with this
        // block while the pointer is still read below. Later calls find it by name and skip this
        // step.
        manager->addPreference(made.get());
        preference = made.get();
    }
    return preference->BOOLValue();
}

bool ZNRDocumentValidateMenuItem(ZNRDocument* document, MenuItem* item) {
    return KLTValidateMenuItemBySelector(document, item);
}

NS_DEFINE_CATEGORY(ZNRRegisterDocumentUIWindowController) {
    Category<ZNRDocument> group;
    group.method("makeWindowControllers", &ZNRDocumentMakeWindowControllers)
        .method("makeNewWindowController", &ZNRDocumentMakeNewWindowController)
        .method("newDocumentWindow:", &ZNRDocumentNewDocumentWindow)
        .method("closeDocument:", &ZNRDocumentCloseDocument)
        .method("znrDocument:shouldClose:contextInfo:", &documentShouldClose)
        .method("initialWindowFrame", &ZNRDocumentInitialWindowFrame)
        .method("initialWindowZoom", &ZNRDocumentInitialWindowZoom)
        .method("initialWindowScroll", &ZNRDocumentInitialWindowScroll)
        .method("initialWindowTileVertically", &ZNRDocumentInitialWindowTileVertically)
        .method("initialWindowStateWasUsed", &ZNRDocumentInitialWindowStateWasUsed)
        .method("mainWindowFrame", &ZNRDocumentMainWindowFrame)
        .method("mainWindowScroll", &ZNRDocumentMainWindowScroll)
        .method("mainWindowZoom", &ZNRDocumentMainWindowZoom)
        .method("mainWindowTileVertically", &ZNRDocumentMainWindowTileVertically)
        .method("validateMenuItem:", &ZNRDocumentValidateMenuItem)
        .method("validateMenuItemFailedBySelector:", &validateFailed);
    // The three commands with validateAlways are enabled whatever state the document is in. The
    // colour mode command is always enabled too, but its validator also sets the check mark.
    bindCommands(group)
        .validator(kPrintMergedDocument, &validateAlways)
        .validator(ns::kPrintDocument, &validateAlways)
        .validator(kCloseDocument, &validateAlways)
        .validator(kSetChangeColorMode, &validateSetChangeColorMode);
}
