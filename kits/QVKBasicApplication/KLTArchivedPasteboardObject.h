#pragma once
// Objects carried on a pasteboard as keyed archives under a type of their own.
#include "foundation/runtime/Object.h"

#include <string>

namespace ns {
class Pasteboard;
}

// Adds `type` to what the pasteboard holds when it is not declared yet, then
// writes `object` archived. False when there is no object or pasteboard.
NS_EXPORT bool KLTWriteArchivedObjectToPasteboard(ns::Object* object, ns::Pasteboard* pasteboard, const std::string& type);
// The object archived under `type`, when it is of class `cls`; nil when the
// pasteboard lacks the type or holds damaged or foreign data (never raises).
NS_EXPORT ns::Ref<ns::Object> KLTArchivedObjectFromPasteboard(ns::Pasteboard* pasteboard, const std::string& type,
                                                              const ns::Class* cls);
