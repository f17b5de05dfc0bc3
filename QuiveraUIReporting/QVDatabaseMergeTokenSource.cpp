/*
 * Keeps the database token page on the right report group and turns the browser's selected row
 * into a merge token. The constructor registers the page builder, whose outlets hand the window
 * and browser to the source; awakeFromNib then makes the source the browser's target and delegate,
 * so the browser must be connected first. The group comes from a static group set through
 * setReportGroup or, without one, from the selected graphic, and currentReportGroup decides
 * between them. A change of static group ends in revert, which reloads the first column when
 * needed. Document notifications clear the static group again.
 */
#include "QuiveraUIReporting/QVDatabaseMergeTokenSource.h"

#include "QuiveraUIReporting/QVDatabaseAttributeBrowserCell.h"
#include "QuiveraUIReporting/QVDatabaseProperties.h"
#include "QuiveraUIReporting/QVReportGroupSelection.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "QVKDataModeling/KLTEntity.h"
#include "QVKDataModeling/KLTModel.h"
#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRMergeToken+ZNRDataModeling.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "appkit/Application.h"
#include "appkit/Browser.h"
#include "appkit/Nib.h"
#include "appkit/View.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVDatabaseMergeTokenSource)

using namespace ns;

namespace {

constexpr Size databaseSourcePageSize{240, 300};

// The page the database and group sources share: a titled browser filling it.
void buildDatabaseSourcePage(NibBuilder& nib) {
    Ref<Window> window = Window::withContentRect(Rect{{0, 0}, databaseSourcePageSize}, TitledWindowMask);
    // The window is held by a Ref, so closing it must not release it a second time.
    window->setReleasedWhenClosed(false);
    Ref<View> page = make<View>(Rect{{0, 0}, databaseSourcePageSize});
    page->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    page->setAutoresizesSubviews(true);
    // Leaves a margin of 4 on each side of the page: 240 - 8 = 232 and 300 - 8 = 292. The numbers
    // are written out, so they have to change together with databaseSourcePageSize.
    Ref<QVMergeTokenBrowser> browser = make<QVMergeTokenBrowser>(Rect{{4, 4}, {232, 292}});
    browser->setTitled(true);
    // A column as wide as the page, so that attribute names show whole
    // beside their type badges: a relationship's column takes the place of
    // its entity's, and a palette made wider shows them side by side.
    browser->setMinColumnWidth(databaseSourcePageSize.width - 20);
    browser->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    page->addSubview(browser.get());
    window->contentView()->addSubview(page.get());
    nib.outlet(&QVMergeTokenSource::setWindow, nib.add(window));
    nib.outlet(&QVDatabaseMergeTokenSource::setBrowser, browser.get());
}

} // namespace

// The token class is chosen on the metaclass, so a subclass changes it by overriding this in its
// own Meta.
Class* QVDatabaseMergeTokenSource::Meta::mergeTokenClass() const {
    return ZNRDatabaseMergeToken::classObject();
}

// Registers the methods that can be called by name, among them the browser delegate's. Those with
// several arguments are spelled out with their colons, and that spelling has to match what callers
// look up.
void QVDatabaseMergeTokenSource::describeClass(ClassBuilder<QVDatabaseMergeTokenSource>& b) {
    using T = QVDatabaseMergeTokenSource;
    NS_METHODS(b, model, selectMergeTokenAction, updateLastReportGroup, Meta::mergeTokenClass, propertyIsRelationship,
               propertyIsToMany, propertyIsAggregate, propertyIsAttribute, propertyIsDerivedAttribute,
               setReportGroup, documentDidChangeSelection, documentDidBecomeSelected, reportGroupForSelectedGraphic,
               currentReportGroup, staticReportGroup, browserKeySearchAgentInspectorTitle)
        .property("browser", &T::browser, &T::setBrowser)
        .method("mergeTokenClass", &T::mergeTokenClass)
        .method("mergeTokenForEntity:attribute:keyPath:", &T::mergeTokenForEntityAttributeKeyPath)
        .method("browser:entityForColumn:", &T::browserEntityForColumn)
        .method("browser:propertiesByFilteringProperties:forColumn:", &T::browserPropertiesByFilteringPropertiesForColumn)
        .method("numberOfToManyRelationshipsForProperties:",
                +[](const T*, const std::vector<Ref<Dictionary>>& rows) {
                    // The count is a static function, so the receiver that comes with a call by
                    // name is ignored.
                    return T::numberOfToManyRelationshipsForProperties(rows);
                })
        .method("representedObjectsForBrowser:column:", &T::representedObjectsForBrowserColumn)
        .method("browser:createRowsForColumn:inMatrix:", &T::browserCreateRowsForColumnInMatrix)
        .method("browser:titleOfColumn:", &T::browserTitleOfColumn)
        .method("_widthForBrowser:column:", &T::widthForBrowserColumn)
        .method("browser:sizeToFitWidthOfColumn:", &T::browserSizeToFitWidthOfColumn);
}

