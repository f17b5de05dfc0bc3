// Three small inspectors (and, in MergeTokenFixtureSource.cpp, a merge-token
// source) for tests and display tests: one for any document
// (display order 0, no buttons, a title instead of an icon), one for a
// selection's size with a two-axis slider (order 10, an icon), and one that
// shows the formatter editor of the selection in its editor box (order 20).
#include "QuiveraUI/QVPlugin.h"
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorWithEditors.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/controls/KLT2DSlider.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "appkit/Box.h"
#include "appkit/TextField.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"

using namespace ns;

// Builds three inspectors whose panes are made in code. Each constructor registers a builder under
// its class name; the builder makes the views, connects them to the owner's outlets and ends with
// addPane, which supplies the window. revert() then carries state from the document or the
// selection to the views. Only the shape inspector writes back: its two fields send actions that
// resize the whole selection and finish with ok(). The builders capture nothing, so they reach an
// inspector only through the nib's outlets and actions.
class QVFixtureInspectorsPlugin : public QVPlugin {
    NS_OBJECT(QVFixtureInspectorsPlugin, QVPlugin)
    static void describeClass(ClassBuilder<QVFixtureInspectorsPlugin>&) {}

protected:
    QVFixtureInspectorsPlugin() = default;
};

namespace {

Ref<TextField> fixtureLabel(Rect frame, const std::string& text) {
    return TextField::labelWithString(text, frame);
}

// A pane window holding `pane`, the owner's window outlet connected.
template <class Owner>
void addPane(NibBuilder& nib, View* pane) {
    // The content rect takes the pane's size, so a pane at {0, 0} fills the window exactly: the
    // 240 by 80 document pane gets a 240 by 80 content area.
    Ref<Window> window = Window::withContentRect(Rect{{0, 0}, pane->frame().size}, TitledWindowMask);
    // As in AppKit, a window may release itself when it closes. This one is held by Ref, and a
    // release on closing would take away a reference that a Ref still counts on.
    window->setReleasedWhenClosed(false);
    window->contentView()->addSubview(pane);
    // Owner appears in no parameter, so it can't be deduced and each caller has to name it. The
    // callers here pass QVInspector, the class whose setWindow they want.
    nib.outlet(&Owner::setWindow, nib.add(window));
}

} // namespace

// ---- Any document: its page count.

class QVFixtureDocumentInspector : public QVInspector {
    NS_OBJECT(QVFixtureDocumentInspector, QVInspector)
    static void describeClass(ClassBuilder<QVFixtureDocumentInspector>& b) {
        // Registers the outlet under its name along with its getter and setter, so the field can
        // also be reached through the class description.
        b.property("pagesField", &QVFixtureDocumentInspector::pagesField, &QVFixtureDocumentInspector::setPagesField);
    }

    std::string inspectorName() const override { return "Document Fixture Inspector"; }
    std::string inspectorDisplayName() override { return "Document"; }
    float displayOrder() const override { return 0; }
    bool wantsButtons() const override { return false; }
    bool informationDescribesSelection() const override { return true; }
    bool isValidInspectorForDocument(ZNRDocument* document) override { return document != nullptr; }
    // Without a field or a current document nothing is written, and the field keeps its last text.
    // A document of three pages shows "Pages: 3".
    void revert(Object*) override {
        if (pagesField_ && currentDocument())
            pagesField_->setStringValue(format("Pages: %@", currentDocument()->numberOfPages()));
    }
    TextField* pagesField() const { return pagesField_.get(); }
    void setPagesField(TextField* field) { pagesField_ = Ref<TextField>(field); }

protected:
    QVFixtureDocumentInspector() {
        // The lambda gets no pointer to this inspector. A view that revert() needs must therefore
        // be handed over with nib.outlet, or its member stays null.
        QVRegisterPaneNib(classObject()->name(), classObject(), [](NibBuilder& nib) {
            Ref<View> pane = make<View>(Rect{{0, 0}, {240, 80}});
            Ref<TextField> pages = fixtureLabel(Rect{{16, 30}, {200, 22}}, "Pages:");
            pane->addSubview(pages.get());
            // The setter wraps the pointer in a Ref of its own, so the label stays valid for
            // revert() after the local Ref is gone.
            nib.outlet(&QVFixtureDocumentInspector::setPagesField, pages.get());
            addPane<QVInspector>(nib, pane.get());
        });
    }

private:
    Ref<TextField> pagesField_;
};

