/*
 * Turns a report group into a dictionary and back. Writing copies the group's settings, then its
 * sort orderings, break items, group items and totals as arrays of small dictionaries, and an
 * in-memory group's records last. Reading makes an instance of the saved class, sets its names
 * first because later steps use them, and fills the lists with undo registration off. Both
 * directions share the record check, and merge tokens travel as archived data. Reading also
 * accepts older entry forms, such as a break item that is only a key path.
 */
#include "QuiveraEngineReporting/ZNRReportGroupPropertyList.h"

#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRRecordTable.h"

#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/time/Date.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"

#include <algorithm>

using ns::Array;
using ns::Dictionary;
using ns::dynamicCast;
using ns::MutableArray;
using ns::MutableDictionary;
using ns::Number;
using ns::Ref;
using ns::String;

namespace {

// A missing list, a missing key and a value that is no string all read as empty. Callers rely on
// this to pass the result of a failed cast and test only the text.
std::string text(Dictionary* list, std::string_view key) {
    auto* value = list ? dynamicCast<String>(list->objectForKey(key)) : nullptr;
    return value ? value->string() : std::string();
}

// Does nothing when the key is missing or holds something other than an array. The list itself
// must not be null, and each element can be of any class, so the callbacks cast before use.
template <class Each> void forEach(Dictionary* list, std::string_view key, Each each) {
    if (auto* array = dynamicCast<Array>(list->objectForKey(key)))
        for (const auto& element : array->items())
            each(element.get());
}

// Values a document can keep: strings, numbers (decimal ones too), dates,
// data, null (a record's missing value), and arrays and dictionaries (with
// string keys) of them, nested no deeper than a saved file may be.
bool isRecordValue(ns::Object* value, int depth = 0) {
    // The outermost value has depth 0, so values down to depth 64 pass and one at 65 fails. The
    // limit also ends the recursion for a container that holds itself. One bad value anywhere
    // makes the whole record fail.
    if (!value || depth > 64) return false;
    if (ns::isa<String>(value) || ns::isa<Number>(value) || ns::isa<ns::Date>(value) || ns::isa<ns::Data>(value) ||
        ns::isa<ns::Null>(value))
        return true;
    if (auto* array = dynamicCast<Array>(value))
        return std::all_of(array->items().begin(), array->items().end(),
                           [&](const Ref<ns::Object>& item) { return isRecordValue(item.get(), depth + 1); });
    if (auto* dictionary = dynamicCast<Dictionary>(value))
        return std::all_of(dictionary->begin(), dictionary->end(), [&](const Dictionary::Entry& entry) {
            // Only string keys pass; a dictionary with a number as key is refused even if its
            // values are fine.
            return ns::isa<String>(entry.first.get()) && isRecordValue(entry.second.get(), depth + 1);
        });
    return false;
}

// Makes the group from its saved class name. A name that is unknown, or that names a class outside
// the report groups, gives a plain base group, so the saved settings and lists still have
// somewhere to go.
Ref<ZNRBaseReportGroup> groupOfClass(const std::string& className, Dictionary* list) {
    auto* cls = ns::Class::named(className);
    Ref<ns::Object> instance;
    // The subclass test comes before the instance is made, so a saved name cannot create an object
    // of an unrelated class.
    if (cls && cls->isSubclassOfClass(ZNRBaseReportGroup::classObject())) instance = cls->createInstance();
    auto* group = dynamicCast<ZNRBaseReportGroup>(instance.get());
    if (!group) return ZNRBaseReportGroup::reportGroup({}, {});
    if (auto* inMemory = dynamicCast<ZNRInMemoryReportGroup>(group)) {
        // Its source serves the records given after opening.
        inMemory->setEntityName(text(list, "entityName"));
        inMemory->setObjectArray({});
    }
    // Until here only the local reference holds the instance; the returned one must be made before
    // that goes out of scope.
    return Ref<ZNRBaseReportGroup>(group);
}

// A token goes as its archive, so that its class, names and formatter come back.
Ref<ns::Data> archivedMergeToken(ZNRMergeToken* token) { return ns::KeyedArchiver::archivedDataWithRootObject(token); }

// Nil (and logged) when the entry holds no token that can be read.
Ref<ZNRMergeToken> unarchivedMergeToken(Dictionary* entry, const std::string& groupName, const char* listName) {
    auto* data = dynamicCast<ns::Data>(entry->objectForKey("mergeToken"));
    Ref<ns::Object> token;
    if (data) {
        // An archive that cannot be decoded raises. Catching it here costs one entry, where
        // letting it through would end the reading of the whole group.
        try {
            token = ns::KeyedUnarchiver::unarchiveObjectWithData(data);
        } catch (const ns::Exception&) {
            token = nullptr;
        }
    }
    auto* mergeToken = dynamicCast<ZNRMergeToken>(token.get());
    // Missing data, a failed archive and an archive of some other object all end here with the
    // same message.
    if (!mergeToken)
        ns::Log("Report group \"%@\": a saved %@ has no merge token that can be read; it was left out", groupName,
                listName);
    return Ref<ZNRMergeToken>(mergeToken);
}

// Break items and group items share this entry form, and breakItemWithPropertyList reads it back,
// so the two keys must match there.
Ref<Dictionary> breakItemPropertyList(const ZNRReportGroupBreakItem* item) {
    Ref<MutableDictionary> entry = ns::make<MutableDictionary>();
    entry->setObjectForKey(archivedMergeToken(item->mergeToken()).get(), "mergeToken");
    entry->setObjectForKey(String::with(item->comparisonName()).get(), "comparison");
    return entry;
}

// A break or group item saved with its token and comparison; nil (and
// logged) for one that cannot be read.
Ref<ZNRReportGroupBreakItem> breakItemWithPropertyList(Dictionary* entry, const std::string& groupName,
                                                       const char* listName) {
    auto token = unarchivedMergeToken(entry, groupName, listName);
    if (!token) return nullptr;
    std::string comparison = text(entry, "comparison");
    // The name is looked up before the item is made, so that an item with an unknown comparison
    // never enters the group's lists.
    if (!ZNRReportGroupComparison::comparisonForName(comparison)) {
        ns::Log("Report group \"%@\": a saved %@ compares by \"%@\", which is no comparison; it was left out",
                groupName, listName, comparison);
        return nullptr;
    }
    return ZNRReportGroupBreakItem::breakItemWithMergeToken(token.get(), comparison);
}

} // namespace

