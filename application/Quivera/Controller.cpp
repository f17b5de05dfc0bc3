/*
 * Takes the application through its launch and answers the commands for panels, sample documents,
 * feedback and tracing. init sets up defaults, observers and preferences and shows the info panel.
 * applicationWillFinishLaunching then loads the plugins, starts the interface and reopens earlier
 * documents, and applicationDidFinishLaunching finishes the menus and opens the untitled document,
 * the welcome and the panels. The steps rely on this order: preferences must be set up before they
 * are read, and observers added before the events they wait for. Progress is shown in the info
 * panel, which acts as the splash until the last phase ends.
 */
#include "Quivera/Controller.h"

#include "Quivera/ControllerCommands.h"

#include "Quivera/ProgramText.h"
#include "Quivera/QuiveraApplication.h"
#include "Quivera/QuiveraInfoPanel.h"
#include "Quivera/StartupPreferenceGroup.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"
#include "QuiveraUI/QuiveraUIFramework.h"
#include "QuiveraUI/Support/QVFontPanel.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"
#include "QuiveraUI/styles/appearances/QVAppearancePanel.h"
#include "QuiveraUI/documents/window/ZNRDocument+UIWindowController.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QVKFoundation/KLTApplicationInfo.h"
#include "QVKFoundation/KLTTrace.h"
#include "QVKFoundation/QVKFolders.h"
#include "QVKFoundation/appkit/KLTLoadedDocumentsWindow.h"
#include "QVKFoundation/appkit/Menu+KLTMenuAdditions.h"
#include "QVKPreferences/KLTPreferenceManager.h"
#include "appkit/AlertPanels.h"
#include "appkit/AttributedString.h"
#include "appkit/ColorPanel.h"
#include "appkit/CommandBinding.h"
#include "appkit/FontManager.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Screen.h"
#include "appkit/TextField.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "appkit/WindowController.h"
#include "appkit/Workspace.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

NS_DEFINE_CLASS(Controller)

using namespace ns;

namespace {

ZNRDocumentController* documentController() {
    return ZNRDocumentController::sharedDocumentController();
}

// Registered below as the class's initialize hook, so tracing is set up before init names its
// target.
void initializeController() {
    KLTTraceInitialize();
}

} // namespace

// A preference the manager does not know counts as off, so the launch step that depends on it is
// skipped.
bool QuiveraLaunchPreference(const std::string& name) {
    KLTPreference* preference = KLTPreferenceManager::sharedPreferenceManager()->preferenceNamed(name);
    return preference && preference->BOOLValue();
}

