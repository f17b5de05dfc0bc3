#pragma once
// The platform's description of collections: the older text property-list form
// with four-space indentation.
#include <string>

namespace ns {

class Object;

std::string describeIndented(const Object* object, int level);
// A string as it appears inside a collection's description: quoted unless plain.
std::string quotedIfNeeded(const std::string& text);

} // namespace ns
