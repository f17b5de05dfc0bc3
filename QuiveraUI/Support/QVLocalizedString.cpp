#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QuiveraUI/QuiveraUIFramework.h"

#include "foundation/files/Bundle.h"

std::string QVLocalizedString(std::string_view key, std::string_view table, std::string_view value) {
    ns::Bundle* bundle = ns::Bundle::bundleForClass(QuiveraUIFramework::classObject());
    if (!bundle) return std::string(value.empty() ? key : value);
    return bundle->localizedStringForKey(key, value, table);
}