// Whatever is reached by selector must be registered here: the notification handlers that init and
// launchPhase2 name with SEL, the application delegate's methods, and the menu commands. Renaming
// a handler means changing its SEL string as well.
void Controller::describeClass(ClassBuilder<Controller>& b) {
    b.initialize(&initializeController);
    NS_METHODS(b, init, awakeFromNib, setupPreferences, applicationWillFinishLaunching, launchPhase2,
               openPreviousDocuments, applicationDidFinishLaunching, launchPhase3, openWelcomeDocument,
               openDefaultPanels, applicationShouldOpenUntitledFile, applicationOpenUntitledFile,
               initializationInformation, documentMessageNotification, documentDidChangeAllowsAlpha,
               windowDidBecomeKey, applicationShouldTerminate, applicationWillTerminate, samplesMenuItem,
               samplesMenu, buildVersion, makeSampleDocumentsMenu, determineDebugMenu);
    b.method("application:openFile:", &Controller::applicationOpenFile);
    NS_METHODS(b, setInfoMessage, postStartupMessage, tweekMenuTitles);
    b.classMethod("_displayVersion", &Controller::displayVersion);
    b.method("setAttributedInfoMessage:", &Controller::setAttributedInfoMessage);
    // The adapter turns a foundation array into the vector the C++ method takes. Elements that are
    // not documents are skipped, and a null array counts as no documents.
    b.method(
        "_numberOfLockedDocuments:", +[](Controller*, Array* documents) {
            std::vector<Ref<ZNRDocument>> list;
            if (documents)
                for (std::size_t i = 0; i < documents->count(); ++i)
                    if (auto* document = dynamicCast<ZNRDocument>(documents->objectAtIndex(i)))
                        list.push_back(Ref<ZNRDocument>(document));
            return numberOfLockedDocuments(list);
        });
    b.method(
        "openSampleDocumentWithName:", +[](Controller* self, String* path) -> WindowController* {
            return path ? self->openSampleDocumentWithName(path->string()) : nullptr;
        });
    b.method("traceWithFormat:arguments:", &Controller::traceWithFormatArguments);
    NS_METHODS(b, showPreferencePanel, applicationDockMenu, newDocumentAndActivate, validateMenuItem);
    b.method("_loadDebugWindow", &Controller::loadDebugWindow);
    NS_METHODS(b, doI18NDebug, extendTextMenu);
    // A third argument is the command's validator. The two sample commands take what they open
    // from the menu item itself and not from the controller's state, so theirs simply answers
    // true.
    bindCommands(b)
        .command(kShowInfoPanel, &Controller::showInfoPanel)
        .command(kShowToolBox, &Controller::showToolBox)
        .command(kShowInspector, &Controller::showInspector)
        .command(kShowMergeTokens, &Controller::showMergeTokens)
        .command(kShowAppearancePanel, &Controller::showAppearancePanel)
        .command(kShowLoadedDocumentsWindow, &Controller::showLoadedDocumentsWindow)
        .command(
            kOpenSampleDocument, &Controller::openSampleDocumentAction,
            +[](Controller*, MenuItem*) { return true; })
        .command(
            kOpenAllSampleDocuments, &Controller::openAllSampleDocumentsAction,
            +[](Controller*, MenuItem*) { return true; })
        .command(kSendFeedback, &Controller::sendFeedback)
        .command(kReportBug, &Controller::reportBug)
        .command(kQuiveraWebPage, &Controller::QuiveraWebPage)
        .command(kShowReleaseNotes, &Controller::showReleaseNotes)
        .command(kShowDebugWindow, &Controller::showDebugWindow)
        .command(kToggleTrace, &Controller::toggleTrace, &Controller::validateMenuItemToggleTrace)
        .command(kClearTrace, &Controller::clearTrace, &Controller::validateMenuItemClearTrace)
        .command(kDescribeGraphics, &Controller::describeGraphics,
                 &Controller::validateMenuItemDescribeGraphics);
    // By name the two load the trace window's nib, as the first trace does.
    b.property("debugWindow", &Controller::loadedDebugWindow, &Controller::setDebugWindow);
    b.property("debugText", &Controller::loadedDebugText, &Controller::setDebugText);
    // Called by name there is just a format and no arguments, so the time stamp is put in front
    // here: writeTraceLine expects a line that already has one.
    b.method(
        "traceWithFormat:", +[](Controller* self, String* format) {
            if (format) self->writeTraceLine(traceStamp() + ns::format(format->string()));
        });
}

// Built on the first call and kept. For a short version of 3.1 the inner format gives "Version:
// 3.1" and the outer one "Version: 3.1 Intel". The same text is stored as LastUsedVersion.
const std::string& Controller::displayVersion() {
    static const std::string version =
        format("%@ %@", format("Version: %@", KLTApplicationShortVersion()), std::string("Intel"));
    return version;
}

