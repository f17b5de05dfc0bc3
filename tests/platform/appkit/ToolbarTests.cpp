// Toolbars: items from the delegate, saved configurations, insertion and removal, validation.
#include "appkit/DragSession.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButtonCell.h"
#include "appkit/PopUpButton.h"
#include "appkit/Toolbar.h"
#include "appkit/ToolbarPaletteView.h"
#include "appkit/ToolbarView.h"
#include "appkit/Window.h"
#include "appkit/display/DisplayEvents.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Each text becomes its own string object inside one new array, kept in the order written, because
// that order is the order the toolbar shows its items in. An empty list gives an empty array.
ns::Ref<ns::Array> strings(std::initializer_list<const char*> texts) {
    auto array = ns::make<ns::MutableArray>();
    for (const char* t : texts) array->addObject(ns::String::with(t).get());
    return array;
}

// Makes "Open" and "Zoom" items and counts what it hears; enables "Open" only when `canOpen`.
class ToolbarOwner : public ns::Object {
    NS_OBJECT(ToolbarOwner, ns::Object)
    static void describeClass(ns::ClassBuilder<ToolbarOwner>& b) {
        // Ties each selector name to a member function. The delegate is handed to the toolbar as a
        // plain object and is reached through these names, so a method left out here or spelled
        // differently is never heard.
        b.method("toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:", &ToolbarOwner::itemFor)
            .method("toolbarDefaultItemIdentifiers:", &ToolbarOwner::defaults)
            .method("toolbarAllowedItemIdentifiers:", &ToolbarOwner::allowed)
            .method("toolbarWillAddItem:", &ToolbarOwner::willAdd)
            .method("toolbarDidRemoveItem:", &ToolbarOwner::didRemove)
            .method("openDocument:", &ToolbarOwner::openDocument)
            .method("validateToolbarItem:", &ToolbarOwner::validateToolbarItem);
    }
    // Answers null for anything but "Open" and "Zoom". That is what makes inserting "Unknown"
    // throw in the first test, and it means the flexible space and Print items have to come from
    // the toolbar itself.
    ns::Ref<ns::ToolbarItem> itemFor(ns::Toolbar*, const std::string& identifier, bool) {
        if (identifier != "Open" && identifier != "Zoom") return nullptr;
        auto item = ns::ToolbarItem::itemWithItemIdentifier(identifier);
        item->setLabel(identifier);
        // Only "Open" gets a target and an action. "Zoom" stays without either, so the tests have
        // one item that validation can switch and one that it leaves enabled.
        if (identifier == "Open") {
            item->setTarget(this);
            item->setAction(ns::SEL("openDocument:"));
        }
        return item;
    }
    // Names the flexible space although itemFor does not make it: the default set may mix the
    // owner's items with standard ones.
    ns::Ref<ns::Array> defaults(ns::Toolbar*) { return strings({"Open", "NSToolbarFlexibleSpaceItem", "Zoom"}); }
    ns::Ref<ns::Array> allowed(ns::Toolbar*) { return strings({"Open", "Zoom"}); }
    void willAdd(ns::Object*) { ++added; }
    void didRemove(ns::Object*) { ++removed; }
    void openDocument(ns::Object*) { ++opened; }
    // Gives the same answer for whichever item is asked about. A change of canOpen shows in the
    // item only at the next validation, which the tests bring about with window->update().
    bool validateToolbarItem(ns::ToolbarItem*) { return canOpen; }

public:
    int added = 0, removed = 0, opened = 0;
    // Starts false, so "Open" is disabled after the first window update until a test sets this.
    bool canOpen = false;
};
NS_DEFINE_CLASS(ToolbarOwner)

std::vector<std::string> identifiersOf(ns::Toolbar* toolbar) {
    std::vector<std::string> ids;
    for (auto& item : toolbar->items()) ids.push_back(item->itemIdentifier());
    return ids;
}

} // namespace

