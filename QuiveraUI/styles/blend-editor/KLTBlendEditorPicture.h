#pragma once
// The blend editor's whole drawing kept as pixels, so that a redraw of an
// unchanged editor is one copy instead of some fifty small fills, frames,
// swatches and knobs. The picture is kept for what the drawing shows (the
// blend, the highlighted stop and its preview colour, the size, the frame
// colour of the first responder, the contrast colour) and for the
// destination's scale; anything else draws afresh. It is used only where a
// copy shows exactly what drawing would: pixels without a log, shadow,
// pattern or other compositing, and the editor's bounds on whole device
// pixels of an unturned space.
#include "QVKBasicApplication/KLTSimpleBlend.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/values/Geometry.h"

#include <functional>

class NS_EXPORT KLTBlendEditorPicture {
public:
    // What the drawing shows. The objects are held, so an object freed and
    // another made at its address never passes for the one drawn.
    struct Subject {
        ns::Ref<KLTSimpleBlend> blend;
        unsigned highlightChip = 0;
        ns::Ref<ns::Color> highlightChipColor;
        ns::Size size;
        bool firstResponder = false;
        ns::RGBA contrast;
        friend bool operator==(const Subject&, const Subject&) = default;
    };

    // Pictures larger than this on a side are drawn directly: they would cost
    // more memory than a redraw is worth.
    static constexpr int maximumSide = 4096;

    // Paints the picture of `subject` over `bounds` (user space of `context`),
    // first drawing it with `drawing` when the kept one shows something else.
    // Answers false, painting nothing, where a copy would not show the same;
    // the caller then draws directly.
    bool paint(ns::GraphicsContext* context, ns::Rect bounds, Subject subject, const std::function<void()>& drawing);

private:
    Subject subject_;
    double scaleX_ = 0, scaleY_ = 0;
    ns::Ref<ns::GraphicsContext> picture_;
};
