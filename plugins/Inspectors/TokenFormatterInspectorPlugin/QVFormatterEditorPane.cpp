/*
 * Builds the views of a formatter editor's pane in code and collects them in one container view.
 * Each helper makes a control, looks its text up in the string table given at construction, adds
 * it to the container and returns it, so the caller can connect it to an outlet. When the pane is
 * complete, finish wraps the container in a window and makes that the owner's window.
 */
#include "QVFormatterEditorPane.h"

#include "QVTokenFormatterInspectorPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/ButtonCell.h"
#include "appkit/Cell.h"
#include "appkit/Color.h"
#include "appkit/TableColumn.h"
#include "appkit/Window.h"
#include "foundation/text/String.h"

using namespace ns;

QVFormatterEditorPane::QVFormatterEditorPane(Size size, std::string table)
    : pane_(make<View>(Rect{{0, 0}, size})), table_(std::move(table)) {}

std::string QVFormatterEditorPane::text(const char* key) const { return QVTokenFormatterString(key, table_); }

Ref<TextField> QVFormatterEditorPane::label(Rect frame, const char* key) {
    Ref<TextField> made = QVMakePaneLabel(frame, text(key));
    add(made);
    return made;
}

// With the default widths the label spans x 0 to 72 and the field x 76 to 244. The label is 20
// high against the field's 22 and starts 2 points higher.
Ref<TextField> QVFormatterEditorPane::labelledField(float y, const char* labelKey, float width, float labelWidth) {
    label(Rect{{0, y + 2}, {labelWidth, 20}}, labelKey);
    Ref<TextField> field = make<TextField>(Rect{{labelWidth + 4, y}, {width, 22}});
    add(field);
    return field;
}

std::pair<Ref<QVTextFieldMatrix>, std::vector<Ref<TextField>>>
QVFormatterEditorPane::fieldMatrix(float top, std::initializer_list<const char*> labels, float width, float labelWidth) {
    constexpr float rowHeight = 26, fieldHeight = 22;
    // The bottom row's y in the pane. Three labels with top 100 give 100 - 26 * 2 = 48, and a
    // matrix 52 + 22 = 74 high. The list needs at least one label.
    const float bottom = top - rowHeight * float(labels.size() - 1);
    Ref<QVTextFieldMatrix> matrix =
        make<QVTextFieldMatrix>(Rect{{0, bottom}, {labelWidth + 4 + width, top - bottom + fieldHeight}});
    std::vector<Ref<TextField>> fields;
    // From here y is measured inside the matrix, not the pane: with three labels the rows sit at
    // 52, 26 and 0, so the fields are collected top first.
    float y = top - bottom;
    for (const char* labelKey : labels) {
        matrix->addSubview(QVMakePaneLabel(Rect{{0, y + 2}, {labelWidth, 20}}, text(labelKey)).get());
        Ref<TextField> field = make<TextField>(Rect{{labelWidth + 4, y}, {width, fieldHeight}});
        matrix->addField(field.get());
        fields.push_back(field);
        y -= rowHeight;
    }
    add(matrix);
    return {matrix, fields};
}

Ref<TextField> QVFormatterEditorPane::sampleField(Rect frame) {
    // Drawn with its background, so a shorter sample leaves nothing of a longer one behind.
    Ref<TextField> sample = QVMakePaneLabel(frame, "", TextAlignment::Left);
    sample->setDrawsBackground(true);
    sample->setBackgroundColor(Color::windowBackgroundColor().get());
    // Without wrapping, a long sample stays on its one line.
    sample->cell()->setWraps(false);
    add(sample);
    return sample;
}

Ref<Button> QVFormatterEditorPane::switchButton(Rect frame, const char* title) {
    Ref<Button> button = make<Button>(frame);
    button->setButtonType(SwitchButton);
    button->setTitle(text(title));
    add(button);
    return button;
}

Ref<PopUpButton> QVFormatterEditorPane::popUp(Rect frame, bool pullsDown) {
    Ref<PopUpButton> button = PopUpButton::withFrame(frame, pullsDown);
    add(button);
    return button;
}

Ref<Matrix> QVFormatterEditorPane::radioColumn(Rect frame, std::initializer_list<std::pair<long, const char*>> cells) {
    Ref<Matrix> radio = make<Matrix>(frame);
    // The prototype sets the look of the cells; their tags and titles are filled in afterwards,
    // row by row.
    Ref<ButtonCell> prototype = ButtonCell::textCell("");
    prototype->setButtonType(RadioButton);
    QVSetUpRadioMatrix(radio.get(), prototype.get(), {frame.size.width, 20}, {0, 2}, long(cells.size()), 1, false);
    long row = 0;
    for (const auto& [tag, title] : cells)
        if (auto* cell = dynamicCast<ButtonCell>(radio->cellAtRow(row++, 0))) {
            cell->setTag(tag);
            cell->setTitle(text(title));
        }
    add(radio);
    return radio;
}

std::pair<Ref<ScrollView>, Ref<TableView>>
QVFormatterEditorPane::table(Rect frame, std::initializer_list<std::pair<const char*, const char*>> columns) {
    Ref<ScrollView> scroll = make<ScrollView>(frame);
    scroll->setHasVerticalScroller(true);
    scroll->setBorderType(1);
    // Read the content size only after the scroller and border are set, because both take room
    // from it.
    Ref<TableView> tableView = make<TableView>(Rect{{0, 0}, scroll->contentSize()});
    // Holds 22 points back and splits the rest evenly: a frame 242 wide with two columns gives
    // each (242 - 22) / 2 = 110.
    const float width = (frame.size.width - 22) / float(columns.size());
    for (const auto& [identifier, title] : columns) {
        Ref<TableColumn> column = TableColumn::withIdentifier(String::with(identifier).get());
        column->setWidth(width);
        column->setEditable(false);
        if (Cell* header = column->headerCell()) header->setStringValue(text(title));
        tableView->addTableColumn(column.get());
    }
    tableView->setAllowsEmptySelection(true);
    scroll->setDocumentView(tableView.get());
    add(scroll);
    return {scroll, tableView};
}

Ref<Window> QVFormatterEditorPane::window() { return QVMakePaneWindow(pane_.get()); }
