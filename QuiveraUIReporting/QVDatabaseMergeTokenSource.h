#pragma once
// The database token source: a browser that starts at the report group's
// entity, lists its attributes, derived attributes, relationships and (in
// the first column) aggregates, follows relationships and aggregates into
// further columns, and makes every attribute it reaches a database token
// whose key path leads from the group's entity to it. A key path crosses at
// most one to-many relationship; after an aggregate, only attributes of the
// aggregate's value class are offered.
//
// Abstract: a data-source plug-in derives a source that answers `model` and
// says for which documents it is valid; this class is never offered itself.
// It follows the selected graphic's report group unless a static group is
// set (setReportGroup:), until another document becomes selected or the
// selection moves to a graphic with a group. Being a QVReportGroupTokenSource
// is what makes the token manager offer it as the report-group token source.
// The page, "QVDatabaseMergeTokenSource", is shared with the group source.
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"
#include "QuiveraUI/inspection/merge-tokens/QVReportGroupTokenSource.h"

#include "QuiveraUIReporting/QVLastReportGroup.h"

#include "foundation/runtime/Weak.h"

#include <string>
#include <vector>

namespace ns {
class Browser;
class Dictionary;
class Matrix;
class String;
} // namespace ns
class KLTEntity;
class KLTModel;
class KLTProperty;
class QVMergeTokenBrowser;
class ZNRBaseReportGroup;

class NS_EXPORT QVDatabaseMergeTokenSource : public QVMergeTokenSource, public QVReportGroupTokenSource {
    NS_OBJECT(QVDatabaseMergeTokenSource, QVMergeTokenSource)
    struct NS_EXPORT Meta : QVMergeTokenSource::Meta {
        // ZNRDatabaseMergeToken; the group source's ZNRDatabaseGroupMergeToken.
        virtual ns::Class* mergeTokenClass() const;
    };
    static void describeClass(ns::ClassBuilder<QVDatabaseMergeTokenSource>& b);

    std::string mergeTokenSourceName() const override { return "Database Tokens"; }
    std::string mergeTokenSourceDisplayName() const override;
    float displayOrder() const override { return 50.0f; }
    std::string nibName() const override { return "QVDatabaseMergeTokenSource"; }

    QVMergeTokenBrowser* browser() const { return browser_.get(); }
    void setBrowser(QVMergeTokenBrowser* browser);
    void awakeFromNib() override;
    // The data model; a subclass must answer it (the base reports the omission and answers nil).
    virtual KLTModel* model();
    ns::Class* mergeTokenClass() const;

    void selectMergeTokenAction(ns::Object*) {}
    void didDetach() override;
    bool updateLastReportGroup();
    void revert(ns::Object* sender) override;
    void findAction(ns::Object* sender) override;

    // ---- Property tests (plain functions of QVDatabaseProperties.h, also by name).
    static bool propertyIsRelationship(ns::Object* property);
    static bool propertyIsToMany(ns::Object* property);
    static bool propertyIsAggregate(ns::Object* property);
    static bool propertyIsAttribute(ns::Object* property);
    static bool propertyIsDerivedAttribute(ns::Object* property);

    // ---- The selected token.
    bool hasSelectedMergeToken() override;
    // A copy of the selected row's token; after an aggregate in column 0, of the aggregate's value class.
    ZNRMergeToken* mergeToken() override;
    unsigned numberOfMergeTokens() override;

    // ---- The report group.
    // Held weakly: a palette page never keeps a closed document's group.
    void setReportGroup(ZNRBaseReportGroup* group) override;
    void documentDidChangeSelection(ns::Notification* notification);
    void documentDidBecomeSelected(ns::Notification* notification);
    ZNRBaseReportGroup* reportGroupForSelectedGraphic() const;
    // The static group while it is set and still in its document, else the selection's.
    ZNRBaseReportGroup* currentReportGroup() const;
    ZNRBaseReportGroup* staticReportGroup() const override { return reportGroup_.get(); }
    // Deprecated: +[ZNRMergeToken mergeTokenForEntity:attribute:keyPath:] makes these.
    ns::Ref<ZNRMergeToken> mergeTokenForEntityAttributeKeyPath(KLTEntity* entity, KLTProperty* attribute,
                                                               const std::string& keyPath);

    // ---- The browser's delegate (group Browser).
    // A subclass may drop properties from a column; the base keeps them all.
    virtual std::vector<ns::Ref<KLTProperty>> browserPropertiesByFilteringPropertiesForColumn(
        ns::Browser* browser, std::vector<ns::Ref<KLTProperty>> properties, long column);
    KLTEntity* browserEntityForColumn(ns::Browser* browser, long column);
    virtual std::vector<ns::Ref<ns::Dictionary>> representedObjectsForBrowserColumn(ns::Browser* browser, long column);
    static unsigned numberOfToManyRelationshipsForProperties(const std::vector<ns::Ref<ns::Dictionary>>& rows);
    void browserCreateRowsForColumnInMatrix(ns::Browser* sender, long column, ns::Matrix* matrix);
    std::string browserTitleOfColumn(ns::Browser* sender, long column);
    ns::Ref<ns::String> browserKeySearchAgentInspectorTitle(ns::Object* agent) const;
    // The widest row of the column as a whole column width.
    float widthForBrowserColumn(ns::Browser* browser, long column) const;
    // For column -1, the widest of the visible columns.
    float browserSizeToFitWidthOfColumn(ns::Browser* browser, long column) const;

protected:
    QVDatabaseMergeTokenSource();
    ~QVDatabaseMergeTokenSource() override;
    // The property the user selected in a column; nil when none.
    ns::Object* selectedPropertyInColumn(long column) const;

private:
    ns::Ref<QVMergeTokenBrowser> browser_;
    QVLastReportGroup lastReportGroup_;
    ns::Weak<ZNRBaseReportGroup> reportGroup_;
    ns::Ref<ZNRMergeToken> selectedToken_;
};