Controller* Controller::init() {
    KLTTraceSetTarget(this);
    // There is no trace window yet, so the line would only reach the log with
    // tracing on; its time stamp alone would read the time-zone database.
    if (KLTTraceEnabled()) KLTTraceLog();
    auto defaults = make<MutableDictionary>();
    defaults->setObjectForKey(String::with("").get(), "LastUsedVersion");
    // Registered defaults rank below saved ones, so a version recorded by an earlier launch still
    // wins.
    UserDefaults::standardUserDefaults()->registerDefaults(defaults.get());
    auto* center = NotificationCenter::defaultCenter();
    // The observer has to be in place before postStartupMessage below, or that first message would
    // reach nobody.
    center->addObserver(this, SEL("initializationInformation:"), ZNRInitializationInformationNotification,
                        nullptr);
    documentController()->setShouldCreateUI(true);
    center->addObserver(this, SEL("documentMessageNotification:"), ZNRDocumentMessageNotification, nullptr);
    setupPreferences();
    // Read after setupPreferences, because a preference that is not yet known reads as off, and
    // before the first message, which depends on it.
    logInfoMessages_ = QuiveraLaunchPreference("startupLogInfoMessages");
    postStartupMessage(format("in %@", std::string("init")));
    QuiveraInfoPanel::sharedInfoPanel()->versionField()->setStringValue(displayVersion());
    showInfoPanel(nullptr);
    // The class is looked up by name, so the standard font manager stays when there is none.
    // AppKit wants the factory set before the shared font manager is first asked for, which
    // openDefaultPanels may do.
    if (Class* fontManager = Class::named("KLTFontManager")) FontManager::setFontManagerFactory(fontManager);
    return this;
}

// While no trace window is connected, the menu titles get their turn. Once it is connected, just
// its autosave name is set, under which its position is remembered between launches.
void Controller::awakeFromNib() {
    if (debugWindow_) {
        debugWindow_->setFrameAutosaveName("Trace");
        return;
    }
    tweekMenuTitles();
}

void Controller::tweekMenuTitles() {
    Application* app = Application::sharedApplication();
    auto* mainMenu = dynamicCast<Menu>(app->mainMenu());
    if (!mainMenu) return;
    std::string name = KLTApplicationDisplayName();
    // The application menu is taken by its place, first in the bar, and the Help menu by its
    // localized title. That title must therefore agree with the string table, or the Help items
    // keep their placeholders and a line is logged.
    if (mainMenu->numberOfItems() > 0)
        if (Menu* appMenu = mainMenu->itemAtIndex(0)->submenu()) tweekMenuTitlesForItems(name, appMenu);
    std::string help = localized("Help", "Help");
    MenuItem* helpItem = mainMenu->itemWithTitle(help);
    if (!helpItem || !helpItem->submenu()) {
        Log("Can't find '%@' menu item", help);
        return;
    }
    tweekMenuTitlesForItems(name, helpItem->submenu());
}

// An item titled "About %@" becomes "About Quivera" when that is the name. Titles without the
// placeholder are left alone, and so are the items of nested submenus.
void Controller::tweekMenuTitlesForItems(const std::string& name, Menu* menu) {
    for (const auto& item : menu->items())
        if (item->title().find("%@") != std::string::npos) item->setTitle(format(item->title(), name));
}

void Controller::setupPreferences() {
    KLTPreferenceManager* manager = KLTPreferenceManager::sharedPreferenceManager();
    // The delegate doubles as the mark that this has been done: a second call finds it set, logs a
    // line and makes no second StartupPreferenceGroup.
    if (manager->delegate()) {
        Log("Preferences already setup");
        return;
    }
    manager->setDelegate(this);
    make<StartupPreferenceGroup>()->init();
}

// ---- Launch -----------------------------------------------------------------

void Controller::applicationWillFinishLaunching(Notification*) {
    // The engine's plugins come first, so they are loaded by the time launchPhase2 starts the
    // interface and reopens documents.
    ZNRPlugin::loadEnginePlugins();
    launchPhase2();
}

void Controller::launchPhase2() {
    // Stays set across both launch callbacks, until launchPhase3 clears it.
    QuiveraInfoPanel::sharedInfoPanel()->setIsSplashPanel(true);
    setInfoMessage(localized("Loading plugins ..."));
    QuiveraUIFramework::start();
    auto* center = NotificationCenter::defaultCenter();
    // The observers are added before earlier documents are reopened, so the selections and changes
    // that this causes are noticed.
    center->addObserver(this, SEL("documentDidChangeAllowsAlpha:"), ZNRDocumentDidBecomeSelectedNotification,
                        nullptr);
    center->addObserver(this, SEL("documentDidChangeAllowsAlpha:"),
                        ZNRDocumentDidChangeAllowsAlphaNotification, nullptr);
    // No object is given, so the handler hears of any window that becomes key and picks out the
    // colour panel itself.
    center->addObserver(this, SEL("windowDidBecomeKey:"), NSWindowDidBecomeKeyNotification, nullptr);
    openPreviousDocuments();
    setInfoMessage("");
}

