// Adds the application kit's operations to other libraries' classes when the
// library loads (its own classes register themselves).
#include "QVKApplication/additions/Application+KLTSetupAlert.h"
#include "QVKApplication/additions/Control+KLTCellGeometry.h"
#include "QVKApplication/additions/PopUpButtonCell+KLTAdditions.h"
#include "QVKApplication/additions/TableView+KLTScrolling.h"

#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKApplication) {
    KLTRegisterControlCellGeometry();
    KLTRegisterTableViewScrolling();
    KLTRegisterPopUpButtonCellAdditions();
    KLTRegisterApplicationSetupAlert();
}
