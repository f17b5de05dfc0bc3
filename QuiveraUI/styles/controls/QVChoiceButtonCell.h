#pragma once
// A button of a pane's row of choices (corner types, orientations), one of
// which is on: the chosen one is filled and framed in the selection's strong
// colour, so which choice holds shows at a glance, not as a faint tint.
#include "appkit/ButtonCell.h"

class NS_EXPORT QVChoiceButtonCell : public ns::ButtonCell {
    NS_OBJECT(QVChoiceButtonCell, ns::ButtonCell)
    static void describeClass(ns::ClassBuilder<QVChoiceButtonCell>& b);

    // A push-on push-off cell titled `title` (empty for an image cell).
    static ns::Ref<QVChoiceButtonCell> choiceCell(const std::string& title);

    void drawInteriorWithFrame(ns::Rect frame, ns::View* view) override;
    ns::Ref<ns::Object> copy() const override { return ns::make<QVChoiceButtonCell>(*this); }

protected:
    explicit QVChoiceButtonCell(const std::string& title);
    QVChoiceButtonCell(const QVChoiceButtonCell& other) = default;
};