Ref<Dictionary> ZNRReportGroupPropertyList(const ZNRBaseReportGroup* group) {
    Ref<MutableDictionary> list = ns::make<MutableDictionary>();
    // The class name is what groupOfClass looks up on reading; renaming a group class makes its
    // saved groups open as plain ones.
    list->setObjectForKey(String::with(group->isa()->name()).get(), "class");
    list->setObjectForKey(String::with(group->name()).get(), "name");
    list->setObjectForKey(String::with(group->entityName()).get(), "entityName");
    list->setObjectForKey(String::with(group->keyPath()).get(), "keyPath");
    list->setObjectForKey(Number::withBool(group->isMaster()).get(), "master");
    list->setObjectForKey(Number::withUnsigned(group->fetchLimit()).get(), "fetchLimit");
    list->setObjectForKey(Number::withBool(group->alertOnFetchLimit()).get(), "alertOnFetchLimit");
    Ref<MutableArray> sorts = ns::make<MutableArray>();
    for (const auto& sort : group->sortOrderings().items()) {
        Ref<MutableDictionary> entry = ns::make<MutableDictionary>();
        // The key and direction as earlier versions read them, and the order's selector.
        entry->setObjectForKey(String::with(sort->key()).get(), "keyPath");
        // The direction is worked out by ZNRReportSortOrderingIsDescending from the whole
        // ordering, not copied from its ascending flag. This file's reader uses it only for an
        // entry without a selector.
        entry->setObjectForKey(Number::withBool(!ZNRReportSortOrderingIsDescending(*sort)).get(), "ascending");
        entry->setObjectForKey(String::with(sort->selector().name()).get(), "selector");
        // Written only when the ordering's own flag is false; on reading, a missing key means not
        // reversed.
        if (!sort->ascending()) entry->setObjectForKey(Number::withBool(true).get(), "reversed");
        sorts->addObject(entry.get());
    }
    list->setObjectForKey(sorts.get(), "sortOrderings");
    Ref<MutableArray> breaks = ns::make<MutableArray>();
    for (const auto& item : group->breakItems().items())
        breaks->addObject(breakItemPropertyList(item.get()).get());
    list->setObjectForKey(breaks.get(), "breakItems");
    Ref<MutableArray> groupItems = ns::make<MutableArray>();
    for (const auto& item : group->groupItems().items())
        groupItems->addObject(breakItemPropertyList(item.get()).get());
    list->setObjectForKey(groupItems.get(), "groupItems");
    Ref<MutableArray> totals = ns::make<MutableArray>();
    for (const auto& item : group->totalItems().items()) {
        Ref<MutableDictionary> entry = ns::make<MutableDictionary>();
        entry->setObjectForKey(String::with(item->operation()).get(), "operation");
        entry->setObjectForKey(String::with(item->keyPath()).get(), "keyPath");
        // The token carries the key path as well. The separate keyPath entry is used on reading
        // only when there is no mergeToken entry.
        entry->setObjectForKey(archivedMergeToken(item->mergeToken()).get(), "mergeToken");
        totals->addObject(entry.get());
    }
    list->setObjectForKey(totals.get(), "totalItems");
    if (auto* inMemory = dynamicCast<ZNRInMemoryReportGroup>(group)) {
        Ref<MutableArray> records = ns::make<MutableArray>();
        std::size_t number = 0;
        for (const auto& given : inMemory->objectArray()) {
            // Counted before the check, so the number in a message is the record's place in the
            // array, starting at 1, even after earlier ones were left out.
            ++number;
            // A table's record is saved as the dictionary of its values.
            auto* row = dynamicCast<ZNRTableRecord>(given.get());
            Ref<ns::Object> record = row ? Ref<ns::Object>(row->dictionary()) : given;
            // A record is kept whole or not at all: a dictionary with nine plain values and one of
            // another class is left out with all ten.
            if (isRecordValue(record.get()))
                records->addObject(record.get());
            else
                ns::Log("Report group \"%@\": record %@ holds values a document cannot keep; it is not saved",
                        group->name(), number);
        }
        list->setObjectForKey(records.get(), "records");
    }
    return list;
}

