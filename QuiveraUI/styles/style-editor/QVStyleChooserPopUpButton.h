#pragma once
// A pull-down of style slots (the table inspector's table styles): each item
// is checked when its slot holds a style, and choosing an item never changes
// the check marks.
#include "appkit/PopUpButton.h"

class NS_EXPORT QVStyleChooserPopUpButton : public ns::PopUpButton {
    NS_OBJECT(QVStyleChooserPopUpButton, ns::PopUpButton)
    static void describeClass(ns::ClassBuilder<QVStyleChooserPopUpButton>& b);

    static ns::Ref<QVStyleChooserPopUpButton> withFrame(ns::Rect frame, bool pullsDown);

    void awakeFromNib();
    // Appends an item with that title, target, action and tag, on when `isPresent`.
    ns::MenuItem* addItemWithTitleTargetActionTagIsPresent(const std::string& title, ns::Object* target,
                                                           ns::SEL action, long tag, bool isPresent);

protected:
    QVStyleChooserPopUpButton() = default;
    explicit QVStyleChooserPopUpButton(ns::Rect frame) : PopUpButton(frame) {}
};
