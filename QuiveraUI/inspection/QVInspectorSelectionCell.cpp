/*
 * Draws one button of a selection row, taking over from the base cell where the button is selected
 * or has just a title. The highlight goes down first, then either the wrapped title or the icon on
 * top. Selection is read from the enclosing matrix at drawing time, not from the cell's own state.
 */
#include "QuiveraUI/inspection/QVInspectorSelectionCell.h"

#include "QVKBasicApplication/KLTBezierPath.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>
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

// Copies made through copy() pass through here, so they get the same state display setting as a
// fresh cell.
QVInspectorSelectionCell::QVInspectorSelectionCell(const QVInspectorSelectionCell& other) : ButtonCell(other) {
    setShowsStateBy(ChangeGrayCellMask);
}

Ref<QVInspectorSelectionCell> QVInspectorSelectionCell::selectionCell() {
    return make<QVInspectorSelectionCell>();
}

// Compares by identity with the matrix's selected cell. A view that is no matrix, or a null one,
// counts as not selected.
bool QVInspectorSelectionCell::isSelectedInMatrix(View* view) const {
    auto* matrix = dynamicCast<Matrix>(view);
    return matrix && matrix->selectedCell() == this;
}

void QVInspectorSelectionCell::drawInteriorWithFrame(Rect frame, View* view) {
    const bool selected = isSelectedInMatrix(view);
    if (selected) {
        // The inset leaves a point free on each side, and the rounding grows with the width: a
        // frame 48 wide gives a highlight 46 wide and a rounding of 5.
        Rect highlight = InsetRect(frame, 1, 1);
        if (Ref<Color> color = highlightColorWithFrame(frame, view)) color->set();
        KLTBezierPath::fillRoundedRect(highlight, std::ceil(highlight.size.width / 10.0f));
    }
    Image* shown = image();
    // Comes after the highlight, so a selected button without an icon has its title drawn over it.
    if (!shown && !title().empty()) {
        drawWrappedTitle(frame);
        return;
    }
    // The base draws unselected icons and buttons with neither icon nor title. What remains below
    // is a selected button with an icon.
    if (!selected || !shown) {
        ButtonCell::drawInteriorWithFrame(frame, view);
        return;
    }
    // Whole points keep the icon sharp; drawing keeps it upright in a flipped matrix.
    Size size = shown->size();
    // Rounded down after halving: a 33-point icon in a frame 48 wide starts 7 points in, not 7.5.
    Point origin{frame.origin.x + std::floor((frame.size.width - size.width) / 2),
                 frame.origin.y + std::floor((frame.size.height - size.height) / 2)};
    shown->drawInRect(Rect{origin, size}, ZeroRect, CompositeSourceOver, 1.0f);
}

// A pane's name is its button's only label: it takes as many lines as its
// words need, centred, rather than losing the words past the first line.
void QVInspectorSelectionCell::drawWrappedTitle(Rect frame) const {
    constexpr float sideMargin = 2;
    Ref<AttributedString> text = AttributedString::with(title(), titleAttributes().get());
    // A frame narrower than both margins gives a width of 0 rather than a negative one.
    const float width = std::max(0.0f, frame.size.width - 2 * sideMargin);
    const Rect measured = text->boundingRectWithSize({width, frame.size.height}, StringDrawingUsesLineFragmentOrigin);
    // Rounded up so the last line is not cut, then held to the frame. In a frame 40 high, text
    // measuring 23.4 takes 24 and starts 8 points from the frame's origin.
    const float height = std::min(frame.size.height, std::ceil(measured.size.height));
    text->drawInRect(Rect{{frame.origin.x + sideMargin, frame.origin.y + std::floor((frame.size.height - height) / 2)},
                          {width, height}});
}
