/*
 * Lays out and draws a bordered box with an optional title around a single content view. The
 * title's size and the border's thickness feed borderInsets and contentInsets, from which the
 * border, title and content rectangles are derived, so layout and drawing use the same numbers.
 * Setters that affect geometry end in tile, which places the content view again and asks for a
 * redraw; those for colours and transparency only redraw. setFrameFromContentFrame and sizeToFit
 * go the other way, from the content to the box's frame. The top edge is at the largest y
 * throughout.
 */
#include "appkit/Box.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/StringDrawing.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(Box, "NSBox")

namespace {
// The title's distance from the border's left edge, and its inset on each side.
constexpr float titleIndent = 6;
constexpr float titlePadding = 2;

} // namespace

void Box::describeClass(ClassBuilder<Box>& b) {
    NS_METHODS(b, borderRect, titleRect, sizeToFit, setFrameFromContentFrame)
        NS_PROPERTIES((title, setTitle), (titleFont, setTitleFont), (titlePosition, setTitlePosition),
                      (borderType, setBorderType), (boxType, setBoxType))
        .property("transparent", &Box::isTransparent, &Box::setTransparent)
        NS_PROPERTIES((fillColor, setFillColor), (borderColor, setBorderColor), (borderWidth, setBorderWidth),
                      (contentView, setContentView), (contentViewMargins, setContentViewMargins));
}

Box::Box(Rect frame) : View(frame), titleFont_(Font::systemFontOfSize(11)) {
    contentView_ = make<View>(Rect{});
    contentView_->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    addSubview(contentView_.get());
    // The content view starts with an empty frame and gets its real one here, once the members
    // that tile reads are set.
    tile();
}

void Box::setTitle(const std::string& title) {
    // Measuring the title lays its text out: an inspector showing one record
    // after another sets the same title each time.
    if (title == title_) return;
    title_ = title;
    tile();
}

void Box::setTitleFont(Font* font) {
    // Null restores the standard font, because titleSize and drawRect use titleFont_ without a
    // check.
    titleFont_ = font ? Ref<Font>(font) : Font::systemFontOfSize(11);
    tile();
}

void Box::setTitlePosition(TitlePosition position) {
    titlePosition_ = position;
    tile();
}

void Box::setBorderType(BorderType type) {
    borderType_ = type;
    tile();
}

void Box::setBoxType(BoxType type) {
    boxType_ = type;
    tile();
}

void Box::setTransparent(bool flag) {
    transparent_ = flag;
    setNeedsDisplay(true);
}

void Box::setFillColor(Color* color) {
    fillColor_ = color;
    setNeedsDisplay(true);
}

void Box::setBorderColor(Color* color) {
    borderColor_ = color;
    setNeedsDisplay(true);
}

void Box::setBorderWidth(float width) {
    // The width is stored for all box types, but borderThickness reads it only for BoxCustom.
    borderWidth_ = std::max(0.0f, width);
    tile();
}

void Box::setContentView(View* view) {
    if (view == contentView_.get()) return;
    // The newcomer takes over the old view's frame, which is read before that view goes. After a
    // null content view there is none to take, so the frame is computed.
    Rect frame = contentView_ ? contentView_->frame() : contentRect();
    if (contentView_) contentView_->removeFromSuperview();
    contentView_ = view;
    if (!view) return;
    view->setFrame(frame);
    addSubview(view);
}

void Box::setContentViewMargins(Size margins) {
    margins_ = margins;
    tile();
}

// BoxCustom replaces the thickness of any border except NoBorder with borderWidth_. The fixed
// values 1 and 2 must match what drawRect paints, since the content is placed just inside them.
float Box::borderThickness() const {
    if (boxType_ == BoxSeparator) return 0;
    switch (borderType()) {
    case NoBorder: return 0;
    case LineBorder: return boxType_ == BoxCustom ? borderWidth_ : 1;
    case BezelBorder:
    case GrooveBorder: return boxType_ == BoxCustom ? borderWidth_ : 2;
    }
    return 0;
}

