#pragma once
// The database group token source: the first column lists the tokens of the
// report group's group items, each printing its template in parentheses,
// then the group entity's aggregates; further columns are the database
// source's. Abstract like its base, whose page it shares.
#include "QuiveraUIReporting/QVDatabaseMergeTokenSource.h"

class NS_EXPORT QVDatabaseGroupMergeTokenSource : public QVDatabaseMergeTokenSource {
    NS_OBJECT(QVDatabaseGroupMergeTokenSource, QVDatabaseMergeTokenSource)
    struct NS_EXPORT Meta : QVDatabaseMergeTokenSource::Meta {
        ns::Class* mergeTokenClass() const override;
    };
    static void describeClass(ns::ClassBuilder<QVDatabaseGroupMergeTokenSource>& b);

    ns::Image* mergeTokenSourceImage() override;
    std::string mergeTokenSourceImageName() const override { return "EntityGroup"; }
    std::string mergeTokenSourceName() const override { return "Database Group Tokens"; }
    float displayOrder() const override { return 51.0f; }

    // The attribute the dotted key path reaches from the entity through its relationships; nil when none.
    static KLTProperty* attributeForEntityKeyPath(KLTEntity* entity, const std::string& keyPath);
    std::vector<ns::Ref<ns::Dictionary>> representedObjectsForBrowserColumn(ns::Browser* browser, long column) override;

protected:
    QVDatabaseGroupMergeTokenSource() = default;
};
