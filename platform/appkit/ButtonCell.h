#pragma once
// The cell of buttons, check boxes and radio buttons. Its value is its state;
// the button type decides how a click changes the state and what highlighting
// and the on state show (the alternate title and image, a pushed-in or lit
// background); the bezel style decides the outline.
#include "appkit/ActionCell.h"
#include "foundation/runtime/Outlet.h"

namespace ns {

enum ButtonType : int {
    MomentaryLightButton = 0,
    PushOnPushOffButton = 1,
    ToggleButton = 2,
    SwitchButton = 3,
    RadioButton = 4,
    MomentaryChangeButton = 5,
    OnOffButton = 6,
    MomentaryPushInButton = 7,
};

enum BezelStyle : int {
    RoundedBezelStyle = 1,
    RegularSquareBezelStyle = 2,
    ThickSquareBezelStyle = 3,
    ThickerSquareBezelStyle = 4,
    DisclosureBezelStyle = 5,
    ShadowlessSquareBezelStyle = 6,
    CircularBezelStyle = 7,
    TexturedSquareBezelStyle = 8,
    HelpButtonBezelStyle = 9,
    SmallSquareBezelStyle = 10,
    TexturedRoundedBezelStyle = 11,
    RoundRectBezelStyle = 12,
    RecessedBezelStyle = 13,
    RoundedDisclosureBezelStyle = 14,
};

class NS_EXPORT ButtonCell : public ActionCell {
    NS_OBJECT(ButtonCell, ActionCell)
    static void describeClass(ClassBuilder<ButtonCell>& b);

    static Ref<ButtonCell> textCell(const std::string& title) { return make<ButtonCell>(title); }
    static Ref<ButtonCell> imageCell(Image* image) { return make<ButtonCell>(image); }

    std::string title() const override { return title_; }
    void setTitle(const std::string& title) override { title_ = title; }
    const std::string& alternateTitle() const { return alternateTitle_; }
    void setAlternateTitle(const std::string& title) { alternateTitle_ = title; }
    NS_OUTLET(Image, alternateImage, setAlternateImage)

    // The value is the state as a number; a string value is read as a number.
    void setObjectValue(Object* value) override;
    void setStringValue(const std::string& text) override;
    void setDoubleValue(double value) override;
    void setState(int state) override;

    // Sets highlightsBy, showsStateBy and, for switches and radios, the look.
    void setButtonType(ButtonType type);
    ButtonType buttonType() const { return buttonType_; }
    BezelStyle bezelStyle() const { return bezelStyle_; }
    void setBezelStyle(BezelStyle style) { bezelStyle_ = style; }
    int highlightsBy() const { return highlightsBy_; }
    void setHighlightsBy(int mask) { highlightsBy_ = mask; }
    int showsStateBy() const { return showsStateBy_; }
    void setShowsStateBy(int mask) { showsStateBy_ = mask; }
    // A transparent button draws nothing but still tracks and sends its action.
    bool isTransparent() const { return transparent_; }
    void setTransparent(bool flag) { transparent_ = flag; }
    bool imageDimsWhenDisabled() const { return imageDimsWhenDisabled_; }
    void setImageDimsWhenDisabled(bool flag) { imageDimsWhenDisabled_ = flag; }

    const std::string& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(const std::string& key) { keyEquivalent_ = key; }
    unsigned keyEquivalentModifierMask() const { return keyEquivalentModifierMask_; }
    void setKeyEquivalentModifierMask(unsigned mask) { keyEquivalentModifierMask_ = mask; }

    // Whether the alternate title and image show now (on state or highlight by contents).
    bool showsAlternate() const;
    // The state a click leads to: toggling types step through their states, momentary ones stay.
    bool changesStateOnClick() const;

    Size cellSize() const override;
    Rect titleRectForBounds(Rect bounds) const override;
    Rect imageRectForBounds(Rect bounds) const override;
    void drawWithFrame(Rect frame, View* view) override;
    void drawInteriorWithFrame(Rect frame, View* view) override;
    Ref<Color> highlightColorWithFrame(Rect frame, View* view) const override;

    Ref<Object> copy() const override { return make<ButtonCell>(*this); }

protected:
    ButtonCell();
    explicit ButtonCell(const std::string& title);
    explicit ButtonCell(Image* image);
    ButtonCell(const ButtonCell& other) = default;
    Size borderSize() const override;

private:
    // The image and title rectangles inside `frame` for the image position.
    void layout(Rect frame, Rect* imageRect, Rect* titleRect) const;
    Image* imageShown() const;
    Size imageSizeShown() const;
    void drawSwitchMark(Rect rect) const;

    std::string title_;
    std::string alternateTitle_;
    Ref<Image> alternateImage_;
    ButtonType buttonType_ = MomentaryPushInButton;
    BezelStyle bezelStyle_ = RoundedBezelStyle;
    int highlightsBy_ = PushInCellMask | ChangeGrayCellMask;
    int showsStateBy_ = NoCellMask;
    bool transparent_ = false;
    bool imageDimsWhenDisabled_ = true;
    std::string keyEquivalent_;
    unsigned keyEquivalentModifierMask_ = 0;
};

} // namespace ns
