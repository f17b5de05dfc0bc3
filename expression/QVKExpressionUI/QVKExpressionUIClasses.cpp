// Adds the expression interface's operations to the expression and outline
// classes when the library loads (its own classes register themselves).
#include "QVKExpressionUI/KLTExpression+UI.h"
#include "QVKExpressionUI/KLTExpression+UIMenu.h"
#include "QVKExpressionUI/OutlineView+KLTAdditions.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKExpressionUI) {
    KLTRegisterExpressionUI();
    KLTRegisterExpressionUIMenu();
    KLTRegisterOutlineViewAdditions();
}
