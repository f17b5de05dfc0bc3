/*
 * Builds and runs two editor panes for durations, the second extending the first. The nib builders
 * create the fields and connect them to outlets, awakeFromNib then wires actions and the sample,
 * and revert copies the formatter's strings into the fields. A committed field goes the other way,
 * through its action, into a changed formatter. The sample has a formatter of its own, whose class
 * the virtual sampleFormatterClass picks, so edits to the token's formatter do not alter it.
 */
#include "QVTimeIntervalFormatterEditor.h"

#include "Formatter+ZNREditor.h"
#include "QVFormatterEdit.h"
#include "QVFormatterEditorPane.h"

#include "QVKFoundation/formatters/KLTTimeIntervalFormatter.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"

using namespace ns;

NS_DEFINE_CLASS(QVTimeIntervalHoursFormatterEditor)
NS_DEFINE_CLASS(QVTimeIntervalFormatterEditor)

namespace {

// The sample line under the fields.
void buildTimeIntervalSample(QVFormatterEditorPane& pane, NibBuilder& nib) {
    // Shared by both builders, and the last thing they call, because it also finishes the pane.
    // Anything a pane needs has to be added before it. The outlet belongs to the hours editor and
    // reaches the other one by inheritance.
    pane.label(Rect{{0, 8}, {72, 20}}, "Sample:");
    nib.outlet(&QVTimeIntervalHoursFormatterEditor::setSampleTextField, pane.sampleField(Rect{{76, 8}, {168, 20}}).get());
    pane.finish<QVInspectorSubEditor>(nib);
}

void buildTimeIntervalHoursFormatterEditorPane(NibBuilder& nib) {
    using E = QVTimeIntervalHoursFormatterEditor;
    QVFormatterEditorPane pane(Size{250, 88}, "TimeIntervalFormatterEditor");
    // The fields come back in the order of the labels, so the indexes below must change together
    // with this list.
    auto [matrix, fields] = pane.fieldMatrix(60, {"Zero:", "No value:"});
    nib.outlet(&E::setTextFieldMatrix, matrix.get());
    nib.outlet(&E::setStringForZeroTextField, fields[0].get());
    nib.outlet(&E::setStringForNilTextField, fields[1].get());
    buildTimeIntervalSample(pane, nib);
}

void buildTimeIntervalFormatterEditorPane(NibBuilder& nib) {
    using E = QVTimeIntervalFormatterEditor;
    // One more row than the hours pane: the height grows by 26, from 88 to 114, and the top row
    // moves by the same 26, from 60 to 86.
    QVFormatterEditorPane pane(Size{250, 114}, "TimeIntervalFormatterEditor");
    auto [matrix, fields] = pane.fieldMatrix(86, {"Format:", "Zero:", "No value:"});
    nib.outlet(&E::setTextFieldMatrix, matrix.get());
    nib.outlet(&E::setFormatTextField, fields[0].get());
    nib.outlet(&E::setStringForZeroTextField, fields[1].get());
    nib.outlet(&E::setStringForNilTextField, fields[2].get());
    buildTimeIntervalSample(pane, nib);
}

// 12345 seconds are 3 hours, 25 minutes and 45 seconds, so none of the three parts is zero in the
// trial.
constexpr double timeIntervalTrialSeconds = 12345.0;

} // namespace

// ---- Hours

void QVTimeIntervalHoursFormatterEditor::describeClass(ClassBuilder<QVTimeIntervalHoursFormatterEditor>& b) {
    NS_METHODS(b, setStringForZero, setStringForNil)
        NS_PROPERTIES((textFieldMatrix, setTextFieldMatrix),
                      (stringForZeroTextField, setStringForZeroTextField),
                      (stringForNilTextField, setStringForNilTextField),
                      (sampleTextField, setSampleTextField));
}

QVTimeIntervalHoursFormatterEditor::QVTimeIntervalHoursFormatterEditor() {
    // This constructor also runs for the time-interval editor, which then registers its own
    // builder for its own class.
    QVRegisterPaneNib(classObject()->name(), classObject(), buildTimeIntervalHoursFormatterEditorPane);
}

Class* QVTimeIntervalHoursFormatterEditor::sampleFormatterClass() const {
    return KLTTimeIntervalHoursFormatter::classObject();
}

