/*
 * Offers the merge tokens of a report group in a palette page with three flat browsers, and tells
 * the palette which token is selected. The page is built in code, loaded like a nib and wired up
 * in awakeFromNib, where this object becomes the delegate of its browsers. From then on revert
 * reloads the browsers when needed, each asks the delegate for rows, and the rows' cells carry the
 * tokens that mergeToken reads back. The group is looked up afresh for each request, while
 * lastReportGroup_ serves just to tell whether a reload is due.
 */
#include "QuiveraUIReporting/QVReportGroupStateMergeTokenSource.h"

#include "QuiveraUIReporting/QVReportGroupSelection.h"
#include "QuiveraUIReporting/QuiveraUIReportingFramework.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowserCell.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/tokens/ZNRReportGroupBreakItemMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"
#include "appkit/Application.h"
#include "appkit/Browser.h"
#include "appkit/Matrix.h"
#include "appkit/Nib.h"
#include "appkit/TabView.h"
#include "appkit/TabViewItem.h"
#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(QVReportGroupStateMergeTokenSource)

using namespace ns;

namespace {

constexpr Size reportStatePageSize{240, 300};

// One tab of the page. The identifier ties the parts together: a new tab needs a row in the table
// below and also a branch in browserOfSelectedTab, numberOfMergeTokens and
// browserCreateRowsForColumnInMatrix.
struct ReportStateTab {
    const char* identifier;
    const char* labelKey;
    const char* label;
    void (QVReportGroupStateMergeTokenSource::*setter)(QVMergeTokenBrowser*);
};

// In the order the tabs show.
constexpr ReportStateTab reportStateTabs[] = {
    {"state", "StateTabLabel", "State", &QVReportGroupStateMergeTokenSource::setStateBrowser},
    {"totals", "TotalsTabLabel", "Totals", &QVReportGroupStateMergeTokenSource::setTotalsBrowser},
    {"breaks", "BreaksTabLabel", "Break", &QVReportGroupStateMergeTokenSource::setBreaksBrowser},
};

// The page: a tab view filling it, each tab a titled one-column browser.
void buildReportStatePage(NibBuilder& nib) {
    Ref<Window> window = Window::withContentRect(Rect{{0, 0}, reportStatePageSize}, TitledWindowMask);
    // The window is held by reference count, so closing it must not release it a further time.
    window->setReleasedWhenClosed(false);
    Ref<View> page = make<View>(Rect{{0, 0}, reportStatePageSize});
    page->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    page->setAutoresizesSubviews(true);
    Ref<TabView> tabs = make<TabView>(Rect{{0, 0}, reportStatePageSize});
    tabs->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    for (const ReportStateTab& tab : reportStateTabs) {
        Ref<TabViewItem> item = TabViewItem::withIdentifier(String::with(tab.identifier).get());
        // This plain label stands until awakeFromNib puts the looked-up text in its place.
        item->setLabel(tab.label);
        Ref<QVMergeTokenBrowser> browser = make<QVMergeTokenBrowser>(Rect{{0, 0}, reportStatePageSize});
        browser->setTitled(true);
        browser->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
        item->setView(browser.get());
        tabs->addTabViewItem(item.get());
        nib.outlet(tab.setter, browser.get());
    }
    page->addSubview(tabs.get());
    window->contentView()->addSubview(page.get());
    nib.outlet(&QVMergeTokenSource::setWindow, nib.add(window));
    nib.outlet(&QVReportGroupStateMergeTokenSource::setTabView, tabs.get());
}

std::string reportStateText(std::string_view key, std::string_view value = {}) {
    return QuiveraUIReportingFramework::mergeTokenSelectionString(key, value);
}

// The item's token under the prefix: the total or break of the group on the item token's entity.
template <class Made, class Item>
Ref<ZNRMergeToken> reportItemToken(Item* item, const char* operation, const char* prefix,
                                   Ref<Made> (*make)(std::string, std::string, std::string, std::string, Formatter*)) {
    if (!item) raise(NSInvalidArgumentException, "%@ with nil attribute", operation);
    ZNRMergeToken* own = item->mergeToken();
    // The name is joined without a space: a prefix text of "Total:" and a token named "Amount"
    // give "Total:Amount". The key path serves twice, once wrapped as the template string and once
    // plain.
    Ref<Made> token = make(reportStateText(prefix) + own->displayName(),
                           ZNRMergeToken::templateStringForKeyPath(own->keyPath()), own->entityName(),
                           own->keyPath(), own->formatter());
    // The factory takes no class name or length, so both are copied over afterwards; the item's
    // own token stays as it was.
    token->setValueClassName(own->valueClassName());
    token->setDefaultLength(own->defaultLength());
    return token;
}

} // namespace

