#pragma once
// A text field: a control over a text field cell. New fields are editable,
// bezeled and draw their background; labels turn those off.
#include "appkit/Control.h"
#include "appkit/TextFieldCell.h"

namespace ns {

class NS_EXPORT TextField : public Control {
    NS_OBJECT(TextField, Control)
    struct Meta : Control::Meta {
        Class* defaultCellClass() const override { return TextFieldCell::classObject(); }
    };
    static void describeClass(ClassBuilder<TextField>& b);
    // A fixed text in `frame`: not editable or selectable, no bezel, no ground.
    static Ref<TextField> labelWithString(const std::string& text, Rect frame);

    TextFieldCell* textFieldCell() const { return dynamicCast<TextFieldCell>(cell()); }

    bool isEditable() const;
    void setEditable(bool flag);
    bool isSelectable() const;
    void setSelectable(bool flag);
    bool isBezeled() const;
    void setBezeled(bool flag);
    bool isBordered() const;
    void setBordered(bool flag);
    TextFieldBezelStyle bezelStyle() const;
    void setBezelStyle(TextFieldBezelStyle style);
    bool drawsBackground() const;
    void setDrawsBackground(bool flag);
    Color* backgroundColor() const;
    void setBackgroundColor(Color* color);
    Color* textColor() const;
    void setTextColor(Color* color);
    std::string placeholderString() const;
    void setPlaceholderString(const std::string& text);

protected:
    TextField() = default;
    explicit TextField(Rect frame) : Control(frame) {}
    void prepareCell(Cell* cell) override;
};

} // namespace ns
