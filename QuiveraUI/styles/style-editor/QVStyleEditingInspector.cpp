/*
 * Creates a style editor, becomes its delegate and puts the editor's view into the box. When the
 * editor then needs a width read or written, it asks this inspector, which uses its scaled
 * measurement conversions for both directions.
 */
#include "QuiveraUI/styles/style-editor/QVStyleEditingInspector.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(QVStyleEditingInspector)

using namespace ns;

void QVStyleEditingInspector::describeClass(ClassBuilder<QVStyleEditingInspector>& b) {
    enterMeasurementParsing(b);
    b.method("styleEditor:stringFromMeasurement:", &QVStyleEditingInspector::styleEditorStringFromMeasurement)
        NS_PROPERTIES((styleEditor), (styleEditorBox, setStyleEditorBox));
}

void QVStyleEditingInspector::installStyleEditor() {
    styleEditor_ = QVStyleEditor::styleEditor();
    // The editor's init has already run by now, so nothing it asks of a delegate while loading
    // reaches this inspector.
    styleEditor_->setDelegate(this);
    if (styleEditorBox_ && styleEditor_->editorView()) {
        styleEditor_->editorView()->setBorderType(NoBorder);
        styleEditorBox_->setContentView(styleEditor_->editorView());
    }
}

bool QVStyleEditingInspector::styleEditorMeasurementFromString(QVStyleEditor*, float* value,
                                                               const std::string& text) {
    // A null destination is refused before the text is parsed.
    return value && scaledMeasurementFromString(value, String::with(text).get());
}

std::string QVStyleEditingInspector::styleEditorStringFromMeasurement(QVStyleEditor*, float value) {
    return stringFromScaledMeasurement(value);
}