// ---- A selection: the first graphic's size, which the fields change for all.

class QVFixtureShapeInspector : public QVInspector {
    NS_OBJECT(QVFixtureShapeInspector, QVInspector)
    static void describeClass(ClassBuilder<QVFixtureShapeInspector>& b) {
        // These are the two methods that the pane builder names with NS_ACTION as the fields'
        // actions.
        NS_METHODS(b, takeWidth, takeHeight);
        b.property("widthField", &QVFixtureShapeInspector::widthField, &QVFixtureShapeInspector::setWidthField)
            .property("heightField", &QVFixtureShapeInspector::heightField, &QVFixtureShapeInspector::setHeightField)
            .property("slider", &QVFixtureShapeInspector::slider, &QVFixtureShapeInspector::setSlider);
    }

    std::string inspectorName() const override { return "Shape Fixture Inspector"; }
    std::string inspectorDisplayName() override { return "Shape"; }
    float displayOrder() const override { return 10; }
    // The page plays no part. Asking for at least one graphic matches revert() and takeSize(),
    // which both read the front of the selection and do nothing when it is empty.
    bool isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage*,
                                                  const QVInspectorSelection& selection) override {
        return document && !selection.empty();
    }
    // Shows the size of the first graphic alone, even when the others differ. The numbers are
    // turned into text by the scaled conversion whose counterpart takeSize() uses to read them
    // back, so the two must stay a pair.
    void revert(Object*) override {
        const QVInspectorSelection& selection = currentSelection();
        if (selection.empty() || !widthField_ || !heightField_) return;
        Size size = selection.front()->bounds().size;
        widthField_->setStringValue(stringFromScaledMeasurement(size.width));
        heightField_->setStringValue(stringFromScaledMeasurement(size.height));
    }
    // Both actions end in takeSize(); the flag says which dimension the sender stands for, true
    // for the width.
    void takeWidth(Object* sender) { takeSize(sender, true); }
    void takeHeight(Object* sender) { takeSize(sender, false); }

    TextField* widthField() const { return widthField_.get(); }
    void setWidthField(TextField* field) { widthField_ = Ref<TextField>(field); }
    TextField* heightField() const { return heightField_.get(); }
    void setHeightField(TextField* field) { heightField_ = Ref<TextField>(field); }
    KLT2DSlider* slider() const { return slider_.get(); }
    void setSlider(KLT2DSlider* slider) { slider_ = Ref<KLT2DSlider>(slider); }

protected:
    QVFixtureShapeInspector() {
        QVRegisterPaneNib(classObject()->name(), classObject(), [](NibBuilder& nib) {
            Ref<View> pane = make<View>(Rect{{0, 0}, {250, 170}});
            Ref<TextField> width = make<TextField>(Rect{{80, 128}, {90, 22}});
            Ref<TextField> height = make<TextField>(Rect{{80, 96}, {90, 22}});
            Ref<KLT2DSlider> slider = KLT2DSlider::withFrame(Rect{{80, 10}, {76, 76}});
            // Each label ends at 12 + 64 = 76, four units short of the controls at 80, and the
            // first two share the y of their fields, 128 and 96. Moving a field means moving its
            // label too.
            Ref<TextField> labels[] = {fixtureLabel(Rect{{12, 128}, {64, 22}}, "Width"),
                                       fixtureLabel(Rect{{12, 96}, {64, 22}}, "Height"),
                                       fixtureLabel(Rect{{12, 40}, {64, 22}}, "Offset")};
            for (const Ref<TextField>& label : labels) pane->addSubview(label.get());
            // The list type is spelled out because the three pointers have different types, from
            // which a plain braced list could not deduce one.
            for (View* view : std::initializer_list<View*>{width.get(), height.get(), slider.get()})
                pane->addSubview(view);
            nib.outlet(&QVFixtureShapeInspector::setWidthField, width.get());
            nib.outlet(&QVFixtureShapeInspector::setHeightField, height.get());
            nib.outlet(&QVFixtureShapeInspector::setSlider, slider.get());
            nib.action(width.get(), NS_ACTION(QVFixtureShapeInspector::takeWidth));
            nib.action(height.get(), NS_ACTION(QVFixtureShapeInspector::takeHeight));
            // Besides sending its action, each field has the inspector as its delegate, so what a
            // field reports while it is edited goes there too.
            nib.outlet(width.get(), &Control::setDelegate, nib.owner());
            nib.outlet(height.get(), &Control::setDelegate, nib.owner());
            addPane<QVInspector>(nib, pane.get());
        });
    }

