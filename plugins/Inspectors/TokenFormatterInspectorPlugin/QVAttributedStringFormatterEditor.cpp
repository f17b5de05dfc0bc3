/*
 * Shows four switches and one text field for a KLTAttributedStringFormatter and writes each change
 * to a copy of it. The pane's builder fills the outlets, awakeFromNib gives the controls their
 * actions, and revert sets them from the current formatter. Each action changes a single setting
 * through QVEditFormatterCopy, so the copy keeps the others.
 */
#include "QVAttributedStringFormatterEditor.h"

#include "QVFormatterEdit.h"
#include "QVFormatterEditorPane.h"

#include "QVKFoundation/formatters/KLTAttributedStringFormatter.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(QVAttributedStringFormatterEditor)

namespace {

// The switches are 20 high and 22 apart, from 112 down to 46, which leaves a gap of 2 between
// them; the top one ends at 132 in a pane 140 high. Another switch needs a taller pane and new
// positions for those above it.
void buildAttributedStringFormatterEditorPane(NibBuilder& nib) {
    QVFormatterEditorPane pane(Size{250, 140}, "AttributedStringFormatterEditor");
    using E = QVAttributedStringFormatterEditor;
    // The doubled "set" is no slip: the property is called setFontSwitch, so its setter is
    // setSetFontSwitch. The colour switch follows the same pattern.
    nib.outlet(&E::setSetFontSwitch, pane.switchButton(Rect{{20, 112}, {226, 20}}, "Use the value's font").get());
    nib.outlet(&E::setLimitFontSwitch, pane.switchButton(Rect{{20, 90}, {226, 20}}, "Limit the font size").get());
    nib.outlet(&E::setScaleFontSwitch, pane.switchButton(Rect{{20, 68}, {226, 20}}, "Scale the font size").get());
    nib.outlet(&E::setSetColourSwitch, pane.switchButton(Rect{{20, 46}, {226, 20}}, "Use the value's colour").get());
    nib.outlet(&E::setStringForNilField, pane.labelledField(12, "No value:").get());
    pane.finish<QVInspectorSubEditor>(nib);
}

} // namespace

void QVAttributedStringFormatterEditor::describeClass(ClassBuilder<QVAttributedStringFormatterEditor>& b) {
    // The names in this first list are the actions the controls send. In the pairs below, the
    // getter comes first, so setFontSwitch there reads the outlet although it looks like a setter.
    NS_METHODS(b, setSetFont, setLimitFontSize, setScaleFontSize, setSetColour, setStringForNil)
        NS_PROPERTIES((setFontSwitch, setSetFontSwitch), (limitFontSwitch, setLimitFontSwitch),
                      (scaleFontSwitch, setScaleFontSwitch), (setColourSwitch, setSetColourSwitch),
                      (stringForNilField, setStringForNilField));
}

// Registers the builder at construction, ahead of any awakening of this object.
QVAttributedStringFormatterEditor::QVAttributedStringFormatterEditor() {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildAttributedStringFormatterEditorPane);
}

void QVAttributedStringFormatterEditor::awakeFromNib() {
    QVFormatterEditor::awakeFromNib();
    using E = QVAttributedStringFormatterEditor;
    // Held as Control pointers so that the switches and the text field can share one loop.
    const std::pair<Control*, SEL> controls[] = {
        {setFontSwitch_.get(), NS_ACTION(E::setSetFont).selector()},
        {limitFontSwitch_.get(), NS_ACTION(E::setLimitFontSize).selector()},
        {scaleFontSwitch_.get(), NS_ACTION(E::setScaleFontSize).selector()},
        {setColourSwitch_.get(), NS_ACTION(E::setSetColour).selector()},
        {stringForNilField_.get(), NS_ACTION(E::setStringForNil).selector()},
    };
    for (const auto& [control, action] : controls) setTargetAction(control, this, action);
    // Only the text field is given a delegate; the switches report through their actions alone.
    if (stringForNilField_) stringForNilField_->setDelegate(this);
}

// With a formatter of another class, or none, the switches go off and the text is emptied, so no
// settings of an earlier formatter stay on view. The tests of shown before each read keep that
// case from using a null pointer.
void QVAttributedStringFormatterEditor::revert() {
    auto* shown = dynamicCast<KLTAttributedStringFormatter>(formatter());
    const std::pair<Button*, bool> states[] = {
        {setFontSwitch_.get(), shown && shown->setFont()},
        {limitFontSwitch_.get(), shown && shown->limitFontSize()},
        {scaleFontSwitch_.get(), shown && shown->scaleFontSize()},
        {setColourSwitch_.get(), shown && shown->setColour()},
    };
    for (const auto& [button, on] : states)
        if (button) button->setState(on ? OnState : OffState);
    if (stringForNilField_) stringForNilField_->setStringValue(shown ? shown->stringForNil() : std::string());
}

// The new value is the sending switch's own state, not the opposite of the formatter's setting, so
// sending the action twice in one state gives the same result. The three switch actions below work
// alike.
void QVAttributedStringFormatterEditor::setSetFont(Object* sender) {
    QVEditFormatterCopy<KLTAttributedStringFormatter>(this, [&](auto& f) { f.setSetFont(QVSenderIsOn(sender)); });
}
void QVAttributedStringFormatterEditor::setLimitFontSize(Object* sender) {
    QVEditFormatterCopy<KLTAttributedStringFormatter>(this, [&](auto& f) { f.setLimitFontSize(QVSenderIsOn(sender)); });
}
void QVAttributedStringFormatterEditor::setScaleFontSize(Object* sender) {
    QVEditFormatterCopy<KLTAttributedStringFormatter>(this, [&](auto& f) { f.setScaleFontSize(QVSenderIsOn(sender)); });
}
void QVAttributedStringFormatterEditor::setSetColour(Object* sender) {
    QVEditFormatterCopy<KLTAttributedStringFormatter>(this, [&](auto& f) { f.setSetColour(QVSenderIsOn(sender)); });
}
// Takes the sender's text instead of a state, and an emptied field therefore passes on an empty
// string.
void QVAttributedStringFormatterEditor::setStringForNil(Object* sender) {
    QVEditFormatterCopy<KLTAttributedStringFormatter>(this, [&](auto& f) { f.setStringForNil(QVSenderString(sender)); });
}
