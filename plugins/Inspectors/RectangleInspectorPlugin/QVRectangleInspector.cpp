/*
 * Shows the corner settings of one selected rectangle and writes the user's changes back to it.
 * awakeFromNib connects the controls to their actions, and revert copies the rectangle's state
 * into them. An action looks the rectangle up again through rectangle(), changes it, names the
 * undo step and then calls ok. The slider and the field show the same radius, so an edit in one
 * also updates the other. The two matrices identify their choices by cell tag, which is passed to
 * the rectangle as the mode or type.
 */
#include "QVRectangleInspector.h"

#include "QVRectangleInspectorPlugin.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "appkit/Button.h"
#include "appkit/Matrix.h"
#include "appkit/Nib.h"
#include "appkit/Slider.h"
#include "appkit/TextField.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

using namespace ns;

NS_DEFINE_CLASS(QVRectangleInspector)

void QVRectangleInspector::describeClass(ClassBuilder<QVRectangleInspector>& b) {
    // The controls reach their actions by selector, so the methods used with NS_ACTION in
    // awakeFromNib are listed here.
    NS_METHODS(b, updateCornerRadiusSlider, updateCornerRadiusField, setCornerRadiusTo, setCornerRadius,
               setCornerRadiusFromField, setHasMaxCornerRadius, setTextBoundsMode, setCornerType)
        NS_PROPERTIES((radiusSlider, setRadiusSlider), (radiusMinField, setRadiusMinField),
                      (radiusMaxField, setRadiusMaxField), (radiusCurField, setRadiusCurField),
                      (radiusMaxSwitch, setRadiusMaxSwitch), (textBoundsMatrix, setTextBoundsMatrix),
                      (cornerTypeMatrix, setCornerTypeMatrix));
}

std::string QVRectangleInspector::inspectorDisplayName() { return QVRectangleInspectorString("Attribute Inspector"); }

bool QVRectangleInspector::isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage*,
                                                                    const QVInspectorSelection& selection) {
    // The size is tested first, so front() is not called on an empty selection.
    return selection.size() == 1 && dynamicCast<ZNRRectangle>(selection.front().get());
}

Object* QVRectangleInspector::object() const {
    const QVInspectorSelection& selection = currentSelection();
    return selection.empty() ? nullptr : selection.back().get();
}

// Null when nothing is selected or the selected object is no rectangle; the actions test for this
// before they change anything.
ZNRRectangle* QVRectangleInspector::rectangle() const { return dynamicCast<ZNRRectangle>(object()); }

void QVRectangleInspector::awakeFromNib() {
    // The descriptions come from the class, not from an instance, so the tool tips can be set
    // while no rectangle is selected.
    auto* meta = metaclassCast<ZNRRectangle>(ZNRRectangle::classObject());
    textBoundsDescriptions_ = meta->textBoundsModeDescriptions();
    cornerTypeDescriptions_ = meta->cornerTypeDescriptions();
    QVInspector::awakeFromNib();
    setTargetAction(radiusSlider_.get(), this, NS_ACTION(QVRectangleInspector::setCornerRadius));
    for (TextField* field : {radiusMinField_.get(), radiusMaxField_.get()})
        if (field) field->setEditable(false);
    // The field also takes the inspector as its delegate, which the slider and the switch do not.
    if (radiusCurField_) {
        radiusCurField_->setTarget(this);
        radiusCurField_->setDelegate(this);
        radiusCurField_->setAction(NS_ACTION(QVRectangleInspector::setCornerRadiusFromField).selector());
    }
    setTargetAction(radiusMaxSwitch_.get(), this, NS_ACTION(QVRectangleInspector::setHasMaxCornerRadius));
    auto configure = [this](Matrix* matrix, SEL action, const std::vector<std::string>& tips, long count) {
        if (!matrix) return;
        matrix->setTarget(this);
        matrix->setAction(action);
        // Empty selection has to be allowed before the next line clears it, since (-1, -1) stands
        // for no cell.
        matrix->setAllowsEmptySelection(true);
        matrix->selectCellAtRow(-1, -1);
        // A tag doubles as the index into tips. The loop ends at the shorter of the two, so with
        // count 4 and three descriptions only tags 0 to 2 get a tool tip.
        for (long tag = 0; tag < count && tag < long(tips.size()); ++tag)
            if (Cell* cell = matrix->cellWithTag(tag)) matrix->setToolTipForCell(tips[std::size_t(tag)], cell);
    };
    configure(textBoundsMatrix_.get(), NS_ACTION(QVRectangleInspector::setTextBoundsMode).selector(),
              textBoundsDescriptions_, 3);
    configure(cornerTypeMatrix_.get(), NS_ACTION(QVRectangleInspector::setCornerType).selector(),
              cornerTypeDescriptions_, 4);
}

