#include "appkit/Toolbar.h"

#include "appkit/SelectorCall.h"
#include "appkit/Window.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(Toolbar, "NSToolbar")

const char* const NSToolbarWillAddItemNotification = "NSToolbarWillAddItemNotification";
const char* const NSToolbarDidRemoveItemNotification = "NSToolbarDidRemoveItemNotification";

namespace {
const char* const itemIdentifiersKey = "TB Item Identifiers";
}

void Toolbar::describeClass(ClassBuilder<Toolbar>& b) {
    NS_METHODS(b, identifier, validateVisibleItems, removeItemAtIndex)
        .property("delegate", &Toolbar::delegate, &Toolbar::setDelegate)
        .property("allowsUserCustomization", &Toolbar::allowsUserCustomization, &Toolbar::setAllowsUserCustomization)
        .property("autosavesConfiguration", &Toolbar::autosavesConfiguration, &Toolbar::setAutosavesConfiguration)
        .property("visible", &Toolbar::isVisible, &Toolbar::setVisible)
        .method("isVisible", &Toolbar::isVisible)
        .method("items", &Toolbar::itemsArray)
        .method("insertItemWithItemIdentifier:atIndex:", &Toolbar::insertItemWithItemIdentifier);
}

Window* Toolbar::window() const { return window_.get(); }
void Toolbar::setWindow(Window* window) { window_ = window; }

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
    if (ToolbarItem::isStandardIdentifier(identifier)) return ToolbarItem::itemWithItemIdentifier(identifier);
    Object* d = delegate();
    static const SEL itemSel("toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:");
    if (!d) return nullptr;
    Ref<Object> answer;
    auto name = String::with(identifier);
    auto flag = toObject(willBeInserted);
    if (!sendWithArguments(d, itemSel, {this, name.get(), flag.get()}, &answer)) return nullptr;
    return Ref<ToolbarItem>(dynamicCast<ToolbarItem>(answer.get()));
}

void Toolbar::loadItems() {
    if (loaded_) return;
    loaded_ = true;
    std::vector<std::string> identifiers;
    bool fromDefaults = false;
    if (autosaves_) {
        Ref<Object> saved = UserDefaults::standardUserDefaults()->objectForKey(configurationDefaultsKey());
        auto* config = dynamicCast<Dictionary>(saved.get());
        if (auto* array = config ? dynamicCast<Array>(config->objectForKey(itemIdentifiersKey)) : nullptr) {
            fromDefaults = true;
            for (std::size_t i = 0; i < array->count(); ++i)
                if (auto* s = array->objectAtIndex(i); s && s->textIfString())
                    identifiers.push_back(*s->textIfString());
        }
    }
    if (!fromDefaults) identifiers = identifiersFromDelegate("toolbarDefaultItemIdentifiers:");
    // An identifier the delegate no longer makes an item for is skipped, so a
    // stale saved configuration loses that entry and nothing else.
    for (const std::string& identifier : identifiers) {
        Ref<ToolbarItem> item = makeItem(identifier, true);
        if (!item) continue;
        item->setToolbar(this);
        items_.push_back(item);
    }
}

std::vector<Ref<ToolbarItem>> Toolbar::items() {
    loadItems();
    return items_;
}

Ref<Array> Toolbar::itemsArray() {
    loadItems();
    return Array::with(items_);
}

std::vector<Ref<ToolbarItem>> Toolbar::visibleItems() { return visible_ ? items() : std::vector<Ref<ToolbarItem>>{}; }

void Toolbar::insertItemWithItemIdentifier(const std::string& identifier, long index) {
    loadItems();
    if (index < 0 || static_cast<std::size_t>(index) > items_.size())
        raise(NSRangeException, "NSToolbar insertItemWithItemIdentifier:atIndex: index %ld beyond %ld items", index,
              static_cast<long>(items_.size()));
    Ref<ToolbarItem> item = makeItem(identifier, true);
    if (!item)
        raise(NSInvalidArgumentException, "NSToolbar: the delegate makes no item for identifier \"%@\"", identifier);
    auto info = make<MutableDictionary>();
    info->setObjectForKey(item.get(), "item");
    NotificationCenter::defaultCenter()->postNotificationName(NSToolbarWillAddItemNotification, this, info.get());
    if (Object* d = delegate(); d && d->respondsToSelector(SEL("toolbarWillAddItem:")))
        d->performSelector(SEL("toolbarWillAddItem:"), make<Notification>(NSToolbarWillAddItemNotification, this, info.get()).get());
    item->setToolbar(this);
    items_.insert(items_.begin() + index, item);
    saveConfiguration();
}

void Toolbar::removeItemAtIndex(long index) {
    loadItems();
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
        raise(NSRangeException, "NSToolbar removeItemAtIndex: index %ld beyond %ld items", index,
              static_cast<long>(items_.size()));
    Ref<ToolbarItem> item = items_[index];
    items_.erase(items_.begin() + index);
    item->setToolbar(nullptr);
    auto info = make<MutableDictionary>();
    info->setObjectForKey(item.get(), "item");
    NotificationCenter::defaultCenter()->postNotificationName(NSToolbarDidRemoveItemNotification, this, info.get());
    if (Object* d = delegate(); d && d->respondsToSelector(SEL("toolbarDidRemoveItem:")))
        d->performSelector(SEL("toolbarDidRemoveItem:"),
                         make<Notification>(NSToolbarDidRemoveItemNotification, this, info.get()).get());
    saveConfiguration();
}

void Toolbar::setAutosavesConfiguration(bool flag) {
    autosaves_ = flag;
    if (flag && loaded_) saveConfiguration();
}

void Toolbar::saveConfiguration() {
    if (!autosaves_ || identifier_.empty()) return;
    auto identifiers = make<MutableArray>();
    for (auto& item : items_) identifiers->addObject(String::with(item->itemIdentifier()).get());
    auto config = make<MutableDictionary>();
    config->setObjectForKey(identifiers.get(), itemIdentifiersKey);
    UserDefaults::standardUserDefaults()->setObjectForKey(config.get(), configurationDefaultsKey());
}

void Toolbar::validateVisibleItems() {
    for (auto& item : visibleItems())
        if (item->autovalidates()) item->validate();
}

} // namespace ns
