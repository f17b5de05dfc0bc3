// The database source as its browser's delegate: the rows of each column,
// which of them are offered, the column titles and widths.
#include "QuiveraUIReporting/QVDatabaseMergeTokenSource.h"

#include "QuiveraUIReporting/QVDatabaseAttributeBrowserCell.h"
#include "QuiveraUIReporting/QVDatabaseProperties.h"
#include "QuiveraUIReporting/QuiveraUIReportingFramework.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"

#include "QVKDataModeling/KLTEntity.h"
#include "QVKDataModeling/KLTModel.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRMergeToken+ZNRDataModeling.h"
#include "appkit/Browser.h"
#include "appkit/Matrix.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <cmath>

using namespace ns;

namespace {

// Packs one browser row for its cell. The token entry is left out when there is no token, so a
// lookup under that key finds nothing and the row gets no tool tip; the property and entity name
// are stored for every row.
Ref<Dictionary> databaseRow(KLTProperty* property, const std::string& entityName, ZNRMergeToken* token) {
    Ref<MutableDictionary> row = make<MutableDictionary>();
    if (token) row->setObjectForKey(token, QVDatabaseAttributeBrowserCellMergeTokenKey);
    row->setObjectForKey(property, QVDatabaseAttributeBrowserCellPropertyKey);
    row->setObjectForKey(String::with(entityName).get(), QVDatabaseAttributeBrowserCellEntityNameKey);
    return Ref<Dictionary>(row.get());
}

// Sorts in place by property name. The sort is stable, so properties that compare equal keep the
// order they were gathered in: class properties, then derived attributes, then aggregates.
void sortByPropertyName(std::vector<Ref<KLTProperty>>& properties) {
    std::stable_sort(properties.begin(), properties.end(), [](const Ref<KLTProperty>& a, const Ref<KLTProperty>& b) {
        return a->comparePropertyName(b.get()) == ComparisonResult::Ascending;
    });
}

} // namespace

// An override sees class properties and derived attributes before sorting. Aggregates are appended
// after this call, so it cannot drop them.
std::vector<Ref<KLTProperty>> QVDatabaseMergeTokenSource::browserPropertiesByFilteringPropertiesForColumn(
    Browser*, std::vector<Ref<KLTProperty>> properties, long) {
    return properties;
}

// A relationship selected in the column before leads to its destination entity. Any other
// selection there, an aggregate included, falls through to the report group's own entity, so the
// column after an aggregate lists that entity again. The result is null without a model or a
// group.
KLTEntity* QVDatabaseMergeTokenSource::browserEntityForColumn(Browser*, long column) {
    if (column > 0) {
        Object* previous = selectedPropertyInColumn(column - 1);
        if (QVPropertyIsRelationship(previous)) return QVPropertyDestinationEntity(previous);
    }
    KLTModel* data = model();
    ZNRBaseReportGroup* group = currentReportGroup();
    return data && group ? data->entityNamed(group->entityName()) : nullptr;
}

// Gathers the rows in four steps: find the column's entity, build the key path so far, collect and
// sort the properties, then make a token for each attribute. Without an entity the column is
// empty.
std::vector<Ref<Dictionary>> QVDatabaseMergeTokenSource::representedObjectsForBrowserColumn(Browser* browser,
                                                                                           long column) {
    std::vector<Ref<Dictionary>> rows;
    KLTEntity* root = browserEntityForColumn(browser, 0);
    KLTEntity* entity = column <= 0 ? root : browserEntityForColumn(browser, column);
    if (!entity) return rows;
    std::string prefix;
    // The names selected in the earlier columns become the path's prefix. With "customer" and then
    // "address" selected, column 2 gets "customer.address." and its attribute "city" ends as
    // "customer.address.city". A selected aggregate adds its name in the same way.
    for (long c = 0; c < column; ++c)
        if (Object* selected = selectedPropertyInColumn(c)) prefix += QVPropertyName(selected) + ".";
    std::vector<Ref<KLTProperty>> candidates = entity->classProperties();
    for (const auto& derived : entity->derivedAttributes()) candidates.emplace_back(derived.get());
    candidates = browserPropertiesByFilteringPropertiesForColumn(browser, std::move(candidates), column);
    if (column == 0)
        for (const auto& aggregate : entity->aggregateAttributes()) candidates.emplace_back(aggregate.get());
    sortByPropertyName(candidates);
    rows.reserve(candidates.size());
    Class* tokenClass = mergeTokenClass();
    for (const auto& candidate : candidates) {
        // The token is made from the root entity, not the column's, because the key path starts at
        // the group. A row that passes neither attribute test keeps a null token.
        Ref<ZNRMergeToken> token;
        if (QVPropertyIsAttribute(candidate.get()) || QVPropertyIsDerivedAttribute(candidate.get()))
            token = ZNRMergeTokenForEntityAttributeKeyPath(tokenClass, root, candidate.get(), prefix + candidate->name());
        rows.push_back(databaseRow(candidate.get(), entity->name(), token.get()));
    }
    return rows;
}

