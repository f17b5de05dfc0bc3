#pragma once
// One entry of a menu: a title with an optional mnemonic, an action sent to a
// target (or along the responder chain when the target is nil), a key
// equivalent with its modifier mask, a state mark, a tag and represented
// object, an optional submenu, and the enabled flag that automatic enabling
// recomputes. A change that a menu should show reaches the item's menu.
#include "appkit/Image.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/Selector.h"
#include "foundation/runtime/Weak.h"

#include <string>

namespace ns {

class Menu;

enum CellStateValue : int { MixedState = -1, OffState = 0, OnState = 1 };

class NS_EXPORT MenuItem : public Object {
    NS_OBJECT(MenuItem, Object)
    static void describeClass(ClassBuilder<MenuItem>& b);

    static Ref<MenuItem> separatorItem();
    static Ref<MenuItem> itemWithTitle(std::string title, SEL action = {}, std::string keyEquivalent = {});

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    // "&" marks the next character as the mnemonic and is dropped; "&&" is a literal "&".
    void setTitleWithMnemonic(const std::string& text);
    // The UTF-16 index of the mnemonic in the title, NotFound without one.
    std::size_t mnemonicLocation() const { return mnemonicLocation_; }
    std::string mnemonic() const;

    SEL action() const { return action_; }
    void setAction(SEL action) { action_ = action; }
    Object* target() const { return target_.get(); }
    void setTarget(Object* target) { target_ = target; }

    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    // Off, on or mixed; other values are taken as on, as a check mark has no fourth look.
    int state() const { return state_; }
    void setState(int state);
    NS_OUTLET(Object, representedObject, setRepresentedObject)

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool flag);
    bool isHidden() const { return hidden_; }
    void setHidden(bool flag);
    bool isSeparatorItem() const { return separator_; }

    const std::string& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(const std::string& key);
    // Command unless set otherwise.
    unsigned keyEquivalentModifierMask() const { return modifierMask_; }
    void setKeyEquivalentModifierMask(unsigned mask);
    // An alternate stands for the item before it when its modifiers are held.
    bool isAlternate() const { return alternate_; }
    void setAlternate(bool flag);

    Image* image() const { return image_.get(); }
    void setImage(Image* image);
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(const std::string& tip) { toolTip_ = tip; }
    long indentationLevel() const { return indentationLevel_; }
    // 0 to 15; beyond that the level is clamped.
    void setIndentationLevel(long level);

    Menu* submenu() const { return submenu_.get(); }
    // Raises NSInternalInconsistencyException when the submenu already belongs to another item.
    void setSubmenu(Menu* submenu);
    bool hasSubmenu() const { return submenu_ != nullptr; }
    Menu* menu() const { return menu_.get(); }

    Ref<Object> copy() const override;
    std::string description() const override;

protected:
    MenuItem() = default;
    MenuItem(std::string title, SEL action, std::string keyEquivalent);
    MenuItem(const MenuItem& other);

private:
    friend class Menu;
    void setMenu(Menu* menu);
    void changed();

    std::string title_;
    std::size_t mnemonicLocation_ = NotFound;
    SEL action_;
    Weak<Object> target_;
    long tag_ = 0;
    int state_ = OffState;
    Ref<Object> representedObject_;
    bool enabled_ = true;
    bool hidden_ = false;
    bool separator_ = false;
    bool alternate_ = false;
    std::string keyEquivalent_;
    // The Command key's modifier flag, the platform's default for key equivalents.
    unsigned modifierMask_ = 1u << 20;
    Ref<Image> image_;
    std::string toolTip_;
    long indentationLevel_ = 0;
    Ref<Menu> submenu_;
    Weak<Menu> menu_;
};

} // namespace ns
