// The view of a resource editor that brings no nib of its own: the shown
// resource's name, its path and its two states, the base's outlets.
#include "QuiveraUI/inspection/inspectors/QVResourceEditor.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "appkit/Color.h"
#include "appkit/Nib.h"
#include "foundation/files/Bundle.h"

using namespace ns;

namespace {

constexpr const char* genericResourceEditorNibName = "QVResourceEditor";

void buildGenericResourceEditorNib(NibBuilder& nib) {
    // As tall as the resource pane's editor box, the fields at its top.
    constexpr Size size{246, 426};
    Ref<View> pane = make<View>(Rect{{0, 0}, size});
    pane->addSubview(QVMakePaneLabel(Rect{{4, 396}, {50, 20}}, QVLocalizedString("Name:", "Inspectors", "Name:")).get());
    Ref<TextField> name = make<TextField>(Rect{{58, 396}, {176, 22}});
    pane->addSubview(name.get());
    Ref<Box> pathBox = make<Box>(Rect{{4, 336}, {230, 52}});
    pathBox->setTitle(QVLocalizedString("Path", "Inspectors", "Path"));
    Ref<TextField> path = QVMakePaneLabel(Rect{{4, 2}, {216, 20}}, "", TextAlignment::Left);
    pathBox->contentView()->addSubview(path.get());
    pane->addSubview(pathBox.get());
    Ref<TextField> linked = QVMakePaneLabel(Rect{{8, 306}, {110, 20}}, "", TextAlignment::Left);
    Ref<TextField> loaded = QVMakePaneLabel(Rect{{122, 306}, {112, 20}}, "", TextAlignment::Left);
    // The states change with the resource shown: each paints its own background.
    for (TextField* state : {path.get(), linked.get(), loaded.get()}) {
        state->setDrawsBackground(true);
        state->setBackgroundColor(Color::windowBackgroundColor().get());
    }
    pane->addSubview(linked.get());
    pane->addSubview(loaded.get());

    nib.outlet(&QVResourceEditor::setNameField, name.get());
    nib.outlet(&QVResourceEditor::setPathField, path.get());
    nib.outlet(&QVResourceEditor::setPathBox, pathBox.get());
    nib.outlet(&QVResourceEditor::setStatusLinkedField, dynamicCast<TextFieldCell>(linked->cell()));
    nib.outlet(&QVResourceEditor::setStatusLoadedField, dynamicCast<TextFieldCell>(loaded->cell()));
    QVFinishPaneNib(nib, pane.get(), &QVInspectorSubEditor::setWindow);
}

} // namespace

std::string QVResourceEditor::nibName() const {
    std::string own = QVInspectorSubEditor::nibName();
    if (Nib::isRegistered(own, Bundle::bundleForClass(isa())) || Nib::isRegistered(own)) return own;
    if (!Nib::isRegistered(genericResourceEditorNibName))
        Nib::registerNib(genericResourceEditorNibName, buildGenericResourceEditorNib);
    return genericResourceEditorNibName;
}
