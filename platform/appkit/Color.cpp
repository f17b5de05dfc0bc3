/*
 * Holds a colour as a space tag plus up to five components or, for named and pattern colours, as
 * data in a separately allocated Special. Factories clamp the components they are given, and
 * readers check the space first, since the meaning of each slot in c_ depends on it. Conversions
 * pass through plain RGB, and a named colour hands its alpha, conversions and drawing to the
 * colour it resolved to. Drawing needs a current graphics context and gives it either RGBA values
 * or a tiled image. Archives carry a space code with the components or names, and the pasteboard
 * form is a keyed archive.
 */
#include "appkit/Color.h"

#include "appkit/BitmapImageRep.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "foundation/archives/Coder.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>

namespace ns {

NS_DEFINE_CLASS_NAMED(Color, "NSColor")

NS_DEFINE_STRINGS(NSCalibratedWhiteColorSpace, NSDeviceWhiteColorSpace, NSDeviceCMYKColorSpace,
                  NSNamedColorSpace, NSPatternColorSpace);

namespace {

// The archives' colour space codes.
enum ArchivedSpace : int {
    // These values are written into archives, so renumbering them would make existing archives
    // read as other spaces. initWithCoder also compares them as ranges (up to 2 is RGB, 3 and 4
    // are grey, 5 is CMYK), so their order matters too.
    ArchivedCalibratedRGB = 1,
    ArchivedDeviceRGB = 2,
    ArchivedCalibratedWhite = 3,
    ArchivedDeviceWhite = 4,
    ArchivedDeviceCMYK = 5,
    ArchivedNamed = 6,
};

// The system catalog: the look of a plain, light desktop. Each entry is a
// calibrated white (g >= 0) or RGB colour.
struct SystemEntry {
    const char* name;
    double r, g, b, a;
    // Chooses how the entry is read: when true, r alone is the grey level and g and b are ignored;
    // when false, all three are used.
    bool white;
};
// Searched from the top by exact name. The factories below name these entries as strings, so
// renaming one here without its factory makes that factory return nil.
constexpr SystemEntry systemCatalog[] = {
    {"controlColor", 0.91, 0.91, 0.91, 1, true},
    {"controlBackgroundColor", 1, 1, 1, 1, true},
    {"controlTextColor", 0, 0, 0, 1, true},
    {"disabledControlTextColor", 0.5, 0.5, 0.5, 1, true},
    {"controlShadowColor", 0.5, 0.5, 0.5, 1, true},
    {"controlDarkShadowColor", 0.25, 0.25, 0.25, 1, true},
    {"controlHighlightColor", 0.95, 0.95, 0.95, 1, true},
    {"controlLightHighlightColor", 1, 1, 1, 1, true},
    {"selectedControlColor", 0.71, 0.835, 1.0, 1, false},
    {"selectedControlTextColor", 0, 0, 0, 1, true},
    {"windowBackgroundColor", 0.91, 0.91, 0.91, 1, true},
    {"windowFrameColor", 0.67, 0.67, 0.67, 1, true},
    {"gridColor", 0.8, 0.8, 0.8, 1, true},
    {"keyboardFocusIndicatorColor", 0.498, 0.674, 0.909, 1, false},
    {"textColor", 0, 0, 0, 1, true},
    {"textBackgroundColor", 1, 1, 1, 1, true},
    {"selectedTextColor", 0, 0, 0, 1, true},
    {"selectedTextBackgroundColor", 0.71, 0.835, 1.0, 1, false},
    {"highlightColor", 1, 1, 1, 1, true},
    {"shadowColor", 0, 0, 0, 1, true},
    {"headerColor", 1, 1, 1, 1, true},
    {"headerTextColor", 0, 0, 0, 1, true},
    {"alternateSelectedControlColor", 0.22, 0.46, 0.84, 1, false},
    {"selectedMenuItemColor", 0.22, 0.46, 0.84, 1, false},
    {"blueControlTintColor", 0.22, 0.46, 0.84, 1, false},
    {"graphiteControlTintColor", 0.5, 0.55, 0.6, 1, false},
    {"clearControlTintColor", 0.8, 0.8, 0.8, 1, true},
};

bool ignoresAlphaFlag = false;

// Shortest decimal text that reads back to the same double.
std::string decimalText(double value) {
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // 32 always suffice. to_chars also ignores the locale, which keeps a decimal comma out of the
    // archives.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

// The numbers of an archive's component text ("1 0.5 0", possibly NUL-ended).
std::vector<double> parseComponents(const std::vector<std::uint8_t>& bytes) {
    std::vector<double> values;
    const char* p = reinterpret_cast<const char*>(bytes.data());
    const char* end = p + bytes.size();
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\0')) ++p;
        // Reached after trailing blanks or the closing NUL. Without this test from_chars would get
        // an empty range and report an error, and well-formed text would raise as damaged.
        if (p == end) break;
        double v = 0;
        // The parse is bounded by end, so the bytes need no terminator. It stops at the first
        // character that is not part of the number, and the next round skips the separator.
        auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc()) raise(NSInvalidArgumentException, "NSColor: damaged component text in archive");
        values.push_back(v);
        p = next;
    }
    return values;
}

// Joins the values with single spaces, then alpha if asked for, then a NUL. For {1, 0.5, 0} with
// alpha 0.25 the text is "1 0.5 0 0.25"; parseComponents reads the same four doubles back.
std::vector<std::uint8_t> componentBytes(std::initializer_list<double> values, bool withAlpha, double alpha) {
    std::string text;
    for (double v : values) text += (text.empty() ? "" : " ") + decimalText(v);
    if (withAlpha) text += " " + decimalText(alpha);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // The NUL is part of the archived bytes; parseComponents skips it as it does a blank.
    bytes.push_back(0);
    return bytes;
}

// Forces a component into 0 to 1. NaN and both infinities become 0, so positive infinity gives 0
// and not 1. The finite test is needed because clamp would pass NaN through.
double unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// Splits the hue circle into six sectors; in each, one primary is at v, one at p, and the third
// moves between them along q (falling) or t (rising). For h 0.25, s 1, v 1: scaled is 1.5, so the
// sector is 1 and f is 0.5, which gives p 0 and q 0.5 and the result (0.5, 1, 0).
void hsbToRGB(double h, double s, double v, double& r, double& g, double& b) {
    // Drops the whole turns, so hue 1 is the same red as hue 0 and the sector starts from a value
    // below 6.
    h = h - std::floor(h);
    double scaled = h * 6;
    int sector = static_cast<int>(scaled) % 6;
    double f = scaled - std::floor(scaled);
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
}

} // namespace

