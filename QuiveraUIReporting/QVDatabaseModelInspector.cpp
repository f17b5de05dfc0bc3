/*
 * Lets the user pick a master entity in one browser and manage the document's report groups in
 * another. The entity browser turns a selection into an entity name and a dotted key path, from
 * which new groups are made; the group list is rebuilt from the document into
 * currentReportGroups_, and its selected row fills the General fields and the editors. Edits go to
 * the document or group first, then the list, buttons and switch view are refreshed in that order.
 * A concrete subclass has to supply the model and the report group class name.
 */
#include "QuiveraUIReporting/QVDatabaseModelInspector.h"

#include "QuiveraUIReporting/QVDatabaseEntityBrowserCell.h"
#include "QuiveraUIReporting/QVDatabaseMergeTokenSource.h"
#include "QuiveraUIReporting/QVReportGroupEditor.h"
#include "QuiveraUIReporting/QuiveraUIReportingFramework.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"
#include "QuiveraUI/inspection/merge-tokens/QVReportGroupTokenSource.h"
#include "QuiveraUI/styles/controls/Matrix+QVAdditions.h"

#include "QVKApplication/controls/KLTTabViewer.h"
#include "QVKApplication/controls/KLTViewSelector.h"
#include "QVKDataModeling/KLTClassDescription.h"
#include "QVKDataModeling/KLTModel.h"
#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/AlertPanels.h"
#include "appkit/Application.h"
#include "appkit/Browser.h"
#include "appkit/BrowserCell.h"
#include "appkit/Button.h"
#include "appkit/Font.h"
#include "appkit/Matrix.h"
#include "appkit/Nib.h"
#include "appkit/SplitView.h"
#include "appkit/TabViewItem.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <sstream>

NS_DEFINE_CLASS(QVDatabaseModelInspector)

using namespace ns;

namespace {

// Strings table for this inspector's own texts; databaseModelDefaultString looks up shared words
// such as "OK" and "Cancel" without naming a table.
const char* const databaseModelTable = "DatabaseModelInspector";

// Converts by each element's description; a null array gives an empty vector, so callers can pass
// a missing key list straight in.
std::vector<std::string> databaseModelStrings(Array* array) {
    std::vector<std::string> strings;
    for (std::size_t i = 0; array && i < array->count(); ++i) strings.push_back(array->objectAtIndex(i)->description());
    return strings;
}

// Splits at the dots: "orders.items" gives "orders" and "items". An empty path gives no
// components, and a trailing dot adds no empty one, but "a..b" does yield an empty component in
// the middle.
std::vector<std::string> databaseModelKeyPathComponents(const std::string& keyPath) {
    std::vector<std::string> components;
    std::stringstream stream(keyPath);
    for (std::string component; std::getline(stream, component, '.');) components.push_back(component);
    return components;
}

// The key doubles as the fallback text, so a missing bundle or translation still shows a readable
// word.
std::string databaseModelDefaultString(const std::string& key) {
    Bundle* bundle = metaclassCast<QuiveraUIReportingFramework>(QuiveraUIReportingFramework::classObject())->bundle();
    return bundle ? bundle->localizedStringForKey(key, key) : key;
}

// Shared tail of two confirmations, changing the master entity and deleting the master group,
// since both remove all report groups of the document.
std::string databaseModelRemoveMasterWarning() {
    return QVDatabaseModelInspectorString(
        "Remove Master Report Group Warning Message",
        "This will change the structure of your report.\nAny detail report groups will be removed.\nYou will lose "
        "all bindings, qualifiers, sort orderings, break items etc.!");
}

// An application-modal alert whose title is its own key in the table.
int databaseModelAlert(const std::string& title, const std::string& message, const std::string& defaultButton,
                       const std::string& alternateButton = {}) {
    // Just the title is looked up here; message and buttons have to arrive already localized. An
    // empty alternateButton is the form used for plain notices.
    return RunAlertPanel(QVDatabaseModelInspectorString(title), message, defaultButton, alternateButton);
}

// The name is itself the key in the strings table. Without an undo manager there is nothing to
// name, so the call does nothing.
void databaseModelNameAction(UndoManager* undoManager, const std::string& name) {
    if (undoManager) undoManager->setActionName(QVDatabaseModelInspectorString(name));
}

// Made once, for the life of the process: class initialisation of the inspector.
[[maybe_unused]] const bool databaseModelClassChecked = [] {
    // A missing class is logged and start-up goes on; the returned value exists only so that the
    // lambda runs as an initializer.
    if (!Class::named("KLTModel")) Log("Can't find KLTModel class");
    return true;
}();

} // namespace

// An empty value means that the key is also the text to show. The same text serves as the lookup's
// fallback and as the result when there is no bundle.
std::string QVDatabaseModelInspectorString(const std::string& key, const std::string& value) {
    Bundle* bundle = metaclassCast<QuiveraUIReportingFramework>(QuiveraUIReportingFramework::classObject())->bundle();
    const std::string& shown = value.empty() ? key : value;
    return bundle ? bundle->localizedStringForKey(key, shown, databaseModelTable) : shown;
}