// Runs for each instance, subclasses included, and registers the same name, class and builder each
// time. The name must equal the one nibName answers.
QVDatabaseMergeTokenSource::QVDatabaseMergeTokenSource() {
    QVRegisterPaneNib("QVDatabaseMergeTokenSource", classObject(), &buildDatabaseSourcePage);
}

QVDatabaseMergeTokenSource::~QVDatabaseMergeTokenSource() = default;

// The localized counterpart of mergeTokenSourceName, which stays the same in every language.
std::string QVDatabaseMergeTokenSource::mergeTokenSourceDisplayName() const {
    return QVLocalizedString("Database Tokens", "MergeTokenSelection");
}

void QVDatabaseMergeTokenSource::setBrowser(QVMergeTokenBrowser* browser) {
    browser_ = Ref<QVMergeTokenBrowser>(browser);
}

void QVDatabaseMergeTokenSource::awakeFromNib() {
    QVMergeTokenSource::awakeFromNib();
    if (!browser_) return;
    // The page's column width stands (names whole beside their badges); a
    // palette made wider shows up to three columns.
    browser_->setMaxVisibleColumns(3);
    // selectedPropertyInColumn and widthForBrowserColumn cast to this cell class. With another
    // class they would find no property and measure no width.
    browser_->setCellClass(QVDatabaseAttributeBrowserCell::classObject());
    setTargetAction(browser_.get(), this, NS_ACTION(QVDatabaseMergeTokenSource::selectMergeTokenAction));
    // A double click inserts the token, while the single-click action set above has an empty body
    // in this class.
    browser_->setDoubleAction(NS_ACTION(QVMergeTokenSource::insertMergeTokenAction).selector());
    browser_->setDelegate(this);
    // The same separator that representedObjectsForBrowserColumn puts between the names of a key
    // path.
    browser_->setPathSeparator(".");
}

KLTModel* QVDatabaseMergeTokenSource::model() {
    KLTReportSubclassResponsibility(this, SEL("model"));
    return nullptr;
}

// Goes through isa(), the object's actual class, so a group source gets its own token class from
// this shared method.
Class* QVDatabaseMergeTokenSource::mergeTokenClass() const {
    return metaclassCast<QVDatabaseMergeTokenSource>(isa())->mergeTokenClass();
}

void QVDatabaseMergeTokenSource::didDetach() {
    lastReportGroup_.forget();
    QVMergeTokenSource::didDetach();
}

bool QVDatabaseMergeTokenSource::updateLastReportGroup() {
    return lastReportGroup_.update(currentReportGroup());
}

void QVDatabaseMergeTokenSource::revert(Object* sender) {
    QVMergeTokenSource::revert(sender);
    // Asked before the browser is tested, so the group is compared on every revert, even while the
    // page has no browser yet.
    const bool changed = lastReportGroup_.pageNeedsReload(*this, currentReportGroup());
    // The page's browser is made when the page first shows, which may be
    // after its group was set: one that never loaded has shown nothing yet.
    if (browser_ && (changed || !browser_->isLoaded())) browser_->loadColumnZero();
}

// Makes the browser first responder, then sends it the find panel action directly instead of
// leaving the target to be searched for. Without a running application nothing is sent.
void QVDatabaseMergeTokenSource::findAction(Object*) {
    if (!browser_) return;
    if (Window* window = browser_->window()) window->makeFirstResponder(browser_.get());
    if (Application* app = Application::existing())
        app->sendAction(NS_ACTION(QVMergeTokenBrowser::orderFrontFindPanel).selector(), browser_.get(), nullptr);
}

// ---- Property tests

bool QVDatabaseMergeTokenSource::propertyIsRelationship(Object* property) {
    return QVPropertyIsRelationship(property);
}
bool QVDatabaseMergeTokenSource::propertyIsToMany(Object* property) {
    return QVPropertyIsToMany(property);
}
bool QVDatabaseMergeTokenSource::propertyIsAggregate(Object* property) {
    return QVPropertyIsAggregate(property);
}
bool QVDatabaseMergeTokenSource::propertyIsAttribute(Object* property) {
    return QVPropertyIsAttribute(property);
}
bool QVDatabaseMergeTokenSource::propertyIsDerivedAttribute(Object* property) {
    return QVPropertyIsDerivedAttribute(property);
}

// ---- The selected token

