/*
 * Shows a selected table's measures, columns, report switches and named styles in a pane and
 * writes the user's edits back to it. awakeFromNib wires the controls, revert copies the table's
 * values into them, and the action methods look the table up afresh through table() before
 * changing it. Styles are reached by name: the chosen menu item's tag indexes the entries list,
 * and that entry's "name" gives the selectors sent to the table or its class. The choice lives in
 * the pop-up's selected item, with chosenStyleTag_ as the fallback when nothing is selected there.
 */
#include "QVTableInspector.h"

#include "QVTableInspectorPlugin.h"

#include "QVKApplication/controls/KLTViewSelector.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraUI/styles/style-editor/QVStyleChooserPopUpButton.h"
#include "appkit/Application.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/PopUpButtonCell.h"
#include "appkit/TabView.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <cmath>

using namespace ns;

NS_DEFINE_CLASS(QVTableInspector)

void QVTableInspector::describeClass(ClassBuilder<QVTableInspector>& b) {
    // NS_METHODS takes bare method names. addStyleChooserItemWithTitleTagStyle is registered
    // separately because its selector has three parts that are spelled out by hand.
    NS_METHODS(b, table, setHeaderHeight, setRowHeight, setRowSpacing, setAlternativeRowSpacing, setColumnSpacing,
               setRoundedRowFill, addColumn, removeColumn, setDrawAlternativeOnBreakAction,
               setDrawAlternativeOnEndOfDataAction, setMoveToBottomOnEndOfDataAction, selectStyle, addStyle,
               removeStyle, stylePopUpEntries, rebuildStylePopUp, styleChooserWillPopUp, revertStyleEditor,
               selectedStyleTag, selectedStyleEntry, selectedStyleSelector, selectedStyleDescription,
               selectedStyleUndoName, selectedStyleSelectorWithFormat, selectedStyleSetSelector,
               selectedStyleDefaultSelector, selectedStyle, updateSelectedStyleWithStyle,
               styleEditorDescriptionForNoStyle, styleEditorDescriptionForMultipleStyles, styleEditorDidEditStyle)
        .method("addStyleChooserItemWithTitle:tag:style:", &QVTableInspector::addStyleChooserItemWithTitleTagStyle)
        NS_PROPERTIES((tabView, setTabView), (removeColumnButton, setRemoveColumnButton),
                      (addColumnButton, setAddColumnButton), (headerHeightField, setHeaderHeightField),
                      (rowHeightField, setRowHeightField), (rowSpacingField, setRowSpacingField),
                      (alternativeRowSpacingField, setAlternativeRowSpacingField),
                      (columnSpacingField, setColumnSpacingField), (styleChooserPopUp, setStyleChooserPopUp),
                      (styleActionButton, setStyleActionButton), (roundedRowFillSwitch, setRoundedRowFillSwitch),
                      (breakAlternativeSwitch, setBreakAlternativeSwitch),
                      (endOfDataAlternativeSwitch, setEndOfDataAlternativeSwitch),
                      (endOfDataBottomSwitch, setEndOfDataBottomSwitch));
}

// awakeFromNib registers this object for the pop-up's notification, so that registration has to go
// before the object does.
QVTableInspector::~QVTableInspector() { NotificationCenter::defaultCenter()->removeObserver(this); }

std::string QVTableInspector::inspectorDisplayName() { return QVTableInspectorString("Table Inspector"); }

// Accepts a selection of exactly one graphic, and that one must be a table. With a single element,
// front() here and back() in table() are the same graphic.
bool QVTableInspector::isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage*,
                                                                const QVInspectorSelection& selection) {
    return selection.size() == 1 && dynamicCast<ZNRTable>(selection.front().get());
}

// Gives null for an empty selection and also when the last graphic is not a table, so callers have
// to test the result before using it.
ZNRTable* QVTableInspector::table() const {
    const QVInspectorSelection& selection = currentSelection();
    return selection.empty() ? nullptr : dynamicCast<ZNRTable>(selection.back().get());
}

