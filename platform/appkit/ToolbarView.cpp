/*
 * Shows a toolbar's items as a strip and handles clicks, overflow, the context menu and drags.
 * layoutItems splits the visible items into placed_, with a frame for each, and overflow_;
 * drawing, hit testing and the overflow menu work from these two lists, so they show a change of
 * items or size only after a new layout. While the customisation palette is running, presses start
 * drags instead of actions and drops are accepted, with draggedIndex_ marking the strip's own item
 * on the move.
 */
#include "appkit/ToolbarView.h"

#include "appkit/ActionDispatch.h"
#include "appkit/Application.h"
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/PopUpButton.h"
#include "appkit/StringDrawing.h"
#include "appkit/Toolbar.h"
#include "appkit/Window.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <sstream>

namespace ns {

// Under this type the pasteboard carries item identifiers as text, one to a line; the palette and
// this strip both write it and performDragOperation reads it.
const char* const QVToolbarItemIdentifierPboardType = "QVToolbarItemIdentifierPboardType";

NS_DEFINE_CLASS_NAMED(ToolbarView, "QVToolbarView")

void ToolbarView::describeClass(ClassBuilder<ToolbarView>& b) {
    NS_METHODS(b, layoutItems, overflowItemChosen, menuNeedsUpdate, draggingEntered, draggingUpdated,
               performDragOperation, draggingSourceOperationMaskForLocal, chooseDisplayMode)
        .method("draggedImage:endedAt:operation:", &ToolbarView::draggedImageEndedAt);
}

namespace {

constexpr float margin = 6, gap = 4, labelGap = 2, overflowWidth = 24, spaceWidth = 32, separatorWidth = 12;

float iconSide(Toolbar* toolbar) {
    return toolbar->sizeMode() == ToolbarSizeMode::Small ? 24 : 32;
}
float labelSize(Toolbar* toolbar) {
    return toolbar->sizeMode() == ToolbarSizeMode::Small ? 10 : 11;
}
// Only LabelOnly hides icons and only IconOnly hides labels, so the Default mode shows both.
bool showsIcon(Toolbar* toolbar) {
    return toolbar->displayMode() != ToolbarDisplayMode::LabelOnly;
}
bool showsLabel(Toolbar* toolbar) {
    return toolbar->displayMode() != ToolbarDisplayMode::IconOnly;
}

Ref<Dictionary> labelAttributes(Toolbar* toolbar, bool enabled) {
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::systemFontOfSize(labelSize(toolbar)).get(), NSFontAttributeName);
    // The enabled flag changes only the colour, not the font, so itemSize can measure every label
    // as enabled.
    attributes->setObjectForKey(enabled ? Color::blackColor().get() : Color::disabledControlTextColor().get(),
                                NSForegroundColorAttributeName);
    return attributes;
}

// In text-only mode an item with a view of its own shows its label and,
// when its menu form has a submenu, that menu on a click.
bool showsItemView(Toolbar* toolbar, ToolbarItem* item) {
    return item->view() && showsIcon(toolbar);
}

bool toolbarIsSpace(const std::string& identifier) {
    return identifier == NSToolbarSpaceItemIdentifier || identifier == NSToolbarFlexibleSpaceItemIdentifier ||
           identifier == NSToolbarSeparatorItemIdentifier;
}

} // namespace

ToolbarView::ToolbarView(Toolbar* toolbar) : View(Rect{}), toolbar_(toolbar) {
    // The final true makes it a pull-down, whose first item is a heading rather than a choice;
    // overflowItemChosen counts on that offset of one.
    overflowButton_ = PopUpButton::withFrame(MakeRect(0, 0, overflowWidth, 22), true);
    overflowButton_->setTarget(this);
    overflowButton_->setAction(SEL("overflowItemChosen:"));
    overflowButton_->setHidden(true);
    // Filled as it opens (menuNeedsUpdate:), so the choices are those of the
    // moment, and laying out a long toolbar lists none of them.
    overflowButton_->menu()->setDelegate(this);
    emptyOverflowMenu();
    addSubview(overflowButton_.get());
    registerForDraggedTypes({QVToolbarItemIdentifierPboardType});
}