// The "browser:" selectors are spelled as a browser sends them to its delegate. Changing one of
// these strings cuts off its method even though the C++ still builds.
void QVReportGroupStateMergeTokenSource::describeClass(ClassBuilder<QVReportGroupStateMergeTokenSource>& b) {
    using T = QVReportGroupStateMergeTokenSource;
    NS_METHODS(b, selectMergeTokenAction, updateLastReportGroup, currentReportGroup)
        NS_PROPERTIES((tabView, setTabView), (totalsBrowser, setTotalsBrowser),
                      (breaksBrowser, setBreaksBrowser), (stateBrowser, setStateBrowser))
        .method("_selectedTabIdentifier", &T::selectedTabIdentifier)
        .classMethod("mergeTokenForReportGroup:totalItem:", &T::mergeTokenForReportGroupTotalItem)
        .classMethod("mergeTokenForReportGroup:breakItem:", &T::mergeTokenForReportGroupBreakItem)
        NS_MEMBERS(numberOfStateTokensForReportGroup, stateTokensArrayForReportGroup)
        .method("browser:createRowsForColumn:inMatrix:", &T::browserCreateRowsForColumnInMatrix)
        .method("browser:titleOfColumn:", &T::browserTitleOfColumn)
        .method("browserKeySearchAgentInspectorTitle:", &T::browserKeySearchAgentInspectorTitle);
}

QVReportGroupStateMergeTokenSource::QVReportGroupStateMergeTokenSource()
    : QVMergeTokenSource(QVMergeTokenSourceTraits{.name = "Report Group Tokens", .displayOrder = 52.0f}) {
    // This hands over the function that builds the page, under the class's own name. The outlets
    // stay null until the page is loaded, which is why the methods below test them.
    QVRegisterPaneNib(classObject()->name(), classObject(), &buildReportStatePage);
}

QVReportGroupStateMergeTokenSource::~QVReportGroupStateMergeTokenSource() = default;

std::string QVReportGroupStateMergeTokenSource::mergeTokenSourceDisplayName() const {
    return reportStateText("Report Group Tokens");
}

bool QVReportGroupStateMergeTokenSource::isValidMergeTokenSourceForDocument(ZNRDocument* document) {
    return document && !ZNRDocumentMasterEntityName(document).empty();
}

void QVReportGroupStateMergeTokenSource::setTotalsBrowser(QVMergeTokenBrowser* browser) {
    totalsBrowser_ = Ref<QVMergeTokenBrowser>(browser);
}

void QVReportGroupStateMergeTokenSource::setBreaksBrowser(QVMergeTokenBrowser* browser) {
    breaksBrowser_ = Ref<QVMergeTokenBrowser>(browser);
}

void QVReportGroupStateMergeTokenSource::setStateBrowser(QVMergeTokenBrowser* browser) {
    stateBrowser_ = Ref<QVMergeTokenBrowser>(browser);
}

void QVReportGroupStateMergeTokenSource::awakeFromNib() {
    QVMergeTokenSource::awakeFromNib();
    if (tabView_) {
        for (const ReportStateTab& tab : reportStateTabs) {
            long index = tabView_->indexOfTabViewItemWithIdentifier(String::with(tab.identifier).get());
            if (TabViewItem* item = tabView_->tabViewItemAtIndex(index))
                item->setLabel(reportStateText(tab.labelKey, tab.label));
        }
        // The first row of reportStateTabs is "state", so the page opens on that tab.
        tabView_->selectTabViewItemAtIndex(0);
    }
    for (QVMergeTokenBrowser* browser : {totalsBrowser_.get(), breaksBrowser_.get(), stateBrowser_.get()}) {
        if (!browser) continue;
        browser->setMaxVisibleColumns(1);
        browser->setCellClass(QVMergeTokenBrowserCell::classObject());
        // A single click runs an empty action, as mergeToken reads the selection when asked; a
        // double click inserts the token.
        setTargetAction(browser, this, NS_ACTION(QVReportGroupStateMergeTokenSource::selectMergeTokenAction));
        browser->setDoubleAction(NS_ACTION(QVMergeTokenSource::insertMergeTokenAction).selector());
        browser->setDelegate(this);
        browser->setPathSeparator(".");
    }
}

