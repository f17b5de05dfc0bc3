/*
 * Draws a button cell that fills its own rounded highlight when it is the selected cell of a
 * matrix, and leaves all other drawing to ButtonCell. The matrix decides which cell is
 * highlighted, not the cell's own state, so a cell drawn in another kind of view takes the plain
 * path.
 */
#include "QuiveraUI/inspection/inspectors/QVInspectorSelectionCell.h"

#include "QVKBasicApplication/KLTBezierPath.h"
#include "appkit/Color.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>

NS_DEFINE_CLASS(QVInspectorSelectionCell)

using namespace ns;

void QVInspectorSelectionCell::describeClass(ClassBuilder<QVInspectorSelectionCell>& b) {
    b.version(1);
    NS_METHODS(b, selectionCell);
}

QVInspectorSelectionCell::QVInspectorSelectionCell() : ButtonCell(static_cast<Image*>(nullptr)) {
    setShowsStateBy(ChangeGrayCellMask);
}

// Set again after the base copy, so a copy has this setting whatever its source was changed to.
QVInspectorSelectionCell::QVInspectorSelectionCell(const QVInspectorSelectionCell& other) : ButtonCell(other) {
    setShowsStateBy(ChangeGrayCellMask);
}

Ref<QVInspectorSelectionCell> QVInspectorSelectionCell::selectionCell() {
    return make<QVInspectorSelectionCell>();
}

bool QVInspectorSelectionCell::isSelectedInMatrix(View* view) const {
    auto* matrix = dynamicCast<Matrix>(view);
    return matrix && matrix->selectedCell() == this;
}

void QVInspectorSelectionCell::drawInteriorWithFrame(Rect frame, View* view) {
    if (!isSelectedInMatrix(view)) {
        ButtonCell::drawInteriorWithFrame(frame, view);
        return;
    }
    Rect highlight = InsetRect(frame, 1, 1);
    if (Ref<Color> color = highlightColorWithFrame(frame, view)) color->set();
    // A tenth of the width, rounded up: a frame 40 wide leaves a highlight of 38, so 3.8 becomes
    // 4.
    KLTBezierPath::fillRoundedRect(highlight, std::ceil(highlight.size.width / 10.0f));
    Image* shown = image();
    if (!shown) {
        // The highlight is filled already, so the base drawing goes on top of it.
        ButtonCell::drawInteriorWithFrame(frame, view);
        return;
    }
    // Whole points keep the icon sharp; drawing keeps it upright in a flipped matrix.
    Size size = shown->size();
    // A 32-point image in a frame 45 wide starts 6 points in, not 6.5.
    Point origin{frame.origin.x + std::floor((frame.size.width - size.width) / 2),
                 frame.origin.y + std::floor((frame.size.height - size.height) / 2)};
    shown->drawInRect(Rect{origin, size}, ZeroRect, CompositeSourceOver, 1.0f);
}
