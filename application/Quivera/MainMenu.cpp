#include "Quivera/MainMenu.h"

#include "Quivera/ArrangeMenu.h"
#include "Quivera/Controller.h"
#include "Quivera/FormatMenu.h"
#include "Quivera/MenuCommands.h"

#include "appkit/Application.h"
#include "appkit/Event.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "foundation/runtime/Selector.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include <utility>

using namespace ns;

namespace {

void buildMainMenu(NibBuilder& nib) {
    auto* app = dynamicCast<Application>(nib.owner());
    Controller* controller = nib.add(make<Controller>());
    controller->init();
    nib.outlet(&Application::setDelegate, controller);
    Ref<Menu> bar = Menu::menuWithTitle("MainMenu");
    QuiveraAddSubmenu(bar.get(), "Quivera",
            {{"About %@", "showInfoPanel:", nullptr},
             {nullptr, nullptr, nullptr},
             {"Preferences...", "orderFrontPreferencePanel:", ","},
             {nullptr, nullptr, nullptr},
             {"Hide %@", "hide:", "h"},
             {"Quit %@", "terminate:", "q"}});
    QuiveraAddSubmenu(bar.get(), "File",
            {{"New", "newDocument:", "n"},
             {"New Window", "newDocumentWindow:", "N"},
             {"Open...", "openDocument:", "o"},
             {nullptr, nullptr, nullptr},
             {"Close", "performClose:", "w"},
             {"Save", "saveDocument:", "s"},
             {"Save As...", "saveDocumentAs:", "S"},
             {"Save To...", "saveDocumentTo:", "s", CommandKeyMask | AlternateKeyMask},
             {nullptr, nullptr, nullptr},
             {"Page Setup...", "runPageLayout:", "P"},
             {"Paper Size...", "runDocumentPageLayout:", nullptr},
             {"Print...", "printDocument:", "p"},
             {"Merge Print...", "printMergedDocument:", nullptr},
             {"Print Window", "printWindow:", nullptr},
             {"Export Graphics...", "exportGraphics:", "E"}});
    Menu* edit = QuiveraAddSubmenu(bar.get(), "Edit",
            {{"Undo", "undo:", "z"},
             {"Redo", "redo:", "Z"},
             {"Discard All Undo Actions", "removeAllUndoActions:", nullptr},
             {nullptr, nullptr, nullptr},
             {"Cut", "cut:", "x"},
             {"Copy", "copy:", "c"},
             {"Paste", "paste:", "v"},
             {"Select All", "selectAll:", "a"},
             {nullptr, nullptr, nullptr},
             {"Find...", "performFindPanelAction:", "f"},
             {"Find Next", "performFindPanelAction:", "k"},
             {"Find Previous", "performFindPanelAction:", "K"},
             {"Use Selection for Find", "performFindPanelAction:", "e"},
             {nullptr, nullptr, nullptr},
             {"Spelling...", "showGuessPanel:", ":"},
             {"Check Spelling", "checkSpelling:", ";"}});
    // The find panel's action numbers, which its receivers dispatch on. Find
    // Next and Previous take K: G is the Arrange menu's Group and Ungroup.
    const std::pair<const char*, long> findTags[] = {
        {"Find...", 1}, {"Find Next", 2}, {"Find Previous", 3}, {"Use Selection for Find", 7}};
    for (const auto& [title, tag] : findTags) edit->itemWithTitle(title)->setTag(tag);
    Menu* view =
        QuiveraAddSubmenu(bar.get(), "View",
                {{"Zoom In", "zoomIn:", "="},
                 {"Zoom Out", "zoomOut:", "-"},
                 {"Actual Size", "zoomActualSize:", "0"},
                 {"Fit Page", "zoomToFitPage:", "9"},
                 {"Fit All", "zoomToFitDocument:", "9", CommandKeyMask | AlternateKeyMask},
                 {"Zoom...", "setDocumentZoom:", nullptr},
                 // [ and ] order graphics (Arrange); the zoom history takes their Shift forms with Alt.
                 {"Previous Zoom", "zoomToPrevious:", "{", CommandKeyMask | AlternateKeyMask},
                 {"Next Zoom", "zoomToNext:", "}", CommandKeyMask | AlternateKeyMask},
                 {nullptr, nullptr, nullptr},
                 {"Show Rulers", "toggleRuler:", "R"},
                 {"Show Horizontal Ruler", "toggleHorizontalRuler:", "r"},
                 {"Show Vertical Ruler", "toggleVerticalRuler:", "r", CommandKeyMask | AlternateKeyMask},
                 {nullptr, nullptr, nullptr},
                 {"Hide Toolbar", "toggleToolbarShown:", nullptr},
                 {"Customize Toolbar...", "runToolbarCustomizationPalette:", nullptr}});
    // The zoom sheet's item says what it is, as the zoom pop-up's items do.
    Ref<MutableDictionary> userDefined = make<MutableDictionary>();
    userDefined->setObjectForKey(String::with("Zoom...").get(), "ZoomItemTitle");
    userDefined->setObjectForKey(String::with("User Defined").get(), "ZoomItemType");
    view->itemWithTitle("Zoom...")->setRepresentedObject(userDefined.get());
    QuiveraAddSubmenu(bar.get(), "Page",
            {{"Add Page", "addPage:", "n", CommandKeyMask | AlternateKeyMask},
             {"Insert Page", "insertPage:", "i", CommandKeyMask | AlternateKeyMask},
             {"Duplicate Page", "duplicatePage:", "d", CommandKeyMask | AlternateKeyMask},
             {"Delete Page", "deletePage:", nullptr},
             {nullptr, nullptr, nullptr},
             {"Cut Page", "cutPage:", nullptr},
             {"Copy Page", "copyPage:", nullptr},
             {"Paste Page", "pastePage:", nullptr},
             {nullptr, nullptr, nullptr},
             {"First Page", "selectFirstPage:", nullptr},
             {"Previous Page", "selectPreviousPage:", "[", CommandKeyMask | AlternateKeyMask},
             {"Next Page", "selectNextPage:", "]", CommandKeyMask | AlternateKeyMask},
             {"Last Page", "selectLastPage:", nullptr},
             {"Tile Pages Vertically", "setTilePagesVertically:", nullptr},
             {nullptr, nullptr, nullptr},
             {"Snap to Grid", "toggleGridEnabled:", "g", CommandKeyMask | AlternateKeyMask},
             {"Show Grid", "toggleGridVisible:", "'"},
             {"Edit Grid Region", "editGridRegion:", nullptr}});
    QuiveraAddArrangeMenu(bar.get());
    QuiveraAddFormatMenus(bar.get());
    // The placeholder item goes when the samples are added.
    QuiveraAddSubmenu(bar.get(), "Sample Documents", {{"No Samples", nullptr, nullptr}});
    // Filled by plug-ins, which add their items once the menus exist.
    QuiveraAddSubmenu(bar.get(), "Tools", Menu::menuWithTitle("Tools"));
    Menu* windows = QuiveraAddSubmenu(bar.get(), "Window",
            {{"Inspector", "showInspector:", "1"},
             {"Merge Tokens", "showMergeTokens:", "2"},
             {"Appearance", "showAppearancePanel:", "3"},
             {"Tool Box", "showToolBox:", "4"},
             {"Loaded Documents", "showLoadedDocumentsWindow:", nullptr},
             {nullptr, nullptr, nullptr},
             {"Zoom Window", "performZoom:", nullptr},
             {"Fit Window to Page", "sizeWindowToPage:", "p", CommandKeyMask | AlternateKeyMask},
             {"Fit Window to Document", "sizeWindowToDocument:", "P", CommandKeyMask | AlternateKeyMask}});
    QuiveraAddSubmenu(bar.get(), "Debug",
            {{"Show Trace", "showDebugWindow:", nullptr},
             {"Trace", "toggleTrace:", nullptr},
             {"Clear Trace", "clearTrace:", nullptr},
             {"Describe Graphics", "describeGraphics:", nullptr}});
    QuiveraAddSubmenu(bar.get(), "Help",
            {{"%@ Help", "showHelp:", "?"},
             {nullptr, nullptr, nullptr},
             {"Send Feedback", "sendFeedback:", nullptr},
             {"Report a Problem", "reportBug:", nullptr},
             {"Web Page", "QuiveraWebPage:", nullptr},
             {"Release Notes", "showReleaseNotes:", nullptr}});
    nib.add(bar);
    if (app) app->setMainMenu(bar.get());
    // The open documents follow the Window menu's commands, listed as it shows.
    if (app) app->setWindowsMenu(windows);
}

} // namespace

void QuiveraRegisterMainMenuNib() {
    if (!Nib::isRegistered("MainMenu")) Nib::registerNib("MainMenu", &buildMainMenu);
}