// Publishes methods and outlets to the runtime. Selectors with several parts are spelled out by
// hand, so a change to such a text has to be matched wherever the selector is used, including the
// action strings passed to wire in awakeFromNib.
void QVDatabaseModelInspector::describeClass(ClassBuilder<QVDatabaseModelInspector>& b) {
    using T = QVDatabaseModelInspector;
    NS_METHODS(b, reportGroupClassName, reportGroupClass, classDescriptionClass, model, modelPath,
               entityBrowserTitleOfColumnZero, addEditor, addReportGroupEditorWithClass,
               addReportGroupEditorWithClassName, revertEditors, selectFromEntityBrowser,
               addReportGroupForEntityFromBrowser, addReportGroupForEntity, deleteReportGroup, selectReportGroup,
               selectMergeTokenSourceForReportGroup, setReportGroupName, setFetchLimit, setAlertOnFetchLimit,
               selectedReportGroup, selectKeyPathInEntityBrowser, selectEntityNameInEntityBrowser, selectedEntityName,
               selectedKeyPath, updateReportGroupButtonState, updateReportGroupBrowser, selectReportGroupView)
        NS_PROPERTIES((currentEntityName, setCurrentEntityName), (entityBrowser, setEntityBrowser),
                      (reportGroupBrowser, setReportGroupBrowser), (tabViewer, setTabViewer),
                      (splitView, setSplitView), (switchView, setSwitchView),
                      (notApplicable, setNotApplicable), (noReportGroups, setNoReportGroups),
                      (noSelection, setNoSelection), (generalView, setGeneralView),
                      (reportGroupNewButton, setReportGroupNewButton),
                      (reportGroupDeleteButton, setReportGroupDeleteButton),
                      (reportGroupNameField, setReportGroupNameField),
                      (reportGroupEntityField, setReportGroupEntityField),
                      (reportGroupKeyPathField, setReportGroupKeyPathField),
                      (reportGroupFetchLimitField, setReportGroupFetchLimitField),
                      (reportGroupFetchLimitAlertSwitch, setReportGroupFetchLimitAlertSwitch))
        .method("addReportGroupForEntityName:keyPath:", &T::addReportGroupForEntityNameKeyPath)
        .method("getCurrentReportGroupsForEntityName:keyPath:",
                +[](T* self, Object* entityName, Object* keyPath) {
                    // nil keeps every group; a text keeps the groups that carry it.
                    self->getCurrentReportGroupsForEntityNameKeyPath(entityName ? entityName->textIfString() : nullptr,
                                                                     keyPath ? keyPath->textIfString() : nullptr);
                })
        .method("reportGroupDescriptionWithModelPath:reportGroup:", &T::reportGroupDescription)
        .method("_entityBrowserRegularFont", +[](const T*) { return T::entityBrowserRegularFont(); })
        .method("_entityBrowserBoldFont", +[](const T*) { return T::entityBrowserBoldFont(); })
        .method("entityBrowserCreateRowsForColumn:inMatrix:", &T::entityBrowserCreateRowsForColumnInMatrix)
        .method("reportGroupBrowserCreateRowsForColumn:inMatrix:", &T::reportGroupBrowserCreateRowsForColumnInMatrix)
        .method("browser:createRowsForColumn:inMatrix:", &T::browserCreateRowsForColumnInMatrix)
        NS_MEMBERS(entityBrowserTitleOfColumn, reportGroupBrowserTitleOfColumn)
        .method("browser:titleOfColumn:", &T::browserTitleOfColumn)
        .method("splitView:minimumSizeOfSubViewAt:", &T::splitViewMinimumSizeOfSubviewAt)
        .method("splitView:constrainMinCoordinate:ofSubviewAt:", &T::splitViewConstrainMinCoordinate)
        .method("splitView:constrainMaxCoordinate:ofSubviewAt:", &T::splitViewConstrainMaxCoordinate);
}

QVDatabaseModelInspector::~QVDatabaseModelInspector() = default;

std::string QVDatabaseModelInspector::inspectorDisplayName() {
    return QVDatabaseModelInspectorString("Database Model Inspector");
}

// The base class attaches first, and then column zero is loaded, which has this object, as the
// browser's delegate, build the entity rows from model().
void QVDatabaseModelInspector::willAttach() {
    QVInspector::willAttach();
    if (entityBrowser_) entityBrowser_->loadColumnZero();
}

// Drops the references to the groups, so a detached inspector does not keep them alive through
// this list; updateReportGroupBrowser fills it again.
void QVDatabaseModelInspector::didDetach() {
    currentReportGroups_.clear();
    QVInspector::didDetach();
}

// ---- What a subclass supplies

std::string QVDatabaseModelInspector::reportGroupClassName() {
    // A subclass has to override this. The empty name returned here makes reportGroupClass raise
    // instead of going on with no class.
    KLTReportSubclassResponsibility(this, "reportGroupClassName");
    return {};
}

// Resolves the subclass's class name once and keeps the result. An empty or unknown name raises,
// so callers can use the returned pointer without a null check.
Class* QVDatabaseModelInspector::reportGroupClass() {
    if (reportGroupClass_) return reportGroupClass_;
    std::string name = reportGroupClassName();
    Class* cls = name.empty() ? nullptr : Class::named(name);
    if (!cls)
        raise(NSInternalInconsistencyException, "The className returned by %@ reportGroupClassName ('%@') does not exist",
              className(), name);
    reportGroupClass_ = cls;
    return cls;
}

Class* QVDatabaseModelInspector::classDescriptionClass() {
    // Every report-group class describes its records with the base's class.
    return reportGroupClass()->isSubclassOfClass(ZNRBaseReportGroup::classObject())
               ? ZNRBaseReportGroup::classDescriptionClass()
               : nullptr;
}

// Gives null when the report group class is not derived from ZNRBaseReportGroup or its description
// class is of another kind. Callers have to handle null; the entity browser shows such an entity
// as a leaf.
KLTClassDescription* QVDatabaseModelInspector::classDescriptionForEntityName(const std::string& entityName) {
    Class* descriptions = classDescriptionClass();
    if (!descriptions || !descriptions->isSubclassOfClass(KLTClassDescription::classObject())) return nullptr;
    return KLTClassDescription::classDescriptionForEntityName(entityName);
}

KLTModel* QVDatabaseModelInspector::model() {
    // A subclass has to override this. Callers treat a null model as one without entities and
    // without a path.
    KLTReportSubclassResponsibility(this, "model");
    return nullptr;
}

// Null when there is no model; reportGroupDescription then leaves the path out of the row.
Ref<String> QVDatabaseModelInspector::modelPath() {
    KLTModel* shown = model();
    return shown ? shown->path() : nullptr;
}

// ---- Editors

void QVDatabaseModelInspector::addEditor(QVReportGroupEditor* editor) {
    // Room for five is set aside while the list is still empty; it is a starting size and no
    // limit. Null editors are skipped.
    if (editors_.empty()) editors_.reserve(5);
    if (editor) editors_.emplace_back(editor);
}

