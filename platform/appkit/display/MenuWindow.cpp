#include "appkit/display/MenuWindow.h"

#include "appkit/Application.h"
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Menu.h"
#include "appkit/Screen.h"
#include "appkit/StringDrawing.h"
#include "appkit/Window.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/time/Clock.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace ns {

namespace {

constexpr float menuWindowRowHeight = 20, separatorHeight = 8, sideMargin = 16;

Ref<Dictionary> titleAttributes(Color* color) {
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::menuFontOfSize(0).get(), NSFontAttributeName);
    attributes->setObjectForKey(color, NSForegroundColorAttributeName);
    return attributes;
}

// Whether a menu shows an item: an alternate stands in for the item before it
// while Option is held, and is left out otherwise.
bool menuShowsItem(Menu* menu, long index, bool option) {
    MenuItem* item = menu->itemAtIndex(index);
    if (item->isHidden()) return false;
    if (item->isAlternate()) return option;
    if (option && index + 1 < menu->numberOfItems()) {
        MenuItem* next = menu->itemAtIndex(index + 1);
        if (next->isAlternate() && !next->isHidden()) return false;
    }
    return true;
}

// The items in a column from the top; `highlighted` is an item index or -1.
class MenuItemsView : public View {
    NS_OBJECT(MenuItemsView, View)
    static void describeClass(ClassBuilder<MenuItemsView>&) {}

public:
    MenuItemsView(Rect frame, Menu* menu, bool option) : View(frame), menu_(menu), option_(option) {}
    bool isFlipped() const override { return true; }

    // A row grows to hold an item's image.
    static float heightOf(MenuItem* item) {
        if (item->isSeparatorItem()) return separatorHeight;
        return item->image() ? std::max(menuWindowRowHeight, item->image()->size().height + 4) : menuWindowRowHeight;
    }

    static Size sizeFor(Menu* menu, bool option) {
        float width = 120, height = 4;
        Ref<Dictionary> attributes = titleAttributes(Color::blackColor().get());
        for (long i = 0; i < menu->numberOfItems(); ++i) {
            if (!menuShowsItem(menu, i, option)) continue;
            MenuItem* item = menu->itemAtIndex(i);
            height += heightOf(item);
            float imageWidth = item->image() ? item->image()->size().width + 4 : 0;
            width = std::max(width,
                             imageWidth + sizeWithAttributes(item->title(), attributes.get()).width + 2 * sideMargin);
        }
        return MakeSize(width, height + 4);
    }

    // The rectangle of an item's row, empty for a hidden item.
    Rect rectOfItem(long index) const {
        float y = 4;
        for (long i = 0; i < menu_->numberOfItems(); ++i) {
            MenuItem* item = menu_->itemAtIndex(i);
            if (!menuShowsItem(menu_.get(), i, option_)) continue;
            float h = heightOf(item);
            if (i == index) return MakeRect(0, y, bounds().size.width, h);
            y += h;
        }
        return Rect{};
    }
    Menu* menu() const { return menu_.get(); }

    // The item under a point of the view, -1 for none or a separator.
    long itemAt(Point point) const {
        if (!MouseInRect(point, bounds(), true)) return -1;
        float y = 4;
        for (long i = 0; i < menu_->numberOfItems(); ++i) {
            MenuItem* item = menu_->itemAtIndex(i);
            if (!menuShowsItem(menu_.get(), i, option_)) continue;
            float h = heightOf(item);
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
            if (!menuShowsItem(menu_.get(), i, option_)) continue;
            if (item->isSeparatorItem()) {
                Color::grayColor()->setFill();
                RectFill(MakeRect(1, y + separatorHeight / 2, bounds().size.width - 2, 1));
                y += separatorHeight;
                continue;
            }
            bool lit = i == highlighted_ && item->isEnabled();
            float h = heightOf(item);
            if (lit) {
                Color::selectedMenuItemColor()->setFill();
                RectFill(MakeRect(1, y, bounds().size.width - 2, h));
            }
            float x = sideMargin;
            if (Image* image = item->image()) {
                Size size = image->size();
                image->drawInRect(MakeRect(x, y + (h - size.height) / 2, size.width, size.height), Rect{},
                                  CompositeSourceOver, 1.0f);
                x += size.width + 4;
            }
            Ref<Color> text = lit ? Color::whiteColor()
                                  : item->isEnabled() ? Color::controlTextColor() : Color::disabledControlTextColor();
            drawAtPointWithAttributes(item->title(), MakePoint(x, y + 2), titleAttributes(text.get()).get());
            y += h;
        }
    }

private:
    Ref<Menu> menu_;
    bool option_;
    long highlighted_ = -1;
};
NS_DEFINE_CLASS(MenuItemsView)

