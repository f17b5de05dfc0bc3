/*
 * Keeps a document's report groups in a store associated with the document, and offers them as
 * functions and by selector. Questions go through groupsOf, which reads saved lists in on demand
 * but makes no store for a document without groups; adding goes through storeOf, which makes one
 * and has it written on each later save. Each change registers its opposite with the document's
 * undo manager and finds groups by name, so names must stay unique. Printing takes its run from
 * here, built from the master group and the others.
 */
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"

#include "QuiveraEngineReporting/ZNRDocument+ZNRPrintMerge.h"
#include "QuiveraEngineReporting/ZNRReportGroupPropertyList.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocumentArchiver.h"

#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Category.h"
#include "foundation/values/Array.h"

#include <algorithm>
#include <utility>

namespace {

struct ReportGroups {
    std::vector<ns::Ref<ZNRBaseReportGroup>> groups;
};
ns::AssociationKey<ReportGroups> reportGroupsKey;
constexpr std::string_view archiveKey = "ZNRReportGroups";

// Called as the document is about to be encoded. Without an archiver in the notification or a
// store on the document it writes nothing. A store whose groups were all removed still writes its
// empty list.
void archiveGroups(ZNRDocument* document, ns::Notification* notification) {
    auto* info = notification->userInfo();
    auto* archiver = info ? ns::dynamicCast<ZNRDocumentArchiver>(info->objectForKey(ZNRDocumentNotificationArchiverKey))
                          : nullptr;
    auto* stored = document->findAssociated(reportGroupsKey);
    if (!archiver || !stored)
        return;
    ns::Ref<ns::MutableArray> lists = ns::make<ns::MutableArray>();
    for (const auto& group : stored->groups)
        lists->addObject(ZNRReportGroupPropertyList(group.get()).get());
    archiver->encodeObjectForKey(lists.get(), std::string(archiveKey));
}

// The document's groups, made on first use: from what the document was
// opened with, if anything; from then on every save writes them.
ReportGroups& storeOf(ZNRDocument* document) {
    // Later calls end here, so the lists are read and the save observer is added once per
    // document.
    if (auto* stored = document->findAssociated(reportGroupsKey))
        return *stored;
    auto& stored = document->associated(reportGroupsKey);
    if (auto* saved = ns::dynamicCast<ns::Array>(document->archivedExtensionForKey(archiveKey))) {
        bool hasMaster = false;
        for (const auto& element : saved->items()) {
            auto group = ZNRReportGroupWithPropertyList(element.get());
            // Elements that give no group are skipped, and of two saved groups with one name the
            // first stays, since lookup, removal and undo all go by name.
            if (!group || std::any_of(stored.groups.begin(), stored.groups.end(),
                                      [&](auto& other) { return other->name() == group->name(); }))
                continue;
            // std::exchange answers the flag's old value: the first master finds false and keeps
            // its mark, a second finds true and loses it. Groups that are not masters leave the
            // flag alone.
            if (group->isMaster() && std::exchange(hasMaster, true))
                group->setIsMaster(false);
            group->setDocument(document);
            stored.groups.push_back(group);
        }
        // The groups hold the records now (compactly); the saved lists would
        // keep a second copy of every record for as long as the document is open.
        document->setArchivedExtensionForKey(nullptr, archiveKey);
    }
    ns::NotificationCenter::defaultCenter()->addObserver(
        document, ZNRDocumentWillEncodeWithArchiverNotification, document,
        [document](ns::Notification* notification) { archiveGroups(document, notification); });
    return stored;
}

// Null when the document is null or has neither a store nor saved lists, so merely asking about
// groups adds no store and no observer. The pointer leads into the live store, so callers that add
// or remove must not keep iterators across the change.
std::vector<ns::Ref<ZNRBaseReportGroup>>* groupsOf(const ZNRDocument* document) {
    if (!document)
        return nullptr;
    if (!document->findAssociated(reportGroupsKey) && !document->archivedExtensionForKey(archiveKey))
        return nullptr;
    // Reading the saved groups in is no change to the document.
    return &storeOf(const_cast<ZNRDocument*>(document)).groups;
}

// Each action passed here calls a function that records its own opposite in turn, which is what
// lets an undone step be redone. A document without an undo manager is changed with no step
// recorded.
void recordUndo(ZNRDocument* document, std::function<void()> undo) {
    if (auto* undoManager = document->undoManager())
        undoManager->registerUndoWithTarget(document, std::move(undo));
}

// Shared by adding and by undoing a removal. It takes the group's name as it is, so the caller
// sees to it that the name is free. The other groups lose their master flag before this one goes
// in, which keeps a single master.
void insertGroup(ZNRDocument* document, ZNRBaseReportGroup* group, std::size_t index) {
    auto& groups = storeOf(document).groups;
    if (group->isMaster())
        for (auto& other : groups)
            other->setIsMaster(false);
    group->setDocument(document);
    // The index is clamped because the list may be shorter than when it was noted: index 5 in a
    // list of 2 inserts at 2, the end.
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(std::min(index, groups.size())), ns::Ref(group));
    std::string name = group->name();
    recordUndo(document, [document, name] { ZNRDocumentRemoveReportGroupWithName(document, name); });
}

} // namespace

