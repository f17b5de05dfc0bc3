/*
 * Makes and reads tokens for the value of a report group's break item. A token has one of two
 * forms, told apart by ofEntity_: one stores the finished bound key and leaves reading to its base
 * class, the other stores an entity and a plain key path and builds the key when read. Equality
 * and archiving carry the flag too, since the stored names mean different things in each form.
 */
#include "QuiveraEngine/tokens/ZNRReportGroupBreakItemMergeToken.h"

#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRReportGroupBreakItemMergeToken)

void ZNRReportGroupBreakItemMergeToken::describeClass(ns::ClassBuilder<ZNRReportGroupBreakItemMergeToken>& b) {
    NS_METHODS(b, isOfEntity)
        .classMethod("reportGroupBreakItemMergeTokenWithDisplayName:templateString:entityName:keyPath:formatter:",
                     &ZNRReportGroupBreakItemMergeToken::reportGroupBreakItemMergeTokenWithDisplayName);
}

ns::Ref<ZNRReportGroupBreakItemMergeToken> ZNRReportGroupBreakItemMergeToken::breakItemMergeToken(
    std::string reportGroupName, std::string breakKeyPath) {
    auto token = ns::make<ZNRReportGroupBreakItemMergeToken>();
    // The key and display name are made before the group name is moved into the entity name, as
    // the key needs it intact.
    token->setKeyPath(breakKey(reportGroupName, breakKeyPath));
    token->setDisplayName(displayNameForKey(breakKeyPath));
    token->setEntityName(std::move(reportGroupName));
    return token;
}

ns::Ref<ZNRReportGroupBreakItemMergeToken> ZNRReportGroupBreakItemMergeToken::reportGroupBreakItemMergeTokenWithDisplayName(
    std::string displayName, std::string templateString, std::string entityName, std::string keyPath,
    ns::Formatter* formatter) {
    auto token = ns::make<ZNRReportGroupBreakItemMergeToken>();
    token->ofEntity_ = true;
    token->setEntityKeyPath(std::move(displayName), std::move(templateString), std::move(entityName),
                            std::move(keyPath), formatter);
    return token;
}

ns::Ref<ns::Object> ZNRReportGroupBreakItemMergeToken::valueInPageSet(const ZNRMergePageSet& pageSet) const {
    if (!ofEntity_)
        return ZNRReportGroupStateMergeToken::valueInPageSet(pageSet);
    // The group is looked up at each reading; with none running on the entity the value is nil.
    std::string group = runningReportGroupName(pageSet, entityName());
    return group.empty() ? nullptr : ns::Ref<ns::Object>(pageSet.boundValueForKey(breakKey(group, keyPath())));
}

bool ZNRReportGroupBreakItemMergeToken::isEqual(const ns::Object* other) const {
    auto* token = ns::dynamicCast<ZNRReportGroupBreakItemMergeToken>(const_cast<ns::Object*>(other));
    return token && token->ofEntity_ == ofEntity_ && ZNRReportGroupStateMergeToken::isEqual(other);
}

void ZNRReportGroupBreakItemMergeToken::encodeWithCoder(ns::Coder* coder) const {
    ZNRReportGroupStateMergeToken::encodeWithCoder(coder);
    // Written only when true, so reading relies on a missing key decoding as false.
    if (ofEntity_)
        coder->encodeBool(true, "ZNRBreakOfEntity");
}

ns::Ref<ns::Object> ZNRReportGroupBreakItemMergeToken::initWithCoder(ns::Coder* coder) {
    auto self = ZNRReportGroupStateMergeToken::initWithCoder(coder);
    ofEntity_ = coder->decodeBoolForKey("ZNRBreakOfEntity");
    return self;
}
