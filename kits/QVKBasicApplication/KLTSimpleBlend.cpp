/*
 * Keeps a validated list of colour stops and paints it through a gradient built on first use.
 * Every initialiser, the unarchiving one included, ends in setStops, which checks the list and
 * drops the cached gradient. Drawing sets up the clip and leaves the layout to the virtual
 * drawGradient; comparing and archiving likewise handle the stops here and pass the rest to the
 * geometry hooks, which subclasses override.
 */
#include "QVKBasicApplication/KLTSimpleBlend.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/Gradient.h"
#include "appkit/GraphicsContext.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(KLTSimpleBlend)

void KLTSimpleBlend::describeClass(ns::ClassBuilder<KLTSimpleBlend>& b) {
    NS_METHODS(b, colors, positions, numberOfColors)
        .method("initWithColors:andPositions:", &KLTSimpleBlend::initWithColorsAndPositions)
        .method("initWithColorsAndPositions:", &KLTSimpleBlend::initWithAlternatingColorsAndPositions)
        .method("drawInRect:clippingPath:", &KLTSimpleBlend::drawInRect);
}

KLTSimpleBlend::KLTSimpleBlend(std::vector<KLTBlendStop> stops) { setStops(std::move(stops)); }

// All checks come before the assignment, so a raise leaves the earlier stops and their gradient as
// they were. Positions outside 0 to 1 are accepted here; only NaN and infinities are refused.
void KLTSimpleBlend::setStops(std::vector<KLTBlendStop> stops) {
    if (stops.empty()) ns::raise(ns::NSInvalidArgumentException, "%@: a blend needs at least one colour", isa()->name());
    for (const KLTBlendStop& stop : stops) {
        if (!stop.color) ns::raise(ns::NSInvalidArgumentException, "%@: a blend colour is nil", isa()->name());
        if (!std::isfinite(stop.position))
            ns::raise(ns::NSInvalidArgumentException, "%@: a blend position is not a number", isa()->name());
    }
    stops_ = std::move(stops);
    // The cached gradient belongs to the old stops; kept, it would go on being drawn for the new
    // ones.
    gradient_ = nullptr;
}

static float positionFrom(ns::Object* object, const ns::Class* cls) {
    auto* number = ns::dynamicCast<ns::Number>(object);
    if (!number) ns::raise(ns::NSInvalidArgumentException, "%@: a blend position is not a number", cls->name());
    return number->floatValue();
}

// The class is passed in so that the message names the kind of blend being made, as this helper
// has no receiver.
static ns::Color* colorFrom(ns::Object* object, const ns::Class* cls) {
    auto* color = ns::dynamicCast<ns::Color>(object);
    if (!color) ns::raise(ns::NSInvalidArgumentException, "%@: a blend colour is not a colour", cls->name());
    return color;
}

KLTSimpleBlend* KLTSimpleBlend::initWithColorsAndPositions(const ns::Array* colors, const ns::Array* positions) {
    // The counts must agree before the loop, which uses one index for both arrays. Two empty
    // arrays pass here and are refused by setStops.
    if (!colors || !positions || colors->count() != positions->count())
        ns::raise(ns::NSInvalidArgumentException, "%@: colours and positions differ in number", isa()->name());
    std::vector<KLTBlendStop> stops;
    for (std::size_t i = 0; i < colors->count(); ++i)
        stops.push_back({ns::Ref<ns::Color>(colorFrom(colors->objectAtIndex(i), isa())),
                         positionFrom(positions->objectAtIndex(i), isa())});
    setStops(std::move(stops));
    return this;
}

KLTSimpleBlend* KLTSimpleBlend::initWithAlternatingColorsAndPositions(const ns::Array* colorsAndPositions) {
    // An odd count would make the loop read one past the end for the last position. Four entries
    // (red, 0, blue, 1) give two stops, from the pairs at 0 and 2.
    if (!colorsAndPositions || colorsAndPositions->count() % 2 != 0)
        ns::raise(ns::NSInvalidArgumentException, "%@: every colour needs a position", isa()->name());
    std::vector<KLTBlendStop> stops;
    for (std::size_t i = 0; i < colorsAndPositions->count(); i += 2)
        stops.push_back({ns::Ref<ns::Color>(colorFrom(colorsAndPositions->objectAtIndex(i), isa())),
                         positionFrom(colorsAndPositions->objectAtIndex(i + 1), isa())});
    setStops(std::move(stops));
    return this;
}

std::vector<ns::Ref<ns::Color>> KLTSimpleBlend::colors() const {
    std::vector<ns::Ref<ns::Color>> result;
    for (const KLTBlendStop& stop : stops_) result.push_back(stop.color);
    return result;
}

std::vector<ns::Ref<ns::Number>> KLTSimpleBlend::positions() const {
    std::vector<ns::Ref<ns::Number>> result;
    for (const KLTBlendStop& stop : stops_) result.push_back(ns::Number::withFloat(stop.position));
    return result;
}