Ref<ZNRBaseReportGroup> ZNRReportGroupWithPropertyList(ns::Object* propertyList) {
    auto* list = dynamicCast<Dictionary>(propertyList);
    // A name is the one thing a saved group must have. Anything that is no dictionary, or has no
    // name, is turned down before an object is made.
    if (!list || text(list, "name").empty()) return nullptr;
    Ref<ZNRBaseReportGroup> group = groupOfClass(text(list, "class"), list);
    group->setName(text(list, "name"));
    // Must come before the lists are read: break items saved as a key path, and totals saved
    // without a token, take their entity from the group.
    group->setEntityName(text(list, "entityName"));
    group->setKeyPath(text(list, "keyPath"));
    auto* master = dynamicCast<Number>(list->objectForKey("master"));
    // A missing flag, or one that is no number, reads as false. The fetch limit and its alert
    // differ: without a saved number they keep what the new group started with.
    group->setIsMaster(master && master->boolValue());
    // Reading is no edit: the group's editor must not be able to undo it.
    group->undoManager()->disableUndoRegistration();
    if (auto* limit = dynamicCast<Number>(list->objectForKey("fetchLimit")))
        group->setFetchLimit(limit->unsignedIntValue());
    if (auto* alert = dynamicCast<Number>(list->objectForKey("alertOnFetchLimit")))
        group->setAlertOnFetchLimit(alert->boolValue());
    const std::string& groupName = group->name();
    forEach(list, "sortOrderings", [&](ns::Object* element) {
        auto* entry = dynamicCast<Dictionary>(element);
        // Also covers an element that is no dictionary: entry is then null, its text is empty, and
        // the lines below can use entry without a check.
        if (text(entry, "keyPath").empty()) return;
        // Saved before orders had selectors: a direction only.
        auto* ascending = dynamicCast<Number>(entry->objectForKey("ascending"));
        bool isAscending = !ascending || ascending->boolValue();
        std::string selector = text(entry, "selector");
        // An old entry with ascending false becomes compareDescending: without reversal; one with
        // no ascending value at all becomes compareAscending:. When a selector was saved, the
        // ascending value plays no part.
        if (selector.empty()) selector = isAscending ? "compareAscending:" : "compareDescending:";
        auto* reversed = dynamicCast<Number>(entry->objectForKey("reversed"));
        // The list appends, so orderings keep their saved order, which decides which key sorts
        // first.
        group->sortOrderings().add(
            KLTSortOrdering::sortOrderingWithKey(text(entry, "keyPath"), ns::SEL(selector), !(reversed && reversed->boolValue()))
                .get());
    });
    forEach(list, "breakItems", [&](ns::Object* element) {
        // Saved as a key path alone, a break compared values as reports sort them.
        if (auto* keyPath = dynamicCast<String>(element))
            group->breakItems().add(ZNRReportGroupBreakItem::breakItem(keyPath->string(),
                                                                        ZNRReportGroupComparison::logicallyEqualName,
                                                                        group->entityName())
                                        .get());
        else if (auto* entry = dynamicCast<Dictionary>(element))
            if (auto item = breakItemWithPropertyList(entry, groupName, "break item"))
                group->breakItems().add(item.get());
    });
    // A name here is what earlier versions saved: the related group bound
    // with each record, which the run now binds from its key path.
    forEach(list, "groupItems", [&](ns::Object* element) {
        // Unlike break items, plain strings are passed over here without a message.
        if (auto* entry = dynamicCast<Dictionary>(element))
            if (auto item = breakItemWithPropertyList(entry, groupName, "group item"))
                group->groupItems().add(item.get());
    });
    forEach(list, "totalItems", [&](ns::Object* element) {
        auto* entry = dynamicCast<Dictionary>(element);
        const auto& operations = ZNRReportGroupTotalItem::operations();
        std::string operation = text(entry, "operation");
        // Unknown operations are dropped before totalItemWithMergeToken could raise for them. A
        // null entry leaves here too, since its operation reads as empty, so entry can be used
        // below.
        if (std::find(operations.begin(), operations.end(), operation) == operations.end()) return;
        // Only an entry with no token at all is rebuilt from its key path. If a token is there but
        // cannot be read, the total is logged and left out, not rebuilt.
        if (!entry->objectForKey("mergeToken")) {
            group->totalItems().add(
                ZNRReportGroupTotalItem::totalItem(operation, text(entry, "keyPath"), group->entityName()).get());
        } else if (auto token = unarchivedMergeToken(entry, groupName, "total item")) {
            group->totalItems().add(ZNRReportGroupTotalItem::totalItemWithMergeToken(operation, token.get()).get());
        }
    });
    if (auto* inMemory = dynamicCast<ZNRInMemoryReportGroup>(group.get())) {
        std::vector<Ref<ns::Object>> records;
        ns::Object* saved = list->objectForKey("records");
        // Only a message: forEach finds no array under this key either, so the group goes on with
        // no records. A missing key is no damage and logs nothing.
        if (saved && !ns::isa<Array>(saved))
            ns::Log("Report group \"%@\": its saved records are damaged (a %@, not a list); it opens without records",
                    group->name(), saved->isa()->name());
        std::size_t number = 0;
        forEach(list, "records", [&](ns::Object* record) {
            ++number;
            if (isRecordValue(record))
                records.push_back(Ref<ns::Object>(record));
            else
                ns::Log("Report group \"%@\": saved record %@ is damaged and was left out", group->name(), number);
        });
        // Called even when nothing could be read, so the group then holds an empty array.
        inMemory->setObjectArray(std::move(records));
    }
    // Pairs with the disable call above. A return added between the two would hand out a group
    // whose edits cannot be undone.
    group->undoManager()->enableUndoRegistration();
    return group;
}
