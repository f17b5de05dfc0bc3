/*
 * Holds what defines a report group (entity, key path, fetch limit and the lists of sort
 * orderings, break, group and total items) and produces its records in report order. Records come
 * either from the data source, through fetchRecords, or from a value of a parent record, through
 * itemsForRecord. Both paths end in limited, which sorts first and then cuts to the fetch limit.
 * The lists share the group's own undo manager with the limit setters, so their changes form one
 * undo history.
 */
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"

#include "QuiveraEngineReporting/ZNRReportColumns.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/resources/ZNRMergeDataGeneration.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"

#include "QVKDataModeling/KLTClassDescription.h"
#include "QVKDataModeling/KLTEntity.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"
#include "foundation/values/Set.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <numeric>

NS_DEFINE_CLASS(ZNRBaseReportGroup)

namespace {

// The selectors of one item list: numberOf<Items>, <item>AtIndex:, insert, replace, move, remove.
template <class Item, ZNRReportGroupList<Item>& (ZNRBaseReportGroup::*List)()>
struct ReportGroupListSelectors {
    // List is a pointer to the accessor that returns the list, so one template serves all four
    // lists; the static functions give the class builder plain functions with the group as first
    // argument.
    static std::size_t count(ZNRBaseReportGroup* self) { return (self->*List)().count(); }
    static Item* at(ZNRBaseReportGroup* self, std::size_t i) { return (self->*List)().at(i); }
    static void insert(ZNRBaseReportGroup* self, Item* item, std::size_t i) { (self->*List)().insert(item, i); }
    static void replace(ZNRBaseReportGroup* self, std::size_t i, Item* item) { (self->*List)().replace(i, item); }
    static void move(ZNRBaseReportGroup* self, std::size_t from, std::size_t to) { (self->*List)().move(from, to); }
    static void remove(ZNRBaseReportGroup* self, std::size_t i) { (self->*List)().remove(i); }

    static void describe(ns::ClassBuilder<ZNRBaseReportGroup>& b, std::string item) {
        std::string title = item;
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values. For "sortOrdering" the title is "SortOrdering", which gives
        // numberOfSortOrderings and insertSortOrdering:atIndex:, while sortOrderingAtIndex: keeps
        // the small first letter.
        title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
        b.method(ns::SEL("numberOf" + title + "s"), &count)
            .method(ns::SEL(item + "AtIndex:"), &at)
            .method(ns::SEL("insert" + title + ":atIndex:"), &insert)
            .method(ns::SEL("replace" + title + "AtIndex:with" + title + ":"), &replace)
            .method(ns::SEL("move" + title + "AtIndex:toIndex:"), &move)
            .method(ns::SEL("remove" + title + "AtIndex:"), &remove);
    }
};

} // namespace

void ZNRBaseReportGroup::describeClass(ns::ClassBuilder<ZNRBaseReportGroup>& b) {
    NS_METHODS(b, document, undoManager, Meta::localizedNameForUndo, classDescriptionClass, model, masterDataSource)
        .method("areValidObjects:reason:",
                +[](const ZNRBaseReportGroup* self, ns::Array* objects, ns::Object*) {
                    return self->areValidObjects(objects);
                })
        .method("initWithEntityName:keyPath:",
                +[](ZNRBaseReportGroup* self, const std::string& entityName, const std::string& keyPath) {
                    self->initWithEntityNameKeyPath(entityName, keyPath);
                    return self;
                })
        .method("isMasterReportGroup", &ZNRBaseReportGroup::isMaster)
        .method("compareLogically:", ns::overload<const ZNRBaseReportGroup*>(&ZNRBaseReportGroup::compareLogically))
        .method("totalItems", +[](const ZNRBaseReportGroup* self) { return ns::Array::with(self->totalItems().items()); })
        .method("breakItems", +[](const ZNRBaseReportGroup* self) { return ns::Array::with(self->breakItems().items()); })
        .method("numberOfBreakItems", &ZNRBaseReportGroup::numberOfBreakItems)
        .method("groupItems", +[](const ZNRBaseReportGroup* self) { return ns::Array::with(self->groupItems().items()); })
        .method("totalItemForKeyPath:", &ZNRBaseReportGroup::totalItemForKeyPath)
        .method("addTotalItem:", +[](ZNRBaseReportGroup* self, ZNRReportGroupTotalItem* item) { self->totalItems().add(item); })
        .method("standardMergeTokens", &ZNRBaseReportGroup::standardMergeTokens)
        NS_PROPERTIES((name, setName), (entityName, setEntityName), (keyPath, setKeyPath),
                      (isMaster, setIsMaster), (fetchLimit, setFetchLimit),
                      (alertOnFetchLimit, setAlertOnFetchLimit));
    ReportGroupListSelectors<KLTSortOrdering, &ZNRBaseReportGroup::sortOrderings>::describe(b, "sortOrdering");
    ReportGroupListSelectors<ZNRReportGroupBreakItem, &ZNRBaseReportGroup::breakItems>::describe(b, "breakItem");
    ReportGroupListSelectors<ZNRReportGroupBreakItem, &ZNRBaseReportGroup::groupItems>::describe(b, "groupItem");
    ReportGroupListSelectors<ZNRReportGroupTotalItem, &ZNRBaseReportGroup::totalItems>::describe(b, "totalItem");
}

