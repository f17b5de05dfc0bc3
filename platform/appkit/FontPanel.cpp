#include "appkit/FontPanel.h"

#include "appkit/Font.h"
#include "appkit/FontManager.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(FontPanel, "NSFontPanel")

void FontPanel::describeClass(ClassBuilder<FontPanel>& b) {
    NS_METHODS(b, sharedFontPanel, sharedFontPanelExists, panelConvertFont, chooseFamily, chooseSize)
        .method("setPanelFont:isMultiple:", &FontPanel::setPanelFont)
        .method("chooseFaceWithWeight:italic:", &FontPanel::chooseFace)
        .property("panelFont", &FontPanel::panelFont)
        .property("isMultiple", &FontPanel::isMultiple)
        .property("accessoryView", &FontPanel::accessoryView, &FontPanel::setAccessoryView)
        .property("enabled", &FontPanel::isEnabled, &FontPanel::setEnabled)
        .method("isEnabled", &FontPanel::isEnabled);
}

namespace {
// The content the panel's own controls take; an accessory view goes below.
constexpr Size ownContentSize{320, 240};
} // namespace

FontPanel::FontPanel()
    : Panel(MakeRect(0, 0, ownContentSize.width, ownContentSize.height),
            TitledWindowMask | ClosableWindowMask | ResizableWindowMask | UtilityWindowMask, BackingStoreType::Buffered,
            true) {
    setFloatingPanel(true);
    setBecomesKeyOnlyIfNeeded(true);
    setTitle("Font");
}

FontPanel* FontPanel::sharedFontPanel() { return FontManager::sharedFontManager()->fontPanel(true); }

bool FontPanel::sharedFontPanelExists() { return FontManager::sharedFontManager()->fontPanel(false) != nullptr; }

void FontPanel::setPanelFont(Font* font, bool isMultiple) {
    panelFont_ = Ref<Font>(font);
    multiple_ = isMultiple;
}

Ref<Font> FontPanel::panelConvertFont(Font* font) const {
    if (!font) return nullptr;
    Ref<Font> converted(font);
    if (family_) {
        if (Ref<Font> f = Font::fontWithFamily(*family_, converted->weight(), converted->isItalic(),
                                               converted->pointSize()))
            converted = f;
    }
    if (face_) {
        if (Ref<Font> f = converted->fontWithFace(face_->weight, face_->italic)) converted = f;
    }
    if (size_) converted = converted->fontWithSize(*size_);
    return converted;
}

void FontPanel::setAccessoryView(View* view) {
    if (view == accessoryView_.get()) return;
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = Ref<View>(view);
    Size content = ownContentSize;
    if (view) {
        Rect frame = view->frame();
        content.width = std::max(content.width, frame.size.width);
        content.height += frame.size.height;
        view->setFrameOrigin({(content.width - frame.size.width) / 2, 0});
    }
    setContentSize(content);
    if (view) contentView()->addSubview(view);
}

bool FontPanel::chooseFamily(const std::string& family) {
    if (!enabled_ || !Font::fontWithFamily(family, 400, false, 12)) return false;
    family_ = family;
    return sendChoice();
}

bool FontPanel::chooseFace(int weight, bool italic) {
    if (!enabled_ || weight <= 0) return false;
    face_ = Face{weight, italic};
    return sendChoice();
}

bool FontPanel::chooseSize(float size) {
    if (!enabled_ || !(size > 0)) return false;
    size_ = size;
    return sendChoice();
}

bool FontPanel::sendChoice() {
    Ref<FontPanel> keep(this);
    if (panelFont_) panelFont_ = panelConvertFont(panelFont_.get());
    bool taken = FontManager::sharedFontManager()->modifyFontViaPanel(this);
    // Only this choice is applied; the next one starts afresh from the shown
    // font. (Not cleared by setPanelFont: a responder may report its new
    // selection while it is still converting its fonts.)
    family_.reset();
    face_.reset();
    size_.reset();
    return taken;
}

} // namespace ns
