/*
 * Lays the allowed items out as a grid, draws them and starts a drag when one is pressed. The
 * constructor fetches the items and the default set from the toolbar once; drawing and hit testing
 * then both take their rectangles from rectOfItem and rectOfDefaultSet. A press ends in
 * dragIdentifiers, which puts identifiers, not items, on the drag pasteboard.
 */
#include "appkit/ToolbarPaletteView.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/StringDrawing.h"
#include "appkit/Toolbar.h"
#include "appkit/ToolbarView.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Dictionary.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(ToolbarPaletteView, "QVToolbarPaletteView")

void ToolbarPaletteView::describeClass(ClassBuilder<ToolbarPaletteView>&) {}

namespace {

Ref<Dictionary> paletteLabelAttributes() {
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::systemFontOfSize(10).get(), NSFontAttributeName);
    attributes->setObjectForKey(Color::blackColor().get(), NSForegroundColorAttributeName);
    return attributes;
}

} // namespace

// The toolbar must not be null, as it is read at once.
ToolbarPaletteView::ToolbarPaletteView(Rect frame, Toolbar* toolbar) : View(frame), toolbar_(toolbar) {
    // The palette's own items: made for it, never inserted.
    for (const std::string& identifier : toolbar->allowedItemIdentifiers()) {
        Ref<ToolbarItem> item = toolbar->paletteItem(identifier);
        // Null results are dropped, so items_ holds no null, which mouseDown and drawRect rely on
        // when they dereference its entries.
        if (item) items_.push_back(item);
    }
    defaultSet_ = toolbar->defaultItemIdentifiers();
}

Rect ToolbarPaletteView::rectOfItem(long index) const {
    // At least one column, which also keeps the division below from being by zero in a view
    // narrower than a cell. With a width of 400 there are 5 columns, and index 7 lands in column
    // 2, row 1, at (152, 56).
    long columns = std::max(1L, static_cast<long>(bounds().size.width / cellWidth));
    return {
        {cellWidth * static_cast<float>(index % columns), cellHeight * static_cast<float>(index / columns)},
        {cellWidth, cellHeight}};
}

Rect ToolbarPaletteView::rectOfDefaultSet() const {
    // The view is flipped, so the bottom strip starts at the height less 56: y 244 in a view 300
    // high.
    return {{0, bounds().size.height - defaultSetHeight}, {bounds().size.width, defaultSetHeight}};
}

long ToolbarPaletteView::itemAtPoint(Point point) const {
    for (long i = 0; i < static_cast<long>(items_.size()); ++i)
        if (PointInRect(point, rectOfItem(i))) return i;
    return -1;
}

void ToolbarPaletteView::mouseDown(Event* event) {
    Point point = convertPointFromView(event->locationInWindow(), nullptr);
    if (long index = itemAtPoint(point); index >= 0)
        return dragIdentifiers({items_[index]->itemIdentifier()}, event);
    if (PointInRect(point, rectOfDefaultSet()) && !defaultSet_.empty()) dragIdentifiers(defaultSet_, event);
}

void ToolbarPaletteView::dragIdentifiers(const std::vector<std::string>& identifiers, Event* event) {
    std::string text;
    // One identifier to a line, the form that ToolbarView::performDragOperation splits up again.
    for (const std::string& identifier : identifiers)
        text += identifier + "\n";
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    pasteboard->declareTypes({QVToolbarItemIdentifierPboardType}, nullptr);
    pasteboard->setString(text, QVToolbarItemIdentifierPboardType);
    auto image = make<Image>(Size{32, 32});
    image->lockFocus();
    Color::lightGrayColor()->setFill();
    RectFill({{0, 0}, {32, 32}});
    image->unlockFocus();
    Point at = convertPointFromView(event->locationInWindow(), nullptr);
    // In flipped coordinates adding 16 to y puts the lower left corner of the 32 by 32 picture
    // below the pointer, which leaves the pointer at its centre.
    dragImage(image.get(), {at.x - 16, at.y + 16}, {0, 0}, event, pasteboard, this, true);
}

void ToolbarPaletteView::drawRect(Rect) {
    Color::whiteColor()->setFill();
    RectFill(bounds());
    Ref<Dictionary> attributes = paletteLabelAttributes();
    auto drawItem = [&](ToolbarItem* item, Rect cell) {
        // In a cell 76 wide the icon starts 22 in and ends at y 36, four above the label at 40.
        Rect icon{{cell.origin.x + (cell.size.width - 32) / 2, cell.origin.y + 4}, {32, 32}};
        if (Image* image = item->image())
            image->drawInRect(icon, Rect{}, CompositeSourceOver, 1);
        else {
            Color::grayColor()->set();
            FrameRect(InsetRect(icon, 4, 4));
        }
        Size text = sizeWithAttributes(item->paletteLabel(), attributes.get());
        drawAtPointWithAttributes(item->paletteLabel(),
                                  {cell.origin.x + (cell.size.width - text.width) / 2, cell.origin.y + 40},
                                  attributes.get());
    };
    for (long i = 0; i < static_cast<long>(items_.size()); ++i)
        drawItem(items_[i].get(), rectOfItem(i));
    Rect strip = rectOfDefaultSet();
    Color::colorWithCalibratedWhite(0.9, 1)->setFill();
    RectFill(strip);
    drawAtPointWithAttributes(
        "Drag the default set into the toolbar:", {strip.origin.x + 6, strip.origin.y + 2}, attributes.get());
    Color::grayColor()->set();
    FrameRect(InsetRect(strip, 4, 16));
}

} // namespace ns