void QVTimeIntervalHoursFormatterEditor::awakeFromNib() {
    QVFormatterEditor::awakeFromNib();
    using E = QVTimeIntervalHoursFormatterEditor;
    const std::pair<TextField*, SEL> fields[] = {
        {stringForZeroTextField_.get(), NS_ACTION(E::setStringForZero).selector()},
        {stringForNilTextField_.get(), NS_ACTION(E::setStringForNil).selector()},
    };
    for (const auto& [field, action] : fields) setTargetAction(field, this, action);
    if (textFieldMatrix_) textFieldMatrix_->setDelegate(this);
    // Its own formatter of the default format: the sample does not follow the token's.
    sampleFormatter_ = dynamicCast<Formatter>(sampleFormatterClass()->createInstance());
    if (sampleTextField_) {
        sampleTextField_->cell()->setFormatter(sampleFormatter_.get());
        sampleTextField_->setObjectValue(QVFormatterSampleObjectValue(KLTTimeIntervalFormatter::classObject()).get());
    }
}

void QVTimeIntervalHoursFormatterEditor::revert() {
    auto* shown = dynamicCast<KLTTimeIntervalFormatter>(formatter());
    // With no duration formatter to show, the fields are left as they are.
    if (!shown) return;
    if (stringForZeroTextField_) stringForZeroTextField_->setStringValue(shown->stringForZero());
    if (stringForNilTextField_) stringForNilTextField_->setStringValue(shown->stringForNil());
}

void QVTimeIntervalHoursFormatterEditor::setStringForZero(Object* sender) {
    // The lambda only states the change to make; QVEditFormatterCopy gets this editor along with
    // it and applies it. setStringForNil works the same way.
    QVEditFormatterCopy<KLTTimeIntervalFormatter>(this, [&](auto& f) { f.setStringForZero(QVSenderString(sender)); });
}
void QVTimeIntervalHoursFormatterEditor::setStringForNil(Object* sender) {
    QVEditFormatterCopy<KLTTimeIntervalFormatter>(this, [&](auto& f) { f.setStringForNil(QVSenderString(sender)); });
}

// ---- With a format

void QVTimeIntervalFormatterEditor::describeClass(ClassBuilder<QVTimeIntervalFormatterEditor>& b) {
    NS_METHODS(b, setFormat)
        .property("formatTextField", &QVTimeIntervalFormatterEditor::formatTextField,
                  &QVTimeIntervalFormatterEditor::setFormatTextField);
}

QVTimeIntervalFormatterEditor::QVTimeIntervalFormatterEditor() {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildTimeIntervalFormatterEditorPane);
}

Class* QVTimeIntervalFormatterEditor::sampleFormatterClass() const { return KLTTimeIntervalFormatter::classObject(); }

void QVTimeIntervalFormatterEditor::awakeFromNib() {
    // The inherited part wires the two string fields, the delegate and the sample. It comes first,
    // so a pane without a format field still gets those before the return below.
    QVTimeIntervalHoursFormatterEditor::awakeFromNib();
    if (!formatTextField_) return;
    setTargetAction(formatTextField_.get(), this, NS_ACTION(QVTimeIntervalFormatterEditor::setFormat));
}

void QVTimeIntervalFormatterEditor::revert() {
    QVTimeIntervalHoursFormatterEditor::revert();
    auto* shown = dynamicCast<KLTTimeIntervalFormatter>(formatter());
    if (shown && formatTextField_) formatTextField_->setStringValue(shown->format());
}

void QVTimeIntervalFormatterEditor::setFormat(Object* sender) {
    auto* current = dynamicCast<KLTTimeIntervalFormatter>(formatter());
    if (!current) return;
    // The new format goes into a copy, so the formatter in use stays unchanged if the trial fails.
    Ref<KLTTimeIntervalFormatter> changed = dynamicCast<KLTTimeIntervalFormatter>(current->copy());
    changed->setFormat(QVSenderString(sender));
    try {
        // The text produced is dropped. What counts is whether formatting raises an Exception, in
        // which case the copy is discarded and setFormatterTo is not reached.
        changed->stringForObjectValue(Number::withDouble(timeIntervalTrialSeconds).get());
    } catch (const Exception&) {
        return;
    }
    setFormatterTo(changed.get());
}
