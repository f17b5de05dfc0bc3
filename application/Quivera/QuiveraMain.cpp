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

// A name or reason as one line a terminal shows as it is: control characters
// (a newline, the escape that starts a terminal command, C1 controls) and the
// backslash are written as escapes.
std::string printable(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
        } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
            out += {'\\', 'u', '0', '0', hex[next >> 4], hex[next & 15]};
            ++i;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

} // namespace

bool QuiveraIsHeadless() { return DisplayBackend::current().isHeadless(); }

int QuiveraApplicationMain(const std::vector<std::string>& arguments, std::ostream& out,
                           std::ostream& errors) {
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
                errors << "quivera: cannot open " << printable(path) << ": "
                       << printable(documents->lastOpenError()) << std::endl;
                ++failures;
            }
        });
    app->finishLaunching();
    NotificationCenter::defaultCenter()->removeObserver(opener.get());
    if (headless) {
        for (const auto& document : ZNRDocumentController::sharedDocumentController()->engineDocuments())
            out << printable(document->displayName()) << ": " << document->numberOfPages() << " pages, "
                << graphicCount(document.get()) << " graphics\n";
        app->performSelector(SEL("terminate:"), nullptr);
        UserDefaults::standardUserDefaults()->synchronize();
        return failures ? 1 : 0;
    }
    app->run();
    return 0;
}
