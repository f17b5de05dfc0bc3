// The launch of the application, driven in-process with the tests' main
// bundle (its samples hold a welcome document) and the fixture plug-in.
#include "Quivera/Controller.h"
#include "Quivera/MainMenu.h"
#include "Quivera/QVPreferencePanel.h"
#include "Quivera/QuiveraApplication.h"
#include "Quivera/QuiveraInfoPanel.h"

#include "QVKFoundation/KLTApplicationInfo.h"
#include "QVKFoundation/KLTTrace.h"
#include "QVKFoundation/QVKFolders.h"
#include "QVKPreferences/KLTPreferenceManager.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"
#include "QuiveraUI/styles/appearances/QVAppearancePanel.h"
#include "appkit/AttributedString.h"
#include "appkit/Button.h"
#include "appkit/ColorPanel.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/OpenPanel.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"
#include "support/AppHarness.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ns;

namespace {

// The messages live outside the fixture because the replacement method in SetUp is a plain
// function pointer and can capture nothing. They outlast a test, so SetUp has to clear them.
std::vector<std::string>& shownMessages() {
    static std::vector<std::string> messages;
    return messages;
}

// The names keep the controller's order, which the tests rely on to check what was opened first.
std::vector<std::string> documentNames() {
    std::vector<std::string> names;
    for (const auto& document : ZNRDocumentController::sharedDocumentController()->engineDocuments())
        names.push_back(document->displayName());
    return names;
}

// A separator becomes "-", so a whole menu, grouping included, can be compared as one list.
std::vector<std::string> titles(Menu* menu) {
    std::vector<std::string> result;
    for (const auto& item : menu->items())
        result.push_back(item->isSeparatorItem() ? "-" : item->title());
    return result;
}

// Each test prepares its defaults and document files first and then calls launch(), because the
// launch reads them as it runs. SetUp gives a state that counts as a first launch, and storing any
// "LastUsedVersion" beforehand makes it a later one.
class ApplicationLaunch : public testing::Test {
protected:
    void SetUp() override {
        // The application class has to be settled before the harness exists, so that the harness's
        // application is a QuiveraApplication. The colour panel test casts to that class.
        Application::sharedApplicationOfClass(QuiveraApplication::classObject());
        harness_ = std::make_unique<AppHarness>();
        shownMessages().clear();
        // The tests of one process share a home: every launch starts from fresh defaults.
        for (const char* key : {"LastUsedVersion", "ZNRPreviousOpenDocumentPaths",
                                "startupOpenPreviousDocuments", "startupOpenUntitledDocument"})
            UserDefaults::standardUserDefaults()->removeObjectForKey(key);
        // Every message the launch shows on the information panel, in order.
        Category<QuiveraInfoPanel>().method(
            "setInfoMessage:", +[](QuiveraInfoPanel* panel, String* text) {
                shownMessages().push_back(text->string());
                panel->setInfoMessage(text->string());
            });
        // The sink writes into this fixture's log_. The previous sink is kept so that TearDown can
        // put it back.
        logSink_ = setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    // The installed sink holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { setLogSink(logSink_); }

    // The main menu nib makes the controller; then both launch steps run.
    Controller* launch() {
        QuiveraRegisterMainMenuNib();
        EXPECT_TRUE(Nib::loadNibNamed("MainMenu", harness_->app()));
        harness_->app()->finishLaunching();
        return dynamicCast<Controller>(harness_->app()->delegate());
    }

    // The file goes into the scratch folder and its full path is answered, ready for the
    // previous-documents list or the document controller. A failed write marks the test as failed
    // but still answers the path.
    std::string writeDocument(const std::string& name, bool locked = false) {
        Ref<ZNRDocument> document = make<ZNRDocument>();
        document->setLocked(locked);
        std::string path = folder_ / (name + ".qvdoc");
        EXPECT_TRUE(ZNRDocumentPackage::write(document.get(), path, nullptr));
        return path;
    }

    // The stored paths are read when the previous documents are opened, so call this before
    // launch() or before calling openPreviousDocuments() directly. A path need not exist.
    static void setPreviousDocuments(const std::vector<std::string>& paths) {
        UserDefaults::standardUserDefaults()->setObjectForKey(Array::withStrings(paths).get(),
                                                              "ZNRPreviousOpenDocumentPaths");
    }
    static void setLaunchPreference(const std::string& name, bool value) {
        UserDefaults::standardUserDefaults()->setBoolForKey(value, name);
    }

    // Held by pointer so that it can be made in SetUp, after the application class is chosen, and
    // not together with the fixture.
    std::unique_ptr<AppHarness> harness_;
    std::vector<std::string> log_;
    // The sink that was in place before this test, not the fixture's own.
    LogSink logSink_;
    ScratchFolder folder_;
};

TEST_F(ApplicationLaunch, AFirstLaunchRunsEveryStepInOrder) {
    std::string previous = writeDocument("Previous");
    // "Gone.qvdoc" is never written. It stands for a document deleted since the last quit.
    setPreviousDocuments({previous, folder_ / "Gone.qvdoc"});

    Controller* controller = launch();
    ASSERT_NE(controller, nullptr);

    // The comparison is exact: adding, dropping or moving a step breaks it. The empty strings are
    // messages too, one after the documents are opened and one at the end.
    EXPECT_EQ(shownMessages(),
              (std::vector<std::string>{"in init", "Loading plugins ...", "Opening Documents ...", "",
                                        "Building ToolBox ...", "Making Samples Menu",
                                        "Opening Default Panels ...", "Initializing Inspectors", ""}));
    // The previous document (the missing one passed over), then the welcome
    // document; one unlocked document is open, so no untitled one.
    EXPECT_EQ(documentNames(), (std::vector<std::string>{"Previous.qvdoc", "Welcome.qvdoc"}));
    // Storing the version is what turns the next launch into a later one.
    EXPECT_EQ(UserDefaults::standardUserDefaults()->stringForKey("LastUsedVersion"),
              Controller::displayVersion());
    EXPECT_TRUE(Controller::displayVersion().starts_with("Version: "));
    EXPECT_TRUE(Controller::displayVersion().ends_with(" Intel"));

    // Default panels: the inspector only; the splash panel is gone.
    EXPECT_TRUE(QVInspectorManager::sharedInspectorManager()->inspectorPanel()->isVisible());
    EXPECT_FALSE(QVAppearancePanel::appearancePanelExists());
    EXPECT_FALSE(QuiveraInfoPanel::sharedInfoPanel()->isVisible());
    EXPECT_FALSE(QuiveraInfoPanel::sharedInfoPanel()->isSplashPanel());

    // Menus: titles take the display name, the debug menu is gone, the
    // application's samples lead (welcome first), then one submenu per plug-in.
    auto* mainMenu = dynamicCast<Menu>(harness_->app()->mainMenu());
    EXPECT_EQ(mainMenu->itemWithTitle("Debug"), nullptr);
    EXPECT_EQ(mainMenu->itemAtIndex(0)->submenu()->itemAtIndex(0)->title(),
              "About " + KLTApplicationDisplayName());
    EXPECT_EQ(mainMenu->itemWithTitle("Help")->submenu()->itemAtIndex(0)->title(),
              KLTApplicationDisplayName() + " Help");
    Menu* help = mainMenu->itemWithTitle("Help")->submenu();
    // Counted from the end, so items added earlier in the Help menu do not disturb the check.
    EXPECT_EQ(help->itemAtIndex(help->numberOfItems() - 1)->title(), "Release Notes");
    EXPECT_EQ(help->itemAtIndex(help->numberOfItems() - 1)->action(), SEL("showReleaseNotes:"));
    Menu* samples = controller->samplesMenu();
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(titles(samples),
              (std::vector<std::string>{"Welcome", "-", "Arrows", "Photos", "Poster", "Products", "Report", "-",
                                        "Open All Quivera Samples", "-", "Fixture Samples"}));
    Menu* plugin = samples->itemWithTitle("Fixture Samples")->submenu();
    EXPECT_EQ(titles(plugin),
              (std::vector<std::string>{"One", "Two", "-", "Open All Fixture Samples Samples"}));
    EXPECT_EQ(plugin->itemAtIndex(0)->action(), SEL("openSampleDocumentAction:"));
    // Index 3 follows One, Two and the separator. The item carries both of the plug-in's samples
    // as an array, one entry for each sample above it.
    EXPECT_EQ(dynamicCast<Array>(plugin->itemAtIndex(3)->representedObject())->count(), 2u);

    // Both groups are registered, in display order.
    auto groups = KLTPreferenceManager::sharedPreferenceManager()->preferenceGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->displayName(), "General");
    EXPECT_EQ(groups[1]->displayName(), "Application Launch");
    EXPECT_EQ(KLTPreferenceManager::sharedPreferenceManager()->delegate(), controller);
}

// As the README says: with nothing to reopen, the untitled document opens
// first (no unlocked document is open yet), then the welcome document.
TEST_F(ApplicationLaunch, AFirstLaunchWithNothingToReopenOpensAnUntitledAndTheWelcomeDocument) {
    // SetUp removed the version and the list of previous documents, so this is a first launch with
    // nothing to reopen.
    launch();
    std::vector<std::string> names = documentNames();
    ASSERT_EQ(names.size(), 2u);
    // An empty file name is how an untitled document is told from one opened from disk.
    EXPECT_TRUE(ZNRDocumentController::sharedDocumentController()->engineDocuments()[0]->fileName().empty());
    EXPECT_EQ(names[1], "Welcome.qvdoc");
}

TEST_F(ApplicationLaunch, ALaterLaunchWithoutPreviousDocumentsOpensOnlyAnUntitledOne) {
    // A stored version is enough to make this a later launch, so the welcome document is not
    // opened.
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with("Version: 0.9 Intel").get(),
                                                          "LastUsedVersion");
    // There is a real document to reopen, so it is the preference switched off next, and not an
    // empty list, that keeps it closed.
    setPreviousDocuments({writeDocument("Previous")});
    setLaunchPreference("startupOpenPreviousDocuments", false);

