#pragma once
// Push buttons, check boxes and radio buttons: a control over a button cell,
// which keeps the title, images, state and key equivalent.
#include "appkit/ButtonCell.h"
#include "appkit/Control.h"

namespace ns {

class NS_EXPORT Button : public Control {
    NS_OBJECT(Button, Control)
    struct Meta : Control::Meta {
        Class* defaultCellClass() const override { return ButtonCell::classObject(); }
    };
    static void describeClass(ClassBuilder<Button>& b);

    // Nil when the cell was replaced by one that is not a button cell.
    ButtonCell* buttonCell() const { return dynamicCast<ButtonCell>(cell()); }

    std::string title() const;
    void setTitle(const std::string& title);
    std::string alternateTitle() const;
    void setAlternateTitle(const std::string& title);
    Image* image() const;
    void setImage(Image* image);
    Image* alternateImage() const;
    void setAlternateImage(Image* image);
    CellImagePosition imagePosition() const;
    void setImagePosition(CellImagePosition position);
    int state() const;
    void setState(int state);
    void setNextState();
    bool allowsMixedState() const;
    void setAllowsMixedState(bool flag);
    void setButtonType(ButtonType type);
    bool isBordered() const;
    void setBordered(bool flag);
    BezelStyle bezelStyle() const;
    void setBezelStyle(BezelStyle style);
    bool isTransparent() const;
    void setTransparent(bool flag);
    std::string keyEquivalent() const;
    void setKeyEquivalent(const std::string& key);
    unsigned keyEquivalentModifierMask() const;
    void setKeyEquivalentModifierMask(unsigned mask);

    // A key-down matching the key equivalent (and its modifiers) clicks the button.
    bool performKeyEquivalent(Event* event) override;

    // An enabled check box takes the keyboard: Tab and Shift-Tab reach it, a
    // focus ring shows it has the keyboard, and Space clicks it. Other
    // buttons answer to their key equivalents alone.
    bool acceptsFirstResponder() override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void keyDown(Event* event) override;

protected:
    Button() = default;
    explicit Button(Rect frame) : Control(frame) {}
};

} // namespace ns
