/*
 * Shows the settings of a KLTArrayFormatter in eight text fields and writes each edit to a changed
 * copy of the formatter. One table of rows drives both the building of the pane, where its outlets
 * are filled, and awakeFromNib, where its actions are attached. Reverting copies the formatter's
 * settings into the fields; an action goes the other way, from the sending field through a setter
 * here to QVEditFormatterCopy. The seven text settings share one path that names the formatter's
 * setter by selector, while the limit count takes its own.
 */
#include "QVArrayFormatterEditor.h"

#include "QVFormatterEdit.h"
#include "QVFormatterEditorPane.h"

#include "QVKFoundation/formatters/KLTArrayFormatter.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <cstdlib>

using namespace ns;

NS_DEFINE_CLASS(QVArrayFormatterEditor)

namespace {

using ArrayEditorField = void (QVArrayFormatterEditor::*)(TextField*);

// Each field, top to bottom: its label, its outlet and its action.
struct ArrayEditorRow {
    const char* label;
    // The outlet's setter, used while the pane is built; the getter below it is used on awakening.
    // Both must belong to the same field, or the action would be attached to another row's field.
    ArrayEditorField outlet;
    TextField* (QVArrayFormatterEditor::*field)() const;
    SEL action;
};

// Built on the first call and kept, so no selector is needed before a pane is built or an editor
// awakes. The order of the rows is their order on screen.
const std::vector<ArrayEditorRow>& arrayEditorRows() {
    using E = QVArrayFormatterEditor;
    static const std::vector<ArrayEditorRow> rows = {
        {"Between:", &E::setMemberSeparatorField, &E::memberSeparatorField, NS_ACTION(E::setMemberSeparator).selector()},
        {"Before last:", &E::setLastMemberSeparatorField, &E::lastMemberSeparatorField,
         NS_ACTION(E::setLastMemberSeparator).selector()},
        {"Pair:", &E::setPairSeparatorField, &E::pairSeparatorField, NS_ACTION(E::setPairSeparator).selector()},
        {"Empty:", &E::setStringForEmptyField, &E::stringForEmptyField, NS_ACTION(E::setStringForEmpty).selector()},
        {"Limit:", &E::setLimitCountField, &E::limitCountField, NS_ACTION(E::setLimitCount).selector()},
        {"Over limit:", &E::setStringForLimitField, &E::stringForLimitField, NS_ACTION(E::setStringForLimit).selector()},
        {"No value:", &E::setStringForNilField, &E::stringForNilField, NS_ACTION(E::setStringForNil).selector()},
        {"No member:", &E::setStringForNilMemberField, &E::stringForNilMemberField,
         NS_ACTION(E::setStringForNilMember).selector()},
    };
    return rows;
}

void buildArrayFormatterEditorPane(NibBuilder& nib) {
    QVFormatterEditorPane pane(Size{250, 216}, "ArrayFormatterEditor");
    // The first field sits at 188 and each next one 26 lower, so the eighth is at 188 - 7 * 26 =
    // 6. A ninth row would fall at -20, below the pane, unless the height and this start grow with
    // it.
    float y = 188;
    for (const ArrayEditorRow& row : arrayEditorRows()) {
        // Labels of two words ("Before last:", "Over limit:", "No member:")
        // need more room than the other editors give theirs.
        nib.outlet(row.outlet, pane.labelledField(y, row.label, 152, 88).get());
        y -= 26;
    }
    pane.finish<QVInspectorSubEditor>(nib);
}

} // namespace

void QVArrayFormatterEditor::describeClass(ClassBuilder<QVArrayFormatterEditor>& b) {
    using E = QVArrayFormatterEditor;
    // The actions in the table are sent by selector, so each of them has to be listed here.
    // updateParameterWithString is entered by hand because its selector has two parts, one for
    // each argument.
    NS_METHODS(b, setMemberSeparator, setLastMemberSeparator, setPairSeparator, setStringForEmpty, setStringForLimit,
               setStringForNil, setStringForNilMember, setLimitCount)
        .method("updateParameterWithString:selector:", &E::updateParameterWithString)
        NS_PROPERTIES((memberSeparatorField, setMemberSeparatorField),
                      (lastMemberSeparatorField, setLastMemberSeparatorField),
                      (pairSeparatorField, setPairSeparatorField),
                      (stringForEmptyField, setStringForEmptyField), (limitCountField, setLimitCountField),
                      (stringForLimitField, setStringForLimitField),
                      (stringForNilField, setStringForNilField),
                      (stringForNilMemberField, setStringForNilMemberField));
}