// An empty size stands for "no title"; titleRect and drawRect test for a height of 0. The width
// includes the padding on both sides, so text 40 wide gives 44.
Size Box::titleSize() const {
    if (titlePosition_ == NoTitle || title_.empty() || boxType_ == BoxSeparator) return {};
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(titleFont_.get(), NSFontAttributeName);
    Size size = sizeWithAttributes(title_, attributes.get());
    return {size.width + 2 * titlePadding, std::max(size.height, titleFont_->defaultLineHeightForFont())};
}

float Box::titleHeight() const { return titleSize().height; }

// A title outside the border pushes it in by the full title height, one on the line by half, so
// that the line runs through the title's middle: a height of 14 moves it by 7. Titles inside the
// border leave it at the edge of the bounds.
Box::Insets Box::borderInsets() const {
    float h = titleHeight();
    Insets in;
    if (titlePosition_ == AboveTop) in.top = h;
    if (titlePosition_ == AtTop) in.top = h / 2;
    if (titlePosition_ == BelowBottom) in.bottom = h;
    if (titlePosition_ == AtBottom) in.bottom = h / 2;
    return in;
}

// Margins are added last, beyond both border and title. With a title 14 high, thickness 2 and a
// margin of 5, AtTop gives max(7 + 2, 14) + 5 = 19, and BelowTop gives 2 + 14 + 5 = 21.
Box::Insets Box::contentInsets() const {
    Insets border = borderInsets();
    float t = borderThickness();
    float h = titleHeight();
    Insets in{t + margins_.width, t + margins_.width, border.bottom + t, border.top + t};
    // The content stays clear of a title on or inside the border.
    if (titlePosition_ == AtTop) in.top = std::max(in.top, h);
    if (titlePosition_ == BelowTop) in.top += h;
    if (titlePosition_ == AtBottom) in.bottom = std::max(in.bottom, h);
    if (titlePosition_ == AboveBottom) in.bottom += h;
    in.top += margins_.height;
    in.bottom += margins_.height;
    return in;
}

Rect Box::borderRect() const {
    Insets in = borderInsets();
    Rect b = bounds();
    return {{b.origin.x, b.origin.y + in.bottom},
            {b.size.width, std::max(0.0f, b.size.height - in.bottom - in.top)}};
}

Rect Box::titleRect() const {
    Size size = titleSize();
    if (size.height == 0) return {};
    Rect b = bounds();
    float t = borderThickness();
    float y = 0;
    // AboveTop and AtTop put the title in the same place, against the top of the bounds; the
    // border is what moves between them. The default does the same for the two positions at the
    // bottom edge.
    switch (titlePosition_) {
    case AboveTop:
    case AtTop: y = MaxY(b) - size.height; break;
    case BelowTop: y = MaxY(b) - t - size.height; break;
    case AboveBottom: y = b.origin.y + t; break;
    default: y = b.origin.y; break;
    }
    return {{b.origin.x + titleIndent, y}, size};
}

Rect Box::contentRect() const {
    Insets in = contentInsets();
    Rect b = bounds();
    // A box smaller than its insets gets an empty content area instead of a negative size.
    return {{b.origin.x + in.left, b.origin.y + in.bottom},
            {std::max(0.0f, b.size.width - in.left - in.right), std::max(0.0f, b.size.height - in.bottom - in.top)}};
}

void Box::tile() {
    // A separator has no room for content, so its content view is kept but shrunk to nothing.
    if (contentView_) contentView_->setFrame(boxType_ == BoxSeparator ? Rect{} : contentRect());
    setNeedsDisplay(true);
}

// Takes the place of resizing by autoresizing masks: the insets stay fixed and the content view
// gets what remains. Other subviews added directly to the box are not moved.
void Box::resizeSubviewsWithOldSize(Size) { tile(); }

// The reverse of contentRect, in the superview's coordinates. With a line border, margins of 5 and
// no title the insets are 6, so content at (20, 30) of 100 x 50 gives a frame at (14, 24) of 112 x
// 62.
void Box::setFrameFromContentFrame(Rect contentFrame) {
    Insets in = contentInsets();
    setFrame({{contentFrame.origin.x - in.left, contentFrame.origin.y - in.bottom},
              {contentFrame.size.width + in.left + in.right, contentFrame.size.height + in.bottom + in.top}});
    tile();
}

