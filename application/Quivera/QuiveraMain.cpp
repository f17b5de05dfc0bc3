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
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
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

int QuiveraApplicationMain(const std::vector<std::string>& arguments, std::ostream& out) {
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with("0.5").get(), "AppleAntiAliasingThreshold");
    Application* app = Application::sharedApplicationOfClass(QuiveraApplication::classObject());
    QuiveraRegisterMainMenuNib();
    QuiveraRegisterPreferencePanelNib();
    if (!Nib::loadNibNamed("MainMenu", app)) {
        out << "quivera: the main menu could not be loaded\n";
        return 1;
    }
    // Documents named on the command line open between the two launch steps,
    // as the platform's open requests do, so they count against the untitled document.
    Ref<Object> opener = make<Object>();
    NotificationCenter::defaultCenter()->addObserver(
        opener.get(), NSApplicationWillFinishLaunchingNotification, nullptr, [&](Notification*) {
            for (const auto& path : arguments) {
                if (path.starts_with("-")) continue;
                app->delegate()->performSelector(SEL("application:openFile:"), app, String::with(path).get());
            }
        });
    app->finishLaunching();
    NotificationCenter::defaultCenter()->removeObserver(opener.get());
    if (QuiveraIsHeadless()) {
        for (const auto& document : ZNRDocumentController::sharedDocumentController()->engineDocuments())
            out << document->displayName() << ": " << document->numberOfPages() << " pages, "
                << graphicCount(document.get()) << " graphics\n";
        app->performSelector(SEL("terminate:"), nullptr);
        UserDefaults::standardUserDefaults()->synchronize();
        return 0;
    }
    app->run();
    return 0;
}
