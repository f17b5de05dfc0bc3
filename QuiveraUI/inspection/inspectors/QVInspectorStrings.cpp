/*
 * Looks a text up in the bundle that holds QVInspector; the key replaces an empty default, also
 * when there is no bundle.
 */
#include "QuiveraUI/inspection/inspectors/QVInspectorStrings.h"

#include "QuiveraUI/inspection/inspectors/QVInspector.h"

#include "foundation/files/Bundle.h"

std::string QVInspectorsString(std::string_view key, std::string_view value) {
    ns::Bundle* bundle = ns::Bundle::bundleForClass(QVInspector::classObject());
    if (!bundle) return std::string(value.empty() ? key : value);
    return bundle->localizedStringForKey(key, value.empty() ? key : value, "Inspectors");
}
