// The "Report Group Tokens" page: the thirteen state tokens and the totals
// and breaks of the selected graphic's report group, on three tabs, reloaded
// only when the document or the group changed.
#include "ReportingFixture.h"

#include "QuiveraUIReporting/QVReportGroupStateMergeTokenSource.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowserCell.h"

#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngine/tokens/ZNRReportGroupBreakItemMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"
#include "appkit/Matrix.h"
#include "appkit/TabView.h"
#include "appkit/TabViewItem.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

#include <functional>

using namespace ns;

namespace {

// The base constructor has already built the document and shown it in the manager when the source
// member is made, so a test has only to call revert to fill the page.
struct ReportStatePage : ReportingPageFixture {
    Ref<QVReportGroupStateMergeTokenSource> source = make<QVReportGroupStateMergeTokenSource>();

    // The window is asked for before a test touches the tab view or the browsers.
    ReportStatePage() { EXPECT_NE(source->window(), nullptr) << "the page loads"; }
    // A column without a matrix and a matrix without rows both give an empty list, so callers need
    // no null check.
    std::vector<std::string> rowTitles(QVMergeTokenBrowser* browser) const {
        std::vector<std::string> titles;
        Matrix* matrix = browser->matrixInColumn(0);
        for (long row = 0; matrix && row < matrix->numberOfRows(); ++row)
            titles.push_back(matrix->cellAtRow(row, 0)->stringValue());
        return titles;
    }
    void selectTab(const char* identifier) { source->tabView()->selectTabViewItemWithIdentifier(String::with(identifier).get()); }
};

TEST_F(ReportStatePage, TabsInOrderStateTokensInOrderAndNoneWithoutAGroup) {
    TabView* tabs = source->tabView();
    ASSERT_EQ(tabs->numberOfTabViewItems(), 3);
    std::vector<std::string> labels;
    // Identifier and label are joined into one word per tab, so a single comparison checks both
    // together with the order.
    for (const auto& item : tabs->tabViewItems()) labels.push_back(item->identifier()->description() + ":" + item->label());
    EXPECT_EQ(labels, (std::vector<std::string>{"state:State", "totals:Totals", "breaks:Break"}));
    EXPECT_EQ(source->selectedTabIdentifier(), "state");
    EXPECT_EQ(source->mergeTokenSourceDisplayName(), "Report Group Tokens");

    // No graphic is selected yet, so the page falls to the document's master group, Rentals.
    source->revert(nullptr);
    std::vector<std::string> expected;
    // The expected titles come from the token class itself, so only the order is compared here.
    // The count of 13 is pinned separately below.
    for (const auto& token : ZNRReportGroupStateMergeToken::stateTokensForEntityName("Rental"))
        expected.push_back(token->displayName());
    EXPECT_EQ(rowTitles(source->stateBrowser()), expected);
    EXPECT_EQ(source->numberOfMergeTokens(), 13u);
    EXPECT_EQ(source->stateBrowser()->titleOfColumn(0), "Rentals") << "titled with the group's name";

    // A document without a report group: nothing to list, so Find stays off.
    Ref<ZNRDocument> bare = make<ZNRDocument>();
    bare->addPage();
    // The source is not told of the new document directly. It finds it through the manager at the
    // next revert.
    showDocument(bare.get());
    source->revert(nullptr);
    EXPECT_TRUE(rowTitles(source->stateBrowser()).empty());
    EXPECT_EQ(source->numberOfMergeTokens(), 0u);
    EXPECT_EQ(source->currentReportGroup(), nullptr);
}

TEST_F(ReportStatePage, TotalAndBreakTokensTakeTheItemTokensKeyPathEntityFormatterClassAndLength) {
    source->revert(nullptr);
    struct Case {
        const char* tab;
        ZNRMergeToken* item;
        const char* title;
        Class* kind;
    } cases[] = {
        {"totals", rentals->totalItems().items()[0]->mergeToken(), "Total:Price", ZNRReportGroupMergeToken::classObject()},
        {"breaks", rentals->breakItems().items()[0]->mergeToken(), "Break:Name",
         ZNRReportGroupBreakItemMergeToken::classObject()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // Both the count and mergeToken() answer for the selected tab, so the tab must be chosen
        // before either is asked.
        selectTab(c.tab);
        // The total over the report, then its total per break.
        EXPECT_EQ(source->numberOfMergeTokens(), std::string(c.tab) == "totals" ? 2u : 1u);
        QVMergeTokenBrowser* browser = std::string(c.tab) == "totals" ? source->totalsBrowser() : source->breaksBrowser();
        browser->selectRowInColumn(0, 0);
        ZNRMergeToken* token = source->mergeToken();
        ASSERT_NE(token, nullptr);
        // The class itself is compared, so a token of a subclass would fail too.
        EXPECT_EQ(token->isa(), c.kind);
        EXPECT_EQ(token->displayName(), c.title);
        EXPECT_EQ(token->keyPath(), c.item->keyPath());
        EXPECT_EQ(token->entityName(), c.item->entityName());
        EXPECT_EQ(token->formatter(), c.item->formatter());
        EXPECT_EQ(token->valueClassName(), c.item->valueClassName());
        EXPECT_EQ(token->defaultLength(), c.item->defaultLength());
        EXPECT_EQ(token->templateString(), ZNRMergeToken::templateStringForKeyPath(c.item->keyPath()));
    }
    // Each break's own total: the group's final total within the break.
    selectTab("totals");
    // Column 1 hangs on the row chosen in column 0, which the loop's first pass left selected. The
    // breaks pass used another browser and did not disturb it.
    source->totalsBrowser()->selectRowInColumn(1, 0);
    // A total within a break is a state token, unlike the whole-report total in column 0, which is
    // a ZNRReportGroupMergeToken.
    auto* perBreak = dynamicCast<ZNRReportGroupStateMergeToken>(source->mergeToken());
    ASSERT_NE(perBreak, nullptr);
    ZNRReportGroupTotalItem* total = rentals->totalItems().items()[0].get();
    EXPECT_EQ(perBreak->displayName(), "Total per " + rentals->breakItems().items()[0]->mergeToken()->displayName() +
                                           ": " + total->mergeToken()->displayName());
    EXPECT_EQ(perBreak->reportGroupName(), rentals->name());
    // The key is built from the group name, the break's key path and the total's operation and key
    // path, not from the display names.
    EXPECT_EQ(perBreak->boundKey(),
              ZNRReportGroupStateMergeToken::breakTotalKey(rentals->name(), rentals->breakItems().items()[0]->keyPath(),
                                                           total->operation(), total->keyPath(), true));
    EXPECT_EQ(perBreak->valueClassName(), total->mergeToken()->valueClassName());
    selectTab("state");
    // The selection still held by the totals browser must not show through on another tab.
    EXPECT_EQ(source->mergeToken(), nullptr) << "nothing selected on this tab";
}

// Both operations are static, so the nil check is reached without the page being loaded or
// reverted.
TEST_F(ReportStatePage, NilItemsRaiseNamingTheOperation) {
    struct Case {
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {[&] { QVReportGroupStateMergeTokenSource::mergeTokenForReportGroupTotalItem(rentals.get(), nullptr); },
         "mergeTokenForReportGroup:totalItem: with nil attribute"},
        {[&] { QVReportGroupStateMergeTokenSource::mergeTokenForReportGroupBreakItem(rentals.get(), nullptr); },
         "mergeTokenForReportGroup:breakItem: with nil attribute"},
    };
    for (const Case& c : cases) {
        try {
            // A call that returns normally reaches the failure below. One that throws skips it and
            // has its name and reason compared.
            c.make();
            ADD_FAILURE() << c.reason;
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), NSInvalidArgumentException);
            EXPECT_EQ(e.reason(), c.reason);
        }
    }
}

