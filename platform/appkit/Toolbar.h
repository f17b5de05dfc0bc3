#pragma once
// A window's row of toolbar items. The delegate makes the items from
// identifiers (toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:),
// says which identifiers are shown at first (toolbarDefaultItemIdentifiers:)
// and which may be (toolbarAllowedItemIdentifiers:), and hears of items added
// and removed. Items are made on first need; a toolbar that autosaves keeps
// its identifiers in the user defaults and starts from them next time.
#include "appkit/ToolbarItem.h"

#include <vector>

namespace ns {

class Window;

NS_EXPORT extern const char* const NSToolbarWillAddItemNotification;
NS_EXPORT extern const char* const NSToolbarDidRemoveItemNotification;

class NS_EXPORT Toolbar : public Object {
    NS_OBJECT(Toolbar, Object)
    static void describeClass(ClassBuilder<Toolbar>& b);

    static Ref<Toolbar> toolbarWithIdentifier(const std::string& identifier) { return make<Toolbar>(identifier); }

    const std::string& identifier() const { return identifier_; }
    Object* delegate() const { return delegate_.get(); }
    void setDelegate(Object* delegate) { delegate_ = delegate; }
    Window* window() const;
    // Used by the window that shows the toolbar.
    void setWindow(Window* window);

    bool allowsUserCustomization() const { return allowsUserCustomization_; }
    void setAllowsUserCustomization(bool flag) { allowsUserCustomization_ = flag; }
    bool autosavesConfiguration() const { return autosaves_; }
    void setAutosavesConfiguration(bool flag);
    bool isVisible() const { return visible_; }
    void setVisible(bool flag) { visible_ = flag; }
    // The key the configuration is saved under in the user defaults.
    std::string configurationDefaultsKey() const { return "NSToolbar Configuration " + identifier_; }

    std::vector<Ref<ToolbarItem>> items();
    Ref<Array> itemsArray();
    // What the user sees: all items while the toolbar is visible, none while hidden.
    std::vector<Ref<ToolbarItem>> visibleItems();
    // The identifier's item from the delegate (standard identifiers need none)
    // goes in at `index`; an unknown identifier or index beyond the end is
    // refused with NSInvalidArgumentException / NSRangeException.
    void insertItemWithItemIdentifier(const std::string& identifier, long index);
    void removeItemAtIndex(long index);
    // The identifiers the delegate allows, with the standard ones.
    std::vector<std::string> allowedItemIdentifiers();
    void validateVisibleItems();

protected:
    Toolbar() = default;
    explicit Toolbar(const std::string& identifier) : identifier_(identifier) {}

private:
    void loadItems();
    std::vector<std::string> identifiersFromDelegate(const char* selector);
    Ref<ToolbarItem> makeItem(const std::string& identifier, bool willBeInserted);
    void saveConfiguration();

    std::string identifier_;
    Weak<Object> delegate_;
    Weak<Window> window_;
    bool allowsUserCustomization_ = false;
    bool autosaves_ = false;
    bool visible_ = true;
    bool loaded_ = false;
    std::vector<Ref<ToolbarItem>> items_;
};

} // namespace ns