// Returns how many documents opened. A failure is logged and the loop goes on: of three paths with
// an unreadable second one, two are opened.
unsigned Controller::openPreviousDocuments() {
    std::vector<std::string> paths = documentController()->previousOpenDocumentPaths();
    if (!QuiveraLaunchPreference("startupOpenPreviousDocuments") || paths.empty()) return 0;
    setInfoMessage(localized("Opening Documents ..."));
    unsigned opened = 0;
    for (const auto& path : paths) {
        if (documentController()->openDocumentWithContentsOfFile(path, true))
            ++opened;
        else
            Log("%@", documentController()->lastOpenError());
    }
    return opened;
}

void Controller::applicationDidFinishLaunching(Notification*) {
    launchPhase3();
}

// Runs after launchPhase2 and counts on its work: the interface is started and the earlier
// documents are open, which decides whether an untitled one is added.
void Controller::launchPhase3() {
    Application* app = Application::sharedApplication();
    if (QuiveraLaunchPreference("startupOpenToolBox")) {
        setInfoMessage(localized("Building ToolBox ..."));
        showToolBox(nullptr);
    }
    determineDebugMenu();
    makeSampleDocumentsMenu();
    metaclassCast<QuiveraUIFramework>(QuiveraUIFramework::classObject())
        ->makeSampleDocumentsMenusForBundles();
    // Has to come before openDefaultPanels, which may bring up the font panel: a factory set after
    // the shared panel exists has no effect on it.
    FontManager::setFontPanelFactory(QVFontPanel::classObject());
    if (applicationShouldOpenUntitledFile(app))
        documentController()->openUntitledDocumentOfType(ZNRDocument::defaultDocumentType(), true);
    std::optional<std::string> lastUsed =
        UserDefaults::standardUserDefaults()->stringForKey("LastUsedVersion");
    // With no version on record the welcome is shown; openWelcomeDocument then makes the record,
    // so later launches pass it by.
    if (!lastUsed || lastUsed->empty()) openWelcomeDocument();
    openDefaultPanels();
    QuiveraInfoPanel::sharedInfoPanel()->setIsSplashPanel(false);
    // From here on a message sent with postStartupMessage no longer reaches this object. The
    // setInfoMessage call below still works, because it goes to the panel without a notification.
    NotificationCenter::defaultCenter()->removeObserver(this, ZNRInitializationInformationNotification,
                                                        nullptr);
    if (UserDefaults::standardUserDefaults()->boolForKey("I18NDebug")) doI18NDebug();
    setInfoMessage("");
}

void Controller::openWelcomeDocument() {
    Bundle* main = Bundle::mainBundle();
    // The main resources are tried first, then the SampleDocuments folder. With neither, the
    // method returns before anything is recorded.
    std::optional<std::string> path = main->pathForResource("Welcome", "qvdoc");
    if (!path) path = main->pathForResource("Welcome", "qvdoc", "SampleDocuments");
    if (!path) return;
    // Another document's window already open (the untitled one) is not hidden
    // under the welcome: the two stand side by side where the room allows,
    // else the welcome cascades from it; alone, it is centred.
    Window* under = nullptr;
    // orderedWindows runs from front to back, so the first match is the frontmost visible window
    // that has a controller. It must be picked before the welcome opens, or the welcome itself
    // could be found.
    for (const Ref<Window>& window : Application::sharedApplication()->orderedWindows())
        if (window->isVisible() && window->windowController() && !under) under = window.get();
    WindowController* controller = openSampleDocumentWithName(*path);
    // The controller is null when the document failed to open. The welcome may also have been open
    // already and be the very window found above; it is then left where it is.
    if (Window* window = controller ? controller->window() : nullptr; window && window != under) {
        if (!under)
            window->center();
        else if (!placeWelcomeWindowBeside(window, under)) {
            // A title bar's height right and down, kept on the screen.
            window->setFrameTopLeftPoint({MinX(under->frame()) + 2 * TitleBarHeight,
                                          MaxY(under->frame()) - 2 * TitleBarHeight});
            // The cascade can push the window past the edge of its screen, so the frame is fitted
            // to the screen afterwards.
            if (Screen* screen = window->screen() ? window->screen() : Screen::mainScreen())
                window->setFrame(window->constrainFrameRect(window->frame(), screen), false);
        }
    }
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with(displayVersion()).get(),
                                                          "LastUsedVersion");
}

