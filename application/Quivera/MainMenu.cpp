/*
 * Registers a builder under the nib name "MainMenu" and, when that nib is loaded, creates the
 * controller and the complete menu bar. The controller is made, initialised and connected as the
 * application's delegate before any menu exists. The menus are then appended from left to right,
 * partly from command rows here and partly by the Arrange and Format builders. Only the finished
 * bar is handed to the application, followed by its Window menu.
 */
#include "Quivera/MainMenu.h"

#include "Quivera/ArrangeMenu.h"
#include "Quivera/Controller.h"
#include "Quivera/ControllerCommands.h"
#include "Quivera/FormatMenu.h"

#include "QuiveraUI/documents/commands/DocumentViewCommands.h"
#include "QuiveraUI/documents/window/DocumentWindowCommands.h"

#include "appkit/Application.h"
#include "appkit/CommandMenu.h"
#include "appkit/Event.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/StandardCommands.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

using namespace ns;

namespace {

// Runs once for each load of the nib, with the nib's owner expected to be the Application. The
// order of the addSubmenu calls is the order of the titles in the bar.
void buildMainMenu(NibBuilder& nib) {
    // Null when the owner is not an Application; the two menu assignments at the end are skipped
    // in that case, while the controller and the menus are still built.
    auto* app = dynamicCast<Application>(nib.owner());
    Controller* controller = nib.add(make<Controller>());
    controller->init();
    nib.outlet(&Application::setDelegate, controller);
    Ref<Menu> bar = Menu::menuWithTitle("MainMenu");
    addSubmenu(bar.get(), "Quivera",
               {kShowInfoPanel, separatorRow, kOrderFrontPreferencePanel, separatorRow, kHideApplication,
                kTerminate});
    addSubmenu(bar.get(), "File",
               {kNewDocument, kNewDocumentWindow, kOpenDocument, separatorRow, kPerformClose, kSaveDocument,
                kSaveDocumentAs, kSaveDocumentTo, separatorRow, kRunPageLayout, kRunDocumentPageLayout,
                kPrintDocument, kPrintMergedDocument, kPrintWindow, kExportGraphics});
    addSubmenu(bar.get(), "Edit",
               {kUndo, kRedo, kRemoveAllUndoActions, separatorRow, kCut, kCopy, kPaste, kSelectAll,
                separatorRow, kPerformFindPanelAction, kFindNext, kFindPrevious, kUseSelectionForFind,
                separatorRow, kShowGuessPanel, kCheckSpelling});
    // The returned menu is kept because one of its items is changed after it has been built.
    Menu* view = addSubmenu(bar.get(), "View",
                            {kZoomIn, kZoomOut, kZoomActualSize, kZoomToFitPage, kZoomToFitDocument,
                             kSetDocumentZoom, kZoomToPrevious, kZoomToNext, separatorRow, kToggleRuler,
                             kToggleHorizontalRuler, kToggleVerticalRuler, separatorRow, kToggleToolbarShown,
                             kRunToolbarCustomizationPalette});
    // The zoom sheet's item says what it is, as the zoom pop-up's items do.
    Ref<MutableDictionary> userDefined = make<MutableDictionary>();
    userDefined->setObjectForKey(String::with("Zoom...").get(), "ZoomItemTitle");
    userDefined->setObjectForKey(String::with("User Defined").get(), "ZoomItemType");
    // The item is found by the command's own title and used at once, so kSetDocumentZoom has to
    // stay among the View rows above, and nothing may retitle the item before this point.
    view->itemWithTitle(kSetDocumentZoom.title)->setRepresentedObject(userDefined.get());
    addSubmenu(bar.get(), "Page",
               {kAddPage, kInsertPage, kDuplicatePage, kDeletePage, separatorRow, kCutPage, kCopyPage,
                kPastePage, separatorRow, kSelectFirstPage, kSelectPreviousPage, kSelectNextPage,
                kSelectLastPage, kSetTilePagesVertically, separatorRow, kToggleGridEnabled,
                kToggleGridVisible, kEditGridRegion});
    // These two calls append their own top-level menus, which puts Arrange, Format and Text
    // between Page and Sample Documents.
    QuiveraAddArrangeMenu(bar.get());
    QuiveraAddFormatMenus(bar.get());
    addSubmenu(bar.get(), "Sample Documents", {kNoSamples});
    // Filled by plug-ins, which add their items once the menus exist.
    addSubmenu(bar.get(), "Tools", Menu::menuWithTitle("Tools"));
    // Kept for setWindowsMenu, which needs this very menu once the bar is installed.
    Menu* windows = addSubmenu(bar.get(), "Window",
                               {kShowInspector, kShowMergeTokens, kShowAppearancePanel, kShowToolBox,
                                kShowLoadedDocumentsWindow, separatorRow, kPerformZoom, kSizeWindowToPage,
                                kSizeWindowToDocument});
    addSubmenu(bar.get(), "Debug", {kShowDebugWindow, kToggleTrace, kClearTrace, kDescribeGraphics});
    addSubmenu(bar.get(), "Help",
               {kShowHelp, separatorRow, kSendFeedback, kReportBug, kQuiveraWebPage, kShowReleaseNotes});
    // The local reference to the bar ends with this function, so the nib is given the bar as one
    // of its objects.
    nib.add(bar);
    if (app) app->setMainMenu(bar.get());
    // The open documents follow the Window menu's commands, listed as it shows.
    if (app) app->setWindowsMenu(windows);
}

} // namespace

// The name is checked first, so a second call changes nothing and a nib already registered as
// "MainMenu" stays in place.
void QuiveraRegisterMainMenuNib() {
    if (!Nib::isRegistered("MainMenu")) Nib::registerNib("MainMenu", &buildMainMenu);
}