// The result is a copy that holds its own references, so a caller may add or remove groups while
// walking it.
std::vector<ns::Ref<ZNRBaseReportGroup>> ZNRDocumentReportGroups(const ZNRDocument* document) {
    auto* groups = groupsOf(document);
    return groups ? *groups : std::vector<ns::Ref<ZNRBaseReportGroup>>{};
}

std::size_t ZNRDocumentNumberOfReportGroups(const ZNRDocument* document) {
    auto* groups = groupsOf(document);
    return groups ? groups->size() : 0;
}

// Names are compared exactly, case included. The pointer is borrowed from the store, so take a
// reference before removing the group if it is still needed.
ZNRBaseReportGroup* ZNRDocumentReportGroupWithName(const ZNRDocument* document, std::string name) {
    if (auto* groups = groupsOf(document))
        for (auto& group : *groups)
            if (group->name() == name)
                return group.get();
    return nullptr;
}

// Only names are unique: if several groups share entity and key path, the first in list order is
// returned.
ZNRBaseReportGroup* ZNRDocumentReportGroupForEntityNameKeyPath(const ZNRDocument* document, std::string entityName,
                                                               std::string keyPath) {
    if (auto* groups = groupsOf(document))
        for (auto& group : *groups)
            if (group->entityName() == entityName && group->keyPath() == keyPath)
                return group.get();
    return nullptr;
}

ZNRBaseReportGroup* ZNRDocumentMasterReportGroup(const ZNRDocument* document) {
    if (auto* groups = groupsOf(document))
        for (auto& group : *groups)
            if (group->isMaster())
                return group.get();
    return nullptr;
}

// Empty without a master, and the setter below reads an empty name as "no master", so the answer
// can be handed back to it for undo.
std::string ZNRDocumentMasterEntityName(const ZNRDocument* document) {
    auto* master = ZNRDocumentMasterReportGroup(document);
    return master ? master->entityName() : std::string();
}

void ZNRDocumentSetMasterEntityName(ZNRDocument* document, std::string entityName) {
    // Read before the loop, which overwrites the flags it is worked out from.
    auto previous = ZNRDocumentMasterEntityName(document);
    // Every group's flag is set anew, so the old master loses its mark in the same pass. An empty
    // entity name, or one no group has, leaves the document without a master.
    if (auto* groups = groupsOf(document))
        for (auto& group : *groups)
            group->setIsMaster(!entityName.empty() && group->entityName() == entityName && group->keyPath().empty());
    recordUndo(document, [document, previous] { ZNRDocumentSetMasterEntityName(document, previous); });
}

std::string ZNRDocumentNewReportGroupNameForName(const ZNRDocument* document, std::string name) {
    if (name.empty())
        name = "Group";
    if (!ZNRDocumentReportGroupWithName(document, name))
        return name;
    // Counting starts at 2 because the bare name stands for the first. With "Items" and "Items 2"
    // taken, "Items" gives "Items 3"; asking for "Items 2" itself gives "Items 2 2", as a number
    // already in the name is not read.
    for (unsigned n = 2;; ++n) {
        auto candidate = name + " " + std::to_string(n);
        if (!ZNRDocumentReportGroupWithName(document, candidate))
            return candidate;
    }
}

void ZNRDocumentAddReportGroup(ZNRDocument* document, ZNRBaseReportGroup* group) {
    if (!document || !group)
        return;
    // The name is settled before inserting, because the undo step captures it to find the group
    // again.
    group->setName(ZNRDocumentNewReportGroupNameForName(document, group->name()));
    insertGroup(document, group, ZNRDocumentNumberOfReportGroups(document));
}