Weak<Window>& trackedWindow() {
    static Weak<Window> window;
    return window;
}

// A menu window kept between menus: showing one that exists is much quicker
// on a display than making a new one, which a right click's latency feels.
Ref<Window>& spareWindow() {
    static Ref<Window> window;
    static const bool registered = (addProcessReset([] { spareWindow() = nullptr; }), true);
    (void)registered;
    return window;
}

} // namespace

namespace {

// Keeps the menu within the visible frame of the screen that holds its top left.
Point placeOnScreen(Point topLeft, Size size) {
    for (const Ref<Screen>& screen : Screen::screens()) {
        Rect frame = screen->frame(), visible = screen->visibleFrame();
        if (topLeft.x < frame.origin.x || topLeft.x > MaxX(frame) || topLeft.y < frame.origin.y ||
            topLeft.y > MaxY(frame))
            continue;
        if (topLeft.y - size.height < visible.origin.y) topLeft.y = visible.origin.y + size.height;
        if (topLeft.x + size.width > MaxX(visible))
            topLeft.x = std::max(visible.origin.x, MaxX(visible) - size.width);
        break;
    }
    return topLeft;
}

// Watches a menu's owner view: its window closing wakes the tracking loop,
// which then finds the owner gone.
class OwnerWatch {
public:
    explicit OwnerWatch(View* owner)
        : owner_(owner), window_(owner ? owner->window() : nullptr), watched_(owner != nullptr) {
        if (!window_) return;
        watcher_ = make<Object>();
        NotificationCenter::defaultCenter()->addObserver(
            watcher_.get(), NSWindowWillCloseNotification, window_.get(), [this](Notification*) {
                closed_ = true;
                wake_ = Event::otherEvent(EventType::ApplicationDefined, {}, 0, nullptr, 0, 0, 0);
                Application::sharedApplication()->postEvent(wake_.get(), false);
            });
    }
    ~OwnerWatch() {
        if (watcher_) NotificationCenter::defaultCenter()->removeObserver(watcher_.get());
        if (wake_)
            if (Application* app = Application::existing()) app->eventQueue().remove(wake_.get());
    }
    OwnerWatch(const OwnerWatch&) = delete;
    OwnerWatch& operator=(const OwnerWatch&) = delete;

    bool ownerGone() const {
        if (!watched_) return false;
        View* owner = owner_.get();
        Window* window = window_.get();
        return closed_ || !owner || !window || owner->window() != window || !window->isVisible();
    }

private:
    Weak<View> owner_;
    Weak<Window> window_;
    Ref<Object> watcher_;
    Ref<Event> wake_;
    bool watched_;
    bool closed_ = false;
};

} // namespace

