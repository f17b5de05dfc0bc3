// The pane, built in code: a three-by-three matrix of square picture
// buttons, one selected at a time; the centre cell stays empty and dimmed.
#include "QVOrientationInspector.h"

#include "QVOrientationInspectorPlugin.h"

#include "QVKApplication/controls/KLTKeyboardMatrix.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/controls/QVChoiceButtonCell.h"

#include "appkit/ButtonCell.h"
#include "appkit/Matrix.h"

using namespace ns;

namespace {

void buildOrientationPane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, {260, 140}});
    // Tab reaches the directions; the arrow keys and Space choose among them.
    Ref<KLTKeyboardMatrix> matrix = make<KLTKeyboardMatrix>(Rect{{76, 10}, {108, 108}});
    Ref<ButtonCell> prototype = QVChoiceButtonCell::choiceCell("");
    prototype->setImagePosition(ImageOnly);
    prototype->setImageDimsWhenDisabled(true);
    // The shape's direction stays lit.
    prototype->setShowsStateBy(ChangeBackgroundCellMask);
    QVSetUpRadioMatrix(matrix.get(), prototype.get(), {34, 34}, {3, 3}, 3, 3, true);
    // The centre is no direction: a tag no code has, so that finding the
    // cell of "right" (0) never finds it.
    matrix->cellAtRow(1, 1)->setTag(-1);
    matrix->cellAtRow(1, 1)->setEnabled(false);
    pane->addSubview(matrix.get());
    nib.outlet(&QVOrientationInspector::setOrientationMatrix, matrix.get());

    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

QVOrientationInspector::QVOrientationInspector()
    : QVInspector(QVImmediateSelectionPane("Shape Orientation Inspector", 31.0f)) {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildOrientationPane);
}
