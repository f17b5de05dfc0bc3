#pragma once
// What the archived record classes share: each keeps its whole state in one
// dictionary, which is also the one object its archive holds. An archive that
// records a newer class version than the class knows is logged and read the
// same way.
#include "foundation/time/CalendarDate.h"
#include "foundation/archives/Coder.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

namespace iphoto {

// Logs "%@ version %u" for each class of the receiver's chain whose archived
// version exceeds its own (except `loggedAlready`, which logs its own line),
// then decodes the dictionary (a mutable copy). Anything but a dictionary
// raises NSInternalInconsistencyException.
NS_EXPORT ns::Ref<ns::MutableDictionary> decodeRecordDictionary(ns::Object* receiver, ns::Coder* coder,
                                                      const ns::Class* loggedAlready = nullptr);
// Raises NSInternalInconsistencyException when `decoded` leads back to the
// receiver: a damaged archive referring to an object still being read, which
// would otherwise make a cycle that is never freed.
NS_EXPORT void refuseBackReferences(ns::Object* receiver, ns::Object* decoded);
// "%@: %@" with the class name and the dictionary.
NS_EXPORT std::string recordDescription(const ns::Object* receiver, const ns::Object* dictionary);
// A calendar date from a stored date or a number of seconds since the reference
// date; nil otherwise and for values beyond the calendar's range.
NS_EXPORT ns::Ref<ns::CalendarDate> calendarDateFrom(ns::Object* value);
NS_EXPORT ns::Number* asNumber(ns::Object* value);
// The entry of a dictionary, nil for a nil dictionary.
NS_EXPORT ns::Object* entry(const ns::Dictionary* dictionary, std::string_view key);

} // namespace iphoto
