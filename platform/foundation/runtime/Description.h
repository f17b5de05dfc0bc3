#pragma once
// The platform's description of collections: the older text property-list form
// with four-space indentation.
#include "foundation/runtime/Export.h"
#include <string>

namespace ns {

class Object;

NS_EXPORT std::string describeIndented(const Object* object, int level);
// A string as it appears inside a collection's description: quoted unless plain.
NS_EXPORT std::string quotedIfNeeded(const std::string& text);

} // namespace ns
