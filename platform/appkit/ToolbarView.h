#pragma once
// The toolbar as a window shows it: a strip above the content view with the
// visible items left to right, each its image and label (or only one, as
// the toolbar's display mode says) at the size the size mode gives; spaces
// and separators take their room, flexible spaces share what is left, and
// custom item views sit in place. Items that do not fit go to the overflow
// pull-down at the right end, listed as it opens: each as its menu form, or,
// when that form has a submenu or the item's view is a pop-up button, as its
// label heading the choices of that submenu or pop-up. A click on an enabled
// item sends its action.
// While the toolbar is customised the items are dragged: across the strip to
// move them, off it to remove them, and from the palette onto it to add them.
#include "appkit/DragOperation.h"
#include "appkit/View.h"

#include <vector>

namespace ns {

class Menu;
class PopUpButton;
class Toolbar;
class ToolbarItem;

// The pasteboard type of a dragged toolbar item: its identifier, or several
// separated by newlines (the default set).
NS_EXPORT extern const char* const QVToolbarItemIdentifierPboardType;

class NS_EXPORT ToolbarView : public View {
    NS_OBJECT(ToolbarView, View)
    static void describeClass(ClassBuilder<ToolbarView>& b);

    ~ToolbarView() override;
    Toolbar* toolbar() const { return toolbar_.get(); }
    // The strip's height for the toolbar's modes (what the window gives it).
    float preferredHeight() const;
    // Places the items in the view's width.
    void layoutItems();
    // Its items' controls draw no background of their own.
    bool redrawsUnderChangedSubviews() const override { return true; }

    struct Placed {
        Ref<ToolbarItem> item;
        Rect frame;
    };
    const std::vector<Placed>& placedItems() const { return placed_; }
    // The items that did not fit, in order.
    const std::vector<Ref<ToolbarItem>>& overflowItems() const { return overflow_; }
    PopUpButton* overflowButton() const { return overflowButton_.get(); }
    // The index (in the toolbar's items) of the item under a point, -1 for none.
    long itemIndexAtPoint(Point point) const;
    // Where an item dropped at a point goes.
    long insertionIndexForPoint(Point point) const;

    void overflowItemChosen(Object* sender);
    // The overflow pull-down's menu about to open: lists the items that did not fit.
    void menuNeedsUpdate(Menu* menu);
    void setFrame(Rect frame) override;
    // The first click works: while customising, the sheet holds the keyboard.
    bool acceptsFirstMouse(Event*) override { return true; }
    void mouseDown(Event* event) override;
    // A right click offers the display modes, Customize Toolbar... and Hide Toolbar.
    Object* menuForEvent(Event* event) override;
    void chooseDisplayMode(Object* sender);
    void drawRect(Rect rect) override;
    // Dragging destination and source.
    DragOperation draggingEntered(Object* info);
    DragOperation draggingUpdated(Object* info);
    bool performDragOperation(Object* info);
    DragOperation draggingSourceOperationMaskForLocal(bool isLocal);
    void draggedImageEndedAt(Object* image, Point screenPoint, DragOperation operation);

protected:
    ToolbarView() = default;
    explicit ToolbarView(Toolbar* toolbar);

private:
    // What an entry of the overflow pull-down does: send the item's action,
    // perform a menu item (of the menu form's submenu), or choose an index of
    // the item's pop-up button.
    struct OverflowChoice {
        Ref<ToolbarItem> item;
        // Kept here: a menu form (and so its submenu) may be made afresh each time it is asked for.
        Ref<Menu> menu;
        long menuIndex = -1;
        long popUpIndex = -1;
    };
    void fillOverflowMenu();
    // Leaves only the pull-down's heading.
    void emptyOverflowMenu();
    void addOverflowEntry(const std::string& title, OverflowChoice choice, long indentation);
    Size itemSize(ToolbarItem* item) const;
    void sendItemAction(ToolbarItem* item);
    void startDraggingItem(long index, Event* event);

    Weak<Toolbar> toolbar_;
    std::vector<Placed> placed_;
    std::vector<Ref<ToolbarItem>> overflow_;
    Ref<PopUpButton> overflowButton_;
    Ref<Menu> contextMenu_;
    // One per entry of the pull-down after its heading; a null item marks an entry's heading.
    std::vector<OverflowChoice> overflowChoices_;
    // The item being dragged out of the strip while customising.
    long draggedIndex_ = -1;
};

} // namespace ns