// Counts the rows whose property is a to-many relationship, whether or not their cells are
// enabled.
unsigned QVDatabaseMergeTokenSource::numberOfToManyRelationshipsForProperties(const std::vector<Ref<Dictionary>>& rows) {
    unsigned count = 0;
    for (const auto& row : rows)
        if (QVPropertyIsToMany(row->objectForKey(QVDatabaseAttributeBrowserCellPropertyKey))) ++count;
    return count;
}

// Fills the column's matrix with one cell per row and disables those the earlier selections rule
// out. Unsuitable rows stay visible, so the row count always matches what
// representedObjectsForBrowserColumn returned.
void QVDatabaseMergeTokenSource::browserCreateRowsForColumnInMatrix(Browser* sender, long column, Matrix* matrix) {
    if (!matrix) return;
    std::vector<Ref<Dictionary>> rows = representedObjectsForBrowserColumn(sender, column);
    matrix->renewRows(static_cast<long>(rows.size()), 1);
    // A key path crosses at most one to-many relationship; after an
    // aggregate only attributes of its value class can be totalled.
    bool toManyEarlier = false;
    // Looks only at columns left of this one and stops at the first to-many relationship found.
    for (long c = 0; c < column && !toManyEarlier; ++c) toManyEarlier = QVPropertyIsToMany(selectedPropertyInColumn(c));
    std::string aggregateClass;
    if (column > 0)
        if (Object* first = selectedPropertyInColumn(0); QVPropertyIsAggregate(first))
            aggregateClass = QVPropertyValueClassName(first);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Cell* cell = matrix->cellAtRow(static_cast<long>(i), 0);
        if (!cell) continue;
        cell->setRepresentedObject(rows[i].get());
        auto* token = dynamicCast<ZNRMergeToken>(rows[i]->objectForKey(QVDatabaseAttributeBrowserCellMergeTokenKey));
        if (token) matrix->setToolTipForCell(token->templateString(), cell);
        // Enabled is set before the tests below because a matrix can reuse its cells when rows are
        // renewed, and a reused cell may still be disabled. Column 0 has nothing selected before
        // it, so its rows all stay enabled.
        cell->setEnabled(true);
        if (column == 0) continue;
        Object* property = rows[i]->objectForKey(QVDatabaseAttributeBrowserCellPropertyKey);
        if (QVPropertyIsToMany(property)) {
            if (toManyEarlier) cell->setEnabled(false);
        } else if (!aggregateClass.empty() && QVPropertyIsAttribute(property)) {
            // With an aggregate of value class "Number", a "String" attribute is disabled and a
            // "Number" one stays. If either class name is empty there is nothing to compare and
            // the row stays enabled.
            std::string valueClass = QVPropertyValueClassName(property);
            if (!valueClass.empty() && valueClass != aggregateClass) cell->setEnabled(false);
        }
    }
    matrix->sizeToCells();
}

// Every column has the same title: the group's name or, with no group or an unnamed one, the
// localized "Database".
std::string QVDatabaseMergeTokenSource::browserTitleOfColumn(Browser*, long) {
    ZNRBaseReportGroup* group = currentReportGroup();
    if (group && !group->name().empty()) return group->name();
    return QuiveraUIReportingFramework::mergeTokenSelectionString("Database");
}

// Builds the find panel's title from the selected column, or from column 0 when the browser
// reports a negative one. It answers null without a browser or a column title.
Ref<String> QVDatabaseMergeTokenSource::browserKeySearchAgentInspectorTitle(Object*) const {
    if (!browser_) return nullptr;
    long column = browser_->selectedColumn();
    std::string title = browser_->titleOfColumn(column < 0 ? 0 : column);
    if (title.empty()) return nullptr;
    return String::with(format(QuiveraUIReportingFramework::mergeTokenSelectionString("%@ Token Find"), title));
}

// Measures only cells of the database cell class and rounds the result up, so no fraction of a
// name is cut off. A column without a matrix answers 0.
float QVDatabaseMergeTokenSource::widthForBrowserColumn(Browser* browser, long column) const {
    Matrix* matrix = browser ? browser->matrixInColumn(column) : nullptr;
    if (!matrix) return 0;
    float widest = 0;
    for (long row = 0; row < matrix->numberOfRows(); ++row)
        if (auto* cell = dynamicCast<QVDatabaseAttributeBrowserCell>(matrix->cellAtRow(row, 0)))
            widest = std::max(widest, cell->sizeToFitWidth());
    return std::ceil(browser->columnWidthForColumnContentWidth(widest));
}

// A negative column means the whole browser, measured from the first to the last visible column. A
// null browser also takes the first return, which answers 0 for it.
float QVDatabaseMergeTokenSource::browserSizeToFitWidthOfColumn(Browser* browser, long column) const {
    if (column >= 0 || !browser) return widthForBrowserColumn(browser, column);
    float widest = 0;
    for (long c = browser->firstVisibleColumn(); c <= browser->lastVisibleColumn(); ++c)
        widest = std::max(widest, widthForBrowserColumn(browser, c));
    return widest;
}
