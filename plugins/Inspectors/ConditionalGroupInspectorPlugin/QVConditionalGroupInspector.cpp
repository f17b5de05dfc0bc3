/*
 * Runs the pane that picks which member of a conditional group is shown and edits that member's
 * printing condition. User input arrives from the table, the position control, the number field,
 * the token wells, the toggle and the comparison pop-up; each handler looks the group up again,
 * changes the model, names the undo step and calls ok. A condition is not altered in place: a new
 * one is built from the old tokens and comparison and set on the shown member. In the other
 * direction, revert copies the model into the controls, with isReloading_ keeping the table's
 * selection changes from being taken for clicks.
 */
#include "QVConditionalGroupInspector.h"

#include "QVConditionalGroupInspectorPlugin.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRPrintingCondition.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"
#include "QuiveraUI/styles/controls/QVInspectorMergeTokenTextView.h"
#include "appkit/Button.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/PopUpButton.h"
#include "appkit/SegmentedControl.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runtime/Class.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

using namespace ns;

NS_DEFINE_CLASS(QVConditionalGroupInspector)

namespace {
// What a new condition starts with. It has to be among the engine's comparison names, or
// makeCondition returns null and no condition is added.
const char* const conditionalDefaultComparison = "isEqualTo:";

// The class of the engine's conditional group, taken once.
Class* conditionalGroupClass() {
    static Class* const cls = ZNRConditionalGroup::classObject();
    return cls;
}

// Null answers false, so the result of keyGraphic() can be passed in untested.
bool isConditionalGroup(Object* object) { return object && object->isKindOfClass(conditionalGroupClass()); }
} // namespace

void QVConditionalGroupInspector::describeClass(ClassBuilder<QVConditionalGroupInspector>& b) {
    using T = QVConditionalGroupInspector;
    // The two-argument filler needs its selector spelled out, and the inherited member table is
    // published under the outlet name displayedItemTableView.
    NS_METHODS(b, configureConditionPopUp, revertDisplayedCondition, setDisplayedGraphicIndexTo,
               setDisplayedGraphicIndex, setDisplayedGraphicByPosition, addOrRemoveCondition,
               mergeTokenTextViewDidReceiveMergeToken, setComparisonSelector)
        .method("configureConditionPopUpWithTypes:descriptions:", &T::configureConditionPopUpWithTypesDescriptions)
        .property("displayedItemTableView", &T::memberTableView, &T::setMemberTableView)
        NS_PROPERTIES((conditionLeftTokenTextView, setConditionLeftTokenTextView),
                      (conditionRightTokenTextView, setConditionRightTokenTextView),
                      (conditionPopUp, setConditionPopUp), (conditionActionButton, setConditionActionButton),
                      (displayedGraphicPositionControl, setDisplayedGraphicPositionControl),
                      (displayedGraphicIndexField, setDisplayedGraphicIndexField));
}

// The outlet setters just store the view. awakeFromNib does the wiring, so the outlets have to be
// set before it runs.
void QVConditionalGroupInspector::setConditionLeftTokenTextView(QVInspectorMergeTokenTextView* view) {
    leftTokenView_ = view;
}
void QVConditionalGroupInspector::setConditionRightTokenTextView(QVInspectorMergeTokenTextView* view) {
    rightTokenView_ = view;
}
void QVConditionalGroupInspector::setConditionPopUp(PopUpButton* popUp) { conditionPopUp_ = popUp; }
void QVConditionalGroupInspector::setConditionActionButton(Button* button) { conditionActionButton_ = button; }
void QVConditionalGroupInspector::setDisplayedGraphicPositionControl(SegmentedControl* control) {
    positionControl_ = control;
}
void QVConditionalGroupInspector::setDisplayedGraphicIndexField(TextField* field) { indexField_ = field; }

std::string QVConditionalGroupInspector::inspectorDisplayName() {
    return QVConditionalGroupInspectorString("Conditional Group Inspector");
}