// The lists receive the undo manager's pointer while they are constructed, so undoManager_ must
// stay declared before them in the class: members are initialized in the order of declaration, not
// in the order written here.
ZNRBaseReportGroup::ZNRBaseReportGroup()
    : undoManager_(ns::make<ns::UndoManager>()), sortOrderings_(this, undoManager_.get(), "sort ordering"),
      breakItems_(this, undoManager_.get(), "break item"), groupItems_(this, undoManager_.get(), "group item"),
      totalItems_(this, undoManager_.get(), "total item") {
    // Each list change is its own step, whether or not a run loop turns.
    undoManager_->setGroupsByEvent(false);
}

ns::Ref<ZNRBaseReportGroup> ZNRBaseReportGroup::reportGroup(std::string name, std::string entityName,
                                                           std::string keyPath) {
    auto group = ns::make<ZNRBaseReportGroup>();
    group->name_ = std::move(name);
    group->entityName_ = std::move(entityName);
    group->keyPath_ = std::move(keyPath);
    return group;
}

// Also derives the name, replacing any earlier one. A group with a key path is named after the
// last key: "customer.orders" passes "orders" to displayNameForKey. A group without one takes the
// entity name.
void ZNRBaseReportGroup::initWithEntityNameKeyPath(std::string entityName, std::string keyPath) {
    entityName_ = std::move(entityName);
    keyPath_ = std::move(keyPath);
    if (keyPath_.empty()) {
        name_ = entityName_;
    } else {
        auto dot = keyPath_.rfind('.');
        name_ = ZNRMergeToken::displayNameForKey(dot == std::string::npos ? keyPath_ : keyPath_.substr(dot + 1));
    }
    if (name_.empty())
        name_ = "Report Group";
}

ns::Ref<ZNRBaseReportGroup> ZNRBaseReportGroup::reportGroupOfClass(ns::Class* groupClass, std::string entityName,
                                                                   std::string keyPath) {
    ns::Ref<ZNRBaseReportGroup> group;
    // A missing class, or one unrelated to report groups, is not an error: the caller then gets a
    // plain ZNRBaseReportGroup, so the result is never null.
    if (groupClass && groupClass->isSubclassOfClass(classObject()))
        group = ns::Ref<ZNRBaseReportGroup>(ns::dynamicCast<ZNRBaseReportGroup>(groupClass->createInstance().get()));
    if (!group)
        group = ns::make<ZNRBaseReportGroup>();
    group->initWithEntityNameKeyPath(std::move(entityName), std::move(keyPath));
    return group;
}

void ZNRBaseReportGroup::setFetchLimit(unsigned limit) {
    if (limit == fetchLimit_)
        return;
    // The old value is captured before the assignment below. Undoing calls the setter again, which
    // records the opposite step in turn: after a change from 10 to 20, undo sets 10 and records a
    // return to 20, which serves as the redo.
    recordUndoStep([this, old = fetchLimit_] { setFetchLimit(old); });
    fetchLimit_ = limit;
    ZNRMergeDataDidChange();
}

void ZNRBaseReportGroup::setEntityName(std::string name) {
    if (name == entityName_) return;
    entityName_ = std::move(name);
    ZNRMergeDataDidChange();
}

// Unlike the limit itself, this flag has no part in which records limited returns, so no change of
// the merge data is announced.
void ZNRBaseReportGroup::setAlertOnFetchLimit(bool flag) {
    if (flag == alertOnFetchLimit_)
        return;
    recordUndoStep([this, old = alertOnFetchLimit_] { setAlertOnFetchLimit(old); });
    alertOnFetchLimit_ = flag;
}