void Color::describeClass(ClassBuilder<Color>& b) {
    // The two-argument methods are registered with both selector labels spelled out; the others go
    // through the macros by member name. A member added to the class is not registered until it is
    // listed here.
    b.classMethod("colorWithCalibratedWhite:alpha:", &Color::colorWithCalibratedWhite)
        .classMethod("colorWithDeviceWhite:alpha:", &Color::colorWithDeviceWhite)
        NS_MEMBERS(blackColor, whiteColor, clearColor, grayColor, lightGrayColor, darkGrayColor, redColor,
                   greenColor, blueColor, yellowColor, cyanColor, magentaColor, orangeColor, purpleColor,
                   brownColor, controlColor, controlBackgroundColor, controlTextColor,
                   disabledControlTextColor, controlShadowColor, controlDarkShadowColor,
                   controlHighlightColor, controlLightHighlightColor, selectedControlColor,
                   selectedControlTextColor, windowBackgroundColor, windowFrameColor, gridColor,
                   keyboardFocusIndicatorColor, textColor, textBackgroundColor, selectedTextColor,
                   selectedTextBackgroundColor, highlightColor, shadowColor, headerColor, headerTextColor,
                   alternateSelectedControlColor, selectedMenuItemColor, colorForControlTint,
                   currentControlTint, ignoresAlpha, setIgnoresAlpha)
        NS_MEMBERS(colorWithAlphaComponent, colorUsingColorSpaceName)
        .method("blendedColorWithFraction:ofColor:", &Color::blendedColorWithFraction)
        NS_MEMBERS(set, setFill, setStroke, drawSwatchInRect)
        NS_PROPERTIES((colorSpaceName), (whiteComponent), (redComponent), (greenComponent), (blueComponent),
                      (hueComponent), (saturationComponent), (brightnessComponent), (alphaComponent),
                      (catalogNameComponent), (colorNameComponent));
}

// Stores the components as given, so callers clamp first. The slots are {white, alpha} for the
// grey spaces, {red, green, blue, alpha} for RGB and {cyan, magenta, yellow, black, alpha} for
// CMYK; slots left out of the braces are 0. Named and pattern colours do not come through here,
// because they need a Special.
Ref<Color> Color::make(Space space, std::array<double, 5> components) {
    auto color = ns::make<Color>();
    color->space_ = space;
    color->c_ = components;
    return color;
}

// Alpha sits in slot 1 for grey, not slot 3 as for RGB, so code that reads alpha must go through
// alphaComponent.
Ref<Color> Color::colorWithCalibratedWhite(double w, double a) { return make(Space::CalibratedWhite, {unit(w), unit(a)}); }
Ref<Color> Color::colorWithDeviceWhite(double w, double a) { return make(Space::DeviceWhite, {unit(w), unit(a)}); }
Ref<Color> Color::colorWithCalibratedRed(double r, double g, double b, double a) {
    return make(Space::CalibratedRGB, {unit(r), unit(g), unit(b), unit(a)});
}
Ref<Color> Color::colorWithDeviceRed(double r, double g, double b, double a) {
    return make(Space::DeviceRGB, {unit(r), unit(g), unit(b), unit(a)});
}
// The colour is stored as RGB and the hue itself is not kept: with saturation 0, any hue reads
// back as 0 from hueComponent. The hue is clamped before it is wrapped, so 1.25 becomes 1 and then
// red, not the hue 0.25.
Ref<Color> Color::colorWithCalibratedHue(double h, double s, double v, double a) {
    double r, g, b;
    hsbToRGB(unit(h), unit(s), unit(v), r, g, b);
    return colorWithCalibratedRed(r, g, b, a);
}
Ref<Color> Color::colorWithDeviceHue(double h, double s, double v, double a) {
    double r, g, b;
    hsbToRGB(unit(h), unit(s), unit(v), r, g, b);
    return colorWithDeviceRed(r, g, b, a);
}
Ref<Color> Color::colorWithDeviceCyan(double c, double m, double y, double k, double a) {
    return make(Space::DeviceCMYK, {unit(c), unit(m), unit(y), unit(k), unit(a)});
}