std::vector<Class*> QVConditionalGroupInspector::inspectorsClassesSuperceeded() const {
    // The group pane lives in another bundle: found by name, once it is loaded.
    static Class* superseded = nullptr;
    // A failed lookup is not remembered: the pointer stays null and the next call tries again.
    // Once the class is found, it is kept and no further lookup is made.
    if (!superseded) superseded = Class::named("QVGroupContentInspector");
    return superseded ? std::vector<Class*>{superseded} : std::vector<Class*>{};
}

bool QVConditionalGroupInspector::isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage* page,
                                                                           const QVInspectorSelection& selection) {
    // A conditional key graphic is enough whatever else is selected. Without one, the selection
    // must be exactly one conditional group, so two selected groups and no such key graphic make
    // the pane invalid.
    if (page && isConditionalGroup(page->keyGraphic())) return true;
    return selection.size() == 1 && isConditionalGroup(selection.front().get());
}

ZNRConditionalGroup* QVConditionalGroupInspector::conditionalGroup() const {
    // Null when the inspected object is not a conditional group; the handlers test for this before
    // they touch the model.
    return dynamicCast<ZNRConditionalGroup>(object());
}

// ---- awaking

void QVConditionalGroupInspector::awakeFromNib() {
    QVGroupMembersInspector::awakeFromNib();
    if (leftTokenView_) {
        leftTokenView_->standardConfiguration();
        leftTokenView_->setDragDelegate(this);
    }
    configureConditionPopUp();
    if (rightTokenView_) {
        rightTokenView_->standardConfiguration();
        rightTokenView_->setDragDelegate(this);
    }
    // The comparison pop-up is not among these because its action is set where its items are
    // filled in.
    setTargetAction(conditionActionButton_.get(), this, NS_ACTION(QVConditionalGroupInspector::addOrRemoveCondition));
    setTargetAction(positionControl_.get(), this, NS_ACTION(QVConditionalGroupInspector::setDisplayedGraphicByPosition));
    setTargetAction(indexField_.get(), this, NS_ACTION(QVConditionalGroupInspector::setDisplayedGraphicIndex));
}

// Reads the comparison names and their titles from the plugin's own bundle. A file that is not
// found yields null and counts as a list of no entries: with both gone the pop-up is merely empty,
// but with one gone and the other filled the counts differ and the next method raises.
void QVConditionalGroupInspector::configureConditionPopUp() {
    Bundle* bundle = Bundle::bundleForClass(QVConditionalGroupInspectorPlugin::classObject());
    auto load = [&](const char* name) -> Ref<Object> {
        auto path = bundle ? bundle->pathForResource(name, "plist") : std::nullopt;
        return path ? propertyListWithContentsOfFile(*path) : nullptr;
    };
    Ref<Object> types = load("PrintingConditionTypes"), descriptions = load("PrintingConditionDescriptions");
    // A file whose root is of the wrong kind casts to null here and is then treated like one that
    // was not found.
    configureConditionPopUpWithTypesDescriptions(dynamicCast<Array>(types.get()),
                                                 dynamicCast<Dictionary>(descriptions.get()));
}

void QVConditionalGroupInspector::configureConditionPopUpWithTypesDescriptions(Array* types, Dictionary* descriptions) {
    const std::size_t typeCount = types ? types->count() : 0, descriptionCount = descriptions ? descriptions->count() : 0;
    // Checked before the outlet test, so differing counts raise even when there is no pop-up to
    // fill. Equal counts do not prove that the names match; a name without a title is shown as
    // itself below.
    if (typeCount != descriptionCount)
        raise(NSInternalInconsistencyException, "Mismatch in number a conditions and their descriptions");
    if (!conditionPopUp_) return;
    conditionPopUp_->removeAllItems();
    setTargetAction(conditionPopUp_.get(), this, NS_ACTION(QVConditionalGroupInspector::setComparisonSelector));
    for (std::size_t i = 0; i < typeCount; ++i) {
        // The array decides the order of the items; the dictionary just supplies a title for each
        // name.
        Object* name = types->objectAtIndex(i);
        Object* title = descriptions->objectForKey(name);
        conditionPopUp_->addItemWithTitle(title ? title->description() : name->description());
        // The name, not the title, identifies the item later on: revertDisplayedCondition searches
        // for it and setComparisonSelector passes it to makeCondition. Titles can therefore be
        // translated freely.
        conditionPopUp_->lastItem()->setRepresentedObject(name);
    }
}