    launch();
    // The whole step is skipped, its message included, when the preference is off.
    EXPECT_EQ(std::count(shownMessages().begin(), shownMessages().end(), "Opening Documents ..."), 0);
    ASSERT_EQ(ZNRDocumentController::sharedDocumentController()->engineDocuments().size(), 1u);
    EXPECT_TRUE(ZNRDocumentController::sharedDocumentController()->engineDocuments()[0]->fileName().empty());
    // A later launch leaves the stored text as it found it.
    EXPECT_EQ(UserDefaults::standardUserDefaults()->stringForKey("LastUsedVersion"), "Version: 0.9 Intel");
}

// An untitled document opens when the preference is on and no unlocked document is open. One
// locked document does not prevent it, while a locked and an unlocked one together do. With the
// preference off it stays closed even when nothing is open.
TEST_F(ApplicationLaunch, OnlyLockedDocumentsLetTheUntitledDocumentOpen) {
    struct Case {
        std::vector<bool> lockedDocuments;
        bool preference;
        bool opensUntitled;
    } cases[] = {
        {{}, true, true},
        {{true}, true, true},
        {{true, false}, true, false},
        {{}, false, false},
    };
    // The stored text need not look like a version. Its presence keeps the welcome document out of
    // this launch.
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with("seen").get(), "LastUsedVersion");
    Controller* controller = launch();
    for (const Case& c : cases) {
        // Whatever the launch or the previous case left open would count in the answer, so each
        // case starts from none.
        for (const auto& document : ZNRDocumentController::sharedDocumentController()->engineDocuments())
            document->close();
        int n = 0;
        // The names start again at Doc0 in each case, so the files are written anew with that
        // case's locks. The third case, for example, writes Doc0 locked and Doc1 unlocked.
        for (bool locked : c.lockedDocuments)
            ZNRDocumentController::sharedDocumentController()->openDocumentWithContentsOfFile(
                writeDocument("Doc" + std::to_string(n++), locked), true);
        setLaunchPreference("startupOpenUntitledDocument", c.preference);
        // The delegate method is asked directly. It only answers the question, so no untitled
        // document has to be cleared away here.
        EXPECT_EQ(controller->applicationShouldOpenUntitledFile(harness_->app()), c.opensUntitled)
            << c.lockedDocuments.size() << " documents";
    }
}

