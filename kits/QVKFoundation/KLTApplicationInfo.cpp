/*
 * Reads the application's names and version from the main bundle, each through one helper that
 * gives an empty string for no value. The display name falls back to the name, and that to the
 * process name.
 */
#include "QVKFoundation/KLTApplicationInfo.h"

#include "foundation/files/Bundle.h"
#include "foundation/files/ProcessInfo.h"
#include "foundation/text/String.h"

namespace {

std::string infoString(const char* key) {
    ns::Ref<ns::Object> value = ns::Bundle::mainBundle()->objectForInfoDictionaryKey(key);
    // A value that is not a string counts as missing.
    const std::string* text = value ? value->textIfString() : nullptr;
    return text ? *text : std::string();
}

} // namespace

std::string KLTApplicationName() {
    std::string name = infoString("CFBundleName");
    return name.empty() ? ns::ProcessInfo::processInfo()->processName() : name;
}

std::string KLTApplicationDisplayName() {
    std::string name = infoString("CFBundleDisplayName");
    return name.empty() ? KLTApplicationName() : name;
}

std::string KLTApplicationShortVersion() { return infoString("CFBundleShortVersionString"); }