void Box::sizeToFit() {
    if (!contentView_) return;
    bool any = false;
    Rect used{};
    for (const auto& view : contentView_->subviews()) {
        // The first frame is taken as it is, which keeps the initial zero rectangle out of the
        // union. Without subviews the size stays zero and the title alone decides the width.
        used = any ? UnionRect(used, view->frame()) : view->frame();
        any = true;
    }
    // The subviews keep their places relative to each other, from the content's corner.
    for (const auto& view : contentView_->subviewsCopy())
        view->setFrameOrigin({view->frame().origin.x - used.origin.x, view->frame().origin.y - used.origin.y});
    Insets in = contentInsets();
    // The content width at which the title fits with its indent on both sides. The insets are
    // subtracted because setFrameFromContentFrame adds them back: a title 100 wide with insets of
    // 6 needs 100 of content, making a box of 112.
    float minWidth = titleSize().width + 2 * titleIndent - in.left - in.right;
    Rect content = contentView_->frame();
    // The content's corner stays where it is in the superview and the box is resized around it, so
    // this must be read before the frame changes.
    Point origin = convertPointToView(content.origin, superview());
    if (!superview()) origin = {frame().origin.x + content.origin.x, frame().origin.y + content.origin.y};
    setFrameFromContentFrame({origin, {std::max(used.size.width, minWidth), used.size.height}});
}

void Box::drawRect(Rect) {
    // Transparent leaves out the title along with the border and fill; the content view is not
    // affected.
    if (transparent_ || !GraphicsContext::currentContext()) return;
    Rect border = borderRect();
    if (boxType_ == BoxSeparator) {
        Color::controlShadowColor()->setFill();
        Rect b = bounds();
        // The separator is a line one point thick along the longer side, centred across the other:
        // a box of 100 x 5 has it from y 2 to 3. A square counts as horizontal.
        if (b.size.width >= b.size.height)
            RectFill({{b.origin.x, MidY(b) - 0.5f}, {b.size.width, 1}});
        else
            RectFill({{MidX(b) - 0.5f, b.origin.y}, {1, b.size.height}});
        return;
    }
    float t = borderThickness();
    if (boxType_ == BoxCustom) {
        // Without a fill colour the inside is left as it was. The fill stays clear of the border
        // so that a translucent border colour does not mix with it, and a translucent fill blends
        // with what lies beneath.
        if (fillColor_) {
            fillColor_->setFill();
            RectFillUsingOperation(InsetRect(border, t, t), CompositeSourceOver);
        }
        if (t > 0) {
            (borderColor_ ? borderColor_ : Color::blackColor())->setFill();
            FrameRectWithWidth(border, t);
        }
    } else {
        switch (borderType()) {
        case NoBorder: break;
        case LineBorder:
            Color::blackColor()->setFill();
            FrameRect(border);
            break;
        case BezelBorder:
            Color::controlShadowColor()->setFill();
            FrameRectWithWidth(border, 2);
            break;
        case GrooveBorder:
            // Two lines of one point, the light one just inside the dark one, make up the
            // thickness of 2 that the layout reserves.
            Color::controlShadowColor()->setFill();
            FrameRect(border);
            Color::controlHighlightColor()->setFill();
            FrameRect(InsetRect(border, 1, 1));
            break;
        }
    }
    Rect title = titleRect();
    if (title.size.height == 0) return;
    // Only these two positions cross the border line, and with a thickness of 0 there is no line
    // to hide. Elsewhere the title is drawn over whatever is already there.
    if (t > 0 && (titlePosition_ == AtTop || titlePosition_ == AtBottom)) {
        // The border line stops behind the title.
        Color::windowBackgroundColor()->setFill();
        RectFill(title);
    }
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(titleFont_.get(), NSFontAttributeName);
    attributes->setObjectForKey(Color::controlTextColor().get(), NSForegroundColorAttributeName);
    // Starting after the left padding leaves the same gap at the right, as titleSize counted it
    // twice.
    drawAtPointWithAttributes(title_, {title.origin.x + titlePadding, title.origin.y}, attributes.get());
}

} // namespace ns
