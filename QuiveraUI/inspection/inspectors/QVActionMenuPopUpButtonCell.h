#pragma once
// The cell of the gear pull-down: drawn like the platform's, one point lower.
#include "appkit/PopUpButtonCell.h"

class NS_EXPORT QVActionMenuPopUpButtonCell : public ns::PopUpButtonCell {
    NS_OBJECT(QVActionMenuPopUpButtonCell, ns::PopUpButtonCell)
    static void describeClass(ns::ClassBuilder<QVActionMenuPopUpButtonCell>& b);

    // An image cell showing `image`.
    static ns::Ref<QVActionMenuPopUpButtonCell> imageCell(ns::Image* image);

    void drawInteriorWithFrame(ns::Rect frame, ns::View* view) override;
    ns::Ref<ns::Object> copy() const override { return ns::make<QVActionMenuPopUpButtonCell>(*this); }

protected:
    QVActionMenuPopUpButtonCell() = default;
    QVActionMenuPopUpButtonCell(const QVActionMenuPopUpButtonCell& other) = default;
};