// Nil without an image. The colour holds a reference to the image, and isEqual compares that image
// by identity.
Ref<Color> Color::colorWithPatternImage(Image* image) {
    if (!image) return nullptr;
    auto color = ns::make<Color>();
    color->space_ = Space::Pattern;
    color->special().pattern = Ref<Image>(image);
    return color;
}

// Only the "System" catalog is known; another catalog, or a name missing from the table, gives
// nil. initWithCoder relies on that nil to keep the archived look of foreign named colours.
Ref<Color> Color::colorWithCatalogName(const std::string& catalog, const std::string& name) {
    if (catalog != "System") return nullptr;
    for (const SystemEntry& e : systemCatalog) {
        if (name != e.name) continue;
        auto color = ns::make<Color>();
        color->space_ = Space::Named;
        color->special().catalog = catalog;
        color->special().name = name;
        color->special().resolved = e.white ? colorWithCalibratedWhite(e.r, e.a) : colorWithCalibratedRed(e.r, e.g, e.b, e.a);
        return color;
    }
    return nullptr;
}

// Shorthand for the factories below, whose names must match the table exactly, including case.
Ref<Color> Color::systemColor(const char* name) { return colorWithCatalogName("System", name); }

Ref<Color> Color::blackColor() { return colorWithCalibratedWhite(0, 1); }
Ref<Color> Color::whiteColor() { return colorWithCalibratedWhite(1, 1); }
Ref<Color> Color::clearColor() { return colorWithCalibratedWhite(0, 0); }
Ref<Color> Color::grayColor() { return colorWithCalibratedWhite(0.5, 1); }
Ref<Color> Color::lightGrayColor() { return colorWithCalibratedWhite(2.0 / 3.0, 1); }
Ref<Color> Color::darkGrayColor() { return colorWithCalibratedWhite(1.0 / 3.0, 1); }
Ref<Color> Color::redColor() { return colorWithCalibratedRed(1, 0, 0, 1); }
Ref<Color> Color::greenColor() { return colorWithCalibratedRed(0, 1, 0, 1); }
Ref<Color> Color::blueColor() { return colorWithCalibratedRed(0, 0, 1, 1); }
Ref<Color> Color::yellowColor() { return colorWithCalibratedRed(1, 1, 0, 1); }
Ref<Color> Color::cyanColor() { return colorWithCalibratedRed(0, 1, 1, 1); }
Ref<Color> Color::magentaColor() { return colorWithCalibratedRed(1, 0, 1, 1); }
Ref<Color> Color::orangeColor() { return colorWithCalibratedRed(1, 0.5, 0, 1); }
Ref<Color> Color::purpleColor() { return colorWithCalibratedRed(0.5, 0, 0.5, 1); }
Ref<Color> Color::brownColor() { return colorWithCalibratedRed(0.6, 0.4, 0.2, 1); }
Ref<Color> Color::controlColor() { return systemColor("controlColor"); }
Ref<Color> Color::controlBackgroundColor() { return systemColor("controlBackgroundColor"); }
Ref<Color> Color::controlTextColor() { return systemColor("controlTextColor"); }
Ref<Color> Color::disabledControlTextColor() { return systemColor("disabledControlTextColor"); }
Ref<Color> Color::controlShadowColor() { return systemColor("controlShadowColor"); }
Ref<Color> Color::controlDarkShadowColor() { return systemColor("controlDarkShadowColor"); }
Ref<Color> Color::controlHighlightColor() { return systemColor("controlHighlightColor"); }
Ref<Color> Color::controlLightHighlightColor() { return systemColor("controlLightHighlightColor"); }
Ref<Color> Color::selectedControlColor() { return systemColor("selectedControlColor"); }
Ref<Color> Color::selectedControlTextColor() { return systemColor("selectedControlTextColor"); }
Ref<Color> Color::windowBackgroundColor() { return systemColor("windowBackgroundColor"); }
Ref<Color> Color::windowFrameColor() { return systemColor("windowFrameColor"); }
Ref<Color> Color::gridColor() { return systemColor("gridColor"); }
Ref<Color> Color::keyboardFocusIndicatorColor() { return systemColor("keyboardFocusIndicatorColor"); }
Ref<Color> Color::textColor() { return systemColor("textColor"); }
Ref<Color> Color::textBackgroundColor() { return systemColor("textBackgroundColor"); }
Ref<Color> Color::selectedTextColor() { return systemColor("selectedTextColor"); }
Ref<Color> Color::selectedTextBackgroundColor() { return systemColor("selectedTextBackgroundColor"); }
Ref<Color> Color::highlightColor() { return systemColor("highlightColor"); }
Ref<Color> Color::shadowColor() { return systemColor("shadowColor"); }
Ref<Color> Color::headerColor() { return systemColor("headerColor"); }
Ref<Color> Color::headerTextColor() { return systemColor("headerTextColor"); }
Ref<Color> Color::alternateSelectedControlColor() { return systemColor("alternateSelectedControlColor"); }
Ref<Color> Color::selectedMenuItemColor() { return systemColor("selectedMenuItemColor"); }

