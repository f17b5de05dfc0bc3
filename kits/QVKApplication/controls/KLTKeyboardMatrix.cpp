/*
 * Adds a keyboard focus ring to a matrix, kept apart from the selection. Gaining focus puts the
 * ring on a cell, arrows move it without selecting, and Space, Return or Enter turn the ringed
 * cell into the selection and send the action. The ring is held as a weak cell reference, checked
 * against the grid on each read.
 */
#include "QVKApplication/controls/KLTKeyboardMatrix.h"

#include "appkit/BezierPath.h"
#include "appkit/Cell.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

#include <algorithm>

NS_DEFINE_CLASS(KLTKeyboardMatrix)

void KLTKeyboardMatrix::describeClass(ns::ClassBuilder<KLTKeyboardMatrix>& b) {
    NS_METHODS(b, keyDown).property("keyCell", &KLTKeyboardMatrix::keyCell, &KLTKeyboardMatrix::setKeyCell);
}

bool KLTKeyboardMatrix::hasEnabledCell() const {
    ns::Ref<ns::Array> all = cells();
    for (std::size_t i = 0; i < all->count(); ++i)
        if (auto* cell = ns::dynamicCast<ns::Cell>(all->objectAtIndex(i)); cell && cell->isEnabled()) return true;
    return false;
}

// The weak reference covers a cell that was destroyed; the lookup covers one that lives on but has
// been taken out of the grid.
ns::Cell* KLTKeyboardMatrix::keyCell() const {
    ns::Cell* cell = keyCell_.get();
    long row, column;
    return cell && getRowColumnOfCell(&row, &column, cell) ? cell : nullptr;
}

void KLTKeyboardMatrix::setKeyCell(ns::Cell* cell) {
    keyCell_ = cell;
    setNeedsDisplay(true);
}

bool KLTKeyboardMatrix::acceptsFirstResponder() { return isEnabled() && hasEnabledCell(); }

bool KLTKeyboardMatrix::becomeFirstResponder() {
    ns::Cell* start = selectedCell();
    // Runs only when the selected cell is missing or disabled, and stops at the first enabled one,
    // row by row: with 3 columns, i = 4 is row 1, column 1. If there is none, the ring is cleared.
    for (long i = 0; (!start || !start->isEnabled()) && i < numberOfRows() * numberOfColumns(); ++i) {
        ns::Cell* cell = cellAtRow(i / numberOfColumns(), i % numberOfColumns());
        start = cell && cell->isEnabled() ? cell : nullptr;
    }
    setKeyCell(start);
    return true;
}

bool KLTKeyboardMatrix::resignFirstResponder() {
    // The ring's cell is kept; the redraw hides the ring because drawRect tests for focus.
    setNeedsDisplay(true);
    return true;
}

// Starts from the ringed cell, else from the selection. Empty and disabled places are stepped
// over: going right from column 0 with column 1 disabled lands on 2. At the edge the ring stays
// put, without wrapping. One step must be nonzero, or the loop could run forever.
void KLTKeyboardMatrix::moveKeyCell(long rowStep, long columnStep) {
    long row = selectedRow(), column = selectedColumn();
    if (ns::Cell* cell = keyCell()) getRowColumnOfCell(&row, &column, cell);
    if (row < 0 || column < 0) return setKeyCell(selectedCell());
    for (long r = row + rowStep, c = column + columnStep;
         r >= 0 && r < numberOfRows() && c >= 0 && c < numberOfColumns(); r += rowStep, c += columnStep)
        if (ns::Cell* cell = cellAtRow(r, c); cell && cell->isEnabled()) return setKeyCell(cell);
}

void KLTKeyboardMatrix::keyDown(ns::Event* event) {
    constexpr unsigned chorded = ns::CommandKeyMask | ns::ControlKeyMask | ns::AlternateKeyMask;
    // Shift is not among these keys, so Shift with an arrow still moves the ring.
    if (!isEnabled() || (event->modifierFlags() & chorded)) return Matrix::keyDown(event);
    switch (event->firstCharacter()) {
    case ns::UpArrowFunctionKey: return moveKeyCell(-1, 0);
    case ns::DownArrowFunctionKey: return moveKeyCell(1, 0);
    case ns::LeftArrowFunctionKey: return moveKeyCell(0, -1);
    case ns::RightArrowFunctionKey: return moveKeyCell(0, 1);
    case u' ':
    case ns::CarriageReturnCharacter:
    case ns::EnterCharacter:
        if (ns::Cell* cell = keyCell(); cell && cell->isEnabled()) {
            // The action may release the matrix, so it is held until sendAction returns. Selecting
            // first lets the action's receiver read the new choice.
            ns::Ref<KLTKeyboardMatrix> keep(this);
            selectCell(cell);
            sendAction();
        }
        return;
    default: return Matrix::keyDown(event);
    }
}

void KLTKeyboardMatrix::drawRect(ns::Rect rect) {
    Matrix::drawRect(rect);
    ns::Cell* cell = keyCell();
    long row, column;
    if (!cell || !window() || !window()->isKeyWindow() || window()->firstResponder() != this ||
        !getRowColumnOfCell(&row, &column, cell) || !ns::GraphicsContext::currentContext())
        return;
    ns::Color::keyboardFocusIndicatorColor()->setStroke();
    ns::Ref<ns::BezierPath> ring = ns::BezierPath::bezierPathWithRect(ns::InsetRect(cellFrameAtRow(row, column), 1, 1));
    ring->setLineWidth(2);
    ring->stroke();
}