TEST_F(ApplicationLaunch, ReopeningPreviousDocumentsAnswersHowManyOpened) {
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with("seen").get(), "LastUsedVersion");
    Controller* controller = launch();
    // The list is set after the launch, so the direct call below is what opens these documents. Of
    // three paths one is missing, which leaves 2.
    setPreviousDocuments({writeDocument("One"), folder_ / "Gone.qvdoc", writeDocument("Two")});
    EXPECT_EQ(controller->openPreviousDocuments(), 2u);
    // The list is not touched here. Switching the preference off is enough to bring the answer to
    // 0.
    setLaunchPreference("startupOpenPreviousDocuments", false);
    EXPECT_EQ(controller->openPreviousDocuments(), 0u);
}

// Other code reaches these by name only, so each is sent through the runtime.
TEST_F(ApplicationLaunch, TheControllersNamedOperationsAnswerWhenSent) {
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with("seen").get(), "LastUsedVersion");
    Controller* controller = launch();

    // This one is sent to the class and the others to the controller. The answer comes back as a
    // plain Object, so it is cast before its text is compared.
    Ref<Object> version = Class::named("Controller")->performSelector(SEL("_displayVersion"));
    ASSERT_NE(dynamicCast<String>(version.get()), nullptr);
    EXPECT_EQ(dynamicCast<String>(version.get())->string(), Controller::displayVersion());

    Ref<ZNRDocument> locked = make<ZNRDocument>();
    locked->setLocked(true);
    Ref<ZNRDocument> unlocked = make<ZNRDocument>();
    auto documents = make<MutableArray>();
    // The locked document is listed twice on purpose: entries are counted, not distinct documents,
    // so three entries give 2.
    for (ZNRDocument* document : {locked.get(), unlocked.get(), locked.get()})
        documents->addObject(document);
    Ref<Object> count = controller->performSelector(SEL("_numberOfLockedDocuments:"), documents.get());
    ASSERT_NE(dynamicCast<Number>(count.get()), nullptr);
    EXPECT_EQ(dynamicCast<Number>(count.get())->unsignedLongLongValue(), 2u);

    controller->performSelector(SEL("setAttributedInfoMessage:"),
                                AttributedString::with("Rich message").get());
    // Rich text lands in the same field as the plain messages, so its characters can be read back
    // as a plain string.
    EXPECT_EQ(QuiveraInfoPanel::sharedInfoPanel()->messageField()->stringValue(), "Rich message");

    MenuItem* about =
        dynamicCast<Menu>(harness_->app()->mainMenu())->itemAtIndex(0)->submenu()->itemAtIndex(0);
    // The launch has already filled in the menu titles, so a title with the "%@" placeholder is
    // put back to give the operation something to replace. The text after the placeholder must
    // survive.
    about->setTitle("About %@ again");
    controller->performSelector(SEL("tweekMenuTitles"));
    EXPECT_EQ(about->title(), "About " + KLTApplicationDisplayName() + " again");
}