// Wires what the nib builder leaves open: targets and actions of the measure fields and switches,
// the style editor and the style chooser. The column buttons get their actions in the nib builder,
// and the style action button gets its own in revertStyleEditor, since that one changes with the
// selected style.
void QVTableInspector::awakeFromNib() {
    QVInspector::awakeFromNib();
    if (tabView_) tabView_->selectFirstTabViewItem(this);
    const std::pair<TextField*, SEL> fields[] = {
        {headerHeightField_.get(), NS_ACTION(QVTableInspector::setHeaderHeight).selector()},
        {rowHeightField_.get(), NS_ACTION(QVTableInspector::setRowHeight).selector()},
        {rowSpacingField_.get(), NS_ACTION(QVTableInspector::setRowSpacing).selector()},
        {alternativeRowSpacingField_.get(), NS_ACTION(QVTableInspector::setAlternativeRowSpacing).selector()},
        {columnSpacingField_.get(), NS_ACTION(QVTableInspector::setColumnSpacing).selector()}};
    // An outlet that was not connected is null and is skipped, so a pane without one of these
    // fields still works.
    for (const auto& [field, action] : fields) {
        if (!field) continue;
        field->setTarget(this);
        field->setDelegate(this);
        field->setAction(action);
    }
    // The style editor has to be installed before the three setters below, which use it directly.
    installStyleEditor();
    // A table's backgrounds are plain fills without clipping or joins.
    styleEditor()->setFillTypeEnabled(false);
    styleEditor()->setStrokeClipEnabled(false);
    styleEditor()->setStrokeJoinEnabled(false);
    if (styleChooserPopUp_) {
        // With automatic enabling off, the menu does not work out the items' enabled state from
        // their target and action.
        styleChooserPopUp_->setAutoenablesItems(false);
        // The notification arrives just before the menu opens and is observed for this pop-up
        // alone. styleChooserWillPopUp then rebuilds the items, so their marks match the table's
        // styles at that moment.
        NotificationCenter::defaultCenter()->addObserver(this,
                                                         NS_ACTION(QVTableInspector::styleChooserWillPopUp).selector(),
                                                         NSPopUpButtonWillPopUpNotification, styleChooserPopUp_.get());
    }
    const std::pair<Button*, SEL> switches[] = {
        {roundedRowFillSwitch_.get(), NS_ACTION(QVTableInspector::setRoundedRowFill).selector()},
        {breakAlternativeSwitch_.get(), NS_ACTION(QVTableInspector::setDrawAlternativeOnBreakAction).selector()},
        {endOfDataAlternativeSwitch_.get(),
         NS_ACTION(QVTableInspector::setDrawAlternativeOnEndOfDataAction).selector()},
        {endOfDataBottomSwitch_.get(), NS_ACTION(QVTableInspector::setMoveToBottomOnEndOfDataAction).selector()}};
    for (const auto& [button, action] : switches) setTargetAction(button, this, action);
}

// Refreshes the pane from the table after the base class has done its part. Without a table or a
// document the controls keep what they show, because the measures need the document to be turned
// into text.
void QVTableInspector::revert(Object* sender) {
    QVInspector::revert(sender);
    ZNRTable* t = table();
    ZNRDocument* document = currentDocument();
    if (!t || !document) return;
    // The same condition that removeColumn tests: a column is selected and it is not the last one
    // left.
    if (removeColumnButton_) removeColumnButton_->setEnabled(t->selectedColumn() && t->numberOfColumns() > 1);
    const std::pair<TextField*, float> measures[] = {{headerHeightField_.get(), t->headerHeight()},
                                                     {rowHeightField_.get(), t->rowHeight()},
                                                     {rowSpacingField_.get(), t->rowSpacing()},
                                                     {alternativeRowSpacingField_.get(), t->alternativeRowSpacing()},
                                                     {columnSpacingField_.get(), t->columnSpacing()}};
    // The document formats the stored value as a scaled measurement; setMeasure goes the other way
    // with scaledMeasurementFromString.
    for (const auto& [field, value] : measures)
        if (field) KLTUpdateStringValue(field, String::with(document->stringFromScaledMeasurement(value)).get());
    revertStyleEditor();
    revertActionSwitches(t);
}

