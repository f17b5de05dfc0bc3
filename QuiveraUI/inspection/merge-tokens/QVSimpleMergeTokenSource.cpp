/*
 * Keeps a sorted list of tokens and shows it in a one-column browser. Loading the nib hands over
 * the browser through setBrowser; awakeFromNib then configures it and fills tokens_ through the
 * subclass's buildTokensArray. A changed date or time format schedules one delayed rebuild of the
 * list, while a change of document only reloads the column from the list at hand. The selection
 * travels back through the represented object of the browser's cell.
 */
#include "QuiveraUI/inspection/merge-tokens/QVSimpleMergeTokenSource.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowserCell.h"

#include "QVKPreferences/KLTPreference.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "appkit/Nib.h"
#include "appkit/View.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <utility>

NS_DEFINE_CLASS(QVSimpleMergeTokenSource)

using namespace ns;

namespace {

constexpr Size simpleSourcePageSize{240, 260};

// The framework's page: the browser filling it, titled, one column.
void buildSimpleSourcePage(NibBuilder& nib) {
    Ref<Window> window = Window::withContentRect(Rect{{0, 0}, simpleSourcePageSize}, TitledWindowMask);
    // The window is owned through Ref, so closing it must not release it as well.
    window->setReleasedWhenClosed(false);
    Ref<View> page = make<View>(Rect{{0, 0}, simpleSourcePageSize});
    page->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    page->setAutoresizesSubviews(true);
    // Leaves a margin of 4 on each side: 4 + 232 + 4 = 240 across and 4 + 252 + 4 = 260 down.
    Ref<QVMergeTokenBrowser> browser = make<QVMergeTokenBrowser>(Rect{{4, 4}, {232, 252}});
    browser->setTitled(true);
    browser->setMaxVisibleColumns(1);
    browser->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    page->addSubview(browser.get());
    // As the content view's first subview, the page is what contentView() returns.
    window->contentView()->addSubview(page.get());
    nib.outlet(&QVMergeTokenSource::setWindow, nib.add(window));
    nib.outlet(&QVSimpleMergeTokenSource::setBrowser, browser.get());
}

// A missing notification, dictionary or "name" entry counts as no format preference.
bool isDateOrTimeFormatPreference(Notification* note) {
    Dictionary* info = note ? note->userInfo() : nullptr;
    Object* name = info ? info->objectForKey("name") : nullptr;
    if (!name) return false;
    std::string text = name->description();
    return text == ZNRMergeTokenDateFormatString || text == ZNRMergeTokenTimeFormatString ||
           text == ZNRMergeTokenTimeDateFormatString;
}

} // namespace

void QVSimpleMergeTokenSource::describeClass(ClassBuilder<QVSimpleMergeTokenSource>& b) {
    // Two selectors here differ only by a colon: "preferenceDidChange:" receives the notification,
    // and "preferenceDidChange" is the delayed rebuild it schedules.
    NS_METHODS(b, loadBrowserColumnZero, browserKeySearchAgentInspectorTitle, buildTokensArray, addToken,
               doBuildTokenArray, numberOfTokens, tokenAtIndex, indexOfTokenWithDisplayName, configureBrowser,
               selectMergeTokenAction, preferenceDidChange)
        .property("browser", &QVSimpleMergeTokenSource::browser, &QVSimpleMergeTokenSource::setBrowser)
        .method("preferenceDidChange:", &QVSimpleMergeTokenSource::preferenceDidChangeNotification)
        .method("browser:createRowsForColumn:inMatrix:",
                &QVSimpleMergeTokenSource::browserCreateRowsForColumnInMatrix)
        .method("browser:titleOfColumn:", &QVSimpleMergeTokenSource::browserTitleOfColumn)
        .method("browser:selectCellWithString:inColumn:",
                &QVSimpleMergeTokenSource::browserSelectCellWithStringInColumn)
        .method("browser:selectRow:inColumn:", &QVSimpleMergeTokenSource::browserSelectRowInColumn)
        .method("browser:isColumnValid:", &QVSimpleMergeTokenSource::browserIsColumnValid)
        NS_MEMBERS(browserWillScroll, browserDidScroll);
}

QVSimpleMergeTokenSource::QVSimpleMergeTokenSource(QVMergeTokenSourceTraits traits)
    : QVMergeTokenSource(std::move(traits)) {
    tokens_.reserve(10);
    // Registered under this class's own name, even when a subclass is being made; nibName() falls
    // back to that name.
    QVRegisterPaneNib(classObject()->name(), classObject(), &buildSimpleSourcePage);
    // The three format preferences are told apart by name, so a preference
    // registered later still counts.
    NotificationCenter::defaultCenter()->addObserver(this, SEL("preferenceDidChange:"),
                                                     KLTPreferenceDidChangeNotification, nullptr);
}

