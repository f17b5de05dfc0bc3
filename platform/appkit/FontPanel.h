#pragma once
// The font panel: shows the selected font (or that the selection has
// several) and turns the user's choice of family, face or size into a
// conversion the font manager sends to the first responder as changeFont:.
// The responder converts each of its fonts through the manager's
// convertFont:, which asks the panel (panelConvertFont:), so a face chosen
// over a mixed selection keeps each font's family and size. The one panel is
// the font manager's; a subclass installed with the manager's
// setFontPanelFactory before first use is made instead.
#include "appkit/Panel.h"

#include <optional>
#include <string>

namespace ns {

class Font;

class NS_EXPORT FontPanel : public Panel {
    NS_OBJECT(FontPanel, Panel)
    static void describeClass(ClassBuilder<FontPanel>& b);

    static FontPanel* sharedFontPanel();
    static bool sharedFontPanelExists();

    void setPanelFont(Font* font, bool isMultiple);
    Font* panelFont() const { return panelFont_.get(); }
    bool isMultiple() const { return multiple_; }
    // `font` with the aspects the user has just chosen; the rest of it kept.
    Ref<Font> panelConvertFont(Font* font) const;

    // Shown below the panel's own controls; nil removes it.
    View* accessoryView() const { return accessoryView_.get(); }
    void setAccessoryView(View* view);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool flag) { enabled_ = flag; }

    // The user's choices. Each answers whether a responder took the change;
    // a disabled panel or a choice that names nothing installed changes nothing.
    bool chooseFamily(const std::string& family);
    // Weight on pango's scale (400 regular, 700 bold).
    bool chooseFace(int weight, bool italic);
    bool chooseSize(float size);

protected:
    FontPanel();

private:
    struct Face {
        int weight;
        bool italic;
    };
    bool sendChoice();

    Ref<Font> panelFont_;
    bool multiple_ = false;
    Ref<View> accessoryView_;
    bool enabled_ = true;
    std::optional<std::string> family_;
    std::optional<Face> face_;
    std::optional<float> size_;
};

} // namespace ns