// The local Ref keeps the new editor alive until editors_ holds it. An editor without a tab viewer
// is still registered, so revertEditors reaches it even though it has no tab.
void QVDatabaseModelInspector::addReportGroupEditorWithClass(Class* cls) {
    Ref<QVReportGroupEditor> editor = QVReportGroupEditor::reportGroupEditorWithInspector(cls, this);
    if (!editor) return;
    addEditor(editor.get());
    if (tabViewer_)
        tabViewer_->addTabWithLabelViewIdentifier(editor->reportGroupEditorDisplayName(), editor->view(),
                                                  String::with(editor->reportGroupEditorName()).get());
}

// A name that matches no class is ignored silently, unlike in reportGroupClass, where it raises.
void QVDatabaseModelInspector::addReportGroupEditorWithClassName(const std::string& name) {
    if (Class* cls = Class::named(name)) addReportGroupEditorWithClass(cls);
}

void QVDatabaseModelInspector::revertEditors() {
    for (const Ref<QVReportGroupEditor>& editor : editors_) editor->revert();
}

// Connects the loaded outlets, checking each for null so that a nib may leave some out. The order
// of the tabs follows from the order here: "General" is added first and the editors, sorted by
// their display order, come last.
void QVDatabaseModelInspector::awakeFromNib() {
    std::vector<Class*> editorClasses =
        QVReportGroupEditor::sortedByDisplayOrder(QVReportGroupEditor::reportGroupEditorClasses());
    QVInspector::awakeFromNib();
    if (splitView_) splitView_->setDelegate(this);
    if (entityBrowser_) {
        // The same separator that selectedKeyPath writes and databaseModelKeyPathComponents splits
        // on.
        entityBrowser_->setPathSeparator(".");
        // The row builder casts cells to BrowserCell and skips those of another class, so the cell
        // class must be set before column zero is loaded.
        entityBrowser_->setCellClass(BrowserCell::classObject());
        entityBrowser_->setDelegate(this);
        setTargetAction(entityBrowser_.get(), this, NS_ACTION(QVDatabaseModelInspector::selectFromEntityBrowser));
        entityBrowser_->setDoubleAction(
            NS_ACTION(QVDatabaseModelInspector::addReportGroupForEntityFromBrowser).selector());
        entityBrowser_->setSendsActionOnArrowKeys(true);
    }
    if (switchView_) {
        switchView_->setBorderType(NoBorder);
        switchView_->setContentViewMargins(Size{0, 0});
        // Null outlets are skipped; the views added here are the ones selectReportGroupView can
        // switch to, plus notApplicable_. The inspector starts out on the "no selection" view.
        for (View* view : {static_cast<View*>(tabViewer_.get()), notApplicable_.get(), noReportGroups_.get(),
                           noSelection_.get()})
            if (view) switchView_->addSelectableView(view);
        if (noSelection_) switchView_->selectSelectableView(noSelection_.get());
    }
    if (tabViewer_) {
        tabViewer_->setFont(Font::systemFontOfSize(Font::systemFontSize()).get());
        tabViewer_->addTabWithLabelViewIdentifier(QVDatabaseModelInspectorString("General"), generalView_.get(),
                                                  String::with("General").get());
    }
    if (reportGroupBrowser_) {
        // selectedReportGroup casts the selected cell to this class; with another cell class it
        // would find no group at all.
        reportGroupBrowser_->setCellClass(QVDatabaseEntityBrowserCell::classObject());
        reportGroupBrowser_->setAllowsEmptySelection(false);
        reportGroupBrowser_->setDelegate(this);
        setTargetAction(reportGroupBrowser_.get(), this, NS_ACTION(QVDatabaseModelInspector::selectReportGroup));
        reportGroupBrowser_->setDoubleAction(
            NS_ACTION(QVDatabaseModelInspector::selectMergeTokenSourceForReportGroup).selector());
    }
    // Sets target and action for controls that may be missing from the nib. The two text fields,
    // fetch limit and name, also get this object as their delegate, the buttons and the switch do
    // not.
    auto wire = [this](Control* control, SEL action, bool delegate) {
        if (!control) return;
        control->setTarget(this);
        control->setAction(action);
        if (delegate) control->setDelegate(this);
    };
    wire(reportGroupNewButton_.get(), "addReportGroupForEntity:", false);
    wire(reportGroupDeleteButton_.get(), "deleteReportGroup:", false);
    wire(reportGroupFetchLimitField_.get(), "setFetchLimit:", true);
    wire(reportGroupFetchLimitAlertSwitch_.get(), "setAlertOnFetchLimit:", false);
    wire(reportGroupNameField_.get(), "setReportGroupName:", true);
    // Must follow the "General" tab above, or the editors' tabs would come before it.
    for (Class* cls : editorClasses) addReportGroupEditorWithClass(cls);
}

// ---- Choosing the master entity and making groups

ZNRBaseReportGroup* QVDatabaseModelInspector::masterReportGroup() const {
    ZNRDocument* document = currentDocument();
    return document ? ZNRDocumentMasterReportGroup(document) : nullptr;
}

