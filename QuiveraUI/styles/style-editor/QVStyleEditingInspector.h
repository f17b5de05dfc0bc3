#pragma once
// An inspector that hosts a style editor in a box of its pane and is the
// editor's delegate for widths, which the editor reads and shows in the
// document's units, scaled as the page shows them. Its display order stays at
// -1, so it is never registered itself; a subclass gives its own traits.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"

#include "appkit/Box.h"
#include "foundation/runtime/Outlet.h"

#include <string>

class NS_EXPORT QVStyleEditingInspector : public QVInspector, public QVStyleEditorMeasurementParsing {
    NS_OBJECT(QVStyleEditingInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVStyleEditingInspector>& b);

    // "styleEditor:measurement:fromString:" and "styleEditor:stringFromMeasurement:".
    bool styleEditorMeasurementFromString(QVStyleEditor* editor, float* value,
                                          const std::string& text) override;
    std::string styleEditorStringFromMeasurement(QVStyleEditor* editor, float value);

    // Nil until installStyleEditor.
    QVStyleEditor* styleEditor() const { return styleEditor_.get(); }
    NS_OUTLET(ns::Box, styleEditorBox, setStyleEditorBox)

protected:
    QVStyleEditingInspector() = default;
    explicit QVStyleEditingInspector(QVInspectorTraits traits) : QVInspector(std::move(traits)) {}
    // A new style editor with this inspector as its delegate, shown without a
    // border as the content of the style editor box when there is one.
    void installStyleEditor();

private:
    ns::Ref<QVStyleEditor> styleEditor_;
    ns::Ref<ns::Box> styleEditorBox_;
};