void QVReportGroupStateMergeTokenSource::didDetach() {
    // Forgotten so that after a new attach the group shown before cannot pass for the current one.
    lastReportGroup_.forget();
    QVMergeTokenSource::didDetach();
}

bool QVReportGroupStateMergeTokenSource::updateLastReportGroup() {
    return lastReportGroup_.update(currentReportGroup());
}

void QVReportGroupStateMergeTokenSource::revert(Object* sender) {
    QVMergeTokenSource::revert(sender);
    if (!lastReportGroup_.pageNeedsReload(*this, currentReportGroup())) return;
    // Loading column zero makes a browser call browserCreateRowsForColumnInMatrix. The browsers on
    // hidden tabs are loaded as well, so switching tabs needs no reload.
    for (QVMergeTokenBrowser* browser : {totalsBrowser_.get(), breaksBrowser_.get(), stateBrowser_.get()})
        if (browser) browser->loadColumnZero();
}

std::string QVReportGroupStateMergeTokenSource::selectedTabIdentifier() const {
    TabViewItem* item = tabView_ ? tabView_->selectedTabViewItem() : nullptr;
    // The identifier is a String object, whose description is its text, so the result can be
    // compared with the names in reportStateTabs.
    return item && item->identifier() ? item->identifier()->description() : std::string();
}

// Gives null while the page is not loaded, since the identifier is then empty and matches no tab.
QVMergeTokenBrowser* QVReportGroupStateMergeTokenSource::browserOfSelectedTab() const {
    std::string tab = selectedTabIdentifier();
    if (tab == "totals") return totalsBrowser_.get();
    if (tab == "breaks") return breaksBrowser_.get();
    if (tab == "state") return stateBrowser_.get();
    return nullptr;
}

void QVReportGroupStateMergeTokenSource::findAction(Object*) {
    QVMergeTokenBrowser* browser = browserOfSelectedTab();
    if (!browser) return;
    // The browser takes the focus before the panel is asked for. The action then goes straight to
    // that browser as its target, not along the responder chain.
    if (Window* window = browser->window()) window->makeFirstResponder(browser);
    if (Application* app = Application::existing())
        app->sendAction(NS_ACTION(QVMergeTokenBrowser::orderFrontFindPanel).selector(), browser, nullptr);
}

// ---- Tokens

Ref<ZNRMergeToken> QVReportGroupStateMergeTokenSource::mergeTokenForReportGroupTotalItem(ZNRBaseReportGroup*,
                                                                                       ZNRReportGroupTotalItem* item) {
    return reportItemToken<ZNRReportGroupMergeToken>(item, "mergeTokenForReportGroup:totalItem:", "Total:",
                                                     &ZNRReportGroupMergeToken::reportGroupMergeTokenWithDisplayName);
}

Ref<ZNRMergeToken> QVReportGroupStateMergeTokenSource::mergeTokenForReportGroupBreakItem(ZNRBaseReportGroup*,
                                                                                       ZNRReportGroupBreakItem* item) {
    return reportItemToken<ZNRReportGroupBreakItemMergeToken>(
        item, "mergeTokenForReportGroup:breakItem:", "Break:",
        &ZNRReportGroupBreakItemMergeToken::reportGroupBreakItemMergeTokenWithDisplayName);
}

Ref<ZNRMergeToken> QVReportGroupStateMergeTokenSource::mergeTokenForReportGroupBreakTotal(
    ZNRBaseReportGroup* group, ZNRReportGroupBreakItem* breakItem, ZNRReportGroupTotalItem* totalItem) {
    using State = ZNRReportGroupStateMergeToken;
    ZNRMergeToken* total = totalItem->mergeToken();
    // The key is built from the group's name, the break's key path, and the total's operation and
    // key path. For a break named "Region" and a total named "Amount" the display text reads
    // "Total per Region: Amount" when the lookup returns its key.
    Ref<State> token = State::stateToken(
        group->name(),
        State::breakTotalKey(group->name(), breakItem->keyPath(), totalItem->operation(), totalItem->keyPath(), true),
        total->valueClassName(),
        reportStateText("Total per ") + breakItem->mergeToken()->displayName() + ": " + total->displayName());
    token->setFormatter(total->formatter());
    token->setDefaultLength(total->defaultLength());
    return token;
}