// Acts on column 0 alone; a click deeper in the browser just refreshes the buttons. With
// "Customer" as master, picking "Order" asks first: confirming removes all groups, adds one for
// "Order" with an empty key path and records the new master, while cancelling reverts the browser
// to "Customer". Picking "Customer" again asks nothing and changes no group.
void QVDatabaseModelInspector::selectFromEntityBrowser(Object*) {
    if (!entityBrowser_ || entityBrowser_->selectedColumn() != 0 || !entityBrowser_->selectedCellInColumn(0))
        return updateReportGroupButtonState();
    ZNRDocument* document = currentDocument();
    std::string entity = selectedEntityName();
    if (!document || entity.empty()) return updateReportGroupButtonState();
    bool changeConfirmed = false;
    if (!currentEntityName_.empty() && currentEntityName_ != entity) {
        std::string message = format(QVDatabaseModelInspectorString("Change Master Report Group Entity Warning Message",
                                                                     "Are you sure you want to change the Master Report "
                                                                     "Group entity from %@ to %@?\n\n%@"),
                                     currentEntityName_, entity, databaseModelRemoveMasterWarning());
        // Cancel is the default button, so the destructive choice needs the alternate one; any
        // other answer reverts, which also puts the old entity's selection back.
        int answer = databaseModelAlert("Selected Entity", message, databaseModelDefaultString("Cancel"),
                                        QVDatabaseModelInspectorString("Change Master Entity"));
        if (answer != AlertAlternateReturn) return revert(nullptr);
        // The old groups have to go before the new master group is added below, since this call
        // would remove that one too.
        ZNRDocumentRemoveAllReportGroups(document);
        changeConfirmed = true;
    }
    // While this is set, selectReportGroup does not move the entity browser's selection to the key
    // path of the group it shows. updateReportGroupBrowser calls it below, in the middle of the
    // user's own selection.
    isSelectingEntity_ = true;
    // True for the first choice of a master or after a confirmed change; choosing the present
    // master again falls through to the refresh.
    if (currentEntityName_.empty() || changeConfirmed) {
        addReportGroupForEntityNameKeyPath(entity, "");
        ZNRDocumentSetMasterEntityName(document, entity);
        // Read back from the document, so the cached name is what the document holds and not just
        // what was clicked.
        currentEntityName_ = ZNRDocumentMasterEntityName(document);
        databaseModelNameAction(document->undoManager(), "add master report group");
    }
    selectEntityNameInEntityBrowser(currentEntityName_);
    updateReportGroupBrowser();
    updateReportGroupButtonState();
    selectReportGroupView();
    isSelectingEntity_ = false;
}

// Creates the group, names it, then adds it to the current document, and returns null if there is
// no document or no group could be made. It neither refreshes the browsers nor names the undo
// action; callers do that.
ZNRBaseReportGroup* QVDatabaseModelInspector::addReportGroupForEntityNameKeyPath(const std::string& entityName,
                                                                                const std::string& keyPath) {
    ZNRDocument* document = currentDocument();
    if (!document) return nullptr;
    Ref<ZNRBaseReportGroup> group = ZNRBaseReportGroup::reportGroupOfClass(reportGroupClass(), entityName, keyPath);
    if (!group) return nullptr;
    // The document derives the name before the group joins it. deleteReportGroup and
    // setReportGroupName address groups by name, so two groups must not share one.
    group->setName(ZNRDocumentNewReportGroupNameForName(document, group->name()));
    ZNRDocumentAddReportGroup(document, group.get());
    return group.get();
}

// A double-click obeys the New button's state, so it cannot add what the button would refuse;
// without a button in the nib it goes straight on.
void QVDatabaseModelInspector::addReportGroupForEntityFromBrowser(Object* sender) {
    if (reportGroupNewButton_ && !reportGroupNewButton_->isEnabled()) return Beep();
    addReportGroupForEntity(sender);
}

void QVDatabaseModelInspector::addReportGroupForEntity(Object*) {
    ZNRDocument* document = currentDocument();
    std::string entity = selectedEntityName();
    // A non-empty entity name also proves that entityBrowser_ exists, which is why the code below
    // uses it without a check.
    if (entity.empty() || !document) {
        databaseModelAlert("Add Report Group",
                           QVDatabaseModelInspectorString("Add Report Group Warning Message",
                                                          "You may only add a report group when you have selected the "
                                                          "Master entity or a to-many relationship"),
                           databaseModelDefaultString("OK"));
        return;
    }
    // Column 0 stands for the master entity, and a document takes just one master group. Deeper
    // columns pass this test.
    if (entityBrowser_->selectedColumn() == 0 && ZNRDocumentMasterReportGroup(document)) {
        databaseModelAlert("Add Master Report Group",
                           QVDatabaseModelInspectorString("Add Master Report Group Warning Message",
                                                          "You may only have one Master report group"),
                           databaseModelDefaultString("OK"));
        return;
    }
    // Entity and key path are read before the refresh below, which may move the entity browser to
    // another group's path. The Ref keeps the new group alive until its row has been selected.
    Ref<ZNRBaseReportGroup> group(addReportGroupForEntityNameKeyPath(entity, selectedKeyPath()));
    ok(nullptr);
    databaseModelNameAction(document->undoManager(), "add detail report group");
    updateReportGroupBrowser();
    updateReportGroupButtonState();
    selectReportGroupView();
    // The refresh kept the earlier selection or took the first row, so the new group's row still
    // has to be picked. It is found by comparing an equivalent row dictionary, then the fields are
    // filled for it.
    if (group && reportGroupBrowser_)
        if (Matrix* matrix = reportGroupBrowser_->matrixInColumn(0)) {
            QVMatrixSelectCellWithEquivalentRepresentedObject(matrix, reportGroupDescription(modelPath().get(), group.get()).get());
            selectReportGroup(nullptr);
            selectReportGroupView();
        }
}

// A detail group is removed without asking. The master group takes every other group with it, so
// that case asks first and ends in a full revert.
void QVDatabaseModelInspector::deleteReportGroup(Object*) {
    ZNRDocument* document = currentDocument();
    ZNRBaseReportGroup* group = selectedReportGroup();
    if (!group || !document) {
        databaseModelAlert("Can't Delete Report Group",
                           QVDatabaseModelInspectorString("Delete Report Group Warning Message",
                                                          "You may only delete a selected report group"),
                           databaseModelDefaultString("OK"));
        return;
    }
    // Compared by identity with the document's master, so the test does not depend on the group's
    // name or entity.
    if (group == ZNRDocumentMasterReportGroup(document)) {
        std::string message =
            format(QVDatabaseModelInspectorString("Delete Master Report Group Warning Message",
                                                  "Are you sure you want to delete the Master Report Group for %@?\n\n%@"),
                   currentEntityName_, databaseModelRemoveMasterWarning());
        int answer = databaseModelAlert("Master Report Group", message, databaseModelDefaultString("Cancel"),
                                        QVDatabaseModelInspectorString("Delete Report Group"));
        if (answer != AlertAlternateReturn) return;
        ZNRDocumentRemoveAllReportGroups(document);
        ok(nullptr);
        // The list and the master entity follow at once rather than at the document's next change.
        return revert(nullptr);
    }
    // The group is held here by a plain pointer and may be gone after its removal, so it must not
    // be used below this line.
    ZNRDocumentRemoveReportGroupWithName(document, group->name());
    ok(nullptr);
    databaseModelNameAction(document->undoManager(), "remove report group");
    // The deleted group's row can no longer be matched, so the list falls back to its first row if
    // groups remain.
    updateReportGroupBrowser();
    updateReportGroupButtonState();
    selectReportGroupView();
}

