// Registers the application kit's classes and additions when the library
// loads, in a fixed order (superclasses first).
#include "QVKApplication/QVKApplicationFramework.h"
#include "QVKApplication/additions/Application+KLTSetupAlert.h"
#include "QVKApplication/additions/Control+KLTCellGeometry.h"
#include "QVKApplication/additions/PopUpButtonCell+KLTAdditions.h"
#include "QVKApplication/additions/TableView+KLTScrolling.h"
#include "QVKApplication/controls/KLTCircularSlider.h"
#include "QVKApplication/controls/KLTCircularSliderCell.h"
#include "QVKApplication/controls/KLTDragWell.h"
#include "QVKApplication/controls/KLTEditingCellDelegate.h"
#include "QVKApplication/controls/KLTFontView.h"
#include "QVKApplication/controls/KLTMultipleColorWell.h"
#include "QVKApplication/controls/KLTTabViewer.h"
#include "QVKApplication/controls/KLTTransparentBox.h"
#include "QVKApplication/controls/KLTViewSelector.h"
#include "QVKApplication/dragging/KLTCustomBrowser.h"
#include "QVKApplication/dragging/KLTCustomBrowserCell.h"
#include "QVKApplication/dragging/KLTCustomMatrix.h"
#include "QVKApplication/menus/KLTMenu.h"
#include "QVKApplication/scrolling/KLTAccessoryScrollView.h"
#include "QVKApplication/scrolling/KLTCustomClipView.h"
#include "QVKApplication/tables/KLTCustomTableHeaderView.h"
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QVKApplication/tables/KLTKeyDownTableView.h"
#include "QVKApplication/tables/KLTTableButtonCell.h"
#include "QVKApplication/text/KLTTextFinder.h"
#include "QVKApplication/windows/KLTNibPanel.h"
#include "QVKApplication/windows/KLTNibWindow.h"
#include "QVKApplication/windows/KLTTipWindow.h"

#include "appkit/Color.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKApplication) {
    ns::registerClass<QVKApplicationFramework>();
    ns::registerClass<KLTNibWindow>();
    ns::registerClass<KLTNibPanel>();
    ns::registerClass<KLTTipWindow>();
    ns::registerClass<KLTMenu>();
    ns::registerClass<KLTAccessoryScrollView>();
    ns::registerClass<KLTCustomClipView>();
    ns::registerClass<KLTDragWell>();
    ns::registerClass<KLTFontView>();
    ns::registerClass<KLTMultipleColorWell>();
    ns::registerClass<KLTViewSelector>();
    ns::registerClass<KLTTransparentBox>();
    ns::registerClass<KLTTabViewer>();
    ns::registerClass<KLTCircularSliderCell>();
    ns::registerClass<KLTCircularSlider>();
    ns::registerClass<KLTEditingCellDelegate>();
    ns::registerClass<KLTTextFinder>();
    ns::registerClass<KLTCustomBrowserCell>();
    ns::registerClass<KLTCustomMatrix>();
    ns::registerClass<KLTCustomBrowser>();
    ns::registerClass<KLTDragInsertionTableView>();
    ns::registerClass<KLTKeyDownTableView>();
    ns::registerClass<KLTCustomTableHeaderView>();
    ns::registerClass<KLTTableButtonCell>();
    KLTRegisterControlCellGeometry();
    KLTRegisterTableViewScrolling();
    KLTRegisterPopUpButtonCellAdditions();
    KLTRegisterApplicationSetupAlert();
}