TEST(ToolbarTest, ItemsComeFromTheDelegateAndChangesAreSaved) {
    auto owner = ns::make<ToolbarOwner>();
    auto toolbar = ns::Toolbar::toolbarWithIdentifier("ToolbarTest.Saved");
    auto* defaults = ns::UserDefaults::standardUserDefaults();
    // Drops whatever an earlier run saved under this identifier. It has to happen before
    // autosaving is turned on and the items are read, or the toolbar could start from the old
    // arrangement instead of the delegate's default set.
    defaults->removeObjectForKey(toolbar->configurationDefaultsKey());
    toolbar->setDelegate(owner.get());
    toolbar->setAutosavesConfiguration(true);
    EXPECT_EQ(identifiersOf(toolbar.get()), (std::vector<std::string>{"Open", "NSToolbarFlexibleSpaceItem", "Zoom"}));
    EXPECT_EQ(toolbar->items()[0]->toolbar(), toolbar.get());
    EXPECT_EQ(toolbar->items()[1]->paletteLabel(), "Flexible Space");

    // Index 1 is the flexible space, so Open and Zoom remain; Print then goes in at 0, giving
    // Print, Open, Zoom.
    toolbar->removeItemAtIndex(1);
    toolbar->insertItemWithItemIdentifier(ns::NSToolbarPrintItemIdentifier, 0);
    EXPECT_EQ(owner->removed, 1);
    // The count is 1, for Print alone: filling the toolbar with its three default items did not
    // send toolbarWillAddItem:.
    EXPECT_EQ(owner->added, 1);
    // The delegate answers null for "Unknown" and the insertion throws. Index 7 is past the end of
    // three items and throws as well. The check after both shows that a failed call leaves the
    // list as it was.
    EXPECT_THROW(toolbar->insertItemWithItemIdentifier("Unknown", 0), ns::Exception);
    EXPECT_THROW(toolbar->removeItemAtIndex(7), ns::Exception);
    EXPECT_EQ(identifiersOf(toolbar.get()), (std::vector<std::string>{"NSToolbarPrintItem", "Open", "Zoom"}));

    // A second toolbar of the same identifier starts from the saved configuration.
    auto again = ns::Toolbar::toolbarWithIdentifier("ToolbarTest.Saved");
    again->setDelegate(owner.get());
    again->setAutosavesConfiguration(true);
    // The delegate still offers Open, flexible space and Zoom as its defaults, so a match with the
    // changed list can only come from the saved configuration.
    EXPECT_EQ(identifiersOf(again.get()), identifiersOf(toolbar.get()));
    // The owner allows two identifiers. The other seven of the nine are standard ones the toolbar
    // adds.
    EXPECT_EQ(again->allowedItemIdentifiers().size(), 9u);
    // Leaves no saved arrangement behind for a later run or another toolbar of the same
    // identifier.
    defaults->removeObjectForKey(toolbar->configurationDefaultsKey());
}

TEST(ToolbarTest, WindowUpdatesValidateVisibleItems) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 200, 100));
    auto owner = ns::make<ToolbarOwner>();
    auto toolbar = ns::Toolbar::toolbarWithIdentifier("ToolbarTest.Validation");
    toolbar->setDelegate(owner.get());
    window->setToolbar(toolbar.get());
    EXPECT_EQ(toolbar->window(), window.get());
    // Index 1 is the flexible space, hence 0 and 2. These are bare pointers that rely on the
    // toolbar keeping its items, so nothing may be removed from it while they are in use.
    ns::ToolbarItem* open = toolbar->items()[0].get();
    ns::ToolbarItem* zoom = toolbar->items()[2].get();
    // The update asks the owner through validateToolbarItem:, which answers canOpen, still false
    // here.
    window->update();
    EXPECT_FALSE(open->isEnabled());
    // An item without an action is not validated.
    EXPECT_TRUE(zoom->isEnabled());
    owner->canOpen = true;
    window->update();
    EXPECT_TRUE(open->isEnabled());
    // A hidden toolbar's items are left as they are.
    window->toggleToolbarShown(nullptr);
    // Had the hidden toolbar been validated, the next update would have disabled "Open". It stays
    // enabled from the update before the toolbar was hidden.
    owner->canOpen = false;
    window->update();
    EXPECT_TRUE(open->isEnabled());
}

