/*
 * Makes toolbar items and works out their state. An item comes from the constructor or, given a
 * class object, from itemOfClassWithItemIdentifier; both run configureStandardItem, which fills in
 * the texts and action of a known identifier. Later, validate sets the enabled flag by asking
 * whoever would get the action, and menuFormRepresentation builds a menu item from what the fields
 * hold at that moment.
 */
#include "appkit/ToolbarItem.h"

#include "appkit/ActionDispatch.h"
#include "appkit/Toolbar.h"
#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(ToolbarItem, "NSToolbarItem")

const char* const NSToolbarSeparatorItemIdentifier = "NSToolbarSeparatorItem";
const char* const NSToolbarSpaceItemIdentifier = "NSToolbarSpaceItem";
const char* const NSToolbarFlexibleSpaceItemIdentifier = "NSToolbarFlexibleSpaceItem";
const char* const NSToolbarShowColorsItemIdentifier = "NSToolbarShowColorsItem";
const char* const NSToolbarShowFontsItemIdentifier = "NSToolbarShowFontsItem";
const char* const NSToolbarCustomizeToolbarItemIdentifier = "NSToolbarCustomizeToolbarItem";
const char* const NSToolbarPrintItemIdentifier = "NSToolbarPrintItem";

void ToolbarItem::describeClass(ClassBuilder<ToolbarItem>& b) {
    NS_METHODS(b, itemIdentifier, toolbar, validate, menuFormRepresentation, setMenuFormRepresentation)
        .classMethod("isStandardIdentifier:", &ToolbarItem::isStandardIdentifier)
        .classMethod("initWithItemIdentifier:", &ToolbarItem::Meta::initWithItemIdentifier)
        NS_PROPERTIES((label, setLabel), (paletteLabel, setPaletteLabel), (toolTip, setToolTip),
                      (target, setTarget), (action, setAction), (tag, setTag))
        .property("enabled", &ToolbarItem::isEnabled, &ToolbarItem::setEnabled)
        NS_PROPERTIES((autovalidates, setAutovalidates), (image, setImage), (view, setView),
                      (minSize, setMinSize), (maxSize, setMaxSize))
        .method("isEnabled", &ToolbarItem::isEnabled);
}

bool ToolbarItem::isStandardIdentifier(const std::string& identifier) {
    // Compares the text, not the pointers. The list has to name the same identifiers as the table
    // in configureStandardItem, or an item could count as standard without being set up.
    for (const char* standard :
         {NSToolbarSeparatorItemIdentifier, NSToolbarSpaceItemIdentifier, NSToolbarFlexibleSpaceItemIdentifier,
          NSToolbarShowColorsItemIdentifier, NSToolbarShowFontsItemIdentifier,
          NSToolbarCustomizeToolbarItemIdentifier, NSToolbarPrintItemIdentifier})
        if (identifier == standard) return true;
    return false;
}

ToolbarItem::Meta::~Meta() = default;

Ref<ToolbarItem> ToolbarItem::Meta::initWithItemIdentifier(const std::string& identifier) {
    return itemOfClassWithItemIdentifier(this, identifier);
}

Ref<ToolbarItem> ToolbarItem::itemOfClassWithItemIdentifier(Class* cls, const std::string& identifier) {
    if (!cls || !cls->isSubclassOfClass(classObject())) return nullptr;
    Ref<ToolbarItem> item(dynamicCast<ToolbarItem>(cls->createInstance().get()));
    if (!item) return nullptr;
    item->identifier_ = identifier;
    // createInstance takes no identifier, so the setup done in the constructor could not use it
    // and is repeated here. It comes before setUpItem so that a subclass can replace the standard
    // texts and action.
    item->configureStandardItem();
    item->setUpItem();
    return item;
}

ToolbarItem::ToolbarItem(const std::string& identifier) : identifier_(identifier) { configureStandardItem(); }

void ToolbarItem::configureStandardItem() {
    struct Standard {
        const char* identifier;
        const char* label;
        const char* action;
    };
    // The spaces and the separator only take room; the others send their command along the responder chain.
    static const Standard standards[] = {
        {NSToolbarSeparatorItemIdentifier, "Separator", nullptr},
        {NSToolbarSpaceItemIdentifier, "Space", nullptr},
        {NSToolbarFlexibleSpaceItemIdentifier, "Flexible Space", nullptr},
        {NSToolbarShowColorsItemIdentifier, "Colors", "orderFrontColorPanel:"},
        {NSToolbarShowFontsItemIdentifier, "Fonts", "orderFrontFontPanel:"},
        {NSToolbarCustomizeToolbarItemIdentifier, "Customize", "runToolbarCustomizationPalette:"},
        {NSToolbarPrintItemIdentifier, "Print", "printDocument:"},
    };
    // An identifier outside the table changes nothing. "NSToolbarPrintItem" gets "Print" as both
    // labels and printDocument: as its action; "NSToolbarSpaceItem" gets only the palette label
    // "Space", so its label() stays empty, and has autovalidates_ cleared.
    for (const Standard& s : standards) {
        if (identifier_ != s.identifier) continue;
        paletteLabel_ = s.label;
        if (s.action) {
            label_ = s.label;
            action_ = SEL(s.action);
        } else {
            autovalidates_ = false;
        }
    }
}

ToolbarItem::ToolbarItem(const ToolbarItem& other)
    : Object(), identifier_(other.identifier_), label_(other.label_), paletteLabel_(other.paletteLabel_),
      toolTip_(other.toolTip_), target_(other.target_.get()), action_(other.action_), tag_(other.tag_),
      enabled_(other.enabled_), autovalidates_(other.autovalidates_), image_(other.image_), view_(other.view_),
      minSize_(other.minSize_), maxSize_(other.maxSize_) {
    // Unlike the image and view, the menu form is duplicated, so a change to one item's form does
    // not show in the other. A new member has to join the list above, or copies get its default.
    if (other.menuForm_) menuForm_ = Ref<MenuItem>(dynamicCast<MenuItem>(other.menuForm_->copy().get()));
}

void ToolbarItem::setToolbar(Toolbar* toolbar) { toolbar_ = toolbar; }

void ToolbarItem::validate() {
    if (view_ || action_.isNull()) return;
    // A set target wins; without one the responder chain is searched for an object that takes the
    // action. With no receiver at all the item ends up disabled. autovalidates_ is not consulted
    // here, so heeding it is up to the caller.
    Object* receiver = target() ? target() : targetForAction(action_);
    static const SEL validateToolbarItemSel("validateToolbarItem:");
    if (receiver && receiver->respondsToSelector(validateToolbarItemSel))
        setEnabled(fromObject<bool>(receiver->performSelector(validateToolbarItemSel, this).get()));
    else
        setEnabled(receiver && receiver->respondsToSelector(action_));
}

Ref<MenuItem> ToolbarItem::menuFormRepresentation() const {
    // A form that was set is returned as it is; a built one is a snapshot, so later changes to the
    // item do not reach it.
    if (menuForm_) return menuForm_;
    Ref<MenuItem> item = MenuItem::itemWithTitle(label_, action_);
    item->setTarget(target());
    item->setTag(tag_);
    item->setImage(image_.get());
    item->setEnabled(enabled_);
    return item;
}

} // namespace ns
