#pragma once
// The one font manager of the process: converts fonts between faces, families
// and sizes, and carries a font command from the menu (add a trait, bigger,
// heavier, ...) to the first responder, which converts its fonts through
// `convertFont`. A subclass installed with setFontManagerFactory before the
// first use is made instead. The manager owns the font panel and keeps it
// showing the selected font.
#include "appkit/Font.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Dictionary.h"

#include <functional>
#include <string>
#include <vector>

namespace ns {

template <class T>
class ClassBuilder;
class FontPanel;
class View;

// Font traits; the menu's trait items carry these as their tags.
inline constexpr unsigned ItalicFontMask = 0x1;
inline constexpr unsigned BoldFontMask = 0x2;
inline constexpr unsigned UnboldFontMask = 0x4;
inline constexpr unsigned FixedPitchFontMask = 0x400;
inline constexpr unsigned UnitalicFontMask = 0x1000000;

// The command in progress; the size and weight items carry 3 to 6 as tags.
enum class FontAction {
    NoFontChange = 0,
    ViaPanel = 1,
    AddTrait = 2,
    SizeUp = 3,
    SizeDown = 4,
    Heavier = 5,
    Lighter = 6,
    RemoveTrait = 7,
};

class NS_EXPORT FontManager : public Object {
    NS_OBJECT(FontManager, Object)
    static void describeClass(ClassBuilder<FontManager>& b);

    FontManager();
    ~FontManager() override;

    static FontManager* sharedFontManager();
    // The class the shared manager is made of; must be FontManager or a
    // subclass (else NSInvalidArgumentException). Has no effect once the
    // shared manager exists.
    static void setFontManagerFactory(Class* cls);
    // How commands reach the responders: the application installs its
    // `sendAction:to:from:` with a nil target here. Answers whether some
    // object received the action.
    using ActionSender = std::function<bool(SEL action, Object* sender)>;
    static void setActionSender(ActionSender sender);

    // The class the font panel is made of; must be FontPanel or a subclass
    // (else NSInvalidArgumentException). Has no effect once the panel exists.
    static void setFontPanelFactory(Class* cls);
    // The panel, made (showing the selected font) when `create` and none exists yet.
    FontPanel* fontPanel(bool create);
    // Shows the panel; a view as sender is remembered as the one that opened it.
    void orderFrontFontPanel(Object* sender);
    // The panel's choice: converts through the panel's panelConvertFont and
    // sends the action. Answers whether some object received it.
    bool modifyFontViaPanel(Object* sender);

    // Conversions answer the font unchanged when there is nothing to change.
    Ref<Font> convertFontToHaveTrait(Font* font, unsigned traits) const;
    Ref<Font> convertFontToNotHaveTrait(Font* font, unsigned traits) const;
    Ref<Font> convertFontToFamily(Font* font, const std::string& family) const;
    Ref<Font> convertFontToSize(Font* font, float size) const;
    // The next heavier (or lighter) face installed in the font's family.
    Ref<Font> convertWeight(bool heavier, Font* font) const;
    unsigned traitsOfFont(Font* font) const;
    // The weight on the 0..15 scale: 5 regular, 9 bold.
    int weightOfFont(Font* font) const;
    Ref<Font> fontWithFamily(const std::string& family, unsigned traits, int weight, float size) const;
    // Names fontWithNameSize accepts, one for each installed face, sorted.
    std::vector<std::string> availableFonts() const;
    std::vector<std::string> availableFontFamilies() const;

    // Menu commands: the sender's tag says the trait or the action. Adding a
    // trait the selected font already has removes it, so one item toggles.
    void addFontTrait(Object* sender);
    void removeFontTrait(Object* sender);
    void modifyFont(Object* sender);
    // Applies the command in progress to a font of the responder.
    virtual Ref<Font> convertFont(Font* font);
    FontAction currentFontAction() const { return action_; }
    unsigned traitsOfCurrentAction() const { return traits_; }

    void setSelectedFont(Font* font, bool isMultiple);
    Font* selectedFont() const { return selectedFont_.get(); }
    bool isMultiple() const { return multiple_; }
    void setSelectedAttributes(Dictionary* attributes, bool isMultiple);
    Dictionary* selectedAttributes() const { return selectedAttributes_.get(); }
    bool attributesAreMultiple() const { return attributesMultiple_; }
    void setEnabled(bool flag) { enabled_ = flag; }
    bool isEnabled() const { return enabled_; }
    SEL action() const { return actionSelector_; }
    void setAction(SEL action) { actionSelector_ = action; }
    // Sends the action to the responders; false when nothing received it.
    // While the font panel itself has the keyboard (a click in its size
    // field), the responders of the window that had the keyboard before it
    // come first; the view that opened the panel there, when that window
    // ended its editing as it lost the keyboard.
    bool sendAction();

    // Point sizes the size commands step through.
    static const std::vector<float>& standardSizes();

private:
    void startAction(FontAction action, unsigned traits);

    FontAction action_ = FontAction::NoFontChange;
    unsigned traits_ = 0;
    Ref<Font> selectedFont_;
    bool multiple_ = false;
    Ref<Dictionary> selectedAttributes_;
    bool attributesMultiple_ = false;
    Ref<FontPanel> panel_;
    // The view that last brought the panel up (orderFrontFontPanel's sender).
    Weak<View> panelOpener_;
    bool enabled_ = true;
    SEL actionSelector_{"changeFont:"};
};

} // namespace ns