TEST(ToolbarItemTest, StandardItemsCopiesAndMenuForm) {
    // A standard identifier is enough to get an item with its label and action filled in, with no
    // delegate involved.
    auto fonts = ns::ToolbarItem::itemWithItemIdentifier(ns::NSToolbarShowFontsItemIdentifier);
    EXPECT_EQ(fonts->action(), ns::SEL("orderFrontFontPanel:"));
    EXPECT_EQ(fonts->label(), "Fonts");
    // No one answers printing without a document: the item is disabled.
    auto print = ns::ToolbarItem::itemWithItemIdentifier(ns::NSToolbarPrintItemIdentifier);
    EXPECT_EQ(print->action(), ns::SEL("printDocument:"));
    print->validate();
    EXPECT_FALSE(print->isEnabled());

    auto owner = ns::make<ToolbarOwner>();
    auto item = ns::ToolbarItem::itemWithItemIdentifier("Open");
    item->setLabel("Open");
    item->setTarget(owner.get());
    item->setAction(ns::SEL("openDocument:"));
    item->setTag(4);
    item->setMinSize({20, 20});
    // copy() answers a plain object, so it is cast back to a toolbar item. `copied` holds the
    // reference and `copy` is only a view of it, valid as long as `copied` lives.
    ns::Ref<ns::Object> copied = item->copy();
    auto* copy = ns::dynamicCast<ns::ToolbarItem>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->target(), owner.get());
    EXPECT_EQ(copy->minSize(), (ns::Size{20, 20}));
    // The menu form is built from the item's own values: label as title, then action, target and
    // tag. Choosing it in a menu therefore does what clicking the item does.
    ns::Ref<ns::MenuItem> menuForm = item->menuFormRepresentation();
    EXPECT_EQ(menuForm->title(), "Open");
    EXPECT_EQ(menuForm->action(), ns::SEL("openDocument:"));
    EXPECT_EQ(menuForm->target(), owner.get());
    EXPECT_EQ(menuForm->tag(), 4);
}

namespace {

// A toolbar of the owner's items in a shown window.
struct ToolbarWindow {
    // Members are built in the order they stand and destroyed in reverse. The harness must be
    // first so that the application is there before the window and outlives it, and the owner must
    // come before the toolbar, whose initializer uses it.
    AppHarness harness;
    ns::Ref<ToolbarOwner> owner = ns::make<ToolbarOwner>();
    ns::Ref<ns::Toolbar> toolbar = [this] {
        auto made = ns::Toolbar::toolbarWithIdentifier("ToolbarTest.Window");
        // Clears the saved configuration before autosaving is turned on below. Every test using
        // this struct shares one identifier, so without this the arrangement left by one test
        // would be the start of the next.
        ns::UserDefaults::standardUserDefaults()->removeObjectForKey(made->configurationDefaultsKey());
        made->setDelegate(owner.get());
        made->setAllowsUserCustomization(true);
        made->setAutosavesConfiguration(true);
        return made;
    }();
    // The toolbar is not attached here. Each test calls setToolbar itself, which lets it measure
    // the window before the strip is there.
    ns::Ref<ns::Window> window = harness.showWindow({{100, 100}, {400, 300}});

    // The cast needs the window's toolbar view to exist, and the helpers below use the result
    // unchecked, so setToolbar has to come before placed() or pointOf().
    ns::ToolbarView* strip() const { return ns::dynamicCast<ns::ToolbarView>(window->toolbarView()); }
    // Lists only what the layout found room for, from left to right. Items sent to the overflow
    // are missing here although the toolbar still has them.
    std::vector<std::string> placed() const {
        std::vector<std::string> ids;
        for (const auto& p : strip()->placedItems()) ids.push_back(p.item->itemIdentifier());
        return ids;
    }
    // The middle of the placed item of an identifier, in the window.
    ns::Point pointOf(const std::string& identifier) const {
        for (const auto& p : strip()->placedItems())
            if (p.item->itemIdentifier() == identifier) {
                // A null view stands for the window, so the result is in the window coordinates
                // the harness clicks in. The frame is read afresh at each call, since a layout may
                // have moved the item.
                ns::Rect r = strip()->convertRectToView(p.frame, nullptr);
                return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
            }
        // Records a failure but does not stop the test: the caller goes on with the point {0, 0}.
        ADD_FAILURE() << "no placed item " << identifier;
        return {};
    }
};

} // namespace