WindowController* Controller::openSampleDocumentWithName(const std::string& path) {
    ZNRDocumentController* documents = documentController();
    // A sample that is already open is brought to the front instead of being opened twice. If it
    // is open without a window, the result is null.
    if (ZNRDocument* open = documents->documentForFileName(path)) {
        if (open->windowControllers().empty()) return nullptr;
        WindowController* controller = open->windowControllers().front().get();
        if (Window* window = controller->window()) window->makeKeyAndOrderFront(nullptr);
        return controller;
    }
    // Interface creation is switched off for this one call, because the window controllers are
    // made below by hand. It is switched on again before the result is looked at, so a failed open
    // cannot leave it off for later documents.
    documents->setShouldCreateUI(false);
    ZNRDocument* document = documents->openDocumentWithContentsOfFile(path, false);
    documents->setShouldCreateUI(true);
    if (!document) Log("%@", documents->lastOpenError());
    if (!document) return nullptr;
    ZNRDocumentMakeWindowControllers(document);
    document->showWindows();
    return document->windowControllers().empty() ? nullptr : document->windowControllers().front().get();
}

bool Controller::placeWelcomeWindowBeside(Window* welcome, Window* other) {
    // The room the tool box leaves: the other document at its left edge, the
    // welcome on its right, their tops level; the other keeps the keyboard,
    // so the tool box stands beside it and the panels find room to the right.
    constexpr float gap = 8;
    const Rect room = QVToolBox::toolBox()->maximumScreenFrameForWindow(other);
    const Rect left = other->frame(), right = welcome->frame();
    // In a room 1400 wide, windows of 600 and 700 need 600 + 8 + 700 = 1308 and fit. A welcome of
    // 800 needs 1408 and is refused. The test comes before any move, so on false both windows
    // stand where they were.
    if (left.size.width + gap + right.size.width > room.size.width ||
        std::max(left.size.height, right.size.height) > room.size.height)
        return false;
    // The shared top is that of the other window, lowered to the top of the room if it sticks out
    // above. With the room starting at 100 and the other window 600 wide, the welcome starts at
    // 708.
    const float top = std::min(MaxY(left), MaxY(room));
    other->setFrameTopLeftPoint({MinX(room), top});
    welcome->setFrameTopLeftPoint({MinX(room) + left.size.width + gap, top});
    other->makeKeyAndOrderFront(nullptr);
    return true;
}

// Each panel has a preference of its own. The font and colour panels are reached through AppKit's
// shared objects, the others through the commands the menus use.
void Controller::openDefaultPanels() {
    setInfoMessage(localized("Opening Default Panels ..."));
    if (QuiveraLaunchPreference("startupOpenInspectorPanel")) showInspector(nullptr);
    if (QuiveraLaunchPreference("startupOpenMergePanel")) showMergeTokens(nullptr);
    if (QuiveraLaunchPreference("startupOpenFontPanel"))
        FontManager::sharedFontManager()->orderFrontFontPanel(nullptr);
    if (QuiveraLaunchPreference("startupOpenColourPanel"))
        Application::sharedApplication()->orderFrontColorPanel(nullptr);
    if (QuiveraLaunchPreference("startupOpenAppearancePanel")) showAppearancePanel(nullptr);
    if (QuiveraLaunchPreference("startupOpenDocumentsPanel")) showLoadedDocumentsWindow(nullptr);
}

// ---- Open requests ----------------------------------------------------------

