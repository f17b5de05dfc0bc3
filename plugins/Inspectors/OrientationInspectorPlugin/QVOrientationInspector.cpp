/*
 * Shows the direction of the one selected shape in a matrix of picture cells and lets a click
 * change it. The orientation code links the parts: it is a cell's tag, the index into the word
 * table and the value given to the shape. Loading the nib tags the cells, revert finds them by tag
 * to select the current direction and dim the refused ones, and setOrientation carries the clicked
 * cell's tag back to the shape. The tags must therefore be in place before revert runs.
 */
#include "QVOrientationInspector.h"

#include "QVOrientationInspectorPlugin.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QuiveraEngine/graphics/ZNROrientatedShape.h"
#include "appkit/ButtonCell.h"
#include "appkit/Image.h"
#include "appkit/Color.h"
#include "appkit/Matrix.h"
#include "appkit/Nib.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <cstdio>

using namespace ns;

NS_DEFINE_CLASS(QVOrientationInspector)

void QVOrientationInspector::describeClass(ClassBuilder<QVOrientationInspector>& b) {
    NS_METHODS(b, setOrientation, imageNameOfOrientation, nameOfOrientation)
        .method("setupCell:withAlignment:", &QVOrientationInspector::setupCellWithAlignment)
        .property("orientationMatrix", &QVOrientationInspector::orientationMatrix,
                  &QVOrientationInspector::setOrientationMatrix);
}

namespace {

// Each direction's cell in the matrix, in the order the cells are set up.
struct OrientationCell {
    long row, column;
    int orientation;
};
// Row 0 is the top row, so the top right direction sits at row 0, column 2. The centre, row 1 and
// column 1, stands for no direction and is not set up.
constexpr OrientationCell orientationCells[] = {
    {0, 0, ZNRShapeOrientationTopLeft},    {0, 1, ZNRShapeOrientationTop},
    {0, 2, ZNRShapeOrientationTopRight},   {1, 0, ZNRShapeOrientationLeft},
    {1, 2, ZNRShapeOrientationRight},      {2, 0, ZNRShapeOrientationBottomLeft},
    {2, 1, ZNRShapeOrientationBottom},     {2, 2, ZNRShapeOrientationBottomRight},
};

// By code: the picture's name after "KLTShapeOrientation", and the words.
constexpr const char* orientationWords[ZNRShapeOrientationCount][2] = {
    {"Right", "Right"},           {"Bottom", "Bottom"},          {"Left", "Left"},
    {"Top", "Top"},               {"BottomRight", "Bottom Right"}, {"BottomLeft", "Bottom Left"},
    {"TopLeft", "Top Left"},      {"TopRight", "Top Right"},
};

// Guards the index into orientationWords; for a code outside the range both name methods return an
// empty string.
bool isOrientationCode(int orientation) { return orientation >= 0 && orientation < ZNRShapeOrientationCount; }

} // namespace

std::string QVOrientationInspector::inspectorDisplayName() {
    return QVOrientationInspectorString("Shape Orientation Inspector");
}

// Code 4, for example, gives "KLTShapeOrientationBottomRight", while nameOfOrientation looks up
// "Bottom Right" for it.
std::string QVOrientationInspector::imageNameOfOrientation(int orientation) {
    return isOrientationCode(orientation) ? std::string("KLTShapeOrientation") + orientationWords[orientation][0] : "";
}

std::string QVOrientationInspector::nameOfOrientation(int orientation) {
    return isOrientationCode(orientation) ? QVOrientationInspectorString(orientationWords[orientation][1]) : "";
}

bool QVOrientationInspector::isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage*,
                                                                      const QVInspectorSelection& selection) {
    if (selection.size() != 1) return false;
    auto* shape = dynamicCast<ZNROrientatedShape>(selection.front().get());
    // A shape with a single allowed direction leaves nothing to choose, so the pane is not offered
    // for it.
    return shape && shape->numberOfAllowedOrientations() > 1;
}

Object* QVOrientationInspector::object() const {
    const QVInspectorSelection& selection = currentSelection();
    return selection.empty() ? nullptr : selection.back().get();
}