ToolbarView::~ToolbarView() = default;

float ToolbarView::preferredHeight() const {
    Toolbar* toolbar = toolbar_.get();
    if (!toolbar) return 0;
    // At the regular size, icon and label give 12 + 32 + 11 + 4 + 2 = 61; text only leaves out the
    // icon and labelGap, 12 + 11 + 4 = 27.
    float height = 2 * margin;
    if (showsIcon(toolbar)) height += iconSide(toolbar);
    if (showsLabel(toolbar)) height += labelSize(toolbar) + 4 + (showsIcon(toolbar) ? labelGap : 0);
    // Custom views may need more.
    for (const Ref<ToolbarItem>& item : toolbar->visibleItems())
        if (showsItemView(toolbar, item.get())) height = std::max(height, item->minSize().height + 2 * margin);
    return height;
}

// Gives the width an item needs and the full height between the margins. The toolbar must still be
// there for anything but the spaces and the separator, since the display mode is read from it.
Size ToolbarView::itemSize(ToolbarItem* item) const {
    Toolbar* toolbar = toolbar_.get();
    const std::string& identifier = item->itemIdentifier();
    float height = bounds().size.height - 2 * margin;
    if (identifier == NSToolbarSeparatorItemIdentifier) return {separatorWidth, height};
    if (identifier == NSToolbarSpaceItemIdentifier) return {spaceWidth, height};
    // A flexible space takes only what the items leave: in a narrow window it
    // gives way before any item is put in the overflow menu.
    if (identifier == NSToolbarFlexibleSpaceItemIdentifier) return {0, height};
    if (showsItemView(toolbar, item)) {
        Size size = item->minSize();
        // Without a minimum width the view keeps the width it has; layoutItems writes the same
        // width back, so laying out again does not make it drift.
        if (size.width <= 0) size = item->view()->frame().size;
        return {size.width, height};
    }
    float width = showsIcon(toolbar) ? iconSide(toolbar) : 0;
    if (showsLabel(toolbar))
        width =
            std::max(width, sizeWithAttributes(item->label(), labelAttributes(toolbar, true).get()).width);
    return {width + 8, height};
}

void ToolbarView::setFrame(Rect frame) {
    View::setFrame(frame);
    layoutItems();
}

void ToolbarView::layoutItems() {
    // Views of the last layout are taken out first, as their items may now be in the overflow or
    // gone from the toolbar. A view that has since moved to another superview is left there.
    for (const Placed& placed : placed_)
        if (View* view = placed.item->view(); view && view->superview() == this) view->removeFromSuperview();
    placed_.clear();
    overflow_.clear();
    Toolbar* toolbar = toolbar_.get();
    if (!toolbar) return;
    std::vector<Ref<ToolbarItem>> items = toolbar->visibleItems();
    float width = bounds().size.width;
    // The items that fit, first without room for the overflow button, then with it.
    auto fitting = [&](float room) {
        std::size_t count = 0;
        float used = margin;
        for (const Ref<ToolbarItem>& item : items) {
            float w = itemSize(item.get()).width;
            // In a strip 200 wide three items of 60 just fit: 6 + 60 + 4 + 60 + 4 + 60 is 194, the
            // limit. At 199 the third is one too wide.
            if (used + w > room - margin) break;
            used += w + gap;
            ++count;
        }
        return count;
    };
    std::size_t fit = fitting(width);
    // Room for the button, 28 in all, is given up only when something is left over. Everything
    // after the first misfit goes to the overflow, even a narrower item, which keeps the order.
    if (fit < items.size()) fit = fitting(width - overflowWidth - gap);
    float used = margin;
    for (std::size_t i = 0; i < fit; ++i)
        used += itemSize(items[i].get()).width + gap;
    // Counts the flexible spaces among the placed items, which share the spare width equally. At
    // 300 wide, with an item of 60, a flexible space and another 60, `used` reaches 138, spare is
    // 300 - 6 - 134 = 160, and the last item ends at 294, right at the margin. Once anything
    // overflows, spare is 0 and flexible spaces get no width.
    long flexibles = std::count_if(items.begin(), items.begin() + static_cast<long>(fit),
                                   [](const Ref<ToolbarItem>& item) {
                                       return item->itemIdentifier() == NSToolbarFlexibleSpaceItemIdentifier;
                                   });
    // `used` ends with a gap after the last item.
    float spare = fit == items.size() ? std::max(0.0f, width - margin - (used - gap)) : 0;
    float x = margin;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i >= fit) {
            overflow_.push_back(items[i]);
            continue;
        }
        Size size = itemSize(items[i].get());
        if (items[i]->itemIdentifier() == NSToolbarFlexibleSpaceItemIdentifier && flexibles > 0)
            size.width += spare / static_cast<float>(flexibles);
        Rect frame{{x, margin}, size};
        placed_.push_back({items[i], frame});
        if (View* view = showsItemView(toolbar, items[i].get()) ? items[i]->view() : nullptr) {
            // The view keeps its own height unless the item's minimum asks for more, is held to
            // the row, and is centred: 22 high in a row of 49, it starts 13.5 past the margin.
            float h = std::min(size.height, std::max(view->frame().size.height, items[i]->minSize().height));
            view->setFrame({{x, margin + (size.height - h) / 2}, {size.width, h}});
            addSubview(view);
        }
        x += size.width + gap;
    }
    overflowButton_->setHidden(overflow_.empty());
    // Choices from the last layout may name items that are no longer in overflow_, so the menu
    // goes back to its bare heading until it is opened.
    emptyOverflowMenu();
    if (!overflow_.empty())
        overflowButton_->setFrameOrigin({width - margin - overflowWidth, (bounds().size.height - 22) / 2});
    setNeedsDisplay(true);
}

