#include "QuiveraUI/Support/ColorPanel+SetPanelColor.h"

#include "appkit/Color.h"
#include "appkit/ColorPanel.h"
#include "foundation/runtime/Category.h"

using namespace ns;

namespace {
namespace setPanelColorState {

int updatingColorPanel = 0;

} // namespace setPanelColorState
} // namespace

void QVColorPanelSetPanelColor(ColorPanel* panel, Color* colour) {
    using namespace setPanelColorState;
    ++updatingColorPanel;
    // Back to 0 however setColor: ends: a receiver that raises must not
    // leave every later pick ignored.
    struct Done {
        ~Done() { --updatingColorPanel; }
    } done;
    panel->setColor(colour);
}

bool QVColorPanelIsSettingPanelColor(const ColorPanel*) {
    using namespace setPanelColorState;
    return updatingColorPanel != 0;
}

NS_DEFINE_CATEGORY(QVRegisterColorPanelSetPanelColor) {
    Category<ColorPanel>()
        .method("setPanelColor:", &QVColorPanelSetPanelColor)
        .method("isSettingPanelColor", &QVColorPanelIsSettingPanelColor);
}