// The default tint looks like the blue one, and a value outside the enumeration also ends up blue.
Ref<Color> Color::colorForControlTint(ControlTint tint) {
    switch (tint) {
    case GraphiteControlTint: return systemColor("graphiteControlTintColor");
    case ClearControlTint: return systemColor("clearControlTintColor");
    case DefaultControlTint:
    case BlueControlTint: break;
    }
    return systemColor("blueControlTintColor");
}

ControlTint Color::currentControlTint() { return BlueControlTint; }
bool Color::ignoresAlpha() { return ignoresAlphaFlag; }
void Color::setIgnoresAlpha(bool flag) { ignoresAlphaFlag = flag; }

const std::string& Color::colorSpaceName() const {
    // Indexed by the numeric value of the space, so this order must follow the Space enumeration:
    // a space inserted there needs its name at the same position here.
    static const std::string names[] = {NSCalibratedWhiteColorSpace, NSDeviceWhiteColorSpace, NSCalibratedRGBColorSpace,
                                        NSDeviceRGBColorSpace,       NSDeviceCMYKColorSpace,  NSNamedColorSpace,
                                        NSPatternColorSpace};
    return names[static_cast<int>(space_)];
}

// Guards the component readers: raises unless the colour's own space is in one of the families
// whose flag is set. Named colours fail it whatever they resolve to, so callers must convert them
// first, for example with colorUsingColorSpaceName.
const Color& Color::requireSpace(const char* component, bool rgb, bool white, bool cmyk) const {
    bool ok = (rgb && (space_ == Space::CalibratedRGB || space_ == Space::DeviceRGB)) ||
              (white && (space_ == Space::CalibratedWhite || space_ == Space::DeviceWhite)) ||
              (cmyk && space_ == Space::DeviceCMYK);
    if (!ok)
        raise(NSInvalidArgumentException, "NSColor %s: not valid for a colour in %s; convert it first", component,
              colorSpaceName());
    // Returning the colour lets a reader check the space and pick its slot in one expression.
    return *this;
}

double Color::whiteComponent() const { return requireSpace("whiteComponent", false, true, false).c_[0]; }
double Color::redComponent() const { return requireSpace("redComponent", true, false, false).c_[0]; }
double Color::greenComponent() const { return requireSpace("greenComponent", true, false, false).c_[1]; }
double Color::blueComponent() const { return requireSpace("blueComponent", true, false, false).c_[2]; }
double Color::cyanComponent() const { return requireSpace("cyanComponent", false, false, true).c_[0]; }
double Color::magentaComponent() const { return requireSpace("magentaComponent", false, false, true).c_[1]; }
double Color::yellowComponent() const { return requireSpace("yellowComponent", false, false, true).c_[2]; }
double Color::blackComponent() const { return requireSpace("blackComponent", false, false, true).c_[3]; }

// Brightness is the largest of the three primaries, so (0.2, 0.6, 0.4) has brightness 0.6.
double Color::brightnessComponent() const {
    requireSpace("brightnessComponent", true, false, false);
    return std::max({c_[0], c_[1], c_[2]});
}

double Color::saturationComponent() const {
    requireSpace("saturationComponent", true, false, false);
    double max = std::max({c_[0], c_[1], c_[2]}), min = std::min({c_[0], c_[1], c_[2]});
    // Black has no largest primary to divide by and counts as unsaturated. For (1, 0.5, 0.5) the
    // result is (1 - 0.5) / 1 = 0.5.
    return max == 0 ? 0 : (max - min) / max;
}

double Color::hueComponent() const {
    requireSpace("hueComponent", true, false, false);
    double r = c_[0], g = c_[1], b = c_[2];
    double max = std::max({r, g, b}), min = std::min({r, g, b}), delta = max - min;
    // Greys have no hue; 0 is returned, which also avoids dividing by a zero delta.
    if (delta == 0) return 0;
    double h;
    // The largest primary picks the third of the circle, and the difference of the other two gives
    // the offset within it. For orange (1, 0.5, 0) h is 0.5, and dividing by 6 gives about 0.083.
    if (max == r) h = (g - b) / delta;
    else if (max == g) h = 2 + (b - r) / delta;
    else h = 4 + (r - g) / delta;
    h /= 6;
    // Reds that lean to blue come out negative and are moved up one turn: (1, 0, 0.5) gives -0.5 /
    // 6, about -0.083, which becomes about 0.917.
    return h < 0 ? h + 1 : h;
}

// Works in every space, unlike the other component readers, because each space keeps alpha in its
// own slot or has a rule for it.
double Color::alphaComponent() const {
    switch (space_) {
    case Space::CalibratedWhite:
    case Space::DeviceWhite: return c_[1];
    case Space::CalibratedRGB:
    case Space::DeviceRGB: return c_[3];
    case Space::DeviceCMYK: return c_[4];
    case Space::Named: return special().resolved->alphaComponent();
    case Space::Pattern: break;
    }
    // Pattern colours report full opacity here whatever their image holds.
    return 1;
}

// The writing form allocates the Special on first use, so plain component colours never carry one.
Color::Special& Color::special() {
    if (!special_) special_ = std::make_unique<Special>();
    return *special_;
}

// The reading form never allocates. Without a Special it returns a shared empty one, whose names
// are empty and whose resolved colour and pattern are nil.
const Color::Special& Color::special() const {
    static const Special none;
    return special_ ? *special_ : none;
}

