#pragma once
// A report group: the records of an entity (the master group of a document)
// or of a to-many key path from each master record (a related group), in the
// order its breaks and sort orderings give, cut at its fetch limit, with its
// totals. It keeps its own undo manager: editing a group's lists is undone in
// the group's editor, apart from the document's steps.
#include "QuiveraEngineReporting/ZNRReportGroupBreakItem.h"
#include "QuiveraEngineReporting/ZNRReportGroupDataSource.h"
#include "QuiveraEngineReporting/ZNRReportGroupList.h"
#include "QuiveraEngineReporting/ZNRReportGroupTotalItem.h"
#include "QuiveraEngineReporting/ZNRReportValues.h"

#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QVKDataModeling/KLTModel.h"
#include "QVKFoundation/KLTSortOrdering.h"

#include "foundation/runtime/Class.h"
#include "foundation/runtime/Weak.h"

class ZNRDocument;

class NS_EXPORT ZNRBaseReportGroup : public ns::Object {
    NS_OBJECT(ZNRBaseReportGroup, ns::Object)
    struct Meta : ns::Object::Meta {
        // The name an undo step of a report group's change carries.
        virtual std::string localizedNameForUndo() const { return "Report Group"; }
    };
    static void describeClass(ns::ClassBuilder<ZNRBaseReportGroup>& b);

    static ns::Ref<ZNRBaseReportGroup> reportGroup(std::string name, std::string entityName, std::string keyPath = {});
    // A group of the receiving class (`initWithEntityName:keyPath:` by
    // selector) that proposes its own name: the entity's, or for a related
    // group the key path's last key made readable. The document makes the
    // name unique when the group is added.
    static ns::Ref<ZNRBaseReportGroup> reportGroupOfClass(ns::Class* groupClass, std::string entityName,
                                                          std::string keyPath);

    // Text order as people expect it: case folded, runs of digits by their value ("Item 9" < "Item 10").
    static int compareLogically(std::string_view a, std::string_view b);
    // The order groups are listed in: each master before the groups related
    // to it (by key path), then by name, both logically.
    int compareLogically(const ZNRBaseReportGroup* other) const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& entityName() const { return entityName_; }
    void setEntityName(std::string name);
    // Empty for a master group; the to-many key path from a master record for a related one.
    const std::string& keyPath() const { return keyPath_; }
    void setKeyPath(std::string keyPath) { keyPath_ = std::move(keyPath); }
    bool isMaster() const { return master_; }
    void setIsMaster(bool flag) { master_ = flag; }
    // 0: no limit. Setting another limit is a step on the group's undo manager.
    unsigned fetchLimit() const { return fetchLimit_; }
    void setFetchLimit(unsigned limit);
    // Whether the editor warns when fetching reaches the limit (saved; NO
    // for a document saved without it). A step on the group's undo manager.
    bool alertOnFetchLimit() const { return alertOnFetchLimit_; }
    void setAlertOnFetchLimit(bool flag);
    // Whether fetching cut records off at the limit (the editor warns).
    bool fetchLimitWasReached() const { return fetchLimitReached_; }

    ZNRDocument* document() const { return document_.get(); }
    void setDocument(ZNRDocument* document);
    ZNRReportGroupDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(ZNRReportGroupDataSource* source) { dataSource_ = source; }
    ns::UndoManager* undoManager() const { return undoManager_.get(); }

