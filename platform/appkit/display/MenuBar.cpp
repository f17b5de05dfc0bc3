/*
 * Draws a menu's titles in a row and runs the menus under them. Drawing, hit testing and placing
 * an open menu all take their geometry from titleRects, so they agree on where a title is. A press
 * on a title with a submenu enters a tracking loop, which opens one menu after another as the
 * tracking moves between titles, until an item is chosen or the tracking ends without one.
 */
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

#include <algorithm>

namespace ns {

namespace {

constexpr float titleMargin = 10;

Ref<Dictionary> barAttributes(Ref<Color> color = Color::controlTextColor()) {
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::menuFontOfSize(0).get(), NSFontAttributeName);
    attributes->setObjectForKey(color.get(), NSForegroundColorAttributeName);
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

// Answers one rectangle for each item, hidden ones included at zero width, so that an index here
// is also the item's index in the menu. Titles 30 and 40 wide start at 10 and 60 and take 50 and
// 60 points, a margin on both sides of each.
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
        // The title whose menu is open shows lit.
        bool lit = static_cast<long>(i) == highlightedTitle_;
        if (lit) {
            Color::selectedMenuItemColor()->setFill();
            // Starts at 1 to leave the gray line drawn above uncovered.
            RectFill(MakeRect(rects[i].origin.x, 1, rects[i].size.width, bounds().size.height - 1));
        }
        drawAtPointWithAttributes(menu_->items()[i]->title(), MakePoint(rects[i].origin.x + titleMargin, 4),
                                  lit ? barAttributes(Color::whiteColor()).get() : attributes.get());
    }
}

void MenuBarView::mouseDown(Event* event) {
    if (!menu_) return;
    Point point = convertPointFromView(event->locationInWindow(), nullptr);
    std::vector<Rect> rects = titleRects();
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (menu_->items()[i]->submenu() && MouseInRect(point, rects[i], isFlipped())) {
            trackMenuAtTitle(static_cast<long>(i));
            return;
        }
}

void MenuBarView::trackMenuAtTitle(long title) {
    if (!menu_ || !window()) return;
    // The menu and the view are held for the whole loop, since code run during tracking may set
    // another menu or let go of the view.
    Ref<Menu> bar = menu_;
    Ref<MenuBarView> keep(this);
    // The titles that have a menu, in order, so Left and Right skip the others.
    std::vector<long> titles;
    for (long i = 0; i < bar->numberOfItems(); ++i)
        if (bar->itemAtIndex(i)->submenu() && !bar->itemAtIndex(i)->isHidden()) titles.push_back(i);
    while (title >= 0 && title < bar->numberOfItems()) {
        Menu* submenu = bar->itemAtIndex(title)->submenu();
        if (!submenu) return;
        std::vector<Rect> rects = titleRects();
        MenuBarTitles barTitles;
        barTitles.count = static_cast<long>(titles.size());
        // Positions given to the tracking count only the titles in `titles`, not the bar's items:
        // with submenus at items 0, 2 and 3, item 2 is position 1.
        barTitles.current = static_cast<long>(std::find(titles.begin(), titles.end(), title) - titles.begin());
        barTitles.titleAt = [&](Point onScreen) -> long {
            Point inView = convertPointFromView(window()->convertScreenToBase(onScreen), nullptr);
            for (std::size_t t = 0; t < titles.size(); ++t)
                if (MouseInRect(inView, rects[static_cast<std::size_t>(titles[t])], isFlipped()))
                    return static_cast<long>(t);
            return -1;
        };
        highlightedTitle_ = title;
        setNeedsDisplay(true);
        // Drawn now rather than later, because the tracking call below does not return until its
        // menu is done with.
        displayIfNeeded();
        Point below = window()->convertBaseToScreen(convertPointToView(rects[static_cast<std::size_t>(title)].origin, nullptr));
        MenuChoice choice = TrackMenuAndSubmenus(submenu, below, nullptr, &barTitles);
        highlightedTitle_ = -1;
        setNeedsDisplay(true);
        displayIfNeeded();
        if (choice.menu) {
            // Holds the chosen menu while its action runs, as the action may change the bar's
            // menus. The title is already unlit by then.
            Ref<Menu> chosenMenu(choice.menu);
            chosenMenu->performActionForItemAtIndex(choice.index);
            return;
        }
        // Turns the position back into an item index, so position 1 of items 0, 2 and 3 opens item
        // 2 next. A negative position means no other title was asked for and ends the loop.
        title = choice.barTitle >= 0 ? titles[static_cast<std::size_t>(choice.barTitle)] : -1;
    }
}

} // namespace ns
