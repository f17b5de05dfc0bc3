/*
 * Makes a pop-up button whose check marks tell which items are present, not which was chosen last.
 * Creation in code and loading from a nib both stop the cell from changing the state of the
 * selected item. Items are then appended to the button's menu with a mark set from the caller's
 * flag.
 */
#include "QuiveraUI/styles/style-editor/QVStyleChooserPopUpButton.h"

#include "appkit/MenuItem.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVStyleChooserPopUpButton)

using namespace ns;

void QVStyleChooserPopUpButton::describeClass(ClassBuilder<QVStyleChooserPopUpButton>& b) {
    NS_METHODS(b, awakeFromNib)
        .classMethod("popUpButtonWithFrame:pullsDown:", &QVStyleChooserPopUpButton::withFrame)
        .method("addItemWithTitle:target:action:tag:isPresent:",
                &QVStyleChooserPopUpButton::addItemWithTitleTargetActionTagIsPresent);
}

Ref<QVStyleChooserPopUpButton> QVStyleChooserPopUpButton::withFrame(Rect frame, bool pullsDown) {
    auto button = make<QVStyleChooserPopUpButton>(frame);
    button->setPullsDown(pullsDown);
    // By default the cell moves the check mark to the chosen item, which would overwrite the marks
    // for presence.
    if (PopUpButtonCell* cell = button->popUpCell()) cell->setAltersStateOfSelectedItem(false);
    return button;
}

void QVStyleChooserPopUpButton::awakeFromNib() {
    PopUpButtonCell* cell = popUpCell();
    if (!cell) return;
    // Set only for buttons from a nib, as is the image position; withFrame leaves both as the cell
    // has them.
    cell->setUsesItemFromMenu(true);
    cell->setImagePosition(NoImage);
    cell->setAltersStateOfSelectedItem(false);
}

MenuItem* QVStyleChooserPopUpButton::addItemWithTitleTargetActionTagIsPresent(const std::string& title,
                                                                             Object* target, SEL action, long tag,
                                                                             bool isPresent) {
    Menu* menu = this->menu();
    // Without a menu nothing is added, and the caller gets null.
    if (!menu) return nullptr;
    MenuItem* item = menu->addItemWithTitle(title, action, "");
    item->setTarget(target);
    item->setTag(tag);
    item->setState(isPresent ? OnState : OffState);
    return item;
}
