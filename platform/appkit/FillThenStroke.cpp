#include "appkit/FillThenStroke.h"

#include "appkit/CairoLineSettings.h"
#include "appkit/GraphicsContext.h"

#include <cairo.h>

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
    const CairoLineSettings lines(cr);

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
    lines.putBack(cr);
}

} // namespace ns
