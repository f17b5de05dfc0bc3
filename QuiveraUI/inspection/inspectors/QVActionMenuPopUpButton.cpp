/*
 * Gives a pull-down button a face that shows a gear image instead of a title. After a nib loads,
 * awakeFromNib() swaps the button's cell for a QVActionMenuPopUpButtonCell and then calls
 * removeAllItems(), which leaves one blank item for setGearImage() to mark. Menu items have to be
 * added after that, since emptying the menu discards what it held.
 */
#include "QuiveraUI/inspection/inspectors/QVActionMenuPopUpButton.h"

#include "QuiveraUI/inspection/inspectors/QVActionMenuPopUpButtonCell.h"

#include "appkit/Application.h"
#include "appkit/Font.h"
#include "appkit/Image.h"
#include "appkit/MenuItem.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVActionMenuPopUpButton)

using namespace ns;

void QVActionMenuPopUpButton::describeClass(ClassBuilder<QVActionMenuPopUpButton>& b) {
    NS_METHODS(b, withFrame, actionImage, setGearImage, awakeFromNib, removeAllItems);
}

Ref<QVActionMenuPopUpButton> QVActionMenuPopUpButton::withFrame(Rect frame) {
    Ref<QVActionMenuPopUpButton> button = make<QVActionMenuPopUpButton>(frame);
    button->setPullsDown(true);
    return button;
}

Image* QVActionMenuPopUpButton::actionImage() {
    static Ref<Image> gear = Image::imageNamedInBundle("ActionMenuIcon", Bundle::bundleForClass(classObject()));
    return gear.get();
}

void QVActionMenuPopUpButton::setGearImage() {
    if (numberOfItems() > 0) itemAtIndex(0)->setImage(actionImage());
}

void QVActionMenuPopUpButton::awakeFromNib() {
    auto* old = popUpCell();
    Ref<QVActionMenuPopUpButtonCell> cell = QVActionMenuPopUpButtonCell::imageCell(actionImage());
    if (old) {
        cell->setBordered(old->isBordered());
        cell->setImagePosition(old->imagePosition());
        cell->setPullsDown(old->pullsDown());
        // From AppKit 823.0 on the old bezel style is ignored; at 822 it is carried over.
        cell->setBezelStyle(AppKitVersionNumber >= 823.0 ? SmallSquareBezelStyle : old->bezelStyle());
    }
    cell->setUsesItemFromMenu(true);
    cell->setImagePosition(ImageOnly);
    cell->setArrowPosition(PopUpNoArrow);
    // The new cell goes in before the font and the items are set, since a pop-up button keeps both
    // in its cell.
    setCell(cell.get());
    setFont(Font::menuFontOfSize(Font::smallSystemFontSize()).get());
    removeAllItems();
}

void QVActionMenuPopUpButton::removeAllItems() {
    PopUpButton::removeAllItems();
    addItemWithTitle("");
    setGearImage();
}
