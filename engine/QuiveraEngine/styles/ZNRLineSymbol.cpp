/*
 * Keeps a registry of named line-end symbols and draws them at a point, turned to an angle and
 * scaled to the line. An outline is stored in units of the symbol's length, with the tip at the
 * origin and the line lying towards negative x; `pathAtPoint` turns it into a real path, which
 * `drawAtPoint` fills or strokes. Archives carry only the name, and decoding swaps the decoded
 * object for the registered symbol of that name.
 */
#include "QuiveraEngine/styles/ZNRLineSymbol.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <algorithm>
#include <cmath>

const char* const ZNRLineSymbolName_None = "None";
const char* const ZNRLineSymbolName_Arrow = "Arrow";
const char* const ZNRLineSymbolName_OpenArrow = "OpenArrow";
const char* const ZNRLineSymbolName_Circle = "Circle";
const char* const ZNRLineSymbolName_Square = "Square";
const char* const ZNRLineSymbolName_Diamond = "Diamond";
const char* const ZNRLineSymbolName_Bar = "Bar";

NS_DEFINE_CLASS(ZNRLineSymbol)

void ZNRLineSymbol::describeClass(ns::ClassBuilder<ZNRLineSymbol>& b) {
    NS_METHODS(b, noneSymbol, symbolName, isNoneSymbol)
        .classMethod("symbolNames", +[] { return ns::Array::withStrings(ZNRLineSymbol::symbolNames()); })
        .classMethod("symbolWithName:", &ZNRLineSymbol::symbolWithName)
        .method("drawAtPoint:angle:ink:scale:strokeWidth:inPageView:", &ZNRLineSymbol::drawAtPoint);
}

namespace {

// "None" must stay first, since `noneSymbol` takes the front of the registry. Open outlines pass
// false after their points and are stroked; the closed ones are filled. For the circle only the x
// values of its two points count, as the ends of the diameter.
std::vector<ns::Ref<ZNRLineSymbol>> builtInSymbols() {
    using Outline = ZNRLineSymbol::Outline;
    return {
        ZNRLineSymbol::symbolWithOutline(ZNRLineSymbolName_None, Outline{}),
        ZNRLineSymbol::symbolWithOutline(ZNRLineSymbolName_Arrow, Outline{{{0, 0}, {-1, 0.4f}, {-1, -0.4f}}}),
        ZNRLineSymbol::symbolWithOutline(ZNRLineSymbolName_OpenArrow, Outline{{{-1, 0.4f}, {0, 0}, {-1, -0.4f}}, false}),
        ZNRLineSymbol::symbolWithOutline(ZNRLineSymbolName_Circle, Outline{{{0, 0.4f}, {-0.8f, -0.4f}}, true, true}),
        ZNRLineSymbol::symbolWithOutline(ZNRLineSymbolName_Square, Outline{{{0, 0.4f}, {-0.8f, 0.4f}, {-0.8f, -0.4f}, {0, -0.4f}}}),
        ZNRLineSymbol::symbolWithOutline(ZNRLineSymbolName_Diamond, Outline{{{0, 0}, {-0.5f, 0.4f}, {-1, 0}, {-0.5f, -0.4f}}}),
        ZNRLineSymbol::symbolWithOutline(ZNRLineSymbolName_Bar, Outline{{{0, 0.4f}, {0, -0.4f}}, false}),
    };
}

std::vector<ns::Ref<ZNRLineSymbol>>& registry() {
    // The built-in symbols come back whenever the process state is reset, so
    // a plug-in's symbol lives only as long as the state that loaded it.
    static std::vector<ns::Ref<ZNRLineSymbol>>* symbols = [] {
        // The vector is never deleted, so the reset handler's pointer to it stays good. A reset
        // replaces the contents and drops the registry's references, so whoever keeps a symbol
        // across one must hold its own reference.
        auto* made = new std::vector<ns::Ref<ZNRLineSymbol>>(builtInSymbols());
        ns::addProcessReset([made] { *made = builtInSymbols(); });
        return made;
    }();
    return *symbols;
}

} // namespace

ns::Ref<ZNRLineSymbol> ZNRLineSymbol::symbolWithOutline(const std::string& name, Outline outline) {
    return ns::make<ZNRLineSymbol>(name, std::move(outline));
}

ZNRLineSymbol* ZNRLineSymbol::noneSymbol() { return registry().front().get(); }

// Names match exactly, case included. The pointer is borrowed from the registry; an unknown name
// gives nil.
ZNRLineSymbol* ZNRLineSymbol::symbolWithName(const std::string& name) {
    for (const ns::Ref<ZNRLineSymbol>& symbol : registry())
        if (symbol->name_ == name) return symbol.get();
    return nullptr;
}

std::vector<std::string> ZNRLineSymbol::symbolNames() {
    std::vector<std::string> names;
    for (const ns::Ref<ZNRLineSymbol>& symbol : registry()) names.push_back(symbol->name_);
    return names;
}