    // The lists; the editors also reach them by selector (numberOfBreakItems,
    // breakItemAtIndex:, insertBreakItem:atIndex:, replaceBreakItemAtIndex:withBreakItem:,
    // moveBreakItemAtIndex:toIndex:, removeBreakItemAtIndex:, and so for sort
    // orderings, group items and total items; totalItems, addTotalItem:).
    // Group items are break items that cut the records into the groups
    // iterated by group and counted by the group tokens.
    ZNRReportGroupList<KLTSortOrdering>& sortOrderings() { return sortOrderings_; }
    ZNRReportGroupList<ZNRReportGroupBreakItem>& breakItems() { return breakItems_; }
    ZNRReportGroupList<ZNRReportGroupBreakItem>& groupItems() { return groupItems_; }
    ZNRReportGroupList<ZNRReportGroupTotalItem>& totalItems() { return totalItems_; }
    const ZNRReportGroupList<KLTSortOrdering>& sortOrderings() const { return sortOrderings_; }
    const ZNRReportGroupList<ZNRReportGroupBreakItem>& breakItems() const { return breakItems_; }
    const ZNRReportGroupList<ZNRReportGroupBreakItem>& groupItems() const { return groupItems_; }
    const ZNRReportGroupList<ZNRReportGroupTotalItem>& totalItems() const { return totalItems_; }
    std::size_t numberOfSortOrderings() const { return sortOrderings_.count(); }
    std::size_t numberOfBreakItems() const { return breakItems_.count(); }
    std::size_t numberOfGroupItems() const { return groupItems_.count(); }
    std::size_t numberOfTotalItems() const { return totalItems_.count(); }
    ZNRReportGroupTotalItem* totalItemForKeyPath(std::string_view keyPath) const;

    // The class that describes the group's records to the data-modeling kit
    // (KLTClassDescription).
    static ns::Class* classDescriptionClass();
    // The data model the group is bound to: nil for a group over records in
    // memory unless one was set.
    virtual KLTModel* model() const { return model_.get(); }
    void setModel(KLTModel* model);
    // Where the group's records come from: its data source.
    virtual ns::Ref<ZNRReportGroupDataSource> masterDataSource() const { return dataSource_; }
    // Whether the objects may become the group's records (any may; groups
    // bound to a model may refuse, saying why in `reason`).
    virtual bool areValidObjects(const ns::Array* objects, std::string* reason = nullptr) const;

    // The records of the data source in report order, cut at the fetch limit.
    virtual std::vector<ns::Ref<ns::Object>> fetchRecords();
    // The records of the data source as it stands, in the same order and
    // limit, without the group's own fetch: what a caller gave it is kept.
    std::vector<ns::Ref<ns::Object>> fetchGivenRecords();
    // A related group's items for one master record, in the same order and limit.
    std::vector<ns::Ref<ns::Object>> itemsForRecord(ns::Object* record);
    // Sorts in report order: break items, then group items, each by its
    // comparison (ascending, unless a sort ordering of the same key path
    // says otherwise), then the sort orderings.
    // Stable, so records equal on every key keep the data source's order.
    void sortObjects(std::vector<ns::Ref<ns::Object>>& objects) const;

    // The database tokens of the entity's attributes in the group's model
    // (what a table made of the group offers as columns); none without a
    // model or when the model does not know the entity.
    std::vector<ns::Ref<ZNRMergeToken>> standardMergeTokens() const;

protected:
    ZNRBaseReportGroup();

private:
    void initWithEntityNameKeyPath(std::string entityName, std::string keyPath);
    void recordUndoStep(std::function<void()> undo);
    std::vector<ns::Ref<ns::Object>> limited(std::vector<ns::Ref<ns::Object>> objects);

    std::string name_;
    std::string entityName_;
    std::string keyPath_;
    bool master_ = false;
    unsigned fetchLimit_ = 0;
    bool alertOnFetchLimit_ = false;
    bool fetchLimitReached_ = false;
    ns::Weak<ZNRDocument> document_;
    ns::Ref<ZNRReportGroupDataSource> dataSource_;
    ns::Ref<KLTModel> model_;
    ns::Ref<ns::UndoManager> undoManager_;
    ZNRReportGroupList<KLTSortOrdering> sortOrderings_;
    ZNRReportGroupList<ZNRReportGroupBreakItem> breakItems_;
    ZNRReportGroupList<ZNRReportGroupBreakItem> groupItems_;
    ZNRReportGroupList<ZNRReportGroupTotalItem> totalItems_;
};