// Sets the enabled and checked state of the three report switches. Without a merge data source
// they are all off and disabled, whatever flags the table holds; with one, the states follow the
// table's flags and whether the source has break items.
void QVTableInspector::revertActionSwitches(ZNRTable* t) {
    // The data source is the reporting layer's; it is asked by name.
    Object* source = t->effectiveMergeDataSource();
    // Enabled and checked are passed separately because a switch can be enabled while off.
    auto show = [](Button* button, bool enabled, bool on) {
        if (!button) return;
        button->setEnabled(enabled);
        button->setState(on ? OnState : OffState);
    };
    if (!source) {
        for (Button* button : {breakAlternativeSwitch_.get(), endOfDataAlternativeSwitch_.get(),
                               endOfDataBottomSwitch_.get()})
            show(button, false, false);
        return;
    }
    // A source that does not answer this selector counts as having no break items.
    static const SEL numberOfBreakItems("numberOfBreakItems");
    bool hasBreakItems = false;
    if (source->respondsToSelector(numberOfBreakItems))
        hasBreakItems = fromObject<unsigned long>(source->performSelector(numberOfBreakItems).get()) != 0;
    const bool breakOn = t->breakActions() & ZNRTableDrawAlternativeOnBreak;
    // The switch stays enabled while its flag is set, even without break items, so that the flag
    // can still be cleared. With 0 items and the flag set it is enabled and checked; with 0 items
    // and the flag clear it is disabled.
    show(breakAlternativeSwitch_.get(), breakOn || hasBreakItems, breakOn);
    const bool endOn = t->endOfDataActions() & ZNRTableDrawAlternativeOnEndOfData;
    show(endOfDataAlternativeSwitch_.get(), true, endOn);
    // Moving to the bottom can be chosen only while the alternative row is drawn at the end of
    // data, so this switch is enabled by endOn and checked by its own flag.
    show(endOfDataBottomSwitch_.get(), endOn, t->endOfDataActions() & ZNRTableMoveToBottomOnEndOfData);
}

// Editing in the style editor is ended before the base class does its own detaching.
void QVTableInspector::willDetach() {
    if (styleEditor()) styleEditor()->endEditing();
    QVInspector::willDetach();
}

// Names the undo step for a change just made to the table. The format is looked up in the bundle's
// strings first and its %@ is then filled with the table's own name for undo; a table without an
// undo manager gets no name.
void QVTableInspector::nameAction(ZNRTable* t, std::string_view format) {
    if (UndoManager* undo = t->undoManager())
        KLTSetActionNameWithFormat(undo, QVTableInspectorString(format), t->localizedNameForUndo());
}

