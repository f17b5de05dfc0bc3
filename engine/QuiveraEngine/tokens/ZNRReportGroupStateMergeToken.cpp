/*
 * Makes tokens for report group state, spells the keys their values are bound under, and reads
 * those values back from a page set. Each token made here goes through stateToken, which stores
 * the group or entity name as entity name and the key as key path. valueInPageSet then takes one
 * of two routes by that key path: a plain key is looked up directly, while one starting with
 * "@state." is answered by the ZNRReportGroupState bound for the entity. The key builders must
 * agree with whatever binds the values, because a lookup under another spelling misses them.
 */
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRReportGroupState.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRReportGroupStateMergeToken)

void ZNRReportGroupStateMergeToken::describeClass(ns::ClassBuilder<ZNRReportGroupStateMergeToken>& b) {
    NS_METHODS(b, reportGroupName, boundKey, reportGroupEntityNameMergeTokenWithEntityName,
               reportGroupNameMergeTokenWithEntityName, reportGroupRowIndexMergeTokenWithEntityName,
               reportGroupRowNumberMergeTokenWithEntityName, reportGroupRowCountMergeTokenWithEntityName,
               reportGroupIsAtEndMergeTokenWithEntityName, reportGroupTotalledCountMergeTokenWithEntityName,
               reportGroupGroupIndexMergeTokenWithEntityName, reportGroupGroupNumberMergeTokenWithEntityName,
               reportGroupGroupCountMergeTokenWithEntityName, reportGroupSortedByTokenWithEntityName,
               reportGroupGroupByTokenWithEntityName, reportGroupBreakOnTokenWithEntityName);
}

namespace {

// This prefix alone tells an entity's state token from a token with a plain bound key, so a bound
// key must not start with it.
constexpr std::string_view entityStatePrefix = "@state.";

// Puts the prefix before the state name, so "rowIndex" is stored as the key path "@state.rowIndex"
// and entityState() gets "rowIndex" back by cutting the prefix off.
ns::Ref<ZNRReportGroupStateMergeToken> entityStateToken(std::string entityName, std::string_view state,
                                                        const char* valueClassName, const char* displayName) {
    return ZNRReportGroupStateMergeToken::stateToken(std::move(entityName), std::string(entityStatePrefix) += state,
                                                     valueClassName, displayName);
}

} // namespace

// Each use defines one factory that differs from the others in state name, value class and display
// name.
#define ZNR_ENTITY_STATE_TOKEN(operation, state, valueClass, displayName)                                         \
    ns::Ref<ZNRReportGroupStateMergeToken> ZNRReportGroupStateMergeToken::operation(std::string entityName) {    \
        return entityStateToken(std::move(entityName), state, valueClass, displayName);                          \
    }
// The state names must match the strings ZNRReportGroupState::valueForState compares with, letter
// for letter. A name it doesn't know gives nil at lookup, with no error when the token is made.
// The value class has to fit what it returns too: a number for counts and positions, a boolean for
// "isAtEnd", a string for the rest.
ZNR_ENTITY_STATE_TOKEN(reportGroupEntityNameMergeTokenWithEntityName, "entityName", ZNRValueClassNameString, "Entity Name")
ZNR_ENTITY_STATE_TOKEN(reportGroupNameMergeTokenWithEntityName, "name", ZNRValueClassNameString, "Report Group Name")
ZNR_ENTITY_STATE_TOKEN(reportGroupRowIndexMergeTokenWithEntityName, "rowIndex", ZNRValueClassNameNumber, "Row Index")
ZNR_ENTITY_STATE_TOKEN(reportGroupRowNumberMergeTokenWithEntityName, "rowNumber", ZNRValueClassNameNumber, "Row Number")
ZNR_ENTITY_STATE_TOKEN(reportGroupRowCountMergeTokenWithEntityName, "rowCount", ZNRValueClassNameNumber, "Row Count")
ZNR_ENTITY_STATE_TOKEN(reportGroupIsAtEndMergeTokenWithEntityName, "isAtEnd", ZNRValueClassNameBoolean, "Is At End")
ZNR_ENTITY_STATE_TOKEN(reportGroupTotalledCountMergeTokenWithEntityName, "totalledCount", ZNRValueClassNameNumber,
                       "Totalled Count")
