#pragma once
// A stroke along the path: ink, width (0 is the thinnest line the device
// shows), dash, cap and join (the values of ns::LineCapStyle and
// ns::LineJoinStyle), and clip: a clipped stroke is cut to the path's
// interior, so only its inner half shows.
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "appkit/Color.h"

#include "QuiveraEngine/styles/ZNRDash.h"

namespace ns {
class GraphicsContext;
}

class NS_EXPORT ZNRGraphicLineStyle : public ZNRGraphicStyle {
    NS_OBJECT(ZNRGraphicLineStyle, ZNRGraphicStyle)
    static void describeClass(ns::ClassBuilder<ZNRGraphicLineStyle>& b);

    // Black, width 1, solid, butt caps, miter joins, not clipped.
    static ns::Ref<ZNRGraphicLineStyle> strokeStyle();
    // Nil ink gives black, a nil dash a solid line.
    static ns::Ref<ZNRGraphicLineStyle> strokeStyleWithInkWidthDash(ns::Color* ink, float width, ZNRDash* dash);
    // The smallest width the user may give (widths below it are the system's own hairlines).
    static float minimumUserStrokeWidth() { return 0.1f; }

    // New styles equal to `style` but for one attribute; a nil style starts
    // from the default one. Negative widths become 0; caps and joins outside
    // their values, the default ones; a nil ink or dash keeps the old one.
    static ns::Ref<ZNRGraphicLineStyle> strokeStyleWithStyleInk(const ZNRGraphicLineStyle* style, ns::Color* ink);
    static ns::Ref<ZNRGraphicLineStyle> strokeStyleWithStyleWidth(const ZNRGraphicLineStyle* style, float width);
    static ns::Ref<ZNRGraphicLineStyle> strokeStyleWithStyleDash(const ZNRGraphicLineStyle* style, ZNRDash* dash);
    static ns::Ref<ZNRGraphicLineStyle> strokeStyleWithStyleCap(const ZNRGraphicLineStyle* style, int cap);
    static ns::Ref<ZNRGraphicLineStyle> strokeStyleWithStyleJoin(const ZNRGraphicLineStyle* style, int join);
    static ns::Ref<ZNRGraphicLineStyle> strokeStyleWithStyleClip(const ZNRGraphicLineStyle* style, bool clip);

    ns::Color* ink() const override { return ink_.get(); }
    ns::Color* color() const { return ink_.get(); }
    float width() const { return width_; }
    ZNRDash* dash() const { return dash_.get(); }
    int cap() const { return cap_; }
    int join() const { return join_; }
    bool clip() const { return clip_; }

    // Makes `ink` (the style's own when nil) the current context's stroke colour.
    void setInkAttributesWithInk(ns::Color* ink) const;
    // Sets the line settings of `context`'s drawing port (for code that
    // strokes through it directly) for a line of `width`: width, cap, join, dash.
    void configureContextWithWidth(ns::GraphicsContext* context, float width) const;
    // The same on a path, which strokes with its own settings.
    void configurePathWithWidth(ns::BezierPath* path, float width) const;

    std::string typeDescription() const override;
    bool isStrokeStyle() const override { return true; }
    ns::Ref<ZNRGraphicStyle> styleWithInk(ns::Color* ink) const override;
    void drawPath(const ns::BezierPath* path, ns::Object* graphic = nullptr, ns::Color* ink = nullptr) const override;
    float drawingOutset() const override;
    // Half the width around the path, and past it the tips of mitred
    // corners the miter limit keeps and the corners of square caps.
    ns::Rect drawnBoxOfPath(const ns::BezierPath* path) const override;
    // A line across the rectangle; a clipped stroke shows unclipped there, as
    // a line has no interior to cut it to.
    void drawSampleInRect(ns::Rect rect) const override;

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    // Keyed: "ZNRInk", "ZNRWidth", "ZNRDash", "ZNRCap", "ZNRJoin", "ZNRClip";
    // sequential: the same in that order (the flag as an int).
    NS_CODING_OVERRIDES

protected:
    ZNRGraphicLineStyle();
    ZNRGraphicLineStyle(const ZNRGraphicLineStyle& other)
        : ZNRGraphicStyle(other), ink_(other.ink_), width_(other.width_), dash_(other.dash_), cap_(other.cap_),
          join_(other.join_), clip_(other.clip_) {}
    ns::Ref<ZNRGraphicStyle> duplicate() const override { return ns::make<ZNRGraphicLineStyle>(*this); }

private:
    static ns::Ref<ZNRGraphicLineStyle> copyOf(const ZNRGraphicLineStyle* style);

    ns::Ref<ns::Color> ink_;
    float width_ = 1;
    ns::Ref<ZNRDash> dash_;
    int cap_ = 0;
    int join_ = 0;
    bool clip_ = false;
};