// Shared by the five measure actions. It reads the typed text, converts it to a measurement, and
// calls the setter and names the undo step only when the value differs from the stored one. A
// sender that is not a control, or a missing table, ends it at once.
void QVTableInspector::setMeasure(Object* sender, Measure measure) {
    auto* control = dynamicCast<Control>(sender);
    ZNRTable* t = table();
    if (!control || !t) return;
    struct Row {
        float (ZNRTable::*get)() const;
        void (ZNRTable::*set)(float);
        const char* undoName;
    };
    // The rows must stand in the order of the Measure enumerators, because the row is picked by
    // the enumerator's integer value. Measure::rowSpacing is 2, for example, and picks the third
    // row; inserting a measure in one place only would make fields set the wrong property.
    static const Row rows[] = {
        {&ZNRTable::headerHeight, &ZNRTable::setHeaderHeight, "set %@ header height"},
        {&ZNRTable::rowHeight, &ZNRTable::setRowHeight, "set %@ row height"},
        {&ZNRTable::rowSpacing, &ZNRTable::setRowSpacing, "set %@ row spacing"},
        {&ZNRTable::alternativeRowSpacing, &ZNRTable::setAlternativeRowSpacing, "set %@ alternative row spacing"},
        {&ZNRTable::columnSpacing, &ZNRTable::setColumnSpacing, "set %@ column spacing"},
    };
    const Row& row = rows[int(measure)];
    const float current = (t->*row.get)();
    float value = current;
    // The text comes from the selected cell when the control has one, otherwise from the control
    // itself.
    Cell* cell = control->selectedCell();
    const std::string text = cell ? cell->stringValue() : control->stringValue();
    // Text that cannot be read as a measurement leaves the table untouched and records no undo
    // name.
    if (!scaledMeasurementFromString(&value, String::with(text).get())) return;
    // A stored value that is not a number never equals what was typed.
    if (value == current && !std::isnan(current)) return shouldRevert();
    (t->*row.set)(value);
    nameAction(t, row.undoName);
    ok(this);
}

void QVTableInspector::setHeaderHeight(Object* sender) { setMeasure(sender, Measure::header); }
void QVTableInspector::setRowHeight(Object* sender) { setMeasure(sender, Measure::row); }
void QVTableInspector::setRowSpacing(Object* sender) { setMeasure(sender, Measure::rowSpacing); }
void QVTableInspector::setAlternativeRowSpacing(Object* sender) {
    setMeasure(sender, Measure::alternativeRowSpacing);
}
void QVTableInspector::setColumnSpacing(Object* sender) { setMeasure(sender, Measure::columnSpacing); }

void QVTableInspector::setRoundedRowFill(Object* sender) {
    auto* control = dynamicCast<Control>(sender);
    ZNRTable* t = table();
    if (!control || !t) return;
    // Any state other than OffState counts as on.
    t->setRoundedRowFills(control->intValue() != OffState);
    nameAction(t, "set %@ rounded rows");
    ok(this);
}

// Changes the table first and names the undo step afterwards, the order the other table edits here
// keep too.
void QVTableInspector::addColumn(Object*) {
    ZNRTable* t = table();
    if (!t) return;
    t->addNewColumn();
    nameAction(t, "add column to %@");
    ok(this);
}

void QVTableInspector::removeColumn(Object*) {
    ZNRTable* t = table();
    if (!t) return;
    ZNRTableColumn* column = t->selectedColumn();
    // The table keeps at least one column: the button is off then, and a
    // removal reached otherwise changes nothing.
    if (!column || t->numberOfColumns() < 2) return Beep();
    t->removeColumn(column);
    nameAction(t, "remove column from %@");
    ok(this);
}

// Reads the current flags and changes one bit, so other break actions stored in the same integer
// survive.
void QVTableInspector::setDrawAlternativeOnBreakAction(Object* sender) {
    auto* control = dynamicCast<Control>(sender);
    ZNRTable* t = table();
    if (!control || !t) return;
    const int actions = t->breakActions();
    t->setBreakActions(control->intValue() != OffState ? actions | ZNRTableDrawAlternativeOnBreak
                                                       : actions & ~ZNRTableDrawAlternativeOnBreak);
}

// Switching on adds the draw flag and leaves the move flag as it is.
void QVTableInspector::setDrawAlternativeOnEndOfDataAction(Object* sender) {
    auto* control = dynamicCast<Control>(sender);
    ZNRTable* t = table();
    if (!control || !t) return;
    const int actions = t->endOfDataActions();
    // Moving to the bottom is part of drawing the alternative: off takes both.
    t->setEndOfDataActions(control->intValue() != OffState
                               ? actions | ZNRTableDrawAlternativeOnEndOfData
                               : actions & ~(ZNRTableDrawAlternativeOnEndOfData | ZNRTableMoveToBottomOnEndOfData));
}