ZNR_ENTITY_STATE_TOKEN(reportGroupGroupIndexMergeTokenWithEntityName, "groupIndex", ZNRValueClassNameNumber, "Group Index")
ZNR_ENTITY_STATE_TOKEN(reportGroupGroupNumberMergeTokenWithEntityName, "groupNumber", ZNRValueClassNameNumber,
                       "Group Number")
ZNR_ENTITY_STATE_TOKEN(reportGroupGroupCountMergeTokenWithEntityName, "groupCount", ZNRValueClassNameNumber, "Group Count")
ZNR_ENTITY_STATE_TOKEN(reportGroupSortedByTokenWithEntityName, "sortedBy", ZNRValueClassNameString, "Sorted By")
ZNR_ENTITY_STATE_TOKEN(reportGroupGroupByTokenWithEntityName, "groupBy", ZNRValueClassNameString, "Grouped By")
ZNR_ENTITY_STATE_TOKEN(reportGroupBreakOnTokenWithEntityName, "breakOn", ZNRValueClassNameString, "Breaks On")
#undef ZNR_ENTITY_STATE_TOKEN

std::vector<ns::Ref<ZNRReportGroupStateMergeToken>>
ZNRReportGroupStateMergeToken::stateTokensForEntityName(const std::string& entityName) {
    // A new state token needs its factory called here as well as defined above, or this list
    // leaves it out. The order of the calls is the order of the result.
    return {reportGroupEntityNameMergeTokenWithEntityName(entityName),
            reportGroupNameMergeTokenWithEntityName(entityName),
            reportGroupRowIndexMergeTokenWithEntityName(entityName),
            reportGroupRowNumberMergeTokenWithEntityName(entityName),
            reportGroupRowCountMergeTokenWithEntityName(entityName),
            reportGroupIsAtEndMergeTokenWithEntityName(entityName),
            reportGroupTotalledCountMergeTokenWithEntityName(entityName),
            reportGroupGroupIndexMergeTokenWithEntityName(entityName),
            reportGroupGroupNumberMergeTokenWithEntityName(entityName),
            reportGroupGroupCountMergeTokenWithEntityName(entityName),
            reportGroupSortedByTokenWithEntityName(entityName),
            reportGroupGroupByTokenWithEntityName(entityName),
            reportGroupBreakOnTokenWithEntityName(entityName)};
}

// The result is a view into the token's own key path, so it must not be used after the token is
// gone or its key path has changed. A key path of just "@state." gives an empty state and is then
// treated as a plain bound key.
std::string_view ZNRReportGroupStateMergeToken::entityState() const {
    std::string_view key = keyPath();
    return key.starts_with(entityStatePrefix) ? key.substr(entityStatePrefix.size()) : std::string_view();
}

// Joins the parts with dots, adding a dot once the key has some text. An empty first part
// therefore leaves no leading dot, so {"", "recordNumber"} gives "recordNumber", but an empty part
// further on still gets its dot: {"Orders", "break", "", "isFirst"} gives "Orders.break..isFirst".
static std::string joinStateKey(std::initializer_list<std::string_view> parts) {
    std::string key;
    for (auto part : parts) {
        if (!key.empty())
            key += '.';
        key += part;
    }
    return key;
}

std::string ZNRReportGroupStateMergeToken::recordNumberKey(std::string_view group) { return joinStateKey({group, "recordNumber"}); }

std::string ZNRReportGroupStateMergeToken::numberOfRecordsKey(std::string_view group) {
    return joinStateKey({group, "numberOfRecords"});
}