// ---- The selected group

ZNRBaseReportGroup* QVDatabaseModelInspector::selectedReportGroup() const {
    // Null when the browser is missing, nothing is selected, or the cell is of another class;
    // callers have to check the result.
    auto* cell = reportGroupBrowser_ ? dynamicCast<QVDatabaseEntityBrowserCell>(reportGroupBrowser_->selectedCellInColumn(0))
                                     : nullptr;
    return cell ? cell->reportGroup() : nullptr;
}

// Reads back the description that the row builder stored in the cell. It is null when the column
// has no selection or the entity had no description.
KLTClassDescription* QVDatabaseModelInspector::classDescriptionInColumn(long column) const {
    Cell* cell = entityBrowser_ ? entityBrowser_->selectedCellInColumn(column) : nullptr;
    return cell ? dynamicCast<KLTClassDescription>(cell->representedObject()) : nullptr;
}

// Walks the browser from the master entity along the path. For "orders.items" it selects the
// master's row in column 0, "orders" in column 1 and "items" in column 2. An empty path selects
// only the master's row, and a component that is not found ends the walk with the part matched so
// far still selected.
void QVDatabaseModelInspector::selectKeyPathInEntityBrowser(const std::string& keyPath) {
    if (!entityBrowser_) return;
    ZNRBaseReportGroup* master = masterReportGroup();
    KLTClassDescription* description =
        master && !master->entityName().empty() ? classDescriptionForEntityName(master->entityName()) : nullptr;
    Matrix* column0 = entityBrowser_->matrixInColumn(0);
    if (!column0) return;
    column0->deselectAllCells();
    long row = -1;
    // Matched by pointer, so the row's stored description has to be the very object that the
    // lookup by entity name returns.
    for (long i = 0; description && i < column0->numberOfRows(); ++i)
        if (column0->cellAtRow(i, 0)->representedObject() == description) row = i;
    // Without a master row the path has no start, so columns after the first are dropped.
    if (row < 0) return entityBrowser_->setLastColumn(0);
    entityBrowser_->selectRowInColumn(row, 0);
    long column = 1;
    for (const std::string& component : keyPath.empty() ? std::vector<std::string>{}
                                                        : databaseModelKeyPathComponents(keyPath)) {
        Matrix* matrix = entityBrowser_->matrixInColumn(column);
        if (!description || !matrix) return;
        // Steps on to the entity the relationship leads to. If that is null, this component can
        // still be selected, but the next round stops.
        description = description->classDescriptionForDestinationKey(component);
        // By the relationship's name: two relationships may lead to the same entity.
        long found = -1;
        for (long i = 0; i < matrix->numberOfRows() && found < 0; ++i)
            if (matrix->cellAtRow(i, 0)->stringValue() == component) found = i;
        if (found < 0) return;
        // Selecting the row has to come before the next round, which asks for the matrix of the
        // following column.
        entityBrowser_->selectRowInColumn(found, column);
        ++column;
    }
}

// Uses the name's position in the model's list as the row number, which works because column 0 is
// built in that same order: the third name is row 2. An empty or unknown name leaves the column
// with nothing selected.
void QVDatabaseModelInspector::selectEntityNameInEntityBrowser(const std::string& entityName) {
    Matrix* matrix = entityBrowser_ ? entityBrowser_->matrixInColumn(0) : nullptr;
    KLTModel* shown = model();
    if (!matrix) return;
    std::vector<std::string> names = shown ? shown->entityNames() : std::vector<std::string>{};
    auto found = std::find(names.begin(), names.end(), entityName);
    matrix->deselectAllCells();
    if (entityName.empty() || found == names.end()) return;
    long row = found - names.begin();
    // Guards against a matrix that holds fewer rows than the model has names, for example when it
    // was loaded before the model changed.
    if (row >= matrix->numberOfRows()) return;
    matrix->selectCellAtRow(row, 0);
    matrix->scrollRectToVisible(matrix->cellFrameAtRow(row, 0));
}

// Rereads everything from the document. Column zero has to be loaded before the entity is
// selected, because loading replaces the rows, and the buttons come after the group list, because
// refreshing that list can move the entity browser's selection.
void QVDatabaseModelInspector::revert(Object* sender) {
    QVInspector::revert(sender);
    ZNRDocument* document = currentDocument();
    currentEntityName_ = document ? ZNRDocumentMasterEntityName(document) : std::string();
    if (entityBrowser_) entityBrowser_->loadColumnZero();
    selectEntityNameInEntityBrowser(currentEntityName_);
    updateReportGroupBrowser();
    updateReportGroupButtonState();
    // Needed even though selectReportGroup reverts the editors too: with an empty group list that
    // method is not reached.
    revertEditors();
}

// Takes the entity of the deepest selected column, so after following a relationship this is the
// destination's entity and not the master's.
std::string QVDatabaseModelInspector::selectedEntityName() const {
    long column = entityBrowser_ ? entityBrowser_->selectedColumn() : -1;
    KLTClassDescription* description = column >= 0 ? classDescriptionInColumn(column) : nullptr;
    return description ? description->entityName() : std::string();
}

