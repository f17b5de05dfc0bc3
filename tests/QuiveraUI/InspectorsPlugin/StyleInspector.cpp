// A selection: a style editor on the first graphic's first style. Every edit
// replaces that style through the engine, one undo step named "Change Style".
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"

#include "QVKApplication/controls/KLTViewSelector.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "appkit/Box.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

using namespace ns;

// Shows a style editor in the pane and writes its edits back to the first selected graphic.
// awakeFromNib fetches the editor, becomes its delegate and puts its view into the box, so the box
// outlet must be connected by then. revert() hands the editor the graphic's first style; an edit
// returns through styleEditorDidEditStyle, which replaces that style and finishes with ok().
// Meanwhile the two measurement methods convert between the editor's numbers and scaled text.
class QVFixtureStyleInspector : public QVInspector, public QVStyleEditorMeasurementParsing {
    NS_OBJECT(QVFixtureStyleInspector, QVInspector)
    static void describeClass(ClassBuilder<QVFixtureStyleInspector>& b) {
        // NS_OBJECT names QVInspector alone as the base, so the measurement parsing interface is
        // entered separately.
        enterMeasurementParsing(b);
        NS_METHODS(b, styleEditorDidEditStyle, styleEditor)
            .method("styleEditor:stringFromMeasurement:", &QVFixtureStyleInspector::styleEditorStringFromMeasurement)
            .property("editorBox", &QVFixtureStyleInspector::editorBox, &QVFixtureStyleInspector::setEditorBox);
    }

    std::string inspectorName() const override { return "Style Fixture Inspector"; }
    std::string inspectorDisplayName() override { return "Style"; }
    float displayOrder() const override { return 30; }
    bool wantsButtons() const override { return false; }
    bool isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage*,
                                                  const QVInspectorSelection& selection) override {
        return document && !selection.empty();
    }

    void awakeFromNib() override {
        QVInspector::awakeFromNib();
        editor_ = QVStyleEditor::styleEditor();
        editor_->setDelegate(this);
        // Without a box or an editor view nothing is placed in the pane, but the editor exists all
        // the same and revert() still feeds it.
        if (editorBox_ && editor_->editorView()) {
            editor_->editorView()->setBorderType(NoBorder);
            editorBox_->setContentView(editor_->editorView());
        }
    }
    void revert(Object*) override {
        if (!editor_) return;
        ZNRGraphic* graphic = firstGraphic();
        // A graphic without styles, or no graphic at all, gives the editor a null style; the count
        // is tested before front() is used.
        editor_->setStyle(graphic && graphic->numberOfStyles() ? graphic->styles().front().get() : nullptr);
    }
    void willDetach() override {
        // Editing ends before the base class detaches, so an edit that this completes does not
        // reach an inspector already detached.
        if (editor_) editor_->endEditing();
        QVInspector::willDetach();
    }

    void styleEditorDidEditStyle(QVStyleEditor* editor) {
        ZNRGraphic* graphic = firstGraphic();
        ZNRGraphicStyle* edited = editor ? editor->style() : nullptr;
        // A style equal to the present one stops here, so an edit that changes nothing neither
        // replaces the style nor names an undo step.
        if (!graphic || !edited || !graphic->numberOfStyles() || graphic->styles().front()->isEqual(edited)) return;
        // Works on a copy of the list and replaces its front only: styles {A, B} with an edited C
        // become {C, B}.
        std::vector<Ref<ZNRGraphicStyle>> styles = graphic->styles();
        styles.front() = Ref<ZNRGraphicStyle>(edited);
        graphic->setStyles(styles);
        // The name applies to the undo group that the change has just entered, so it is set after
        // setStyles. A missing document or undo manager skips only the naming.
        if (ZNRDocument* document = currentDocument())
            if (UndoManager* undo = document->undoManager()) undo->setActionName("Change Style");
        ok(this);
    }
    std::string styleEditorStringFromMeasurement(QVStyleEditor*, float value) {
        return stringFromScaledMeasurement(value);
    }
    // Reports failure for a null result pointer or for text that can't be read as a measurement.
    bool styleEditorMeasurementFromString(QVStyleEditor*, float* value, const std::string& text) override {
        return value && scaledMeasurementFromString(value, String::with(text).get());
    }

    QVStyleEditor* styleEditor() const { return editor_.get(); }
    Box* editorBox() const { return editorBox_.get(); }
    void setEditorBox(Box* box) { editorBox_ = Ref<Box>(box); }

protected:
    QVFixtureStyleInspector() {
        QVRegisterPaneNib(classObject()->name(), classObject(), [](NibBuilder& nib) {
            Ref<View> pane = make<View>(Rect{{0, 0}, {260, 170}});
            // Leaves a margin of four units on each side: 4 + 252 + 4 = 260 across and 4 + 162 + 4
            // = 170 up.
            Ref<Box> box = make<Box>(Rect{{4, 4}, {252, 162}});
            box->setTitlePosition(NoTitle);
            box->setBorderType(NoBorder);
            pane->addSubview(box.get());
            nib.outlet(&QVFixtureStyleInspector::setEditorBox, box.get());
            Ref<Window> window = Window::withContentRect(Rect{{0, 0}, pane->frame().size}, TitledWindowMask);
            window->setReleasedWhenClosed(false);
            window->contentView()->addSubview(pane.get());
            nib.outlet(&QVInspector::setWindow, nib.add(window));
        });
    }

private:
    // Null for an empty selection; revert() and styleEditorDidEditStyle both rely on this and test
    // the result.
    ZNRGraphic* firstGraphic() const {
        const QVInspectorSelection& selection = currentSelection();
        return selection.empty() ? nullptr : selection.front().get();
    }

    // Null until awakeFromNib has run, hence the tests in revert() and willDetach().
    Ref<QVStyleEditor> editor_;
    Ref<Box> editorBox_;
};

NS_DEFINE_CLASS(QVFixtureStyleInspector)