const std::string& Color::catalogNameComponent() const {
    if (space_ != Space::Named) raise(NSInvalidArgumentException, "NSColor catalogNameComponent: not a named colour");
    return special().catalog;
}

const std::string& Color::colorNameComponent() const {
    if (space_ != Space::Named) raise(NSInvalidArgumentException, "NSColor colorNameComponent: not a named colour");
    return special().name;
}

Image* Color::patternImage() const {
    if (space_ != Space::Pattern) raise(NSInvalidArgumentException, "NSColor patternImage: not a pattern colour");
    return special().pattern.get();
}

// Keeps the space and colour components and replaces only alpha, clamped to 0 to 1.
Ref<Color> Color::colorWithAlphaComponent(double alpha) const {
    switch (space_) {
    case Space::CalibratedWhite:
    case Space::DeviceWhite: return make(space_, {c_[0], unit(alpha)});
    case Space::CalibratedRGB:
    case Space::DeviceRGB: return make(space_, {c_[0], c_[1], c_[2], unit(alpha)});
    case Space::DeviceCMYK: return make(space_, {c_[0], c_[1], c_[2], c_[3], unit(alpha)});
    // The result is no longer a named colour but one in the space of the resolved colour, since a
    // catalog entry cannot carry another alpha.
    case Space::Named: return special().resolved->colorWithAlphaComponent(alpha);
    case Space::Pattern: break;
    }
    // A pattern has no alpha slot to change, so the same object comes back. The const_cast is
    // needed because Ref holds a non-const pointer.
    return Ref<Color>(const_cast<Color*>(this));
}

// Conversions between the spaces, without colour management: device and
// calibrated share components; grey from RGB weighs the primaries by their
// brightness.
std::array<double, 3> Color::rgbComponents() const {
    switch (space_) {
    case Space::CalibratedWhite:
    case Space::DeviceWhite: return {c_[0], c_[0], c_[0]};
    case Space::DeviceCMYK:
        // Black adds to each ink, and the sum is capped at full ink so no primary drops below 0.
        // For cyan 0.2 and black 0.9 the sum 1.1 is capped at 1 and red is 0, while green with no
        // magenta is 1 - 0.9 = 0.1.
        return {1 - std::min(1.0, c_[0] + c_[3]), 1 - std::min(1.0, c_[1] + c_[3]), 1 - std::min(1.0, c_[2] + c_[3])};
    // Meant for the RGB spaces. Callers deal with named and pattern colours first, because their
    // c_ does not hold the colour.
    default: return {c_[0], c_[1], c_[2]};
    }
}

// Returns nil where no conversion exists: a pattern has no single colour, and a component colour
// has no catalog entry. Otherwise the result is this object or a new colour, with alpha carried
// over.
Ref<Color> Color::convertedTo(Space target) const {
    if (space_ == Space::Pattern || target == Space::Pattern || target == Space::Named) return nullptr;
    // Skips the round trip through RGB, which could change CMYK values: inks (0.5, 0.5, 0.5, 0)
    // would come back as (0, 0, 0, 0.5).
    if (space_ == target) return Ref<Color>(const_cast<Color*>(this));
    // Must come before rgbComponents, which would read the unused c_ of a named colour.
    if (space_ == Space::Named) return special().resolved->convertedTo(target);
    const auto [r, g, b] = rgbComponents();
    const double a = alphaComponent();
    switch (target) {
    case Space::CalibratedWhite:
    case Space::DeviceWhite: {
        // Equal primaries are passed on untouched, so grey converted to RGB and back keeps its
        // exact value; the weighted sum could differ by rounding. For orange (1, 0.5, 0) the sum
        // is 0.3 + 0.295 = 0.595.
        bool grey = r == g && g == b;
        return make(target, {grey ? r : unit(0.3 * r + 0.59 * g + 0.11 * b), a});
    }
    case Space::CalibratedRGB:
    case Space::DeviceRGB: return make(target, {r, g, b, a});
    case Space::DeviceCMYK: {
        // Takes as much black as the brightest primary allows, then scales the rest. For (0.5,
        // 0.25, 0) black is 0.5, and the inks are 0, 0.25 / 0.5 = 0.5 and 0.5 / 0.5 = 1.
        double k = 1 - std::max({r, g, b});
        // Pure black would divide zero by zero below, so it is written as black ink alone.
        if (k >= 1) return make(target, {0, 0, 0, 1, a});
        return make(target, {(1 - r - k) / (1 - k), (1 - g - k) / (1 - k), (1 - b - k) / (1 - k), k, a});
    }
    default: break;
    }
    return nullptr;
}

// Looks the name up in the table and returns nil for an unknown one.
Ref<Color> Color::colorUsingColorSpaceName(const std::string& space) const {
    static const std::pair<const char*, Space> spaces[] = {
        {NSCalibratedWhiteColorSpace, Space::CalibratedWhite}, {NSDeviceWhiteColorSpace, Space::DeviceWhite},
        {NSCalibratedRGBColorSpace, Space::CalibratedRGB},     {NSDeviceRGBColorSpace, Space::DeviceRGB},
        {NSDeviceCMYKColorSpace, Space::DeviceCMYK},           {NSNamedColorSpace, Space::Named},
        {NSPatternColorSpace, Space::Pattern}};
    for (const auto& [name, value] : spaces) {
        if (space != name) continue;
        // Tested before convertedTo, which refuses the named and pattern spaces even for a colour
        // already in them.
        if (value == space_) return Ref<Color>(const_cast<Color*>(this));
        return convertedTo(value);
    }
    return nullptr;
}