QVSimpleMergeTokenSource::~QVSimpleMergeTokenSource() {
    // A rebuild may still be waiting, and it must not fire on a destroyed object.
    cancelPreviousPerformRequests(this);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void QVSimpleMergeTokenSource::setBrowser(QVMergeTokenBrowser* browser) {
    browser_ = Ref<QVMergeTokenBrowser>(browser);
}

std::string QVSimpleMergeTokenSource::nibName() const {
    std::string own = QVMergeTokenSource::nibName();
    // The runtime class's own nib name is used only if some bundle along the class chain has it
    // registered; otherwise the shared page of this class is used.
    for (Class* cls = isa(); cls; cls = cls->superclass())
        if (Nib::isRegistered(own, Bundle::bundleForClass(cls))) return own;
    return classObject()->name();
}

void QVSimpleMergeTokenSource::loadBrowserColumnZero() {
    if (browser_) browser_->loadColumnZero();
}

void QVSimpleMergeTokenSource::revert(Object* sender) {
    QVMergeTokenSource::revert(sender);
    // updateLastDocument() also records the document, so repeated updates for the same one leave
    // the browser alone.
    if (updateLastDocument()) loadBrowserColumnZero();
}

void QVSimpleMergeTokenSource::findAction(Object*) {
    if (!browser_) return;
    if (Window* window = browser_->window()) window->makeFirstResponder(browser_.get());
    browser_->orderFrontFindPanel(nullptr);
}

// A column titled Dates gives "Dates Token Find" with the untranslated format.
Ref<String> QVSimpleMergeTokenSource::browserKeySearchAgentInspectorTitle(Object*) const {
    std::string title = browser_ ? browser_->titleOfColumn(0) : std::string();
    if (title.empty()) return nullptr;
    return String::with(format(QVLocalizedString("%@ Token Find", "MergeTokenSelection"), title));
}

ZNRMergeToken* QVSimpleMergeTokenSource::mergeToken() {
    Cell* cell = browser_ ? browser_->selectedCell() : nullptr;
    return cell ? dynamicCast<ZNRMergeToken>(cell->representedObject()) : nullptr;
}

// ---- The list

void QVSimpleMergeTokenSource::addToken(ZNRMergeToken* token) {
    // Nulls are dropped here, so the sort and the name search can use every entry without a test.
    if (token) tokens_.emplace_back(token);
}

void QVSimpleMergeTokenSource::doBuildTokenArray() {
    // buildTokensArray appends, so the old list must go first or its tokens would appear twice.
    // The stable sort keeps tokens with equal names in the order they were added.
    tokens_.clear();
    buildTokensArray();
    std::stable_sort(tokens_.begin(), tokens_.end(), [](const Ref<ZNRMergeToken>& a, const Ref<ZNRMergeToken>& b) {
        return a->compareDisplayName(b.get()) < 0;
    });
}

ZNRMergeToken* QVSimpleMergeTokenSource::tokenAtIndex(unsigned index) const {
    return index < tokens_.size() ? tokens_[index].get() : nullptr;
}

std::size_t QVSimpleMergeTokenSource::indexOfTokenWithDisplayName(const std::string& name) const {
    // The index is tested before it is lowered, which suits an unsigned type: three tokens give 2,
    // 1, 0, and an empty list never enters the loop. Of several tokens with the same name, the one
    // added last is found.
    for (std::size_t i = tokens_.size(); i-- > 0;)
        if (tokens_[i]->displayName() == name) return i;
    return NotFound;
}

void QVSimpleMergeTokenSource::configureBrowser(QVMergeTokenBrowser* browser) {
    if (!browser) return;
    browser->setCellClass(QVMergeTokenBrowserCell::classObject());
    setTargetAction(browser, this, NS_ACTION(QVSimpleMergeTokenSource::selectMergeTokenAction));
    // A double click inserts the token through the base class's action; a single click only
    // selects it.
    browser->setDoubleAction(NS_ACTION(QVMergeTokenSource::insertMergeTokenAction).selector());
    browser->setDelegate(this);
}

void QVSimpleMergeTokenSource::awakeFromNib() {
    QVMergeTokenSource::awakeFromNib();
    // The browser has its delegate before the list is built, and later column loads take their
    // rows from tokens_.
    configureBrowser(browser_.get());
    doBuildTokenArray();
}

void QVSimpleMergeTokenSource::preferenceDidChange() {
    // Cleared first, so that a format change arriving during the rebuild can schedule another.
    rebuildPending_ = false;
    tokens_.clear();
    doBuildTokenArray();
    loadBrowserColumnZero();
}

void QVSimpleMergeTokenSource::preferenceDidChangeNotification(Notification* notification) {
    // If three formats change in one event, the first sets the flag and schedules the rebuild, and
    // the other two return here.
    if (!isDateOrTimeFormatPreference(notification) || rebuildPending_) return;
    rebuildPending_ = true;
    // A delay of zero still waits for the run loop, so the rebuild starts after the current
    // notification has been handled.
    ns::performSelector(this, SEL("preferenceDidChange"), nullptr, 0.0);
}

void QVSimpleMergeTokenSource::didAttach() {
    // Gives the list the keyboard as soon as the page is shown, provided the browser is already in
    // a window.
    if (browser_)
        if (Window* window = browser_->window()) window->makeFirstResponder(browser_.get());
    QVMergeTokenSource::didAttach();
}
