#pragma once
// The font panel: shows the selected font (or that the selection has
// several) and turns the user's choice of family, face or size into a
// conversion the font manager sends to the first responder as changeFont:.
// The responder converts each of its fonts through the manager's
// convertFont:, which asks the panel (panelConvertFont:), so a face chosen
// over a mixed selection keeps each font's family and size. The one panel is
// the font manager's; a subclass installed with the manager's
// setFontPanelFactory before first use is made instead. A person chooses in
// three lists (families, faces, sizes) or types a size; a preview shows the
// panel's font in itself.
#include "appkit/Panel.h"

#include <optional>
#include <string>
#include <vector>

namespace ns {

class Font;
class ListView;
class TextField;

class NS_EXPORT FontPanel : public Panel {
    NS_OBJECT(FontPanel, Panel)
    static void describeClass(ClassBuilder<FontPanel>& b);

    ~FontPanel() override;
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

    // The controls and their actions.
    ListView* familyList() const { return familyList_.get(); }
    ListView* faceList() const { return faceList_.get(); }
    ListView* sizeList() const { return sizeList_.get(); }
    TextField* sizeField() const { return sizeField_.get(); }
    TextField* preview() const { return preview_.get(); }
    void familyClicked(Object* sender);
    void faceClicked(Object* sender);
    void sizeClicked(Object* sender);
    void sizeTyped(Object* sender);

protected:
    FontPanel();

private:
    struct Face {
        int weight;
        bool italic;
    };
    bool sendChoice();
    void buildControls();
    // The face list shows the installed faces of `family` (none for a family not installed).
    void showFacesOfFamily(const std::string& family);
    // The lists, the size field and the preview show the panel's font.
    void syncControls();

    Ref<View> controls_;
    Ref<ListView> familyList_;
    Ref<ListView> faceList_;
    Ref<ListView> sizeList_;
    Ref<TextField> sizeField_;
    Ref<TextField> preview_;

    Ref<Font> panelFont_;
    bool multiple_ = false;
    Ref<View> accessoryView_;
    bool enabled_ = true;
    struct ShownFace {
        std::string name;
        int weight;
        bool italic;
    };
    std::vector<ShownFace> shownFaces_;
    std::string shownFacesFamily_;
    std::optional<std::string> family_;
    std::optional<Face> face_;
    std::optional<float> size_;
};

} // namespace ns