// The first symbol to take a name keeps it, so a later one cannot replace a built-in, and lookup
// by name has a single answer. New symbols go to the end, which leaves "None" in front.
bool ZNRLineSymbol::registerSymbol(ZNRLineSymbol* symbol) {
    if (!symbol || symbolWithName(symbol->name_)) return false;
    registry().push_back(ns::Ref<ZNRLineSymbol>(symbol));
    return true;
}

// The angle is in radians. With a length of 10, angle 0 and the tip at (20, 20), the arrow's
// corner (-1, 0.4) lands at (10, 24).
ns::Ref<ns::BezierPath> ZNRLineSymbol::pathAtPoint(ns::Point point, float angle, float scale, float strokeWidth) const {
    auto path = ns::BezierPath::bezierPath();
    if (isNoneSymbol()) return path;
    float length = symbolLength(scale, strokeWidth);
    float c = std::cos(angle), s = std::sin(angle);
    auto place = [&](ns::Point p) {
        return ns::Point{point.x + (p.x * c - p.y * s) * length, point.y + (p.x * s + p.y * c) * length};
    };
    if (outline_.round) {
        // A circle whose diameter runs along the line from the tip back.
        ns::Point a = place({outline_.points[0].x, 0}), b = place({outline_.points[1].x, 0});
        // For the built-in circle and a length of 10 this is 0.8 * 10 / 2 = 4, so the centre lies
        // 4 behind the tip.
        float radius = std::fabs(outline_.points[0].x - outline_.points[1].x) * length / 2;
        ns::Point center{(a.x + b.x) / 2, (a.y + b.y) / 2};
        path->appendBezierPathWithOvalInRect(ns::MakeRect(center.x - radius, center.y - radius, radius * 2, radius * 2));
        return path;
    }
    // `front()` needs at least one point, so the none symbol with its empty outline has to return
    // before this.
    path->moveToPoint(place(outline_.points.front()));
    for (std::size_t i = 1; i < outline_.points.size(); ++i) path->lineToPoint(place(outline_.points[i]));
    if (outline_.closed) path->closePath();
    return path;
}

float ZNRLineSymbol::lineInset(float scale, float strokeWidth) const {
    // Filled shapes cover the line back to their deepest point on the axis;
    // open ones and bars leave it whole.
    if (isNoneSymbol() || !outline_.closed) return 0;
    // Starting from 0 keeps points ahead of the tip from giving a negative inset.
    float deepest = 0;
    for (const ns::Point& p : outline_.points) deepest = std::min(deepest, p.x);
    // The inset is half the depth, so the line ends inside the filled shape: at a length of 12,
    // the arrow gives 6 and the circle 4.8.
    return -deepest * symbolLength(scale, strokeWidth) / 2;
}

void ZNRLineSymbol::drawAtPoint(ns::Point point, float angle, ns::Color* ink, float scale, float strokeWidth,
                                ns::Object*) const {
    // Returning before the state is saved keeps the save and restore calls paired.
    if (isNoneSymbol() || !ns::GraphicsContext::currentContext()) return;
    auto path = pathAtPoint(point, angle, scale, strokeWidth);
    ns::GraphicsContext::saveGraphicsState();
    // Without an ink the symbol takes whatever colour the context already has.
    if (ink) ink->set();
    if (outline_.closed) {
        path->fill();
    } else {
        // The floor keeps open symbols visible on hairlines: a width of 0.2 is stroked at 0.5.
        path->setLineWidth(std::max(strokeWidth, 0.5f));
        path->setLineCapStyle(ns::RoundLineCapStyle);
        path->setLineJoinStyle(ns::RoundLineJoinStyle);
        path->stroke();
    }
    ns::GraphicsContext::restoreGraphicsState();
}

// Only names are compared, so a symbol held from before a reset still equals its rebuilt
// counterpart.
bool ZNRLineSymbol::isEqual(const Object* other) const {
    auto* symbol = ns::dynamicCast<const ZNRLineSymbol>(other);
    return symbol && symbol->name_ == name_;
}

void ZNRLineSymbol::encodeWithCoder(ns::Coder* coder) const {
    if (coder->allowsKeyedCoding())
        coder->encodeObject(ns::String::with(name_).get(), "ZNRLineSymbolName");
    else
        coder->encodeObject(ns::String::with(name_).get());
}

// Sets only the name; the outline comes when `awakeAfterUsingCoder` swaps in the registered
// symbol. An entry that is not a string reads as "None".
ns::Ref<ns::Object> ZNRLineSymbol::initWithCoder(ns::Coder* coder) {
    ns::Ref<ns::Object> name = coder->allowsKeyedCoding() ? coder->decodeObjectForKey("ZNRLineSymbolName") : coder->decodeObject();
    auto* text = ns::dynamicCast<ns::String>(name.get());
    name_ = text ? text->string() : ZNRLineSymbolName_None;
    return ns::Ref<Object>(this);
}

ns::Ref<ns::Object> ZNRLineSymbol::awakeAfterUsingCoder(ns::Coder*) {
    ZNRLineSymbol* shared = symbolWithName(name_);
    // A name not registered now, such as that of a plug-in not loaded, becomes the none symbol,
    // and archiving the result again writes "None".
    return ns::Ref<Object>(shared ? shared : noneSymbol());
}
