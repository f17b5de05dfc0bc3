/*
 * Holds the selected font and turns font commands into messages for whoever owns the text. A
 * command first records an action and its traits, then sends the action selector with the manager
 * as its argument; convertFont later applies the recorded action to each font it is handed. The
 * action must therefore be recorded before sending. The font panel is made on demand and is told
 * of selection changes. The shared manager, the two factory classes and the replaceable sender are
 * process-wide state that a process reset clears.
 */
#include "appkit/FontManager.h"

#include "appkit/ActionDispatch.h"
#include "appkit/Application.h"
#include "appkit/FontCatalog.h"
#include "appkit/FontPanel.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/ProcessReset.h"

#include <algorithm>
#include <array>
#include <set>

namespace ns {

NS_DEFINE_CLASS_NAMED(FontManager, "NSFontManager")

void FontManager::describeClass(ClassBuilder<FontManager>& b) {
    NS_METHODS(b, sharedFontManager, setFontManagerFactory, setFontPanelFactory)
        NS_MEMBERS(fontPanel, orderFrontFontPanel, modifyFontViaPanel, addFontTrait, removeFontTrait,
                   modifyFont, convertFont)
        .method("convertFont:toFamily:", &FontManager::convertFontToFamily)
        .method("convertFont:toSize:", &FontManager::convertFontToSize)
        .method("convertFont:toHaveTrait:", &FontManager::convertFontToHaveTrait)
        .method("convertFont:toNotHaveTrait:", &FontManager::convertFontToNotHaveTrait)
        NS_MEMBERS(traitsOfFont, weightOfFont)
        .method("setSelectedFont:isMultiple:", &FontManager::setSelectedFont)
        .method("setSelectedAttributes:isMultiple:", &FontManager::setSelectedAttributes)
        .method("sendAction", &FontManager::sendAction)
        NS_PROPERTIES((selectedFont), (isMultiple), (selectedAttributes), (currentFontAction))
        .property("enabled", &FontManager::isEnabled, &FontManager::setEnabled)
        NS_MEMBERS(setEnabled, isEnabled);
}

namespace {

// Null stands for the default class, FontManager itself.
Class*& factoryClass() {
    static Class* cls = nullptr;
    return cls;
}

Class*& panelFactoryClass() {
    static Class* cls = nullptr;
    return cls;
}

// The holder is made once and never freed; a reset empties it, and the next sharedFontManager call
// makes a new manager. The reset is registered on first use, and both factory setters come through
// here before they store a class, so a stored factory is covered by the reset.
Ref<FontManager>& sharedManager() {
    static Ref<FontManager>* manager = [] {
        auto* made = new Ref<FontManager>();
        addProcessReset([made] {
            *made = nullptr;
            factoryClass() = nullptr;
            panelFactoryClass() = nullptr;
        });
        return made;
    }();
    return *manager;
}

// A test's sender captures its own locals: it must not outlive the test.
FontManager::ActionSender& actionSender() {
    static FontManager::ActionSender* sender = [] {
        auto* made = new FontManager::ActionSender();
        addProcessReset([made] { *made = nullptr; });
        return made;
    }();
    return *sender;
}

// Pango's weights for the 0..15 scale.
constexpr std::array<int, 16> pangoWeights{100, 100, 200, 300, 350, 400, 500, 600,
                                           600, 700, 800, 900, 900, 1000, 1000, 1000};

// A null sender, or one without a tag method, counts as tag 0, which addFontTrait and
// removeFontTrait take as no trait.
int senderTag(Object* sender) {
    static const SEL tag("tag");
    if (!sender || !sender->respondsToSelector(tag)) return 0;
    return fromObject<int>(sender->performSelector(tag).get());
}

} // namespace

FontManager::FontManager() = default;
FontManager::~FontManager() = default;

// The caller gets a borrowed pointer; the shared holder keeps the manager alive until a reset. The
// factory is consulted just when a manager is made, and a plain FontManager stands in if the
// instance made is not one.
FontManager* FontManager::sharedFontManager() {
    Ref<FontManager>& manager = sharedManager();
    if (!manager) {
        Class* cls = factoryClass() ? factoryClass() : classObject();
        manager = dynamicCast<FontManager>(cls->createInstance());
        if (!manager) manager = make<FontManager>();
    }
    return manager.get();
}

// Null restores the default class. The class check comes first, so a wrong class raises even when
// the manager already exists and the change would have been ignored.
void FontManager::setFontManagerFactory(Class* cls) {
    if (cls && !cls->isSubclassOfClass(classObject()))
        raise("NSInvalidArgumentException", "%@ is not a kind of NSFontManager", cls->name());
    if (sharedManager()) {
        Log("The font manager exists already; its factory is not changed to %@", cls ? cls->name() : "nil");
        return;
    }
    factoryClass() = cls;
}

// An empty sender restores delivery through the responder chain.
void FontManager::setActionSender(ActionSender sender) { actionSender() = std::move(sender); }

void FontManager::setFontPanelFactory(Class* cls) {
    if (cls && !cls->isSubclassOfClass(FontPanel::classObject()))
        raise("NSInvalidArgumentException", "%@ is not a kind of NSFontPanel", cls->name());
    // Asks the holder and not sharedFontManager, because the latter would create the manager and
    // so end the chance to set its factory.
    if (sharedManager() && sharedManager()->panel_) {
        Log("The font panel exists already; its factory is not changed to %@", cls ? cls->name() : "nil");
        return;
    }
    panelFactoryClass() = cls;
}

// Returns null when there is no panel yet and create is false.
FontPanel* FontManager::fontPanel(bool create) {
    if (!panel_ && create) {
        Class* cls = panelFactoryClass() ? panelFactoryClass() : FontPanel::classObject();
        Ref<FontPanel> panel = dynamicCast<FontPanel>(cls->createInstance());
        if (!panel) raise("NSInternalInconsistencyException", "%@ made no font panel", cls->name());
        // The panel learns the current selection before it is stored; from then on setSelectedFont
        // keeps it up to date.
        panel->setPanelFont(selectedFont_.get(), multiple_);
        panel_ = panel;
    }
    return panel_.get();
}

void FontManager::orderFrontFontPanel(Object* sender) {
    // Remembered for sendAction, which may deliver panel changes straight to this view. A sender
    // that is not a view clears the previous opener.
    panelOpener_ = dynamicCast<View>(sender);
    fontPanel(true)->orderFront(sender);
}

// The receiver's call to convertFont then asks the panel for the new font. The result tells
// whether the command was delivered.
bool FontManager::modifyFontViaPanel(Object*) {
    action_ = FontAction::ViaPanel;
    traits_ = 0;
    return sendAction();
}

// The removing traits are applied after the adding ones, so they win when both are given. Bold
// raises the weight to at least 700: 300 becomes 700, while 900 stays 900.
Ref<Font> FontManager::convertFontToHaveTrait(Font* font, unsigned traits) const {
    if (!font) return nullptr;
    int weight = font->weight();
    bool italic = font->isItalic();
    if (traits & BoldFontMask) weight = std::max(weight, 700);
    if (traits & UnboldFontMask) weight = 400;
    if (traits & ItalicFontMask) italic = true;
    if (traits & UnitalicFontMask) italic = false;
    return font->fontWithFace(weight, italic);
}

Ref<Font> FontManager::convertFontToNotHaveTrait(Font* font, unsigned traits) const {
    if (!font) return nullptr;
    int weight = font->weight();
    bool italic = font->isItalic();
    // Weights below 600 are not bold and are kept, so a light face of 300 stays light while 800
    // drops to 400.
    if ((traits & BoldFontMask) && font->isBold()) weight = 400;
    if (traits & ItalicFontMask) italic = false;
    return font->fontWithFace(weight, italic);
}

// An unknown family gives back the font unchanged, so null comes back just for a null font.
Ref<Font> FontManager::convertFontToFamily(Font* font, const std::string& family) const {
    if (!font) return nullptr;
    Ref<Font> converted = Font::fontWithFamily(family, font->weight(), font->isItalic(), font->pointSize());
    return converted ? converted : Ref<Font>(font);
}

Ref<Font> FontManager::convertFontToSize(Font* font, float size) const {
    if (!font) return nullptr;
    return size > 0 ? font->fontWithSize(size) : Ref<Font>(font);
}

// Moves to the nearest installed weight in the given direction, within the same family and slant.
// With 400 and 700 installed, heavier takes 400 to 700 and leaves 700 alone; from 500, heavier
// gives 700 and lighter gives 400. If no face matches, the weight stays as it is.
Ref<Font> FontManager::convertWeight(bool heavier, Font* font) const {
    if (!font) return nullptr;
    std::set<int> weights;
    // Faces are matched by the installed family, since a mapped name such as "Helvetica" may have
    // no faces of its own.
    for (const FontCatalog::Face& face : FontCatalog::shared().installedFaces())
        if (face.family == font->installedFamily() && face.italic == font->isItalic() && !face.condensed)
            weights.insert(face.weight);
    int weight = font->weight();
    if (heavier) {
        auto next = weights.upper_bound(weight);
        if (next != weights.end()) weight = *next;
    } else {
        auto next = weights.lower_bound(weight);
        if (next != weights.begin()) weight = *std::prev(next);
    }
    return font->fontWithFace(weight, font->isItalic());
}

unsigned FontManager::traitsOfFont(Font* font) const {
    if (!font) return 0;
    unsigned traits = 0;
    if (font->isItalic()) traits |= ItalicFontMask;
    if (font->isBold()) traits |= BoldFontMask;
    if (font->isFixedPitch()) traits |= FixedPitchFontMask;
    return traits;
}

// Finds the first step whose pango weight is not below the font's: 400 gives 5, 700 gives 9 and
// 450 rounds up to 6. Steps that share a weight come back as the lowest of them, so 600 gives 7,
// never 8. A null font counts as regular, 5.
int FontManager::weightOfFont(Font* font) const {
    if (!font) return 5;
    auto at = std::lower_bound(pangoWeights.begin(), pangoWeights.end(), font->weight());
    if (at == pangoWeights.end()) return 15;
    return static_cast<int>(at - pangoWeights.begin());
}

Ref<Font> FontManager::fontWithFamily(const std::string& family, unsigned traits, int weight, float size) const {
    // Weights outside 0 to 15 are clamped, so 20 is read as 15 and gives 1000. The bold trait then
    // acts as a minimum: weight 5 with bold gives 700, weight 12 stays at 900.
    int pangoWeight = pangoWeights[static_cast<std::size_t>(std::clamp(weight, 0, 15))];
    if (traits & BoldFontMask) pangoWeight = std::max(pangoWeight, 700);
    return Font::fontWithFamily(family, pangoWeight, (traits & ItalicFontMask) != 0, size);
}

std::vector<std::string> FontManager::availableFonts() const {
    // The set sorts the names and drops repeats from faces that resolve to the same font name.
    std::set<std::string> names;
    for (const FontCatalog::Face& face : FontCatalog::shared().installedFaces()) {
        // Our fonts have no widths, so condensed faces cannot be asked for.
        if (face.condensed) continue;
        // The size has no effect on the result, as just the name is kept.
        if (Ref<Font> font = Font::fontWithFamily(face.family, face.weight, face.italic, 12)) names.insert(font->fontName());
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> FontManager::availableFontFamilies() const { return FontCatalog::shared().installedFamilies(); }

// Receivers call back into convertFont while the action is being sent, so both fields are set
// first. They keep their values afterwards.
void FontManager::startAction(FontAction action, unsigned traits) {
    action_ = action;
    traits_ = traits;
    sendAction();
}

void FontManager::addFontTrait(Object* sender) {
    auto trait = static_cast<unsigned>(senderTag(sender));
    // Works as a toggle for a single selected font: if it already has all the requested traits,
    // they are removed. The test against 0 is needed because a tag of 0 would otherwise match
    // every font. A multiple selection always gets the trait added, since its fonts may differ.
    bool has = selectedFont_ && !multiple_ && (traitsOfFont(selectedFont_.get()) & trait) == trait && trait != 0;
    startAction(has ? FontAction::RemoveTrait : FontAction::AddTrait, trait);
}

void FontManager::removeFontTrait(Object* sender) {
    startAction(FontAction::RemoveTrait, static_cast<unsigned>(senderTag(sender)));
}

void FontManager::modifyFont(Object* sender) {
    int tag = senderTag(sender);
    // The tag is the numeric value of a FontAction. One outside this range sends nothing and
    // leaves the previously recorded action in place.
    if (tag < static_cast<int>(FontAction::SizeUp) || tag > static_cast<int>(FontAction::Lighter)) return;
    startAction(static_cast<FontAction>(tag), 0);
}

// Must stay in ascending order, because convertFont searches it by halves.
const std::vector<float>& FontManager::standardSizes() {
    static const std::vector<float> sizes{9, 10, 11, 12, 13, 14, 18, 24, 36, 48, 64, 72, 96, 144, 288};
    return sizes;
}

Ref<Font> FontManager::convertFont(Font* font) {
    if (!font) return nullptr;
    const std::vector<float>& sizes = standardSizes();
    float size = font->pointSize();
    switch (action_) {
    case FontAction::AddTrait: return convertFontToHaveTrait(font, traits_);
    case FontAction::RemoveTrait: return convertFontToNotHaveTrait(font, traits_);
    case FontAction::SizeUp: {
        // Takes the first standard size above the current one: 13 gives 14, 15 gives 18, and 288
        // or more stays unchanged.
        auto next = std::upper_bound(sizes.begin(), sizes.end(), size);
        return next == sizes.end() ? Ref<Font>(font) : font->fontWithSize(*next);
    }
    case FontAction::SizeDown: {
        // Takes the last standard size below the current one: 14 gives 13, 15 gives 14, 300 gives
        // 288, and 9 or less stays unchanged.
        auto next = std::lower_bound(sizes.begin(), sizes.end(), size);
        return next == sizes.begin() ? Ref<Font>(font) : font->fontWithSize(*std::prev(next));
    }
    case FontAction::Heavier: return convertWeight(true, font);
    case FontAction::Lighter: return convertWeight(false, font);
    case FontAction::ViaPanel: return panel_ ? panel_->panelConvertFont(font) : Ref<Font>(font);
    case FontAction::NoFontChange: break;
    }
    return Ref<Font>(font);
}

// Without a panel the selection is just stored, and fontPanel hands it over when it makes one.
void FontManager::setSelectedFont(Font* font, bool isMultiple) {
    selectedFont_ = Ref<Font>(font);
    multiple_ = isMultiple;
    if (panel_) panel_->setPanelFont(font, isMultiple);
}

// Has its own multiple flag, so it does not change the one that goes with the selected font.
void FontManager::setSelectedAttributes(Dictionary* attributes, bool isMultiple) {
    selectedAttributes_ = Ref<Dictionary>(attributes);
    attributesMultiple_ = isMultiple;
}

// Returns false without sending while the manager is disabled; an action recorded beforehand
// remains recorded.
bool FontManager::sendAction() {
    if (!enabled_) return false;
    // A receiver's code may drop the shared reference, for instance through a process reset; this
    // one keeps the manager alive until the call returns.
    Ref<FontManager> keep(this);
    // Without an installed sender the command still travels the responder chain.
    if (!actionSender()) {
        // The panel's own controls take no font change: while it has the
        // keyboard, the window it serves gets the change as if that window
        // had kept the keyboard.
        Application* app = Application::existing();
        Window* served = app ? app->previousKeyWindow() : nullptr;
        // This detour applies just while the panel itself is the key window and the window before
        // it is still visible; otherwise the usual dispatch below is used.
        if (served && panel_ && app->keyWindow() == panel_.get() && served->isVisible()) {
            // A window may end its editing as it loses the keyboard; the
            // view that opened the panel there still takes its changes.
            Responder* first = served->firstResponder();
            Ref<View> opener = panelOpener_.strong();
            // The opener is preferred just when the served window has no first responder besides
            // itself; a view that is still editing there goes first. The opener must also still
            // exist and be in that window.
            if ((!first || first == served) && opener && opener->window() == served &&
                opener->respondsToSelector(actionSelector_)) {
                opener->performSelector(actionSelector_, this);
                return true;
            }
            // Walks up from the first responder and stops at the first object that implements the
            // action. If none does, control falls through to the general dispatch.
            for (Responder* responder = first; responder; responder = responder->nextResponder())
                if (responder->respondsToSelector(actionSelector_)) {
                    responder->performSelector(actionSelector_, this);
                    return true;
                }
        }
        // The qualifier is required, since the member function of the same name hides the free
        // one.
        return ns::sendAction(actionSelector_, nullptr, this);
    }
    // An installed sender replaces all the routing above, and its answer becomes the result.
    return actionSender()(actionSelector_, this);
}

} // namespace ns