bool Controller::applicationOpenFile(Application*, const std::string& path) {
    // On failure the user sees an alert that names the path, while the reason goes to the log,
    // which is why the alert offers to open the Console.
    if (documentController()->openDocumentWithContentsOfFile(path, true)) return true;
    std::string name = KLTApplicationDisplayName();
    Log("%@ Failed to open %@", name, path);
    Log("%@", documentController()->lastOpenError());
    std::string title = format(localized("application:openFile: fail title", "%@ Can't Open Document"), name);
    std::string message = format(
        localized("application:openFile: fail message", "%@\n\nCheck the Console for more information"),
        path);
    int answer = RunInformationalAlertPanel(
        title, message, "OK", localized("application:openFile: console button", "Open Console"));
    // Zero is the second button, "Open Console"; the default button returns one.
    if (answer == 0) Workspace::sharedWorkspace()->launchApplication("Console.app");
    return false;
}

// True when the preference is on and each open document is locked. With no documents 0 equals 0,
// so an untitled one is wanted; with two of which one is locked, 1 differs from 2 and none is
// opened.
bool Controller::applicationShouldOpenUntitledFile(Application*) {
    if (!QuiveraLaunchPreference("startupOpenUntitledDocument")) return false;
    std::vector<Ref<ZNRDocument>> documents = documentController()->engineDocuments();
    return numberOfLockedDocuments(documents) == documents.size();
}

unsigned Controller::numberOfLockedDocuments(const std::vector<Ref<ZNRDocument>>& documents) {
    return static_cast<unsigned>(std::count_if(documents.begin(), documents.end(),
                                               [](const auto& document) { return document->isLocked(); }));
}

bool Controller::applicationOpenUntitledFile(Application* application) {
    // The test is repeated here, so a direct call cannot put an untitled document beside an
    // unlocked one.
    if (!applicationShouldOpenUntitledFile(application)) return false;
    return documentController()->openUntitledDocumentOfType(ZNRDocument::defaultDocumentType(), true) !=
           nullptr;
}

// ---- Start-up messages ------------------------------------------------------

// By selector: the panel's message is what the launch shows, and whoever
// watches the launch (a test, a later splash) may take it over.
void Controller::setInfoMessage(const std::string& message) {
    QuiveraInfoPanel::sharedInfoPanel()->performSelector(SEL("setInfoMessage:"), String::with(message).get());
}

void Controller::setAttributedInfoMessage(AttributedString* message) {
    QuiveraInfoPanel::sharedInfoPanel()->setAttributedMessageString(message);
}

// Sends the message as a notification instead of touching the panel. initializationInformation
// receives it and passes it on, for as long as this object is registered, which is until
// launchPhase3.
void Controller::postStartupMessage(const std::string& message) {
    auto info = make<MutableDictionary>();
    info->setObjectForKey(String::with(message).get(),
                          ZNRInitializationInformationNotificationInformationKey);
    NotificationCenter::defaultCenter()->postNotificationName(ZNRInitializationInformationNotification,
                                                              nullptr, info.get());
}

void Controller::initializationInformation(Notification* notification) {
    Dictionary* info = notification->userInfo();
    auto* text =
        info ? dynamicCast<String>(info->objectForKey(ZNRInitializationInformationNotificationInformationKey))
             : nullptr;
    // A notification without the text, or with something that is not a string, clears the message.
    std::string message = text ? text->string() : std::string();
    setInfoMessage(message);
    // Either the launch preference or tracing is enough to have the message logged as well.
    if (logInfoMessages_ || KLTTraceEnabled()) Log("%@", message);
}

// Writes a document's message to the trace. The parts may be missing, and a method cannot be
// called on a null object, so the text "(null)" stands in for the class name or the description.
void Controller::documentMessageNotification(Notification* notification) {
    Object* document = notification->object();
    Dictionary* info = notification->userInfo();
    Object* message = info ? info->objectForKey(ZNRDocumentMessageKey) : nullptr;
    traceWithFormat("%p %@ %@", static_cast<const void*>(document),
                    document ? document->className() : std::string("(null)"),
                    message ? message->description() : std::string("(null)"));
}

