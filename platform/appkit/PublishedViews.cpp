#include "appkit/PublishedViews.h"

#include "appkit/AttributedString.h"
#include "appkit/Button.h"
#include "appkit/Cell.h"
#include "appkit/Control.h"
#include "appkit/ListView.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Matrix.h"
#include "appkit/PopUpButton.h"
#include "appkit/Screen.h"
#include "appkit/Scroller.h"
#include "appkit/SegmentedControl.h"
#include "appkit/TabView.h"
#include "appkit/TableColumn.h"
#include "appkit/TableHeaderView.h"
#include "appkit/TableView.h"
#include "appkit/Text.h"
#include "appkit/ToolbarItem.h"
#include "appkit/ToolbarPaletteView.h"
#include "appkit/ToolbarView.h"
#include "appkit/TabViewItem.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "appkit/display/DisplayBackend.h"
#include "appkit/display/MenuBar.h"
#include "appkit/display/MenuWindow.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ns {

namespace {

// How much of a text view's text is published.
constexpr std::size_t publishedTextLength = 2000;

// One field of a line: no tab or line break of its own.
std::string publishedField(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

// Global points to display pixels, as the display places windows: the
// first screen's top left is the display's origin.
struct PublishedPlace {
    float screenHeight = 0;
    float scale = 1;

    std::string frameOf(Rect global) const {
        char text[96];
        std::snprintf(text, sizeof text, "%ld %ld %ld %ld", std::lround(global.origin.x * scale),
                      std::lround((screenHeight - global.origin.y - global.size.height) * scale),
                      std::lround(global.size.width * scale), std::lround(global.size.height * scale));
        return text;
    }
};

// What a table's row shows a person first: the text of its first column that holds some.
std::string tableRowName(TableView& table, int row) {
    for (const Ref<TableColumn>& column : table.tableColumns()) {
        Ref<Object> shown = table.objectValueForCell(column.get(), row);
        std::string text;
        if (auto* string = dynamicCast<String>(shown.get()))
            text = string->string();
        else if (auto* attributed = dynamicCast<AttributedString>(shown.get()))
            text = attributed->string();
        if (!text.empty()) return text;
    }
    return "";
}

// The rows of a table that show now (a table may hold many more).
std::pair<int, int> shownTableRows(TableView& table) {
    const Rect visible = table.visibleRect();
    int first = table.rowAtPoint(visible.origin);
    int last = table.rowAtPoint(MakePoint(visible.origin.x, visible.origin.y + visible.size.height - 1));
    if (first < 0) first = 0;
    if (last < 0) last = table.numberOfRows() - 1;
    return {first, last};
}

class PublishedWriter {
public:
    PublishedWriter(PublishedPlace place, std::string& out) : place_(place), out_(out) {}

    void window(Window& window) {
        out_ += "window\t" + std::to_string(window.windowNumber()) + "\t" + publishedField(window.title()) + "\t" +
                place_.frameOf(window.contentRectForFrameRect(window.frame())) + "\t" +
                (window.isKeyWindow() ? "key" : "-") + "\n";
        window_ = &window;
        if (View* content = window.contentView()) view(*content, 0);
        if (View* toolbar = window.toolbarView()) view(*toolbar, 0);
    }

private:
    // The visible part of `rect` (the view's coordinates) on the display.
    std::optional<std::string> shown(View& view, Rect rect) const {
        Rect visible = IntersectionRect(rect, view.visibleRect());
        if (visible.size.width <= 0 || visible.size.height <= 0) return std::nullopt;
        Rect base = view.convertRectToView(visible, nullptr);
        Point origin = window_->convertBaseToScreen(base.origin);
        return place_.frameOf(Rect{origin, base.size});
    }

    void part(View& view, const std::string& name, Rect rect) {
        if (name.empty()) return;
        if (std::optional<std::string> frame = shown(view, rect))
            out_ += "part\t" + publishedField(name) + "\t" + *frame + "\n";
    }

    void view(View& view, int depth) {
        if (view.isHidden()) return;
        std::optional<std::string> frame = shown(view, view.bounds());
        if (!frame) return;
        std::string title, action, value;
        if (auto* control = dynamicCast<Control>(&view)) {
            SEL selector = control->action();
            if (!selector.isNull()) action = selector.name();
            if (auto* popUp = dynamicCast<PopUpButton>(&view)) {
                // A pull-down shows its first item as its title; a pop-up its chosen item.
                if (!popUp->pullsDown())
                    value = popUp->titleOfSelectedItem();
                else if (popUp->numberOfItems() > 0)
                    title = popUp->itemAtIndex(0)->title();
            } else if (auto* button = dynamicCast<Button>(&view)) {
                title = button->title();
                value = std::to_string(button->state());
            } else if (auto* matrix = dynamicCast<Matrix>(&view)) {
                if (Cell* chosen = matrix->selectedCell())
                    value = chosen->title().empty() ? matrix->toolTipForCell(chosen) : chosen->title();
            } else if (auto* segments = dynamicCast<SegmentedControl>(&view)) {
                if (segments->selectedSegment() >= 0) value = segments->labelForSegment(segments->selectedSegment());
            } else {
                value = control->stringValue();
            }
        } else if (auto* list = dynamicCast<ListView>(&view)) {
            if (!list->action().isNull()) action = list->action().name();
            value = list->selectedTitle();
        } else if (auto* table = dynamicCast<TableView>(&view)) {
            // The chosen rows shown, by name, one after the other.
            auto [first, last] = shownTableRows(*table);
            for (int row = first; row <= last; ++row)
                if (table->isRowSelected(row)) value += (value.empty() ? "" : ", ") + tableRowName(*table, row);
        } else if (auto* tabs = dynamicCast<TabView>(&view)) {
            if (TabViewItem* chosen = tabs->selectedTabViewItem()) title = chosen->label();
        } else if (auto* text = dynamicCast<Text>(&view)) {
            // Enough of a long text to tell what was typed at its start; the
            // whole of it would be written again at every key.
            value = text->string().substr(0, publishedTextLength);
        } else if (static const SEL shownValue = SEL("accessibilityValue"); view.respondsToSelector(shownValue)) {
            value = fromObject<std::string>(view.performSelector(shownValue).get());
        }
        out_ += "view\t" + std::to_string(depth) + "\t" + publishedField(view.className()) + "\t" +
                publishedField(title) + "\t" + publishedField(action) + "\t" + publishedField(value) + "\t" + *frame +
                "\n";
        parts(view);
        for (const Ref<View>& subview : view.subviews()) this->view(*subview, depth + 1);
    }

    void parts(View& view) {
        // A view that draws places of its own (a page's table cells and text boxes, a grid's
        // unnamed cells) names them: pairs of a name and a frame in the view.
        // It is asked first, before what its class would name.
        if (static const SEL publishedParts("publishedParts"); view.respondsToSelector(publishedParts)) {
            const Ref<Object> answer = view.performSelector(publishedParts);
            if (auto* named = dynamicCast<Array>(answer.get()))
                for (std::size_t i = 0; i < named->count(); ++i)
                    if (auto* pair = dynamicCast<Array>(named->objectAtIndex(i)); pair && pair->count() == 2)
                        part(view, fromObject<std::string>(pair->objectAtIndex(0)), fromObject<Rect>(pair->objectAtIndex(1)));
        } else if (auto* list = dynamicCast<ListView>(&view)) {
            for (long row = 0; row < list->numberOfRows(); ++row)
                part(view, list->rows()[static_cast<std::size_t>(row)].title, list->rectOfRow(row));
        } else if (auto* segments = dynamicCast<SegmentedControl>(&view)) {
            for (long segment = 0; segment < segments->segmentCount(); ++segment)
                part(view, segments->labelForSegment(segment), segments->frameForSegment(segment));
        } else if (auto* tabs = dynamicCast<TabView>(&view)) {
            for (long index = 0; index < tabs->numberOfTabViewItems(); ++index)
                part(view, tabs->tabViewItems()[static_cast<std::size_t>(index)]->label(), tabs->tabRect(index));
        } else if (auto* table = dynamicCast<TableView>(&view)) {
            auto [first, last] = shownTableRows(*table);
            for (int row = first; row <= last; ++row) part(view, tableRowName(*table, row), table->rectOfRow(row));
        } else if (auto* header = dynamicCast<TableHeaderView>(&view)) {
            if (TableView* table = header->tableView())
                for (int column = 0; column < table->numberOfColumns(); ++column) {
                    TableColumn* each = table->tableColumns()[static_cast<std::size_t>(column)].get();
                    std::string heading = each->headerCell()->stringValue();
                    // A heading drawn as a picture (a layer list's eye) has no
                    // title: its column is named by its identifier ("display").
                    if (auto* identifier = dynamicCast<String>(each->identifier()); heading.empty() && identifier)
                        heading = identifier->string();
                    part(view, heading, header->headerRectOfColumn(column));
                }
        } else if (auto* scroller = dynamicCast<Scroller>(&view)) {
            // Its arrows, which step the content a line; none while everything shows.
            const bool vertical = scroller->isVertical();
            part(view, vertical ? "Up arrow" : "Left arrow", scroller->rectForPart(ScrollerDecrementLine));
            part(view, vertical ? "Down arrow" : "Right arrow", scroller->rectForPart(ScrollerIncrementLine));
        } else if (auto* matrix = dynamicCast<Matrix>(&view)) {
            for (long row = 0; row < matrix->numberOfRows(); ++row)
                for (long column = 0; column < matrix->numberOfColumns(); ++column)
                    if (Cell* cell = matrix->cellAtRow(row, column))
                        // An image button is named by its tool tip, as a person tells it apart.
                        part(view, cell->title().empty() ? matrix->toolTipForCell(cell) : cell->title(),
                             matrix->cellFrameAtRow(row, column));
        } else if (auto* strip = dynamicCast<ToolbarView>(&view)) {
            // Its items by label (spaces and separators have none).
            for (const ToolbarView::Placed& placed : strip->placedItems()) part(view, placed.item->label(), placed.frame);
        } else if (auto* palette = dynamicCast<ToolbarPaletteView>(&view)) {
            // The customising palette's items by the names it shows, and its default set.
            for (std::size_t i = 0; i < palette->items().size(); ++i)
                part(view, palette->items()[i]->paletteLabel(), palette->rectOfItem(static_cast<long>(i)));
            part(view, "Default set", palette->rectOfDefaultSet());
        } else if (auto* bar = dynamicCast<MenuBarView>(&view)) {
            if (Menu* menu = bar->menu()) {
                std::vector<Rect> titles = bar->titleRects();
                for (std::size_t i = 0; i < titles.size() && i < menu->items().size(); ++i)
                    if (titles[i].size.width > 0) part(view, menu->items()[i]->title(), titles[i]);
            }
        } else {
            for (const MenuItemRow& item : MenuItemRowsOf(&view)) part(view, item.title, item.row);
        }
    }

    PublishedPlace place_;
    std::string& out_;
    Window* window_ = nullptr;
};

} // namespace

std::string PublishedViews::describe(const std::vector<Ref<Window>>& windows) {
    PublishedPlace place;
    if (Screen* screen = Screen::mainScreen()) {
        std::vector<Ref<Screen>> screens = Screen::screens();
        Rect first = screens.empty() ? screen->frame() : screens.front()->frame();
        place.screenHeight = first.origin.y + first.size.height;
    }
    if (DisplayBackend* backend = DisplayBackend::existing()) place.scale = backend->scaleFactor();
    std::string out;
    PublishedWriter writer(place, out);
    for (const Ref<Window>& window : windows)
        if (window && window->isVisible()) writer.window(*window);
    return out;
}

void PublishedViews::publishIfAsked(const std::vector<Ref<Window>>& windows) {
    static const char* const path = std::getenv("QUIVERA_PUBLISH_VIEWS");
    if (!path || !*path) return;
    static std::string* lastWritten = new std::string(); // lives for the whole process
    std::string text = describe(windows);
    if (text == *lastWritten) return;
    // Written beside and renamed over, so a reader never sees half a description.
    std::string partial = std::string(path) + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (!error) *lastWritten = std::move(text);
}

} // namespace ns