// Searches the placed items but answers with an index into the toolbar's full list, the one
// mouseDown and startDraggingItem use. A point in a gap or margin gives -1, and so does a strip
// without a toolbar.
long ToolbarView::itemIndexAtPoint(Point point) const {
    Toolbar* toolbar = toolbar_.get();
    if (!toolbar) return -1;
    std::vector<Ref<ToolbarItem>> items = toolbar->items();
    for (const Placed& placed : placed_)
        if (PointInRect(point, placed.frame))
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i] == placed.item) return static_cast<long>(i);
    return -1;
}

long ToolbarView::insertionIndexForPoint(Point point) const {
    long index = 0;
    for (const Placed& placed : placed_) {
        // The middle of each item decides. With items at 6 to 66 and 70 to 130, x 50 gives 1 and x
        // 120 gives 2, the end of the placed items.
        if (point.x < placed.frame.origin.x + placed.frame.size.width / 2) return index;
        ++index;
    }
    return index;
}

void ToolbarView::sendItemAction(ToolbarItem* item) {
    if (!item || !item->isEnabled() || item->action().isNull()) return;
    // Held because the action may take the item out of the toolbar and so release it while it is
    // still the sender.
    Ref<ToolbarItem> keep(item);
    sendAction(item->action(), item->target(), item);
}

void ToolbarView::emptyOverflowMenu() {
    overflowButton_->removeAllItems();
    overflowButton_->addItemWithTitle("\u00BB");
    // The pull-down's heading shows on the button; in its menu it is no choice.
    overflowButton_->lastItem()->setAction(SEL());
    overflowChoices_.clear();
}

void ToolbarView::menuNeedsUpdate(Menu* menu) {
    if (menu == overflowButton_->menu()) fillOverflowMenu();
}

