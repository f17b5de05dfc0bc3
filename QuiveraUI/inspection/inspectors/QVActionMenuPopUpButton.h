#pragma once
// The gear-icon action pull-down of inspector and token-source nibs: its
// first item always shows the shared gear image, so whoever fills it adds
// no title item of its own.
#include "appkit/PopUpButton.h"

class NS_EXPORT QVActionMenuPopUpButton : public ns::PopUpButton {
    NS_OBJECT(QVActionMenuPopUpButton, ns::PopUpButton)
    static void describeClass(ns::ClassBuilder<QVActionMenuPopUpButton>& b);

    static ns::Ref<QVActionMenuPopUpButton> withFrame(ns::Rect frame);

    // The gear image, read once from the framework's resources.
    static ns::Image* actionImage();
    void setGearImage();
    // Takes the gear cell in place of its own, keeping the old cell's look.
    void awakeFromNib();
    // Leaves one item with an empty title and the gear image.
    void removeAllItems();

protected:
    QVActionMenuPopUpButton() = default;
    explicit QVActionMenuPopUpButton(ns::Rect frame) : PopUpButton(frame) {}
};
