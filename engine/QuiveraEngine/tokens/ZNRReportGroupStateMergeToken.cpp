#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRReportGroupStateMergeToken)

void ZNRReportGroupStateMergeToken::describeClass(ns::ClassBuilder<ZNRReportGroupStateMergeToken>& b) {
    NS_METHODS(b, reportGroupName, boundKey);
}

static std::string join(std::initializer_list<std::string_view> parts) {
    std::string key;
    for (auto part : parts) {
        if (!key.empty())
            key += '.';
        key += part;
    }
    return key;
}

std::string ZNRReportGroupStateMergeToken::recordNumberKey(std::string_view group) { return join({group, "recordNumber"}); }

std::string ZNRReportGroupStateMergeToken::numberOfRecordsKey(std::string_view group) {
    return join({group, "numberOfRecords"});
}

std::string ZNRReportGroupStateMergeToken::totalKey(std::string_view group, std::string_view operation,
                                                    std::string_view keyPath, bool final) {
    auto key = join({group, "total", operation, keyPath});
    return final ? key + ".final" : key;
}

std::string ZNRReportGroupStateMergeToken::breakKey(std::string_view group, std::string_view breakKeyPath) {
    return join({group, "break", breakKeyPath});
}

std::string ZNRReportGroupStateMergeToken::breakStateKey(std::string_view group, std::string_view breakKeyPath,
                                                         std::string_view state) {
    return join({group, "break", breakKeyPath, state});
}

std::string ZNRReportGroupStateMergeToken::breakTotalKey(std::string_view group, std::string_view breakKeyPath,
                                                         std::string_view operation, std::string_view keyPath,
                                                         bool final) {
    auto key = join({group, "break", breakKeyPath, "total", operation, keyPath});
    return final ? key + ".final" : key;
}

ns::Ref<ZNRReportGroupStateMergeToken> ZNRReportGroupStateMergeToken::stateToken(std::string groupName,
                                                                                 std::string boundKey,
                                                                                 std::string valueClassName,
                                                                                 std::string displayName) {
    auto token = ns::make<ZNRReportGroupStateMergeToken>();
    token->setEntityName(std::move(groupName));
    token->setKeyPath(std::move(boundKey));
    token->setValueClassName(std::move(valueClassName));
    token->setDisplayName(std::move(displayName));
    return token;
}

ns::Ref<ZNRReportGroupStateMergeToken> ZNRReportGroupStateMergeToken::recordNumberToken(std::string groupName) {
    auto key = recordNumberKey(groupName);
    return stateToken(std::move(groupName), std::move(key), ZNRValueClassNameNumber, "Record Number");
}

ns::Ref<ZNRReportGroupStateMergeToken> ZNRReportGroupStateMergeToken::numberOfRecordsToken(std::string groupName) {
    auto key = numberOfRecordsKey(groupName);
    return stateToken(std::move(groupName), std::move(key), ZNRValueClassNameNumber, "Number of Records");
}

ns::Ref<ZNRReportGroupStateMergeToken> ZNRReportGroupStateMergeToken::totalToken(std::string groupName,
                                                                                 std::string operation,
                                                                                 std::string keyPath, bool final) {
    auto key = totalKey(groupName, operation, keyPath, final);
    auto name = displayNameForKey(operation) + " of " + displayNameForKey(keyPath);
    return stateToken(std::move(groupName), std::move(key), ZNRValueClassNameNumber, std::move(name));
}

ns::Ref<ns::Object> ZNRReportGroupStateMergeToken::valueInPageSet(const ZNRMergePageSet& pageSet) const {
    return pageSet.boundValueForKey(boundKey());
}

ns::Ref<ns::Object> ZNRReportGroupStateMergeToken::copy() const {
    return ns::Ref<ZNRReportGroupStateMergeToken>::adopt(new ZNRReportGroupStateMergeToken(*this));
}