void ToolbarView::fillOverflowMenu() {
    emptyOverflowMenu();
    // A form with a submenu becomes a heading with the submenu's items indented below it; a pop-up
    // button whose form has no action does the same with its own items; anything else is a single
    // entry that sends the item's action.
    for (const Ref<ToolbarItem>& item : overflow_) {
        Ref<MenuItem> form = item->menuFormRepresentation();
        std::string title = form ? form->title() : item->label();
        auto* popUp = dynamicCast<PopUpButton>(item->view());
        if (form && form->submenu()) {
            addOverflowEntry(title, {}, 0);
            Ref<Menu> submenu(form->submenu());
            // Separators and hidden items are left out of the list, but i is still the place in
            // the submenu, so the right item is performed later.
            for (long i = 0; i < submenu->numberOfItems(); ++i)
                if (MenuItem* choice = submenu->itemAtIndex(i); !choice->isSeparatorItem() && !choice->isHidden())
                    addOverflowEntry(choice->title(), {item, submenu, i, -1}, 1);
        } else if (popUp && (!form || form->action().isNull())) {
            // A pull-down's first item is its heading, not a choice.
            addOverflowEntry(title, {}, 0);
            for (long i = popUp->pullsDown() ? 1 : 0; i < popUp->numberOfItems(); ++i)
                if (MenuItem* choice = popUp->itemAtIndex(i); !choice->isSeparatorItem())
                    addOverflowEntry(choice->title(), {item, nullptr, -1, i}, 1);
        } else {
            addOverflowEntry(title, {item, nullptr, -1, -1}, 0);
        }
    }
}

void ToolbarView::addOverflowEntry(const std::string& title, OverflowChoice choice, long indentation) {
    overflowButton_->addItemWithTitle(title);
    MenuItem* entry = overflowButton_->lastItem();
    entry->setIndentationLevel(indentation);
    // A heading has no action, so the menu shows it disabled.
    if (!choice.item) entry->setAction(SEL());
    // One choice for each entry, headings included as empty ones, because overflowItemChosen finds
    // the choice by the entry's position.
    overflowChoices_.push_back(std::move(choice));
}

void ToolbarView::overflowItemChosen(Object*) {
    long index = overflowButton_->indexOfSelectedItem() - 1; // the pull-down's first item is its title
    if (index < 0 || index >= static_cast<long>(overflowChoices_.size())) return;
    // A copy, since the action may lay the strip out again, which clears overflowChoices_ and
    // would leave a reference dangling.
    OverflowChoice choice = overflowChoices_[static_cast<std::size_t>(index)];
    if (!choice.item) return;
    if (choice.menu) {
        choice.menu->performActionForItemAtIndex(choice.menuIndex);
    } else if (auto* popUp = dynamicCast<PopUpButton>(choice.item->view()); popUp && choice.popUpIndex >= 0) {
        Ref<PopUpButton> keep(popUp);
        // Selected before the action goes out, so a receiver that asks the button for its
        // selection gets the new one.
        popUp->selectItemAtIndex(choice.popUpIndex);
        popUp->sendActionTo(popUp->action(), popUp->target());
    } else {
        sendItemAction(choice.item.get());
    }
}

Object* ToolbarView::menuForEvent(Event*) {
    // The strip's own menu: how its items show, customising and hiding it.
    Ref<Menu> menu = Menu::menuWithTitle("Toolbar");
    const std::pair<const char*, ToolbarDisplayMode> modes[] = {{"Icon and Text", ToolbarDisplayMode::IconAndLabel},
                                                                {"Icon Only", ToolbarDisplayMode::IconOnly},
                                                                {"Text Only", ToolbarDisplayMode::LabelOnly}};
    // Default is ticked as Icon and Text, since showsIcon and showsLabel both hold for it.
    ToolbarDisplayMode shown = toolbar_ ? toolbar_->displayMode() : ToolbarDisplayMode::Default;
    if (shown == ToolbarDisplayMode::Default) shown = ToolbarDisplayMode::IconAndLabel;
    for (const auto& [title, mode] : modes) {
        MenuItem* item = menu->addItemWithTitle(title, SEL("chooseDisplayMode:"), "");
        item->setTarget(this);
        item->setTag(static_cast<long>(mode));
        item->setState(mode == shown ? OnState : OffState);
    }
    menu->addItem(MenuItem::separatorItem().get());
    if (toolbar_ && toolbar_->allowsUserCustomization())
        menu->addItemWithTitle("Customize Toolbar...", SEL("runToolbarCustomizationPalette:"), "")->setTarget(window());
    menu->addItemWithTitle("Hide Toolbar", SEL("toggleToolbarShown:"), "")->setTarget(window());
    // Only a plain pointer is returned, so contextMenu_ keeps the menu alive after the local Ref
    // goes.
    contextMenu_ = menu;
    return contextMenu_.get();
}

