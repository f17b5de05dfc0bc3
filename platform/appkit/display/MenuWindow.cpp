#include "appkit/display/MenuWindow.h"

#include "appkit/Application.h"
#include "appkit/AttributeNames.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Menu.h"
#include "appkit/Screen.h"
#include "appkit/StringDrawing.h"
#include "appkit/Window.h"
#include "appkit/display/DisplayBackend.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/time/Clock.h"
#include "foundation/values/Dictionary.h"
#include "foundation/text/String.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <utility>

namespace ns {

namespace {

constexpr float menuWindowRowHeight = 20, separatorHeight = 8, sideMargin = 16;
// Room between a title and its key equivalent, and for a submenu's arrow.
constexpr float keyGap = 24, arrowRoom = 14;
// How long the pointer rests on an item before its submenu opens, or before
// another item's closes it (so a diagonal move into a submenu keeps it).
constexpr TimeInterval submenuDelay = 0.2;

Ref<Dictionary> titleAttributes(Color* color) {
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::menuFontOfSize(0).get(), NSFontAttributeName);
    attributes->setObjectForKey(color, NSForegroundColorAttributeName);
    return attributes;
}

// A key equivalent as a person types it on this keyboard: the keyboard's
// Control key types Command, its Super key Control.
std::string keyEquivalentText(MenuItem* item) {
    const std::string& key = item->keyEquivalent();
    if (key.empty()) return {};
    unsigned mask = item->keyEquivalentModifierMask();
    std::string name;
    bool letter = key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]));
    if (letter) {
        if (std::isupper(static_cast<unsigned char>(key[0]))) mask |= ShiftKeyMask;
        name = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
    } else {
        Ref<String> characters = String::with(key);
        char16_t c = characters->length() == 1 ? characters->characterAtIndex(0) : 0;
        if (c >= F1FunctionKey && c < F1FunctionKey + 35) name = "F" + std::to_string(c - F1FunctionKey + 1);
        else switch (c) {
            case UpArrowFunctionKey: name = "Up"; break;
            case DownArrowFunctionKey: name = "Down"; break;
            case LeftArrowFunctionKey: name = "Left"; break;
            case RightArrowFunctionKey: name = "Right"; break;
            case DeleteFunctionKey: name = "Delete"; break;
            case BackspaceCharacter: case 0x08: name = "Backspace"; break;
            case CarriageReturnCharacter: case EnterCharacter: case NewlineCharacter: name = "Return"; break;
            case EscapeCharacter: name = "Esc"; break;
            case TabCharacter: name = "Tab"; break;
            case HomeFunctionKey: name = "Home"; break;
            case EndFunctionKey: name = "End"; break;
            case PageUpFunctionKey: name = "Page Up"; break;
            case PageDownFunctionKey: name = "Page Down"; break;
            case u' ': name = "Space"; break;
            default: name = key;
        }
    }
    std::string text;
    if (mask & ControlKeyMask) text += "Super+";
    if (mask & CommandKeyMask) text += "Ctrl+";
    if (mask & AlternateKeyMask) text += "Alt+";
    if (mask & ShiftKeyMask) text += "Shift+";
    return text + name;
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
    // What the published views give as its value: the item the pointer or the keyboard lights.
    static void describeClass(ClassBuilder<MenuItemsView>& b) {
        b.method("accessibilityValue", &MenuItemsView::highlightedTitle);
    }

