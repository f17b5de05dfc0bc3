/*
 * Makes a new colour from a given hue and another colour's saturation, brightness and alpha, and
 * registers the function as a method of the colour class.
 */
#include "QuiveraUI/styles/blend-editor/Color+SetHueComponent.h"

#include "appkit/BitmapImageRep.h"
#include "foundation/runtime/Category.h"

using namespace ns;

Ref<Color> QVColorWithHueComponent(const Color* color, float hue) {
    if (!color) return nullptr;
    Ref<Color> rgb = color->colorUsingColorSpaceName(NSCalibratedRGBColorSpace);
    // The cast is needed because Ref holds a non-const pointer.
    if (!rgb) return Ref<Color>(const_cast<Color*>(color));
    return Color::colorWithCalibratedHue(hue, rgb->saturationComponent(), rgb->brightnessComponent(),
                                         rgb->alphaComponent());
}

NS_DEFINE_CATEGORY(QVRegisterColorSetHueComponent) {
    Category<Color>().method("colorWithHueComponent:", &QVColorWithHueComponent);
}