// The command line gives the switch as text ("-QuiveraDebugMenu YES"): the
// words and the digits both decide.
TEST_F(ApplicationLaunch, TheDebugMenuStaysOnlyWhenItsDefaultSaysYes) {
    struct Case {
        const char* value;
        bool kept;
    } cases[] = {{"YES", true}, {"1", true}, {"NO", false}, {"0", false}, {nullptr, false}};
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with("seen").get(), "LastUsedVersion");
    Controller* controller = launch();
    for (const Case& c : cases) {
        // determineDebugMenu() removes the item for good, and the launch above has already done so
        // with the default unset. Without a new menu the first two cases would fail and the others
        // would pass without testing anything.
        ASSERT_TRUE(Nib::loadNibNamed("MainMenu", harness_->app())) << "a fresh main menu";
        if (c.value)
            UserDefaults::standardUserDefaults()->setObjectForKey(String::with(c.value).get(),
                                                                  "QuiveraDebugMenu");
        else
            UserDefaults::standardUserDefaults()->removeObjectForKey("QuiveraDebugMenu");
        // Called directly, since the launch that normally decides this is already over.
        controller->determineDebugMenu();
        auto* mainMenu = dynamicCast<Menu>(harness_->app()->mainMenu());
        EXPECT_EQ(mainMenu->itemWithTitle("Debug") != nullptr, c.kept) << (c.value ? c.value : "(unset)");
    }
    // SetUp does not clear this key, so it is removed here to keep it from reaching later tests in
    // the same process.
    UserDefaults::standardUserDefaults()->removeObjectForKey("QuiveraDebugMenu");
}

