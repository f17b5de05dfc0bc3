/*
 * Fills the zoom menu and keeps the button's title and selection in step with a zoom percentage.
 * configureZoomPopUpWithHistory empties the menu and builds it anew through the add methods, which
 * hang a dictionary on each titled item. That dictionary is the link between the parts: its type
 * tells the action what was chosen, and its scale, present only on percentage items, is what
 * selectZoomItemForPercentage searches for.
 */
#include "QuiveraUI/documents/toolbar/QVZoomPopUpButton.h"

#include "QuiveraUI/QuiveraUIFramework.h"
#include "QuiveraUI/documents/window/QVZoomHistory.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

NS_DEFINE_CLASS(QVZoomPopUpButton)

const char* const QVZoomItemTitleKey = "ZoomItemTitle";
const char* const QVZoomItemTypeKey = "ZoomItemType";
const char* const QVZoomItemScaleKey = "ZoomItemScale";
const char* const QVZoomItemTypeTemporary = "Temporary";
const char* const QVZoomItemTypePersistent = "Persistent";
const char* const QVZoomItemTypeFitPage = "Fit Page";
const char* const QVZoomItemTypeFitDocument = "Fit Document";
const char* const QVZoomItemTypeUserDefined = "User Defined";
const char* const QVZoomItemTypeSeparator = "Separator";

using namespace ns;

// The "temporary" selector and the "history" one reach the same method, so callers of either name
// add the same kind of item.
void QVZoomPopUpButton::describeClass(ClassBuilder<QVZoomPopUpButton>& b) {
    NS_METHODS(b, zoomTitleForPercentage, setTitleForPercentage, configureZoomPopUpWithHistory,
               addSeparatorItem, addPersistentZoomItemWithPercentage, addHistoryZoomItemWithPercentage,
               selectZoomItemForPercentage)
        .method("addTemporaryZoomItemWithPercentage:", &QVZoomPopUpButton::addHistoryZoomItemWithPercentage)
        .method("addSpecialZoomItemWithTitle:type:", &QVZoomPopUpButton::addSpecialZoomItemWithTitle);
}

std::string QVZoomPopUpButton::zoomTitleForPercentage(unsigned percentage) {
    return format("%u %%", percentage);
}

// Sets the title without touching the menu or the selection. An unchanged title returns early, so
// calling this at every window update costs no redraw.
void QVZoomPopUpButton::setTitleForPercentage(unsigned percentage) {
    PopUpButtonCell* cell = popUpCell();
    std::string title = zoomTitleForPercentage(percentage);
    if (!cell || cell->title() == title) return;
    cell->setTitle(title);
    // Choosing the item changes the cell only: the button shows the new zoom once drawn again.
    setNeedsDisplay(true);
}

// Can be called again at any time, as it clears the old items first. Menu change messages are off
// during the rebuild and must come back on at the end, so an early return added in between would
// leave them off.
void QVZoomPopUpButton::configureZoomPopUpWithHistory(QVZoomHistory* history) {
    Menu* items = menu();
    if (items) items->setMenuChangedMessagesEnabled(false);
    setTarget(nullptr);
    setAction(NS_ACTION(ZNRDocumentWindowController::setDocumentZoom).selector());
    // With automatic enabling off, the items stay enabled without being validated against the
    // action.
    setAutoenablesItems(false);
    removeAllItems();
    auto* framework = metaclassCast<QuiveraUIFramework>(QuiveraUIFramework::classObject());
    auto title = [&](const char* key) { return framework->localizedString(key, key, "ToolbarItems"); };
    // The titles are localised, so the action has to tell these three apart by the type in the
    // dictionary and not by the title.
    addSpecialZoomItemWithTitle(title("Fit Page"), QVZoomItemTypeFitPage);
    addSpecialZoomItemWithTitle(title("Fit All"), QVZoomItemTypeFitDocument);
    addSpecialZoomItemWithTitle(title("Zoom..."), QVZoomItemTypeUserDefined);
    addSeparatorItem();
    unsigned minimum = ZNRDocumentWindowController::minimumDocumentZoomPercentage();
    unsigned maximum = ZNRDocumentWindowController::maximumDocumentZoomPercentage();
    // Both limits are inclusive: if they were 25 and 400, then 25 and 400 would stay and 800 would
    // be left out. The history below is added without this test.
    for (unsigned percentage : QVZoomHistory::persistentZoomPercentages())
        if (percentage >= minimum && percentage <= maximum) addPersistentZoomItemWithPercentage(percentage);
    // A null or empty history adds no second separator, so the menu then ends with the persistent
    // percentages.
    if (history && history->numberOfZoomHistoryItems() > 0) {
        addSeparatorItem();
        for (const auto& item : history->zoomHistoryItems())
            addHistoryZoomItemWithPercentage(item->zoomPercentage());
    }
    if (items) items->setMenuChangedMessagesEnabled(true);
}

void QVZoomPopUpButton::addSeparatorItem() {
    if (Menu* items = menu()) items->addItem(MenuItem::separatorItem().get());
}

// The separator type ignores the title and adds no dictionary. The other types store no scale,
// which keeps them out of the search by percentage.
void QVZoomPopUpButton::addSpecialZoomItemWithTitle(const std::string& title, const std::string& type) {
    if (type == QVZoomItemTypeSeparator) {
        addSeparatorItem();
        return;
    }
    addItemWithTitle(title);
    Ref<MutableDictionary> info = make<MutableDictionary>();
    info->setObjectForKey(String::with(title).get(), QVZoomItemTitleKey);
    info->setObjectForKey(String::with(type).get(), QVZoomItemTypeKey);
    lastItem()->setRepresentedObject(info.get());
}

void QVZoomPopUpButton::addZoomItem(unsigned percentage, const char* type) {
    std::string title = zoomTitleForPercentage(percentage);
    addItemWithTitle(title);
    Ref<MutableDictionary> info = make<MutableDictionary>();
    info->setObjectForKey(String::with(title).get(), QVZoomItemTitleKey);
    info->setObjectForKey(Number::withUnsigned(percentage).get(), QVZoomItemScaleKey);
    info->setObjectForKey(String::with(type).get(), QVZoomItemTypeKey);
    // lastItem is the item just added, so this must directly follow the adding, before anything
    // else joins the menu.
    lastItem()->setRepresentedObject(info.get());
}

void QVZoomPopUpButton::addPersistentZoomItemWithPercentage(unsigned percentage) {
    addZoomItem(percentage, QVZoomItemTypePersistent);
}

void QVZoomPopUpButton::addHistoryZoomItemWithPercentage(unsigned percentage) {
    addZoomItem(percentage, QVZoomItemTypeTemporary);
}

void QVZoomPopUpButton::selectZoomItemForPercentage(unsigned percentage) {
    // Runs from the bottom up: with five items the index goes 4, 3, 2, 1, 0, and an empty menu
    // skips the loop. A percentage found in both sections therefore selects the history item.
    // Separators and special items have no scale and are passed over.
    for (long index = numberOfItems(); index-- > 0;) {
        auto* info = dynamicCast<Dictionary>(itemAtIndex(index)->representedObject());
        auto* scale = info ? dynamicCast<Number>(info->objectForKey(QVZoomItemScaleKey)) : nullptr;
        if (scale && scale->unsignedIntValue() == percentage) {
            selectItemAtIndex(index);
            return;
        }
    }
}
