#pragma once
// A font view that shows several fonts at once ("Multiple" over the first)
// and offers each of them in its context menu, in collation order; the font
// panel talks to it only while its delegate listens.
#include "QVKApplication/controls/KLTFontView.h"

#include "appkit/Font.h"

#include <vector>

namespace ns {
class Menu;
class MenuItem;
} // namespace ns

// Posted (object: the view) when the user picks one of the shown fonts from
// the view's menu; the view's delegate gets it as fontViewDidSetFont:.
NS_EXPORT extern const char* const KLTFontViewDidSetFontNotification;

class NS_EXPORT KLTMultipleFontView : public KLTFontView {
    NS_OBJECT(KLTMultipleFontView, KLTFontView)
    static void describeClass(ns::ClassBuilder<KLTMultipleFontView>& b);

    static ns::Ref<KLTMultipleFontView> withFrame(ns::Rect frame) { return ns::make<KLTMultipleFontView>(frame); }
    // None or an empty list shows no font and empties the list.
    void displayFonts(const std::vector<ns::Ref<ns::Font>>& fonts);
    const std::vector<ns::Ref<ns::Font>>& displayedFonts() const { return displayedFonts_; }
    unsigned numberOfDisplayedFonts() const { return unsigned(displayedFonts_.size()); }
    ns::Object* menuForEvent(ns::Event* event) override;
    bool delegateRespondsToFontViewChangedFont() const;
    void changeFont(ns::Object* sender) override;
    void selectFontAction(ns::MenuItem* item);

protected:
    KLTMultipleFontView() = default;
    explicit KLTMultipleFontView(ns::Rect frame) : KLTFontView(frame) {}

private:
    std::vector<ns::Ref<ns::Font>> displayedFonts_;
    // The font items (and their separator) last put at the top of the menu,
    // taken out again before the next showing.
    ns::Weak<ns::Menu> itemsMenu_;
    long itemsInserted_ = 0;
};
