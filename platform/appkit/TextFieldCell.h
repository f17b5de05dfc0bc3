#pragma once
// The cell of text fields: text in a text colour over an optional background,
// with a placeholder shown while the value is empty, and a square or rounded bezel.
#include "appkit/ActionCell.h"
#include "appkit/Color.h"

namespace ns {

enum TextFieldBezelStyle : int { TextFieldSquareBezel = 0, TextFieldRoundedBezel = 1 };

class NS_EXPORT TextFieldCell : public ActionCell {
    NS_OBJECT(TextFieldCell, ActionCell)
    static void describeClass(ClassBuilder<TextFieldCell>& b);

    static Ref<TextFieldCell> textCell(const std::string& text) { return make<TextFieldCell>(text); }

    // The text background colour unless set; nil sets it back.
    Color* backgroundColor() const;
    void setBackgroundColor(Color* color) { backgroundColor_ = Ref<Color>(color); }
    // The control text colour unless set; nil sets it back.
    Color* textColor() const;
    void setTextColor(Color* color) { textColor_ = Ref<Color>(color); }
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool flag) { drawsBackground_ = flag; }
    const std::string& placeholderString() const { return placeholder_; }
    void setPlaceholderString(const std::string& text) { placeholder_ = text; }
    TextFieldBezelStyle bezelStyle() const { return bezelStyle_; }
    void setBezelStyle(TextFieldBezelStyle style) { bezelStyle_ = style; }

    Ref<Color> textColorForDrawing() const override;
    void drawWithFrame(Rect frame, View* view) override;
    void drawInteriorWithFrame(Rect frame, View* view) override;

    Ref<Object> copy() const override { return make<TextFieldCell>(*this); }

protected:
    TextFieldCell() = default;
    explicit TextFieldCell(const std::string& text) : ActionCell(text) {}
    TextFieldCell(const TextFieldCell& other) = default;

private:
    Ref<Color> backgroundColor_;
    Ref<Color> textColor_;
    bool drawsBackground_ = false;
    std::string placeholder_;
    TextFieldBezelStyle bezelStyle_ = TextFieldSquareBezel;
};

} // namespace ns
