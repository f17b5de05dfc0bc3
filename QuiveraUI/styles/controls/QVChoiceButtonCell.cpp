/*
 * Draws a button cell that, when on, gets a coloured frame over the inherited interior. The
 * push-on push-off type set at construction supplies the state that the drawing tests.
 */
#include "QuiveraUI/styles/controls/QVChoiceButtonCell.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "foundation/values/Geometry.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVChoiceButtonCell)

using namespace ns;

void QVChoiceButtonCell::describeClass(ClassBuilder<QVChoiceButtonCell>& b) {
    NS_METHODS(b, choiceCell);
}

QVChoiceButtonCell::QVChoiceButtonCell(const std::string& title) : ButtonCell(title) {
    setButtonType(PushOnPushOffButton);
}

Ref<QVChoiceButtonCell> QVChoiceButtonCell::choiceCell(const std::string& title) {
    return make<QVChoiceButtonCell>(title);
}

void QVChoiceButtonCell::drawInteriorWithFrame(Rect frame, View* view) {
    ButtonCell::drawInteriorWithFrame(frame, view);
    if (state() != OnState || isTransparent()) return;
    // A frame two points wide inside the cell, over the light fill of the on state.
    Color::alternateSelectedControlColor()->setStroke();
    Ref<BezierPath> ring = BezierPath::bezierPathWithRect(InsetRect(frame, 1.5f, 1.5f));
    // Centred 1.5 points in, the 3-point line covers the cell's outermost 3 points; a disabled
    // cell gets a thin line from 1 to 2 points in.
    ring->setLineWidth(isEnabled() ? 3 : 1);
    ring->stroke();
}