TEST(ToolbarView, ItemsAreLaidOutInTheWindowWithTheirLabelsModesAndOverflow) {
    ToolbarWindow t;
    // Taken before the toolbar is attached, as the height to compare with both when the strip
    // appears and when it is hidden again.
    float frameHeight = t.window->frame().size.height;
    t.window->setToolbar(t.toolbar.get());
    t.window->update();
    ASSERT_NE(t.strip(), nullptr);
    // The window grows by the strip; the content keeps its size beneath it.
    float stripHeight = t.strip()->frame().size.height;
    EXPECT_GT(stripHeight, 0);
    EXPECT_FLOAT_EQ(t.window->frame().size.height, frameHeight + stripHeight);
    EXPECT_FLOAT_EQ(t.window->contentView()->frame().size.height, 300);
    EXPECT_FLOAT_EQ(t.strip()->frame().origin.y, 300);
    EXPECT_EQ(t.placed(), (std::vector<std::string>{"Open", "NSToolbarFlexibleSpaceItem", "Zoom"}));
    // The flexible space pushes the last item to the right end.
    ns::Rect zoom = t.strip()->placedItems().back().frame;
    // The strip is 400 wide, so the right edge of Zoom should lie within 1 of 394. Without the
    // stretching space Zoom would sit directly after Open.
    EXPECT_NEAR(zoom.origin.x + zoom.size.width, 400 - 6, 1);

    // Each display mode and size has its own height: icons and labels the tallest, small below regular.
    auto heightFor = [&](ns::ToolbarDisplayMode mode, ns::ToolbarSizeMode size) {
        // The height is read straight after the two setters with no window update between, so a
        // change of mode or size must lay the strip out at once.
        t.toolbar->setDisplayMode(mode);
        t.toolbar->setSizeMode(size);
        return t.strip()->frame().size.height;
    };
    float both = heightFor(ns::ToolbarDisplayMode::IconAndLabel, ns::ToolbarSizeMode::Regular);
    float icons = heightFor(ns::ToolbarDisplayMode::IconOnly, ns::ToolbarSizeMode::Regular);
    float labels = heightFor(ns::ToolbarDisplayMode::LabelOnly, ns::ToolbarSizeMode::Regular);
    float smallBoth = heightFor(ns::ToolbarDisplayMode::IconAndLabel, ns::ToolbarSizeMode::Small);
    EXPECT_GT(both, icons);
    EXPECT_GT(icons, labels);
    EXPECT_LT(smallBoth, both);
    EXPECT_FLOAT_EQ(t.window->contentView()->frame().size.height, 300) << "the content never gives up room";
    // Called for its effect only: it puts the default mode and size back, so that the clicks and
    // widths below meet the ordinary layout.
    heightFor(ns::ToolbarDisplayMode::Default, ns::ToolbarSizeMode::Default);

    // A click on an enabled item sends its action; a disabled one sends nothing.
    t.harness.click(t.window.get(), t.pointOf("Open"));
    EXPECT_EQ(t.owner->opened, 0) << "disabled until the owner can open";
    // Setting the flag does not enable the item by itself; the update that follows validates it,
    // and only then does the click get through.
    t.owner->canOpen = true;
    t.window->update();
    t.harness.click(t.window.get(), t.pointOf("Open"));
    EXPECT_EQ(t.owner->opened, 1);

    // Too narrow: the items that do not fit go to the overflow pull-down, which sends their actions.
    t.window->setContentSize({70, 300});
    // At a width of 70 not even Open fits, so nothing is placed, and all three items, the flexible
    // space among them, count as overflow.
    EXPECT_EQ(t.placed(), (std::vector<std::string>{}));
    ASSERT_EQ(t.strip()->overflowItems().size(), 3u);
    ns::PopUpButton* overflow = t.strip()->overflowButton();
    EXPECT_FALSE(overflow->isHidden());
    EXPECT_EQ(overflow->numberOfItems(), 1) << "listed only as the pull-down opens, not at each layout";
    // Does what opening the pull-down would do: the menu fills itself from the items now in the
    // overflow. Before this it holds just its heading.
    overflow->menu()->update();
    // Entry 0 is the pull-down's heading, so the first real item is at 1.
    EXPECT_EQ(overflow->itemAtIndex(1)->title(), "Open");
    overflow->selectItemAtIndex(1);
    // Stands in for the user's choice by calling the handler directly. It reads the selected entry
    // and sends that item's action to the owner, taking the count from 1 to 2.
    t.strip()->overflowItemChosen(overflow);
    EXPECT_EQ(t.owner->opened, 2);
    t.window->setContentSize({400, 300});
    EXPECT_TRUE(t.strip()->overflowItems().empty());
    EXPECT_TRUE(overflow->isHidden());

    // Hidden, the strip gives its room back.
    t.window->toggleToolbarShown(nullptr);
    EXPECT_FLOAT_EQ(t.window->frame().size.height, frameHeight);
    EXPECT_FLOAT_EQ(t.window->contentView()->frame().size.height, 300);
    EXPECT_EQ(t.window->viewAtPoint({10, 305}), nullptr) << "nothing above the content while hidden";
}

