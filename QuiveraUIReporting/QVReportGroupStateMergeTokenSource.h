#pragma once
// The merge-token palette's page "Report Group Tokens": tokens that print
// where a report stands while it runs (row and group counters, the group's
// names, its sorting, grouping and break keys) and the totals and breaks of
// the report group of the selected graphic, on three tabs ("state",
// "totals", "breaks"), each a one-column browser. Valid for every document
// with a master entity. The browsers reload only when the document or the
// group changed since they last loaded.
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

#include "QuiveraUIReporting/QVLastReportGroup.h"
#include "appkit/TabView.h"
#include "foundation/runtime/Outlet.h"

#include <string>
#include <vector>

namespace ns {
class Browser;
class Matrix;
class String;
} // namespace ns
class QVMergeTokenBrowser;
class ZNRBaseReportGroup;
class ZNRReportGroupBreakItem;
class ZNRReportGroupStateMergeToken;
class ZNRReportGroupTotalItem;

class NS_EXPORT QVReportGroupStateMergeTokenSource : public QVMergeTokenSource {
    NS_OBJECT(QVReportGroupStateMergeTokenSource, QVMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QVReportGroupStateMergeTokenSource>& b);

    std::string mergeTokenSourceImageName() const override { return "EntityProcess"; }
    std::string mergeTokenSourceDisplayName() const override;
    bool isValidMergeTokenSourceForDocument(ZNRDocument* document) override;

    // ---- Outlets of the nib.
    NS_OUTLET(ns::TabView, tabView, setTabView)
    QVMergeTokenBrowser* totalsBrowser() const { return totalsBrowser_.get(); }
    void setTotalsBrowser(QVMergeTokenBrowser* browser);
    QVMergeTokenBrowser* breaksBrowser() const { return breaksBrowser_.get(); }
    void setBreaksBrowser(QVMergeTokenBrowser* browser);
    QVMergeTokenBrowser* stateBrowser() const { return stateBrowser_.get(); }
    void setStateBrowser(QVMergeTokenBrowser* browser);
    void awakeFromNib() override;

    void selectMergeTokenAction(ns::Object*) {}
    void didDetach() override;
    // Whether the current group differs from the one last loaded; remembers it.
    bool updateLastReportGroup();
    void revert(ns::Object* sender) override;
    // "state", "totals" or "breaks"; empty before the page loads.
    std::string selectedTabIdentifier() const;
    void findAction(ns::Object* sender) override;

    // ---- Tokens.
    // Raise NSInvalidArgumentException "<operation> with nil attribute" for a nil item.
    static ns::Ref<ZNRMergeToken> mergeTokenForReportGroupTotalItem(ZNRBaseReportGroup* group,
                                                                    ZNRReportGroupTotalItem* item);
    static ns::Ref<ZNRMergeToken> mergeTokenForReportGroupBreakItem(ZNRBaseReportGroup* group,
                                                                    ZNRReportGroupBreakItem* item);
    // The total of one break of the group ("Total per <break>: <total>"),
    // the same on every row of the break and on the row that closes it.
    static ns::Ref<ZNRMergeToken> mergeTokenForReportGroupBreakTotal(ZNRBaseReportGroup* group,
                                                                     ZNRReportGroupBreakItem* breakItem,
                                                                     ZNRReportGroupTotalItem* totalItem);
    ZNRMergeToken* mergeToken() override;
    unsigned numberOfMergeTokens() override;
    // The report group of the selected graphic (there is no static group here).
    ZNRBaseReportGroup* currentReportGroup() const;
    unsigned numberOfStateTokensForReportGroup(ZNRBaseReportGroup* group) const { return group ? 13 : 0; }
    std::vector<ns::Ref<ZNRReportGroupStateMergeToken>> stateTokensArrayForReportGroup(ZNRBaseReportGroup* group) const;

    // ---- The browsers' delegate.
    void browserCreateRowsForColumnInMatrix(ns::Browser* sender, long column, ns::Matrix* matrix);
    std::string browserTitleOfColumn(ns::Browser* sender, long column);
    // "<column title> Token Find", or nil without a title.
    ns::Ref<ns::String> browserKeySearchAgentInspectorTitle(ns::Browser* browser) const;

protected:
    QVReportGroupStateMergeTokenSource();
    ~QVReportGroupStateMergeTokenSource() override;

private:
    QVMergeTokenBrowser* browserOfSelectedTab() const;

    ns::Ref<ns::TabView> tabView_;
    ns::Ref<QVMergeTokenBrowser> totalsBrowser_, breaksBrowser_, stateBrowser_;
    QVLastReportGroup lastReportGroup_;
};