// Mixes in calibrated RGB, whatever the two spaces were: fraction 0 gives this colour, 1 gives the
// other, and values outside are clamped. Nil when there is no other colour or either one is a
// pattern.
Ref<Color> Color::blendedColorWithFraction(double fraction, const Color* other) const {
    if (!other) return nullptr;
    Ref<Color> a = convertedTo(Space::CalibratedRGB), b = other->convertedTo(Space::CalibratedRGB);
    if (!a || !b) return nullptr;
    double f = unit(fraction);
    // Moves the given share of the way from a to b, for alpha as well as the primaries. At
    // fraction 0.25 between black and white each primary is 0 + (1 - 0) * 0.25 = 0.25.
    auto mix = [&](int i) { return a->c_[i] + (b->c_[i] - a->c_[i]) * f; };
    return colorWithCalibratedRed(mix(0), mix(1), mix(2), mix(3));
}

RGBA Color::rgba() const {
    if (space_ == Space::Pattern) return {0.5, 0.5, 0.5, 1};
    // Drawn for every filled and stroked shape: no converted colour is made.
    if (space_ == Space::Named) return special().resolved->rgba();
    const auto [r, g, b] = rgbComponents();
    return {r, g, b, alphaComponent()};
}

void Color::set() const {
    setFill();
    setStroke();
}

// A pattern colour's image tiled as a cairo pattern; nil when it has no pixels
// (it then draws as its mid-grey stand-in).
static cairo_pattern_t* newTiledPattern(Image* image) {
    BitmapImageRep* rep = image ? image->bestRepresentation() : nullptr;
    // An image without a bitmap, or with a zero side, has nothing to repeat.
    if (!rep || rep->pixelsWide() <= 0 || rep->pixelsHigh() <= 0) return nullptr;
    cairo_surface_t* surface = rep->newCairoSurface();
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    // The cairo pattern holds its own reference to the surface, so this one is released here. The
    // caller owns the returned pattern and must destroy it.
    cairo_surface_destroy(surface);
    return pattern;
}

void Color::setFill() const { setOnContext(true); }

void Color::setStroke() const { setOnContext(false); }

// Shared by fill and stroke. Raises without a current context; a pattern colour tries its tiled
// image first, and everything else goes to the context as RGBA together with the colour itself.
void Color::setOnContext(bool fill) const {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context)
        raise(NSInternalInconsistencyException, "NSColor %s: no current graphics context", fill ? "setFill" : "setStroke");
    if (space_ == Space::Pattern) {
        if (cairo_pattern_t* pattern = newTiledPattern(special().pattern.get())) {
            if (fill) context->setFillPattern(pattern, description());
            else context->setStrokePattern(pattern, description());
            // Releases the reference that newTiledPattern handed over, after the context has been
            // given the pattern.
            cairo_pattern_destroy(pattern);
            return;
        }
    }
    // Also reached by a pattern colour whose image has no pixels; rgba then supplies the grey.
    if (fill) context->setFillColor(rgba(), this);
    else context->setStrokeColor(rgba(), this);
}

// Fills the rectangle with the colour and, for a translucent one, first lays white and black
// beneath it so that the transparency can be seen.
void Color::drawSwatchInRect(Rect rect) const {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context) raise(NSInternalInconsistencyException, "NSColor drawSwatchInRect: no current graphics context");
    // The swatch is logged as a single operation. Logging is then off for the fills that make it
    // up, and the former setting, read before it is switched off, is put back at the end.
    if (context->logsOperations()) context->logOperation("drawSwatch", {StringFromRect(rect), description()});
    bool logging = context->logsOperations();
    context->setLogsOperations(false);
    GraphicsContext::saveGraphicsState();
    // With red at alpha 0.5, the white half ends up as (1, 0.5, 0.5) and the black half as (0.5,
    // 0, 0). Opaque colours would hide the backing, so they skip it.
    if (alphaComponent() < 1) {
        context->setFillColor({1, 1, 1, 1}, "white");
        RectFill(rect);
        context->setFillColor({0, 0, 0, 1}, "black");
        context->fillShape(
            [rect](cairo_t* cr) {
                // A triangle over half the rectangle, cut along the diagonal from the minimum
                // corner to the maximum corner.
                cairo_move_to(cr, MaxX(rect), MinY(rect));
                cairo_line_to(cr, MaxX(rect), MaxY(rect));
                cairo_line_to(cr, MinX(rect), MinY(rect));
                cairo_close_path(cr);
            },
            false, CompositeCopy);
    }
    setFill();
    // Source-over lets the backing show through a translucent colour.
    RectFillUsingOperation(rect, CompositeSourceOver);
    GraphicsContext::restoreGraphicsState();
    context->setLogsOperations(logging);
}

// The space is part of equality: calibrated white 1 differs from device white 1, and a named
// colour differs from the colour it resolves to. Named colours compare by catalog and name,
// patterns by image identity, the rest by exact components.
bool Color::isEqual(const Object* other) const {
    auto* c = ns::dynamicCast<const Color>(other);
    if (!c) return false;
    if (c == this) return true;
    if (c->space_ != space_) return false;
    switch (space_) {
    case Space::Named: return c->special().catalog == special().catalog && c->special().name == special().name;
    case Space::Pattern: return c->special().pattern.get() == special().pattern.get();
    default: return c->c_ == c_;
    }
}

