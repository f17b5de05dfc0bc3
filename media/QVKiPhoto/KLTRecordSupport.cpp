#include "QVKiPhoto/KLTRecordSupport.h"

#include "foundation/Class.h"
#include "foundation/DateRange.h"
#include "foundation/Exception.h"
#include "foundation/Format.h"
#include "foundation/Log.h"

namespace iphoto {

ns::Ref<ns::MutableDictionary> decodeRecordDictionary(ns::Object* receiver, ns::Coder* coder,
                                                      const ns::Class* loggedAlready) {
    for (ns::Class* cls = receiver->isa(); cls && cls != ns::Object::classObject(); cls = cls->superclass()) {
        if (cls == loggedAlready) continue;
        int archived = coder->versionForClassName(cls->name());
        if (archived != 2147483647 && archived > cls->version())
            ns::Log("%@ version %u", cls->name(), static_cast<unsigned>(archived));
    }
    ns::Ref<ns::Object> decoded = coder->decodeObject();
    auto* dictionary = dynamic_cast<ns::Dictionary*>(decoded.get());
    if (!dictionary)
        ns::raise(ns::NSInternalInconsistencyException, "%@ archive holds %@ instead of a dictionary",
                  receiver->className(), decoded ? decoded->className() : std::string("nil"));
    auto copy = ns::make<ns::MutableDictionary>();
    copy->addEntriesFromDictionary(dictionary);
    return copy;
}

std::string recordDescription(const ns::Object* receiver, const ns::Object* dictionary) {
    return ns::format("%@: %@", receiver->className(), dictionary);
}

ns::Ref<ns::CalendarDate> calendarDateFrom(ns::Object* value) {
    double seconds = 0;
    if (auto* date = dynamic_cast<ns::Date*>(value))
        seconds = date->timeIntervalSinceReferenceDate();
    else if (auto* number = dynamic_cast<ns::Number*>(value))
        seconds = number->doubleValue();
    else
        return nullptr;
    // A stored value beyond the calendar is no date at all.
    return ns::isCalendarTimeInterval(seconds) ? ns::make<ns::CalendarDate>(seconds, nullptr) : nullptr;
}

ns::Number* asNumber(ns::Object* value) { return dynamic_cast<ns::Number*>(value); }

ns::Object* entry(const ns::Dictionary* dictionary, std::string_view key) {
    return dictionary ? dictionary->objectForKey(key) : nullptr;
}

} // namespace iphoto
