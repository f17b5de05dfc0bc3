#include "appkit/display/MenuBar.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Menu.h"
#include "appkit/StringDrawing.h"
#include "appkit/Window.h"
#include "appkit/display/MenuWindow.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Dictionary.h"

namespace ns {

namespace {

constexpr float titleMargin = 10;

Ref<Dictionary> barAttributes() {
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::menuFontOfSize(0).get(), NSFontAttributeName);
    attributes->setObjectForKey(Color::controlTextColor().get(), NSForegroundColorAttributeName);
    return attributes;
}

} // namespace

NS_DEFINE_CLASS(MenuBarView)

void MenuBarView::describeClass(ClassBuilder<MenuBarView>& b) { b.property("menu", &MenuBarView::menu, &MenuBarView::setMenu); }

Menu* MenuBarView::menu() const { return menu_.get(); }

void MenuBarView::setMenu(Menu* menu) {
    menu_ = Ref<Menu>(menu);
    setNeedsDisplay(true);
}

std::vector<Rect> MenuBarView::titleRects() const {
    std::vector<Rect> rects;
    if (!menu_) return rects;
    Ref<Dictionary> attributes = barAttributes();
    float x = titleMargin;
    for (const Ref<MenuItem>& item : menu_->items()) {
        float width = item->isHidden() ? 0 : sizeWithAttributes(item->title(), attributes.get()).width + 2 * titleMargin;
        rects.push_back(MakeRect(x, 0, width, bounds().size.height));
        x += width;
    }
    return rects;
}

void MenuBarView::drawRect(Rect) {
    Color::controlColor()->setFill();
    RectFill(bounds());
    Color::grayColor()->setFill();
    RectFill(MakeRect(0, 0, bounds().size.width, 1));
    if (!menu_) return;
    Ref<Dictionary> attributes = barAttributes();
    std::vector<Rect> rects = titleRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].size.width <= 0) continue;
        drawAtPointWithAttributes(menu_->items()[i]->title(), MakePoint(rects[i].origin.x + titleMargin, 4),
                                  attributes.get());
    }
}

void MenuBarView::mouseDown(Event* event) {
    if (!menu_) return;
    Ref<Menu> bar = menu_;
    Point point = convertPointFromView(event->locationInWindow(), nullptr);
    std::vector<Rect> rects = titleRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        Menu* submenu = bar->items()[i]->submenu();
        if (!submenu || !MouseInRect(point, rects[i], isFlipped())) continue;
        Point below = window()->convertBaseToScreen(convertPointToView(rects[i].origin, nullptr));
        long chosen = TrackMenu(submenu, below);
        if (chosen >= 0) submenu->performActionForItemAtIndex(chosen);
        return;
    }
}

} // namespace ns
