/*
 * Turns the cell's value into a menu selection and back, and warns the delegate before the menu
 * shows. The setter and the getter test the cell type and the represented-object switch in the
 * same order, so both use the same key: represented object, title or tag.
 */
#include "QuiveraUI/styles/controls/QVPopUpButtonCell.h"

#include "appkit/Menu.h"
#include "appkit/View.h"
#include "appkit/MenuItem.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

NS_DEFINE_CLASS(QVPopUpButtonCell)

using namespace ns;

void QVPopUpButtonCell::describeClass(ClassBuilder<QVPopUpButtonCell>& b) {
    NS_METHODS(b, setObjectValue, objectValue)
        .method("attachPopUpWithFrame:inView:", &QVPopUpButtonCell::attachPopUpWithFrame)
        NS_PROPERTIES((delegate, setDelegate), (selectsRepresentedObject, setSelectsRepresentedObject));
}

void QVPopUpButtonCell::attachPopUpWithFrame(Rect frame, View* view) {
    static const SEL willPopUp("popUpButtonCellWillPopUp:");
    // Sent before the base class shows the menu, so that items the delegate changes now appear in
    // this pop-up.
    if (Object* listener = delegate_.get(); listener && listener->respondsToSelector(willPopUp))
        listener->performSelector(willPopUp, this);
    PopUpButtonCell::attachPopUpWithFrame(frame, view);
}

void QVPopUpButtonCell::setObjectValue(Object* value) {
    CellType kind = type();
    if (kind != TextCellType && kind != NullCellType && kind != ImageCellType) return;
    if (selectsRepresentedObject_) {
        long index = indexOfItemWithRepresentedObject(value);
        // When no item holds the object, the selection stays as it was.
        if (index >= 0) selectItemAtIndex(index);
    } else if (kind == TextCellType) {
        // A null value also leaves the selection alone.
        if (value) selectItemWithTitle(value->description());
    } else if (auto* number = dynamicCast<Number>(value)) {
        // Reached by null and image cells only; a value that is not a number is ignored.
        selectItemWithTag(long(number->longLongValue()));
    }
}

Ref<Object> QVPopUpButtonCell::objectValue() const {
    CellType kind = type();
    if (kind != TextCellType && kind != NullCellType && kind != ImageCellType) return nullptr;
    if (selectsRepresentedObject_) {
        MenuItem* item = selectedItem();
        return item ? Ref<Object>(item->representedObject()) : nullptr;
    }
    if (kind == TextCellType) return String::with(title());
    // The tag of the selection, so that a value set by tag reads back.
    MenuItem* item = selectedItem();
    // With nothing selected, the cell's own tag is given.
    return Number::withInt(item ? item->tag() : tag());
}