TEST_F(ReportStatePage, ValidOnlyWithAMasterEntity) {
    // The fixture marks Rentals as the master group, which gives this document its master entity.
    EXPECT_TRUE(source->isValidMergeTokenSourceForDocument(document.get()));
    Ref<ZNRDocument> bare = make<ZNRDocument>();
    EXPECT_FALSE(source->isValidMergeTokenSourceForDocument(bare.get())) << "no master entity, never shown";
}

TEST_F(ReportStatePage, RevertReloadsOnlyForAnotherGroupAndARemovedGroupEmptiesThePage) {
    source->revert(nullptr);
    // Holding a reference keeps the old matrix alive. Without it a new matrix could be placed at
    // the same address and the pointer comparisons below would mean nothing.
    Ref<Matrix> loaded(source->stateBrowser()->matrixInColumn(0));
    source->revert(nullptr);
    EXPECT_EQ(source->stateBrowser()->matrixInColumn(0), loaded.get()) << "nothing changed: no reload";
    // Away and back: the page reloads when it returns.
    source->didDetach();
    source->revert(nullptr);
    EXPECT_NE(source->stateBrowser()->matrixInColumn(0), loaded.get());
    loaded = Ref<Matrix>(source->stateBrowser()->matrixInColumn(0));

    // The selected table bound to the customers' group: its tokens and title.
    table->setMergeDataSource(customers.get());
    selectTable();
    source->revert(nullptr);
    EXPECT_NE(source->stateBrowser()->matrixInColumn(0), loaded.get());
    EXPECT_EQ(source->stateBrowser()->titleOfColumn(0), "Customers");
    EXPECT_EQ(rowTitles(source->totalsBrowser()).size(), 0u) << "the customers' group totals nothing";

    // The group removed while shown: the page shows no group at the next revert.
    ZNRDocumentRemoveReportGroupWithName(document.get(), "Customers");
    source->revert(nullptr);
    EXPECT_TRUE(rowTitles(source->stateBrowser()).empty());
    EXPECT_EQ(source->numberOfMergeTokens(), 0u);
}

} // namespace