void QVRectangleInspector::revert(Object* sender) {
    ZNRRectangle* r = rectangle();
    ZNRDocument* document = currentDocument();
    // Without a rectangle or a document only the base class reverts, and the controls here keep
    // what they showed.
    if (!r || !document) return QVInspector::revert(sender);
    const float maximum = r->maximumUsableCornerRadius(), usable = r->usableCornerRadius();
    QVInspector::revert(sender);

    if (radiusSlider_) {
        // The limits go in before the value, so that the radius is placed within this rectangle's
        // range and not the range of the one shown before.
        radiusSlider_->setMinValue(0);
        radiusSlider_->setMaxValue(maximum);
    }
    updateCornerRadiusSlider(usable);
    updateCornerRadiusField(usable);
    if (radiusMinField_) KLTUpdateStringValue(radiusMinField_.get(), String::with(stringFromScaledMeasurement(0)).get());
    if (radiusMaxField_)
        KLTUpdateStringValue(radiusMaxField_.get(), String::with(stringFromScaledMeasurement(maximum)).get());

    const bool atMaximum = r->hasMaxCornerRadius();
    if (radiusSlider_) radiusSlider_->setEnabled(!atMaximum);
    // This has to follow updateCornerRadiusField, which has just written the radius: at the
    // maximum the field is blank and disabled, and the slider alone shows the value.
    if (radiusCurField_) {
        radiusCurField_->setEnabled(!atMaximum);
        if (atMaximum) radiusCurField_->setStringValue("");
    }
    if (radiusMaxSwitch_) radiusMaxSwitch_->setState(atMaximum ? OnState : OffState);

    // With a usable radius of 0 there are no corners to shape, so both matrices are disabled and
    // show no choice.
    const bool cornered = usable != 0;
    if (cornerTypeMatrix_) {
        cornerTypeMatrix_->setEnabled(cornered);
        // The selection is also cleared when no cell carries the rectangle's corner type, so a
        // stale choice does not stay lit.
        if (!cornered || !cornerTypeMatrix_->selectCellWithTag(r->cornerType())) cornerTypeMatrix_->selectCellAtRow(-1, -1);
    }
    if (textBoundsMatrix_) {
        // Text bounds need corners and also text that is not shaped.
        const bool bounded = cornered && !r->shouldShapeText();
        textBoundsMatrix_->setEnabled(bounded);
        if (!bounded || !textBoundsMatrix_->selectCellWithTag(r->textBoundsMode()))
            textBoundsMatrix_->selectCellAtRow(-1, -1);
    }
}

void QVRectangleInspector::updateCornerRadiusSlider(float radius) {
    if (radiusSlider_) radiusSlider_->setFloatValue(radius);
}

void QVRectangleInspector::updateCornerRadiusField(float radius) {
    if (radiusCurField_)
        KLTUpdateStringValue(radiusCurField_.get(), String::with(stringFromScaledMeasurement(radius)).get());
}

void QVRectangleInspector::nameAction(ZNRRectangle* r, std::string_view format) {
    // The format is looked up in the bundle's texts first, and then its %@ is filled with the
    // rectangle's name for undo. Without an undo manager there is no step to name.
    if (UndoManager* undo = r->undoManager())
        KLTSetActionNameWithFormat(undo, QVRectangleInspectorString(format), r->localizedNameForUndo());
}

void QVRectangleInspector::setCornerRadiusTo(float radius) {
    ZNRRectangle* r = rectangle();
    if (!r) return;
    // Shared by the slider, the field and switching the maximum off. The change comes first, then
    // the name for its undo step, then ok.
    r->setCornerRadius(radius);
    nameAction(r, "set %@ corner radius");
    ok(this);
}

void QVRectangleInspector::setCornerRadius(Object* sender) {
    auto* slider = dynamicCast<Control>(sender);
    ZNRRectangle* r = rectangle();
    if (!slider || !r) return;
    setCornerRadiusTo(slider->floatValue());
    // The radius is read back from the rectangle, so the field shows what it holds after the
    // change and not what the slider sent.
    updateCornerRadiusField(r->cornerRadius());
}

void QVRectangleInspector::setCornerRadiusFromField(Object* sender) {
    auto* field = dynamicCast<Control>(sender);
    ZNRRectangle* r = rectangle();
    if (!field || !r) return;
    float radius = r->cornerRadius();
    // Text that cannot be read as a measurement ends the action with the rectangle unchanged.
    if (!scaledMeasurementFromString(&radius, String::with(field->stringValue()).get())) return;
    // A value that is not a number counts as different.
    if (radius == r->cornerRadius()) return shouldRevert();
    setCornerRadiusTo(radius);
    // Only the slider needs updating here, because the radius came from the field.
    updateCornerRadiusSlider(r->cornerRadius());
}

void QVRectangleInspector::setHasMaxCornerRadius(Object* sender) {
    // Ends any text editing in the pane before the switch is read and the rectangle changed.
    controlEndTextEditing();
    auto* button = dynamicCast<Control>(sender);
    ZNRRectangle* r = rectangle();
    if (!button || !r) return;
    if (button->intValue() != OffState) {
        r->setHasMaxCornerRadius(true);
        nameAction(r, "set %@ maximum corner radius");
        ok(this);
    } else {
        // The rectangle keeps the maximum it had, as a fixed radius.
        setCornerRadiusTo(radiusSlider_ ? float(radiusSlider_->maxValue()) : r->maximumUsableCornerRadius());
    }
}

void QVRectangleInspector::setTextBoundsMode(Object* sender) {
    controlEndTextEditing();
    auto* matrix = dynamicCast<Matrix>(sender);
    ZNRRectangle* r = rectangle();
    Cell* cell = matrix ? matrix->selectedCell() : nullptr;
    // A matrix with no selected cell has no tag to pass on, so the rectangle stays as it is.
    if (!cell || !r) return;
    r->setTextBoundsMode(int(cell->tag()));
    nameAction(r, "set %@ text bounds mode");
    ok(this);
}

void QVRectangleInspector::setCornerType(Object* sender) {
    controlEndTextEditing();
    auto* matrix = dynamicCast<Matrix>(sender);
    ZNRRectangle* r = rectangle();
    Cell* cell = matrix ? matrix->selectedCell() : nullptr;
    if (!cell || !r) return;
    // The tag is the corner type itself: the third cell, tagged 2, sets type 2.
    r->setCornerType(int(cell->tag()));
    nameAction(r, "set %@ corner type");
    ok(this);
}
