/*
 * Turns changes in the colour well and the winding-rule matrix into new fill styles, and shows a
 * given fill style in those same controls. An edit builds a style from the current one plus the
 * changed value and goes through setFillStyle to the editor's setCurrentStyle; revertStyle carries
 * values the other way. The controls get their target and action in awakeFromNib, so the outlets
 * must be set by then.
 */
#include "QuiveraUI/styles/style-editor/QVStyleEditorFillPane.h"

#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"

#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVStyleEditorFillPane)

using namespace ns;

void QVStyleEditorFillPane::describeClass(ClassBuilder<QVStyleEditorFillPane>& b) {
    NS_METHODS(b, setFillColorEnabled, setFillTypeEnabled, setFillStyle, setFillColor, setFillType)
        NS_PROPERTIES((fillColorWell, setFillColorWell), (fillTypeBox, setFillTypeBox),
                      (fillTypeMatrix, setFillTypeMatrix));
}

bool QVStyleEditorFillPane::isPaneForStyle(ZNRGraphicStyle* style) const {
    return style && ns::isa<ZNRGraphicFillStyle>(style);
}

ZNRGraphicFillStyle* QVStyleEditorFillPane::fillStyle() const { return dynamicCast<ZNRGraphicFillStyle>(style()); }

void QVStyleEditorFillPane::awakeFromNib() {
    QVStyleEditorPane::awakeFromNib();
    setTargetAction(fillColorWell_.get(), this, NS_ACTION(QVStyleEditorFillPane::setFillColor));
    if (fillTypeMatrix_) {
        setTargetAction(fillTypeMatrix_.get(), this, NS_ACTION(QVStyleEditorFillPane::setFillType));
        // No rule looks chosen until revertStyle selects the cell for a fill style.
        fillTypeMatrix_->deselectAllCells();
    }
}

void QVStyleEditorFillPane::revertStyle(ZNRGraphicStyle* style) {
    auto* fill = dynamicCast<ZNRGraphicFillStyle>(style);
    if (!fill) return;
    if (fillColorWell_) fillColorWell_->setColor(fill->ink());
    if (fillTypeMatrix_) fillTypeMatrix_->selectCellWithTag(fill->windingRule());
}

void QVStyleEditorFillPane::endEditing() {
    // An active well goes on taking colours from the shared colour panel, so it is released when
    // editing ends.
    if (fillColorWell_ && fillColorWell_->isActive()) fillColorWell_->deactivate();
}

void QVStyleEditorFillPane::setFillColorEnabled(bool flag) {
    if (fillColorWell_) fillColorWell_->setEnabled(flag);
}

void QVStyleEditorFillPane::setFillTypeEnabled(bool flag) {
    if (fillTypeMatrix_) fillTypeMatrix_->setEnabled(flag);
}

void QVStyleEditorFillPane::setFillStyle(ZNRGraphicStyle* style) {
    if (QVStyleEditor* editor = styleEditor()) editor->setCurrentStyle(style);
}

void QVStyleEditorFillPane::setFillColor(ColorWell* sender) {
    ZNRGraphicFillStyle* current = fillStyle();
    // The same colour again makes no new style, so no edit is reported. Without a current fill
    // style the comparison is skipped and the factory is given null.
    if (!sender || (current && sender->color() == current->color())) return;
    setFillStyle(ZNRGraphicFillStyle::fillStyleWithStyleInk(current, sender->color()).get());
}

void QVStyleEditorFillPane::setFillType(Matrix* sender) {
    Cell* cell = sender ? sender->selectedCell() : nullptr;
    if (!cell) return;
    // The cell's tag, not its row, carries the rule. The temporary that holds the new style lives
    // until this call returns.
    setFillStyle(ZNRGraphicFillStyle::fillStyleWithStyleWindingRule(fillStyle(), static_cast<int>(cell->tag())).get());
}
