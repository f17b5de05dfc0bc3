/*
 * Builds a font panel whose accessory button puts the engine's default graphics font into the
 * panel.
 */
#include "QuiveraUI/Support/QVFontPanel.h"
#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "appkit/Button.h"
#include "appkit/Font.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVFontPanel)

using namespace ns;

void QVFontPanel::describeClass(ClassBuilder<QVFontPanel>& b) {
    NS_METHODS(b, setDefaultFont);
}

QVFontPanel::QVFontPanel() {
    button_ = make<Button>(MakeRect(0, 0, 30, 30));
    button_->setBezelStyle(RoundedBezelStyle);
    button_->cell()->setControlSize(ControlSize::Small);
    button_->setFont(Font::systemFontOfSize(Font::smallSystemFontSize()).get());
    button_->setTitle(QVLocalizedString("Select Default Font", "FontPanelExtension", "Select Default Font"));
    setTargetAction(button_.get(), this, NS_ACTION(QVFontPanel::setDefaultFont));
    button_->sizeToFit();
    // The 30 by 30 frame is only a start: the button is fitted to its translated title and then
    // enlarged by 6 each way, so 110 by 20 becomes 116 by 26.
    Size fitted = button_->frame().size;
    button_->setFrameSize(Size{fitted.width + 6.0f, fitted.height + 6.0f});
    setAccessoryView(button_.get());
}

void QVFontPanel::setDefaultFont(Object*) {
    // Asked for at each click, so a default changed since the panel was built is picked up.
    Ref<Font> font = metaclassCast<ZNRGraphic>(ZNRGraphic::classObject())->defaultFont();
    setPanelFont(font.get(), false);
}
