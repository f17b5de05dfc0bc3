#include "QuiveraUI/inspection/inspectors/QVActionMenuPopUpButtonCell.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVActionMenuPopUpButtonCell)

using namespace ns;

void QVActionMenuPopUpButtonCell::describeClass(ClassBuilder<QVActionMenuPopUpButtonCell>& b) {
    NS_METHODS(b, imageCell);
}

Ref<QVActionMenuPopUpButtonCell> QVActionMenuPopUpButtonCell::imageCell(Image* image) {
    Ref<QVActionMenuPopUpButtonCell> cell = make<QVActionMenuPopUpButtonCell>();
    cell->setImage(image);
    return cell;
}

void QVActionMenuPopUpButtonCell::drawInteriorWithFrame(Rect frame, View* view) {
    frame.origin.y += 1.0f;
    PopUpButtonCell::drawInteriorWithFrame(frame, view);
}
