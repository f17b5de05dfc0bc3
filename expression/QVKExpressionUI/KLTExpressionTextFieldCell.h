#pragma once
// The text field cell that edits a leaf in place: the text sits one point
// inside the row at top and bottom.
#include "appkit/TextFieldCell.h"

class NS_EXPORT KLTExpressionTextFieldCell : public ns::TextFieldCell {
    NS_OBJECT(KLTExpressionTextFieldCell, ns::TextFieldCell)
    static void describeClass(ns::ClassBuilder<KLTExpressionTextFieldCell>& b);

    static ns::Ref<KLTExpressionTextFieldCell> textCell(const std::string& text) {
        return ns::make<KLTExpressionTextFieldCell>(text);
    }
    ns::Rect drawingRectForBounds(ns::Rect bounds) const override;
    void drawWithFrame(ns::Rect frame, ns::View* view) override;
    ns::Ref<ns::Object> copy() const override { return ns::make<KLTExpressionTextFieldCell>(*this); }

protected:
    KLTExpressionTextFieldCell() = default;
    explicit KLTExpressionTextFieldCell(const std::string& text) : TextFieldCell(text) {}
    KLTExpressionTextFieldCell(const KLTExpressionTextFieldCell& other) = default;
};
