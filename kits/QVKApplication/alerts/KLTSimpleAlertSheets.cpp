/*
 * Shows a finished message with one localized button, as a sheet when there is a window and as a
 * panel otherwise.
 */
#include "QVKApplication/alerts/KLTSimpleAlertSheets.h"

#include "QVKApplication/QVKApplicationFramework.h"

#include "appkit/AlertPanels.h"

namespace {
std::string okTitle() { return QVKApplicationLocalizedString("OK", "OK"); }
} // namespace

void KLTBeginSimpleAlertSheetWithMessage(const std::string& title, ns::Window* window, const std::string& message) {
    if (!window) {
        ns::RunAlertPanel(title, message, okTitle());
        return;
    }
    // The empty titles leave out the second and third buttons, and with no delegate or callbacks
    // the caller is not told when the sheet closes. The message comes last here, unlike in the
    // panel call.
    ns::BeginAlertSheet(title, okTitle(), "", "", window, nullptr, {}, {}, nullptr, message);
}

void KLTBeginSimpleCriticalAlertSheetWithMessage(const std::string& title, ns::Window* window,
                                                 const std::string& message) {
    if (!window) {
        ns::RunCriticalAlertPanel(title, message, okTitle());
        return;
    }
    ns::BeginCriticalAlertSheet(title, okTitle(), "", "", window, nullptr, {}, {}, nullptr, message);
}
