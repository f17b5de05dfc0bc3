#pragma once
// A colour in one of the platform's colour spaces: calibrated or device white,
// calibrated or device RGB (HSB is a way to make and read RGB colours), device
// CMYK, named colours (the system's catalog, resolved to a colour), and
// pattern colours (an image tiled). There is no colour management here:
// calibrated and device colours of equal components look the same, but stay
// distinct colours, as on the platform.
#include "appkit/BitmapImageRep.h"
#include "foundation/runtime/Object.h"
#include "foundation/values/Data.h"
#include "foundation/values/Geometry.h"

#include <array>
#include <memory>
#include <string>

namespace ns {

template <class T>
class ClassBuilder;
class Image;
struct RGBA;

NS_EXPORT_STRINGS(NSCalibratedWhiteColorSpace, NSDeviceWhiteColorSpace, NSDeviceCMYKColorSpace,
                  NSNamedColorSpace, NSPatternColorSpace);
// NSCalibratedRGBColorSpace and NSDeviceRGBColorSpace are BitmapImageRep.h's.

enum ControlTint : int { DefaultControlTint = 0, BlueControlTint = 1, GraphiteControlTint = 6, ClearControlTint = 7 };

class NS_EXPORT Color : public Object {
    NS_OBJECT(Color, Object)
    static void describeClass(ClassBuilder<Color>& b);

    Color() = default;

    static Ref<Color> colorWithCalibratedWhite(double white, double alpha);
    static Ref<Color> colorWithDeviceWhite(double white, double alpha);
    static Ref<Color> colorWithCalibratedRed(double red, double green, double blue, double alpha);
    static Ref<Color> colorWithDeviceRed(double red, double green, double blue, double alpha);
    static Ref<Color> colorWithCalibratedHue(double hue, double saturation, double brightness, double alpha);
    static Ref<Color> colorWithDeviceHue(double hue, double saturation, double brightness, double alpha);
    static Ref<Color> colorWithDeviceCyan(double cyan, double magenta, double yellow, double black, double alpha);
    static Ref<Color> colorWithPatternImage(Image* image);
    // A colour of the "System" catalog by its name ("controlColor"); nil for
    // other catalogs and unknown names.
    static Ref<Color> colorWithCatalogName(const std::string& catalog, const std::string& name);

    // Named colours (calibrated white or RGB).
    static Ref<Color> blackColor();
    static Ref<Color> whiteColor();
    static Ref<Color> clearColor();
    static Ref<Color> grayColor();
    static Ref<Color> lightGrayColor();
    static Ref<Color> darkGrayColor();
    static Ref<Color> redColor();
    static Ref<Color> greenColor();
    static Ref<Color> blueColor();
    static Ref<Color> yellowColor();
    static Ref<Color> cyanColor();
    static Ref<Color> magentaColor();
    static Ref<Color> orangeColor();
    static Ref<Color> purpleColor();
    static Ref<Color> brownColor();
    // System colours (named colours of the "System" catalog).
    static Ref<Color> controlColor();
    static Ref<Color> controlBackgroundColor();
    static Ref<Color> controlTextColor();
    static Ref<Color> disabledControlTextColor();
    static Ref<Color> controlShadowColor();
    static Ref<Color> controlDarkShadowColor();
    static Ref<Color> controlHighlightColor();
    static Ref<Color> controlLightHighlightColor();
    static Ref<Color> selectedControlColor();
    static Ref<Color> selectedControlTextColor();
    static Ref<Color> windowBackgroundColor();
    static Ref<Color> windowFrameColor();
    static Ref<Color> gridColor();
    static Ref<Color> keyboardFocusIndicatorColor();
    static Ref<Color> textColor();
    static Ref<Color> textBackgroundColor();
    static Ref<Color> selectedTextColor();
    static Ref<Color> selectedTextBackgroundColor();
    static Ref<Color> highlightColor();
    static Ref<Color> shadowColor();
    static Ref<Color> headerColor();
    static Ref<Color> headerTextColor();
    static Ref<Color> alternateSelectedControlColor();
    static Ref<Color> selectedMenuItemColor();
    static Ref<Color> colorForControlTint(ControlTint tint);
    static ControlTint currentControlTint();
    // Whether colour wells and panels leave alpha out (they do not, by default).
    static bool ignoresAlpha();
    static void setIgnoresAlpha(bool flag);

