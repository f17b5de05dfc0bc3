/*
 * Fills the first browser column with a row for each item of the current report group, followed by
 * the aggregate attributes of the column's entity in name order. Further columns are left to the
 * base class. Rows are dictionaries under the attribute cell's keys, and the cell decides from the
 * presence of a token whether a row is a leaf or leads on. Key paths are turned into properties by
 * following relationships through the model.
 */
#include "QuiveraUIReporting/QVDatabaseGroupMergeTokenSource.h"

#include "QuiveraUIReporting/QVDatabaseAttributeBrowserCell.h"
#include "QuiveraUIReporting/QVDatabaseProperties.h"

#include "QVKDataModeling/KLTEntity.h"
#include "QVKDataModeling/KLTModel.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRMergeToken+ZNRDataModeling.h"
#include "QuiveraEngine/tokens/ZNRDatabaseGroupMergeToken.h"
#include "appkit/Browser.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

NS_DEFINE_CLASS(QVDatabaseGroupMergeTokenSource)

using namespace ns;

namespace {

// A missing token or property leaves its key out, which the cell then reads as nil. The entity
// name is always stored.
Ref<Dictionary> groupSourceRow(ZNRMergeToken* token, Object* property, const std::string& entityName) {
    Ref<MutableDictionary> row = make<MutableDictionary>();
    if (token) row->setObjectForKey(token, QVDatabaseAttributeBrowserCellMergeTokenKey);
    if (property) row->setObjectForKey(property, QVDatabaseAttributeBrowserCellPropertyKey);
    row->setObjectForKey(String::with(entityName).get(), QVDatabaseAttributeBrowserCellEntityNameKey);
    return Ref<Dictionary>(row.get());
}

} // namespace

Class* QVDatabaseGroupMergeTokenSource::Meta::mergeTokenClass() const {
    return ZNRDatabaseGroupMergeToken::classObject();
}

void QVDatabaseGroupMergeTokenSource::describeClass(ClassBuilder<QVDatabaseGroupMergeTokenSource>& b) {
    b.method("attributeForEntity:keyPath:",
             +[](const QVDatabaseGroupMergeTokenSource*, KLTEntity* entity, const std::string& keyPath) {
                 return QVDatabaseGroupMergeTokenSource::attributeForEntityKeyPath(entity, keyPath);
             });
}

Image* QVDatabaseGroupMergeTokenSource::mergeTokenSourceImage() {
    return defaultMergeTokenSourceImage();
}

// Each part before a dot names a relationship to follow, and the last part names the attribute.
// For "customer.city" the first pass follows "customer" and sets start to 9, then "city" is looked
// up in the destination entity. A path without a dot skips the loop, and a step without a
// destination ends it with nil.
KLTProperty* QVDatabaseGroupMergeTokenSource::attributeForEntityKeyPath(KLTEntity* entity, const std::string& keyPath) {
    std::size_t start = 0;
    for (std::size_t dot = keyPath.find('.'); entity && dot != std::string::npos; dot = keyPath.find('.', start)) {
        entity = QVPropertyDestinationEntity(entity->relationshipNamed(keyPath.substr(start, dot - start)));
        start = dot + 1;
    }
    return entity ? entity->attributeNamed(keyPath.substr(start)) : nullptr;
}

std::vector<Ref<Dictionary>> QVDatabaseGroupMergeTokenSource::representedObjectsForBrowserColumn(Browser* browser,
                                                                                                long column) {
    if (column != 0) return QVDatabaseMergeTokenSource::representedObjectsForBrowserColumn(browser, column);
    std::vector<Ref<Dictionary>> rows;
    rows.reserve(50);
    KLTEntity* entity = browserEntityForColumn(browser, 0);
    ZNRBaseReportGroup* group = currentReportGroup();
    KLTModel* data = model();
    Class* tokenClass = mergeTokenClass();
    if (group)
        for (const auto& item : group->groupItems().items()) {
            ZNRMergeToken* own = item->mergeToken();
            // The item's own token isn't used in the row: one of this source's token class is made
            // from it, with the template in parentheses, so a template of city becomes (city).
            Ref<ZNRMergeToken> token =
                ZNRMergeToken::mergeTokenOfClassWithMergeToken(tokenClass, own, "(" + own->templateString() + ")");
            // The token names its own entity, which need not be the column's. Without a model the
            // row still appears, only without a property.
            KLTEntity* tokenEntity = data ? data->entityNamed(token->entityName()) : nullptr;
            rows.push_back(groupSourceRow(token.get(), attributeForEntityKeyPath(tokenEntity, token->keyPath()),
                                          token->entityName()));
        }
    // The group rows don't depend on the column's entity, so they are returned even when there is
    // none.
    if (!entity) return rows;
    std::vector<Ref<KLTAggregateAttribute>> aggregates = entity->aggregateAttributes();
    // A stable sort keeps aggregates whose names compare equal in the order the entity gave them.
    std::stable_sort(aggregates.begin(), aggregates.end(), [](const auto& a, const auto& b) {
        return a->comparePropertyName(b.get()) == ComparisonResult::Ascending;
    });
    for (const auto& aggregate : aggregates) {
        Ref<ZNRMergeToken> token;
        // An aggregate that is neither kind of attribute gets no token, so the cell shows it as a
        // branch that leads to the next column.
        if (QVPropertyIsAttribute(aggregate.get()) || QVPropertyIsDerivedAttribute(aggregate.get()))
            token = ZNRMergeTokenForEntityAttributeKeyPath(tokenClass, entity, aggregate.get(), aggregate->name());
        rows.push_back(groupSourceRow(token.get(), aggregate.get(), entity->name()));
    }
    return rows;
}
