// The image editor's view, built in code: the browser of images on top; the
// name, path and state of the selected one; its size, usage count and file
// size beside its sample.
#include "QVImageResourceEditor.h"

#include "QVImageResourceBrowserMatrix.h"
#include "QVResourceInspectorPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/Box.h"
#include "appkit/Browser.h"
#include "appkit/Color.h"
#include "appkit/TextField.h"
#include "appkit/TextFieldCell.h"
#include "appkit/Window.h"

using namespace ns;

namespace {

// The frames below are laid out by hand in this size with y growing upwards: the browser spans y
// 262 to 422, leaving 4 points above it. A new height means moving the rows too.
constexpr Size imageEditorSize{246, 426};

// A value that changes with the image shown: it paints its own background,
// so a shorter value leaves nothing of the longer one behind.
Ref<TextField> imageEditorValueField(Rect frame) {
    Ref<TextField> field = QVMakePaneLabel(frame, "", TextAlignment::Left);
    field->setDrawsBackground(true);
    field->setBackgroundColor(Color::windowBackgroundColor().get());
    return field;
}

// Creates the views from top to bottom, then connects them. The name, path and status outlets
// belong to the base editor, the browser, size, count and sample outlets to this class.
void buildImageEditor(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, imageEditorSize});
    auto add = [&](const Ref<TextField>& view) { pane->addSubview(view.get()); };

    Ref<Browser> browser = make<Browser>(Rect{{4, 262}, {230, 160}});
    // The images form a flat list, so one untitled column is enough.
    browser->setMaxVisibleColumns(1);
    browser->setTitled(false);
    browser->setAllowsEmptySelection(false);
    // The browser creates its column's matrix from this class, so it has to be set before the rows
    // are loaded.
    browser->setMatrixClass(QVImageResourceBrowserMatrix::classObject());
    pane->addSubview(browser.get());

    add(QVMakePaneLabel(Rect{{4, 234}, {50, 20}}, QVResourceInspectorString("Name:")));
    Ref<TextField> name = make<TextField>(Rect{{58, 234}, {176, 22}});
    pane->addSubview(name.get());

    Ref<Box> pathBox = make<Box>(Rect{{4, 180}, {230, 48}});
    pathBox->setTitle(QVResourceInspectorString("Path"));
    // This field goes into the box's content view, so its frame is relative to the box and not to
    // the pane.
    Ref<TextField> path = imageEditorValueField(Rect{{4, 2}, {216, 20}});
    pathBox->contentView()->addSubview(path.get());
    pane->addSubview(pathBox.get());

    Ref<TextField> linked = imageEditorValueField(Rect{{8, 154}, {110, 20}});
    Ref<TextField> loaded = imageEditorValueField(Rect{{122, 154}, {112, 20}});
    add(linked);
    add(loaded);

    // The order of the rows is tied to the outlets below: values[0] is the width, values[1] the
    // height, values[2] the usage count and values[3] the file size. Reordering the labels alone
    // would put numbers beside the wrong names.
    const struct {
        const char* label;
        float y;
    } rows[] = {{"Width:", 124}, {"Height:", 100}, {"Used:", 76}, {"File Size:", 52}};
    Ref<TextField> values[4];
    for (int i = 0; i < 4; ++i) {
        add(QVMakePaneLabel(Rect{{4, rows[i].y}, {70, 20}}, QVResourceInspectorString(rows[i].label)));
        values[i] = imageEditorValueField(Rect{{78, rows[i].y}, {90, 20}});
        add(values[i]);
    }
    // Spans y 56 to 144, level with the four rows, which run from 52 to 144.
    Ref<QVImageResourceView> sample = QVImageResourceView::withFrame(Rect{{164, 56}, {68, 88}});
    sample->setImageFrameStyle(ImageFrameGrayBezel);
    pane->addSubview(sample.get());

    nib.outlet(&QVImageResourceEditor::setBrowser, browser.get());
    nib.outlet(&QVResourceEditor::setNameField, name.get());
    nib.outlet(&QVResourceEditor::setPathField, path.get());
    nib.outlet(&QVResourceEditor::setPathBox, pathBox.get());
    // The two status outlets take the cell of the field rather than the field itself, hence the
    // cast.
    nib.outlet(&QVResourceEditor::setStatusLinkedField, dynamicCast<TextFieldCell>(linked->cell()));
    nib.outlet(&QVResourceEditor::setStatusLoadedField, dynamicCast<TextFieldCell>(loaded->cell()));
    nib.outlet(&QVImageResourceEditor::setWidthField, values[0].get());
    nib.outlet(&QVImageResourceEditor::setHeightField, values[1].get());
    nib.outlet(&QVImageResourceEditor::setUsageCountField, values[2].get());
    nib.outlet(&QVImageResourceEditor::setFileSizeField, values[3].get());
    nib.outlet(&QVImageResourceEditor::setSampleImageView, sample.get());

    QVFinishPaneNib(nib, pane.get(), &QVInspectorSubEditor::setWindow);
}

} // namespace

QVImageResourceEditor::QVImageResourceEditor() {
    // The builder is registered under the class's own name during construction, so it is in place
    // before this editor's nib can be loaded.
    QVRegisterPaneNib(classObject()->name(), classObject(), buildImageEditor);
}
