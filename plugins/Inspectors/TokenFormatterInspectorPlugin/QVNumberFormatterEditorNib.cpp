// The number editor, built in code: the common formats with their samples,
// the matrix of the four fields, the three switches and the two samples.
#include "QVNumberFormatterEditor.h"

#include "QVFormatterEditorPane.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/Font.h"

using namespace ns;

namespace {

// Builds the pane at 250 by 300 and gives its views to the editor through the outlets. Frames are
// placed by their lower left corner: the table covers y 206 to 296, the switches start at 76, 56
// and 36, and the samples sit at 8.
void buildNumberFormatterEditorPane(NibBuilder& nib) {
    QVFormatterEditorPane pane(Size{250, 300}, "NumberFormatterEditor");
    auto [scroll, table] = pane.table(Rect{{4, 206}, {242, 90}},
                                      {{"positiveFormat", "Format"}, {"sampleStringForFormat", "Sample"}});
    // The labels fix the order of the returned fields: index 0 is positive, 1 negative, 2 zero and
    // 3 no value. The outlets further down pick the fields by these indexes, so reordering the
    // labels means changing those lines too.
    auto [matrix, fields] = pane.fieldMatrix(178, {"Positive:", "Negative:", "Zero:", "No value:"});
    Ref<Button> thousands = pane.switchButton(Rect{{20, 76}, {226, 20}}, "Thousand separators");
    Ref<Button> localizes = pane.switchButton(Rect{{20, 56}, {226, 20}}, "Localised format");
    Ref<Button> red = pane.switchButton(Rect{{20, 36}, {226, 20}}, "Negatives in red");
    // A narrower label and the small font leave each sample room for a long
    // one (a currency, a negative in brackets).
    Ref<TextField> samplesLabel = pane.label(Rect{{0, 8}, {56, 20}}, "Samples:");
    Ref<TextField> positiveSample = pane.sampleField(Rect{{58, 8}, {94, 20}});
    // Starts 2 after the first sample, which ends at 58 + 94 = 152, and ends at 248, just inside
    // the pane's width of 250.
    Ref<TextField> negativeSample = pane.sampleField(Rect{{154, 8}, {94, 20}});
    for (TextField* sample : {samplesLabel.get(), positiveSample.get(), negativeSample.get()})
        sample->setFont(Font::systemFontOfSize(Font::smallSystemFontSize()).get());

    nib.outlet(&QVNumberFormatterEditor::setScrollView, scroll.get());
    nib.outlet(&QVNumberFormatterEditor::setTableView, table.get());
    nib.outlet(&QVNumberFormatterEditor::setFieldMatrix, matrix.get());
    nib.outlet(&QVNumberFormatterEditor::setPositiveField, fields[0].get());
    nib.outlet(&QVNumberFormatterEditor::setNegativeField, fields[1].get());
    nib.outlet(&QVNumberFormatterEditor::setZeroField, fields[2].get());
    nib.outlet(&QVNumberFormatterEditor::setNilField, fields[3].get());
    nib.outlet(&QVNumberFormatterEditor::setThousandsSwitch, thousands.get());
    nib.outlet(&QVNumberFormatterEditor::setLocalizesFormatSwitch, localizes.get());
    nib.outlet(&QVNumberFormatterEditor::setNegativeInRedSwitch, red.get());
    nib.outlet(&QVNumberFormatterEditor::setPositiveSampleField, positiveSample.get());
    nib.outlet(&QVNumberFormatterEditor::setNegativeSampleField, negativeSample.get());
    pane.finish<QVInspectorSubEditor>(nib);
}

} // namespace

QVNumberFormatterEditor::QVNumberFormatterEditor() {
    // The builder is registered under the class name whenever an editor is constructed, so a
    // second editor registers the same pair again.
    QVRegisterPaneNib(classObject()->name(), classObject(), buildNumberFormatterEditorPane);
}
