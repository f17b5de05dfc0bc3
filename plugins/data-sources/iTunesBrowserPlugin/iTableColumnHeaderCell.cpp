/*
 * Draws a table header as a stretched metal picture with the title painted twice, the second time
 * half a point higher. The constructor loads the picture and gathers the title's attributes once;
 * drawing copies those attributes and changes the colour. Loading and stretching are free
 * functions, so other views can share the metal.
 */
#include "iTableColumnHeaderCell.h"

#include "QViTunesBrowserPlugin.h"

#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/Image.h"
#include "appkit/Scroller.h"
#include "appkit/StringDrawing.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(iTableColumnHeaderCell)

void iTableColumnHeaderCell::describeClass(ClassBuilder<iTableColumnHeaderCell>& b) {
    b.property("topTextColor", &iTableColumnHeaderCell::topTextColor, &iTableColumnHeaderCell::setTopTextColor);
}

Ref<Image> QViTunesMetalImage() {
    Bundle* bundle = QViTunesBrowserBundle();
    std::optional<std::string> path = bundle ? bundle->pathForResource("metal_column_header", "png") : std::nullopt;
    Ref<Image> image = path ? Image::initWithContentsOfFile(*path) : nullptr;
    if (image) image->setFlipped(true);
    return image;
}

void QViTunesDrawMetal(Image* image, Rect frame) {
    if (!image) return;
    Size size = image->size();
    // The second piece takes height - 1 rows, so a picture one row high would leave it nothing.
    if (size.height < 2) return;
    // Flipped views: y runs down, the bottom line is at height - 1.
    image->drawInRect(Rect{{frame.origin.x, frame.origin.y + frame.size.height - 1}, {frame.size.width, 1}},
                      Rect{{0, 0}, {size.width, 1}}, CompositeSourceOver, 1);
    image->drawInRect(Rect{{frame.origin.x, frame.origin.y + 1}, {frame.size.width, frame.size.height - 2}},
                      Rect{{0, 1}, {size.width, size.height - 1}}, CompositeSourceOver, 1);
}

iTableColumnHeaderCell::iTableColumnHeaderCell(const std::string& text)
    : TableHeaderCell(text), metalBg_(QViTunesMetalImage()), attrs_(make<MutableDictionary>()) {
    // The style at the first character serves the whole title; an empty title has no index 0 to
    // ask.
    Ref<AttributedString> title = attributedStringValue();
    if (title && title->length() > 0)
        if (Dictionary* first = title->attributesAtIndex(0)) attrs_->addEntriesFromDictionary(first);
    if (font()) attrs_->setObjectForKey(font(), NSFontAttributeName);
    setTopTextColor(Color::blackColor().get());
}

void iTableColumnHeaderCell::setTopTextColor(Color* color) {
    topTextColor_ = Ref<Color>(color);
    if (auto* view = dynamicCast<View>(controlView())) view->setNeedsDisplay(true);
}

void iTableColumnHeaderCell::drawWithFrame(Rect frame, View*) {
    frame.size.width += Scroller::scrollerWidth();
    QViTunesDrawMetal(metalBg_.get(), frame);
    std::string title = stringValue();
    // Fresh dictionaries keep both colours out of attrs_, which copies of the cell share.
    Ref<MutableDictionary> shadow = make<MutableDictionary>();
    shadow->addEntriesFromDictionary(attrs_.get());
    shadow->setObjectForKey(Color::colorWithCalibratedWhite(0.8, 0.7).get(), NSForegroundColorAttributeName);
    Size text = sizeWithAttributes(title, shadow.get());
    // The widened frame sets the centre: width 100, a scroller of 15 and text 60 wide give x =
    // 27.5.
    Point at{frame.origin.x + (frame.size.width - text.width) / 2,
             frame.origin.y + (frame.size.height - text.height) / 2 + 0.5f};
    drawAtPointWithAttributes(title, at, shadow.get());
    Ref<MutableDictionary> top = make<MutableDictionary>();
    top->addEntriesFromDictionary(attrs_.get());
    top->setObjectForKey(topTextColor_ ? static_cast<Object*>(topTextColor_.get()) : Color::blackColor().get(),
                         NSForegroundColorAttributeName);
    drawAtPointWithAttributes(title, Point{at.x, at.y - 0.5f}, top.get());
}
