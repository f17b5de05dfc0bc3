#include "QVKiPhoto/KLTRecordSupport.h"

#include "QVKiPhoto/AlbumKinds.h"
#include "QVKiPhoto/ImageRecRef.h"
#include "QVKiPhoto/KLTDictionaryRecord.h"
#include "foundation/values/Array.h"
#include "foundation/runtime/Class.h"
#include "foundation/values/Set.h"
#include "foundation/time/DateRange.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"

#include <unordered_set>

namespace iphoto {

namespace {

// Whether `target` can be reached from `root` through collections and the
// contents of records. An archive can refer back to an object whose reading
// has not finished; a record holding itself that way would never be freed.
bool reaches(ns::Object* root, const ns::Object* target, std::unordered_set<const ns::Object*>& visited) {
    if (!root) return false;
    if (root == target) return true;
    if (!visited.insert(root).second) return false;
    if (auto* dictionary = ns::dynamicCast<ns::Dictionary>(root)) {
        for (const auto& [key, value] : *dictionary)
            if (reaches(key.get(), target, visited) || reaches(value.get(), target, visited)) return true;
    } else if (auto* array = ns::dynamicCast<ns::Array>(root)) {
        for (const auto& element : *array)
            if (reaches(element.get(), target, visited)) return true;
    } else if (auto* set = ns::dynamicCast<ns::Set>(root)) {
        return reaches(set->allObjects().get(), target, visited);
    } else if (auto* record = ns::dynamicCast<KLTDictionaryRecord>(root)) {
        return reaches(record->dictionary(), target, visited);
    } else if (auto* photo = ns::dynamicCast<ImageRecRef>(root)) {
        return reaches(photo->archivedDictionary(), target, visited);
    } else if (auto* filter = ns::dynamicCast<Filter>(root)) {
        return reaches(filter->arguments(), target, visited);
    }
    return false;
}

} // namespace

void refuseBackReferences(ns::Object* receiver, ns::Object* decoded) {
    std::unordered_set<const ns::Object*> visited;
    if (reaches(decoded, receiver, visited))
        ns::raise(ns::NSInternalInconsistencyException, "%@ archive refers back to the object being read",
                  receiver->className());
}

ns::Ref<ns::MutableDictionary> decodeRecordDictionary(ns::Object* receiver, ns::Coder* coder,
                                                      const ns::Class* loggedAlready) {
    for (ns::Class* cls = receiver->isa(); cls && cls != ns::Object::classObject(); cls = cls->superclass()) {
        if (cls == loggedAlready) continue;
        int archived = coder->versionForClassName(cls->name());
        if (archived != 2147483647 && archived > cls->version())
            ns::Log("%@ version %u", cls->name(), static_cast<unsigned>(archived));
    }
    ns::Ref<ns::Object> decoded = coder->decodeObject();
    refuseBackReferences(receiver, decoded.get());
    auto* dictionary = ns::dynamicCast<ns::Dictionary>(decoded.get());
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
    if (auto* date = ns::dynamicCast<ns::Date>(value))
        seconds = date->timeIntervalSinceReferenceDate();
    else if (auto* number = ns::dynamicCast<ns::Number>(value))
        seconds = number->doubleValue();
    else
        return nullptr;
    // A stored value beyond the calendar is no date at all.
    return ns::isCalendarTimeInterval(seconds) ? ns::make<ns::CalendarDate>(seconds, nullptr) : nullptr;
}

ns::Number* asNumber(ns::Object* value) { return ns::dynamicCast<ns::Number>(value); }

ns::Object* entry(const ns::Dictionary* dictionary, std::string_view key) {
    return dictionary ? dictionary->objectForKey(key) : nullptr;
}

} // namespace iphoto

std::string KLTDictionaryRecord::description() const { return iphoto::recordDescription(this, dictionary_.get()); }
