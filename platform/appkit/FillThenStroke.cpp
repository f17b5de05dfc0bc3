#include "appkit/FillThenStroke.h"

#include "appkit/GraphicsContext.h"

#include <cairo.h>

#include <vector>

namespace ns {

void FillThenStrokePath(const BezierPath& path, const BezierPath& lineSettings) {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context || !context->drawsPlainShapes()) {
        path.fill();
        path.strokeWithLineSettingsOf(&lineSettings);
        return;
    }
    // What the fill and the stroke set on the port, put back after, as
    // each of them puts back its own.
    cairo_t* cr = context->portKeepingState();
    cairo_pattern_t* source = cairo_pattern_reference(cairo_get_source(cr));
    const cairo_operator_t operation = cairo_get_operator(cr);
    const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
    const double width = cairo_get_line_width(cr), miter = cairo_get_miter_limit(cr), tolerance = cairo_get_tolerance(cr);
    const cairo_line_cap_t cap = cairo_get_line_cap(cr);
    const cairo_line_join_t join = cairo_get_line_join(cr);
    const int dashes = cairo_get_dash_count(cr);
    double dashOffset = 0;
    std::vector<double> dash(static_cast<std::size_t>(dashes));
    if (dashes > 0) cairo_get_dash(cr, dash.data(), &dashOffset);

    cairo_new_path(cr);
    path.appendToCairo(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cr, path.windingRule() == EvenOddWindingRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    const RGBA fill = context->fillColor();
    cairo_set_source_rgba(cr, fill.red, fill.green, fill.blue, fill.alpha);
    cairo_fill_preserve(cr);
    lineSettings.applyLineSettings(cr);
    const RGBA stroke = context->strokeColor();
    cairo_set_source_rgba(cr, stroke.red, stroke.green, stroke.blue, stroke.alpha);
    cairo_stroke(cr);

    cairo_set_source(cr, source);
    cairo_pattern_destroy(source);
    cairo_set_operator(cr, operation);
    cairo_set_fill_rule(cr, rule);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, cap);
    cairo_set_line_join(cr, join);
    cairo_set_miter_limit(cr, miter);
    cairo_set_tolerance(cr, tolerance);
    cairo_set_dash(cr, dashes > 0 ? dash.data() : nullptr, dashes, dashOffset);
}

} // namespace ns
