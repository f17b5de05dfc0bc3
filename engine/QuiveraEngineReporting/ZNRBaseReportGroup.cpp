#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

#include "QVKDataModeling/KLTClassDescription.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"
#include "foundation/values/Set.h"

#include <algorithm>
#include <cctype>

NS_DEFINE_CLASS(ZNRBaseReportGroup)

void ZNRBaseReportGroup::describeClass(ns::ClassBuilder<ZNRBaseReportGroup>& b) {
    NS_METHODS(b, numberOfSortOrderings, numberOfBreakItems, numberOfGroupItems, numberOfTotalItems, document,
               undoManager, Meta::localizedNameForUndo, classDescriptionClass, model, masterDataSource)
        .method("areValidObjects:reason:",
                +[](const ZNRBaseReportGroup* self, ns::Array* objects, ns::Object*) {
                    return self->areValidObjects(objects);
                })
        .property("name", &ZNRBaseReportGroup::name, &ZNRBaseReportGroup::setName)
        .property("entityName", &ZNRBaseReportGroup::entityName, &ZNRBaseReportGroup::setEntityName)
        .property("keyPath", &ZNRBaseReportGroup::keyPath, &ZNRBaseReportGroup::setKeyPath)
        .property("isMaster", &ZNRBaseReportGroup::isMaster, &ZNRBaseReportGroup::setIsMaster)
        .property("fetchLimit", &ZNRBaseReportGroup::fetchLimit, &ZNRBaseReportGroup::setFetchLimit);
}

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

ns::Class* ZNRBaseReportGroup::classDescriptionClass() { return KLTClassDescription::classObject(); }

void ZNRBaseReportGroup::setModel(KLTModel* model) { model_ = model; }

bool ZNRBaseReportGroup::areValidObjects(const ns::Array*, std::string*) const { return true; }

int ZNRBaseReportGroup::compareLogically(std::string_view a, std::string_view b) {
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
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
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            if (int c = a.substr(si, ei - si).compare(b.substr(sj, ej - sj)))
                return c < 0 ? -1 : 1;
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

void ZNRBaseReportGroup::sortObjects(std::vector<ns::Ref<ns::Object>>& objects) const {
    std::vector<ns::Ref<ZNRReportGroupSortOrdering>> keys;
    for (auto& item : breakItems_.items()) {
        bool ascending = true;
        for (auto& ordering : sortOrderings_.items())
            if (ordering->keyPath() == item->keyPath())
                ascending = ordering->isAscending();
        keys.push_back(ZNRReportGroupSortOrdering::sortOrdering(item->keyPath(), ascending));
    }
    for (auto& ordering : sortOrderings_.items())
        keys.push_back(ordering);
    if (keys.empty())
        return;
    std::stable_sort(objects.begin(), objects.end(), [&](const ns::Ref<ns::Object>& a, const ns::Ref<ns::Object>& b) {
        for (auto& key : keys)
            if (int order = key->compareObjects(a.get(), b.get()))
                return order < 0;
        return false;
    });
}

std::vector<ns::Ref<ns::Object>> ZNRBaseReportGroup::limited(std::vector<ns::Ref<ns::Object>> objects) {
    sortObjects(objects);
    fetchLimitReached_ = fetchLimit_ > 0 && objects.size() > fetchLimit_;
    if (fetchLimitReached_)
        objects.resize(fetchLimit_);
    return objects;
}

std::vector<ns::Ref<ns::Object>> ZNRBaseReportGroup::fetchRecords() {
    if (!dataSource_)
        return {};
    return limited(dataSource_->fetchObjects());
}

std::vector<ns::Ref<ns::Object>> ZNRBaseReportGroup::itemsForRecord(ns::Object* record) {
    std::vector<ns::Ref<ns::Object>> items;
    auto value = ZNRReportValueForKeyPath(record, keyPath_);
    if (auto* array = ns::dynamicCast<ns::Array>(value.get())) {
        for (std::size_t i = 0; i < array->count(); ++i)
            items.emplace_back(array->objectAtIndex(i));
    } else if (auto* set = ns::dynamicCast<ns::Set>(value.get())) {
        auto members = set->allObjects();
        for (std::size_t i = 0; i < members->count(); ++i)
            items.emplace_back(members->objectAtIndex(i));
    } else if (value) {
        // A to-one relation: a group of one.
        items.push_back(value);
    }
    return limited(std::move(items));
}

std::vector<ns::Ref<ZNRMergeToken>> ZNRBaseReportGroup::standardMergeTokens() const {
    using State = ZNRReportGroupStateMergeToken;
    std::vector<ns::Ref<ZNRMergeToken>> tokens;
    tokens.push_back(State::recordNumberToken(name_));
    tokens.push_back(State::numberOfRecordsToken(name_));
    for (auto& item : breakItems_.items()) {
        auto& path = item->keyPath();
        auto label = ZNRMergeToken::displayNameForKey(path);
        tokens.push_back(State::stateToken(name_, State::breakKey(name_, path), {}, label));
        tokens.push_back(State::stateToken(name_, State::breakStateKey(name_, path, "recordNumber"),
                                           ZNRValueClassNameNumber, "Record Number in " + label));
        tokens.push_back(State::stateToken(name_, State::breakStateKey(name_, path, "numberOfRecords"),
                                           ZNRValueClassNameNumber, "Number of Records in " + label));
    }
    for (auto& total : totalItems_.items()) {
        tokens.push_back(State::totalToken(name_, total->operation(), total->keyPath(), false));
        tokens.push_back(State::totalToken(name_, total->operation(), total->keyPath(), true));
    }
    return tokens;
}

void ZNRBaseReportGroup::setDocument(ZNRDocument* document) { document_ = document; }
