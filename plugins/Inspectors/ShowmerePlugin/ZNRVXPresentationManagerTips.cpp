// The presentation's hints and help, in a tip window of its own above the
// presentation windows.
#include "ZNRVXPresentationManager.h"

#include "QVUIShowmerePlugin.h"
#include "ZNRVXWindow.h"

#include "QVKApplication/windows/KLTTipWindow.h"
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/RichTextReaders.h"
#include "appkit/TextTab.h"
#include "foundation/files/Bundle.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <optional>

using namespace ns;

// Shows the presentation's hints and help in one shared tip window. Text comes in as a string, or
// from a file for the help, gets attributes scaled to the screen height, and ends in
// showTipWindowWithAttributedString, which sets it and then places the window. The tip goes away
// again by having its string cleared. Window and attributes are built at first use and kept in
// statics, so every manager shares them.
Ref<Dictionary>& ZNRVXPresentationManager::sharedTipAttributes_() {
    static Ref<Dictionary> attributes;
    return attributes;
}

KLTTipWindow* ZNRVXPresentationManager::sharedPresentationTipWindow() {
    static Ref<KLTTipWindow> tip;
    if (!tip) {
        tip = make<KLTTipWindow>();
        // Two levels above the screen saver level, so that the tip stays above windows placed at
        // that level.
        tip->setLevel(ScreenSaverWindowLevel + 2);
        tip->setTipBackgroundColor(Color::colorWithCalibratedWhite(0.2, 0.6).get());
        tip->setFadeDuration(0.5);
    }
    return tip.get();
}

Dictionary* ZNRVXPresentationManager::sharedTipWindowAttributes() {
    Ref<Dictionary>& shared = sharedTipAttributes_();
    if (!shared) {
        // On a screen 1050 high the size is 30 and the tab stop falls at 390. The floor of 1 keeps
        // an empty screen rect from asking for a font of size 0.
        const float size = std::max(screenRect_.size.height / 35, 1.0f);
        Ref<MutableParagraphStyle> paragraph =
            dynamicCast<MutableParagraphStyle>(ParagraphStyle::defaultParagraphStyle()->mutableCopy());
        if (paragraph) paragraph->setTabStops({TextTab::with(TextTabType::Left, 13 * size)});
        Ref<MutableDictionary> attributes = make<MutableDictionary>();
        attributes->setObjectForKey(Font::toolTipsFontOfSize(size).get(), NSFontAttributeName);
        attributes->setObjectForKey(Color::whiteColor().get(), NSForegroundColorAttributeName);
        if (paragraph) attributes->setObjectForKey(paragraph.get(), NSParagraphStyleAttributeName);
        shared = Ref<Dictionary>(attributes.get());
    }
    return shared.get();
}

void ZNRVXPresentationManager::hint(const char* text) {
    showTipWindowWithString(QVShowmereString(text));
    removeTipWindowAfterDefaultDelay();
}

void ZNRVXPresentationManager::showTipWindowWithString(const std::string& text) {
    if (!presentationRunning_) return;
    showTipWindowWithAttributedString(AttributedString::with("  " + text + "  ", sharedTipWindowAttributes()).get());
}

void ZNRVXPresentationManager::showTipWindowWithAttributedString(AttributedString* text) {
    KLTTipWindow* tip = sharedPresentationTipWindow();
    tip->setCornerRadius(std::max(screenRect_.size.height / 35, 1.0f));
    tip->setAttributedTipString(text);
    // Placing comes after the string, since updateTipWindowPosition brings the window forward only
    // when it finds text in it.
    updateTipWindowPosition();
}

void ZNRVXPresentationManager::showTipWindowWithMessageFromFile(const std::string& path) {
    if (path.empty()) return;
    Ref<Dictionary> documentAttributes;
    Ref<AttributedString> help = attributedStringFromFile(path, &documentAttributes);
    if (!help || help->length() == 0) return;
    // The file's own look of its first letter, in the presentation's size and colour.
    Ref<MutableDictionary> attributes = make<MutableDictionary>();
    if (Dictionary* first = help->attributesAtIndex(0, nullptr))
        for (const auto& [key, value] : first->entries()) attributes->setObjectForKey(value.get(), key.get());
    // Written second, so these win over the file's own font and colour, while other attributes of
    // the first letter, such as an underline, stay.
    for (const auto& [key, value] : sharedTipWindowAttributes()->entries()) attributes->setObjectForKey(value.get(), key.get());
    showTipWindowWithAttributedString(AttributedString::with(help->string(), attributes.get()).get());
}

void ZNRVXPresentationManager::showHelpTipWindow() {
    Bundle* bundle = QVShowmereBundle();
    std::optional<std::string> path = bundle ? bundle->pathForResource("PresentationHelp", "rtf") : std::nullopt;
    // A missing bundle or resource becomes an empty path, which the callee ignores.
    showTipWindowWithMessageFromFile(path.value_or(""));
}

void ZNRVXPresentationManager::removeTipWindowAfterDelay(float seconds) {
    KLTTipWindow* tip = sharedPresentationTipWindow();
    // The delay goes in before the string is cleared, so it is in place when the tip loses its
    // text.
    tip->setFadeDelay(seconds);
    tip->setAttributedTipString(nullptr);
}

void ZNRVXPresentationManager::updateTipWindowPosition() {
    KLTTipWindow* tip = sharedPresentationTipWindow();
    ZNRVXWindow* front = displayWindow();
    const Point origin = front ? front->frame().origin : screenRect_.origin;
    // A height of 1050 puts the tip 70 in from the origin of the front window, or of the screen
    // when there is no such window.
    const float offset = screenRect_.size.height / 15;
    tip->setFrameOrigin({origin.x + offset, origin.y + offset});
    if (tip->attributedTipString() && tip->attributedTipString()->length() > 0) tip->orderFront(nullptr);
}

void ZNRVXPresentationManager::setShowHelp(bool flag) {
    showHelp_ = flag;
    if (flag)
        showHelpTipWindow();
    else
        removeTipWindowNow();
}
