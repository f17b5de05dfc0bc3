#pragma once
// The pane of the one selected orientated shape: a three-by-three matrix of
// buttons around an empty centre, one per direction, each showing an arrow;
// the directions the shape does not allow are dimmed, its own is selected,
// and choosing another turns the shape.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "appkit/Matrix.h"
#include "foundation/runtime/Outlet.h"

#include <string>

namespace ns {
class Cell;
} // namespace ns
class ZNROrientatedShape;

class QVOrientationInspector : public QVInspector {
    NS_OBJECT(QVOrientationInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVOrientationInspector>& b);

    QV_INSPECTOR_PANE
    // The last graphic of the current selection.
    ns::Object* object() const override;

    // Gives `cell` the direction's code as tag and the direction's picture.
    void setupCellWithAlignment(ns::Cell* cell, int orientation);
    // The matrix's action: turns the shape to the selected cell's direction.
    void setOrientation(ns::Object* sender);

    NS_OUTLET(ns::Matrix, orientationMatrix, setOrientationMatrix)

    // The picture and the words of a direction.
    static std::string imageNameOfOrientation(int orientation);
    static std::string nameOfOrientation(int orientation);

protected:
    QVOrientationInspector();

private:
    ZNROrientatedShape* shape() const;

    ns::Ref<ns::Matrix> orientationMatrix_;
};