Object* QVDatabaseMergeTokenSource::selectedPropertyInColumn(long column) const {
    // Null when there is no browser, no selection in that column, or a cell of another class.
    // Callers pass the result straight to the property tests.
    auto* cell = browser_ ? dynamicCast<QVDatabaseAttributeBrowserCell>(browser_->selectedCellInColumn(column)) : nullptr;
    return cell ? cell->property() : nullptr;
}

// Reads the cell directly instead of calling mergeToken, so asking makes no copy and leaves
// selectedToken_ alone.
bool QVDatabaseMergeTokenSource::hasSelectedMergeToken() {
    auto* cell = browser_ ? dynamicCast<QVMergeTokenBrowserCell>(browser_->selectedCell()) : nullptr;
    return cell && cell->hasMergeToken();
}

ZNRMergeToken* QVDatabaseMergeTokenSource::mergeToken() {
    auto* cell = browser_ ? dynamicCast<QVMergeTokenBrowserCell>(browser_->selectedCell()) : nullptr;
    ZNRMergeToken* token = cell ? cell->mergeToken() : nullptr;
    if (!token) return nullptr;
    // The copy keeps the change of value class below away from the row's own token, which would
    // otherwise keep it after the selection moves. The source holds the copy, so the returned
    // pointer is good only until the next call that replaces it, unless the caller retains it.
    selectedToken_ = dynamicCast<ZNRMergeToken>(token->copy());
    Object* first = selectedPropertyInColumn(0);
    if (QVPropertyIsAggregate(first))
        if (std::string valueClass = QVPropertyValueClassName(first); !valueClass.empty())
            selectedToken_->setValueClassName(valueClass);
    return selectedToken_.get();
}

// Counts the rows of the selected column, or of column 0 when no column is selected.
unsigned QVDatabaseMergeTokenSource::numberOfMergeTokens() {
    if (!browser_) return 0;
    long column = browser_->selectedColumn();
    Matrix* matrix = browser_->matrixInColumn(column < 0 ? 0 : column);
    return matrix ? static_cast<unsigned>(matrix->numberOfRows()) : 0;
}

// ---- The report group

void QVDatabaseMergeTokenSource::setReportGroup(ZNRBaseReportGroup* group) {
    // Stored before revert runs, since revert asks currentReportGroup for the group to show.
    reportGroup_ = group;
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // Both observers are removed first, so setting one group after another never registers them
    // twice. They are added back only for a static group: a source that follows the selection has
    // nothing to clear.
    center->removeObserver(this, ZNRDocumentDidBecomeSelectedNotification, nullptr);
    center->removeObserver(this, ZNRDocumentDidChangeSelectionNotification, nullptr);
    if (group) {
        center->addObserver(this, ZNRDocumentDidBecomeSelectedNotification, nullptr,
                            [this](Notification* note) { documentDidBecomeSelected(note); });
        center->addObserver(this, ZNRDocumentDidChangeSelectionNotification, nullptr,
                            [this](Notification* note) { documentDidChangeSelection(note); });
    }
    revert(nullptr);
}

void QVDatabaseMergeTokenSource::documentDidChangeSelection(Notification*) {
    ZNRDocument* document = currentDocument();
    // Selecting a graphic without a report group leaves the static group in place, so clicking
    // elsewhere on the page does not lose it.
    if (document && QVReportGroupForSelectedGraphic(document)) setReportGroup(nullptr);
}

void QVDatabaseMergeTokenSource::documentDidBecomeSelected(Notification*) {
    // Unlike a change of selection, this clears the static group without looking for a new one
    // first.
    setReportGroup(nullptr);
}

ZNRBaseReportGroup* QVDatabaseMergeTokenSource::reportGroupForSelectedGraphic() const {
    return QVReportGroupForSelectedGraphic(currentDocument());
}

// The weak reference turns null once the static group is destroyed, and the selection's group
// takes over. A static group that still exists is answered through the live check alone, with no
// fallback to the selection.
ZNRBaseReportGroup* QVDatabaseMergeTokenSource::currentReportGroup() const {
    // A static group that has left its document shows nothing rather than a group that is gone.
    if (ZNRBaseReportGroup* group = reportGroup_.get()) return QVLiveReportGroup(group);
    return reportGroupForSelectedGraphic();
}

Ref<ZNRMergeToken> QVDatabaseMergeTokenSource::mergeTokenForEntityAttributeKeyPath(KLTEntity* entity,
                                                                                 KLTProperty* attribute,
                                                                                 const std::string& keyPath) {
    // Reports the deprecated call, then still does the work with this source's token class.
    KLTDeprecatedMethod(this, SEL("mergeTokenForEntity:attribute:keyPath:"),
                        "use +[ZNRMergeToken mergeTokenForEntity:attribute:keyPath:] instead");
    return ZNRMergeTokenForEntityAttributeKeyPath(mergeTokenClass(), entity, attribute, keyPath);
}