TEST(ToolbarView, CustomisationSheetDragsItemsInOutAndAcross) {
    ToolbarWindow t;
    t.window->setToolbar(t.toolbar.get());
    t.window->runToolbarCustomizationPalette(nullptr);
    ASSERT_TRUE(t.toolbar->customizationPaletteIsRunning());
    // A counted reference, because the sheet is still examined after Done has ended it and the
    // window has let go of it.
    ns::Ref<ns::Window> sheet(t.window->attachedSheet());
    ASSERT_EQ(sheet.get(), static_cast<ns::Window*>(t.toolbar->customizationPalette()));
    ns::Rect strip = t.strip()->frame();
    // The strip's frame is in window coordinates and the sheet's in screen coordinates, so the
    // strip's origin is converted before the two are compared.
    EXPECT_FALSE(ns::IntersectsRect(sheet->frame(), {t.window->convertBaseToScreen(strip.origin), strip.size}))
        << "the sheet leaves the strip free to drop on";

    // Each drag: press at `from` in `source`, the pointer goes to `to` in the window (or off every window), drop.
    auto dragItem = [&](ns::Window* source, ns::Point from, std::optional<ns::Point> to) {
        // The handler is given before the press, since the drag runs while the posted events are
        // handled. `to` is copied into it, so the handler does not lean on a parameter of this
        // call.
        t.harness.duringDrags([&, to](ns::DragSession* session) {
            // Without a point the pointer goes to {5, 5} on the screen. The window starts at {100,
            // 100}, so that is outside it and counts as a drop off the toolbar.
            if (to) session->moveTo(t.window.get(), *to);
            else session->moveToScreenPoint({5, 5});
            session->drop();
        });
        // Press and release are both queued at the starting point before the loop runs; the
        // movement comes from the handler alone.
        t.harness.postMouse(ns::EventType::LeftMouseDown, source, from);
        t.harness.postMouse(ns::EventType::LeftMouseUp, source, from);
        t.harness.runUntilIdle();
    };
    // A point 2 in from the strip's left end and halfway up, left of the middle of whichever item
    // is first, so a drop there inserts at index 0. The strip does not move during the drags, so
    // one value serves them all.
    ns::Point front = t.strip()->convertPointToView({2, t.strip()->bounds().size.height / 2}, nullptr);

    // Across: Zoom to the front.
    dragItem(t.window.get(), t.pointOf("Zoom"), front);
    // Zoom leaves its old place as it enters the new one: a drag within the strip moves an item
    // and does not double it.
    EXPECT_EQ(identifiersOf(t.toolbar.get()), (std::vector<std::string>{"Zoom", "Open", "NSToolbarFlexibleSpaceItem"}));
    // Out: Open dropped off the window leaves.
    dragItem(t.window.get(), t.pointOf("Open"), std::nullopt);
    EXPECT_EQ(identifiersOf(t.toolbar.get()), (std::vector<std::string>{"Zoom", "NSToolbarFlexibleSpaceItem"}));
    // In: Print from the palette, at the front.
    auto* palette = ns::dynamicCast<ns::ToolbarPaletteView>(sheet->contentView()->subviews()[0].get());
    ASSERT_NE(palette, nullptr);
    // Stays -1 if the palette does not offer Print, which the assertion after the loop catches
    // before the index is used.
    long print = -1;
    for (long i = 0; i < static_cast<long>(palette->items().size()); ++i)
        if (palette->items()[i]->itemIdentifier() == ns::NSToolbarPrintItemIdentifier) print = i;
    ASSERT_GE(print, 0);
    // The palette lies in the sheet, so this rectangle is in the sheet's window coordinates and
    // the press is posted to the sheet, while the drop point belongs to the main window.
    ns::Rect cell = palette->convertRectToView(palette->rectOfItem(print), nullptr);
    dragItem(sheet.get(), {cell.origin.x + cell.size.width / 2, cell.origin.y + cell.size.height / 2}, front);
    EXPECT_EQ(identifiersOf(t.toolbar.get()),
              (std::vector<std::string>{"NSToolbarPrintItem", "Zoom", "NSToolbarFlexibleSpaceItem"}));
    // The default set replaces them all.
    ns::Rect set = palette->convertRectToView(palette->rectOfDefaultSet(), nullptr);
    dragItem(sheet.get(), {set.origin.x + set.size.width / 2, set.origin.y + set.size.height / 2}, front);
    // Print, Zoom and the flexible space are gone although the set was dropped at the front: it
    // replaces the arrangement and is not inserted into it.
    EXPECT_EQ(identifiersOf(t.toolbar.get()), (std::vector<std::string>{"Open", "NSToolbarFlexibleSpaceItem", "Zoom"}));

    // Outside the sheet nothing is dragged; Done ends it and the arrangement is saved.
    t.harness.pressButton(sheet.get(), "Done");
    t.harness.runUntilIdle();
    EXPECT_FALSE(t.toolbar->customizationPaletteIsRunning());
    EXPECT_EQ(t.window->attachedSheet(), nullptr);
    EXPECT_FALSE(sheet->isVisible());
    // With the palette closed, a press on Zoom is an ordinary click again, so the order stays the
    // same. Zoom has no action, so nothing is sent either.
    t.harness.click(t.window.get(), t.pointOf("Zoom"));
    EXPECT_EQ(identifiersOf(t.toolbar.get()), (std::vector<std::string>{"Open", "NSToolbarFlexibleSpaceItem", "Zoom"}));
}

