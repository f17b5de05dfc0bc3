#pragma once
// The application's delegate, made by the main menu nib: it runs the launch
// (information panel, engine, plug-ins, previous documents, samples menus,
// untitled and welcome documents, default panels), answers the platform's
// open requests, follows the current document for the colour panel, and
// cleans up at quit. It is also the target of the trace.
#include "QuiveraUI/QVSamplesMenuOwner.h"

#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Outlet.h"

#include <string>
#include <string_view>
#include <vector>

namespace ns {
template <class T> class ClassBuilder;
class Application;
class AttributedString;
class Menu;
class MenuItem;
class Notification;
class WindowController;
} // namespace ns
class ZNRDocument;

class NS_EXPORT Controller : public ns::Object, public QVSamplesMenuOwner {
    NS_OBJECT(Controller, ns::Object)
    static void describeClass(ns::ClassBuilder<Controller>& b);

    // "Version: <short version> Intel", made once for the process.
    static const std::string& displayVersion();

    Controller* init();
    void awakeFromNib();
    void setupPreferences();

    // Launch.
    void applicationWillFinishLaunching(ns::Notification* notification);
    void launchPhase2();
    // The number of the previous documents that opened.
    unsigned openPreviousDocuments();
    void applicationDidFinishLaunching(ns::Notification* notification);
    void launchPhase3();
    void openWelcomeDocument();
    ns::WindowController* openSampleDocumentWithName(const std::string& path);
    // Stands the welcome's window beside another document's when the screen
    // has room for both; answers whether it did.
    bool placeWelcomeWindowBeside(ns::Window* welcome, ns::Window* other);
    void openDefaultPanels();

    // Open requests.
    bool applicationOpenFile(ns::Application* application, const std::string& path);
    bool applicationShouldOpenUntitledFile(ns::Application* application);
    bool applicationOpenUntitledFile(ns::Application* application);
    static unsigned numberOfLockedDocuments(const std::vector<ns::Ref<ZNRDocument>>& documents);

    // Start-up messages.
    void setInfoMessage(const std::string& message);
    void setAttributedInfoMessage(ns::AttributedString* message);
    void postStartupMessage(const std::string& message);
    void initializationInformation(ns::Notification* notification);
    void documentMessageNotification(ns::Notification* notification);
    bool logInfoMessages() const { return logInfoMessages_; }

    // The colour panel's opacity slider follows the current document.
    void documentDidChangeAllowsAlpha(ns::Notification* notification);
    void windowDidBecomeKey(ns::Notification* notification);

    // Quit.
    int applicationShouldTerminate(ns::Application* application);
    void applicationWillTerminate(ns::Notification* notification);

    // Menus and panels.
    ns::MenuItem* samplesMenuItem() const;
    ns::Menu* samplesMenu() const override;
    std::string buildVersion() const;
    void makeSampleDocumentsMenu();
    void determineDebugMenu();
    // The application and Help menus' "%@" titles take the display name.
    void tweekMenuTitles();
    void tweekMenuTitlesForItems(const std::string& name, ns::Menu* menu);
    void showInfoPanel(ns::Object* sender);
    void showToolBox(ns::Object* sender);
    void showInspector(ns::Object* sender);
    void showMergeTokens(ns::Object* sender);
    void showAppearancePanel(ns::Object* sender);
    void showLoadedDocumentsWindow(ns::Object* sender);
    void openSampleDocumentAction(ns::Object* sender);
    void showPreferencePanel(ns::Object* sender);
    void sendFeedback(ns::Object* sender);
    void reportBug(ns::Object* sender);
    void QuiveraWebPage(ns::Object* sender);
    void toggleTrace(ns::Object* sender);
    void clearTrace(ns::Object* sender);
    // This desktop has no dock: the menu is answered as asked, and "New
    // Document" also stays in the File menu.
    ns::Ref<ns::Menu> applicationDockMenu(ns::Application* application);
    void newDocumentAndActivate(ns::Object* sender);
    bool validateMenuItem(ns::MenuItem* item);
    bool validateMenuItemClearTrace(ns::MenuItem* item);
    bool validateMenuItemToggleTrace(ns::MenuItem* item);

    // The trace window, loaded from its nib on the first request.
    void loadDebugWindow();
    ns::Window* loadedDebugWindow();
    ns::TextView* loadedDebugText();
    void showDebugWindow(ns::Object* sender);
    // The current document's description, then the style classes, into the trace.
    void describeGraphics(ns::Object* sender);
    bool validateMenuItemDescribeGraphics(ns::MenuItem* item);
    // The main bundle's "RecentlyDone.rtf" into the trace, shown from its start.
    void showReleaseNotes(ns::Object* sender);
    // "hours:minutes:seconds:milliseconds " of now.
    static std::string traceStamp();
    // Adds to the end of the trace text and scrolls there.
    void appendTrace(const std::string& text);
    void openAllSampleDocumentsAction(ns::Object* sender);

    // The trace target: `format` formatted with the array `arguments`, as the
    // trace facility sends its lines, already stamped. Each line is appended
    // to the debug text when the debug window is loaded, else written to the
    // log while tracing is on.
    void traceWithFormatArguments(ns::Object* format, ns::Object* arguments);
    // A line of the controller's own, stamped here.
    template <class... Args> void traceWithFormat(std::string_view format, const Args&... args) {
        writeTraceLine(traceStamp() + ns::format(format, args...));
    }
    // The localisations of every loaded bundle into the log (frameworks first).
    void doI18NDebug();
    // The text system's two switches of invisible and control characters,
    // added to the main menu's "Text" submenu.
    void extendTextMenu();

    NS_OUTLET(ns::Window, debugWindow, setDebugWindow)
    NS_OUTLET(ns::TextView, debugText, setDebugText)

protected:
    Controller() = default;

private:
    void writeTraceLine(const std::string& stampedLine);

    ns::Ref<ns::Window> debugWindow_;
    ns::Ref<ns::TextView> debugText_;
    bool logInfoMessages_ = false;
};

// The launch preference of that name, through the shared preference manager.
NS_EXPORT bool QuiveraLaunchPreference(const std::string& name);