bool ZNRDocumentRemoveReportGroupWithName(ZNRDocument* document, std::string name) {
    auto* groups = groupsOf(document);
    if (!groups)
        return false;
    auto it = std::find_if(groups->begin(), groups->end(), [&](auto& group) { return group->name() == name; });
    if (it == groups->end())
        return false;
    // The list may hold the last reference, so this one keeps the group alive past the erase, and
    // then in the undo step. The index is also taken first, as erasing invalidates the iterator.
    ns::Ref<ZNRBaseReportGroup> group = *it;
    auto index = static_cast<std::size_t>(it - groups->begin());
    groups->erase(it);
    group->setDocument(nullptr);
    // Undo inserts directly instead of adding, so the group returns to its old place under its old
    // name.
    recordUndo(document, [document, group, index] { insertGroup(document, group.get(), index); });
    return true;
}

void ZNRDocumentRemoveAllReportGroups(ZNRDocument* document) {
    // Removing from the back lets undo rebuild the order: A, B, C go as C at 2, B at 1, A at 0,
    // and come back as A, B, C, each at the end of the list.
    while (ZNRDocumentNumberOfReportGroups(document) > 0)
        ZNRDocumentRemoveReportGroupWithName(document, groupsOf(document)->back()->name());
}

bool ZNRDocumentRenameReportGroupWithName(ZNRDocument* document, std::string name, std::string newName) {
    auto* group = ZNRDocumentReportGroupWithName(document, name);
    // A group's present name counts as taken, so renaming it to the same name answers false and
    // records no step.
    if (!group || newName.empty() || ZNRDocumentReportGroupWithName(document, newName))
        return false;
    group->setName(newName);
    recordUndo(document, [document, name, newName] { ZNRDocumentRenameReportGroupWithName(document, newName, name); });
    return true;
}

ns::Ref<ZNRMergeRun> ZNRDocumentMergeRunWithParameters(ZNRDocument* document, ZNRMergePrintParameters* parameters) {
    auto* master = ZNRDocumentMasterReportGroup(document);
    // Without a master there are no records to choose from, so the parameters play no part.
    if (!master)
        return ZNRMergeRun::singlePageSetRun(document);
    std::vector<ns::Ref<ZNRBaseReportGroup>> related;
    // Every group but the master goes along, in list order, whatever its entity or key path.
    for (auto& group : ZNRDocumentReportGroups(document))
        if (group.get() != master)
            related.push_back(group);
    return ZNRReportRun::reportRun(document, master, std::move(related), parameters);
}

static ns::Ref<ns::Array> reportGroupsArray(const ZNRDocument* document) {
    return ns::Array::with(ZNRDocumentReportGroups(document));
}

NS_DEFINE_CATEGORY(ZNRRegisterDocumentReportGroups) {
    ns::Category<ZNRDocument>()
        .method("reportGroups", &reportGroupsArray)
        .method("numberOfReportGroups", &ZNRDocumentNumberOfReportGroups)
        .method("masterReportGroup", &ZNRDocumentMasterReportGroup)
        .method("masterEntityName", &ZNRDocumentMasterEntityName)
        .method("setMasterEntityName:", &ZNRDocumentSetMasterEntityName)
        .method("reportGroupWithName:", &ZNRDocumentReportGroupWithName)
        .method("reportGroupForEntityName:keyPath:", &ZNRDocumentReportGroupForEntityNameKeyPath)
        .method("newReportGroupNameForName:", &ZNRDocumentNewReportGroupNameForName)
        .method("addReportGroup:", &ZNRDocumentAddReportGroup)
        .method("removeReportGroupWithName:", &ZNRDocumentRemoveReportGroupWithName)
        .method("removeAllReportGroups", &ZNRDocumentRemoveAllReportGroups)
        .method("renameReportGroupWithName:toName:", &ZNRDocumentRenameReportGroupWithName)
        .method("mergeRunWithParameters:", &ZNRDocumentMergeRunWithParameters)
        // 0 printed, 1 cancelled, 2 failed.
        .method("printMergedWithParameters:toPath:",
                +[](ZNRDocument* document, ZNRMergePrintParameters* parameters, std::string path) {
                    // The error text is not passed on here; a caller by selector reads
                    // failureReason from the parameters, and so has to pass some.
                    return static_cast<int>(ZNRDocumentPrintMergedWithParametersToPath(document, parameters, path));
                });
}
