// The pane, built in code: the token's name, the pop-up of formatter classes
// and the box that holds the formatter's editor.
#include "QVTokenFormatterInspector.h"

#include "QVTokenFormatterInspectorPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "appkit/Box.h"
#include "appkit/Color.h"
#include "appkit/PopUpButton.h"
#include "appkit/TextField.h"

using namespace ns;

namespace {

void buildTokenFormatterPane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, {260, 380}});
    pane->addSubview(QVMakePaneLabel(Rect{{4, 352}, {76, 20}}, QVTokenFormatterString("Token:")).get());
    Ref<TextField> description = QVMakePaneLabel(Rect{{84, 352}, {170, 20}}, "", TextAlignment::Left);
    description->setDrawsBackground(true);
    description->setBackgroundColor(Color::windowBackgroundColor().get());
    pane->addSubview(description.get());
    pane->addSubview(QVMakePaneLabel(Rect{{4, 322}, {76, 20}}, QVTokenFormatterString("Formatter:")).get());
    Ref<PopUpButton> popUp = PopUpButton::withFrame(Rect{{84, 318}, {170, 26}}, false);
    pane->addSubview(popUp.get());
    // The editors' panes are 250 x 300 points at most: the box holds them
    // without margins, which would cut off their right edge and top.
    Ref<Box> editorBox = make<Box>(Rect{{5, 9}, {250, 300}});
    editorBox->setTitlePosition(NoTitle);
    editorBox->setBorderType(NoBorder);
    editorBox->setContentViewMargins(Size{0, 0});
    pane->addSubview(editorBox.get());

    nib.outlet(&QVTokenFormatterInspector::setCurrentFormatterDescriptionField, description.get());
    nib.outlet(&QVTokenFormatterInspector::setCurrentFormatterPopUp, popUp.get());
    nib.outlet(&QVInspectorWithEditors::setEditorBox, editorBox.get());

    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

QVTokenFormatterInspector::QVTokenFormatterInspector()
    : QVInspectorWithEditors(QVImmediateSelectionPane("Token Formatter Inspector", 31)) {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildTokenFormatterPane);
    buildFormatterClassNames();
}