// ---- reverting

void QVConditionalGroupInspector::revert(Object* sender) {
    ZNRGraphicGroup* g = group();
    ZNRConditionalGroup* conditional = conditionalGroup();
    // NotFound stands both for no conditional group and for no shown member; either way the table
    // ends up with no row selected.
    const std::size_t displayed = conditional ? conditional->displayedGraphicIndex() : NotFound;
    QVInspector::revert(sender);
    // The list has to be refreshed before the table and the position controls, since row numbers,
    // column widths and the member count are all taken from it.
    members_.reload(g, currentDocument());
    revertDisplayedCondition();
    if (KLTDragInsertionTableView* table = memberTableView()) {
        // Reloading and selecting can themselves report a selection change. Without the flag,
        // tableViewSelectionDidChange would treat that as a click and write to the model in the
        // middle of a revert.
        isReloading_ = true;
        table->reloadData();
        members_.fitColumns(table);
        // NotFound is ruled out before the index is narrowed to int. With three members, indexes 0
        // to 2 select a row and an index of 3 clears the selection.
        if (displayed != NotFound && static_cast<int>(displayed) < members_.numberOfGraphics())
            table->selectRow(members_.rowForGraphicIndex(static_cast<int>(displayed)), false);
        else
            table->deselectAll(nullptr);
        isReloading_ = false;
    }
    revertPositionControls();
    revertMoveToVisibleButton();
}

void QVConditionalGroupInspector::revertPositionControls() {
    ZNRConditionalGroup* conditional = conditionalGroup();
    const long count = members_.numberOfGraphics();
    // From here on -1 means that no member is shown, which keeps the segment untouched and the
    // number field blank.
    const long displayed = conditional && conditional->displayedGraphicIndex() != NotFound
                               ? static_cast<long>(conditional->displayedGraphicIndex())
                               : -1;
    if (positionControl_) {
        positionControl_->setSegmentCount(count);
        for (long i = 0; i < count; ++i) positionControl_->setLabelForSegment(std::to_string(i + 1), i);
        if (displayed >= 0) positionControl_->setSelectedSegment(displayed);
        positionControl_->setEnabled(conditional && count > 0);
    }
    if (indexField_) {
        // The model counts from zero and the pane from one: index 2 selects the segment labelled 3
        // and puts 3 in the field. setDisplayedGraphicIndex takes the one off again.
        indexField_->setStringValue(displayed >= 0 ? std::to_string(displayed + 1) : std::string());
        indexField_->setEnabled(conditional && count > 0);
    }
}

// Follows the chain from group to shown member to condition, any link of which may be null.
// Without a member the toggle is disabled too; with a member but no condition the toggle stays
// usable, while the wells are emptied and the pop-up is disabled.
void QVConditionalGroupInspector::revertDisplayedCondition() {
    ZNRConditionalGroup* conditional = conditionalGroup();
    ZNRGraphic* displayed = conditional ? conditional->displayedGraphic() : nullptr;
    ZNRPrintingCondition* condition = displayed ? displayed->printingCondition() : nullptr;
    if (leftTokenView_) leftTokenView_->setMergeToken(condition ? condition->leftToken() : nullptr);
    if (rightTokenView_) rightTokenView_->setMergeToken(condition ? condition->rightToken() : nullptr);
    if (conditionPopUp_) {
        long item = 0;
        if (condition) {
            Ref<String> name = String::with(condition->comparisonSelector().name());
            // A comparison that is not in the pop-up is found at -1, which max raises to 0, so the
            // first item is selected.
            item = std::max(0L, conditionPopUp_->indexOfItemWithRepresentedObject(name.get()));
        }
        // An empty pop-up has no item 0 to select.
        if (conditionPopUp_->numberOfItems() > 0) conditionPopUp_->selectItemAtIndex(item);
        conditionPopUp_->setEnabled(condition != nullptr);
    }
    if (conditionActionButton_) {
        if (!displayed) {
            conditionActionButton_->setTitle(QVConditionalGroupInspectorString("Condition"));
            conditionActionButton_->setEnabled(false);
        } else {
            conditionActionButton_->setEnabled(true);
            conditionActionButton_->setTitle(
                QVConditionalGroupInspectorString(condition ? "Remove Condition" : "Add Condition"));
            // The switch mirrors the model here, so the next click flips it to the state the user
            // is asking for, which is how addOrRemoveCondition reads it.
            conditionActionButton_->setState(condition ? 1 : 0);
        }
    }
}