// For "Orders", "sum" and "price" this gives "Orders.total.sum.price", and with final set
// "Orders.total.sum.price.final". ZNRReportGroupMergeToken takes the running form apart again at
// the first dot after "total.", so a change to this layout must be made there too, and an
// operation must hold no dot.
std::string ZNRReportGroupStateMergeToken::totalKey(std::string_view group, std::string_view operation,
                                                    std::string_view keyPath, bool final) {
    auto key = joinStateKey({group, "total", operation, keyPath});
    return final ? key + ".final" : key;
}

std::string ZNRReportGroupStateMergeToken::breakKey(std::string_view group, std::string_view breakKeyPath) {
    return joinStateKey({group, "break", breakKeyPath});
}

// Extends the key breakKey builds for the same break, so "Orders" broken on "city" has its value
// under "Orders.break.city" and its first-record flag under "Orders.break.city.isFirst".
std::string ZNRReportGroupStateMergeToken::breakStateKey(std::string_view group, std::string_view breakKeyPath,
                                                         std::string_view state) {
    return joinStateKey({group, "break", breakKeyPath, state});
}

// Puts the break between group and total, as in "Orders.break.city.total.sum.price". Such a key
// doesn't start with "Orders.total.", which keeps break totals out of the search
// ZNRReportGroupMergeToken makes for a group's running total.
std::string ZNRReportGroupStateMergeToken::breakTotalKey(std::string_view group, std::string_view breakKeyPath,
                                                         std::string_view operation, std::string_view keyPath,
                                                         bool final) {
    auto key = joinStateKey({group, "break", breakKeyPath, "total", operation, keyPath});
    return final ? key + ".final" : key;
}

// The bound key is stored as given, without a check that anything is bound under it.
// reportGroupName() and boundKey() read the same two fields back under their report names.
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
    // The key is built in a statement of its own because the call below moves groupName away, and
    // the order in which arguments are evaluated is not fixed.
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
    // Key and display name are both made before groupName is moved. The final flag changes the key
    // but not the display name, so the running and the final total of one key path are shown under
    // the same name.
    auto key = totalKey(groupName, operation, keyPath, final);
    auto name = displayNameForKey(operation) + " of " + displayNameForKey(keyPath);
    return stateToken(std::move(groupName), std::move(key), ZNRValueClassNameNumber, std::move(name));
}

ns::Ref<ns::Object> ZNRReportGroupStateMergeToken::valueInPageSet(const ZNRMergePageSet& pageSet) const {
    std::string_view state = entityState();
    if (state.empty())
        return pageSet.boundValueForKey(boundKey());
    // The entity name picks the bound state object, and the state name picks the value within it.
    // Nil comes back both when no state is bound for the entity and when the state has no value
    // for that name.
    auto* running = ns::dynamicCast<ZNRReportGroupState>(
        pageSet.boundValueForKey(ZNRReportGroupState::boundKeyForEntityName(entityName())));
    return running ? running->valueForState(state) : nullptr;
}

// Reads the same bound object as the entity's state tokens, so a total found through this name
// belongs to the group those tokens describe. A running group whose name is empty looks the same
// to the caller as no running group.
std::string ZNRReportGroupStateMergeToken::runningReportGroupName(const ZNRMergePageSet& pageSet,
                                                                  std::string_view entityName) {
    auto* running =
        ns::dynamicCast<ZNRReportGroupState>(pageSet.boundValueForKey(ZNRReportGroupState::boundKeyForEntityName(entityName)));
    ns::Ref<ns::Object> name = running ? running->valueForState("name") : nullptr;
    return name ? name->description() : std::string();
}

ns::Ref<ns::Object> ZNRReportGroupStateMergeToken::copy() const {
    return ns::Ref<ZNRReportGroupStateMergeToken>::adopt(new ZNRReportGroupStateMergeToken(*this));
}
