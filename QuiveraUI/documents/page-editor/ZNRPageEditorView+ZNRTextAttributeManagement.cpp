/*
 * Reads fonts, text attributes and colours out of the selected graphics and shows them in the
 * shared font manager and colour panel. Both updates fill a set by sending each selected graphic a
 * gathering selector, then judge from the set's size whether the selection agrees. The colour
 * update takes its selector from the same mode table that directs colour picks, so display and
 * change stay matched.
 */
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView+ZNRTextAttributeManagement.h"

#include "QuiveraUI/Support/ColorPanel+SetPanelColor.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView+TextManagementActions.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QVKApplication/controls/KLTMultipleColorWell.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include "appkit/Color.h"
#include "appkit/ColorPanel.h"
#include "appkit/Font.h"
#include "appkit/FontManager.h"
#include "foundation/runtime/Category.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/values/Set.h"

using namespace ns;

namespace {
namespace textAttributeManagement {

// Graphics that do not answer the selector are passed over. Equal values collapse in the set, so
// one entry means that the graphics agree and none that there was nothing to gather.
Ref<MutableSet> gatherFromSelection(ZNRPageEditorView* view, SEL gatherer) {
    auto set = make<MutableSet>();
    for (const auto& graphic : view->selectedGraphics())
        if (graphic->respondsToSelector(gatherer)) graphic->performSelector(gatherer, set.get());
    return set;
}

// The gathered attribute dictionaries as one: an attribute the graphics
// disagree on keeps the first value and marks the whole as multiple.
Ref<MutableDictionary> mergedTextAttributes(const Set* gathered) {
    auto merged = make<MutableDictionary>();
    bool multiple = false;
    for (const auto& object : *gathered) {
        auto* attributes = dynamicCast<Dictionary>(object.get());
        if (!attributes) continue;
        for (const auto& [key, value] : *attributes) {
            // An attribute missing from some of the dictionaries is no disagreement; two unequal
            // values for the same key are.
            Object* known = merged->objectForKey(key.get());
            if (!known)
                merged->setObjectForKey(value.get(), key.get());
            else if (!known->isEqual(value.get()))
                multiple = true;
        }
    }
    // The mark travels inside the dictionary under its own key, and
    // ZNRPageEditorViewUpdateFontManager reads it back from there.
    if (multiple) merged->setObjectForKey(Number::yes(), KLTIsMultipleTextAttributeName);
    return merged;
}

} // namespace textAttributeManagement
} // namespace

void ZNRPageEditorViewUpdateFontManager(ZNRPageEditorView* view) {
    using namespace textAttributeManagement;
    FontManager* manager = FontManager::sharedFontManager();
    // With nothing selected the font manager keeps the font it last showed.
    if (view->selectedGraphics().empty()) {
        manager->setEnabled(true);
        return;
    }
    Ref<MutableSet> fonts = gatherFromSelection(view, "gatherFontsInto:");
    auto* font = fonts->count() ? dynamicCast<Font>(fonts->items().front().get()) : nullptr;
    if (font)
        manager->setSelectedFont(font, fonts->count() > 1);
    else
        manager->setSelectedFont(Font::systemFontOfSize(0).get(), true);
    Ref<MutableDictionary> attributes = mergedTextAttributes(gatherFromSelection(view, "gatherTextAttributesInto:").get());
    if (attributes->count())
        manager->setSelectedAttributes(attributes.get(), attributes->objectForKey(KLTIsMultipleTextAttributeName));
    else
        manager->setSelectedAttributes(make<MutableDictionary>().get(), true);
    // Values are set for a locked layer too, so its fonts can be seen though the manager is
    // disabled.
    manager->setEnabled(ZNRPageEditorViewLayerIsUnlocked(view));
}

void ZNRPageEditorViewUpdateColourManager(ZNRPageEditorView* view) {
    using namespace textAttributeManagement;
    int mode = ZNRPageEditorViewChangeColorChanges(view);
    // Existence is asked first, so that a window update does not create the panel.
    if (KLTMultipleColorWell::numberOfActiveColorWells() != 0 || !ColorPanel::sharedColorPanelExists()) return;
    ColorPanel* panel = ColorPanel::sharedColorPanel();
    if (!panel->isVisible() || view->selectedGraphics().empty()) return;
    const char* gatherer = ZNRChangeColorModeGatherer(mode, "updateColourManager");
    if (!gatherer) return;
    Ref<MutableSet> colours = gatherFromSelection(view, gatherer);
    // No colour, or several, cannot be shown as one, so the panel keeps its present colour.
    if (colours->count() != 1) return;
    // This setter lets ZNRPageEditorViewChangeColor recognise the change as the program's own; set
    // otherwise, showing a colour could recolour the selection.
    if (auto* colour = dynamicCast<Color>(colours->items().front().get())) QVColorPanelSetPanelColor(panel, colour);
}

NS_DEFINE_CATEGORY(ZNRRegisterPageEditorViewTextAttributeManagement) {
    Category<ZNRPageEditorView>()
        .method("updateFontManager", &ZNRPageEditorViewUpdateFontManager)
        .method("updateColourManager", &ZNRPageEditorViewUpdateColourManager);
}
