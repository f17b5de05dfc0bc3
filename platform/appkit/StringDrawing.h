#pragma once
// Measuring and drawing plain text with a dictionary of attributes, as an
// attributed string with those attributes over all of it.
#include "foundation/values/Dictionary.h"
#include "foundation/values/Geometry.h"

#include <string_view>

namespace ns {

NS_EXPORT Size sizeWithAttributes(std::string_view text, const Dictionary* attributes);
NS_EXPORT void drawAtPointWithAttributes(std::string_view text, Point point, const Dictionary* attributes);
NS_EXPORT void drawInRectWithAttributes(std::string_view text, Rect rect, const Dictionary* attributes);

} // namespace ns
