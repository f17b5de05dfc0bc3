#pragma once
// An attribute of a related report group's items (the lines of an order):
// its value is the array of that attribute over the items the run bound for
// the group, shown one per line. The palette makes the token from a group
// item's token, so it names the group's entity, not the group: the run binds
// each related group's items under their entity too
// (`boundItemsKeyForEntityName`).
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include <string>
#include <string_view>

class NS_EXPORT ZNRDatabaseGroupMergeToken : public ZNRMergeToken {
    NS_OBJECT(ZNRDatabaseGroupMergeToken, ZNRMergeToken)
    static void describeClass(ns::ClassBuilder<ZNRDatabaseGroupMergeToken>& b);

    static ns::Ref<ZNRDatabaseGroupMergeToken> databaseGroupMergeToken(std::string reportGroupName, std::string keyPath,
                                                                       std::string valueClassName);
    const std::string& reportGroupName() const { return entityName(); }
    // The key under which a run binds the items of the related group on `entityName`.
    static std::string boundItemsKeyForEntityName(std::string_view entityName);
    ns::Ref<ns::Object> valueInPageSet(const ZNRMergePageSet& pageSet) const override;

    ns::Ref<ns::Object> copy() const override { return ns::Ref<ZNRDatabaseGroupMergeToken>::adopt(new ZNRDatabaseGroupMergeToken(*this)); }

protected:
    ZNRDatabaseGroupMergeToken() = default;
    ZNRDatabaseGroupMergeToken(const ZNRDatabaseGroupMergeToken& other) = default;
};
