/*
 * Binds one selected graphic to a report group, or unbinds it, and hosts the editors for that
 * group's items. The graphic is reached by selector, so any object that conforms as a client will
 * do, whatever its class. revert reloads and sorts the document's groups first, because the pop-up
 * menu and selectedReportGroup both rely on that list. It then refreshes the menu, the iterate
 * switch and the editors. Throughout, the graphic's own binding is kept apart from the effective
 * one, which it may inherit. Detaching drops the list and the menu items, which both refer to
 * groups.
 */
#include "QVReportGroupBindingInspector.h"

#include "QVReportGroupBindingInspectorPlugin.h"

#include "QuiveraUIReporting/QVReportGroupBreakItemEditor.h"
#include "QuiveraUIReporting/QVReportGroupEditor.h"
#include "QuiveraUIReporting/QVReportGroupGroupItemEditor.h"
#include "QuiveraUIReporting/QVReportGroupTotalItemEditor.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRReportGroupClient.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButton.h"
#include "appkit/SplitView.h"
#include "appkit/View.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

#include <algorithm>

using namespace ns;

NS_DEFINE_CLASS(QVReportGroupBindingInspector)

void QVReportGroupBindingInspector::describeClass(ClassBuilder<QVReportGroupBindingInspector>& b) {
    using T = QVReportGroupBindingInspector;
    // The methods chained on below are given their selectors as text, since the split view's
    // delegate selectors differ from the C++ names.
    NS_METHODS(b, selectedReportGroup, effectiveReportGroup, numberOfReportGroups, addEditor, addEditorOfClass,
               boxViewWithinSplitView, revertEditors, revertReportGroupPopUp, selectReportGroupFromPopUp,
               unbindReportGroup, iterateByGroup)
        .method("_displayTitleForReportGroup:", &T::displayTitleForReportGroup)
        .method("editors", &T::editors)
        .method("splitView:constrainMinCoordinate:ofSubviewAt:", &T::splitViewConstrainMinCoordinate)
        .method("splitView:constrainMaxCoordinate:ofSubviewAt:", &T::splitViewConstrainMaxCoordinate)
        .method("splitView:canCollapseSubview:", &T::splitViewCanCollapseSubview)
        NS_PROPERTIES((splitView, setSplitView), (view, setView), (reportGroupPopUp, setReportGroupPopUp),
                      (iterateByGroupSwitch, setIterateByGroupSwitch));
}

std::string QVReportGroupBindingInspector::inspectorDisplayName() {
    return QVReportGroupBindingString("Report Group Binding Inspector");
}

// One selected report-group client, in a document with report groups.
bool QVReportGroupBindingInspector::isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage*,
                                                                             const QVInspectorSelection& selection) {
    // Charts answer the binding getters too but are bound by dropping a
    // group on them and never repeat: they are no clients.
    return selection.size() == 1 && ZNRConformsToReportGroupClient(selection.front().get()) &&
           ZNRDocumentNumberOfReportGroups(document) != 0;
}

Object* QVReportGroupBindingInspector::object() const {
    const QVInspectorSelection& selection = currentSelection();
    // back() may not be called on an empty selection, so that case answers null.
    return selection.empty() ? nullptr : selection.back().get();
}

Object* QVReportGroupBindingInspector::client() const {
    Object* graphic = object();
    // Null for a graphic that is no report-group client, which makes the actions do nothing.
    return ZNRConformsToReportGroupClient(graphic) ? graphic : nullptr;
}

namespace {

ZNRBaseReportGroup* bindingGroupAnswered(Object* graphic, const char* selector) {
    // Null covers three cases: no graphic, a graphic without this getter, and an answer that is
    // not a report group.
    if (!graphic || !graphic->respondsToSelector(selector)) return nullptr;
    // The document holds its groups: the answer only borrows one.
    return dynamicCast<ZNRBaseReportGroup>(graphic->performSelector(selector).get());
}

bool bindingFlagAnswered(Object* graphic, const char* selector) {
    // A graphic that lacks the getter counts as false, so callers need not test for it first.
    return graphic && graphic->respondsToSelector(selector) && fromObject<bool>(graphic->performSelector(selector).get());
}

} // namespace

