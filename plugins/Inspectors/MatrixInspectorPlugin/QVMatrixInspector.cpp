/*
 * Ties the pane's controls to one matrix graphic, which matrix() works out afresh from the page
 * and selection at each call, so no pointer to it is kept. revert copies the graphic's values into
 * the controls; the set actions go the other way, reading the sender, changing the graphic, naming
 * the undo step and then calling ok. Rows and columns share setCount and setSpacingOf, told apart
 * by a flag. The change has to come before nameAction, because the name goes to the step just
 * recorded. A count or spacing that ends up unchanged names no step.
 */
#include "QVMatrixInspector.h"

#include "QVMatrixInspectorPlugin.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Button.h"
#include "appkit/Matrix.h"
#include "appkit/Nib.h"
#include "appkit/TextField.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <algorithm>

using namespace ns;

NS_DEFINE_CLASS(QVMatrixInspector)

void QVMatrixInspector::describeClass(ClassBuilder<QVMatrixInspector>& b) {
    NS_METHODS(b, matrix, naString, setNumberOfRows, setNumberOfColumns, setRowSpacing, setColumnSpacing, setWinding,
               setDrawsPreview)
        NS_PROPERTIES((numberOfRowsField, setNumberOfRowsField),
                      (numberOfColumnsField, setNumberOfColumnsField), (rowSpacingField, setRowSpacingField),
                      (columnSpacingField, setColumnSpacingField), (windingMatrix, setWindingMatrix),
                      (previewSwitch, setPreviewSwitch));
}

std::string QVMatrixInspector::inspectorDisplayName() { return QVMatrixInspectorString("Matrix Inspector"); }

std::string QVMatrixInspector::naString() const { return QVMatrixInspectorString("n/a"); }

namespace {

// The matrix a selection shows: the one selected matrix; else the page's key
// matrix when nothing is selected or when the one selected graphic lies
// inside it (a matrix just made from a text box is entered with its
// prototype selected, ready to edit, and is still the matrix being laid out).
ZNRMatrix* inspectedMatrix(ZNRPage* page, const QVInspectorSelection& selection) {
    if (selection.size() > 1) return nullptr;
    if (selection.size() == 1)
        if (auto* selected = dynamicCast<ZNRMatrix>(selection.front().get())) return selected;
    // The key graphic counts only if it is itself a matrix; otherwise key is null and the pane has
    // nothing to show.
    auto* key = page ? dynamicCast<ZNRMatrix>(page->keyGraphic()) : nullptr;
    if (!key || selection.empty()) return key;
    // Climbs from the selected graphic's container outwards, so a graphic nested several levels
    // deep inside the key matrix still finds it. Running out of containers means the selection
    // lies elsewhere.
    for (ZNRGraphic* inside = selection.front()->containingGraphic(); inside; inside = inside->containingGraphic())
        if (inside == key) return key;
    return nullptr;
}

} // namespace

bool QVMatrixInspector::isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage* page,
                                                                 const QVInspectorSelection& selection) {
    // Uses the same rule as matrix(), so the pane is offered for just those selections in which it
    // finds a matrix to edit.
    return inspectedMatrix(page, selection) != nullptr;
}

ZNRMatrix* QVMatrixInspector::matrix() const { return inspectedMatrix(currentPage(), currentSelection()); }

void QVMatrixInspector::awakeFromNib() {
    QVInspector::awakeFromNib();
    const std::pair<TextField*, SEL> fields[] = {
        {numberOfRowsField_.get(), NS_ACTION(QVMatrixInspector::setNumberOfRows).selector()},
        {numberOfColumnsField_.get(), NS_ACTION(QVMatrixInspector::setNumberOfColumns).selector()},
        {rowSpacingField_.get(), NS_ACTION(QVMatrixInspector::setRowSpacing).selector()},
        {columnSpacingField_.get(), NS_ACTION(QVMatrixInspector::setColumnSpacing).selector()}};
    // An outlet left unset is skipped. The inspector is both target and delegate of each field.
    for (const auto& [field, action] : fields) {
        if (!field) continue;
        field->setTarget(this);
        field->setDelegate(this);
        field->setAction(action);
    }
    if (windingMatrix_) {
        setTargetAction(windingMatrix_.get(), this, NS_ACTION(QVMatrixInspector::setWinding));
        // Empty selection must be allowed before the next line clears the radio buttons, since a
        // radio group otherwise keeps one cell chosen.
        windingMatrix_->setAllowsEmptySelection(true);
        windingMatrix_->selectCellAtRow(-1, -1);
    }
    setTargetAction(previewSwitch_.get(), this, NS_ACTION(QVMatrixInspector::setDrawsPreview));
}

