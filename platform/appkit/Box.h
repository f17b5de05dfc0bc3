#pragma once
// A box: a border with an optional title around a content view, which holds
// the box's real subviews. The content view is laid out inside the border and
// the title, inset by the content view margins; it follows the box's size.
#include "appkit/BorderType.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/View.h"

#include <string>

namespace ns {

enum BoxType : int { BoxPrimary = 0, BoxSecondary = 1, BoxSeparator = 2, BoxOldStyle = 3, BoxCustom = 4 };
enum TitlePosition : int { NoTitle = 0, AboveTop = 1, AtTop = 2, BelowTop = 3, AboveBottom = 4, AtBottom = 5,
                           BelowBottom = 6 };

class NS_EXPORT Box : public View {
    NS_OBJECT(Box, View)
    static void describeClass(ClassBuilder<Box>& b);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    Font* titleFont() const { return titleFont_.get(); }
    void setTitleFont(Font* font);
    TitlePosition titlePosition() const { return titlePosition_; }
    void setTitlePosition(TitlePosition position);
    virtual BorderType borderType() const { return borderType_; }
    virtual void setBorderType(BorderType type);
    BoxType boxType() const { return boxType_; }
    void setBoxType(BoxType type);
    bool isTransparent() const { return transparent_; }
    void setTransparent(bool flag);

    // Custom boxes draw these; the others use the system's colours.
    Color* fillColor() const { return fillColor_.get(); }
    void setFillColor(Color* color);
    Color* borderColor() const { return borderColor_.get(); }
    void setBorderColor(Color* color);
    float borderWidth() const { return borderWidth_; }
    void setBorderWidth(float width);

    View* contentView() const { return contentView_.get(); }
    // The new view takes the old one's frame; nil leaves the box empty.
    void setContentView(View* view);
    Size contentViewMargins() const { return margins_; }
    void setContentViewMargins(Size margins);

    // In the box's own coordinates.
    Rect borderRect() const;
    Rect titleRect() const;
    // Where the content view goes for the current bounds.
    Rect contentRect() const;

    // Resizes the box so that its frame (superview coordinates) puts the
    // content view at `contentFrame`.
    void setFrameFromContentFrame(Rect contentFrame);
    // Shrinks or grows the box around its content view's subviews (and the title).
    void sizeToFit();

    void resizeSubviewsWithOldSize(Size oldSize) override;
    void drawRect(Rect rect) override;

protected:
    Box() : Box(Rect{}) {}
    explicit Box(Rect frame);

private:
    struct Insets {
        float left = 0, right = 0, bottom = 0, top = 0;
    };
    // The edges of the border (within the bounds) and of the content (within the border).
    Insets borderInsets() const;
    Insets contentInsets() const;
    float borderThickness() const;
    float titleHeight() const;
    Size titleSize() const;
    void tile();

    std::string title_ = "Title";
    Ref<Font> titleFont_;
    TitlePosition titlePosition_ = AtTop;
    BorderType borderType_ = GrooveBorder;
    BoxType boxType_ = BoxPrimary;
    bool transparent_ = false;
    Ref<Color> fillColor_;
    Ref<Color> borderColor_;
    float borderWidth_ = 1;
    Ref<View> contentView_;
    Size margins_{5, 5};
};

} // namespace ns