// ---- the displayed member

void QVConditionalGroupInspector::nameConditionalUndo(const char* key, ZNRGraphic* member) const {
    ZNRConditionalGroup* conditional = conditionalGroup();
    UndoManager* undo = conditional ? conditional->undoManager() : nullptr;
    if (!undo || !member) return;
    // The string lookup falls back to the key itself, so each key must carry the %@ that takes the
    // member's name, as "show %@" does.
    undo->setActionName(ns::format(QVConditionalGroupInspectorString(key), member->localizedNameForUndo()));
}

// Row clicks, segments and the number field all end here with an index counted from zero.
void QVConditionalGroupInspector::setDisplayedGraphicIndexTo(long index) {
    ZNRConditionalGroup* conditional = conditionalGroup();
    const long count = conditional ? static_cast<long>(conditional->numberOfGraphics()) : 0;
    // This return must precede the clamp: with no members the upper bound would be -1, below the
    // lower bound of 0, which std::clamp does not allow.
    if (count == 0) return;
    // With four members, 9 typed in the field arrives as 8 and becomes 3, the last member; 0 typed
    // arrives as -1 and becomes 0, the first.
    const auto shown = static_cast<std::size_t>(std::clamp(index, 0L, count - 1));
    // Showing the member already shown records no step, so nothing is named.
    if (shown != conditional->displayedGraphicIndex()) {
        conditional->setDisplayedGraphicIndex(shown);
        nameConditionalUndo("show %@", conditional->displayedGraphic());
    }
    // Reached even when the index did not change, so a number that was clamped back to the current
    // member still goes through ok.
    ok(this);
}

void QVConditionalGroupInspector::setDisplayedGraphicIndex(Object* sender) {
    // The field counts from one: 3 asks for index 2.
    if (auto* control = dynamicCast<Control>(sender)) setDisplayedGraphicIndexTo(control->intValue() - 1L);
}

void QVConditionalGroupInspector::setDisplayedGraphicByPosition(Object* sender) {
    // Segments count from zero, as members do, so nothing is subtracted.
    if (auto* control = dynamicCast<SegmentedControl>(sender)) setDisplayedGraphicIndexTo(control->selectedSegment());
}

// ---- the displayed member's condition

Ref<ZNRPrintingCondition> QVConditionalGroupInspector::makeCondition(ZNRMergeToken* left, ZNRMergeToken* right,
                                                                     const std::string& comparison) {
    // The condition class belongs to the engine and is looked up each time.
    if (!Class::named("ZNRPrintingCondition")) return nullptr;
    // Only the engine's own comparisons are selectors; another name finds none.
    const SEL selector = SEL::existing(comparison);
    // Both tests are needed: a selector can exist in the program without being one of the engine's
    // comparisons. Callers take the null result as a reason to leave the present condition alone.
    const auto& names = ZNRPrintingCondition::comparisonSelectorNames();
    if (selector.isNull() || std::find(names.begin(), names.end(), comparison) == names.end()) return nullptr;
    return ZNRPrintingCondition::printingConditionWithLeftTokenRightToken(left, right, selector);
}

