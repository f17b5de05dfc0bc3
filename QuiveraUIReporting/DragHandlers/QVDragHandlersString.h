#pragma once
// Texts of the report design framework's table "DragHandlers": the key is
// the English text, `value` (else the key) stands when the table lacks it.
#include "foundation/runtime/Export.h"

#include <string>
#include <string_view>

NS_EXPORT std::string QVReportingDragHandlersString(std::string_view key, std::string_view value = {});
