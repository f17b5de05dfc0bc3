/*
 * Supplies the fixed knob size, the small pointer shape and the link to the view being served. One
 * cell can serve several views in turn, so the client has to be set before it works for another
 * one.
 */
#include "QuiveraUI/styles/blend-editor/KLTBlendEditorSliderCell.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTBlendEditorSliderCell)

using namespace ns;

void KLTBlendEditorSliderCell::describeClass(ClassBuilder<KLTBlendEditorSliderCell>& b) {
    NS_METHODS(b, setClient, client, isVertical).method("knobRectFlipped:", &KLTBlendEditorSliderCell::knobRectFlipped);
}

KLTBlendEditorSliderCell::KLTBlendEditorSliderCell() { setTrackRect(Rect{{0, 0}, {100, 5}}); }

void KLTBlendEditorSliderCell::setClient(View* client) {
    client_ = client;
    setControlView(client);
}

Rect KLTBlendEditorSliderCell::knobRectFlipped(bool) const { return Rect{{0, 0}, {5, 6}}; }

// The client is switched before the base class starts tracking, which then already finds this view
// as the control view.
bool KLTBlendEditorSliderCell::startTrackingAt(Point point, View* view) {
    setClient(view);
    return SliderCell::startTrackingAt(point, view);
}

void KLTBlendEditorSliderCell::drawKnob(Rect knobRect) const {
    // A small pentagon pointing down at the chip below it, as a mini slider's knob does.
    Rect r = InsetRect(knobRect, 1.5f, 0.5f);
    // A 5 by 6 knob at the origin is inset to x 1.5...3.5 and y 0.5...5.5, so the tip is at (2.5,
    // 0.5) and the shoulders at y 2.75.
    float midX = MidX(r), shoulder = MinY(r) + r.size.height * 0.45f;
    Ref<BezierPath> knob = BezierPath::bezierPath();
    knob->moveToPoint({midX, MinY(r)});
    knob->lineToPoint({MaxX(r), shoulder});
    knob->lineToPoint({MaxX(r), MaxY(r)});
    knob->lineToPoint({MinX(r), MaxY(r)});
    knob->lineToPoint({MinX(r), shoulder});
    knob->closePath();
    (isEnabled() ? Color::whiteColor() : Color::controlColor())->setFill();
    (isEnabled() ? Color::darkGrayColor() : Color::controlShadowColor())->setStroke();
    knob->setLineWidth(1.0f);
    knob->fill();
    knob->stroke();
}