// Changes the move flag alone. revertActionSwitches enables this switch only while the draw flag
// is set, which keeps the two flags consistent from the pane's side.
void QVTableInspector::setMoveToBottomOnEndOfDataAction(Object* sender) {
    auto* control = dynamicCast<Control>(sender);
    ZNRTable* t = table();
    if (!control || !t) return;
    const int actions = t->endOfDataActions();
    t->setEndOfDataActions(control->intValue() != OffState ? actions | ZNRTableMoveToBottomOnEndOfData
                                                           : actions & ~ZNRTableMoveToBottomOnEndOfData);
}

// ---- Styles

Array* QVTableInspector::stylePopUpEntries() {
    if (!entriesLoaded_) {
        // Set before loading, so a missing or unusable file is not looked for again. A property
        // list whose root is not an array casts to null and ends up as the empty array below.
        entriesLoaded_ = true;
        Bundle* bundle = Bundle::bundleForClass(QVTableInspectorPlugin::classObject());
        if (auto path = bundle ? bundle->pathForResource("TableInspectorStylePopUpEntries", "plist") : std::nullopt)
            stylePopUpEntries_ = Ref<Array>(dynamicCast<Array>(propertyListWithContentsOfFile(*path).get()));
        if (!stylePopUpEntries_) stylePopUpEntries_ = Array::with(std::vector<Ref<Object>>{});
    }
    return stylePopUpEntries_.get();
}

// The pop-up's selected item decides. The remembered tag is used when there is no pop-up or
// nothing is selected in it, as when its items have not been built yet.
long QVTableInspector::selectedStyleTag() const {
    MenuItem* item = styleChooserPopUp_ ? styleChooserPopUp_->selectedItem() : nullptr;
    return item ? item->tag() : chosenStyleTag_;
}

// A tag is the entry's index in the list, as given out by rebuildStylePopUp. With 4 entries, tags
// 0 to 3 are valid, while -1 and 4 give null; so does an entry that is not a dictionary.
Dictionary* QVTableInspector::selectedStyleEntry() {
    Array* entries = stylePopUpEntries();
    const long tag = selectedStyleTag();
    if (!entries || tag < 0 || std::size_t(tag) >= entries->count()) return nullptr;
    return dynamicCast<Dictionary>(entries->objectAtIndex(std::size_t(tag)));
}

// A missing entry, a missing key and a value that is not a string all give an empty string, which
// the selector methods below take as "no style to ask for".
std::string QVTableInspector::entryText(const char* key) {
    Dictionary* entry = selectedStyleEntry();
    Object* value = entry ? entry->objectForKey(key) : nullptr;
    return value && value->textIfString() ? *value->textIfString() : std::string();
}

std::string QVTableInspector::selectedStyleSelector() { return entryText("name"); }
std::string QVTableInspector::selectedStyleDescription() { return entryText("description"); }
std::string QVTableInspector::selectedStyleUndoName() { return entryText("displayName"); }

// Splits the name into its upper-cased first letter and the rest to fill the format's two %@. An
// entry named "rowStyle" becomes "R" and "owStyle", so "set%@%@:" gives "setRowStyle:" and
// "default%@%@" gives "defaultRowStyle". An empty name returns early, because there is no first
// letter to take.
std::string QVTableInspector::selectedStyleSelectorWithFormat(const std::string& format) {
    std::string name = selectedStyleSelector();
    if (name.empty()) return {};
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    std::string first(1, char(std::toupper(static_cast<unsigned char>(name[0]))));
    return ns::format(format, first, name.substr(1));
}

std::string QVTableInspector::selectedStyleSetSelector() { return selectedStyleSelectorWithFormat("set%@%@:"); }
std::string QVTableInspector::selectedStyleDefaultSelector() { return selectedStyleSelectorWithFormat("default%@%@"); }

