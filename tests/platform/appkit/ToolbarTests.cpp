// Toolbars: items from the delegate, saved configurations, insertion and removal, validation.
#include "appkit/Toolbar.h"
#include "appkit/Window.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

ns::Ref<ns::Array> strings(std::initializer_list<const char*> texts) {
    auto array = ns::make<ns::MutableArray>();
    for (const char* t : texts) array->addObject(ns::String::with(t).get());
    return array;
}

// Makes "Open" and "Zoom" items and counts what it hears; enables "Open" only when `canOpen`.
class ToolbarOwner : public ns::Object {
    NS_OBJECT(ToolbarOwner, ns::Object)
    static void describeClass(ns::ClassBuilder<ToolbarOwner>& b) {
        b.method("toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:", &ToolbarOwner::itemFor)
            .method("toolbarDefaultItemIdentifiers:", &ToolbarOwner::defaults)
            .method("toolbarAllowedItemIdentifiers:", &ToolbarOwner::allowed)
            .method("toolbarWillAddItem:", &ToolbarOwner::willAdd)
            .method("toolbarDidRemoveItem:", &ToolbarOwner::didRemove)
            .method("openDocument:", &ToolbarOwner::openDocument)
            .method("validateToolbarItem:", &ToolbarOwner::validateToolbarItem);
    }
    ns::Ref<ns::ToolbarItem> itemFor(ns::Toolbar*, const std::string& identifier, bool) {
        if (identifier != "Open" && identifier != "Zoom") return nullptr;
        auto item = ns::ToolbarItem::itemWithItemIdentifier(identifier);
        item->setLabel(identifier);
        if (identifier == "Open") {
            item->setTarget(this);
            item->setAction(ns::SEL("openDocument:"));
        }
        return item;
    }
    ns::Ref<ns::Array> defaults(ns::Toolbar*) { return strings({"Open", "NSToolbarFlexibleSpaceItem", "Zoom"}); }
    ns::Ref<ns::Array> allowed(ns::Toolbar*) { return strings({"Open", "Zoom"}); }
    void willAdd(ns::Object*) { ++added; }
    void didRemove(ns::Object*) { ++removed; }
    void openDocument(ns::Object*) {}
    bool validateToolbarItem(ns::ToolbarItem*) { return canOpen; }

public:
    int added = 0, removed = 0;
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
    defaults->removeObjectForKey(toolbar->configurationDefaultsKey());
    toolbar->setDelegate(owner.get());
    toolbar->setAutosavesConfiguration(true);
    EXPECT_EQ(identifiersOf(toolbar.get()), (std::vector<std::string>{"Open", "NSToolbarFlexibleSpaceItem", "Zoom"}));
    EXPECT_EQ(toolbar->items()[0]->toolbar(), toolbar.get());
    EXPECT_EQ(toolbar->items()[1]->paletteLabel(), "Flexible Space");

    toolbar->removeItemAtIndex(1);
    toolbar->insertItemWithItemIdentifier(ns::NSToolbarPrintItemIdentifier, 0);
    EXPECT_EQ(owner->removed, 1);
    EXPECT_EQ(owner->added, 1);
    EXPECT_THROW(toolbar->insertItemWithItemIdentifier("Unknown", 0), ns::Exception);
    EXPECT_THROW(toolbar->removeItemAtIndex(7), ns::Exception);
    EXPECT_EQ(identifiersOf(toolbar.get()), (std::vector<std::string>{"NSToolbarPrintItem", "Open", "Zoom"}));

    // A second toolbar of the same identifier starts from the saved configuration.
    auto again = ns::Toolbar::toolbarWithIdentifier("ToolbarTest.Saved");
    again->setDelegate(owner.get());
    again->setAutosavesConfiguration(true);
    EXPECT_EQ(identifiersOf(again.get()), identifiersOf(toolbar.get()));
    EXPECT_EQ(again->allowedItemIdentifiers().size(), 9u);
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
    ns::ToolbarItem* open = toolbar->items()[0].get();
    ns::ToolbarItem* zoom = toolbar->items()[2].get();
    window->update();
    EXPECT_FALSE(open->isEnabled());
    // An item without an action is not validated.
    EXPECT_TRUE(zoom->isEnabled());
    owner->canOpen = true;
    window->update();
    EXPECT_TRUE(open->isEnabled());
    // A hidden toolbar's items are left as they are.
    window->toggleToolbarShown(nullptr);
    owner->canOpen = false;
    window->update();
    EXPECT_TRUE(open->isEnabled());
}

TEST(ToolbarItemTest, StandardItemsCopiesAndMenuForm) {
    auto fonts = ns::ToolbarItem::itemWithItemIdentifier(ns::NSToolbarShowFontsItemIdentifier);
    EXPECT_EQ(fonts->action(), ns::SEL("orderFrontFontPanel:"));
    EXPECT_EQ(fonts->label(), "Fonts");
    // No one answers the action without an application: the item is disabled.
    fonts->validate();
    EXPECT_FALSE(fonts->isEnabled());

    auto owner = ns::make<ToolbarOwner>();
    auto item = ns::ToolbarItem::itemWithItemIdentifier("Open");
    item->setLabel("Open");
    item->setTarget(owner.get());
    item->setAction(ns::SEL("openDocument:"));
    item->setTag(4);
    item->setMinSize({20, 20});
    ns::Ref<ns::Object> copied = item->copy();
    auto* copy = ns::dynamicCast<ns::ToolbarItem>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->target(), owner.get());
    EXPECT_EQ(copy->minSize(), (ns::Size{20, 20}));
    ns::Ref<ns::MenuItem> menuForm = item->menuFormRepresentation();
    EXPECT_EQ(menuForm->title(), "Open");
    EXPECT_EQ(menuForm->action(), ns::SEL("openDocument:"));
    EXPECT_EQ(menuForm->target(), owner.get());
    EXPECT_EQ(menuForm->tag(), 4);
}