// ---- Colour panel -----------------------------------------------------------

void Controller::documentDidChangeAllowsAlpha(Notification* notification) {
    // Serves two notifications, a document being selected and a document changing whether it
    // allows alpha. An object that is not a document is passed on as null.
    if (auto* app = dynamicCast<QuiveraApplication>(Application::existing()))
        app->setColorPanelShowsAlphaFromDocument(dynamicCast<ZNRDocument>(notification->object()));
}

void Controller::windowDidBecomeKey(Notification* notification) {
    // Asking for the shared colour panel creates it, so its existence is tested first. Otherwise
    // the first window to become key would build a panel nobody opened.
    if (!ColorPanel::sharedColorPanelExists() || notification->object() != ColorPanel::sharedColorPanel())
        return;
    // The notification's object is the panel here and not a document, so the current document
    // decides whether alpha is shown.
    if (auto* app = dynamicCast<QuiveraApplication>(Application::existing()))
        app->setColorPanelShowsAlphaFromDocument(documentController()->currentDocument());
}

// ---- Quit -------------------------------------------------------------------

int Controller::applicationShouldTerminate(Application*) {
    return TerminateNow;
}

void Controller::applicationWillTerminate(Notification*) {
    // The directory belongs to this process, so its files must not be needed after this point. The
    // outcome is not looked at and does not hold up quitting.
    FileManager::defaultManager()->removeItemAtPath(KLTTemporaryDirectoryForProcess());
}

// ---- Menus and panels -------------------------------------------------------

MenuItem* Controller::samplesMenuItem() const {
    auto* mainMenu = dynamicCast<Menu>(Application::sharedApplication()->mainMenu());
    // The item is found by its localized title, so the title in the menu must match the string
    // table. Without a main menu the result is null.
    return mainMenu ? KLTSubmenuItemWithTitle(mainMenu, localized("Sample Documents", "Sample Documents"))
                    : nullptr;
}

Menu* Controller::samplesMenu() const {
    MenuItem* item = samplesMenuItem();
    return item ? item->submenu() : nullptr;
}

std::string Controller::buildVersion() const {
    return KLTApplicationShortVersion();
}

// Fills the samples menu with the welcome first, then the other samples, then an item that opens
// them all.
void Controller::makeSampleDocumentsMenu() {
    MenuItem* item = samplesMenuItem();
    setInfoMessage(localized("Making Samples Menu"));
    if (!item) {
        Log("No samplesMenuItem");
        return;
    }
    Menu* menu = item->submenu();
    auto* framework = metaclassCast<QuiveraUIFramework>(QuiveraUIFramework::classObject());
    std::vector<std::string> all = framework->arrayByFilteringBackupDocumentPaths(
        Bundle::mainBundle()->pathsForResourcesOfType("qvdoc", "SampleDocuments"));
    std::vector<std::string> remaining = all, leading;
    // Searches from the end for a file whose name starts with "Welcome" and takes it out of the
    // list, so that it can lead the menu and not appear twice.
    for (auto it = remaining.rbegin(); it != remaining.rend(); ++it)
        if (path::lastPathComponent(*it).starts_with("Welcome")) {
            // The path has to be copied before the erase, which destroys the element that the
            // iterator stands on.
            leading = {*it, ""};
            // A reverse iterator's base() lies one element further on, hence the step. With A,
            // Welcome and C, base() at Welcome points to C, and after next() it points to Welcome.
            // The erase invalidates the iterators, so the loop must end here.
            remaining.erase(std::next(it).base());
            break;
        }
    // With no sample besides the welcome, the menu is left as it is, its first item included.
    if (remaining.empty()) return;
    // Removes the item the menu starts out with. This must precede the additions, since afterwards
    // index 0 would be a sample, and for the same reason the method expects to run once on a menu.
    if (menu->numberOfItems() > 0) menu->removeItemAtIndex(0);
    if (!leading.empty()) framework->addSampleDocumentsToMenu(leading, menu);
    framework->addSampleDocumentsToMenu(remaining, menu);
    // The full list is used here, so opening them all includes the welcome. For a single document
    // the item would add nothing.
    if (all.size() > 1)
        framework->addOpenAllItemForDocumentsToMenu(
            Bundle::mainBundle()->localizedStringForKey("Description of the Application's Sample Documents",
                                                        "Quivera", "General"),
            all, menu);
}

