#pragma once
// A user merge item of the document (a name with a value class and a
// default value): the record's value under the item's name when it has one,
// else the item's default value.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

class NS_EXPORT ZNRUserMergeItemMergeToken : public ZNRMergeToken {
    NS_OBJECT(ZNRUserMergeItemMergeToken, ZNRMergeToken)
    static void describeClass(ns::ClassBuilder<ZNRUserMergeItemMergeToken>& b);

    static ns::Ref<ZNRUserMergeItemMergeToken> userMergeItemMergeToken(std::string name, std::string valueClassName);
    const std::string& userMergeItemName() const { return keyPath(); }
    ns::Ref<ns::Object> valueInPageSet(const ZNRMergePageSet& pageSet) const override;

    ns::Ref<ns::Object> copy() const override { return ns::Ref<ZNRUserMergeItemMergeToken>::adopt(new ZNRUserMergeItemMergeToken(*this)); }

protected:
    ZNRUserMergeItemMergeToken() = default;
    ZNRUserMergeItemMergeToken(const ZNRUserMergeItemMergeToken& other) = default;
};