private:
    // Gives every selected graphic the typed width or height and leaves its other dimension alone.
    // With graphics of 100 by 50 and 30 by 20, a parsed width of 60 gives 60 by 50 and 60 by 20. A
    // sender that is not a text field changes nothing.
    void takeSize(Object* sender, bool width) {
        auto* field = dynamicCast<TextField>(sender);
        const QVInspectorSelection& selection = currentSelection();
        if (!field || selection.empty()) return;
        // The value starts as the first graphic's present size, and the parser writes to it. Text
        // it can't read ends the method here, before any graphic has been touched.
        float value = width ? selection.front()->bounds().size.width : selection.front()->bounds().size.height;
        if (!scaledMeasurementFromString(&value, String::with(field->stringValue()).get())) return;
        for (const Ref<ZNRGraphic>& graphic : selection) {
            // The size is read afresh from each graphic, which is what keeps its other dimension.
            // Both arms of the conditional below are lvalues, so the assignment writes straight
            // into the chosen member.
            Size size = graphic->bounds().size;
            (width ? size.width : size.height) = value;
            graphic->setBoundsSize(size);
        }
        // Called once, after the whole selection has its new size; rejected text never gets this
        // far.
        ok(this);
    }

    // Null until the pane's outlets are connected, which is why revert() tests both fields first.
    Ref<TextField> widthField_, heightField_;
    Ref<KLT2DSlider> slider_;
};

// ---- A selection: the formatter editor for its tokens (none here, several for a multiple selection).

class QVFixtureFormatterInspector : public QVInspectorWithEditors {
    NS_OBJECT(QVFixtureFormatterInspector, QVInspectorWithEditors)
    static void describeClass(ClassBuilder<QVFixtureFormatterInspector>&) {}

    std::string inspectorName() const override { return "Formatter Fixture Inspector"; }
    std::string inspectorDisplayName() override { return "Format"; }
    float displayOrder() const override { return 20; }
    bool wantsButtons() const override { return false; }
    bool isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage*,
                                                  const QVInspectorSelection& selection) override {
        return document && !selection.empty();
    }
    // Chooses between the two editors by the number of graphics: one graphic asks for the single
    // editor, two or more for the multiple one. The formatter passed is null in either case, since
    // no token is looked up here.
    void revert(Object*) override {
        QVFormatterEditor* editor =
            QVFormatterEditor::formatterEditorForFormatterIsMultiple(nullptr, currentSelection().size() > 1);
        // The editor is installed before its formatter is set. The lookup may yield null, so only
        // the second step is guarded.
        setEditor(editor);
        if (editor) editor->setFormatter(nullptr);
    }

protected:
    QVFixtureFormatterInspector() {
        QVRegisterPaneNib(classObject()->name(), classObject(), [](NibBuilder& nib) {
            Ref<View> pane = make<View>(Rect{{0, 0}, {250, 110}});
            pane->addSubview(fixtureLabel(Rect{{12, 80}, {200, 22}}, "Token format").get());
            Ref<Box> box = make<Box>(Rect{{10, 8}, {230, 66}});
            box->setTitlePosition(NoTitle);
            pane->addSubview(box.get());
            // The outlet belongs to the base class, which is why its setter is named through
            // QVInspectorWithEditors and no member for the box exists here.
            nib.outlet(&QVInspectorWithEditors::setEditorBox, box.get());
            addPane<QVInspector>(nib, pane.get());
        });
        // Adds both editors that revert() can ask for, found with the same arguments it passes. A
        // further variant chosen there would have to be added here as well.
        for (bool multiple : {false, true})
            addEditor(QVFormatterEditor::formatterEditorForFormatterIsMultiple(nullptr, multiple));
    }
};

// Every class above that uses NS_OBJECT has its matching definition here at file scope; a new one
// needs its own line.
NS_DEFINE_CLASS(QVFixtureInspectorsPlugin)
NS_DEFINE_CLASS(QVFixtureDocumentInspector)
NS_DEFINE_CLASS(QVFixtureShapeInspector)
NS_DEFINE_CLASS(QVFixtureFormatterInspector)