// Null when the selection is empty or its last object has no orientation; revert and
// setOrientation both test for that.
ZNROrientatedShape* QVOrientationInspector::shape() const { return dynamicCast<ZNROrientatedShape>(object()); }

// The tag is set before the picture is sought, so a cell whose picture is missing still works: it
// gets a null image but keeps its tag and tool tip.
void QVOrientationInspector::setupCellWithAlignment(Cell* cell, int orientation) {
    if (!cell) return;
    cell->setTag(orientation);
    Bundle* bundle = metaclassCast<QVOrientationInspectorPlugin>(QVOrientationInspectorPlugin::classObject())->bundle();
    std::optional<std::string> path =
        bundle ? bundle->pathForImageResource(imageNameOfOrientation(orientation)) : std::nullopt;
    // Only the file's name is kept here: the picture is read when first drawn.
    // Marked flipped, as the matrix's rows run from the top, so it shows upright.
    Ref<Image> image = path ? Image::initByReferencingFile(*path) : nullptr;
    if (image) image->setFlipped(true);
    cell->setImage(image.get());
    if (orientationMatrix_) orientationMatrix_->setToolTipForCell(nameOfOrientation(orientation), cell);
}

void QVOrientationInspector::awakeFromNib() {
    QVInspector::awakeFromNib();
    if (!orientationMatrix_) return;
    setTargetAction(orientationMatrix_.get(), this, NS_ACTION(QVOrientationInspector::setOrientation));
    // Positions beyond the matrix are skipped here without complaint. It is revert that raises if
    // a direction then has no cell.
    for (const OrientationCell& place : orientationCells)
        if (place.row < orientationMatrix_->numberOfRows() && place.column < orientationMatrix_->numberOfColumns())
            setupCellWithAlignment(orientationMatrix_->cellAtRow(place.row, place.column), place.orientation);
}

// Raises NSInternalInconsistencyException when a direction has no cell.
void QVOrientationInspector::revert(Object* sender) {
    ZNROrientatedShape* inspected = shape();
    QVInspector::revert(sender);
    if (!inspected || !orientationMatrix_) return;
    // Selection and dimming both follow the shape, so each revert also undoes whatever a
    // previously inspected shape left in the cells.
    orientationMatrix_->selectCellWithTag(inspected->orientation());
    for (int orientation = 0; orientation < ZNRShapeOrientationCount; ++orientation) {
        Cell* cell = orientationMatrix_->cellWithTag(orientation);
        if (!cell) {
            // The longest text takes 48 characters, 37 fixed and at most 11 for a 32-bit number,
            // so it fits with its terminator.
            char reason[64];
            std::snprintf(reason, sizeof reason, "No cell for orientation %d in inspector", orientation);
            throw Exception(NSInternalInconsistencyException, reason);
        }
        cell->setEnabled(inspected->allowsOrientation(orientation));
    }
    orientationMatrix_->setNeedsDisplay(true);
}

// Turns the clicked cell's tag into the shape's new direction. A sender that is not a matrix, or
// one without a selected cell, changes nothing.
void QVOrientationInspector::setOrientation(Object* sender) {
    auto* matrix = dynamicCast<Matrix>(sender);
    ZNROrientatedShape* inspected = shape();
    Cell* cell = matrix ? matrix->selectedCell() : nullptr;
    if (!inspected || !cell) return;
    const int orientation = int(cell->tag());
    // A dimmed cell takes no click, but a direction the shape refuses must
    // not reach the engine, which raises for it.
    if (!inspected->allowsOrientation(orientation)) return shouldRevert();
    // Clicking the direction already in force ends here, so it neither renames the undo action nor
    // reaches ok.
    if (orientation == inspected->orientation()) return;
    inspected->setOrientation(orientation);
    // The shape's localized name fills the %@ of the translated format. A shape without an undo
    // manager is still changed, just without a name for the action.
    if (UndoManager* undo = inspected->undoManager())
        KLTSetActionNameWithFormat(undo, QVOrientationInspectorString("set %@ orientation"),
                                   inspected->localizedNameForUndo());
    ok(this);
}