// Grouping by event is off, so no group opens by itself. A step recorded outside any group gets
// one of its own; inside a group that a caller has opened it joins that group and is undone
// together with the rest.
void ZNRBaseReportGroup::recordUndoStep(std::function<void()> undo) {
    bool ownGroup = undoManager_->groupingLevel() == 0;
    if (ownGroup)
        undoManager_->beginUndoGrouping();
    undoManager_->registerUndoWithTarget(this, std::move(undo));
    if (ownGroup)
        undoManager_->endUndoGrouping();
}

// Orders groups by key path and uses the name only to break a tie. A null group sorts before any
// other.
int ZNRBaseReportGroup::compareLogically(const ZNRBaseReportGroup* other) const {
    if (!other)
        return 1;
    if (int order = compareLogically(keyPath_, other->keyPath_))
        return order;
    return compareLogically(name_, other->name_);
}

ns::Class* ZNRBaseReportGroup::classDescriptionClass() { return KLTClassDescription::classObject(); }

void ZNRBaseReportGroup::setModel(KLTModel* model) { model_ = model; }

bool ZNRBaseReportGroup::areValidObjects(const ns::Array*, std::string*) const { return true; }

// Compares text without regard to case, but runs of digits by their numeric value, so "item9"
// comes before "item10". A result of 0 does not mean that the strings are identical: "a007" and
// "A7" compare as equal.
int ZNRBaseReportGroup::compareLogically(std::string_view a, std::string_view b) {
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            // Leading zeros are skipped and the remaining digits are compared as text, never
            // converted to a number, so a run of any length cannot overflow.
            std::size_t si = i, sj = j;
            while (si < a.size() && a[si] == '0')
                ++si;
            while (sj < b.size() && b[sj] == '0')
                ++sj;
            std::size_t ei = si, ej = sj;
            while (ei < a.size() && digit(a[ei]))
                ++ei;
            while (ej < b.size() && digit(b[ej]))
                ++ej;
            // Without leading zeros the longer run is the larger number: 9 against 10 is one digit
            // against two. Only runs of equal length need the digit by digit comparison that
            // follows, where text order and numeric order agree.
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            if (int c = a.substr(si, ei - si).compare(b.substr(sj, ej - sj)))
                return c < 0 ? -1 : 1;
            // Both positions jump past their whole runs, which may differ in length because of the
            // zeros.
            i = ei;
            j = ej;
            continue;
        }
        int ca = std::tolower(static_cast<unsigned char>(a[i])), cb = std::tolower(static_cast<unsigned char>(b[j]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // One string ended while all before it matched, so the shorter one comes first: "Part" before
    // "Part 2".
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

ZNRReportGroupTotalItem* ZNRBaseReportGroup::totalItemForKeyPath(std::string_view keyPath) const {
    for (auto& item : totalItems_.items())
        if (item->keyPath() == keyPath)
            return item.get();
    return nullptr;
}

// Sorts by break items first, then group items, then the sort orderings, so that records of the
// same break or group end up next to each other. The list is rearranged in place.
void ZNRBaseReportGroup::sortObjects(std::vector<ns::Ref<ns::Object>>& objects) const {
    struct Key {
        const ZNRReportGroupBreakItem* item = nullptr; // else the ordering
        const KLTSortOrdering* ordering = nullptr;
        bool descending = false;
    };
    std::vector<Key> keys;
    auto addBreaks = [&](const ZNRReportGroupList<ZNRReportGroupBreakItem>& list) {
        for (auto& item : list.items()) {
            // A break or group item takes its direction from the sort ordering with the same key
            // path, and is ascending if there is none. If several orderings share the key, the
            // last one decides.
            bool descending = false;
            for (auto& ordering : sortOrderings_.items())
                if (ordering->key() == item->keyPath())
                    descending = ZNRReportSortOrderingIsDescending(*ordering);
            keys.push_back({item.get(), nullptr, descending});
        }
    };
    addBreaks(breakItems_);
    addBreaks(groupItems_);
    // The flag stays false because the comparison by ordering is given the ordering itself. An
    // ordering that also set a break item's direction is still added, and can separate records
    // which that item ranks as equal.
    for (auto& ordering : sortOrderings_.items())
        keys.push_back({nullptr, ordering.get(), false});
    if (keys.empty() || objects.size() < 2)
        return;
    // Each key's values are read once and ranked; the records then sort by
    // their ranks, so no comparison reads a record again.
    std::vector<std::vector<std::uint32_t>> ranks;
    // After this loop ranks[k][i] is the rank of objects[i] under key k, so the objects must keep
    // their places until the sort is done.
    for (auto& key : keys) {
        auto values = ZNRReportColumnOfValues(objects, key.item ? key.item->keyPath() : key.ordering->key());
        if (key.item)
            ranks.push_back(ZNRReportRanksOfValues(
                values, [item = key.item](ns::Object* a, ns::Object* b) { return item->compareValues(a, b); }));
        else
            ranks.push_back(ZNRReportRanksOfValues(values, [ordering = key.ordering](ns::Object* a, ns::Object* b) {
                return ZNRReportCompareValuesByOrdering(*ordering, a, b);
            }));
    }
    std::vector<std::uint32_t> order(objects.size());
    std::iota(order.begin(), order.end(), 0u);
    // Sorts positions, not records. Descending swaps the comparison rather than reversing the
    // result, so records with equal ranks keep their incoming order either way: ranks 1, 0, 1 give
    // the positions 1, 0, 2 ascending and 0, 2, 1 descending.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            std::uint32_t left = ranks[k][a], right = ranks[k][b];
            if (left != right)
                return keys[k].descending ? left > right : left < right;
        }
        return false;
    });
    std::vector<ns::Ref<ns::Object>> sorted;
    sorted.reserve(objects.size());
    // Each position occurs exactly once in order, so each reference can be moved out instead of
    // copied.
    for (std::uint32_t i : order)
        sorted.push_back(std::move(objects[i]));
    objects = std::move(sorted);
}