// Joins the titles from column 1 on, as column 0 holds the master entity. "Customer", "orders",
// "items" gives "orders.items"; a selection in column 0 alone gives an empty path, as the master
// group has.
std::string QVDatabaseModelInspector::selectedKeyPath() const {
    long selected = entityBrowser_ ? entityBrowser_->selectedColumn() : -1;
    std::string path;
    for (long column = 1; column <= selected; ++column) {
        Cell* cell = entityBrowser_->selectedCellInColumn(column);
        if (!cell) break;
        if (!path.empty()) path += ".";
        path += cell->stringValue();
    }
    return path;
}

// Filters are exact and combine with "and". An empty text is a real filter, matching groups whose
// value is empty, and differs from null. The list is cleared first, so without a document it ends
// up empty.
void QVDatabaseModelInspector::getCurrentReportGroupsForEntityNameKeyPath(const std::string* entityName,
                                                                         const std::string* keyPath) {
    currentReportGroups_.clear();
    ZNRDocument* document = currentDocument();
    if (!document) return;
    for (const Ref<ZNRBaseReportGroup>& group : ZNRDocumentReportGroups(document)) {
        if (entityName && group->entityName() != *entityName) continue;
        if (keyPath && group->keyPath() != *keyPath) continue;
        currentReportGroups_.push_back(group);
    }
    // A stable sort keeps the document's order for groups that compare equal, so rows do not jump
    // between refreshes.
    std::stable_sort(currentReportGroups_.begin(), currentReportGroups_.end(),
                     [](const Ref<ZNRBaseReportGroup>& a, const Ref<ZNRBaseReportGroup>& b) {
                         return a->compareLogically(b.get()) < 0;
                     });
}

// With no groups yet, New is on so that the master can be added. Otherwise it is on only for a
// to-many relationship: with "Customer" in column 0, "orders" enables it if Customer lists that
// key as to-many, while a to-one key or the entity itself does not. Delete is left alone in that
// case, since selectReportGroup sets it.
void QVDatabaseModelInspector::updateReportGroupButtonState() {
    ZNRDocument* document = currentDocument();
    if (!document || ZNRDocumentNumberOfReportGroups(document) == 0) {
        if (reportGroupNewButton_) reportGroupNewButton_->setEnabled(true);
        if (reportGroupDeleteButton_) reportGroupDeleteButton_->setEnabled(false);
        return;
    }
    bool toMany = false;
    long column = entityBrowser_ ? entityBrowser_->selectedColumn() : -1;
    // A relationship belongs to the entity in the column before it, so column 0 can never qualify.
    if (column >= 1)
        if (KLTClassDescription* before = classDescriptionInColumn(column - 1))
            if (Cell* cell = entityBrowser_->selectedCellInColumn(column)) {
                std::vector<std::string> keys = databaseModelStrings(before->toManyRelationshipKeys().get());
                toMany = std::find(keys.begin(), keys.end(), cell->stringValue()) != keys.end();
            }
    if (reportGroupNewButton_) reportGroupNewButton_->setEnabled(toMany);
}

// Rebuilds the list and then tries to keep the user's selection. The groups must be collected
// before the column is loaded, since the row builder reads currentReportGroups_.
void QVDatabaseModelInspector::updateReportGroupBrowser() {
    getCurrentReportGroupsForEntityNameKeyPath(nullptr, nullptr);
    if (reportGroupBrowser_) {
        Cell* selected = reportGroupBrowser_->selectedCellInColumn(0);
        // Held in a Ref because loading the column renews the cells that own the row's dictionary.
        Ref<Object> remembered(selected ? selected->representedObject() : nullptr);
        reportGroupBrowser_->loadColumnZero();
        if (Matrix* matrix = reportGroupBrowser_->matrixInColumn(0); matrix && !currentReportGroups_.empty()) {
            matrix->deselectAllCells();
            // Falls back to the first row when nothing was selected before or the remembered group
            // is gone, so a non-empty list ends up with a selection.
            if (!remembered || !QVMatrixSelectCellWithEquivalentRepresentedObject(matrix, remembered.get()))
                matrix->selectCellAtRow(0, 0);
            selectReportGroup(nullptr);
        }
    }
    selectReportGroupView();
}

// An empty list wins over a missing selection, and the tabs show only when a group is selected. If
// the chosen view is missing from the nib, the present one stays.
void QVDatabaseModelInspector::selectReportGroupView() {
    if (!switchView_) return;
    View* shown = tabViewer_.get();
    if (currentReportGroups_.empty())
        shown = noReportGroups_.get();
    else if (!selectedReportGroup())
        shown = noSelection_.get();
    if (shown) switchView_->selectSelectableView(shown);
}

// Copies the selected group into the General fields and has the editors reload. It is the
// browser's action and is also called directly after the code changes the selection itself.
void QVDatabaseModelInspector::selectReportGroup(Object*) {
    ZNRBaseReportGroup* group = selectedReportGroup();
    if (group) {
        KLTUpdateStringValue(reportGroupNameField_.get(), String::with(group->name()).get());
        KLTUpdateStringValue(reportGroupEntityField_.get(), String::with(group->entityName()).get());
        if (reportGroupEntityField_) reportGroupEntityField_->setEditable(false);
        KLTUpdateStringValue(reportGroupKeyPathField_.get(), String::with(group->keyPath()).get());
        if (reportGroupKeyPathField_) {
            reportGroupKeyPathField_->setEditable(false);
            reportGroupKeyPathField_->setEnabled(false);
        }
        bool master = group->isMaster();
        if (reportGroupFetchLimitField_) {
            // The fetch limit can be edited for the master group only; for a detail group the
            // field is emptied and the alert switch shows off, whatever the group stores.
            reportGroupFetchLimitField_->setEnabled(master);
            if (master)
                reportGroupFetchLimitField_->setIntValue(static_cast<int>(group->fetchLimit()));
            else
                reportGroupFetchLimitField_->setStringValue("");
        }
        if (reportGroupFetchLimitAlertSwitch_) {
            reportGroupFetchLimitAlertSwitch_->setEnabled(master);
            reportGroupFetchLimitAlertSwitch_->setState(master && group->alertOnFetchLimit() ? 1 : 0);
        }
        // Shows where the group hangs in the entity browser, except while the user is choosing
        // there; see selectFromEntityBrowser.
        if (!isSelectingEntity_) selectKeyPathInEntityBrowser(group->keyPath());
    }
    // Outside the test above, so that losing the selection turns Delete off and the editors are
    // reverted as well.
    if (reportGroupDeleteButton_) reportGroupDeleteButton_->setEnabled(group != nullptr);
    revertEditors();
}