TEST(ToolbarTest, SavedConfigurationKeepsModesAndWhetherItShows) {
    auto owner = ns::make<ToolbarOwner>();
    auto* defaults = ns::UserDefaults::standardUserDefaults();
    {
        // The inner block gives up this test's reference to the first toolbar, so what the second
        // one shows has to come from the saved defaults.
        auto toolbar = ns::Toolbar::toolbarWithIdentifier("ToolbarTest.Modes");
        defaults->removeObjectForKey(toolbar->configurationDefaultsKey());
        toolbar->setDelegate(owner.get());
        toolbar->setAutosavesConfiguration(true);
        // The three changes follow the turning on of autosaving because they are what it must
        // record.
        toolbar->setDisplayMode(ns::ToolbarDisplayMode::LabelOnly);
        toolbar->setSizeMode(ns::ToolbarSizeMode::Small);
        toolbar->setVisible(false);
    }
    auto again = ns::Toolbar::toolbarWithIdentifier("ToolbarTest.Modes");
    again->setDelegate(owner.get());
    again->setAutosavesConfiguration(true);
    EXPECT_EQ(again->displayMode(), ns::ToolbarDisplayMode::LabelOnly);
    EXPECT_EQ(again->sizeMode(), ns::ToolbarSizeMode::Small);
    EXPECT_FALSE(again->isVisible());

    // Values a hand-edited file put out of range leave the defaults.
    auto config = ns::make<ns::MutableDictionary>();
    // 9 and -1 are outside the values of the two modes. This dictionary replaces the whole saved
    // configuration and says nothing about showing, so the third toolbar is visible again.
    config->setObjectForKey(ns::Number::withInt(9).get(), "TB Display Mode");
    config->setObjectForKey(ns::Number::withInt(-1).get(), "TB Size Mode");
    defaults->setObjectForKey(config.get(), again->configurationDefaultsKey());
    auto third = ns::Toolbar::toolbarWithIdentifier("ToolbarTest.Modes");
    third->setDelegate(owner.get());
    third->setAutosavesConfiguration(true);
    EXPECT_EQ(third->displayMode(), ns::ToolbarDisplayMode::Default);
    EXPECT_EQ(third->sizeMode(), ns::ToolbarSizeMode::Default);
    EXPECT_TRUE(third->isVisible());
    defaults->removeObjectForKey(third->configurationDefaultsKey());
}

