#include "appkit/FillThenStroke.h"

#include "appkit/CairoLineSettings.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"

#include <cairo.h>

#include <algorithm>
#include <optional>

namespace ns {

namespace {

// One setting of the port changed for a shape and put back after, each only
// where it differs: the shapes of a page mostly share their settings, so a
// page of them changes little more than the colours.
template <class Value, Value (*Get)(cairo_t*), void (*Set)(cairo_t*, Value)>
class PortSetting {
public:
    PortSetting(cairo_t* cr, Value wanted) : cr_(cr), was_(Get(cr)), changed_(was_ != wanted) {
        if (changed_) Set(cr, wanted);
    }
    ~PortSetting() {
        if (changed_) Set(cr_, was_);
    }
    PortSetting(const PortSetting&) = delete;
    PortSetting& operator=(const PortSetting&) = delete;

private:
    cairo_t* cr_;
    Value was_;
    bool changed_;
};

using OperatorSetting = PortSetting<cairo_operator_t, cairo_get_operator, cairo_set_operator>;
using FillRuleSetting = PortSetting<cairo_fill_rule_t, cairo_get_fill_rule, cairo_set_fill_rule>;
using WidthSetting = PortSetting<double, cairo_get_line_width, cairo_set_line_width>;
using CapSetting = PortSetting<cairo_line_cap_t, cairo_get_line_cap, cairo_set_line_cap>;
using JoinSetting = PortSetting<cairo_line_join_t, cairo_get_line_join, cairo_set_line_join>;
using MiterSetting = PortSetting<double, cairo_get_miter_limit, cairo_set_miter_limit>;
using ToleranceSetting = PortSetting<double, cairo_get_tolerance, cairo_set_tolerance>;

// The line settings of an undashed stroke on an undashed port, changed one
// by one; dashes go through the whole set (BezierPath::applyLineSettings).
struct SolidLineSettings {
    SolidLineSettings(cairo_t* cr, const BezierPath& settings)
        : width(cr, settings.lineWidth()),
          cap(cr, static_cast<cairo_line_cap_t>(std::clamp<int>(settings.lineCapStyle(), 0, 2))),
          join(cr, static_cast<cairo_line_join_t>(std::clamp<int>(settings.lineJoinStyle(), 0, 2))),
          miter(cr, settings.miterLimit()), tolerance(cr, std::max(0.01f, settings.flatness())) {}
    WidthSetting width;
    CapSetting cap;
    JoinSetting join;
    MiterSetting miter;
    ToleranceSetting tolerance;
};

} // namespace

void FillThenStrokePath(const BezierPath& path, const BezierPath& lineSettings, const Color& fill, const Color& stroke) {
    if (!fill.isPatternColor() && !stroke.isPatternColor() &&
        FillThenStrokePlainPath(path, lineSettings, fill.rgba(), stroke.rgba()))
        return;
    GraphicsContext::saveGraphicsState();
    fill.setFill();
    stroke.setStroke();
    path.fill();
    path.strokeWithLineSettingsOf(&lineSettings);
    GraphicsContext::restoreGraphicsState();
}

bool FillThenStrokePlainPath(const BezierPath& path, const BezierPath& lineSettings, const RGBA& fill, const RGBA& stroke) {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context || !context->drawsPlainShapes()) return false;
    // What the fill and the stroke set on the port is put back after, as
    // each of them puts back its own; the source always changes.
    cairo_t* cr = context->portKeepingState();
    cairo_pattern_t* source = cairo_pattern_reference(cairo_get_source(cr));
    {
        const OperatorSetting over(cr, CAIRO_OPERATOR_OVER);
        const FillRuleSetting rule(
            cr, path.windingRule() == EvenOddWindingRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_new_path(cr);
        path.appendToCairo(cr);
        cairo_set_source_rgba(cr, fill.red, fill.green, fill.blue, fill.alpha);
        cairo_fill_preserve(cr);
        const bool dashed = !lineSettings.lineDashPattern().empty() || cairo_get_dash_count(cr) != 0;
        std::optional<CairoLineSettings> kept;
        std::optional<SolidLineSettings> solid;
        if (dashed) {
            kept.emplace(cr);
            lineSettings.applyLineSettings(cr);
        } else {
            solid.emplace(cr, lineSettings);
        }
        cairo_set_source_rgba(cr, stroke.red, stroke.green, stroke.blue, stroke.alpha);
        cairo_stroke(cr);
        if (kept) kept->putBack(cr);
    }
    cairo_set_source(cr, source);
    cairo_pattern_destroy(source);
    return true;
}

} // namespace ns
