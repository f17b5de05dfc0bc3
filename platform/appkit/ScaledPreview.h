#pragma once
// The pixels a view shows of a content view inside it (a clip view's
// document), kept with the rectangle of the content they show, so that they
// can be shown again, scaled, wherever a change of the content's scale or
// place puts that rectangle: a picture that answers at once while the
// content's exact drawing waits. It never stands for the content anywhere
// but in the window it was read from.
#include "foundation/values/Geometry.h"

#include <cstddef>
#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace ns {

class Color;
class View;

class NS_EXPORT ScaledPreview {
public:
    ~ScaledPreview();
    ScaledPreview(const ScaledPreview&) = delete;
    ScaledPreview& operator=(const ScaledPreview&) = delete;

    // What the window shows under `view`'s visible rect, or nil where it
    // cannot be read whole (no window image, a turned view, nothing shown).
    static std::unique_ptr<ScaledPreview> capture(View* view, View* content);
    // The share of `view`'s visible rect the kept pixels cover where their
    // rectangle of `content` lies now (0 to 1).
    double coverage(View* view, View* content) const;
    // Into the focused `view`: its visible rect filled with `background`,
    // then the kept pixels scaled onto where their rectangle of `content`
    // lies now. Answers the area painted, in the window's base coordinates.
    Rect paint(View* view, View* content, Color* background) const;

private:
    ScaledPreview(std::unique_ptr<unsigned char[]> buffer, std::size_t size, cairo_surface_t* pixels, Rect shown)
        : buffer_(std::move(buffer)), bufferSize_(size), pixels_(pixels), shown_(shown) {}

    // The pixels' memory: kept for the next preview when this one ends,
    // since fresh memory of a window's size costs more to fault in than the
    // whole preview takes to show.
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t bufferSize_;
    cairo_surface_t* pixels_;
    // The content's rectangle the pixels show, in the content's coordinates.
    Rect shown_;
};

} // namespace ns
