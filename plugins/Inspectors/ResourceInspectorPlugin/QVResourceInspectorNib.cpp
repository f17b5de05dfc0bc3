// The pane, built in code: the pop-up of resource editors with the gear
// pull-down of the chosen editor's actions beside it, and the box the
// editor's view fills.
#include "QVResourceInspector.h"

#include "QVResourceInspectorPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVActionMenuPopUpButton.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/Box.h"
#include "appkit/PopUpButton.h"
#include "appkit/Window.h"

using namespace ns;

namespace {

constexpr Size resourcePaneSize{250, 470};

void buildResourcePane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, resourcePaneSize});
    Ref<Box> mainBox = make<Box>(Rect{{0, 0}, resourcePaneSize});
    mainBox->setTitlePosition(NoTitle);
    mainBox->setBorderType(NoBorder);
    // The frames below are the pane's own: a box's default margins would push
    // the editor past the panel's right edge and its top under the pop-up.
    mainBox->setContentViewMargins({0, 0});
    pane->addSubview(mainBox.get());
    View* content = mainBox->contentView();
    content->addSubview(QVMakePaneLabel(Rect{{4, 440}, {70, 20}}, QVResourceInspectorString("Resource:")).get());
    Ref<PopUpButton> popUp = PopUpButton::withFrame(Rect{{78, 436}, {122, 26}}, false);
    content->addSubview(popUp.get());
    Ref<QVActionMenuPopUpButton> actions = QVActionMenuPopUpButton::withFrame(Rect{{204, 436}, {32, 26}});
    content->addSubview(actions.get());
    Ref<Box> editorBox = make<Box>(Rect{{2, 4}, {246, 426}});
    editorBox->setTitlePosition(NoTitle);
    editorBox->setBorderType(NoBorder);
    // Each editor's view is exactly this box's size.
    editorBox->setContentViewMargins({0, 0});
    content->addSubview(editorBox.get());

    nib.outlet(&QVResourceInspector::setMainBox, mainBox.get());
    nib.outlet(&QVResourceInspector::setPopUp, popUp.get());
    nib.outlet(&QVResourceInspector::setActionPullDown, static_cast<PopUpButton*>(actions.get()));
    nib.outlet(&QVInspectorWithEditors::setEditorBox, editorBox.get());

    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

QVResourceInspector::QVResourceInspector()
    : QVInspectorWithEditors(QVImmediatePane("Resource Inspector", 3.0f)) {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildResourcePane);
}
