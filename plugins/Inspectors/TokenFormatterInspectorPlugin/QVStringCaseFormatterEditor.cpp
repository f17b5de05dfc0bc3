/*
 * Builds the pane of letter-case choices as one radio column and links it to the formatter being
 * edited. A cell's tag is the case type itself, so revert selects by the formatter's case type and
 * selectCaseType reads the tag back. A click makes a new formatter with that type and hands it to
 * setFormatterTo.
 */
#include "QVStringCaseFormatterEditor.h"

#include "QVFormatterEdit.h"
#include "QVFormatterEditorPane.h"

#include "QVKFoundation/formatters/KLTStringCaseFormatter.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/ButtonCell.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

using namespace ns;

NS_DEFINE_CLASS(QVStringCaseFormatterEditor)

namespace {

void buildStringCaseFormatterEditorPane(NibBuilder& nib) {
    QVFormatterEditorPane pane(Size{250, 130}, "StringCaseFormatterEditor");
    // The cells are titled with the formatter class's own names of its case types.
    Ref<Matrix> radio = pane.radioColumn(Rect{{40, 10}, {200, 108}}, {{0, ""}, {1, ""}, {2, ""}, {3, ""}, {4, ""}});
    Ref<Array> names = KLTStringCaseFormatter::caseTypeNames();
    // Row and name share an index. The count check covers a shorter name list: with three names,
    // rows 3 and 4 keep the title they were built with.
    for (long row = 0; row < radio->numberOfRows(); ++row)
        if (auto* cell = dynamicCast<ButtonCell>(radio->cellAtRow(row, 0)); cell && std::size_t(row) < names->count())
            if (auto* name = dynamicCast<String>(names->objectAtIndex(std::size_t(row)))) cell->setTitle(name->string());
    nib.outlet(&QVStringCaseFormatterEditor::setRadioMatrix, radio.get());
    pane.finish<QVInspectorSubEditor>(nib);
}

} // namespace

void QVStringCaseFormatterEditor::describeClass(ClassBuilder<QVStringCaseFormatterEditor>& b) {
    NS_METHODS(b, selectCaseType)
        .property("radioMatrix", &QVStringCaseFormatterEditor::radioMatrix, &QVStringCaseFormatterEditor::setRadioMatrix);
}

QVStringCaseFormatterEditor::QVStringCaseFormatterEditor() {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildStringCaseFormatterEditorPane);
}

void QVStringCaseFormatterEditor::awakeFromNib() {
    QVFormatterEditor::awakeFromNib();
    if (!radioMatrix_) return;
    setTargetAction(radioMatrix_.get(), this, NS_ACTION(QVStringCaseFormatterEditor::selectCaseType));
    // No case type is marked until revert has a formatter to read it from.
    radioMatrix_->deselectAllCells();
}

void QVStringCaseFormatterEditor::revert() {
    auto* shown = dynamicCast<KLTStringCaseFormatter>(formatter());
    if (!radioMatrix_) return;
    // A formatter of another class, none, or a case type without a cell clears the column, so no
    // stale choice stays marked.
    if (!shown || !radioMatrix_->selectCellWithTag(shown->caseType())) radioMatrix_->deselectAllCells();
}

void QVStringCaseFormatterEditor::selectCaseType(Object* sender) {
    Ref<KLTStringCaseFormatter> made = make<KLTStringCaseFormatter>();
    made->setCaseType(int(QVSenderSelectedTag(sender)));
    setFormatterTo(made.get());
}