void QVConditionalGroupInspector::setDisplayedCondition(ZNRPrintingCondition* condition, const char* undoKey) {
    ZNRConditionalGroup* conditional = conditionalGroup();
    ZNRGraphic* displayed = conditional ? conditional->displayedGraphic() : nullptr;
    if (!displayed) return;
    // The change comes first so that the name lands on the step it records; ok runs last, when
    // both are in place.
    displayed->setPrintingCondition(condition);
    nameConditionalUndo(undoKey, displayed);
    ok(this);
}

void QVConditionalGroupInspector::addOrRemoveCondition(Object* sender) {
    auto* toggle = dynamicCast<Button>(sender);
    if (!toggle) return;
    // The click has already flipped the switch when the action arrives, so a state other than 0
    // asks for a condition to be added.
    if (toggle->state() != 0) {
        Ref<ZNRPrintingCondition> condition = makeCondition(nullptr, nullptr, conditionalDefaultComparison);
        if (!condition) return;
        setDisplayedCondition(condition.get(), "add condition to %@");
        // The condition just added has neither token yet, so the palette that supplies them is
        // opened at once.
        QVMergeTokenManager::sharedMergeTokenManager()->showMergeTokenPanel(this);
    } else {
        setDisplayedCondition(nullptr, "remove condition from %@");
    }
}

// The well already holds the dropped token when this runs. The token is read from it and joined
// with the other side of the present condition to make a new one.
void QVConditionalGroupInspector::mergeTokenTextViewDidReceiveMergeToken(Object* sender) {
    ZNRConditionalGroup* conditional = conditionalGroup();
    ZNRGraphic* displayed = conditional ? conditional->displayedGraphic() : nullptr;
    auto* view = dynamicCast<QVInspectorMergeTokenTextView>(sender);
    if (!displayed || !view) return;
    ZNRMergeToken* token = view->mergeToken();
    ZNRPrintingCondition* old = displayed->printingCondition();
    // Without a condition the token starts one, on the left, whichever well took it.
    const bool left = !old || view == leftTokenView_.get();
    // The present comparison is kept. If the member has A isEqualTo: B and C lands in the right
    // well, the result is A isEqualTo: C; if it has no condition, C becomes the left token with
    // nothing on the right.
    const std::string comparison = old ? old->comparisonSelector().name() : conditionalDefaultComparison;
    // The second branch can use old untested, because left is true whenever old is null.
    Ref<ZNRPrintingCondition> condition =
        left ? makeCondition(token, old ? old->rightToken() : nullptr, comparison)
             : makeCondition(old->leftToken(), token, comparison);
    if (condition) setDisplayedCondition(condition.get(), old ? "change condition of %@" : "add condition to %@");
}

void QVConditionalGroupInspector::setComparisonSelector(Object* sender) {
    auto* popUp = dynamicCast<PopUpButton>(sender);
    MenuItem* item = popUp ? popUp->selectedItem() : nullptr;
    ZNRConditionalGroup* conditional = conditionalGroup();
    ZNRGraphic* displayed = conditional ? conditional->displayedGraphic() : nullptr;
    ZNRPrintingCondition* old = displayed ? displayed->printingCondition() : nullptr;
    // The pop-up can change a condition but not start one; without a condition the choice is
    // dropped.
    if (!item || !item->representedObject() || !old) return;
    // Both tokens carry over, and the item's represented name replaces the comparison.
    Ref<ZNRPrintingCondition> condition =
        makeCondition(old->leftToken(), old->rightToken(), item->representedObject()->description());
    if (condition) setDisplayedCondition(condition.get(), "change condition of %@");
}

// ---- the member list

void QVConditionalGroupInspector::tableViewSelectionDidChange(Notification*) {
    if (isReloading_) return;
    const int row = selectedRow();
    // Rows are translated to member indexes by the list rather than taken as equal. Losing the row
    // selection gives -1 and keeps the shown member, so just the button is refreshed.
    if (row >= 0) setDisplayedGraphicIndexTo(members_.graphicIndexForRow(row));
    revertMoveToVisibleButton();
}
