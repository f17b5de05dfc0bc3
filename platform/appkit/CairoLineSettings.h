#pragma once
// A port's line settings read before a stroke changes them and put back
// after, so a stroke leaves the port as it found it without saving cairo's
// whole state (clip included) for every shape.
#include <cairo.h>

#include <vector>

namespace ns {

class CairoLineSettings {
public:
    explicit CairoLineSettings(cairo_t* cr)
        : width_(cairo_get_line_width(cr)), miter_(cairo_get_miter_limit(cr)),
          tolerance_(cairo_get_tolerance(cr)), cap_(cairo_get_line_cap(cr)), join_(cairo_get_line_join(cr)),
          dash_(static_cast<std::size_t>(cairo_get_dash_count(cr))) {
        if (!dash_.empty()) cairo_get_dash(cr, dash_.data(), &dashOffset_);
    }
    void putBack(cairo_t* cr) const {
        cairo_set_line_width(cr, width_);
        cairo_set_line_cap(cr, cap_);
        cairo_set_line_join(cr, join_);
        cairo_set_miter_limit(cr, miter_);
        cairo_set_tolerance(cr, tolerance_);
        cairo_set_dash(cr, dash_.empty() ? nullptr : dash_.data(), static_cast<int>(dash_.size()),
                       dashOffset_);
    }

private:
    double width_, miter_, tolerance_;
    cairo_line_cap_t cap_;
    cairo_line_join_t join_;
    std::vector<double> dash_;
    double dashOffset_ = 0;
};

} // namespace ns
