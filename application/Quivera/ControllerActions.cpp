// The controller's actions that reach other panels by name, its dock menu
// and the trace switches: the controller ends the responder chain, so every
// nil-targeted action named here reaches it from menus and toolbars alike.
#include "Quivera/Controller.h"
#include "Quivera/ProgramText.h"
#include "Quivera/QuiveraInfoPanel.h"

#include "QuiveraUI/documents/page-editor/PageEditorCommands.h"

#include "QVKFoundation/KLTTrace.h"
#include "QVKFoundation/appkit/Menu+KLTMenuAdditions.h"
#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QVKPreferences/KLTPreferenceManager.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "appkit/Application.h"
#include "appkit/Command.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/Selector.h"
#include "foundation/text/String.h"

using namespace ns;

void Controller::showPreferencePanel(Object* sender) {
    KLTPreferenceManager::sharedPreferenceManager()->orderFrontPreferencePanel(sender);
}

void Controller::sendFeedback(Object* sender) {
    QuiveraInfoPanel::infoPanel()->emailQuiveraFeedback(sender);
}

void Controller::reportBug(Object* sender) {
    QuiveraInfoPanel::infoPanel()->emailQuiveraBugReport(sender);
}

void Controller::QuiveraWebPage(Object* sender) {
    QuiveraInfoPanel::infoPanel()->QuiveraWebPage(sender);
}

// The switch belongs to the trace facility, not to the controller; validateMenuItemToggleTrace
// reads the same switch for the check mark, so the two can't disagree.
void Controller::toggleTrace(Object*) {
    KLTTraceEnable(!KLTTraceEnabled());
}

void Controller::clearTrace(Object*) {
    // The outlet is tested directly instead of going through loadedDebugText, so clearing never
    // loads the trace window.
    if (debugText_) debugText_->setString("");
}

Ref<Menu> Controller::applicationDockMenu(Application*) {
    Ref<Menu> menu = Menu::menuWithTitle("Dock Menu");
    menu->addItemWithTitle(Bundle::mainBundle()->localizedStringForKey("New Document", {}),
                           SEL("newDocumentAndActivate:"), "");
    return menu;
}

void Controller::newDocumentAndActivate(Object* sender) {
    // A dock menu can be used while another application is in front, so this one is activated
    // before the new document is asked for.
    Application::sharedApplication()->activateIgnoringOtherApps(true);
    ZNRDocumentController::sharedDocumentController()->newDocument(sender);
}

bool Controller::validateMenuItem(MenuItem* item) {
    return KLTValidateMenuItemBySelector(this, item);
}

bool Controller::validateMenuItemClearTrace(MenuItem*) {
    // Off until the trace window has been loaded, and again whenever its text is empty.
    return debugText_ && !debugText_->string().empty();
}

bool Controller::validateMenuItemToggleTrace(MenuItem* item) {
    // Validation also refreshes the check mark. The item stays enabled in both states, since it
    // must be able to turn the trace on as well as off.
    item->setState(KLTTraceEnabled() ? OnState : OffState);
    return true;
}

void Controller::extendTextMenu() {
    auto* mainMenu = dynamicCast<Menu>(Application::sharedApplication()->mainMenu());
    // The submenu is found by its localised title, so the "Text" entry must match the title the
    // main menu shows.
    MenuItem* item = mainMenu ? KLTSubmenuItemWithTitle(mainMenu, localized("Text", "Text")) : nullptr;
    if (!item) {
        Log("Can't find submenu Text to %@", std::string("extendTextMenu"));
        return;
    }
    // The items are appended without looking for earlier ones, so this is to be called once for a
    // main menu.
    for (const Command& command : {kToggleShowsInvisibleCharacters, kToggleShowsControlCharacters})
        item->submenu()->addItemWithTitle(localized(command.title, command.title), command.selector(), "");
}