void Controller::determineDebugMenu() {
    // The Debug menu is part of the menu bar from the start and is taken out unless this default
    // is set.
    if (UserDefaults::standardUserDefaults()->boolForKey("QuiveraDebugMenu")) return;
    auto* mainMenu = dynamicCast<Menu>(Application::sharedApplication()->mainMenu());
    MenuItem* item = mainMenu ? KLTSubmenuItemWithTitle(mainMenu, localized("Debug", "Debug")) : nullptr;
    if (!item || !item->menu()) {
        Log("Can't find Debug menuItem");
        return;
    }
    // Removed through the menu that holds it, so it need not sit directly in the menu bar.
    item->menu()->removeItem(item);
}

void Controller::showInfoPanel(Object*) {
    QuiveraInfoPanel* panel = QuiveraInfoPanel::sharedInfoPanel();
    // The inspector and other palettes float: the panel the user asked for comes in front of them.
    panel->setFloatingPanel(true);
    panel->center();
    panel->makeKeyAndOrderFront(nullptr);
}

void Controller::showToolBox(Object*) {
    QVToolBox::toolBox()->showToolPanel();
}

void Controller::showInspector(Object* sender) {
    QVInspectorManager::sharedInspectorManager()->showInspectorPanel(sender);
}

void Controller::showMergeTokens(Object* sender) {
    QVMergeTokenManager::sharedMergeTokenManager()->showMergeTokenPanel(sender);
}

void Controller::showAppearancePanel(Object*) {
    QVAppearancePanel::appearancePanel()->orderFront(nullptr);
}

void Controller::showLoadedDocumentsWindow(Object*) {
    KLTLoadedDocumentsWindow::sharedLoadedDocumentsWindow()->orderFront(nullptr);
}

// The path travels in the menu item's represented object. A sender that is not a menu item, or an
// item without a string, does nothing.
void Controller::openSampleDocumentAction(Object* sender) {
    auto* item = dynamicCast<MenuItem>(sender);
    if (auto* path = item ? dynamicCast<String>(item->representedObject()) : nullptr)
        openSampleDocumentWithName(path->string());
}

// The item carries an array of paths, and entries that are not strings are skipped. Each path goes
// through openSampleDocumentWithName, so samples already open just come to the front.
void Controller::openAllSampleDocumentsAction(Object* sender) {
    auto* item = dynamicCast<MenuItem>(sender);
    if (auto* paths = item ? dynamicCast<Array>(item->representedObject()) : nullptr)
        for (std::size_t i = 0; i < paths->count(); ++i)
            if (auto* path = dynamicCast<String>(paths->objectAtIndex(i)))
                openSampleDocumentWithName(path->string());
}

// ---- Trace ------------------------------------------------------------------

void Controller::traceWithFormatArguments(Object* format, Object* arguments) {
    // The arguments arrive as plain objects because this is called by selector. A format that is
    // not a string is ignored, and arguments that are not an array count as none.
    auto* text = dynamicCast<String>(format);
    if (!text) return;
    std::vector<FormatArg> list;
    if (auto* array = dynamicCast<Array>(arguments))
        for (std::size_t i = 0; i < array->count(); ++i)
            list.emplace_back(array->objectAtIndex(i));
    writeTraceLine(formatWithArgs(text->string(), list));
}

// The first line makes the trace window, left where it is until asked for.
// Without it (its nib would not load) the lines go to the log only while
// tracing is on: a launch writes nothing the user did not ask for on
// standard error.
void Controller::writeTraceLine(const std::string& stampedLine) {
    if (!loadedDebugText()) {
        if (KLTTraceEnabled()) Log("%@", stampedLine);
        return;
    }
    appendTrace(stampedLine + "\n");
}