// Built once and kept in a mutable member, so that const drawing can fill it. A null result is not
// remembered, and the next draw tries again.
ns::Ref<ns::Gradient> KLTSimpleBlend::gradient() const {
    if (gradient_ || stops_.empty()) return gradient_;
    // Sorting a copy keeps stops_ in the given order, which colors(), positions(), isEqual and
    // archives depend on.
    std::vector<KLTBlendStop> sorted = stops_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const KLTBlendStop& a, const KLTBlendStop& b) { return a.position < b.position; });
    // One colour fills evenly.
    if (sorted.size() == 1) sorted.push_back(sorted.front());
    std::vector<ns::Ref<ns::Color>> colors;
    std::vector<double> locations;
    for (const KLTBlendStop& stop : sorted) {
        colors.push_back(stop.color);
        // Clamping after the sort keeps the order of stops that land on the same end: positions
        // 1.5 and 1.2 sort to 1.2, 1.5 and then both become 1. The stored positions stay
        // unclamped.
        locations.push_back(std::clamp(stop.position, 0.0f, 1.0f));
    }
    gradient_ = ns::Gradient::gradientWithColorsAtLocations(colors, locations);
    return gradient_;
}

void KLTSimpleBlend::drawInRect(ns::Rect rect, const ns::BezierPath* clippingPath) const {
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    ns::Ref<ns::Gradient> blend = gradient();
    // A colour without an RGB form (a pattern) leaves the blend undrawable.
    if (!blend) return;
    // The saved state covers the clips below and also any transform a drawGradient override
    // concatenates, as the radial kind does. Both clips intersect, so painting stays inside the
    // rectangle and the path alike.
    ns::GraphicsContext::saveGraphicsState();
    if (clippingPath) clippingPath->addClip();
    ns::BezierPath::clipRect(rect);
    drawGradient(blend.get(), rect);
    ns::GraphicsContext::restoreGraphicsState();
}

void KLTSimpleBlend::drawGradient(const ns::Gradient* gradient, ns::Rect rect) const { gradient->drawInRect(rect, 0); }

bool KLTSimpleBlend::hasSameGeometry(const KLTSimpleBlend*) const { return true; }

bool KLTSimpleBlend::isEqual(const Object* other) const {
    if (other == this) return true;
    // Classes must match exactly, not merely be related; the overrides of hasSameGeometry downcast
    // on the strength of this. A base blend and a horizontal one with the same stops are therefore
    // unequal, though both draw at angle 0.
    if (!other || other->isa() != isa()) return false;
    auto* blend = static_cast<const KLTSimpleBlend*>(other);
    if (blend->stops_.size() != stops_.size() || !hasSameGeometry(blend)) return false;
    // Stops are compared in their given order, so the same stops listed differently make unequal
    // blends even where they draw alike.
    for (std::size_t i = 0; i < stops_.size(); ++i)
        if (stops_[i].position != blend->stops_[i].position || !stops_[i].color->isEqual(blend->stops_[i].color.get()))
            return false;
    return true;
}

// Colours and geometry are left out: equal blends still hash alike, and blends differing only
// there merely collide.
std::size_t KLTSimpleBlend::hash() const {
    std::size_t h = std::hash<const void*>{}(isa()) ^ stops_.size();
    for (const KLTBlendStop& stop : stops_) h = h * 31 + std::hash<float>{}(stop.position);
    return h;
}

std::string KLTSimpleBlend::description() const {
    std::string text = "<" + isa()->name() + ":";
    for (const KLTBlendStop& stop : stops_) text += " " + stop.color->description() + " at " + ns::numberText(stop.position);
    return text + ">";
}

void KLTSimpleBlend::encodeWithCoder(ns::Coder* coder) const {
    if (coder->allowsKeyedCoding()) {
        coder->encodeObject(ns::Array::with(colors()).get(), "KLTBlendColors");
        coder->encodeObject(ns::Array::with(positions()).get(), "KLTBlendPositions");
    } else {
        int count = numberOfColors();
        coder->encodeValueOfObjCType("i", &count);
        for (const KLTBlendStop& stop : stops_) {
            coder->encodeObject(stop.color.get());
            float position = stop.position;
            coder->encodeValueOfObjCType("f", &position);
        }
    }
    // Geometry goes last in both formats. initWithCoder must read in the same sequence, since a
    // sequential archive has nothing but order to go by.
    encodeGeometry(coder);
}

ns::Ref<ns::Object> KLTSimpleBlend::initWithCoder(ns::Coder* coder) {
    if (coder->allowsKeyedCoding()) {
        auto colors = ns::dynamicCast<ns::Array>(coder->decodeObjectForKey("KLTBlendColors"));
        auto positions = ns::dynamicCast<ns::Array>(coder->decodeObjectForKey("KLTBlendPositions"));
        // Goes through the ordinary initialiser, so archived lists meet the same checks; a null
        // array raises there.
        initWithColorsAndPositions(colors.get(), positions.get());
    } else {
        int count = 0;
        coder->decodeValueOfObjCType("i", &count);
        // The count comes from the archive, so it is bounded before it drives the loop; 0,
        // negative numbers and anything above 4096 raise.
        if (count <= 0 || count > 4096) ns::raise(ns::NSInvalidArgumentException, "%@: damaged stop count %d", isa()->name(), count);
        std::vector<KLTBlendStop> stops;
        for (int i = 0; i < count; ++i) {
            // The Ref keeps the decoded object alive while colorFrom checks its class and the stop
            // takes its own reference.
            ns::Ref<ns::Object> color = coder->decodeObject();
            float position = 0;
            coder->decodeValueOfObjCType("f", &position);
            stops.push_back({ns::Ref<ns::Color>(colorFrom(color.get(), isa())), position});
        }
        setStops(std::move(stops));
    }
    decodeGeometry(coder);
    return ns::Ref<Object>(this);
}

void KLTSimpleBlend::encodeGeometry(ns::Coder*) const {}

void KLTSimpleBlend::decodeGeometry(ns::Coder*) {}
