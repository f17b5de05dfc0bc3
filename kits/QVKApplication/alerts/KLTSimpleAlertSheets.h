#pragma once
// A sheet with a title, a message and one "OK" button, on `window` (a
// modal panel without one). The message is the format filled with the
// arguments; text from a user belongs in the arguments, never the format.
#include "foundation/runtime/Format.h"

#include <string>
#include <string_view>

namespace ns {
class Window;
}

NS_EXPORT void KLTBeginSimpleAlertSheetWithMessage(const std::string& title, ns::Window* window,
                                                   const std::string& message);
NS_EXPORT void KLTBeginSimpleCriticalAlertSheetWithMessage(const std::string& title, ns::Window* window,
                                                           const std::string& message);

template <class... Args>
void KLTBeginSimpleAlertSheet(const std::string& title, ns::Window* window, std::string_view format,
                              const Args&... args) {
    KLTBeginSimpleAlertSheetWithMessage(title, window, ns::format(format, args...));
}

template <class... Args>
void KLTBeginSimpleCriticalAlertSheet(const std::string& title, ns::Window* window, std::string_view format,
                                      const Args&... args) {
    KLTBeginSimpleCriticalAlertSheetWithMessage(title, window, ns::format(format, args...));
}