public:
    MenuItemsView(Rect frame, Menu* menu, bool option) : View(frame), menu_(menu), option_(option) {}
    bool isFlipped() const override { return true; }

    // A row grows to hold an item's image.
    static float heightOf(MenuItem* item) {
        if (item->isSeparatorItem()) return separatorHeight;
        return item->image() ? std::max(menuWindowRowHeight, item->image()->size().height + 4) : menuWindowRowHeight;
    }

    static Size sizeFor(Menu* menu, bool option) {
        float titles = 0, keys = 0, height = 4;
        bool submenus = false;
        Ref<Dictionary> attributes = titleAttributes(Color::blackColor().get());
        for (long i = 0; i < menu->numberOfItems(); ++i) {
            if (!menuShowsItem(menu, i, option)) continue;
            MenuItem* item = menu->itemAtIndex(i);
            height += heightOf(item);
            float imageWidth = item->image() ? item->image()->size().width + 4 : 0;
            titles = std::max(titles, imageWidth + sizeWithAttributes(item->title(), attributes.get()).width);
            if (std::string key = keyEquivalentText(item); !key.empty())
                keys = std::max(keys, sizeWithAttributes(key, attributes.get()).width);
            submenus = submenus || item->hasSubmenu();
        }
        float width = titles + 2 * sideMargin + (keys > 0 ? keyGap + keys : 0) + (submenus ? arrowRoom : 0);
        return MakeSize(std::max(120.0f, width), height + 4);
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
    // The lit item's title, or for an item that shows only a picture its tool tip.
    std::string highlightedTitle() const {
        if (highlighted_ < 0 || highlighted_ >= menu_->numberOfItems()) return std::string();
        MenuItem* item = menu_->itemAtIndex(highlighted_);
        return item->title().empty() ? item->toolTip() : item->title();
    }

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
            Ref<Dictionary> attributes = titleAttributes(text.get());
            // An item that is on shows a check mark in the left margin, a mixed one a dash.
            if (item->state() != OffState) {
                text->set();
                auto mark = BezierPath::bezierPath();
                float middle = y + h / 2;
                if (item->state() == OnState) {
                    mark->moveToPoint(MakePoint(4, middle));
                    mark->lineToPoint(MakePoint(7, middle + 4));
                    mark->lineToPoint(MakePoint(12, middle - 5));
                } else {
                    mark->moveToPoint(MakePoint(4, middle));
                    mark->lineToPoint(MakePoint(12, middle));
                }
                mark->setLineWidth(2);
                mark->stroke();
            }
            drawAtPointWithAttributes(item->title(), MakePoint(x, y + 2), attributes.get());
            float right = bounds().size.width - sideMargin;
            if (std::string key = keyEquivalentText(item); !key.empty()) {
                float width = sizeWithAttributes(key, attributes.get()).width;
                drawAtPointWithAttributes(key, MakePoint(right - width, y + 2), attributes.get());
            } else if (item->hasSubmenu()) {
                // The arrow that says the item opens a menu beside it.
                text->setFill();
                auto arrow = BezierPath::bezierPath();
                float middle = y + h / 2;
                arrow->moveToPoint(MakePoint(right - 5, middle - 5));
                arrow->lineToPoint(MakePoint(right + 1, middle));
                arrow->lineToPoint(MakePoint(right - 5, middle + 5));
                arrow->closePath();
                arrow->fill();
            }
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

// Menu windows kept between menus: showing one that exists is much quicker
// on a display than making a new one, which a right click's latency feels.
std::vector<Ref<Window>>& spareWindows() {
    static std::vector<Ref<Window>> windows;
    static const bool registered = (addProcessReset([] { spareWindows().clear(); }), true);
    (void)registered;
    return windows;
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

namespace {

// One open menu of the tracked column: the top menu or a submenu opened from
// the item `opener` of the level before it.
struct MenuLevel {
    Ref<Menu> menu;
    Ref<Window> window;
    Ref<MenuItemsView> items;
    long opener = -1;
};

class MenuTracking {
public:
    MenuTracking(Application* app, bool option) : app_(app), option_(option) {}
    MenuTracking(const MenuTracking&) = delete;
    MenuTracking& operator=(const MenuTracking&) = delete;
    ~MenuTracking() {
        while (!levels_.empty())
            close();
    }

    std::vector<MenuLevel>& levels() { return levels_; }
    MenuLevel& innermost() { return levels_.back(); }

    // Shows `menu` with its top left at `topLeft`, as the innermost level.
    void open(Menu* menu, Point topLeft, long opener) {
        Size size = MenuItemsView::sizeFor(menu, option_);
        topLeft = placeOnScreen(topLeft, size);
        Rect frame = MakeRect(topLeft.x, topLeft.y - size.height, size.width, size.height);
        Ref<Window> window;
        if (!spareWindows().empty()) {
            window = spareWindows().back();
            spareWindows().pop_back();
            // Presses made on the last menu just before it went mean the window now under them.
            app_->readdressQueuedMouseEvents(window.get());
            window->setFrame(frame, false);
        } else {
            window = Window::withContentRect(frame, BorderlessWindowMask);
            // No title bar, so no title: a window list never shows a made-up "Window".
            window->setTitle("");
            window->setReleasedWhenClosed(false);
            window->setLevel(PopUpMenuWindowLevel);
        }
        auto items = make<MenuItemsView>(MakeRect(0, 0, size.width, size.height), menu, option_);
        window->setContentView(items.get());
        window->orderFront(nullptr);
        levels_.push_back({Ref<Menu>(menu), window, items, opener});
    }

    // Opens the submenu of the item `index` of level `at` beside that item,
    // closing any deeper level first; false when the item has none.
    bool openSubmenu(std::size_t at, long index) {
        MenuLevel& level = levels_[at];
        if (index < 0 || index >= level.menu->numberOfItems()) return false;
        Menu* submenu = level.menu->itemAtIndex(index)->submenu();
        if (!submenu) return false;
        if (at + 1 < levels_.size() && levels_[at + 1].opener == index) return true;
        closeAbove(at);
        level.items->setHighlighted(index);
        submenu->update();
        if (submenu->numberOfItems() == 0) return false;
        Rect row = levels_[at].items->rectOfItem(index);
        Rect frame = levels_[at].window->frame();
        Size size = MenuItemsView::sizeFor(submenu, option_);
        // Beside the item's row, its first item level with it; on the left
        // when the right leaves no room.
        Point topLeft = MakePoint(MaxX(frame) - 2, MaxY(frame) - row.origin.y + 4);
        for (const Ref<Screen>& screen : Screen::screens())
            if (MouseInRect(MakePoint(MidX(frame), MidY(frame)), screen->frame(), false) &&
                topLeft.x + size.width > MaxX(screen->visibleFrame()))
                topLeft.x = std::max(screen->visibleFrame().origin.x, frame.origin.x - size.width + 2);
        open(submenu, topLeft, index);
        return true;
    }

    void closeAbove(std::size_t at) {
        while (levels_.size() > at + 1)
            close();
    }

    // The innermost level whose window holds a screen point, -1 for none.
    long levelAt(Point onScreen) const {
        for (std::size_t i = levels_.size(); i-- > 0;)
            if (MouseInRect(onScreen, levels_[i].window->frame(), false)) return static_cast<long>(i);
        return -1;
    }

    void display() {
        for (MenuLevel& level : levels_)
            level.window->displayIfNeeded();
    }

private:
    void close() {
        MenuLevel& level = levels_.back();
        level.window->orderOut(nullptr);
        // The menu's items go with it; the window waits for the next menu.
        level.window->setContentView(make<View>(MakeRect(0, 0, 1, 1)).get());
        spareWindows().push_back(level.window);
        levels_.pop_back();
        if (!levels_.empty()) trackedWindow() = Weak<Window>(levels_.back().window.get());
    }

    Application* app_;
    bool option_;
    std::vector<MenuLevel> levels_;
};

// The next item a menu shows after (or before) `at` that the keyboard can
// choose, skipping separators and disabled items.
long nextShownItem(Menu* menu, long at, bool down, bool option) {
    long count = menu->numberOfItems();
    // With nothing highlighted, Up starts from the bottom.
    if (at < 0 && !down) at = count;
    for (long step = 0; step < count; ++step) {
        at = down ? (at + 1) % count : (at - 1 + count) % count;
        MenuItem* item = menu->itemAtIndex(at);
        if (!item->isSeparatorItem() && item->isEnabled() && menuShowsItem(menu, at, option)) return at;
    }
    return -1;
}

} // namespace

MenuChoice TrackMenuAndSubmenus(Menu* menu, Point topLeft, View* owner, const MenuBarTitles* bar) {
    MenuChoice choice;
    if (!menu || menu->numberOfItems() == 0) return choice;
    Ref<Menu> keep(menu);
    OwnerWatch watch(owner);
    menu->update();
    if (watch.ownerGone()) return choice;
    Application* app = Application::sharedApplication();
    Event* opener = app->currentEvent();
    // Option held as the menu opens shows the alternates in place of their items.
    bool option = opener && (opener->modifierFlags() & AlternateKeyMask);
    // Menus nest when a chosen item's action opens another before this one has gone.
    Weak<Window> outer = trackedWindow();
    MenuTracking tracking(app, option);
    tracking.open(menu, topLeft, -1);
    trackedWindow() = Weak<Window>(tracking.innermost().window.get());
    // Opened from the keyboard, the menu starts at its first item, ready for the arrows and Return.
    if (opener && opener->type() == EventType::KeyDown)
        tracking.innermost().items->setHighlighted(nextShownItem(menu, -1, true, option));

    constexpr EventMask tracked = LeftMouseDownMask | LeftMouseUpMask | LeftMouseDraggedMask |
                                  MouseMovedMask | RightMouseDownMask | RightMouseUpMask |
                                  RightMouseDraggedMask | KeyDownMask | ApplicationDefinedMask;
    // A release soon after the press that opened the menu leaves it open. Both
    // times are the events' own, so a busy application handling the release
    // late does not turn a quick click into a choice.
    bool openedByPress = opener && (opener->type() == EventType::LeftMouseDown ||
                                    opener->type() == EventType::RightMouseDown);
    TimeInterval opened = openedByPress ? opener->timestamp() : Clock::current().now();
    // The item the pointer rests on, whose submenu opens (and any other closes)
    // once it has rested there long enough.
    struct Resting {
        long level = -1, index = -1;
        TimeInterval until = 0;
    } resting;
    auto choose = [&](std::size_t level, long index) {
        MenuLevel& at = tracking.levels()[level];
        choice.menu = at.menu.get();
        choice.index = index;
    };
    for (bool going = true; going;) {
        TimeInterval until = resting.level >= 0 ? resting.until : std::numeric_limits<TimeInterval>::infinity();
        Ref<Event> event = app->nextEventMatchingMask(tracked, until, NSEventTrackingRunLoopMode, true);
        if (watch.ownerGone()) break;
        if (!event) {
            if (resting.level < 0) break;
            auto level = static_cast<std::size_t>(resting.level);
            if (level < tracking.levels().size() && tracking.levels()[level].items->highlighted() == resting.index &&
                !tracking.openSubmenu(level, resting.index))
                tracking.closeAbove(level);
            trackedWindow() = Weak<Window>(tracking.innermost().window.get());
            resting = {};
            tracking.display();
            continue;
        }
        if (event->type() == EventType::ApplicationDefined) {
            // Someone wakes the application (to stop it, say): the menu gives way and the event goes on to
            // them.
            app->postEvent(event.get(), true);
            break;
        }
        std::size_t depth = tracking.levels().size() - 1;
        if (event->type() == EventType::KeyDown) {
            char16_t key = event->firstCharacter();
            MenuLevel& inner = tracking.innermost();
            long at = inner.items->highlighted();
            resting = {};
            if (key == EscapeCharacter) {
                if (depth == 0) going = false;
                else tracking.closeAbove(depth - 1);
            } else if (key == LeftArrowFunctionKey) {
                if (depth > 0) tracking.closeAbove(depth - 1);
                else if (bar && bar->count > 1) {
                    choice.barTitle = (bar->current - 1 + bar->count) % bar->count;
                    going = false;
                }
            } else if (key == RightArrowFunctionKey || key == CarriageReturnCharacter || key == EnterCharacter) {
                if (tracking.openSubmenu(depth, at)) {
                    MenuLevel& opened = tracking.innermost();
                    opened.items->setHighlighted(nextShownItem(opened.menu.get(), -1, true, option));
                } else if (key != RightArrowFunctionKey) {
                    if (at >= 0) choose(depth, at);
                    going = false;
                } else if (bar && bar->count > 1) {
                    choice.barTitle = (bar->current + 1) % bar->count;
                    going = false;
                }
            } else if (key == DownArrowFunctionKey || key == UpArrowFunctionKey) {
                inner.items->setHighlighted(nextShownItem(inner.menu.get(), at, key == DownArrowFunctionKey, option));
            }
        } else {
            Point onScreen = event->window() ? event->window()->convertBaseToScreen(event->locationInWindow())
                                             : event->locationInWindow();
            bool up = event->type() == EventType::LeftMouseUp || event->type() == EventType::RightMouseUp;
            bool down = event->type() == EventType::LeftMouseDown || event->type() == EventType::RightMouseDown;
            long level = tracking.levelAt(onScreen);
            if (level < 0 && bar && bar->titleAt && bar->titleAt(onScreen) >= 0) {
                // The display reports the pointer leaving the bar for a menu at
                // the bar's edge, under whatever title lies above where it went:
                // where the pointer really is decides, so a hand moving into the
                // menu across another title's column does not open that title.
                DisplayBackend* display = DisplayBackend::existing();
                std::optional<Point> pointer = display ? display->pointerLocation() : std::nullopt;
                if (pointer && tracking.levelAt(*pointer) >= 0) {
                    onScreen = *pointer;
                    level = tracking.levelAt(onScreen);
                }
            }
            if (level < 0) {
                // Off the menus: another title of the bar opens its menu; a press ends.
                long title = bar && bar->titleAt ? bar->titleAt(onScreen) : -1;
                if (title >= 0 && title != bar->current) {
                    choice.barTitle = title;
                    going = false;
                } else if (down || (up && event->timestamp() - opened >= 0.3)) {
                    going = false;
                } else if (tracking.levels().size() == 1 || tracking.innermost().items->highlighted() >= 0) {
                    tracking.innermost().items->setHighlighted(-1);
                    resting = {};
                }
            } else {
                auto at = static_cast<std::size_t>(level);
                MenuLevel& inside = tracking.levels()[at];
                long under = inside.items->itemAt(
                    inside.items->convertPointFromView(inside.window->convertScreenToBase(onScreen), nullptr));
                bool opensSubmenu = under >= 0 && inside.menu->itemAtIndex(under)->hasSubmenu();
                bool openedHere = at + 1 < tracking.levels().size() && tracking.levels()[at + 1].opener == under;
                if (at + 1 < tracking.levels().size()) tracking.levels()[at + 1].items->setHighlighted(-1);
                if (under >= 0 || at + 1 == tracking.levels().size()) inside.items->setHighlighted(under);
                if (at > 0) tracking.levels()[at - 1].items->setHighlighted(inside.opener);
                if (opensSubmenu && (down || up)) {
                    tracking.openSubmenu(at, under);
                    resting = {};
                } else if (up && under >= 0) {
                    choose(at, under);
                    going = false;
                } else if (up && event->timestamp() - opened >= 0.3 && under < 0 && at + 1 == tracking.levels().size()) {
                    going = false;
                } else if (under >= 0 && !openedHere && (opensSubmenu || at + 1 < tracking.levels().size())) {
                    if (resting.level != level || resting.index != under)
                        resting = {level, under, Clock::current().now() + submenuDelay};
                } else if (openedHere || under < 0) {
                    resting = {};
                }
            }
        }
        trackedWindow() = Weak<Window>(tracking.innermost().window.get());
        tracking.display();
    }
    tracking.closeAbove(0);
    trackedWindow() = outer;
    if (watch.ownerGone()) return {};
    if (choice.menu && (choice.index >= choice.menu->numberOfItems() ||
                        !choice.menu->itemAtIndex(choice.index)->isEnabled() ||
                        choice.menu->itemAtIndex(choice.index)->hasSubmenu()))
        choice = MenuChoice{nullptr, -1, choice.barTitle};
    return choice;
}

long TrackMenu(Menu* menu, Point topLeft, View* owner) {
    MenuChoice choice = TrackMenuAndSubmenus(menu, topLeft, owner);
    return choice.menu == menu ? choice.index : -1;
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

std::vector<MenuItemRow> MenuItemRowsOf(View* view) {
    std::vector<MenuItemRow> rows;
    auto* items = dynamicCast<MenuItemsView>(view);
    if (!items) return rows;
    Menu* menu = items->menu();
    for (long i = 0; i < menu->numberOfItems(); ++i) {
        MenuItem* item = menu->itemAtIndex(i);
        Rect row = items->rectOfItem(i);
        // An item that shows only a picture (a dash's sample) is named by its tool tip.
        if (!item->isSeparatorItem() && !IsEmptyRect(row))
            rows.push_back({item->title().empty() ? item->toolTip() : item->title(), row});
    }
    return rows;
}

} // namespace ns
