/*
 * Shows a font as a line of text and keeps it in step with the shared font manager. Focus or a
 * click hands the shown font to the manager; a choice in the panel returns through changeFont,
 * which converts the font and then tells the delegate. fontDescription builds the text for both
 * drawing and accessibility, so the two agree.
 */
#include "QVKApplication/controls/KLTFontView.h"

#include "QVKApplication/QVKApplicationFramework.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/FontManager.h"
#include "appkit/GraphicsContext.h"
#include "appkit/SelectorCall.h"
#include "appkit/StringDrawing.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(KLTFontView)

void KLTFontView::describeClass(ns::ClassBuilder<KLTFontView>& b) {
    NS_METHODS(b, changeFont, fontDescription)
        // What the view shows, as its text (the display tests read it).
        .method("accessibilityValue", &KLTFontView::fontDescription)
        .property("font", &KLTFontView::font, &KLTFontView::setFont)
        .property("multiple", &KLTFontView::isMultiple, &KLTFontView::setMultiple)
        .property("delegate", &KLTFontView::delegate, &KLTFontView::setDelegate);
}

void KLTFontView::setFont(ns::Font* font) {
    font_ = ns::Ref<ns::Font>(font);
    setNeedsDisplay(true);
}

void KLTFontView::setMultiple(bool flag) {
    multiple_ = flag;
    setNeedsDisplay(true);
}

// With Helvetica at 12 this gives "Helvetica 12.0 pt.", or "Multiple: Helvetica 12.0 pt." for
// several fonts, before localization. With no font it is "Multiple" alone or empty, and drawRect
// then leaves just the framed background.
std::string KLTFontView::fontDescription() const {
    if (!font_) return multiple_ ? QVKApplicationLocalizedString("Multiple", "Multiple") : std::string();
    std::string shown = ns::format(QVKApplicationLocalizedString("%@ %.1f pt.", "%@ %.1f pt."), font_->displayName(),
                                   font_->pointSize());
    if (!multiple_) return shown;
    return QVKApplicationLocalizedString("Multiple", "Multiple") + ": " + shown;
}

void KLTFontView::changeFont(ns::Object* sender) {
    auto* manager = ns::dynamicCast<ns::FontManager>(sender);
    if (manager && font_) {
        // The manager applies its change to the font shown, and the result is one font, so
        // "Multiple" ends. This comes before the delegate is told, so the delegate can read the
        // new font from the view. Without a font or a font manager as sender, the delegate is
        // still told.
        setFont(manager->convertFont(font_.get()).get());
        setMultiple(false);
    }
    if (ns::Object* delegate = delegate_.get(); delegate && delegate->respondsToSelector("fontView:changeFont:"))
        ns::sendWithArguments(delegate, "fontView:changeFont:", {this, sender});
    setNeedsDisplay(true);
}

bool KLTFontView::becomeFirstResponder() {
    if (font_) ns::FontManager::sharedFontManager()->setSelectedFont(font_.get(), multiple_);
    return true;
}

void KLTFontView::mouseDown(ns::Event*) {
    if (!window()) return;
    window()->makeFirstResponder(this);
    ns::FontManager* manager = ns::FontManager::sharedFontManager();
    // Repeated here because becomeFirstResponder does not run when the view already has the focus.
    if (font_) manager->setSelectedFont(font_.get(), multiple_);
    manager->orderFrontFontPanel(this);
}

void KLTFontView::drawRect(ns::Rect rect) {
    ns::Color::controlBackgroundColor()->set();
    ns::RectFill(rect);
    ns::Color::controlShadowColor()->set();
    ns::FrameRect(bounds());
    std::string text = fontDescription();
    if (text.empty()) return;
    // Written in the font itself, at most as tall as the view.
    ns::Ref<ns::Font> shown = font_ ? font_ : ns::Font::systemFontOfSize(ns::Font::smallSystemFontSize());
    // Only the drawn size shrinks; the text still names the real one. In a view 22 tall a 24 point
    // font is drawn at 16; in one 10 tall the limit is 6, not 4. A font below the limit keeps its
    // size.
    float size = std::min(shown->pointSize(), std::max(6.0f, bounds().size.height - 6));
    if (size != shown->pointSize()) shown = ns::FontManager::sharedFontManager()->convertFontToSize(shown.get(), size);
    auto attributes = ns::make<ns::MutableDictionary>();
    attributes->setObjectForKey(shown.get(), ns::NSFontAttributeName);
    ns::Size extent = ns::sizeWithAttributes(text, attributes.get());
    ns::Rect b = bounds();
    ns::drawAtPointWithAttributes(text, {b.origin.x + 4, std::floor(b.origin.y + (b.size.height - extent.height) / 2)},
                                  attributes.get());
}
