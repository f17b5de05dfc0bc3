#pragma once
// One entry of a toolbar: a button (image, label, action sent to a target or
// along the responder chain) or a custom view with a minimum and maximum
// size. Items with a standard identifier (space, separator, colours, fonts,
// print, customise) come configured. Before the toolbar shows an item it asks
// the item's target whether to enable it (validateToolbarItem:); in the
// text-only form the item shows as a menu item.
#include "appkit/Image.h"
#include "appkit/MenuItem.h"
#include "appkit/View.h"
#include "foundation/runtime/Outlet.h"

namespace ns {

class Toolbar;

NS_EXPORT_STRINGS(NSToolbarSeparatorItemIdentifier, NSToolbarSpaceItemIdentifier,
                  NSToolbarFlexibleSpaceItemIdentifier, NSToolbarShowColorsItemIdentifier,
                  NSToolbarShowFontsItemIdentifier, NSToolbarCustomizeToolbarItemIdentifier,
                  NSToolbarPrintItemIdentifier);

class NS_EXPORT ToolbarItem : public Object {
    NS_OBJECT(ToolbarItem, Object)
    struct NS_EXPORT Meta : Object::Meta {
        ~Meta() override;
        // "initWithItemIdentifier:" sent to an item class: a new item of that class.
        Ref<ToolbarItem> initWithItemIdentifier(const std::string& identifier);
    };
    static void describeClass(ClassBuilder<ToolbarItem>& b);

    static Ref<ToolbarItem> itemWithItemIdentifier(const std::string& identifier) {
        return make<ToolbarItem>(identifier);
    }
    static bool isStandardIdentifier(const std::string& identifier);
    // A new item of `cls` (ToolbarItem or a subclass that can be made without
    // arguments) with the identifier, set up by its `setUpItem`; nil for any
    // other class. Item classes chosen by name make their items through the
    // class factory "initWithItemIdentifier:".
    static Ref<ToolbarItem> itemOfClassWithItemIdentifier(Class* cls, const std::string& identifier);

    const std::string& itemIdentifier() const { return identifier_; }
    Toolbar* toolbar() const { return toolbar_.get(); }
    // Used by the toolbar that takes the item in.
    void setToolbar(Toolbar* toolbar);

    const std::string& label() const { return label_; }
    void setLabel(const std::string& label) { label_ = label; }
    // The palette's label; the label when not set.
    const std::string& paletteLabel() const { return paletteLabel_.empty() ? label_ : paletteLabel_; }
    void setPaletteLabel(const std::string& label) { paletteLabel_ = label; }
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(const std::string& tip) { toolTip_ = tip; }

    Object* target() const { return target_.get(); }
    void setTarget(Object* target) { target_ = target; }
    SEL action() const { return action_; }
    void setAction(SEL action) { action_ = action; }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool flag) { enabled_ = flag; }
    bool autovalidates() const { return autovalidates_; }
    void setAutovalidates(bool flag) { autovalidates_ = flag; }

    NS_OUTLET(Image, image, setImage)
    NS_OUTLET(View, view, setView)
    Size minSize() const { return minSize_; }
    void setMinSize(Size size) { minSize_ = size; }
    Size maxSize() const { return maxSize_; }
    void setMaxSize(Size size) { maxSize_ = size; }

    // Enables an action item as its target (or the responder chain's) decides:
    // validateToolbarItem: when it answers it, else enabled when there is one.
    // Items with a view or without an action are left alone.
    virtual void validate();
    // The menu item shown for the item in text-only mode; one made from the
    // label, action, target and tag (made afresh each time) unless set. An
    // item whose form has a submenu shows that menu in text-only mode.
    virtual Ref<MenuItem> menuFormRepresentation() const;
    void setMenuFormRepresentation(MenuItem* item) { menuForm_ = Ref<MenuItem>(item); }

    // A copy belongs to no toolbar and shares the target, image and view.
    Ref<Object> copy() const override { return make<ToolbarItem>(*this); }

protected:
    ToolbarItem() : ToolbarItem(std::string()) {}
    explicit ToolbarItem(const std::string& identifier);
    ToolbarItem(const ToolbarItem& other);
    // Called once the identifier of an item made by class is set: a subclass
    // sets its texts, action and controls here.
    virtual void setUpItem() {}

private:
    void configureStandardItem();

    std::string identifier_;
    Weak<Toolbar> toolbar_;
    std::string label_, paletteLabel_, toolTip_;
    Weak<Object> target_;
    SEL action_;
    long tag_ = 0;
    bool enabled_ = true;
    bool autovalidates_ = true;
    Ref<Image> image_;
    Ref<View> view_;
    Size minSize_{}, maxSize_{};
    Ref<MenuItem> menuForm_;
};

} // namespace ns