void ToolbarView::chooseDisplayMode(Object* sender) {
    auto* item = dynamicCast<MenuItem>(sender);
    if (toolbar_ && item) toolbar_->setDisplayMode(static_cast<ToolbarDisplayMode>(item->tag()));
}

void ToolbarView::mouseDown(Event* event) {
    Toolbar* toolbar = toolbar_.get();
    if (!toolbar) return;
    Point point = convertPointFromView(event->locationInWindow(), nullptr);
    long index = itemIndexAtPoint(point);
    if (index < 0) return;
    // Comes before the checks below, which would turn away spaces and items with views; while
    // customising these can be dragged too.
    if (toolbar->customizationPaletteIsRunning()) return startDraggingItem(index, event);
    Ref<ToolbarItem> item = toolbar->items()[index];
    if (toolbarIsSpace(item->itemIdentifier())) return;
    if (item->view()) {
        // Only in text-only mode, where the item's view is not shown.
        Ref<MenuItem> form = item->menuFormRepresentation();
        if (form && form->submenu()) Menu::popUpContextMenu(form->submenu(), event, this);
        return;
    }
    // Tracked to the release: the action goes only when the pointer is still on the item.
    Window* w = window();
    // Drags are taken off the queue and ignored. The release ends the loop, and so does a missing
    // event or window, but then nothing is sent. A disabled item is tracked as well and turned
    // away by sendItemAction.
    for (;;) {
        Ref<Event> next = w ? Application::sharedApplication()->nextEventMatchingMask(
                                  LeftMouseUpMask | LeftMouseDraggedMask, RunLoop::DistantFuture,
                                  NSEventTrackingRunLoopMode, true)
                            : nullptr;
        if (!next) break;
        if (next->type() == EventType::LeftMouseUp) {
            if (itemIndexAtPoint(convertPointFromView(next->locationInWindow(), nullptr)) == index)
                sendItemAction(item.get());
            break;
        }
    }
}

void ToolbarView::startDraggingItem(long index, Event* event) {
    Toolbar* toolbar = toolbar_.get();
    Ref<ToolbarItem> item = toolbar->items()[index];
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    pasteboard->declareTypes({QVToolbarItemIdentifierPboardType}, nullptr);
    pasteboard->setString(item->itemIdentifier(), QVToolbarItemIdentifierPboardType);
    auto image = make<Image>(Size{32, 32});
    image->lockFocus();
    Color::lightGrayColor()->setFill();
    RectFill({{0, 0}, {32, 32}});
    image->unlockFocus();
    // Set before dragImage, because the drop and the end of the drag are handled while it runs and
    // read this index; -1 afterwards says that no item of this strip is being dragged.
    draggedIndex_ = index;
    Point at = convertPointFromView(event->locationInWindow(), nullptr);
    dragImage(image.get(), {at.x - 16, at.y - 16}, {0, 0}, event, pasteboard, this, false);
    draggedIndex_ = -1;
}

DragOperation ToolbarView::draggingSourceOperationMaskForLocal(bool) {
    return DragOperationMove | DragOperationDelete;
}

void ToolbarView::draggedImageEndedAt(Object*, Point, DragOperation operation) {
    // Dropped where nothing takes it: the item leaves the toolbar.
    Toolbar* toolbar = toolbar_.get();
    // A drop that was taken ends with another operation, so a moved item stays. The index is
    // checked against the list below because the items may have changed during the drag.
    if (!toolbar || draggedIndex_ < 0 || operation != DragOperationNone) return;
    if (draggedIndex_ < static_cast<long>(toolbar->items().size())) toolbar->removeItemAtIndex(draggedIndex_);
    draggedIndex_ = -1;
}

DragOperation ToolbarView::draggingEntered(Object* info) {
    return draggingUpdated(info);
}

