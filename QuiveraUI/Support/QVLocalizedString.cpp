#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QuiveraUI/QuiveraUIFramework.h"

#include "foundation/files/Bundle.h"

std::string QVLocalizedString(std::string_view key, std::string_view table, std::string_view value) {
    // Finding a class's bundle compares file paths; the framework's stays put.
    static ns::Bundle* const bundle = ns::Bundle::bundleForClass(QuiveraUIFramework::classObject());
    if (!bundle) return std::string(value.empty() ? key : value);
    return bundle->localizedStringForKey(key, value, table);
}
