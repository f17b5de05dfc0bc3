#pragma once
// A window's row of toolbar items. The delegate makes the items from
// identifiers (toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:),
// says which identifiers are shown at first (toolbarDefaultItemIdentifiers:)
// and which may be (toolbarAllowedItemIdentifiers:), and hears of items added
// and removed. Items are made on first need; a toolbar that autosaves keeps
// its identifiers, display mode, size mode and whether it shows in the user
// defaults and starts from them next time. The window shows it through a
// ToolbarView; a person rearranges it in the customisation sheet.
#include "appkit/Panel.h"
#include "appkit/ToolbarItem.h"

#include <vector>

namespace ns {

class Window;

enum class ToolbarDisplayMode : int { Default = 0, IconAndLabel = 1, IconOnly = 2, LabelOnly = 3 };
enum class ToolbarSizeMode : int { Default = 0, Regular = 1, Small = 2 };

NS_EXPORT_STRINGS(NSToolbarWillAddItemNotification, NSToolbarDidRemoveItemNotification);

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
    void setVisible(bool flag);
    // Default shows icons with labels at the regular size.
    ToolbarDisplayMode displayMode() const { return displayMode_; }
    void setDisplayMode(ToolbarDisplayMode mode);
    ToolbarSizeMode sizeMode() const { return sizeMode_; }
    void setSizeMode(ToolbarSizeMode mode);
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
    std::vector<std::string> defaultItemIdentifiers();
    // An item of the identifier for the palette (the delegate hears it is not to be inserted).
    Ref<ToolbarItem> paletteItem(const std::string& identifier) { return makeItem(identifier, false); }
    // Moves an item to another place (a person dragging it across).
    void moveItem(long from, long to);
    // Replaces the items with those of the identifiers (the default set dragged in).
    void setItemIdentifiers(const std::vector<std::string>& identifiers);
    void validateVisibleItems();

    // The customisation sheet on the toolbar's window: a palette of the
    // allowed items and the default set to drag onto the toolbar, the display
    // and size modes, and Done. While it runs, the toolbar's items are dragged.
    void runCustomizationPalette(Object* sender);
    bool customizationPaletteIsRunning() const { return palette_ != nullptr; }
    Panel* customizationPalette() const { return palette_.get(); }
    void endCustomization(Object* sender);
    void paletteModeChosen(Object* sender);

protected:
    Toolbar() = default;
    explicit Toolbar(const std::string& identifier) : identifier_(identifier) {}

private:
    void loadItems();
    std::vector<std::string> identifiersFromDelegate(const char* selector);
    Ref<ToolbarItem> makeItem(const std::string& identifier, bool willBeInserted);
    void saveConfiguration();
    void loadSavedModes();
    // The saved configuration when it is a dictionary; anything else there is logged and ignored.
    const Dictionary* savedConfiguration(Ref<Object>& holder) const;
    // Items for those of `identifiers` the delegate knows; how many it made.
    std::size_t appendItems(const std::vector<std::string>& identifiers);
    // Insert or remove one item, telling the observers and the delegate, but
    // neither saving the configuration nor laying the strip out.
    void insertItem(ToolbarItem* item, std::size_t index);
    void removeItem(std::size_t index);
    void changed();
    void paletteDidEnd(Window* sheet, int code, Object* contextInfo);

    std::string identifier_;
    Weak<Object> delegate_;
    Weak<Window> window_;
    bool allowsUserCustomization_ = false;
    bool autosaves_ = false;
    bool visible_ = true;
    bool loaded_ = false;
    std::vector<Ref<ToolbarItem>> items_;
    ToolbarDisplayMode displayMode_ = ToolbarDisplayMode::Default;
    ToolbarSizeMode sizeMode_ = ToolbarSizeMode::Default;
    Ref<Panel> palette_;
};

} // namespace ns
