#pragma once
// A mark drawn at an end of a line (arrow heads and the like). Symbols are
// shared and found by name in a registry, in the order they were registered
// (the built-in ones first); the none symbol stands for a bare line end.
//
// Geometry: a symbol is laid with its tip on the line's end point, pointing
// along the line's direction there (`angle`, radians, 0 along +x). Its length
// is scale x (40 + 8 x the line's width), so it grows with the line, and its
// width is 0.8 x its length.
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

#include <string>
#include <vector>

namespace ns {
class BezierPath;
class Color;
template <class T>
class ClassBuilder;
} // namespace ns

NS_EXPORT_STRINGS(ZNRLineSymbolName_None, ZNRLineSymbolName_Arrow, ZNRLineSymbolName_OpenArrow,
                  ZNRLineSymbolName_Circle, ZNRLineSymbolName_Square, ZNRLineSymbolName_Diamond,
                  ZNRLineSymbolName_Bar);

class NS_EXPORT ZNRLineSymbol : public ns::Object {
    NS_OBJECT(ZNRLineSymbol, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRLineSymbol>& b);

    // The outline in the symbol's own space: tip at the origin, pointing
    // along +x, length 1, half-width 0.4; closed outlines are filled, open
    // ones stroked with the line's width.
    struct Outline {
        std::vector<ns::Point> points;
        bool closed = true;
        bool round = false; // a circle through the points' bounds instead
    };

    static ZNRLineSymbol* noneSymbol();
    // The shared symbol of that name; nil for a name none has.
    static ZNRLineSymbol* symbolWithName(const std::string& name);
    // Every registered name, the none symbol's first.
    static std::vector<std::string> symbolNames();
    // Adds a symbol (a plug-in's) after the others; false, changing nothing,
    // when its name is taken.
    static bool registerSymbol(ZNRLineSymbol* symbol);
    static ns::Ref<ZNRLineSymbol> symbolWithOutline(const std::string& name, Outline outline);

    const std::string& symbolName() const { return name_; }
    bool isNoneSymbol() const { return outline_.points.empty(); }

    static float symbolLength(float scale, float strokeWidth) { return scale * (40 + 8 * strokeWidth); }
    // The symbol laid at `point`; empty for the none symbol.
    ns::Ref<ns::BezierPath> pathAtPoint(ns::Point point, float angle, float scale, float strokeWidth) const;
    // How far back from the end point the line itself should stop, so that its
    // end hides under the symbol instead of poking through the tip.
    float lineInset(float scale, float strokeWidth) const;
    // Draws the symbol in `ink` (the current colour when nil) into the current
    // context; `pageView` is the view drawn for (nil: none), unused by the
    // built-in symbols. Leaves the context's state as it found it.
    void drawAtPoint(ns::Point point, float angle, ns::Color* ink, float scale, float strokeWidth,
                     ns::Object* pageView) const;

    // Symbols are shared; archives hold the name and read back the
    // registered symbol (an unknown name reads as the none symbol).
    ns::Ref<Object> copy() const override { return ns::Ref<Object>(const_cast<ZNRLineSymbol*>(this)); }
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override { return std::hash<std::string>{}(name_); }
    std::string description() const override { return "<ZNRLineSymbol: " + name_ + ">"; }
    NS_CODING_SUPPORTED
    ns::Ref<Object> awakeAfterUsingCoder(ns::Coder* coder) override;

protected:
    ZNRLineSymbol() = default;
    ZNRLineSymbol(std::string name, Outline outline) : name_(std::move(name)), outline_(std::move(outline)) {}

private:
    std::string name_ = ZNRLineSymbolName_None;
    Outline outline_;
};
