// The user-defined page's menus: the class pop-up with its display names,
// and the actions pull-down, rebuilt before each opening.
#include "QVUserDefinedMergeTokenSource.h"

#include "QVUserDefinedMergeTokenSourcePlugin.h"

#include "QuiveraUI/inspection/inspectors/QVActionMenuPopUpButton.h"

#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "appkit/Event.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/PopUpButton.h"
#include "appkit/PopUpButtonCell.h"
#include "appkit/Window.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

using namespace ns;

namespace {

// The date class that Option offers in place of the calendar date.
constexpr const char* userDefinedPlainDateClass = "NSDate";

} // namespace

// Falls back to the class name itself when the table didn't load or holds no string for it, so the
// caller always has something to show: without a table, "NSDate" is shown as "NSDate".
std::string QVUserDefinedMergeTokenSource::displayNameForClassName(const std::string& className) const {
    auto* shown = displayNamesForValueClassNames_
                      ? dynamicCast<String>(displayNamesForValueClassNames_->objectForKey(className))
                      : nullptr;
    return shown ? shown->string() : className;
}

// Takes the first of valueClassNames_ as the default class. Unlike displayNameForClassName, it
// gives an empty string when the table has no entry, so the result may be blank. The pop-up shows
// it while no token is selected.
std::string QVUserDefinedMergeTokenSource::defaultDisplayNameForClassName() const {
    if (valueClassNames_.empty() || !displayNamesForValueClassNames_) return {};
    auto* shown = dynamicCast<String>(displayNamesForValueClassNames_->objectForKey(valueClassNames_.front()));
    return shown ? shown->string() : std::string();
}

// Decides whether the default value can be typed: selectMergeTokenAction enables the default field
// only for these classes. The comparison is exact, so a class added to the menu stays without text
// entry until it is listed here too.
bool QVUserDefinedMergeTokenSource::valueClassTakesText(const std::string& className) {
    // The classes whose values are made from a string of their own form.
    static const char* const fromText[] = {ZNRValueClassNameString, ZNRValueClassNameDecimalNumber,
                                           ZNRValueClassNameDate, userDefinedPlainDateClass};
    return std::any_of(std::begin(fromText), std::end(fromText),
                       [&](const char* name) { return className == name; });
}

// Selects the item with this title, and hands the title to the cell when no item has it. This way
// a token whose class isn't on the menu can still show its class.
void QVUserDefinedMergeTokenSource::titleClassPopUp(const std::string& title) {
    if (!classPopUp_) return;
    if (!classPopUp_->selectItemWithTitle(title))
        if (PopUpButtonCell* cell = classPopUp_->popUpCell()) cell->setTitle(title);
}

// Needs valueClassNames_ and the display names, both set by the constructor. Each item shows a
// display name but carries the class name as its represented object, which is what
// setMergeItemClassName reads; titles can therefore change without touching what the document
// stores.
void QVUserDefinedMergeTokenSource::buildClassPopUp() {
    if (!classPopUp_) return;
    setTargetAction(classPopUp_.get(), this, NS_ACTION(QVUserDefinedMergeTokenSource::setMergeItemClassName));
    classPopUp_->removeAllItems();
    // Added through the pop-up, so that choosing one selects it and sends the pop-up's action.
    for (const std::string& className : valueClassNames_) {
        classPopUp_->addItemWithTitle(displayNameForClassName(className));
        classPopUp_->lastItem()->setRepresentedObject(String::with(className).get());
    }
    // Skipped when the list already offers the plain date, which would otherwise appear twice. The
    // index is -1 if there is no calendar date to pair it with; with the calendar date at 3, the
    // plain date goes in at 4.
    if (std::find(valueClassNames_.begin(), valueClassNames_.end(), userDefinedPlainDateClass) == valueClassNames_.end()) {
        long calendar = classPopUp_->indexOfItemWithRepresentedObject(String::with(ZNRValueClassNameDate).get());
        if (calendar >= 0) {
            classPopUp_->insertItemWithTitle(userDefinedPlainDateClass, calendar + 1);
            MenuItem* plain = classPopUp_->itemAtIndex(calendar + 1);
            plain->setRepresentedObject(String::with(userDefinedPlainDateClass).get());
            // AppKit folds an alternate into the item right before it when the two differ only in
            // their modifier mask, so nothing may be inserted between the pair.
            plain->setKeyEquivalentModifierMask(AlternateKeyMask);
            plain->setAlternate(true);
        }
    }
    titleClassPopUp(defaultDisplayNameForClassName());
}

