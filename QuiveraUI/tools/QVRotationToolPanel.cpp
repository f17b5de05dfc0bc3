/*
 * Asks for one angle in a sheet and passes it to the page view's selection. The nib is built in
 * code and its outlets are wired before awakeFromNib uses them; runModalWithPageView then fills
 * the field and starts the sheet. OK and Cancel both finish through endSheet, and
 * rotationSheetDidEnd hides the panel and drops the reference that kept it alive. The limits, if
 * other than the defaults, should be set before the sheet runs, since both the OK button's state
 * and the final check read them.
 */
#include "QuiveraUI/tools/QVRotationToolPanel.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/ZNRPageEditorView+RotationTool.h"

#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/Nib.h"
#include "appkit/TextField.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>
#include <cstdlib>
#include <limits>

NS_DEFINE_CLASS(QVRotationToolPanel)

using namespace ns;

namespace {

void buildRotationPanel(NibBuilder& nib) {
    auto controls = QVDocumentSheetPanel::buildOneValueSheet(nib, "Rotate", "Angle (deg):");
    nib.outlet(&QVRotationToolPanel::setAngleTextField, controls.field);
    nib.outlet(&QVRotationToolPanel::setOkButton, controls.ok);
    nib.outlet(&QVRotationToolPanel::setCancelButton, controls.cancel);
}

} // namespace

// The did-end name registered here has to match the SEL string in runModalWithPageView, as the
// sheet reports its end by that name.
void QVRotationToolPanel::describeClass(ClassBuilder<QVRotationToolPanel>& b) {
    NS_METHODS(b, rotationPanel, awakeFromNib, angleValue, setUserSelectionRotation, cancelUserSelectionRotation,
               pageView)
        NS_PROPERTIES((angleTextField, setAngleTextField), (okButton, setOkButton),
                      (cancelButton, setCancelButton))
        .method("setMinRotationAngle:maxRotationAngle:", &QVRotationToolPanel::setMinRotationAngleMaxRotationAngle)
        .method("runModalWithPageView:", &QVRotationToolPanel::runModalWithPageView)
        .method("rotationSheetDidEnd:returnCode:contextInfo:", &QVRotationToolPanel::rotationSheetDidEnd);
}

Ref<QVRotationToolPanel> QVRotationToolPanel::rotationPanel() {
    // The nib is registered under the class name on the first call; later calls find it there and
    // go straight to loading.
    if (!Nib::isRegistered(classObject()->name())) Nib::registerNib(classObject()->name(), &buildRotationPanel);
    return withNib<QVRotationToolPanel>();
}

void QVRotationToolPanel::awakeFromNib() {
    if (angleTextField_) {
        setInitialFirstResponder(angleTextField_.get());
        makeFirstResponder(angleTextField_.get());
        angleTextField_->setFloatValue(initialAngle);
    }
    setTargetAction(okButton_.get(), this, NS_ACTION(QVRotationToolPanel::setUserSelectionRotation));
    setTargetAction(cancelButton_.get(), this, NS_ACTION(QVRotationToolPanel::cancelUserSelectionRotation));
}

void QVRotationToolPanel::setMinRotationAngleMaxRotationAngle(float minimum, float maximum) {
    minAngle_ = minimum;
    maxAngle_ = maximum;
}

void QVRotationToolPanel::runModalWithPageView(ZNRPageEditorView* view) {
    // This reference to itself keeps the panel alive while the sheet is up, even if the caller
    // drops its own; rotationSheetDidEnd clears it.
    running_ = Ref<QVRotationToolPanel>(this);
    pageView_ = view;
    initialAngle_ = initialAngle;
    if (angleTextField_) angleTextField_->setFloatValue(initialAngle_);
    Application::sharedApplication()->beginSheet(this, view ? view->window() : nullptr, this,
                                                 SEL("rotationSheetDidEnd:returnCode:contextInfo:"), nullptr);
}

void QVRotationToolPanel::rotationSheetDidEnd(Window*, int, Object*) {
    // Clearing running_ may release the last other reference, so a local one holds the panel until
    // the method returns.
    Ref<QVRotationToolPanel> keep(this);
    orderOut(nullptr);
    running_ = nullptr;
}

float QVRotationToolPanel::angleValue() const {
    if (!angleTextField_) return std::numeric_limits<float>::quiet_NaN();
    std::string text = angleTextField_->stringValue();
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    // strtof leaves end at the start when it reads no number, which tells empty or wordy text from
    // a real 0. Text after a number is ignored: "30x" gives 30.
    return end == text.c_str() ? std::numeric_limits<float>::quiet_NaN() : value;
}

void QVRotationToolPanel::setUserSelectionRotation(Object*) {
    const float value = angleValue();
    // NaN fails both comparisons, so it needs its own test. With limits of -360 and 360, typing
    // 400 puts 360 in the field, while -400 or no number at all puts -360; the sheet stays open
    // with the text selected for retyping.
    if (std::isnan(value) || value < minAngle_ || value > maxAngle_) {
        Beep();
        if (angleTextField_) {
            angleTextField_->setFloatValue(value > maxAngle_ ? maxAngle_ : minAngle_);
            angleTextField_->selectText(nullptr);
        }
        return;
    }
    Ref<QVRotationToolPanel> keep(this);
    // The view is held weakly, so if it has gone the sheet just closes without turning anything.
    if (ZNRPageEditorView* view = pageView_.get()) ZNRPageEditorViewSetSelectionRotation(view, value);
    Application::sharedApplication()->endSheet(this, 1);
}

void QVRotationToolPanel::cancelUserSelectionRotation(Object*) {
    Application::sharedApplication()->endSheet(this, 0);
}

void QVRotationToolPanel::update() {
    QVDocumentSheetPanel::update();
    const float value = angleValue();
    // A NaN angle makes both comparisons false, so a field without a number disables OK too.
    if (okButton_) okButton_->setEnabled(minAngle_ <= value && value <= maxAngle_);
}