// Sends the entry's name to the table as a getter. Null can mean that there is no table or entry,
// that the table does not answer the selector, or that the style is simply not set.
Ref<ZNRGraphicStyle> QVTableInspector::selectedStyle() {
    ZNRTable* t = table();
    const std::string getter = selectedStyleSelector();
    if (!t || getter.empty() || !t->respondsToSelector(SEL(getter))) return nullptr;
    return Ref<ZNRGraphicStyle>(dynamicCast<ZNRGraphicStyle>(t->performSelector(SEL(getter)).get()));
}

// The setter's name comes from the bundle's list rather than from code, so the table is asked
// whether it responds before the message is sent. A null style clears the setting, which is how
// removeStyle works.
void QVTableInspector::setSelectedStyleOnTable(ZNRTable* t, ZNRGraphicStyle* style) {
    const std::string setter = selectedStyleSetSelector();
    if (!setter.empty() && t->respondsToSelector(SEL(setter))) t->performSelector(SEL(setter), style);
}

// Like nameAction, but the format has a second %@ that takes the entry's display name. It reads
// the selected entry, so the selection must not change between the edit and this call.
void QVTableInspector::nameStyleAction(ZNRTable* t, std::string_view format) {
    if (UndoManager* undo = t->undoManager())
        KLTSetActionNameWithFormat(undo, QVTableInspectorString(format), t->localizedNameForUndo(),
                                   selectedStyleUndoName());
}

// Whether the style is non-null is passed on as the item's presence, so the menu can tell styles
// the table has from those it lacks.
MenuItem* QVTableInspector::addStyleChooserItemWithTitleTagStyle(const std::string& title, long tag,
                                                                 ZNRGraphicStyle* style) {
    if (!styleChooserPopUp_) return nullptr;
    return styleChooserPopUp_->addItemWithTitleTargetActionTagIsPresent(
        title, this, NS_ACTION(QVTableInspector::selectStyle).selector(), tag, style != nullptr);
}

void QVTableInspector::rebuildStylePopUp() {
    if (!styleChooserPopUp_) return;
    // Read before the items are removed, since the selection that holds the tag goes with them.
    const long chosen = selectedStyleTag();
    styleChooserPopUp_->removeAllItems();
    ZNRTable* t = table();
    Array* entries = stylePopUpEntries();
    for (std::size_t i = 0; entries && i < entries->count(); ++i) {
        auto* entry = dynamicCast<Dictionary>(entries->objectAtIndex(i));
        Object* title = entry ? entry->objectForKey("title") : nullptr;
        Object* name = entry ? entry->objectForKey("name") : nullptr;
        Ref<ZNRGraphicStyle> style;
        // The getter is called only if the table answers it. Otherwise the style stays null and
        // the item is still added, as one the table does not have.
        if (t && name && name->textIfString() && t->respondsToSelector(SEL(*name->textIfString())))
            style = Ref<ZNRGraphicStyle>(dynamicCast<ZNRGraphicStyle>(t->performSelector(SEL(*name->textIfString())).get()));
        // The index becomes the tag, which is what lets selectedStyleEntry find the entry again.
        // Entries that are not dictionaries keep their place with an empty title, so later tags do
        // not shift.
        addStyleChooserItemWithTitleTagStyle(title ? title->description() : std::string(), long(i), style.get());
    }
    // The pop-up shows the selected item's title.
    if (styleChooserPopUp_->selectItemWithTag(chosen)) chosenStyleTag_ = chosen;
}

void QVTableInspector::styleChooserWillPopUp(Notification*) { rebuildStylePopUp(); }