TEST_F(ApplicationLaunch, AFileThatWillNotOpenIsReportedAndAnsweredNo) {
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with("seen").get(), "LastUsedVersion");
    Controller* controller = launch();
    // The percent sign is deliberate. If the path were used as a format string, "% b" would be
    // taken for a conversion, so the checks below want the path back unchanged in both the alert
    // and the log. The file itself is never written.
    std::string path = folder_ / "100% broken.qvdoc";
    std::string shownMessage;
    // The user's answer is queued before the call that raises the alert, because that call does
    // not return until the alert is dismissed.
    harness_->thenUser([&](Window* alert) {
        ASSERT_NE(alert, nullptr);
        // The message is found by how its text begins, so the alert's other fields may change
        // place. If no field matches, shownMessage stays empty and the comparison below fails.
        for (const auto& view : alert->contentView()->subviews())
            if (auto* field = dynamicCast<TextField>(view.get());
                field && field->stringValue().starts_with(path))
                shownMessage = field->stringValue();
        harness_->pressButton(alert, "OK");
    });
    EXPECT_FALSE(controller->applicationOpenFile(harness_->app(), path));
    EXPECT_EQ(shownMessage, path + "\n\nCheck the Console for more information");
    // The log line holds the application's display name followed by the path, and it may stand
    // anywhere among the launch's other lines.
    EXPECT_NE(std::find(log_.begin(), log_.end(), KLTApplicationDisplayName() + " Failed to open " + path),
              log_.end());
}

TEST_F(ApplicationLaunch, QuitRemembersTheOpenDocumentsAndRemovesTheTemporaryFolder) {
    std::string kept = writeDocument("Kept");
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with("seen").get(), "LastUsedVersion");
    launch();
    // Opened by hand after the launch, so it can be in the remembered list only because the quit
    // wrote it there.
    ZNRDocumentController::sharedDocumentController()->openDocumentWithContentsOfFile(kept, true);
    std::string temporary = KLTTemporaryDirectoryForProcess();
    // The folder is created first so that its absence afterwards shows that the quit removed it.
    std::filesystem::create_directories(temporary);

    // The harness's application returns from terminate: and the process goes on, so the results
    // can be checked below.
    harness_->app()->performSelector(SEL("terminate:"), nullptr);
    auto remembered = ZNRDocumentController::sharedDocumentController()->previousOpenDocumentPaths();
    EXPECT_NE(std::find(remembered.begin(), remembered.end(), kept), remembered.end());
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST_F(ApplicationLaunch, QuittingWithAnEditedDocumentAsksFirstAndCancelKeepsTheProgramRunning) {
    std::string edited = writeDocument("Edited");
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with("seen").get(), "LastUsedVersion");
    launch();
    ZNRDocument* document =
        ZNRDocumentController::sharedDocumentController()->openDocumentWithContentsOfFile(edited, true);
    ASSERT_NE(document, nullptr);
    document->addPage();
    // Pending work is run before the edited state is read.
    harness_->runUntilIdle();
    ASSERT_TRUE(document->isDocumentEdited());
    Window* window = document->windowControllers().front()->window();
    std::string temporary = KLTTemporaryDirectoryForProcess();
    std::filesystem::create_directories(temporary);

    std::string question;
    // The first quit is answered with Cancel. The question is kept so that its wording can be
    // checked after the alert has closed.
    harness_->thenUser([&](Window* alert) {
        ASSERT_NE(alert, nullptr);
        question = AppHarness::fieldTextStartingWith(alert, "Do you");
        harness_->pressButton(alert, "Cancel");
    });
    // The key goes through the window, so the quit takes the menu's key equivalent and not a
    // direct call to terminate:.
    harness_->typeKey(window, U'q', CommandKeyMask);
    EXPECT_EQ(question, "Do you want to save the changes you made in the document \u201cEdited.qvdoc\u201d?");
    EXPECT_FALSE(harness_->app()->isTerminated());
    EXPECT_TRUE(document->isDocumentEdited());
    // A cancelled quit must leave the temporary folder alone, because the program goes on using
    // it.
    EXPECT_TRUE(std::filesystem::exists(temporary));
    // The paths were remembered before the question.
    auto remembered = ZNRDocumentController::sharedDocumentController()->previousOpenDocumentPaths();
    EXPECT_NE(std::find(remembered.begin(), remembered.end(), edited), remembered.end());

    // Save writes the package in place, then the quit goes on.
    harness_->thenUserPresses("Save");
    harness_->typeKey(window, U'q', CommandKeyMask);
    EXPECT_TRUE(harness_->app()->isTerminated());
    EXPECT_FALSE(std::filesystem::exists(temporary));
    // A new document is read from disk, so the check sees what was saved and not what is in
    // memory.
    Ref<ZNRDocument> reread = make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(reread.get(), edited, nullptr));
    // The document was opened with one page and the test added another, which makes 2.
    EXPECT_EQ(reread->numberOfPages(), 2u);
}

