/*
 * Holds a list of fonts, shows the first and offers them all at the top of the context menu.
 * displayFonts sets the list that menuForEvent turns into items; choosing one runs
 * selectFontAction, which shows that font alone and tells the delegate and then the notification
 * centre. The list itself survives a choice, so the next menu offers the same fonts. Font panel
 * changes take another path, changeFont, which hands them to the delegate or along the responder
 * chain.
 */
#include "QuiveraUI/styles/controls/KLTMultipleFontView.h"

#include "QuiveraUI/styles/controls/KLTFontCollator.h"

#include "QVKApplication/QVKApplicationFramework.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/SelectorCall.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(KLTMultipleFontView)

using namespace ns;

void KLTMultipleFontView::describeClass(ClassBuilder<KLTMultipleFontView>& b) {
    NS_METHODS(b, numberOfDisplayedFonts, delegateRespondsToFontViewChangedFont, changeFont, selectFontAction)
        NS_MEMBERS(menuForEvent, displayedFonts)
        .method(
            "displayFonts:", +[](KLTMultipleFontView* self, Array* fonts) {
                std::vector<Ref<Font>> list;
                // Items that aren't fonts are skipped; a null array leaves the list empty, which
                // clears the view.
                if (fonts)
                    for (Object* item : *fonts)
                        if (auto* font = dynamicCast<Font>(item)) list.emplace_back(font);
                self->displayFonts(list);
            });
}

void KLTMultipleFontView::displayFonts(const std::vector<Ref<Font>>& fonts) {
    if (fonts.empty()) {
        setFont(nullptr);
        setMultiple(false);
        displayedFonts_.clear();
        return;
    }
    setFont(fonts.front().get());
    setMultiple(fonts.size() > 1);
    displayedFonts_ = fonts;
}

Object* KLTMultipleFontView::menuForEvent(Event* event) {
    auto* menu = dynamicCast<Menu>(KLTFontView::menuForEvent(event));
    // The superclass may hand out the same menu again, so the items added last time come off its
    // top first; three fonts and their separator make four removals. This counts on nothing else
    // having been inserted above them. If that menu is gone, the weak reference is null and only
    // the count is reset.
    if (Menu* previous = itemsMenu_.get())
        for (; itemsInserted_ > 0 && previous->numberOfItems() > 0; --itemsInserted_) previous->removeItemAtIndex(0);
    itemsInserted_ = 0;
    itemsMenu_ = menu;
    // A single font needs no choice, so the menu stays as the superclass made it.
    if (!menu || displayedFonts_.size() < 2) return menu;
    std::string itemFormat = QVKApplicationLocalizedString("%@ %.1f pt.", "%@ %.1f pt.");
    for (const Ref<Font>& font : KLTFontCollator::orderedFonts(displayedFonts_)) {
        Ref<MenuItem> item = make<MenuItem>(format(itemFormat, font->displayName(), double(font->pointSize())),
                                            NS_ACTION(KLTMultipleFontView::selectFontAction).selector(), "");
        item->setTarget(this);
        item->setRepresentedObject(font.get());
        // The count doubles as the insert position, which keeps the collation order and puts the
        // fonts above the menu's own items.
        menu->insertItemAtIndex(item.get(), itemsInserted_++);
    }
    menu->insertItemAtIndex(MenuItem::separatorItem().get(), itemsInserted_++);
    return menu;
}

bool KLTMultipleFontView::delegateRespondsToFontViewChangedFont() const {
    Object* listener = delegate();
    return listener && listener->respondsToSelector(SEL("fontView:changeFont:"));
}

void KLTMultipleFontView::changeFont(Object* sender) {
    // Without a listening delegate the font panel's change is not this view's
    // to take: it goes on to the next responder.
    if (!delegateRespondsToFontViewChangedFont()) {
        if (Responder* next = nextResponder(); next && next->respondsToSelector(SEL("changeFont:")))
            next->performSelector(SEL("changeFont:"), sender);
        return;
    }
    sendWithArguments(delegate(), SEL("fontView:changeFont:"), {this, sender});
    // The delegate may have changed what is shown, so the redraw comes after its call.
    setNeedsDisplay(true);
}

const char* const KLTFontViewDidSetFontNotification = "KLTFontViewDidSetFontNotification";

void KLTMultipleFontView::selectFontAction(MenuItem* item) {
    auto* font = item ? dynamicCast<Font>(item->representedObject()) : nullptr;
    // The font travels as the item's represented object; a null sender or an item without a font
    // changes nothing.
    if (!font) return;
    setFont(font);
    setMultiple(false);
    Ref<Notification> notice = Notification::notificationWithName(KLTFontViewDidSetFontNotification, this);
    static const SEL didSetFont("fontViewDidSetFont:");
    // The delegate hears first, then observers, both with the same notification object. The view
    // already shows the new font by then.
    if (Object* listener = delegate(); listener && listener->respondsToSelector(didSetFont))
        listener->performSelector(didSetFont, notice.get());
    NotificationCenter::defaultCenter()->postNotification(notice.get());
}
