/*
 * Shows one memory-size sample in a small pane built in code. The constructor registers the pane's
 * builder, the builder connects the sample field to its outlet, and awakeFromNib then gives that
 * field a formatter and a value.
 */
#include "QVMemorySizeFormatterEditor.h"

#include "Formatter+ZNREditor.h"
#include "QVFormatterEditorPane.h"

#include "QVKFoundation/formatters/KLTMemorySizeFormatter.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(QVMemorySizeFormatterEditor)

namespace {

void buildMemorySizeFormatterEditorPane(NibBuilder& nib) {
    QVFormatterEditorPane pane(Size{250, 36}, "MemorySizeFormatterEditor");
    pane.label(Rect{{0, 8}, {72, 20}}, "Sample:");
    nib.outlet(&QVMemorySizeFormatterEditor::setSampleTextField, pane.sampleField(Rect{{76, 8}, {168, 20}}).get());
    // Called last, since it wraps the finished pane in the window; the setter it uses belongs to
    // QVInspectorSubEditor.
    pane.finish<QVInspectorSubEditor>(nib);
}

} // namespace

void QVMemorySizeFormatterEditor::describeClass(ClassBuilder<QVMemorySizeFormatterEditor>& b) {
    b.property("sampleTextField", &QVMemorySizeFormatterEditor::sampleTextField,
               &QVMemorySizeFormatterEditor::setSampleTextField);
}

QVMemorySizeFormatterEditor::QVMemorySizeFormatterEditor() {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildMemorySizeFormatterEditorPane);
}

void QVMemorySizeFormatterEditor::awakeFromNib() {
    QVFormatterEditor::awakeFromNib();
    sampleFormatter_ = Ref<Formatter>(make<KLTMemorySizeFormatter>().get());
    if (!sampleTextField_) return;
    // The formatter goes on the cell before the value is set, so that the value is displayed
    // through it. The editor keeps its own reference in sampleFormatter_.
    sampleTextField_->cell()->setFormatter(sampleFormatter_.get());
    sampleTextField_->setObjectValue(QVFormatterSampleObjectValue(KLTMemorySizeFormatter::classObject()).get());
}
