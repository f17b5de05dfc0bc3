// Registers the expression interface's classes and its additions to the
// expression and outline classes when the library loads.
#include "QVKExpressionUI/KLTDragExpressionCell.h"
#include "QVKExpressionUI/KLTExpression+UI.h"
#include "QVKExpressionUI/KLTExpression+UIMenu.h"
#include "QVKExpressionUI/KLTExpressionDragWell.h"
#include "QVKExpressionUI/KLTExpressionOutlineView.h"
#include "QVKExpressionUI/KLTExpressionTableColumn.h"
#include "QVKExpressionUI/KLTExpressionTextFieldCell.h"
#include "QVKExpressionUI/OutlineView+KLTAdditions.h"
#include "QVKExpressionUI/QVKExpressionUIFramework.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKExpressionUI) {
    using ns::registerClass;
    registerClass<QVKExpressionUIFramework>();
    registerClass<KLTExpressionCell>();
    registerClass<KLTDragExpressionCell>();
    registerClass<KLTExpressionTableColumn>();
    registerClass<KLTExpressionTextFieldCell>();
    registerClass<KLTExpressionDragWell>();
    registerClass<KLTExpressionOutlineView>();
    KLTRegisterExpressionUI();
    KLTRegisterExpressionUIMenu();
    KLTRegisterOutlineViewAdditions();
}