void QVMatrixInspector::revert(Object* sender) {
    QVInspector::revert(sender);
    ZNRMatrix* m = matrix();
    ZNRDocument* document = currentDocument();
    // With no matrix or no document the controls keep what they show; the document is needed to
    // format the spacings.
    if (!m || !document) return;
    if (numberOfRowsField_) numberOfRowsField_->setIntValue(int(m->numberOfRows()));
    if (numberOfColumnsField_) numberOfColumnsField_->setIntValue(int(m->numberOfColumns()));
    // Spacing lies between cells, so it means something from two rows or columns on. With 1 row
    // and 3 columns the row field is disabled and reads "n/a", while the column field is enabled
    // and shows its measurement.
    auto showSpacing = [&](TextField* field, unsigned count, float spacing) {
        if (!field) return;
        const bool spaced = count >= 2;
        field->setEnabled(spaced);
        std::string text = spaced ? document->stringFromScaledMeasurement(spacing) : naString();
        KLTUpdateStringValue(field, String::with(text).get());
    };
    showSpacing(rowSpacingField_.get(), m->numberOfRows(), m->spacing().height);
    showSpacing(columnSpacingField_.get(), m->numberOfColumns(), m->spacing().width);
    // The cells' tags are winding rule values; a rule that no cell carries clears the choice, so
    // that no wrong one is shown.
    if (windingMatrix_ && !windingMatrix_->selectCellWithTag(m->winding())) windingMatrix_->selectCellAtRow(-1, -1);
    if (previewSwitch_) previewSwitch_->setState(m->drawsPreview() ? OnState : OffState);
}

// Puts the graphic's name into the translated format and gives the result to the undo manager, if
// there is one.
void QVMatrixInspector::nameAction(ZNRMatrix* m, std::string_view format) {
    if (UndoManager* undo = m->undoManager())
        KLTSetActionNameWithFormat(undo, QVMatrixInspectorString(format), m->localizedNameForUndo());
}

void QVMatrixInspector::setCount(Object* sender, bool rows) {
    auto* field = dynamicCast<Control>(sender);
    ZNRMatrix* m = matrix();
    if (!field || !m) return;
    const unsigned maxCount = metaclassCast<ZNRMatrix>(m->isa())->maxCount();
    // Compared as unsigned, so a negative entry is taken as the largest count.
    const unsigned typed = static_cast<unsigned>(field->intValue());
    const unsigned count = std::min(typed, maxCount);
    const unsigned current = rows ? m->numberOfRows() : m->numberOfColumns();
    if (count != current) {
        if (rows) m->setNumberOfRows(count);
        else m->setNumberOfColumns(count);
        // The engine keeps at least one row and column: a count it refused
        // names no step, which would otherwise rename the previous one.
        if ((rows ? m->numberOfRows() : m->numberOfColumns()) == current) return shouldRevert();
        nameAction(m, rows ? "set %@ row count" : "set %@ column count");
        ok(this);
    } else if (count != typed) {
        // The entry was cut to a count the matrix already has, so the graphic stays as it is but
        // the field shows the wrong number. If the limit were 50 and already reached, typing 80
        // would end here and the field would go back to 50.
        shouldRevert();
    }
}

void QVMatrixInspector::setNumberOfRows(Object* sender) { setCount(sender, true); }
void QVMatrixInspector::setNumberOfColumns(Object* sender) { setCount(sender, false); }

void QVMatrixInspector::setSpacingOf(Object* sender, bool rows) {
    auto* field = dynamicCast<Control>(sender);
    ZNRMatrix* m = matrix();
    if (!field || !m) return;
    const Size old = m->spacing();
    float value = rows ? old.height : old.width;
    // Text that cannot be read as a measurement leaves the graphic untouched.
    if (!scaledMeasurementFromString(&value, String::with(field->stringValue()).get())) return;
    value = std::min(value, metaclassCast<ZNRMatrix>(m->isa())->maxSpacing());
    // Compared after the limit is applied, so an entry above maxSpacing on a matrix already at it
    // restores the field and records no step.
    if (value == (rows ? old.height : old.width)) return shouldRevert();
    // Row spacing is the height and column spacing the width; the other half is passed back as it
    // was, because setSpacing takes both.
    m->setSpacing(rows ? Size{old.width, value} : Size{value, old.height});
    nameAction(m, rows ? "set %@ row spacing" : "set %@ column spacing");
    ok(this);
}

void QVMatrixInspector::setRowSpacing(Object* sender) { setSpacingOf(sender, true); }
void QVMatrixInspector::setColumnSpacing(Object* sender) { setSpacingOf(sender, false); }

void QVMatrixInspector::setWinding(Object* sender) {
    auto* control = dynamicCast<Matrix>(sender);
    ZNRMatrix* m = matrix();
    // The group may have no cell chosen, in which case there is no rule to set.
    Cell* cell = control ? control->selectedCell() : nullptr;
    if (!cell || !m) return;
    // The tag is the rule itself, as put on the cell when the pane was built.
    m->setWinding(int(cell->tag()));
    nameAction(m, "set %@ winding rule");
    ok(this);
}

void QVMatrixInspector::setDrawsPreview(Object* sender) {
    auto* control = dynamicCast<Control>(sender);
    ZNRMatrix* m = matrix();
    if (!control || !m) return;
    // Any state other than off counts as on, so the graphic gets a plain yes or no.
    const bool on = control->intValue() != OffState;
    m->setDrawsPreview(on);
    nameAction(m, on ? "set %@ previews cells" : "clear %@ previews cells");
    ok(this);
}
