#pragma once
// The pane of a matrix graphic: its rows and columns, the spacing between
// its cells, its winding rule and whether it previews its cells. With
// nothing selected it edits the page's key graphic when that is a matrix.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "appkit/Button.h"
#include "appkit/Matrix.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

#include <string>

class ZNRMatrix;

class QVMatrixInspector : public QVInspector {
    NS_OBJECT(QVMatrixInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVMatrixInspector>& b);

    QV_INSPECTOR_PANE

    // The one selected graphic, the page's key graphic when nothing is
    // selected, nil when several are (or it is no matrix).
    ZNRMatrix* matrix() const;
    std::string naString() const;

    void setNumberOfRows(ns::Object* sender);
    void setNumberOfColumns(ns::Object* sender);
    void setRowSpacing(ns::Object* sender);
    void setColumnSpacing(ns::Object* sender);
    void setWinding(ns::Object* sender);
    void setDrawsPreview(ns::Object* sender);

    NS_OUTLET(ns::TextField, numberOfRowsField, setNumberOfRowsField)
    NS_OUTLET(ns::TextField, numberOfColumnsField, setNumberOfColumnsField)
    NS_OUTLET(ns::TextField, rowSpacingField, setRowSpacingField)
    NS_OUTLET(ns::TextField, columnSpacingField, setColumnSpacingField)
    NS_OUTLET(ns::Matrix, windingMatrix, setWindingMatrix)
    NS_OUTLET(ns::Button, previewSwitch, setPreviewSwitch)

protected:
    QVMatrixInspector();

private:
    void setCount(ns::Object* sender, bool rows);
    void setSpacingOf(ns::Object* sender, bool rows);
    void nameAction(ZNRMatrix* matrix, std::string_view format);

    ns::Ref<ns::TextField> numberOfRowsField_, numberOfColumnsField_, rowSpacingField_, columnSpacingField_;
    ns::Ref<ns::Matrix> windingMatrix_;
    ns::Ref<ns::Button> previewSwitch_;
};