    const std::string& colorSpaceName() const;
    // Components; each raises NSInvalidArgumentException for a colour of
    // another space (convert with colorUsingColorSpaceName first).
    double whiteComponent() const;
    double redComponent() const;
    double greenComponent() const;
    double blueComponent() const;
    double hueComponent() const;
    double saturationComponent() const;
    double brightnessComponent() const;
    double cyanComponent() const;
    double magentaComponent() const;
    double yellowComponent() const;
    double blackComponent() const;
    double alphaComponent() const;
    const std::string& catalogNameComponent() const;
    const std::string& colorNameComponent() const;
    Image* patternImage() const;

    Ref<Color> colorWithAlphaComponent(double alpha) const;
    // The colour in another space; the receiver itself when it is in that space
    // already; nil for pattern colours and unknown spaces.
    Ref<Color> colorUsingColorSpaceName(const std::string& space) const;
    // The mix of both in calibrated RGB (0 gives the receiver); nil when either
    // cannot be converted.
    Ref<Color> blendedColorWithFraction(double fraction, const Color* other) const;

    // The colour as red, green, blue, alpha; a pattern, having no one colour,
    // answers mid grey.
    RGBA rgba() const;
    // Whether the colour is an image tiled, which draws as a pattern rather
    // than as its rgba.
    bool isPatternColor() const { return space_ == Space::Pattern; }

    // Make this the fill and stroke colour (set), or one of them, of the current context.
    void set() const;
    void setFill() const;
    void setStroke() const;
    // Fills the rectangle with the colour; a translucent colour is shown over
    // a white and black split, so that its transparency can be seen.
    void drawSwatchInRect(Rect rect) const;

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    // "NSCalibratedRGBColorSpace 1 0 0 1", "NSNamedColorSpace System controlColor".
    std::string description() const override;
    Ref<Object> copy() const override { return Ref<Object>(const_cast<Color*>(this)); }

    NS_CODING_SUPPORTED

    // The colour in the pasteboard's form (a keyed archive), and back. The
    // exchange layer puts these bytes under the colour type.
    Ref<Data> pasteboardData() const;
    // Nil for bytes that hold no colour.
    static Ref<Color> colorFromPasteboardData(const Data* data);

private:
    void setOnContext(bool fill) const;
    // A named colour read from an archive: its catalog and name must be texts.
    void takeNamed(Object* catalog, Object* name, Object* resolved);
    enum class Space { CalibratedWhite, DeviceWhite, CalibratedRGB, DeviceRGB, DeviceCMYK, Named, Pattern };
    static Ref<Color> make(Space space, std::array<double, 5> components);
    static Ref<Color> systemColor(const char* name);
    const Color& requireSpace(const char* component, bool rgb, bool white, bool cmyk) const;
    Ref<Color> convertedTo(Space space) const;
    // Red, green and blue of a colour in any space but a pattern or a name.
    std::array<double, 3> rgbComponents() const;

    Space space_ = Space::CalibratedWhite;
    // white, alpha | red, green, blue, alpha | cyan, magenta, yellow, black, alpha
    std::array<double, 5> c_{0, 1, 0, 0, 0};
    // What only named and pattern colours hold, made for them alone: most
    // colours are their components, and a document holds many.
    struct Special {
        std::string catalog;
        std::string name;
        Ref<Color> resolved;
        Ref<Image> pattern;
    };
    Special& special();
    // A named or pattern colour's; an empty one for the others.
    const Special& special() const;
    std::unique_ptr<Special> special_;
};

} // namespace ns