long TrackMenu(Menu* menu, Point topLeft, View* owner) {
    if (!menu || menu->numberOfItems() == 0) return -1;
    Ref<Menu> keep(menu);
    OwnerWatch watch(owner);
    menu->update();
    if (watch.ownerGone()) return -1;
    Application* app = Application::sharedApplication();
    Event* opener = app->currentEvent();
    // Option held as the menu opens shows the alternates in place of their items.
    bool option = opener && (opener->modifierFlags() & AlternateKeyMask);
    Size size = MenuItemsView::sizeFor(menu, option);
    topLeft = placeOnScreen(topLeft, size);
    Rect frame = MakeRect(topLeft.x, topLeft.y - size.height, size.width, size.height);
    Ref<Window> window = std::exchange(spareWindow(), nullptr);
    if (window) {
        // Presses made on the last menu just before it went mean the window now under them.
        app->readdressQueuedMouseEvents(window.get());
        window->setFrame(frame, false);
    } else {
        window = Window::withContentRect(frame, BorderlessWindowMask);
        window->setReleasedWhenClosed(false);
        window->setLevel(PopUpMenuWindowLevel);
    }
    auto items = make<MenuItemsView>(MakeRect(0, 0, size.width, size.height), menu, option);
    window->setContentView(items.get());
    window->orderFront(nullptr);
    // Menus nest when a chosen item's action opens another before this one has gone.
    Weak<Window> outer = std::exchange(trackedWindow(), Weak<Window>(window.get()));

    constexpr EventMask tracked = LeftMouseDownMask | LeftMouseUpMask | LeftMouseDraggedMask |
                                  MouseMovedMask | RightMouseDownMask | RightMouseUpMask |
                                  RightMouseDraggedMask | KeyDownMask | ApplicationDefinedMask;
    // A release soon after the press that opened the menu leaves it open. Both
    // times are the events' own, so a busy application handling the release
    // late does not turn a quick click into a choice.
    bool openedByPress = opener && (opener->type() == EventType::LeftMouseDown ||
                                    opener->type() == EventType::RightMouseDown);
    TimeInterval opened = openedByPress ? opener->timestamp() : Clock::current().now();
    long chosen = -1;
    for (bool tracking = true; tracking;) {
        Ref<Event> event = app->nextEventMatchingMask(tracked, std::numeric_limits<TimeInterval>::infinity(),
                                                      NSEventTrackingRunLoopMode, true);
        if (!event || watch.ownerGone()) break;
        if (event->type() == EventType::ApplicationDefined) {
            // Someone wakes the application (to stop it, say): the menu gives way and the event goes on to
            // them.
            app->postEvent(event.get(), true);
            break;
        }
        if (event->type() == EventType::KeyDown) {
            char16_t key = event->firstCharacter();
            long count = menu->numberOfItems(), at = items->highlighted();
            if (key == EscapeCharacter) tracking = false;
            else if (key == CarriageReturnCharacter || key == EnterCharacter) chosen = at, tracking = false;
            else if (key == DownArrowFunctionKey || key == UpArrowFunctionKey) {
                // With nothing highlighted, Up starts from the bottom.
                if (at < 0 && key == UpArrowFunctionKey) at = count;
                for (long step = 0; step < count; ++step) {
                    at = key == DownArrowFunctionKey ? (at + 1) % count : (at - 1 + count) % count;
                    if (!menu->itemAtIndex(at)->isSeparatorItem() && menuShowsItem(menu, at, option)) break;
                }
                items->setHighlighted(at);
            }
        } else {
            Point onScreen = event->window() ? event->window()->convertBaseToScreen(event->locationInWindow())
                                             : event->locationInWindow();
            long under = items->itemAt(items->convertPointFromView(window->convertScreenToBase(onScreen), nullptr));
            items->setHighlighted(under);
            bool clickToOpen = event->timestamp() - opened < 0.3;
            bool up = event->type() == EventType::LeftMouseUp || event->type() == EventType::RightMouseUp;
            if (up && (under >= 0 || !clickToOpen)) {
                chosen = under;
                tracking = false;
            } else if ((event->type() == EventType::LeftMouseDown ||
                        event->type() == EventType::RightMouseDown) &&
                       under < 0) {
                tracking = false;
            }
        }
        window->displayIfNeeded();
    }
    window->orderOut(nullptr);
    // The menu's items go with it; the window waits for the next menu.
    window->setContentView(make<View>(MakeRect(0, 0, size.width, size.height)).get());
    if (!spareWindow()) spareWindow() = window;
    trackedWindow() = outer;
    if (watch.ownerGone()) return -1;
    if (chosen >= 0 && (chosen >= menu->numberOfItems() || !menu->itemAtIndex(chosen)->isEnabled()))
        chosen = -1;
    return chosen;
}

Window* TrackedMenuWindow() {
    return trackedWindow().get();
}

bool TrackedMenuItemPoint(const std::string& title, Point* point) {
    Window* window = TrackedMenuWindow();
    auto* items = window ? dynamicCast<MenuItemsView>(window->contentView()) : nullptr;
    if (!items) return false;
    long index = items->menu()->indexOfItemWithTitle(title);
    Rect rect = index < 0 ? Rect{} : items->rectOfItem(index);
    if (IsEmptyRect(rect)) return false;
    *point = items->convertPointToView(MakePoint(MidX(rect), MidY(rect)), nullptr);
    return true;
}

} // namespace ns
