#include "Quivera/QuiveraMain.h"

#include "Quivera/MainMenu.h"
#include "Quivera/QVPreferencePanel.h"
#include "Quivera/QuiveraApplication.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Nib.h"
#include "appkit/display/DisplayBackend.h"
#include "appkit/display/HeadlessDisplay.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/PrintableLine.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

std::size_t graphicCount(ZNRDocument* document) {
    std::size_t count = 0;
    for (const auto& page : document->pages())
        for (const auto& layer : page->layers()) count += layer->graphics().size();
    return count;
}

} // namespace

bool QuiveraIsHeadless() { return DisplayBackend::current().isHeadless(); }

int QuiveraApplicationMain(const std::vector<std::string>& arguments, std::ostream& out,
                           std::ostream& errors) {
    // Without a display nobody sees the splash, the menus or a document's
    // window, and no test reads their pixels from this process: drawing them
    // was a seventh of a headless launch.
    if (auto* headless = dynamic_cast<HeadlessDisplay*>(&DisplayBackend::current())) headless->setDrawsWindows(false);
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with("0.5").get(), "AppleAntiAliasingThreshold");
    Application* app = Application::sharedApplicationOfClass(QuiveraApplication::classObject());
    QuiveraRegisterMainMenuNib();
    QuiveraRegisterPreferencePanelNib();
    if (!Nib::loadNibNamed("MainMenu", app)) {
        out << "quivera: the main menu could not be loaded\n";
        return 1;
    }
    // Documents named on the command line open between the two launch steps,
    // as the platform's open requests do, so they count against the untitled
    // document. Without a display nobody can answer the alert of a document
    // that will not open: its reason goes to standard error as one line and
    // the other documents still open.
    const bool headless = QuiveraIsHeadless();
    std::size_t failures = 0;
    Ref<Object> opener = make<Object>();
    NotificationCenter::defaultCenter()->addObserver(
        opener.get(), NSApplicationWillFinishLaunchingNotification, nullptr, [&](Notification*) {
            for (std::size_t i = 0; i < arguments.size(); ++i) {
                const std::string& path = arguments[i];
                // "-Name value" sets a default for this run (the argument domain): neither is a document.
                if (path.starts_with("-")) {
                    ++i;
                    continue;
                }
                if (!headless) {
                    app->delegate()->performSelector(SEL("application:openFile:"), app,
                                                     String::with(path).get());
                    continue;
                }
                ZNRDocumentController* documents = ZNRDocumentController::sharedDocumentController();
                if (documents->openDocumentWithContentsOfFile(path, true)) continue;
                errors << "quivera: cannot open " << printableLine(path) << ": "
                       << printableLine(documents->lastOpenError()) << std::endl;
                ++failures;
            }
        });
    app->finishLaunching();
    NotificationCenter::defaultCenter()->removeObserver(opener.get());
    if (headless) {
        for (const auto& document : ZNRDocumentController::sharedDocumentController()->engineDocuments())
            out << printableLine(document->displayName()) << ": " << document->numberOfPages() << " pages, "
                << graphicCount(document.get()) << " graphics\n";
        app->terminate(nullptr);
        UserDefaults::standardUserDefaults()->synchronize();
        return failures ? 1 : 0;
    }
    app->run();
    return 0;
}
