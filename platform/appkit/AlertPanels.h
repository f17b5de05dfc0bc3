#pragma once
// The alert functions: a title, a message and up to three buttons (default,
// alternate, other), answering AlertDefaultReturn, AlertAlternateReturn or
// AlertOtherReturn. An empty default title means "OK"; an empty alternate or
// other title leaves that button out. The message is shown as given: a
// caller with a format fills it first (ns::format), so a user's text is
// always an argument and a "%" in it is shown unchanged.
#include "foundation/runtime/Object.h"

#include <string>

namespace ns {

class Window;

inline constexpr int AlertDefaultReturn = 1;
inline constexpr int AlertAlternateReturn = 0;
inline constexpr int AlertOtherReturn = -1;
inline constexpr int AlertErrorReturn = -2;

NS_EXPORT int RunAlertPanel(const std::string& title, const std::string& message,
                            const std::string& defaultButton = {}, const std::string& alternateButton = {},
                            const std::string& otherButton = {});
NS_EXPORT int RunInformationalAlertPanel(const std::string& title, const std::string& message,
                                         const std::string& defaultButton = {},
                                         const std::string& alternateButton = {},
                                         const std::string& otherButton = {});
NS_EXPORT int RunCriticalAlertPanel(const std::string& title, const std::string& message,
                                    const std::string& defaultButton = {}, const std::string& alternateButton = {},
                                    const std::string& otherButton = {});

// A sheet on `window`. The delegate hears `didEndSelector` (sheet, return
// code, context info) while the sheet is up, then `didDismissSelector` with
// the same arguments once it is gone; either selector may be null.
NS_EXPORT void BeginAlertSheet(const std::string& title, const std::string& defaultButton,
                               const std::string& alternateButton, const std::string& otherButton, Window* window,
                               Object* delegate, SEL didEndSelector, SEL didDismissSelector, Object* contextInfo,
                               const std::string& message);
NS_EXPORT void BeginCriticalAlertSheet(const std::string& title, const std::string& defaultButton,
                                       const std::string& alternateButton, const std::string& otherButton,
                                       Window* window, Object* delegate, SEL didEndSelector,
                                       SEL didDismissSelector, Object* contextInfo, const std::string& message);

} // namespace ns