std::vector<ns::Ref<ns::Object>> ZNRBaseReportGroup::limited(std::vector<ns::Ref<ns::Object>> objects) {
    // Sorting must come before the cut, so that the limit keeps the first records in report order
    // and not simply the first ones delivered.
    sortObjects(objects);
    // A limit of 0 means no limit. Exactly as many records as allowed does not count as reached:
    // with a limit of 100, 100 records leave the flag false and 101 set it and lose one. Each call
    // overwrites the flag, so it speaks of the latest list only.
    fetchLimitReached_ = fetchLimit_ > 0 && objects.size() > fetchLimit_;
    if (fetchLimitReached_)
        objects.resize(fetchLimit_);
    return objects;
}

std::vector<ns::Ref<ns::Object>> ZNRBaseReportGroup::fetchRecords() {
    return fetchGivenRecords();
}

std::vector<ns::Ref<ns::Object>> ZNRBaseReportGroup::fetchGivenRecords() {
    if (!dataSource_)
        return {};
    return limited(dataSource_->fetchObjects());
}

// Collects the records below one parent record by reading the group's key path from it. Arrays and
// sets are unpacked, and no value gives an empty list. The fetch limit applies to each parent
// record separately.
std::vector<ns::Ref<ns::Object>> ZNRBaseReportGroup::itemsForRecord(ns::Object* record) {
    std::vector<ns::Ref<ns::Object>> items;
    auto value = ZNRReportValueForKeyPath(record, keyPath_);
    if (auto* array = ns::dynamicCast<ns::Array>(value.get())) {
        for (std::size_t i = 0; i < array->count(); ++i)
            items.emplace_back(array->objectAtIndex(i));
    } else if (auto* set = ns::dynamicCast<ns::Set>(value.get())) {
        // A set has no order of its own, so members that the sort keys do not tell apart stay in
        // whatever order allObjects gives.
        auto members = set->allObjects();
        for (std::size_t i = 0; i < members->count(); ++i)
            items.emplace_back(members->objectAtIndex(i));
    } else if (value) {
        // A to-one relation: a group of one.
        items.push_back(value);
    }
    return limited(std::move(items));
}

// Offers one token for each attribute of the group's entity; relationships get none. The list is
// empty while the group has no model or the model lacks the entity. An attribute without a value
// class is treated as a string.
std::vector<ns::Ref<ZNRMergeToken>> ZNRBaseReportGroup::standardMergeTokens() const {
    std::vector<ns::Ref<ZNRMergeToken>> tokens;
    KLTModel* groupModel = model();
    KLTEntity* entity = groupModel ? groupModel->entityNamed(entityName_) : nullptr;
    if (!entity)
        return tokens;
    for (auto& attribute : entity->attributes())
        tokens.push_back(ZNRDatabaseMergeToken::databaseMergeToken(
            entityName_, attribute->name(), attribute->valueClassName().value_or(ZNRValueClassNameString)));
    return tokens;
}

void ZNRBaseReportGroup::setDocument(ZNRDocument* document) {
    // Setting the same document again returns early, so no change is announced when nothing has
    // changed.
    if (document == document_.get()) return;
    document_ = document;
    // A group of a data resource fetches from its document's resource.
    ZNRMergeDataDidChange();
}