TEST_F(ApplicationLaunch, FileOpenIsEnabledInTheWelcomeWindowAndOpensWhatIsChosen) {
    // With nothing stored this is a first launch, so the welcome document opens beside an untitled
    // one and has to be looked up by name.
    launch();
    ZNRDocument* welcome = nullptr;
    for (const auto& document : ZNRDocumentController::sharedDocumentController()->engineDocuments())
        if (document->displayName() == "Welcome.qvdoc") welcome = document.get();
    ASSERT_NE(welcome, nullptr);
    // Menu items are validated against the key window, so the welcome window is brought forward
    // before the menu is updated.
    welcome->windowControllers().front()->window()->makeKeyAndOrderFront(nullptr);
    auto* mainMenu = dynamicCast<Menu>(harness_->app()->mainMenu());
    Menu* file = mainMenu->itemWithTitle("File")->submenu();
    // isEnabled() reports the result of the last validation, so the menu is updated before it is
    // read.
    file->update();
    MenuItem* open = file->itemWithTitle("Open...");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isEnabled());

    std::string good = writeDocument("Good");
    // An empty folder with the document extension can be chosen like any package but holds nothing
    // to read.
    std::filesystem::create_directories(folder_ / "Broken.qvdoc");
    std::string alertTitle;
    // The two answers are used in the order they are queued: first the open panel, then the alert
    // about the broken document.
    harness_->thenUser([&](Window* panel) {
        auto* openPanel = dynamicCast<OpenPanel>(panel);
        ASSERT_NE(openPanel, nullptr);
        openPanel->setDirectory(folder_.path());
        // The broken document comes first, so the good one opens only if the failure does not stop
        // the rest of the selection.
        AppHarness::userChooses(openPanel, {"Broken.qvdoc", "Good.qvdoc"});
    });
    harness_->thenUser([&](Window* alert) {
        ASSERT_NE(alert, nullptr);
        alertTitle = AppHarness::fieldTextStartingWith(alert, "The ");
        harness_->pressButton(alert, "OK");
    });
    // The item's own action and target are sent, which checks the menu's wiring as well as the
    // opening.
    EXPECT_TRUE(harness_->app()->sendAction(open->action(), open->target(), open));
    harness_->runUntilIdle();
    EXPECT_EQ(alertTitle, "The document \u201cBroken.qvdoc\u201d could not be opened.");
    ZNRDocument* opened = ZNRDocumentController::sharedDocumentController()->documentForFileName(good);
    ASSERT_NE(opened, nullptr);
    // It is not enough for the document to be read: it must have a window controller too.
    EXPECT_FALSE(opened->windowControllers().empty());
}

TEST_F(ApplicationLaunch, TheColourPanelsOpacityFollowsTheDocumentWhileItIsShown) {
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with("seen").get(), "LastUsedVersion");
    launch();
    auto* app = dynamicCast<QuiveraApplication>(harness_->app());
    Ref<ZNRDocument> opaque = make<ZNRDocument>();
    opaque->setAllowsAlphaChannelColours(false);

    // Hidden, the panel is left alone.
    ColorPanel::sharedColorPanel()->setShowsAlpha(true);
    app->setColorPanelShowsAlphaFromDocument(opaque.get());
    EXPECT_TRUE(ColorPanel::sharedColorPanel()->showsAlpha());

    app->orderFrontColorPanel(nullptr);
    // The same call as before now takes effect, because the panel is on screen.
    app->setColorPanelShowsAlphaFromDocument(opaque.get());
    EXPECT_FALSE(ColorPanel::sharedColorPanel()->showsAlpha());
    // No document: the slider is shown.
    app->setColorPanelShowsAlphaFromDocument(nullptr);
    EXPECT_TRUE(ColorPanel::sharedColorPanel()->showsAlpha());
}

