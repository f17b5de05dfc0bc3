/*
 * Builds, copies and edits menu items, and reports to the owning menu when something it shows was
 * altered. A reporting setter stores the value and then calls `changed`, which hands the item to
 * the menu's `itemChanged`; apart from `setTitleWithMnemonic`, these setters return early when
 * nothing differs. Items and submenus form a tree: the item holds its submenu, and the submenu
 * points back through `ownerItem_`, which `setSubmenu` keeps in step. Copying walks that tree, so
 * a copied item gets submenus of its own.
 */
#include "appkit/MenuItem.h"

#include "appkit/Menu.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(MenuItem, "NSMenuItem")

void MenuItem::describeClass(ClassBuilder<MenuItem>& b) {
    NS_METHODS(b, separatorItem, isSeparatorItem, hasSubmenu, menu, mnemonic, mnemonicLocation, setTitleWithMnemonic)
        NS_PROPERTIES((title, setTitle), (action, setAction), (target, setTarget), (tag, setTag),
                      (state, setState), (representedObject, setRepresentedObject))
        .property("enabled", &MenuItem::isEnabled, &MenuItem::setEnabled)
        .property("hidden", &MenuItem::isHidden, &MenuItem::setHidden)
        NS_PROPERTIES((keyEquivalent, setKeyEquivalent),
                      (keyEquivalentModifierMask, setKeyEquivalentModifierMask))
        .property("alternate", &MenuItem::isAlternate, &MenuItem::setAlternate)
        NS_PROPERTIES((image, setImage), (toolTip, setToolTip), (indentationLevel, setIndentationLevel),
                      (submenu, setSubmenu))
        NS_MEMBERS(isEnabled, isHidden, isAlternate);
}

MenuItem::MenuItem(std::string title, SEL action, std::string keyEquivalent)
    : title_(std::move(title)), action_(action), keyEquivalent_(std::move(keyEquivalent)) {}

// A copy has no menu, and shares the target, represented object and image;
// its submenu is a copy of the original's, since a menu has one supermenu.
MenuItem::MenuItem(const MenuItem& other)
    : Object(), title_(other.title_), mnemonicLocation_(other.mnemonicLocation_), action_(other.action_),
      target_(other.target_), tag_(other.tag_), state_(other.state_), representedObject_(other.representedObject_),
      enabled_(other.enabled_), hidden_(other.hidden_), separator_(other.separator_), alternate_(other.alternate_),
      keyEquivalent_(other.keyEquivalent_), modifierMask_(other.modifierMask_), image_(other.image_),
      toolTip_(other.toolTip_), indentationLevel_(other.indentationLevel_) {}

// Recursive: each child is copied by this same method, so nested submenus are duplicated down to
// the leaves. The new item has no menu yet, so attaching its submenu posts nothing.
Ref<Object> MenuItem::copy() const {
    auto item = make<MenuItem>(*this);
    if (submenu_) {
        Ref<Menu> submenuCopy = make<Menu>(submenu_->title());
        for (const Ref<MenuItem>& child : submenu_->items())
            submenuCopy->addItem(dynamicCast<MenuItem>(child->copy()).get());
        item->setSubmenu(submenuCopy.get());
        // An item may be targeted at its own submenu; without this the copy would keep sending its
        // action to the original's submenu.
        if (target_.get() == submenu_.get()) item->target_ = submenuCopy.get();
    }
    return item;
}

// The flags are written directly because a new item has no menu to tell.
Ref<MenuItem> MenuItem::separatorItem() {
    auto item = make<MenuItem>();
    item->separator_ = true;
    item->enabled_ = false;
    return item;
}

Ref<MenuItem> MenuItem::itemWithTitle(std::string title, SEL action, std::string keyEquivalent) {
    return make<MenuItem>(std::move(title), action, std::move(keyEquivalent));
}

// The link to the menu is weak: the menu holds its items by counted references, and a strong link
// back would keep both alive.
void MenuItem::setMenu(Menu* menu) { menu_ = menu; }