ZNRBaseReportGroup* QVReportGroupBindingInspector::ownReportGroup() const {
    // The group set on the graphic itself, whether or not the document still lists it;
    // selectedReportGroup adds that test.
    return bindingGroupAnswered(object(), "mergeDataSource");
}

bool QVReportGroupBindingInspector::lists(const ZNRBaseReportGroup* group) const {
    // Groups are matched by identity, not by name, and null is never listed.
    return group && std::any_of(reportGroups_.begin(), reportGroups_.end(),
                                [&](const Ref<ZNRBaseReportGroup>& listed) { return listed.get() == group; });
}

ZNRBaseReportGroup* QVReportGroupBindingInspector::selectedReportGroup() const {
    // A group the document no longer holds (removed while bound, kept alive
    // only by the undo history) is no group to edit.
    ZNRBaseReportGroup* own = ownReportGroup();
    return lists(own) ? own : nullptr;
}

ZNRBaseReportGroup* QVReportGroupBindingInspector::effectiveReportGroup() const {
    // The group in force for the graphic. It can differ from ownReportGroup, and the menu then
    // marks it as inherited.
    return bindingGroupAnswered(client(), "effectiveMergeDataSource");
}

// ---- The editors

void QVReportGroupBindingInspector::addEditor(QVReportGroupEditor* editor) {
    if (!editor) return;
    // Room for the three editors that awakeFromNib adds.
    if (editors_.empty()) editors_.reserve(3);
    editors_.emplace_back(editor);
}

void QVReportGroupBindingInspector::addEditorOfClass(Class* cls) {
    // The temporary reference lives until addEditor returns, and by then editors_ holds its own.
    // If no editor was made, addEditor ignores the null.
    addEditor(QVReportGroupEditor::reportGroupEditorWithInspector(cls, this).get());
}

Box* QVReportGroupBindingInspector::boxViewWithinSplitView(View* view) {
    if (!splitView_ || !view) return nullptr;
    // The box takes over the view's frame, and the view is then moved to the origin of the box's
    // content view and sized to fill it.
    Ref<Box> box = make<Box>(view->frame());
    box->setBorderType(NoBorder);
    box->setTitlePosition(AtTop);
    box->setContentViewMargins({0, 0});
    box->setAutoresizesSubviews(true);
    box->contentView()->setAutoresizesSubviews(true);
    // Both dimensions stretch, so the editor's view follows its box when a divider is dragged.
    view->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    view->setFrame(Rect{{0, 0}, box->contentView()->frame().size});
    box->contentView()->addSubview(view);
    splitView_->addSubview(box.get());
    // The pointer is borrowed: once this function returns, the split view is what keeps the box.
    return box.get();
}

void QVReportGroupBindingInspector::revertEditors() {
    // Editors get no argument telling them what changed; each one is simply asked to revert.
    for (const Ref<QVReportGroupEditor>& editor : editors_) editor->revert();
}

void QVReportGroupBindingInspector::awakeFromNib() {
    QVInspector::awakeFromNib();
    reportGroups_.clear();
    if (reportGroupPopUp_) {
        setTargetAction(reportGroupPopUp_.get(), this, NS_ACTION(QVReportGroupBindingInspector::selectReportGroupFromPopUp));
        reportGroupPopUp_->setPullsDown(false);
        // Keeps the menu from enabling and disabling its items by itself.
        reportGroupPopUp_->setAutoenablesItems(false);
    }
    setTargetAction(iterateByGroupSwitch_.get(), this, NS_ACTION(QVReportGroupBindingInspector::iterateByGroup));
    if (splitView_) splitView_->setDelegate(this);
    // The order of this list is the order in which the editors' boxes are added to the split view:
    // group items, break items, then total items.
    for (Class* cls : {QVReportGroupGroupItemEditor::classObject(), QVReportGroupBreakItemEditor::classObject(),
                       QVReportGroupTotalItemEditor::classObject()})
        addEditorOfClass(cls);
    // Without a split view no box is made, and the editors still exist but are not placed in the
    // pane.
    for (const Ref<QVReportGroupEditor>& editor : editors_)
        if (Box* box = boxViewWithinSplitView(editor->view())) box->setTitle(editor->reportGroupEditorDisplayName());
    // Runs after the last box is in, so that the space is divided among all of them.
    if (splitView_) splitView_->adjustSubviews();
}