namespace {

// Its menu form, submenu and all, is made afresh each time it is asked for.
class FreshFormItem : public ns::ToolbarItem {
    NS_OBJECT(FreshFormItem, ns::ToolbarItem)

public:
    // The identifier is fixed as "Pages", whatever identifier the delegate was asked for.
    FreshFormItem() : ns::ToolbarItem("Pages") {}
    // Nothing here keeps the form: the caller's reference is the only hold on it, and a second
    // call answers different objects. Whoever lists the submenu's items must hold on to the form
    // they came from.
    ns::Ref<ns::MenuItem> menuFormRepresentation() const override {
        auto submenu = ns::Menu::menuWithTitle("Pages");
        for (auto [title, action] : {std::pair{"First", "firstPage:"}, std::pair{"Last", "lastPage:"}})
            submenu->addItemWithTitle(title, ns::SEL(action), "")->setTarget(target());
        // The form has an empty selector: only the submenu's entries do something.
        auto form = ns::MenuItem::itemWithTitle("Pages", ns::SEL());
        form->setSubmenu(submenu.get());
        return form;
    }
};
NS_DEFINE_CLASS(FreshFormItem)

// Items whose choices are not their own action: "Scale" is a pop-up button,
// "Pages" a fresh menu form with a submenu. Hears what is chosen.
class ChoicesOwner : public ns::Object {
    NS_OBJECT(ChoicesOwner, ns::Object)
    static void describeClass(ns::ClassBuilder<ChoicesOwner>& b) {
        b.method("toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:", &ChoicesOwner::itemFor)
            .method("toolbarDefaultItemIdentifiers:", &ChoicesOwner::identifiers)
            .method("toolbarAllowedItemIdentifiers:", &ChoicesOwner::identifiers)
            .method("scaleChosen:", &ChoicesOwner::scaleChosen)
            .method("firstPage:", &ChoicesOwner::firstPage)
            .method("lastPage:", &ChoicesOwner::lastPage);
    }
    // There is no null answer here: every identifier other than "Scale" gets a FreshFormItem.
    ns::Ref<ns::ToolbarItem> itemFor(ns::Toolbar*, const std::string& identifier, bool) {
        ns::Ref<ns::ToolbarItem> item = identifier == "Scale" ? ns::ToolbarItem::itemWithItemIdentifier(identifier)
                                                              : ns::Ref<ns::ToolbarItem>(ns::make<FreshFormItem>());
        item->setLabel(identifier);
        if (identifier == "Scale") {
            ns::Ref<ns::PopUpButton> popUp = ns::PopUpButton::withFrame({{0, 0}, {80, 22}}, false);
            for (const char* title : {"50%", "100%", "200%"}) popUp->addItemWithTitle(title);
            // Target and action go on the pop-up button, not on the toolbar item. The overflow
            // must therefore go through the button to reach the owner.
            popUp->setTarget(this);
            popUp->setAction(ns::SEL("scaleChosen:"));
            item->setView(popUp.get());
            // The item is 80 wide at least, more than the 60 of the test's window, so it has to
            // overflow.
            item->setMinSize({80, 22});
        } else {
            item->setTarget(this);
        }
        return item;
    }
    ns::Ref<ns::Array> identifiers(ns::Toolbar*) { return strings({"Scale", "Pages"}); }
    // Takes the title from the button and not from a menu entry, so a choice made in the overflow
    // must be selected in the item's own pop-up before its action is sent.
    void scaleChosen(ns::PopUpButton* popUp) { heard.push_back(popUp->titleOfSelectedItem()); }
    void firstPage(ns::Object*) { heard.push_back("first"); }
    void lastPage(ns::Object*) { heard.push_back("last"); }

public:
    // What was chosen, in order. Page entries are noted in lower case, unlike their menu titles,
    // so they show that the action method ran.
    std::vector<std::string> heard;
};
NS_DEFINE_CLASS(ChoicesOwner)

} // namespace