TEST_F(ApplicationLaunch, PreferencesAreSetUpOnce) {
    Controller* controller = launch();
    // The launch has already set up the preferences. The second call only logs a line, and the
    // number of groups stays at 2.
    controller->setupPreferences();
    EXPECT_NE(std::find(log_.begin(), log_.end(), "Preferences already setup"), log_.end());
    EXPECT_EQ(KLTPreferenceManager::sharedPreferenceManager()->preferenceGroups().size(), 2u);
}

// Most of these keys are not cleared by SetUp, so a test that stores one of them should put it
// back or it would show up here.
TEST_F(ApplicationLaunch, LaunchPreferencesHaveTheirDefaults) {
    launch();
    const std::pair<const char*, bool> defaults[] = {
        {"startupLogInfoMessages", false},
        {"startupOpenDocumentsPanel", false},
        {"startupOpenInspectorPanel", true},
        {"startupOpenMergePanel", false},
        {"startupOpenToolBox", true},
        {"startupOpenAppearancePanel", false},
        {"startupOpenFontPanel", false},
        {"startupOpenColourPanel", false},
        {"startupOpenPreviousDocuments", true},
        {"startupOpenUntitledDocument", true},
        {"floatingSplashPanel", true},
        {"toolBoxFollowsDocument", true},
        {"warnWhenDeletingMergeTokens", true},
        {"allowTextContentDragging", false},
        {"showControlPointsDuringEditing", false},
        {"QVPageNavigatorInScroller", true},
    };
    for (const auto& [name, value] : defaults)
        EXPECT_EQ(QuiveraLaunchPreference(name), value) << name;
    // This value is a number, so it is read from the manager and not through the yes-or-no lookup
    // used above.
    EXPECT_EQ(
        KLTPreferenceManager::sharedPreferenceManager()->preferenceNamed("toolBoxMaximumRows")->intValue(),
        15);
}

// The words a page of the preference panel shows: its switches' titles and its labels.
std::vector<std::string> wordsOnPage(View* page) {
    std::vector<std::string> words;
    // Only the page's direct subviews are looked at; controls nested deeper would be missed.
    // Editable fields are left out because they hold a value, not a label.
    for (const Ref<View>& view : page->subviews()) {
        if (auto* button = dynamicCast<Button>(view.get()))
            words.push_back(button->title());
        else if (auto* label = dynamicCast<TextField>(view.get()); label && !label->isEditable())
            words.push_back(label->stringValue());
    }
    return words;
}

TEST_F(ApplicationLaunch, ThePreferencePanelShowsTitlesNotPreferenceNames) {
    // The panel of the program's own nib, as the entry registers it (nibs stay registered for the process).
    QuiveraRegisterPreferencePanelNib();
    launch();
    KLTPreferenceManager* manager = KLTPreferenceManager::sharedPreferenceManager();
    // The panel is brought up before the groups are asked for their views, which the loop needs.
    manager->orderFrontPreferencePanel(nullptr);
    for (const auto& group : manager->preferenceGroups()) {
        ASSERT_NE(group->view(), nullptr);
        std::vector<std::string> words = wordsOnPage(group->view());
        for (const auto& preference : group->preferences()) {
            SCOPED_TRACE(preference->name());
            std::string title = preference->displayName();
            // A preference without a translated title could answer with its own name. This catches
            // that before the page is searched.
            EXPECT_NE(title, preference->name());
            // A slider's label shows its value after the title.
            bool shown = std::any_of(words.begin(), words.end(), [&](const std::string& word) {
                // Three forms count as shown: the bare title, the title with a colon, and the
                // title with a value. For a title "Rows", "Rows: 15" would match but "Rows15"
                // would not.
                return word == title || word == title + ":" || word.starts_with(title + ": ");
            });
            EXPECT_TRUE(shown);
            // The internal name must not stand on the page as a control's whole text, even when
            // the title is there too.
            EXPECT_EQ(std::find(words.begin(), words.end(), preference->name()), words.end());
        }
    }
    // From the application's own table and from the user-interface framework's.
    EXPECT_EQ(manager->preferenceNamed("startupOpenToolBox")->displayName(), "Open the Tool Box");
    EXPECT_EQ(manager->preferenceNamed("toolBoxFollowsDocument")->displayName(),
              "Attach the Tool Box to the document");
}

} // namespace