// Brings the chooser, the style editor, the Add/Remove button and the rounded-rows switch in line
// with the table and the chosen entry. It runs on each revert that finds a table and a document,
// and after selectStyle.
void QVTableInspector::revertStyleEditor() {
    // The items are first built here, when the menu is still empty; later rebuilds happen as the
    // menu is about to open.
    if (styleChooserPopUp_ && styleChooserPopUp_->numberOfItems() == 0) rebuildStylePopUp();
    if (MenuItem* item = styleChooserPopUp_ ? styleChooserPopUp_->selectedItem() : nullptr) chosenStyleTag_ = item->tag();
    // No entries: nothing to ask the table for.
    Ref<ZNRGraphicStyle> style = selectedStyleEntry() ? selectedStyle() : nullptr;
    if (styleEditor()) styleEditor()->setStyle(style.get());
    if (styleChooserPopUp_) {
        styleChooserPopUp_->synchronizeTitleAndSelectedItem();
        if (MenuItem* item = styleChooserPopUp_->selectedItem()) {
            item->setImage(nullptr);
            item->setState(style ? OnState : OffState);
        }
    }
    if (styleActionButton_) {
        // Presence is read back from the editor, so the button must be updated after setStyle
        // above. One button serves both ways: its title and action change together.
        const bool present = styleEditor() && styleEditor()->style();
        styleActionButton_->setTitle(QVTableInspectorString(present ? "Remove" : "Add"));
        styleActionButton_->setTarget(this);
        styleActionButton_->setAction(present ? NS_ACTION(QVTableInspector::removeStyle).selector()
                                              : NS_ACTION(QVTableInspector::addStyle).selector());
        styleActionButton_->setEnabled(selectedStyleEntry() != nullptr);
    }
    ZNRTable* t = table();
    if (roundedRowFillSwitch_ && t) roundedRowFillSwitch_->setState(t->roundedRowFills() ? OnState : OffState);
}

// Remembers the tag before refreshing, so the choice holds even without a pop-up. A sender that is
// not a menu item changes no choice and just refreshes.
void QVTableInspector::selectStyle(Object* sender) {
    if (auto* item = dynamicCast<MenuItem>(sender)) {
        chosenStyleTag_ = item->tag();
        if (styleChooserPopUp_) styleChooserPopUp_->selectItemWithTag(item->tag());
    }
    revertStyleEditor();
}

// Asks the table class, not the instance, for the default style and hands it to the instance's
// setter. For an entry named "rowStyle" that is defaultRowStyle on the class, then setRowStyle: on
// the table.
void QVTableInspector::addStyle(Object*) {
    ZNRTable* t = table();
    const std::string factory = selectedStyleDefaultSelector();
    if (!t || factory.empty() || !ZNRTable::classObject()->respondsToSelector(SEL(factory))) return;
    // The local reference keeps the new style alive until the setter has received it.
    Ref<Object> style = ZNRTable::classObject()->performSelector(SEL(factory));
    setSelectedStyleOnTable(t, dynamicCast<ZNRGraphicStyle>(style.get()));
    nameStyleAction(t, "add %@ %@");
    ok(this);
}

void QVTableInspector::removeStyle(Object*) {
    ZNRTable* t = table();
    if (!t || !selectedStyleEntry()) return;
    setSelectedStyleOnTable(t, nullptr);
    nameStyleAction(t, "remove %@ %@");
    ok(this);
}

// Stores the edited style and names the undo step, but leaves the call to ok to
// styleEditorDidEditStyle.
void QVTableInspector::updateSelectedStyleWithStyle(ZNRGraphicStyle* style) {
    ZNRTable* t = table();
    if (!t || !selectedStyleEntry()) return;
    setSelectedStyleOnTable(t, style);
    nameStyleAction(t, "update %@ %@");
}

std::string QVTableInspector::styleEditorDescriptionForNoStyle(QVStyleEditor*) {
    return ns::format(QVTableInspectorString("No %@"), selectedStyleDescription());
}

// A null editor is passed on as a null style, which clears the chosen style on the table.
void QVTableInspector::styleEditorDidEditStyle(QVStyleEditor* editor) {
    updateSelectedStyleWithStyle(editor ? editor->style() : nullptr);
    ok(this);
}

// Defined here because the header only forward-declares the button class, while this file includes
// its full type.
void QVTableInspector::setStyleChooserPopUp(QVStyleChooserPopUpButton* button) {
    styleChooserPopUp_ = Ref<QVStyleChooserPopUpButton>(button);
}