void QVUserDefinedMergeTokenSource::classPopUpWillPopUp(Notification*) {
    // A name or default being typed is committed before the class changes.
    Window* window = classPopUp_ ? classPopUp_->window() : nullptr;
    // Making the window its own first responder ends the field's editing and sends its action. If
    // the field refuses, endEditingFor forces the end, so that no edit is left open while the menu
    // is up.
    if (window && !window->makeFirstResponder(window)) window->endEditingFor(nullptr);
}

// Registered in awakeFromNib. The pull-down to fill is the notification's sender; anything else is
// ignored.
void QVUserDefinedMergeTokenSource::actionPullDownWillPopUp(Notification* notification) {
    auto* pullDown = dynamicCast<PopUpButton>(notification ? notification->object() : nullptr);
    if (pullDown) rebuildActionPullDown(pullDown);
}

// Sets this object as the target, so the action doesn't depend on the responder chain. The local
// Ref ends with the call: the returned pointer counts on the menu to hold the item.
MenuItem* QVUserDefinedMergeTokenSource::addPullDownItem(PopUpButton* pullDown, const std::string& title, SEL action) {
    Ref<MenuItem> item = MenuItem::itemWithTitle(title, action);
    item->setTarget(this);
    pullDown->menu()->addItem(item.get());
    return item.get();
}

void QVUserDefinedMergeTokenSource::rebuildActionPullDown(PopUpButton* pullDown) {
    if (!pullDown) return;
    Menu* menu = pullDown->menu();
    // Change messages are held back during the rebuild and turned on again at the end only if they
    // were on before. A return added in between would leave them off.
    const bool changedMessages = menu->menuChangedMessagesEnabled();
    if (changedMessages) menu->setMenuChangedMessagesEnabled(false);
    if (auto* gear = dynamicCast<QVActionMenuPopUpButton>(pullDown)) {
        // Keeps its gear item as the face.
        gear->removeAllItems();
    } else {
        pullDown->removeAllItems();
        std::string actions = QVUserDefinedTokensString("Actions", "Inspectors");
        // A pull-down shows its first item as its face and not as a choice, so the title has to go
        // in before the commands.
        pullDown->addItemWithTitle(actions);
        if (PopUpButtonCell* cell = pullDown->popUpCell()) cell->setTitle(actions);
    }
    auto title = [](const char* key) { return QVUserDefinedTokensString(key, "Inspectors"); };
    addPullDownItem(pullDown, title("Duplicate"), NS_ACTION(QVUserDefinedMergeTokenSource::copyUserMergeItem).selector());
    menu->addItem(MenuItem::separatorItem().get());
    addPullDownItem(pullDown, title("Remove All"),
                    NS_ACTION(QVUserDefinedMergeTokenSource::removeAllUserMergeItems).selector());
    menu->addItem(MenuItem::separatorItem().get());
    addPullDownItem(pullDown, title("Save to File..."),
                    NS_ACTION(QVUserDefinedMergeTokenSource::saveUserMergeItems).selector());
    addPullDownItem(pullDown, title("Load from File..."),
                    NS_ACTION(QVUserDefinedMergeTokenSource::loadUserMergeItems).selector());
    MenuItem* merge = addPullDownItem(pullDown, title("Merge from File..."),
                                      NS_ACTION(QVUserDefinedMergeTokenSource::mergeUserMergeItems).selector());
    // Option shows Merge in place of Load, which only works while Merge directly follows Load in
    // the menu.
    merge->setKeyEquivalentModifierMask(AlternateKeyMask);
    merge->setAlternate(true);
    if (changedMessages) menu->setMenuChangedMessagesEnabled(true);
}

// The conditions themselves, such as a selected token for copying, are bound to the commands in
// describeClass.
bool QVUserDefinedMergeTokenSource::validateMenuItem(MenuItem* item) {
    return KLTValidateMenuItemBySelector(this, item);
}
