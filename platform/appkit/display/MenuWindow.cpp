#include "appkit/display/MenuWindow.h"

#include "appkit/Application.h"
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Menu.h"
#include "appkit/MouseTracker.h"
#include "appkit/StringDrawing.h"
#include "appkit/Window.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/time/Clock.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

namespace ns {

namespace {

constexpr float rowHeight = 20, separatorHeight = 8, sideMargin = 16;

Ref<Dictionary> titleAttributes(Color* color) {
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::menuFontOfSize(0).get(), NSFontAttributeName);
    attributes->setObjectForKey(color, NSForegroundColorAttributeName);
    return attributes;
}

// The items in a column from the top; `highlighted` is an item index or -1.
class MenuItemsView : public View {
    NS_OBJECT(MenuItemsView, View)
    static void describeClass(ClassBuilder<MenuItemsView>&) {}

public:
    MenuItemsView(Rect frame, Menu* menu) : View(frame), menu_(menu) {}
    bool isFlipped() const override { return true; }

    static Size sizeFor(Menu* menu) {
        float width = 120, height = 4;
        Ref<Dictionary> attributes = titleAttributes(Color::blackColor().get());
        for (const Ref<MenuItem>& item : menu->items()) {
            if (item->isHidden()) continue;
            height += item->isSeparatorItem() ? separatorHeight : rowHeight;
            width = std::max(width, sizeWithAttributes(item->title(), attributes.get()).width + 2 * sideMargin);
        }
        return MakeSize(width, height + 4);
    }

    // The item under a point of the view, -1 for none or a separator.
    long itemAt(Point point) const {
        if (!MouseInRect(point, bounds(), true)) return -1;
        float y = 4;
        for (long i = 0; i < menu_->numberOfItems(); ++i) {
            MenuItem* item = menu_->itemAtIndex(i);
            if (item->isHidden()) continue;
            float h = item->isSeparatorItem() ? separatorHeight : rowHeight;
            if (point.y >= y && point.y < y + h) return item->isSeparatorItem() ? -1 : i;
            y += h;
        }
        return -1;
    }

    void setHighlighted(long index) {
        if (index == highlighted_) return;
        highlighted_ = index;
        setNeedsDisplay(true);
    }
    long highlighted() const { return highlighted_; }

    void drawRect(Rect) override {
        Color::whiteColor()->setFill();
        RectFill(bounds());
        Color::grayColor()->set();
        FrameRect(bounds());
        float y = 4;
        for (long i = 0; i < menu_->numberOfItems(); ++i) {
            MenuItem* item = menu_->itemAtIndex(i);
            if (item->isHidden()) continue;
            if (item->isSeparatorItem()) {
                Color::grayColor()->setFill();
                RectFill(MakeRect(1, y + separatorHeight / 2, bounds().size.width - 2, 1));
                y += separatorHeight;
                continue;
            }
            bool lit = i == highlighted_ && item->isEnabled();
            if (lit) {
                Color::selectedMenuItemColor()->setFill();
                RectFill(MakeRect(1, y, bounds().size.width - 2, rowHeight));
            }
            Ref<Color> text = lit ? Color::whiteColor()
                                  : item->isEnabled() ? Color::controlTextColor() : Color::disabledControlTextColor();
            drawAtPointWithAttributes(item->title(), MakePoint(sideMargin, y + 2), titleAttributes(text.get()).get());
            y += rowHeight;
        }
    }

private:
    Ref<Menu> menu_;
    long highlighted_ = -1;
};
NS_DEFINE_CLASS(MenuItemsView)

} // namespace

long TrackMenu(Menu* menu, Point topLeft) {
    if (!menu || menu->numberOfItems() == 0) return -1;
    Ref<Menu> keep(menu);
    menu->update();
    Size size = MenuItemsView::sizeFor(menu);
    Ref<Window> window = Window::withContentRect(MakeRect(topLeft.x, topLeft.y - size.height, size.width, size.height),
                                                 BorderlessWindowMask);
    window->setReleasedWhenClosed(false);
    window->setLevel(PopUpMenuWindowLevel);
    auto items = make<MenuItemsView>(MakeRect(0, 0, size.width, size.height), menu);
    window->setContentView(items.get());
    window->orderFront(nullptr);

    TimeInterval opened = Clock::current().now();
    long chosen = -1;
    auto handle = [&](Event* event) {
        if (event->type() == EventType::KeyDown) {
            char16_t key = event->firstCharacter();
            long count = menu->numberOfItems(), at = items->highlighted();
            if (key == EscapeCharacter) return false;
            if (key == CarriageReturnCharacter || key == EnterCharacter) {
                chosen = at;
                return false;
            }
            if (key == DownArrowFunctionKey || key == UpArrowFunctionKey) {
                for (long step = 0; step < count; ++step) {
                    at = key == DownArrowFunctionKey ? (at + 1) % count : (at - 1 + count) % count;
                    MenuItem* item = menu->itemAtIndex(at);
                    if (!item->isSeparatorItem() && !item->isHidden()) break;
                }
                items->setHighlighted(at);
            }
            return true;
        }
        Point onScreen = event->window() ? event->window()->convertBaseToScreen(event->locationInWindow())
                                         : event->locationInWindow();
        long under = items->itemAt(items->convertPointFromView(window->convertScreenToBase(onScreen), nullptr));
        items->setHighlighted(under);
        bool clickToOpen = Clock::current().now() - opened < 0.3;
        if (event->type() == EventType::LeftMouseUp && (under >= 0 || !clickToOpen)) {
            chosen = under;
            return false;
        }
        bool pressOutside =
            (event->type() == EventType::LeftMouseDown || event->type() == EventType::RightMouseDown) && under < 0;
        return !pressOutside;
    };
    MouseTracker()
        .onDrag(handle)
        .onUp(handle)
        .on(LeftMouseDownMask | MouseMovedMask | RightMouseDownMask | KeyDownMask, handle)
        .track();
    window->orderOut(nullptr);
    if (chosen >= 0 && !menu->itemAtIndex(chosen)->isEnabled()) chosen = -1;
    return chosen;
}

} // namespace ns