// Takes the document from the group and not from the inspector. The source is selected before it
// is given the group, and the panel is opened last, when both are settled.
void QVDatabaseModelInspector::selectMergeTokenSourceForReportGroup(Object*) {
    ZNRBaseReportGroup* group = selectedReportGroup();
    if (!group || !group->document()) return;
    QVMergeTokenManager* manager = QVMergeTokenManager::sharedMergeTokenManager();
    QVMergeTokenSource* source = manager->validReportGroupMergeTokenSourceForDocument(group->document());
    if (!source) return;
    manager->selectMergeTokenSource(source);
    // A source of another kind yields null here; the panel then opens without being pointed at
    // this group.
    if (QVReportGroupTokenSource* following = QVReportGroupTokenSource::of(source))
        following->setReportGroup(group);
    manager->showMergeTokenPanel(this);
}

// ---- The General tab

void QVDatabaseModelInspector::setReportGroupName(Object*) {
    // The name changes only if it is new to the document. A duplicate is refused with an alert,
    // and the revert puts the stored name back into the field.
    ZNRBaseReportGroup* group = selectedReportGroup();
    ZNRDocument* document = currentDocument();
    if (!group || !document || !reportGroupNameField_) return;
    std::string newName = reportGroupNameField_->stringValue();
    // Leaving the field unedited must not count as a change; without this test the group would
    // find its own name below and be reported as a duplicate.
    if (newName == group->name()) return;
    if (ZNRDocumentReportGroupWithName(document, newName)) {
        databaseModelAlert("Report Group Name",
                           format(QVDatabaseModelInspectorString("Rename Report Group Duplicate Message",
                                                                 "There is already another report group named %@"),
                                  newName),
                           databaseModelDefaultString("OK"));
        return revert(nullptr);
    }
    // Copied before the rename, as the failure message still needs the old name.
    std::string oldName = group->name();
    if (ZNRDocumentRenameReportGroupWithName(document, oldName, newName)) {
        ok(nullptr);
        databaseModelNameAction(document->undoManager(), "rename report group");
    } else {
        databaseModelAlert("Report Group Name",
                           format(QVDatabaseModelInspectorString("Rename Report Group Warning Message",
                                                                 "Can't rename report group from %@ to %@"),
                                  oldName, newName),
                           databaseModelDefaultString("OK"));
    }
    // Runs after success and failure alike: it sorts the list again under the new name, or
    // restores the stored name in the field.
    updateReportGroupBrowser();
}

void QVDatabaseModelInspector::setFetchLimit(Object*) {
    ZNRBaseReportGroup* group = selectedReportGroup();
    if (!group || !reportGroupFetchLimitField_) return;
    // Clamped before the cast, because a negative number cast to unsigned would become a huge
    // limit. An entry of -5 is taken as 0, which the undo name below treats as removing the limit.
    unsigned limit = static_cast<unsigned>(std::max(0, reportGroupFetchLimitField_->intValue()));
    // An unchanged value returns early, so it neither marks a change nor names an undo step.
    if (limit == group->fetchLimit()) return;
    group->setFetchLimit(limit);
    ok(nullptr);
    databaseModelNameAction(group->undoManager(),
                            limit ? "set report group fetch limit" : "remove report group fetch limit");
    // The field shows what was stored (a negative entry reads 0).
    reportGroupFetchLimitField_->setIntValue(static_cast<int>(limit));
}

void QVDatabaseModelInspector::setAlertOnFetchLimit(Object*) {
    ZNRBaseReportGroup* group = selectedReportGroup();
    if (!group || !reportGroupFetchLimitAlertSwitch_) return;
    // Any state other than zero counts as on, including a mixed one.
    bool on = reportGroupFetchLimitAlertSwitch_->state() != 0;
    if (on == group->alertOnFetchLimit()) return;
    group->setAlertOnFetchLimit(on);
    ok(nullptr);
    databaseModelNameAction(group->undoManager(),
                            on ? "set report group fetch limit alert" : "remove report group fetch limit alert");
}

// ---- The browsers' delegate

Ref<Dictionary> QVDatabaseModelInspector::reportGroupDescription(String* path, ZNRBaseReportGroup* group) const {
    // Builds the value stored in each row of the group list. addReportGroupForEntity builds its
    // search value here too, so both carry the same keys; a null path or group is left out rather
    // than stored.
    Ref<MutableDictionary> row = make<MutableDictionary>();
    if (group) row->setObjectForKey(group, QVDatabaseEntityBrowserCellReportGroupKey);
    if (path) row->setObjectForKey(path, QVDatabaseEntityBrowserCellModelPathKey);
    return row;
}

Ref<Font> QVDatabaseModelInspector::entityBrowserRegularFont() { return Font::systemFontOfSize(Font::smallSystemFontSize()); }

Ref<Font> QVDatabaseModelInspector::entityBrowserBoldFont() {
    return Font::boldSystemFontOfSize(Font::smallSystemFontSize());
}

