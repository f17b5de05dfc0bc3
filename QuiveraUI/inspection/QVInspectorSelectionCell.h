#pragma once
// The button of one inspector in the panel's selection row: the selected one
// is drawn on a rounded highlight with its icon centred at its natural size;
// a button without an icon shows its pane's whole name, wrapped.
#include "appkit/ButtonCell.h"

class NS_EXPORT QVInspectorSelectionCell : public ns::ButtonCell {
    NS_OBJECT(QVInspectorSelectionCell, ns::ButtonCell)
    static void describeClass(ns::ClassBuilder<QVInspectorSelectionCell>& b);

    // An image cell with no image.
    static ns::Ref<QVInspectorSelectionCell> selectionCell();

    void drawInteriorWithFrame(ns::Rect frame, ns::View* view) override;
    ns::Ref<ns::Object> copy() const override { return ns::make<QVInspectorSelectionCell>(*this); }

protected:
    QVInspectorSelectionCell();
    QVInspectorSelectionCell(const QVInspectorSelectionCell& other);

private:
    bool isSelectedInMatrix(ns::View* view) const;
    void drawWrappedTitle(ns::Rect frame) const;
};
