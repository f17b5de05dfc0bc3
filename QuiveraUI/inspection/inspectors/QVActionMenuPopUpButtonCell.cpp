/*
 * Draws the cell's own image, centred, when the selected menu item brings no image, and leaves the
 * other cases to the platform's cell.
 */
#include "QuiveraUI/inspection/inspectors/QVActionMenuPopUpButtonCell.h"

#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/MenuItem.h"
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
    // A pull-down has no chosen item to show, so the face is the gear itself.
    MenuItem* shown = selectedItem();
    if (Image* gear = image(); gear && !(shown && shown->image()) && GraphicsContext::currentContext()) {
        Size size = gear->size();
        // With a 30 by 20 frame at the origin, now shifted to y 1, and a 16 by 16 image, the image
        // lands at x 15 - 8 = 7 and y 11 - 8 = 3.
        Rect place = {{MidX(frame) - size.width / 2, MidY(frame) - size.height / 2}, size};
        // An empty source rectangle stands for the whole image.
        gear->drawInRect(place, Rect{}, CompositeSourceOver, isEnabled() ? 1.0f : 0.5f);
        return;
    }
    PopUpButtonCell::drawInteriorWithFrame(frame, view);
}