// Column 0 lists the model's entities in the model's order, which selectEntityNameInEntityBrowser
// relies on. Later columns list the relationships of the entity selected before them: to-one "rep"
// and "address" with to-many "orders" gives address, rep, then orders in bold.
void QVDatabaseModelInspector::entityBrowserCreateRowsForColumnInMatrix(long column, Matrix* matrix) {
    if (!matrix) return;
    Ref<Font> regular = entityBrowserRegularFont();
    Ref<Font> bold = entityBrowserBoldFont();
    // Gathered first, because the number of rows must be known before the matrix is renewed. The
    // description is a plain pointer and may be null.
    struct EntityRow {
        std::string title;
        KLTClassDescription* description;
        bool leaf;
        bool toMany;
    };
    std::vector<EntityRow> rows;
    if (column == 0) {
        KLTModel* shown = model();
        for (const std::string& name : shown ? shown->entityNames() : std::vector<std::string>{}) {
            KLTClassDescription* description = classDescriptionForEntityName(name);
            // An entity without to-many relationships gets no further column, even if it has
            // to-one ones; the null test has to come first, as the description is used after it.
            bool leaf = !description || description->toManyRelationshipKeys()->count() == 0;
            rows.push_back({name, description, leaf, false});
        }
    } else {
        KLTClassDescription* before = classDescriptionInColumn(column - 1);
        // Rows without a description in column 0 are leaves, so a request for a column behind one
        // means that browser and model disagree.
        if (!before) raise(NSInternalInconsistencyException, "entityBrowser found branch for unknown classDescription");
        // False comes first, which puts the to-one keys before the to-many ones; each of the two
        // sets is sorted by itself.
        for (bool toMany : {false, true}) {
            std::vector<std::string> keys = databaseModelStrings(
                (toMany ? before->toManyRelationshipKeys() : before->toOneRelationshipKeys()).get());
            std::sort(keys.begin(), keys.end());
            for (const std::string& key : keys)
                rows.push_back({key, before->classDescriptionForDestinationKey(key), false, toMany});
        }
    }
    matrix->renewRows(static_cast<long>(rows.size()), 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* cell = dynamicCast<BrowserCell>(matrix->cellAtRow(static_cast<long>(i), 0));
        if (!cell) continue;
        cell->setStringValue(rows[i].title);
        // selectKeyPathInEntityBrowser and classDescriptionInColumn read this object back, so it
        // has to be set along with the title.
        cell->setRepresentedObject(rows[i].description);
        cell->setFont(rows[i].toMany ? bold.get() : regular.get());
        cell->setLeaf(rows[i].leaf);
        // Marks the cell as ready for display, since its title and leaf state have just been set.
        cell->setLoaded(true);
        cell->setEnabled(true);
    }
    // The column starts without a selection; the user or one of the select methods picks a row
    // afterwards.
    matrix->deselectAllCells();
}

// The list has a single column, so the column number is ignored. Row i shows
// currentReportGroups_[i], which therefore must be up to date before the browser loads.
void QVDatabaseModelInspector::reportGroupBrowserCreateRowsForColumnInMatrix(long, Matrix* matrix) {
    if (!matrix) return;
    Ref<String> path = modelPath();
    matrix->renewRows(static_cast<long>(currentReportGroups_.size()), 1);
    for (std::size_t i = 0; i < currentReportGroups_.size(); ++i)
        if (Cell* cell = matrix->cellAtRow(static_cast<long>(i), 0)) {
            cell->setRepresentedObject(reportGroupDescription(path.get(), currentReportGroups_[i].get()).get());
            cell->setEnabled(true);
        }
}

// One delegate serves both browsers, told apart by identity. The null test keeps a null browser
// from matching an outlet that is not set.
void QVDatabaseModelInspector::browserCreateRowsForColumnInMatrix(Browser* browser, long column, Matrix* matrix) {
    if (browser && browser == entityBrowser_.get())
        entityBrowserCreateRowsForColumnInMatrix(column, matrix);
    else if (browser && browser == reportGroupBrowser_.get())
        reportGroupBrowserCreateRowsForColumnInMatrix(column, matrix);
}

// A later column is titled after the cell that opened it: with "orders" selected in column 1,
// column 2 is headed "orders". Without that selection the title is empty.
std::string QVDatabaseModelInspector::entityBrowserTitleOfColumn(long column) {
    if (column == 0) return entityBrowserTitleOfColumnZero();
    Cell* cell = entityBrowser_ ? entityBrowser_->selectedCellInColumn(column - 1) : nullptr;
    return cell ? cell->title() : std::string();
}

std::string QVDatabaseModelInspector::reportGroupBrowserTitleOfColumn(long) const {
    // The heading follows the other browser's selection: it asks for a master entity until
    // something is selected there, whatever the group list holds.
    return entityBrowser_ && entityBrowser_->selectedColumn() >= 0 ? "Report Groups" : "Select the Master Entity";
}

std::string QVDatabaseModelInspector::browserTitleOfColumn(Browser* browser, long column) {
    if (browser && browser == entityBrowser_.get()) return entityBrowserTitleOfColumn(column);
    if (browser && browser == reportGroupBrowser_.get()) return reportGroupBrowserTitleOfColumn(column);
    return {};
}

// ---- The split view's delegate

float QVDatabaseModelInspector::splitViewMinimumSizeOfSubviewAt(SplitView*, long index) const {
    // Smallest sizes for three subviews: 60 for the first two and 180 for the last. Another index
    // raises, so the nib's split view has to have no more than three.
    switch (index) {
    case 0:
    case 1:
        return 60.0f;
    case 2:
        return 180.0f;
    default:
        raise(NSInternalInconsistencyException, "Unknown split index %d", index);
    }
}

float QVDatabaseModelInspector::splitViewConstrainMinCoordinate(SplitView* splitView, float proposed, long index) const {
    // Divider i lies behind subview i, so it must leave that one its minimum: for divider 0 a
    // proposed 0 becomes 60.
    return proposed + splitViewMinimumSizeOfSubviewAt(splitView, index);
}

float QVDatabaseModelInspector::splitViewConstrainMaxCoordinate(SplitView* splitView, float proposed, long index) const {
    // The space past divider i belongs to subview i + 1. For divider 1 a proposed 500 becomes 320,
    // as the last subview needs 180; an index of 2 would ask for a fourth subview and raise.
    return proposed - splitViewMinimumSizeOfSubviewAt(splitView, index + 1);
}
