/*
 * Edits the case of a roman-numeral formatter and previews it. Constructing the editor registers
 * the pane's builder; awakeFromNib connects the radio buttons and sets up a private sample
 * formatter. From then on revert copies the current case to that sample and to the radio buttons,
 * and selectCaseType goes the other way with a new formatter given to setFormatterTo.
 */
#include "QVRomanNumeralFormatterEditor.h"

#include "Formatter+ZNREditor.h"
#include "QVFormatterEdit.h"
#include "QVFormatterEditorPane.h"

#include "QVKFoundation/formatters/KLTRomanNumeralFormatter.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(QVRomanNumeralFormatterEditor)

namespace {

void buildRomanNumeralFormatterEditorPane(NibBuilder& nib) {
    QVFormatterEditorPane pane(Size{250, 90}, "RomanNumeralFormatterEditor");
    // The tags are the link to the code below: 1 stands for upper case and 0 for lower case in
    // both revert and selectCaseType.
    Ref<Matrix> radio = pane.radioColumn(Rect{{40, 40}, {200, 42}}, {{1, "Upper case (XIV)"}, {0, "Lower case (xiv)"}});
    pane.label(Rect{{0, 10}, {72, 20}}, "Sample:");
    Ref<TextField> sample = pane.sampleField(Rect{{76, 10}, {168, 20}});
    nib.outlet(&QVRomanNumeralFormatterEditor::setCaseRadio, radio.get());
    nib.outlet(&QVRomanNumeralFormatterEditor::setSampleTextField, sample.get());
    pane.finish<QVInspectorSubEditor>(nib);
}

} // namespace

void QVRomanNumeralFormatterEditor::describeClass(ClassBuilder<QVRomanNumeralFormatterEditor>& b) {
    NS_METHODS(b, selectCaseType)
        NS_PROPERTIES((caseRadio, setCaseRadio), (sampleTextField, setSampleTextField));
}

QVRomanNumeralFormatterEditor::QVRomanNumeralFormatterEditor() {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildRomanNumeralFormatterEditorPane);
}

void QVRomanNumeralFormatterEditor::awakeFromNib() {
    QVFormatterEditor::awakeFromNib();
    setTargetAction(caseRadio_.get(), this, NS_ACTION(QVRomanNumeralFormatterEditor::selectCaseType));
    sampleFormatter_ = Ref<Formatter>(make<KLTRomanNumeralFormatter>().get());
    if (sampleTextField_) {
        // The formatter goes on the cell before the value, so the value set next is shown as a
        // numeral.
        sampleTextField_->cell()->setFormatter(sampleFormatter_.get());
        sampleTextField_->setObjectValue(QVFormatterSampleObjectValue(KLTRomanNumeralFormatter::classObject()).get());
    }
}

void QVRomanNumeralFormatterEditor::revert() {
    auto* shown = dynamicCast<KLTRomanNumeralFormatter>(formatter());
    if (!shown) return;
    // The sample has its own formatter, so the case has to be carried over to it; setting the
    // value again below shows the sample in that case.
    if (auto* sample = dynamicCast<KLTRomanNumeralFormatter>(sampleFormatter_.get())) sample->setUppercase(shown->isUppercase());
    if (sampleTextField_) {
        sampleTextField_->cell()->setFormatter(sampleFormatter_.get());
        sampleTextField_->setObjectValue(QVFormatterSampleObjectValue(KLTRomanNumeralFormatter::classObject()).get());
    }
    if (caseRadio_) caseRadio_->selectCellWithTag(shown->isUppercase() ? 1 : 0);
}

void QVRomanNumeralFormatterEditor::selectCaseType(Object* sender) {
    // Starts from a fresh formatter instead of a copy, so the case is the one setting taken from
    // the pane.
    Ref<KLTRomanNumeralFormatter> made = make<KLTRomanNumeralFormatter>();
    made->setUppercase(QVSenderSelectedTag(sender) == 1);
    setFormatterTo(made.get());
}
