/*
 * Looks a text up in the framework bundle's "DragHandlers" table, or returns the fallback text
 * directly when the class yields no bundle.
 */
#include "QuiveraUIReporting/DragHandlers/QVDragHandlersString.h"

#include "QuiveraUIReporting/QuiveraUIReportingFramework.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/Class.h"

using namespace ns;

std::string QVReportingDragHandlersString(std::string_view key, std::string_view value) {
    Bundle* bundle = metaclassCast<QuiveraUIReportingFramework>(QuiveraUIReportingFramework::classObject())->bundle();
    // An empty value counts as absent.
    const std::string shown(value.empty() ? key : value);
    return bundle ? bundle->localizedStringForKey(std::string(key), shown, "DragHandlers") : shown;
}