// Must agree with isEqual: equal colours share the space and either the name or the components
// that go in here. The catalog is left out of a named colour's hash, which can only cause
// collisions.
std::size_t Color::hash() const {
    std::size_t h = std::hash<int>{}(static_cast<int>(space_));
    if (space_ == Space::Named) return h ^ std::hash<std::string>{}(special().name);
    for (double v : c_) h = h * 31 + std::hash<double>{}(v);
    return h;
}

std::string Color::description() const {
    std::string text = colorSpaceName();
    switch (space_) {
    case Space::Named: return text + " " + special().catalog + " " + special().name;
    case Space::Pattern: return text;
    default: break;
    }
    // Counts the slots in use, alpha included: 5 for CMYK, 2 for grey, 4 for RGB. The unused slots
    // stay out of the text, which also goes into the drawing log.
    int count = space_ == Space::DeviceCMYK ? 5 : (space_ == Space::CalibratedWhite || space_ == Space::DeviceWhite ? 2 : 4);
    for (int i = 0; i < count; ++i) text += " " + numberText(c_[static_cast<std::size_t>(i)]);
    return text;
}

// Keyed archives: the space code under "NSColorSpace" and the components as
// decimal text under "NSRGB", "NSWhite" or "NSCMYK" (alpha only when not 1);
// named colours keep their catalog, name and resolved colour. Sequential
// archives: the space code as a char, then the components as floats, or the
// catalog, name and colour as objects.
void Color::encodeWithCoder(Coder* coder) const {
    // Raised before anything is written, so the coder gets no partial colour.
    if (space_ == Space::Pattern)
        raise(NSInvalidArgumentException, "NSColor: pattern colours cannot be archived");
    int code = 0;
    switch (space_) {
    case Space::CalibratedRGB: code = ArchivedCalibratedRGB; break;
    case Space::DeviceRGB: code = ArchivedDeviceRGB; break;
    case Space::CalibratedWhite: code = ArchivedCalibratedWhite; break;
    case Space::DeviceWhite: code = ArchivedDeviceWhite; break;
    case Space::DeviceCMYK: code = ArchivedDeviceCMYK; break;
    case Space::Named: code = ArchivedNamed; break;
    case Space::Pattern: break;
    }
    double alpha = alphaComponent();
    if (coder->allowsKeyedCoding()) {
        coder->encodeInt(code, "NSColorSpace");
        switch (code) {
        case ArchivedCalibratedRGB:
        // Alpha is left out when it is 1: opaque red is stored as "1 0 0", and initWithCoder fills
        // in 1 for the missing fourth number.
        case ArchivedDeviceRGB: coder->encodeBytes(componentBytes({c_[0], c_[1], c_[2]}, alpha != 1, alpha), "NSRGB"); break;
        case ArchivedCalibratedWhite:
        case ArchivedDeviceWhite: coder->encodeBytes(componentBytes({c_[0]}, alpha != 1, alpha), "NSWhite"); break;
        case ArchivedDeviceCMYK:
            coder->encodeBytes(componentBytes({c_[0], c_[1], c_[2], c_[3]}, alpha != 1, alpha), "NSCMYK");
            break;
        case ArchivedNamed:
            coder->encodeObject(String::with(special().catalog).get(), "NSCatalogName");
            coder->encodeObject(String::with(special().name).get(), "NSColorName");
            coder->encodeObject(special().resolved.get(), "NSColor");
            break;
        }
        return;
    }
    // The "c" type encodes one char, so the code has to be narrowed first.
    char spaceCode = static_cast<char>(code);
    coder->encodeValueOfObjCType("c", &spaceCode);
    if (code == ArchivedNamed) {
        coder->encodeObject(String::with(special().catalog).get());
        coder->encodeObject(String::with(special().name).get());
        coder->encodeObject(special().resolved.get());
        return;
    }
    // Colour components only, without alpha. Sequential archives always write alpha after them,
    // since the reader cannot ask whether a value is there; the reader's counts are therefore one
    // higher.
    int count = code == ArchivedDeviceCMYK ? 4 : (code == ArchivedCalibratedWhite || code == ArchivedDeviceWhite ? 1 : 3);
    for (int i = 0; i < count; ++i) {
        float v = static_cast<float>(c_[static_cast<std::size_t>(i)]);
        coder->encodeValueOfObjCType("f", &v);
    }
    float a = static_cast<float>(alpha);
    coder->encodeValueOfObjCType("f", &a);
}

// Fills the Special from decoded objects and raises unless catalog and name are both strings.
void Color::takeNamed(Object* catalog, Object* name, Object* resolved) {
    const std::string* c = catalog ? catalog->textIfString() : nullptr;
    const std::string* n = name ? name->textIfString() : nullptr;
    if (!c || !n) raise(NSInvalidArgumentException, "NSColor: named colour without catalog or name in archive");
    Special& named = special();
    named.catalog = *c;
    named.name = *n;
    // An object that is not a colour gives nil here; initWithCoder accepts that as long as the
    // system catalog supplies a look of its own.
    named.resolved = dynamicCast<Color>(resolved);
}

