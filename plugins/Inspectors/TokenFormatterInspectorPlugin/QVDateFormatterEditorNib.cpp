// The date editor, built in code: the format field, the builder pull-down,
// the table of common formats with their samples, the sample field and the
// choice of sample date.
#include "QVDateFormatterEditor.h"

#include "QVTokenFormatterInspectorPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/controls/TableView+QVDataCellsFont.h"

#include "appkit/ButtonCell.h"
#include "appkit/Color.h"
#include "appkit/Cell.h"
#include "foundation/text/String.h"

#include <initializer_list>

using namespace ns;

namespace {

std::string dateEditorText(const char* key) { return QVTokenFormatterString(key, "DateFormatterEditor"); }

void buildDateFormatterEditorPane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, {250, 300}});
    auto add = [&](const Ref<View>& view) { pane->addSubview(view.get()); };

    add(QVMakePaneLabel(Rect{{0, 274}, {56, 20}}, dateEditorText("Format:")));
    Ref<TextField> formatField = make<TextField>(Rect{{60, 272}, {184, 22}});
    Ref<PopUpButton> builder = PopUpButton::withFrame(Rect{{60, 242}, {184, 26}}, true);

    Ref<ScrollView> scroll = make<ScrollView>(Rect{{4, 96}, {242, 140}});
    scroll->setHasVerticalScroller(true);
    scroll->setHasHorizontalScroller(true);
    Ref<TableView> table = make<TableView>(Rect{{0, 0}, {242, 140}});
    // In the small font a format and its sample ("%A, %B %e, %Y", "Thursday,
    // December 17, 2026") fit their columns; a longer one loses its end to an
    // ellipsis instead of being cut off at the column's edge.
    const std::pair<const char*, float> columns[] = {{"format", 84}, {"sample", 140}};
    for (const auto& [identifier, width] : columns) {
        Ref<TableColumn> column = TableColumn::withIdentifier(String::with(identifier).get());
        column->setWidth(width);
        column->dataCell()->setWraps(false);
        column->dataCell()->setLineBreakMode(LineBreakMode::TruncatingTail);
        if (Cell* header = column->headerCell())
            header->setStringValue(dateEditorText(identifier[0] == 'f' ? "Format" : "Sample"));
        table->addTableColumn(column.get());
    }
    table->setAllowsEmptySelection(true);
    QVTableViewSetDataCellsFontSize(table.get(), ControlSize::Small);
    scroll->setDocumentView(table.get());

    add(QVMakePaneLabel(Rect{{0, 66}, {56, 20}}, dateEditorText("Sample:")));
    // Drawn with its background, so a shorter sample leaves nothing of the longer one behind.
    Ref<TextField> sample = QVMakePaneLabel(Rect{{60, 66}, {184, 20}}, "", TextAlignment::Left);
    sample->setDrawsBackground(true);
    sample->setBackgroundColor(Color::windowBackgroundColor().get());
    sample->cell()->setWraps(false);

    Ref<Matrix> radio = make<Matrix>(Rect{{60, 34}, {184, 24}});
    Ref<ButtonCell> prototype = ButtonCell::textCell("");
    prototype->setButtonType(RadioButton);
    QVSetUpRadioMatrix(radio.get(), prototype.get(), {90, 22}, {4, 0}, 1, 2, false);
    const char* sampleKinds[] = {"Now", "Fixed date"};
    for (long column = 0; column < 2; ++column)
        if (auto* cell = dynamicCast<ButtonCell>(radio->cellAtRow(0, column))) {
            cell->setTag(column);
            cell->setTitle(dateEditorText(sampleKinds[column]));
        }
    radio->selectCellWithTag(0);

    for (const Ref<View>& view : std::initializer_list<Ref<View>>{formatField, builder, scroll, sample, radio}) add(view);

    nib.outlet(&QVDateFormatterEditor::setCustomFormatField, formatField.get());
    nib.outlet(&QVDateFormatterEditor::setCustomFormatBuilder, builder.get());
    nib.outlet(&QVDateFormatterEditor::setScrollView, scroll.get());
    nib.outlet(&QVDateFormatterEditor::setTableView, table.get());
    nib.outlet(&QVDateFormatterEditor::setSampleField, sample.get());
    nib.outlet(&QVDateFormatterEditor::setSampleFormatRadio, radio.get());

    QVFinishPaneNib(nib, pane.get(), &QVInspectorSubEditor::setWindow);
}

} // namespace

QVDateFormatterEditor::QVDateFormatterEditor() {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildDateFormatterEditorPane);
}