// Reads the object that browserCreateRowsForColumnInMatrix stored in the selected cell. Just the
// browser of the front tab counts, so a selection left on another tab is ignored.
ZNRMergeToken* QVReportGroupStateMergeTokenSource::mergeToken() {
    QVMergeTokenBrowser* browser = browserOfSelectedTab();
    Cell* cell = browser ? browser->selectedCell() : nullptr;
    return cell ? dynamicCast<ZNRMergeToken>(cell->representedObject()) : nullptr;
}

unsigned QVReportGroupStateMergeTokenSource::numberOfMergeTokens() {
    ZNRBaseReportGroup* group = currentReportGroup();
    std::string tab = selectedTabIdentifier();
    // Asked before the null test because numberOfStateTokensForReportGroup itself answers 0
    // without a group.
    if (tab == "state") return numberOfStateTokensForReportGroup(group);
    if (!group) return 0;
    // Each total gives one row for the whole report and one more per break: 2 totals and 3 breaks
    // make 2 * (1 + 3) = 8, the number of rows the browser gets.
    if (tab == "totals") return static_cast<unsigned>(group->numberOfTotalItems() * (1 + group->numberOfBreakItems()));
    if (tab == "breaks") return static_cast<unsigned>(group->numberOfBreakItems());
    return 0;
}

ZNRBaseReportGroup* QVReportGroupStateMergeTokenSource::currentReportGroup() const {
    return QVReportGroupForSelectedGraphic(currentDocument());
}

std::vector<Ref<ZNRReportGroupStateMergeToken>>
QVReportGroupStateMergeTokenSource::stateTokensArrayForReportGroup(ZNRBaseReportGroup* group) const {
    if (!group) return {};
    return ZNRReportGroupStateMergeToken::stateTokensForEntityName(group->entityName());
}

// ---- The browsers' delegate

void QVReportGroupStateMergeTokenSource::browserCreateRowsForColumnInMatrix(Browser* sender, long, Matrix* matrix) {
    if (!matrix) return;
    ZNRBaseReportGroup* group = currentReportGroup();
    std::vector<Ref<ZNRMergeToken>> tokens;
    // The sender and not the front tab picks the list, because revert loads the browsers of hidden
    // tabs too.
    if (sender == totalsBrowser_.get() && group) {
        // Each total over the report, then per break.
        for (const auto& item : group->totalItems().items()) {
            tokens.push_back(mergeTokenForReportGroupTotalItem(group, item.get()));
            // With totals A and B and breaks X and Y the rows run A, A per X, A per Y, B, B per X,
            // B per Y.
            for (const auto& breakItem : group->breakItems().items())
                tokens.push_back(mergeTokenForReportGroupBreakTotal(group, breakItem.get(), item.get()));
        }
    } else if (sender == breaksBrowser_.get() && group) {
        for (const auto& item : group->breakItems().items())
            tokens.push_back(mergeTokenForReportGroupBreakItem(group, item.get()));
    } else if (sender == stateBrowser_.get()) {
        for (auto& token : stateTokensArrayForReportGroup(group)) tokens.emplace_back(token.get());
    } else {
        // Reached for an unknown sender, and for the totals or breaks browser when there is no
        // group; the matrix is then left untouched.
        return;
    }
    // Renewing may reuse cells of an earlier load, so the loop sets both the object and the
    // enabled state on each.
    matrix->renewRows(static_cast<long>(tokens.size()), 1);
    for (std::size_t row = 0; row < tokens.size(); ++row)
        if (Cell* cell = matrix->cellAtRow(static_cast<long>(row), 0)) {
            cell->setRepresentedObject(tokens[row].get());
            cell->setEnabled(true);
        }
    matrix->sizeToCells();
}

std::string QVReportGroupStateMergeTokenSource::browserTitleOfColumn(Browser*, long) {
    // Browser and column are ignored, so the three browsers share the group's name as title.
    ZNRBaseReportGroup* group = currentReportGroup();
    return group ? group->name() : std::string();
}

Ref<String> QVReportGroupStateMergeTokenSource::browserKeySearchAgentInspectorTitle(Browser* browser) const {
    if (!browser) return nullptr;
    long column = browser->selectedColumn();
    // Without a selected column the index is negative, and the first column's title is used.
    std::string title = browser->titleOfColumn(column < 0 ? 0 : column);
    if (title.empty()) return nullptr;
    // The looked-up text is a format and must keep its %@; for a title of "Orders" the key itself
    // would give "Orders Token Find".
    return String::with(format(reportStateText("%@ Token Find"), title));
}