TEST(ToolbarView, TheOverflowPullDownOffersAPopUpsChoicesAndASubmenusItems) {
    AppHarness harness;
    auto owner = ns::make<ChoicesOwner>();
    auto toolbar = ns::Toolbar::toolbarWithIdentifier("ToolbarTest.Choices");
    ns::UserDefaults::standardUserDefaults()->removeObjectForKey(toolbar->configurationDefaultsKey());
    toolbar->setDelegate(owner.get());
    ns::Ref<ns::Window> window = harness.showWindow({{100, 100}, {60, 200}});
    window->setToolbar(toolbar.get());
    window->update();
    auto* strip = ns::dynamicCast<ns::ToolbarView>(window->toolbarView());
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->overflowItems().size(), 2u);
    ns::PopUpButton* overflow = strip->overflowButton();
    // A choice the item's pop-up gains after the layout is offered as well.
    auto* scale = ns::dynamicCast<ns::PopUpButton>(strip->overflowItems().front()->view());
    ASSERT_NE(scale, nullptr);
    // Added after the strip was laid out. The update below builds the entries from the button's
    // menu as it is then, so "400%" must appear.
    scale->addItemWithTitle("400%");
    overflow->menu()->update();
    std::vector<std::string> entries;
    // Writes each entry as one string: "(off) " if disabled, one space per level of indentation,
    // then the title. An enabled choice at level 1 reads " 50%".
    for (const auto& item : overflow->menu()->items())
        entries.push_back((item->isEnabled() ? "" : "(off) ") + std::string(item->indentationLevel(), ' ') +
                          item->title());
    // The pull-down's own heading comes first, then each item's label heading its choices.
    EXPECT_EQ(entries, (std::vector<std::string>{"(off) \u00BB", "(off) Scale", " 50%", " 100%", " 200%", " 400%",
                                                 "(off) Pages", " First", " Last"}));

    // The user clicks the button and chooses, as the display's menu tracking answers.
    ns::Rect button = overflow->convertRectToView(overflow->bounds(), nullptr);
    ns::Point middle{button.origin.x + button.size.width / 2, button.origin.y + button.size.height / 2};
    for (const char* chosen : {"200%", "Last", "50%"}) {
        // The tracker is set for the class, not for one button, and answers the index of the entry
        // the user would pick. It captures `chosen` by reference, so it is replaced on each pass
        // and once more after the loop, before the next click.
        ns::PopUpButtonCell::setMenuTracker(
            [&](ns::PopUpButtonCell*, ns::Menu* menu) { return menu->indexOfItemWithTitle(chosen); });
        harness.click(window.get(), middle);
    }
    // Going from Scale to Pages and back shows that each choice reaches its own item: the
    // percentages by way of the pop-up button, "last" by way of the submenu entry's action.
    EXPECT_EQ(owner->heard, (std::vector<std::string>{"200%", "last", "50%"}));
    // A heading chosen does nothing.
    ns::PopUpButtonCell::setMenuTracker([](ns::PopUpButtonCell*, ns::Menu* menu) {
        return menu->indexOfItemWithTitle("Scale");
    });
    harness.click(window.get(), middle);
    // Still the three from the loop: the heading "Scale" is a disabled entry.
    EXPECT_EQ(owner->heard.size(), 3u);
}

// What uncovers or resizes a window must bring its strip back too: a menu
// closing over the strip, or a window narrowed so that items go into the
// overflow, left the old pixels on the screen.
TEST(ToolbarView, AnExposedOrResizedWindowDrawsItsStripAgain) {
    ToolbarWindow t;
    t.window->setToolbar(t.toolbar.get());
    t.window->update();
    ASSERT_NE(t.strip(), nullptr);
    // Drawing everything clears the flag, and the assertion makes sure of it, so a flag set
    // afterwards can only come from the exposure.
    t.window->display();
    ASSERT_FALSE(t.strip()->needsDisplay());
    ns::ApplyDisplayEvent(ns::MakeDisplayEvent(ns::DisplayEventSubtype::WindowExposed, t.window.get()).get());
    EXPECT_TRUE(t.strip()->needsDisplay()) << "uncovered";

    // Cleared again, or the flag left by the exposure would hide a resize that marks nothing.
    t.window->display();
    ns::Rect narrower = t.window->frame();
    narrower.size.width -= 120;
    t.window->setFrame(narrower, false);
    EXPECT_TRUE(t.strip()->needsDisplay()) << "resized";
}