// Reads either archive form into a code and a list of numbers, or into the Special for named
// colours, then checks and stores them in one switch common to both forms.
Ref<Object> Color::initWithCoder(Coder* coder) {
    int code;
    std::vector<double> v;
    if (coder->allowsKeyedCoding()) {
        code = coder->decodeIntForKey("NSColorSpace");
        // Picks the key by code range: 1 and 2 read "NSRGB", 3 and 4 "NSWhite", 5 "NSCMYK".
        const char* key = code <= ArchivedDeviceRGB ? "NSRGB" : code <= ArchivedDeviceWhite ? "NSWhite" : "NSCMYK";
        if (code != ArchivedNamed) {
            // When the key for the space is absent, the components are read from "NSComponents"
            // instead.
            v = parseComponents(coder->decodeBytesForKey(coder->containsValueForKey(key) ? key : "NSComponents"));
        } else {
            Ref<Object> catalog = coder->decodeObjectForKey("NSCatalogName");
            Ref<Object> name = coder->decodeObjectForKey("NSColorName");
            takeNamed(catalog.get(), name.get(), coder->decodeObjectForKey("NSColor").get());
        }
    } else {
        char spaceCode = 0;
        coder->decodeValueOfObjCType("c", &spaceCode);
        code = spaceCode;
        if (code == ArchivedNamed) {
            // Decoded in separate statements because a sequential archive must be read in the
            // order it was written, and C++ does not fix the order in which call arguments are
            // evaluated.
            Ref<Object> catalog = coder->decodeObject();
            Ref<Object> name = coder->decodeObject();
            Ref<Object> resolved = coder->decodeObject();
            takeNamed(catalog.get(), name.get(), resolved.get());
        } else if (code >= ArchivedCalibratedRGB && code <= ArchivedDeviceCMYK) {
            // One more than encodeWithCoder's count in each case, because alpha is always present
            // here. An unknown code reads nothing and raises in the switch below.
            int count = code == ArchivedDeviceCMYK ? 5 : (code >= ArchivedCalibratedWhite ? 2 : 4);
            for (int i = 0; i < count; ++i) {
                float f = 0;
                coder->decodeValueOfObjCType("f", &f);
                v.push_back(f);
            }
        }
    }
    // Clamps archived numbers as the factories do. The size checks below guarantee the colour
    // components, so the fallback only matters for alpha, which defaults to opaque.
    auto component = [&](std::size_t i, double fallback) { return i < v.size() ? unit(v[i]) : fallback; };
    switch (code) {
    case ArchivedCalibratedRGB:
    case ArchivedDeviceRGB:
        if (v.size() < 3) raise(NSInvalidArgumentException, "NSColor: RGB colour with %d components in archive", static_cast<int>(v.size()));
        space_ = code == ArchivedCalibratedRGB ? Space::CalibratedRGB : Space::DeviceRGB;
        c_ = {component(0, 0), component(1, 0), component(2, 0), component(3, 1), 0};
        break;
    case ArchivedCalibratedWhite:
    case ArchivedDeviceWhite:
        if (v.empty()) raise(NSInvalidArgumentException, "NSColor: grey colour without components in archive");
        space_ = code == ArchivedCalibratedWhite ? Space::CalibratedWhite : Space::DeviceWhite;
        c_ = {component(0, 0), component(1, 1), 0, 0, 0};
        break;
    case ArchivedDeviceCMYK:
        if (v.size() < 4) raise(NSInvalidArgumentException, "NSColor: CMYK colour with %d components in archive", static_cast<int>(v.size()));
        space_ = Space::DeviceCMYK;
        c_ = {component(0, 0), component(1, 0), component(2, 0), component(3, 0), component(4, 1)};
        break;
    case ArchivedNamed: {
        space_ = Space::Named;
        // A system colour takes this system's look; another catalog keeps the archived colour.
        Special& named = special();
        // The archived colour is replaced only when the catalog and name are known here. A system
        // colour archived with another look thus takes the table's values.
        if (Ref<Color> known = colorWithCatalogName(named.catalog, named.name)) named.resolved = known->special().resolved;
        // Checked after the lookup, so an archive without a usable colour is still accepted for a
        // known system name. From here on the resolved colour is never nil.
        if (!named.resolved) raise(NSInvalidArgumentException, "NSColor: unknown named colour %s %s in archive", named.catalog, named.name);
        break;
    }
    default: raise(NSInvalidArgumentException, "NSColor: unknown colour space %d in archive", code);
    }
    return Ref<Object>(this);
}

// A keyed archive with this colour as its root. Pattern colours do not fit in it, as
// encodeWithCoder raises for them.
Ref<Data> Color::pasteboardData() const { return KeyedArchiver::archivedDataWithRootObject(const_cast<Color*>(this)); }

// Pasteboard data may be damaged or hold another kind of object. An Exception raised while
// decoding, such as those from initWithCoder, becomes nil, and so does a root object that is not a
// colour.
Ref<Color> Color::colorFromPasteboardData(const Data* data) {
    if (!data) return nullptr;
    try {
        return dynamicCast<Color>(KeyedUnarchiver::unarchiveObjectWithData(data));
    } catch (const Exception&) {
        return nullptr;
    }
}

} // namespace ns