void MenuItem::changed() {
    if (Menu* m = menu_.get()) m->itemChanged(this);
}

void MenuItem::setTitle(const std::string& title) {
    // The same title still counts as a change while a mnemonic is set, because a plain title
    // clears the mnemonic.
    if (title == title_ && mnemonicLocation_ == NotFound) return;
    title_ = title;
    mnemonicLocation_ = NotFound;
    changed();
}

// Builds the shown title and the mnemonic's index in one pass. "Save && E&xit" gives "Save & Exit"
// with location 8: eight units precede the second marker, so index 8 is the "x".
void MenuItem::setTitleWithMnemonic(const std::string& text) {
    std::string title;
    std::size_t location = NotFound;
    std::size_t units = 0;  // UTF-16 units of `title` so far
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A lone "&" at the very end has nothing to mark, so it fails this test and stays in the
        // title as text.
        if (c == '&' && i + 1 < text.size()) {
            if (text[i + 1] == '&') {
                title += '&';
                ++units;
                ++i;
                continue;
            }
            // The first marker wins; later ones are dropped from the title without moving the
            // mnemonic.
            if (location == NotFound) location = units;
            continue;
        }
        title += c;
        unsigned char byte = static_cast<unsigned char>(c);
        // A lead byte starts a character; four-byte characters take two UTF-16 units.
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    title_ = std::move(title);
    mnemonicLocation_ = location;
    changed();
}

std::string MenuItem::mnemonic() const {
    if (mnemonicLocation_ == NotFound) return {};
    auto text = String::with(title_);
    // The location counts UTF-16 units, so it is checked against the String's length and not the
    // byte size of `title_`.
    if (mnemonicLocation_ >= text->length()) return {};
    return text->substringWithRange({static_cast<unsigned>(mnemonicLocation_), 1});
}

void MenuItem::setState(int state) {
    // Normalising comes before the comparison, so setting 5 on an item that is already on changes
    // nothing and reports nothing.
    int value = state == OffState || state == MixedState ? state : OnState;
    if (value == state_) return;
    state_ = value;
    changed();
}

void MenuItem::setEnabled(bool flag) {
    if (flag == enabled_) return;
    enabled_ = flag;
    changed();
}

void MenuItem::setHidden(bool flag) {
    if (flag == hidden_) return;
    hidden_ = flag;
    changed();
}

void MenuItem::setKeyEquivalent(const std::string& key) {
    if (key == keyEquivalent_) return;
    keyEquivalent_ = key;
    changed();
}

void MenuItem::setKeyEquivalentModifierMask(unsigned mask) {
    if (mask == modifierMask_) return;
    modifierMask_ = mask;
    changed();
}

void MenuItem::setAlternate(bool flag) {
    if (flag == alternate_) return;
    alternate_ = flag;
    changed();
}

void MenuItem::setImage(Image* image) {
    if (image == image_.get()) return;
    image_ = Ref<Image>(image);
    changed();
}

void MenuItem::setIndentationLevel(long level) { indentationLevel_ = std::clamp(level, 0L, 15L); }

void MenuItem::setSubmenu(Menu* submenu) {
    // This must come before the ownership check, which would otherwise raise for the item's own
    // submenu.
    if (submenu == submenu_.get()) return;
    if (submenu && submenu->ownerItem_)
        raise(NSInternalInconsistencyException, "NSMenuItem setSubmenu: menu %@ is already the submenu of item %@",
              submenu->title(), submenu->ownerItem_->title());
    // The old submenu's back link is cleared while `submenu_` still holds it, as the next
    // assignment may release its last reference. The raise above comes before any of this, so a
    // refused submenu leaves the item as it was.
    if (submenu_) submenu_->ownerItem_ = nullptr;
    submenu_ = Ref<Menu>(submenu);
    if (submenu_) submenu_->ownerItem_ = this;
    changed();
}

std::string MenuItem::description() const {
    if (separator_) return "<NSMenuItem separator>";
    return format("<NSMenuItem %@ action %@ tag %ld>", title_, action_.name(), tag_);
}

} // namespace ns