// Done in the constructor, so the pane's builder is registered before this object can awake from a
// nib.
QVArrayFormatterEditor::QVArrayFormatterEditor() {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildArrayFormatterEditorPane);
}

void QVArrayFormatterEditor::awakeFromNib() {
    QVFormatterEditor::awakeFromNib();
    for (const ArrayEditorRow& row : arrayEditorRows()) {
        TextField* field = (this->*row.field)();
        // A field that was not connected is skipped and the others still work.
        if (!field) continue;
        field->setTarget(this);
        field->setAction(row.action);
        field->setDelegate(this);
    }
}

// With a formatter of another class, or none, the fields keep what they show.
void QVArrayFormatterEditor::revert() {
    auto* shown = dynamicCast<KLTArrayFormatter>(formatter());
    if (!shown) return;
    const std::pair<TextField*, std::string> texts[] = {
        {memberSeparatorField_.get(), shown->memberSeparator()},
        {lastMemberSeparatorField_.get(), shown->lastMemberSeparator()},
        {pairSeparatorField_.get(), shown->pairSeparator()},
        {stringForEmptyField_.get(), shown->stringForEmpty()},
        {limitCountField_.get(), std::to_string(shown->limitCount())},
        {stringForLimitField_.get(), shown->stringForLimit()},
        {stringForNilField_.get(), shown->stringForNil()},
        {stringForNilMemberField_.get(), shown->stringForNilMember()},
    };
    for (const auto& [field, text] : texts)
        if (field) field->setStringValue(text);
}

// The selector is performed on the formatter's copy, not on this editor, although both have
// setters of the same names. It must be spelled with its colon, as the text is passed as the one
// argument; the compiler cannot check the name, so a misspelling shows only when the field is
// used.
void QVArrayFormatterEditor::updateParameterWithString(const std::string& text, const std::string& selector) {
    QVEditFormatterCopy<KLTArrayFormatter>(
        this, [&](KLTArrayFormatter& changed) { changed.performSelector(SEL(selector), String::with(text).get()); });
}

// This and the six text actions after it differ only in the selector. Typing "; " into the first
// field sends setMemberSeparator: here, and the same selector then reaches the copy with "; " as
// its argument.
void QVArrayFormatterEditor::setMemberSeparator(Object* sender) {
    updateParameterWithString(QVSenderString(sender), "setMemberSeparator:");
}
void QVArrayFormatterEditor::setLastMemberSeparator(Object* sender) {
    updateParameterWithString(QVSenderString(sender), "setLastMemberSeparator:");
}
void QVArrayFormatterEditor::setPairSeparator(Object* sender) {
    updateParameterWithString(QVSenderString(sender), "setPairSeparator:");
}
void QVArrayFormatterEditor::setStringForEmpty(Object* sender) {
    updateParameterWithString(QVSenderString(sender), "setStringForEmpty:");
}
void QVArrayFormatterEditor::setStringForLimit(Object* sender) {
    updateParameterWithString(QVSenderString(sender), "setStringForLimit:");
}
void QVArrayFormatterEditor::setStringForNil(Object* sender) {
    updateParameterWithString(QVSenderString(sender), "setStringForNil:");
}
void QVArrayFormatterEditor::setStringForNilMember(Object* sender) {
    updateParameterWithString(QVSenderString(sender), "setStringForNilMember:");
}

// Calls the setter directly because it takes an integer, whereas the shared path passes a String
// object. A sender that is no Control ends the action before any copy is made.
void QVArrayFormatterEditor::setLimitCount(Object* sender) {
    auto* field = dynamicCast<Control>(sender);
    if (!field) return;
    const long long count = field->intValue();
    QVEditFormatterCopy<KLTArrayFormatter>(this, [&](KLTArrayFormatter& changed) { changed.setLimitCount(count); });
}
