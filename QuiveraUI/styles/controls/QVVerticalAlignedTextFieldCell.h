#pragma once
// A text cell drawn at the top, centre or bottom of its frame (0, 1, 2 in
// the flipped views of tables and matrices).
#include "appkit/Cell.h"

class NS_EXPORT QVVerticalAlignedTextFieldCell : public ns::Cell {
    NS_OBJECT(QVVerticalAlignedTextFieldCell, ns::Cell)
    static void describeClass(ns::ClassBuilder<QVVerticalAlignedTextFieldCell>& b);

    static ns::Ref<QVVerticalAlignedTextFieldCell> textCell(const std::string& text) {
        return ns::make<QVVerticalAlignedTextFieldCell>(text);
    }
    ns::Ref<ns::Object> copy() const override { return ns::make<QVVerticalAlignedTextFieldCell>(*this); }
    void drawWithFrame(ns::Rect frame, ns::View* view) override;
    // Raises NSInvalidArgumentException, keeping the position, outside 0 ... 2.
    void setVerticalPosition(int position);
    int verticalPosition() const { return verticalPosition_; }
    // The frame the text is drawn in for a cell frame.
    ns::Rect alignedFrame(ns::Rect frame) const;

protected:
    QVVerticalAlignedTextFieldCell() = default;
    explicit QVVerticalAlignedTextFieldCell(const std::string& text) { setStringValue(text); }
    QVVerticalAlignedTextFieldCell(const QVVerticalAlignedTextFieldCell&) = default;

private:
    int verticalPosition_ = 0;
};
