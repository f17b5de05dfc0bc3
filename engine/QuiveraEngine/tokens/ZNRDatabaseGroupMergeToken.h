#pragma once
// An attribute of a related report group's items (the lines of an order):
// its value is the array of that attribute over the items the run bound
// under the group's name, shown one per line.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

class NS_EXPORT ZNRDatabaseGroupMergeToken : public ZNRMergeToken {
    NS_OBJECT(ZNRDatabaseGroupMergeToken, ZNRMergeToken)
    static void describeClass(ns::ClassBuilder<ZNRDatabaseGroupMergeToken>& b);

    static ns::Ref<ZNRDatabaseGroupMergeToken> databaseGroupMergeToken(std::string reportGroupName, std::string keyPath,
                                                                       std::string valueClassName);
    const std::string& reportGroupName() const { return entityName(); }
    ns::Ref<ns::Object> valueInPageSet(const ZNRMergePageSet& pageSet) const override;

    ns::Ref<ns::Object> copy() const override { return ns::Ref<ZNRDatabaseGroupMergeToken>::adopt(new ZNRDatabaseGroupMergeToken(*this)); }

protected:
    ZNRDatabaseGroupMergeToken() = default;
    ZNRDatabaseGroupMergeToken(const ZNRDatabaseGroupMergeToken& other) = default;
};
