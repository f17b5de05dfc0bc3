/*
 * Keeps an ordered list of toolbar items, made on first need from a saved configuration or from
 * the delegate's identifiers. Public edits share one pattern: load the items, check the arguments,
 * change the list, save the configuration, then have the window lay out its strip again. The inner
 * insert and remove steps only change the list and tell observers, so a bulk replacement can save
 * and lay out once. The customisation sheet works through the same setters, and its open state is
 * simply whether a palette is held.
 */
#include "appkit/Toolbar.h"

#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/ButtonPanel.h"
#include "appkit/PopUpButton.h"
#include "appkit/SelectorCall.h"
#include "appkit/ToolbarPaletteView.h"
#include "appkit/Window.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <optional>

namespace ns {

NS_DEFINE_CLASS_NAMED(Toolbar, "NSToolbar")

NS_DEFINE_STRINGS(NSToolbarWillAddItemNotification, NSToolbarDidRemoveItemNotification);

namespace {
const char* const itemIdentifiersKey = "TB Item Identifiers";
const char* const displayModeKey = "TB Display Mode";
const char* const sizeModeKey = "TB Size Mode";
const char* const isShownKey = "TB Is Shown";
} // namespace

void Toolbar::describeClass(ClassBuilder<Toolbar>& b) {
    NS_METHODS(b, identifier, validateVisibleItems, removeItemAtIndex, runCustomizationPalette, endCustomization,
               paletteModeChosen, customizationPaletteIsRunning)
        .method("moveItemAtIndex:toIndex:", &Toolbar::moveItem)
        .method("displayMode", &Toolbar::displayMode)
        .method("setDisplayMode:", +[](Toolbar* t, int mode) {
            // Callers through the runtime pass a plain integer, so it is brought into the enum's
            // range before the cast: 7 becomes 3, label only, and -1 becomes 0, the default.
            t->setDisplayMode(static_cast<ToolbarDisplayMode>(std::clamp(mode, 0, 3)));
        })
        .method("sizeMode", &Toolbar::sizeMode)
        .method("setSizeMode:", +[](Toolbar* t, int mode) {
            t->setSizeMode(static_cast<ToolbarSizeMode>(std::clamp(mode, 0, 2)));
        })
        .method("sheetDidEnd:returnCode:contextInfo:", &Toolbar::paletteDidEnd)
        NS_PROPERTIES((delegate, setDelegate), (allowsUserCustomization, setAllowsUserCustomization),
                      (autosavesConfiguration, setAutosavesConfiguration))
        .property("visible", &Toolbar::isVisible, &Toolbar::setVisible)
        .method("isVisible", &Toolbar::isVisible)
        .method("items", &Toolbar::itemsArray)
        .method("insertItemWithItemIdentifier:atIndex:", &Toolbar::insertItemWithItemIdentifier);
}

Window* Toolbar::window() const { return window_.get(); }
void Toolbar::setWindow(Window* window) { window_ = window; }

// The window is held weakly, and a toolbar not attached to one has nothing to lay out, so this
// then does nothing.
void Toolbar::changed() {
    if (Window* w = window()) w->tileToolbar();
}

void Toolbar::setVisible(bool flag) {
    // An unchanged value stops here, which spares a write to the user defaults and a new layout.
    // The two mode setters do the same.
    if (visible_ == flag) return;
    visible_ = flag;
    saveConfiguration();
    changed();
}

void Toolbar::setDisplayMode(ToolbarDisplayMode mode) {
    if (displayMode_ == mode) return;
    displayMode_ = mode;
    saveConfiguration();
    changed();
}

void Toolbar::setSizeMode(ToolbarSizeMode mode) {
    if (sizeMode_ == mode) return;
    sizeMode_ = mode;
    saveConfiguration();
    changed();
}

std::vector<std::string> Toolbar::defaultItemIdentifiers() {
    return identifiersFromDelegate("toolbarDefaultItemIdentifiers:");
}

// A missing delegate, one that does not implement the selector, and an answer that is not an array
// all give an empty list, so callers need no separate error path.
std::vector<std::string> Toolbar::identifiersFromDelegate(const char* selector) {
    std::vector<std::string> identifiers;
    Object* d = delegate();
    if (!d || !d->respondsToSelector(SEL(selector))) return identifiers;
    Ref<Object> answer = d->performSelector(SEL(selector), this);
    if (auto* array = dynamicCast<Array>(answer.get()))
        for (std::size_t i = 0; i < array->count(); ++i)
            identifiers.push_back(fromObject<std::string>(array->objectAtIndex(i)));
    return identifiers;
}

// The delegate's identifiers come first in its own order. Standard ones follow only where the
// delegate has not already named them, so this step adds no duplicates.
std::vector<std::string> Toolbar::allowedItemIdentifiers() {
    std::vector<std::string> allowed = identifiersFromDelegate("toolbarAllowedItemIdentifiers:");
    for (const char* standard :
         {NSToolbarSeparatorItemIdentifier, NSToolbarSpaceItemIdentifier, NSToolbarFlexibleSpaceItemIdentifier,
          NSToolbarShowColorsItemIdentifier, NSToolbarShowFontsItemIdentifier,
          NSToolbarCustomizeToolbarItemIdentifier, NSToolbarPrintItemIdentifier})
        if (std::find(allowed.begin(), allowed.end(), standard) == allowed.end()) allowed.push_back(standard);
    return allowed;
}

Ref<ToolbarItem> Toolbar::makeItem(const std::string& identifier, bool willBeInserted) {
    // Standard items are made without asking the delegate, so they work even when there is none.
    if (ToolbarItem::isStandardIdentifier(identifier)) return ToolbarItem::itemWithItemIdentifier(identifier);
    Object* d = delegate();
    static const SEL itemSel("toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:");
    if (!d) return nullptr;
    Ref<Object> answer;
    // Both argument objects are held in locals because the call below receives only raw pointers
    // to them.
    auto name = String::with(identifier);
    auto flag = toObject(willBeInserted);
    if (!sendWithArguments(d, itemSel, {this, name.get(), flag.get()}, &answer)) return nullptr;
    // An answer of another class becomes null, which callers treat like an unknown identifier.
    return Ref<ToolbarItem>(dynamicCast<ToolbarItem>(answer.get()));
}

// The returned pointer is borrowed from `holder`, so the caller must keep `holder` alive for as
// long as it reads the dictionary.
const Dictionary* Toolbar::savedConfiguration(Ref<Object>& holder) const {
    holder = UserDefaults::standardUserDefaults()->objectForKey(configurationDefaultsKey());
    if (!holder) return nullptr;
    if (auto* config = dynamicCast<Dictionary>(holder.get())) return config;
    Log("The saved configuration of the toolbar %@ is ignored (it is not a dictionary); the default one is used",
        identifier_);
    return nullptr;
}

void Toolbar::loadSavedModes() {
    Ref<Object> holder;
    const Dictionary* config = savedConfiguration(holder);
    if (!config) return;
    // A mode that is not a number in its range is left at its default.
    auto mode = [&](const char* key, int last) -> std::optional<int> {
        Object* value = config->objectForKey(key);
        if (!value) return std::nullopt;
        if (auto* number = dynamicCast<Number>(value); number && number->doubleValue() >= 0 && number->doubleValue() <= last)
            return number->intValue();
        Log("The saved %@ of the toolbar %@ is ignored (%@ is not one of 0 to %d); the default is used", std::string(key),
            identifier_, value->description().substr(0, 80), last);
        return std::nullopt;
    };
    // The fields are set directly, since the setters would write the configuration back in the
    // middle of reading it and lay out the strip each time.
    if (auto m = mode(displayModeKey, 3)) displayMode_ = static_cast<ToolbarDisplayMode>(*m);
    if (auto m = mode(sizeModeKey, 2)) sizeMode_ = static_cast<ToolbarSizeMode>(*m);
    if (Object* shown = config->objectForKey(isShownKey)) visible_ = fromObject<bool>(shown);
}

// Adds items without the will-add notification, unlike `insertItem`. The returned count lets
// `loadItems` tell a usable saved list from one in which no name is known.
std::size_t Toolbar::appendItems(const std::vector<std::string>& identifiers) {
    // An identifier the delegate no longer makes an item for is skipped, so a
    // stale saved configuration loses that entry and nothing else.
    std::size_t made = 0;
    for (const std::string& identifier : identifiers) {
        Ref<ToolbarItem> item = makeItem(identifier, true);
        if (!item) continue;
        item->setToolbar(this);
        items_.push_back(item);
        ++made;
    }
    return made;
}

void Toolbar::loadItems() {
    if (loaded_) return;
    // Set before any item is made, so a delegate that asks for the items while making one gets the
    // list so far instead of starting the load again.
    loaded_ = true;
    Ref<Object> holder;
    // `saved` and `array` below point into this dictionary, so `holder` has to live until the
    // function ends.
    const Dictionary* config = autosaves_ ? savedConfiguration(holder) : nullptr;
    Object* saved = config ? config->objectForKey(itemIdentifiersKey) : nullptr;
    if (saved) {
        auto* array = dynamicCast<Array>(saved);
        std::vector<std::string> identifiers;
        std::size_t notNames = 0;
        for (std::size_t i = 0; array && i < array->count(); ++i) {
            if (const std::string* name = array->objectAtIndex(i) ? array->objectAtIndex(i)->textIfString() : nullptr)
                identifiers.push_back(*name);
            else
                ++notNames;
        }
        if (notNames)
            Log("The saved items of the toolbar %@ hold %d entries that are not names; they are skipped", identifier_,
                static_cast<int>(notNames));
        // A list the delegate knows nothing of would leave an empty toolbar: the default items stand in.
        if (array && (appendItems(identifiers) > 0 || array->count() == 0)) return;
        Log("The saved items of the toolbar %@ are ignored (%@); the default items are used", identifier_,
            std::string(array ? "none of them is known" : "they are not a list"));
    }
    appendItems(identifiersFromDelegate("toolbarDefaultItemIdentifiers:"));
}

// Returns a copy, so a caller can loop over it while the toolbar's own list changes.
std::vector<Ref<ToolbarItem>> Toolbar::items() {
    loadItems();
    return items_;
}

Ref<Array> Toolbar::itemsArray() {
    loadItems();
    return Array::with(items_);
}

// A hidden toolbar answers without loading, so its items are not made just to be left out.
std::vector<Ref<ToolbarItem>> Toolbar::visibleItems() { return visible_ ? items() : std::vector<Ref<ToolbarItem>>{}; }

void Toolbar::insertItemWithItemIdentifier(const std::string& identifier, long index) {
    loadItems();
    // An index equal to the count is allowed and appends: with 3 items, 0 to 3 are valid. Removal
    // accepts only 0 to 2.
    if (index < 0 || static_cast<std::size_t>(index) > items_.size())
        raise(NSRangeException, "NSToolbar insertItemWithItemIdentifier:atIndex: index %ld beyond %ld items", index,
              static_cast<long>(items_.size()));
    Ref<ToolbarItem> item = makeItem(identifier, true);
    // Raised before the list is touched, so a refused identifier leaves the toolbar as it was.
    if (!item)
        raise(NSInvalidArgumentException, "NSToolbar: the delegate makes no item for identifier \"%@\"", identifier);
    insertItem(item.get(), static_cast<std::size_t>(index));
    saveConfiguration();
    changed();
}

// Observers and then the delegate are told before the item joins the list, so at that moment
// `items()` does not yet include it. The caller must have checked `index` and loaded the items.
void Toolbar::insertItem(ToolbarItem* item, std::size_t index) {
    auto info = make<MutableDictionary>();
    info->setObjectForKey(item, "item");
    NotificationCenter::defaultCenter()->postNotificationName(NSToolbarWillAddItemNotification, this, info.get());
    if (Object* d = delegate(); d && d->respondsToSelector(SEL("toolbarWillAddItem:")))
        d->performSelector(SEL("toolbarWillAddItem:"), make<Notification>(NSToolbarWillAddItemNotification, this, info.get()).get());
    item->setToolbar(this);
    items_.insert(items_.begin() + static_cast<long>(index), Ref<ToolbarItem>(item));
}

void Toolbar::removeItemAtIndex(long index) {
    loadItems();
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
        raise(NSRangeException, "NSToolbar removeItemAtIndex: index %ld beyond %ld items", index,
              static_cast<long>(items_.size()));
    removeItem(static_cast<std::size_t>(index));
    saveConfiguration();
    changed();
}

void Toolbar::removeItem(std::size_t index) {
    // This reference keeps the item alive after it leaves the list, since it is still detached and
    // passed to the observers below.
    Ref<ToolbarItem> item = items_[index];
    items_.erase(items_.begin() + static_cast<long>(index));
    // Detached before anyone is told, so listeners meet an item that no longer belongs to the
    // toolbar.
    item->setToolbar(nullptr);
    auto info = make<MutableDictionary>();
    info->setObjectForKey(item.get(), "item");
    NotificationCenter::defaultCenter()->postNotificationName(NSToolbarDidRemoveItemNotification, this, info.get());
    if (Object* d = delegate(); d && d->respondsToSelector(SEL("toolbarDidRemoveItem:")))
        d->performSelector(SEL("toolbarDidRemoveItem:"),
                         make<Notification>(NSToolbarDidRemoveItemNotification, this, info.get()).get());
}

// `to` is the item's place in the finished list, not a gap in the old one. Moving 0 to 2 in A B C
// D first leaves B C D, then gives B C A D.
void Toolbar::moveItem(long from, long to) {
    loadItems();
    long count = static_cast<long>(items_.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
        raise(NSRangeException, "NSToolbar moveItem: index beyond %ld items", count);
    if (from == to) return;
    Ref<ToolbarItem> item = items_[from];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, item);
    saveConfiguration();
    changed();
}

void Toolbar::setItemIdentifiers(const std::vector<std::string>& identifiers) {
    loadItems();
    // Each item is heard as it goes and comes, but the configuration is saved
    // and the strip laid out once: per item, both made a long list quadratic.
    while (!items_.empty()) removeItem(items_.size() - 1);
    for (const std::string& identifier : identifiers)
        if (Ref<ToolbarItem> item = makeItem(identifier, true)) insertItem(item.get(), items_.size());
    saveConfiguration();
    changed();
}

void Toolbar::setAutosavesConfiguration(bool flag) {
    autosaves_ = flag;
    if (flag && loaded_) saveConfiguration();
    // A saved configuration chooses the modes and whether the toolbar shows before it is first drawn.
    if (flag && !loaded_) {
        // Only the modes and visibility are read now; the saved identifiers wait for `loadItems`,
        // so switching autosave on does not yet call on the delegate for items.
        loadSavedModes();
        changed();
    }
}

void Toolbar::saveConfiguration() {
    // The identifier is what tells one toolbar's key from another's, so nameless toolbars would
    // all overwrite the same entry.
    if (!autosaves_ || identifier_.empty()) return;
    auto identifiers = make<MutableArray>();
    for (auto& item : items_) identifiers->addObject(String::with(item->itemIdentifier()).get());
    auto config = make<MutableDictionary>();
    config->setObjectForKey(identifiers.get(), itemIdentifiersKey);
    config->setObjectForKey(toObject(static_cast<int>(displayMode_)).get(), displayModeKey);
    config->setObjectForKey(toObject(static_cast<int>(sizeMode_)).get(), sizeModeKey);
    config->setObjectForKey(toObject(visible_).get(), isShownKey);
    UserDefaults::standardUserDefaults()->setObjectForKey(config.get(), configurationDefaultsKey());
}

// Loops over a copy, so a validation that changes the toolbar does not upset the loop. While the
// toolbar is hidden, nothing is validated.
void Toolbar::validateVisibleItems() {
    for (auto& item : visibleItems())
        if (item->autovalidates()) item->validate();
}

// ---- Customisation ----------------------------------------------------------

void Toolbar::runCustomizationPalette(Object*) {
    Window* docWindow = window();
    // Only one palette may run, and it needs a window that has no other sheet attached.
    if (palette_ || !docWindow || docWindow->attachedSheet()) return;
    constexpr float width = 460, height = 330;
    auto panel = ButtonPanel::withContentRect(MakeRect(0, 0, width, height), TitledWindowMask | DocModalWindowMask);
    panel->setTitle("Customize Toolbar");
    auto content = make<View>(MakeRect(0, 0, width, height));
    auto palette = make<ToolbarPaletteView>(MakeRect(10, 56, width - 20, height - 66), this);
    content->addSubview(palette.get());
    auto modes = PopUpButton::withFrame(MakeRect(10, 16, 150, 24), false);
    for (const char* title : {"Icon & Text", "Icon Only", "Text Only"}) modes->addItemWithTitle(title);
    // The menu has no entry for the default mode, so that shows as the first one, icon and text.
    // The others sit one below their enum value: icon only is 2 and selects index 1.
    modes->selectItemAtIndex(displayMode_ == ToolbarDisplayMode::Default ? 0 : static_cast<long>(displayMode_) - 1);
    modes->setTag(0);
    modes->setTarget(this);
    modes->setAction(SEL("paletteModeChosen:"));
    content->addSubview(modes.get());
    auto small = make<Button>(MakeRect(170, 18, 140, 20));
    small->setButtonType(SwitchButton);
    small->setTitle("Use small size");
    small->setState(sizeMode_ == ToolbarSizeMode::Small ? 1 : 0);
    small->setTag(1);
    small->setTarget(this);
    small->setAction(SEL("paletteModeChosen:"));
    content->addSubview(small.get());
    auto done = make<Button>(MakeRect(width - 100, 16, 90, 24));
    done->setTitle("Done");
    done->setKeyEquivalent("\r");
    done->setTarget(this);
    done->setAction(SEL("endCustomization:"));
    content->addSubview(done.get());
    panel->setContentView(content.get());
    // Stored before the layout that follows, so code run by it already finds
    // `customizationPaletteIsRunning()` true.
    palette_ = Ref<Panel>(panel.get());
    changed();
    // Hung below the strip, which stays free to drop items on.
    Rect strip = docWindow->toolbarView() ? docWindow->toolbarView()->frame() : Rect{};
    Point below = docWindow->convertBaseToScreen({0, strip.origin.y});
    Rect frame = panel->frame();
    // Centred across the window with its top edge on the strip's lower edge: for a window at x 100
    // and 800 wide, a sheet 460 wide starts at 100 + 170 = 270.
    panel->setFrameOrigin({docWindow->frame().origin.x + (docWindow->frame().size.width - frame.size.width) / 2,
                           below.y - frame.size.height});
    Application::sharedApplication()->beginSheet(panel.get(), docWindow, this,
                                                 SEL("sheetDidEnd:returnCode:contextInfo:"), nullptr);
}

void Toolbar::paletteModeChosen(Object* sender) {
    // Both controls send this action and are told apart by class. The pop-up is tested first
    // because in AppKit a pop-up button is also a button and would match the second test.
    if (auto* modes = dynamicCast<PopUpButton>(sender))
        setDisplayMode(static_cast<ToolbarDisplayMode>(modes->indexOfSelectedItem() + 1));
    else if (auto* small = dynamicCast<Button>(sender))
        setSizeMode(small->state() ? ToolbarSizeMode::Small : ToolbarSizeMode::Regular);
}

// Only asks for the sheet to end. The palette is let go in `paletteDidEnd`, which was registered
// as the callback when the sheet began.
void Toolbar::endCustomization(Object*) {
    if (palette_) Application::sharedApplication()->endSheet(palette_.get(), 0);
}

void Toolbar::paletteDidEnd(Window* sheet, int, Object*) {
    // Ordering the sheet out or dropping the palette may release the last outside reference to the
    // toolbar, and `changed()` still needs it.
    Ref<Toolbar> keep(this);
    if (sheet) sheet->orderOut(nullptr);
    // Cleared before the layout below, so the strip is laid out with customisation already over.
    palette_ = nullptr;
    changed();
}

} // namespace ns