// ---- Reverting

void QVReportGroupBindingInspector::revert(Object* sender) {
    QVInspector::revert(sender);
    ZNRDocument* document = currentDocument();
    if (ZNRDocumentNumberOfReportGroups(document) != 0) {
        // The list holds references, so the groups stay alive while the menu and the editors use
        // them.
        reportGroups_ = ZNRDocumentReportGroups(document);
        // A stable sort keeps groups that compare as equal in the document's order, so they do not
        // change places between reverts.
        std::stable_sort(reportGroups_.begin(), reportGroups_.end(),
                         [](const Ref<ZNRBaseReportGroup>& a, const Ref<ZNRBaseReportGroup>& b) {
                             return a->compareLogically(b.get()) < 0;
                         });
    } else {
        reportGroups_.clear();
    }
    // These three come after the list is up to date: the menu is built from it, and
    // selectedReportGroup answers only groups found in it.
    revertReportGroupPopUp();
    revertIterateByGroupSwitch();
    revertEditors();
}

void QVReportGroupBindingInspector::revertIterateByGroupSwitch() {
    if (!iterateByGroupSwitch_) return;
    Object* graphic = client();
    ZNRBaseReportGroup* effective = effectiveReportGroup();
    // Repeating needs a graphic that can iterate and a group in force, inherited or not, with at
    // least one group item.
    const bool can =
        bindingFlagAnswered(graphic, "canIterateReportGroup") && effective && effective->numberOfGroupItems() != 0;
    iterateByGroupSwitch_->setEnabled(can);
    // The state is on only if iterating is possible. A graphic whose flag is set but whose group
    // has no group items shows a disabled switch that is off.
    iterateByGroupSwitch_->setState(can && bindingFlagAnswered(graphic, "iterateByGroup") ? OnState : OffState);
}

void QVReportGroupBindingInspector::ok(Object* sender) {
    QVInspector::ok(sender);
    // A change of binding can alter whether the graphic may iterate, so the switch is refreshed
    // after an edit.
    revertIterateByGroupSwitch();
}

std::string QVReportGroupBindingInspector::displayTitleForReportGroup(ZNRBaseReportGroup* group) const {
    if (!group) return {};
    const std::string& keyPath = group->keyPath();
    // Counts the parts of the key path as dots plus one, at most 5, and indents two spaces for
    // each. "a.b" has one dot, so two parts and four spaces; seven parts still give ten spaces,
    // and an empty path gives none.
    const std::size_t components =
        keyPath.empty() ? 0 : std::min<std::size_t>(5, std::count(keyPath.begin(), keyPath.end(), '.') + 1);
    return std::string(2 * components, ' ') + group->name();
}

void QVReportGroupBindingInspector::revertReportGroupPopUp() {
    PopUpButton* popUp = reportGroupPopUp_.get();
    if (!popUp) return;
    popUp->removeAllItems();
    // The group travels with its menu item as the represented object, so the action can read it
    // back without relying on the title or the position.
    auto addItem = [&](const std::string& title, Object* group) {
        popUp->addItemWithTitle(title);
        MenuItem* item = popUp->lastItem();
        item->setRepresentedObject(group);
        return item;
    };
    // This entry must stay first: it carries no group, and index 0 is the fallback selection
    // below.
    addItem(QVReportGroupBindingString("- Not Bound to a Report Group -"), nullptr);
    ZNRBaseReportGroup* own = ownReportGroup();
    ZNRBaseReportGroup* effective = effectiveReportGroup();
    MenuItem* ownItem = nullptr;
    MenuItem* effectiveItem = nullptr;
    for (const Ref<ZNRBaseReportGroup>& group : reportGroups_) {
        MenuItem* item = addItem(displayTitleForReportGroup(group.get()), group.get());
        // An own group that is no longer in the list matches no item, so ownItem stays null.
        if (group.get() == own) ownItem = item;
        if (group.get() == effective) effectiveItem = item;
    }
    // The suffix appears only when the group in force is not the graphic's own binding.
    if (effectiveItem && effective != own)
        effectiveItem->setTitle(effectiveItem->title() + QVReportGroupBindingString(" - Inherited"));
    // The graphic's own group wins over an inherited one. With neither in the menu, the entry for
    // no binding is selected.
    MenuItem* chosen = ownItem ? ownItem : effectiveItem;
    if (chosen) popUp->selectItem(chosen);
    else popUp->selectItemAtIndex(0);
    popUp->synchronizeTitleAndSelectedItem();
    popUp->setNeedsDisplay(true);
}