DragOperation ToolbarView::draggingUpdated(Object* info) {
    Toolbar* toolbar = toolbar_.get();
    auto* dragging = dynamicCast<DraggingInfo>(info);
    if (!toolbar || !dragging || !toolbar->customizationPaletteIsRunning()) return DragOperationNone;
    return dragging->draggingSource() == this ? DragOperationMove : DragOperationCopy;
}

bool ToolbarView::performDragOperation(Object* info) {
    Toolbar* toolbar = toolbar_.get();
    auto* dragging = dynamicCast<DraggingInfo>(info);
    if (!toolbar || !dragging || !toolbar->customizationPaletteIsRunning()) return false;
    Ref<String> text = dragging->draggingPasteboard()->stringForType(QVToolbarItemIdentifierPboardType);
    if (!text) return false;
    long index = insertionIndexForPoint(convertPointFromView(dragging->draggingLocation(), nullptr));
    if (dragging->draggingSource() == this && draggedIndex_ >= 0) {
        // Taking the item out shifts the later ones down by one. In A B C D, dragging A to just
        // before D gives index 3, passed on as 2 for B C A D; dragging D to just before B stays at
        // 1. Dropped on either half of itself, item 1 gets 1 or 2 and ends at 1.
        toolbar->moveItem(draggedIndex_, index > draggedIndex_ ? index - 1 : index);
        return true;
    }
    std::vector<std::string> identifiers;
    // The palette ends each identifier with a line break and the strip sends one without; empty
    // lines are skipped, so both read the same. Text without an identifier makes the drop fail.
    std::istringstream lines(text->string());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) identifiers.push_back(line);
    // Several identifiers are the default set, which replaces the items.
    if (identifiers.size() > 1)
        toolbar->setItemIdentifiers(identifiers);
    else if (identifiers.size() == 1)
        toolbar->insertItemWithItemIdentifier(identifiers[0], index);
    return !identifiers.empty();
}

void ToolbarView::drawRect(Rect) {
    Toolbar* toolbar = toolbar_.get();
    Color::colorWithCalibratedWhite(0.88, 1)->setFill();
    RectFill(bounds());
    Color::colorWithCalibratedWhite(0.6, 1)->setFill();
    RectFill({{0, 0}, {bounds().size.width, 1}});
    if (!toolbar) return;
    bool customizing = toolbar->customizationPaletteIsRunning();
    for (const Placed& placed : placed_) {
        ToolbarItem* item = placed.item.get();
        Rect frame = placed.frame;
        if (customizing) {
            Color::colorWithCalibratedWhite(0.7, 1)->set();
            FrameRect(frame);
        }
        if (item->itemIdentifier() == NSToolbarSeparatorItemIdentifier) {
            Color::grayColor()->setFill();
            RectFill(
                {{frame.origin.x + frame.size.width / 2, frame.origin.y + 2}, {1, frame.size.height - 4}});
            continue;
        }
        if (toolbarIsSpace(item->itemIdentifier()) || showsItemView(toolbar, item)) continue;
        Ref<Dictionary> attributes = labelAttributes(toolbar, item->isEnabled());
        // The icon hangs from the top of the frame and the label stands at its bottom; without
        // icons the label is centred vertically instead.
        float top = frame.origin.y + frame.size.height;
        if (showsIcon(toolbar)) {
            float side = iconSide(toolbar);
            Rect icon{{frame.origin.x + (frame.size.width - side) / 2, top - side}, {side, side}};
            if (Image* image = item->image())
                image->drawInRect(icon, Rect{}, CompositeSourceOver, item->isEnabled() ? 1.0f : 0.4f);
            else {
                Color::colorWithCalibratedWhite(item->isEnabled() ? 0.55 : 0.8, 1)->set();
                FrameRect(InsetRect(icon, 4, 4));
            }
        }
        if (showsLabel(toolbar)) {
            Size text = sizeWithAttributes(item->label(), attributes.get());
            float y =
                showsIcon(toolbar) ? frame.origin.y : frame.origin.y + (frame.size.height - text.height) / 2;
            drawAtPointWithAttributes(
                item->label(), {frame.origin.x + (frame.size.width - text.width) / 2, y}, attributes.get());
        }
    }
}

} // namespace ns