// ---- Actions

void QVReportGroupBindingInspector::nameAction(Object* graphic, const char* name) {
    auto* undoGraphic = dynamicCast<ZNRGraphic>(graphic);
    // An object that is no ZNRGraphic, or has no undo manager, leaves the step unnamed.
    if (UndoManager* undo = undoGraphic ? undoGraphic->undoManager() : nullptr)
        undo->setActionName(QVReportGroupBindingString(name));
}

void QVReportGroupBindingInspector::selectReportGroupFromPopUp(Object* sender) {
    auto* popUp = dynamicCast<PopUpButton>(sender);
    Object* graphic = client();
    MenuItem* item = popUp ? popUp->selectedItem() : nullptr;
    if (!graphic || !item) return;
    // Null when the first entry was chosen, which here means to unbind.
    auto* chosen = dynamicCast<ZNRBaseReportGroup>(item->representedObject());
    // The group it is bound to again is no change, and no step to name.
    if (chosen == ownReportGroup()) return shouldRevert();
    // The same setter binds and unbinds; a null group removes the graphic's own binding.
    graphic->performSelector("setMergeDataSource:", chosen);
    nameAction(graphic, chosen ? "bind report group" : "unbind report group");
    // The panel asks every pane again: what is valid follows the binding.
    if (ZNRDocument* document = currentDocument()) document->postDidChangeSelectionNotificationWithUserInfo(nullptr);
    ok(this);
}

void QVReportGroupBindingInspector::unbindReportGroup(Object*) {
    Object* graphic = client();
    // An inherited group does not count here, as there is no binding on the graphic itself to
    // remove.
    if (!graphic || !ownReportGroup()) return;
    graphic->performSelector("setMergeDataSource:", nullptr);
    ok(this);
    nameAction(graphic, "unbind report group");
}

void QVReportGroupBindingInspector::iterateByGroup(Object* sender) {
    auto* control = dynamicCast<Button>(sender);
    Object* graphic = client();
    if (!control || !graphic) return;
    const bool on = control->state() != OffState;
    // A switch that already agrees with the graphic causes no edit and no undo step; the pane is
    // only asked to revert.
    if (on == bindingFlagAnswered(graphic, "iterateByGroup")) return shouldRevert();
    // The flag is boxed because performSelector passes objects; the temporary lasts until the call
    // returns.
    graphic->performSelector("setIterateByGroup:", toObject(on).get());
    ok(this);
    nameAction(graphic, on ? "set iterates by group" : "clear iterates by group");
}

// ---- Split-view delegate

float QVReportGroupBindingInspector::splitViewConstrainMinCoordinate(SplitView*, float proposed, long) {
    // Keeps 70 free before the divider: a proposed minimum of 100 becomes 170.
    return proposed + 70;
}

float QVReportGroupBindingInspector::splitViewConstrainMaxCoordinate(SplitView*, float proposed, long) {
    // The matching limit on the other side: a proposed maximum of 300 becomes 230.
    return proposed - 70;
}

// No editor can be folded away, which would get round the 70 kept on each side of a divider.
bool QVReportGroupBindingInspector::splitViewCanCollapseSubview(SplitView*, View*) { return false; }

// ---- Detaching

void QVReportGroupBindingInspector::didDetach() {
    // The menu's items point at groups too.
    reportGroups_.clear();
    // The next revert fills both the list and the menu again. Until then selectedReportGroup
    // answers null, as nothing is listed.
    if (reportGroupPopUp_) reportGroupPopUp_->removeAllItems();
    QVInspector::didDetach();
}
