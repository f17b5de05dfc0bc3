/*
 * Builds the menu from which a node's operation is chosen and carries the choice back to the node.
 * Asking for a menu sends operationMenu to the node, whose class picks the operation family, and a
 * single builder then makes the items. Each item holds its operation as represented object and has
 * the node as target, so choosing it calls KLTExpressionSetOperator with both. That function
 * changes the node first and posts the notification afterwards.
 */
#include "QVKExpressionUI/KLTExpression+UIMenu.h"

#include "QVKExpression/KLTArrayOperation.h"
#include "QVKExpression/KLTArrayOperationExpression.h"
#include "QVKExpression/KLTBinaryOperation.h"
#include "QVKExpression/KLTBinaryOperationExpression.h"
#include "QVKExpression/KLTDateOperation.h"
#include "QVKExpression/KLTDateOperationExpression.h"
#include "QVKExpression/KLTNamedConstantExpression.h"
#include "QVKExpression/KLTNamedConstantOperation.h"
#include "QVKExpression/KLTUnaryOperation.h"
#include "QVKExpression/KLTUnaryOperationExpression.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"

const char* const KLTExpressionDidSelectOperation = "KLTExpressionDidSelectOperation";

namespace {

// Family's class object is asked for the list, so one template serves every family that answers
// expressionOperations.
template <class Family> ns::Ref<ns::Menu> familyMenu(KLTExpression* expression) {
    return KLTExpressionOperationMenuWithOperations(
        expression, ns::metaclassCast<KLTExpressionOperation>(Family::classObject())->expressionOperations());
}

ns::Ref<ns::Menu> emptyMenu(KLTExpression* expression) {
    return KLTExpressionOperationMenuWithOperations(expression, nullptr);
}

ns::Ref<ns::Menu> menuWithOperations(KLTExpression* expression, ns::Array* operations) {
    return KLTExpressionOperationMenuWithOperations(expression, operations);
}

} // namespace

ns::Ref<ns::Menu> KLTExpressionOperationMenuWithOperations(KLTExpression* expression,
                                                           const ns::Array* operations) {
    auto menu = ns::Menu::menuWithTitle("");
    // A null list counts as empty and gives a menu without items, which is what emptyMenu relies
    // on.
    const std::size_t count = operations ? operations->count() : 0;
    unsigned previousGroup = 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto* operation = ns::dynamicCast<KLTExpressionOperation>(operations->objectAtIndex(i));
        // Entries that are not operations are passed over and leave the grouping untouched.
        if (!operation) continue;
        unsigned group = operation->displayOrder() / 1000;
        // Orders 1010, 1020 and 2010 give groups 1, 1 and 2, so one separator goes in before the
        // third item. The count test keeps a separator from opening the menu. A list must come
        // sorted by display order, since a fall from group 2 back to 1 adds no separator.
        if (menu->numberOfItems() > 0 && group > previousGroup)
            menu->addItem(ns::MenuItem::separatorItem().get());
        previousGroup = group;
        // No expression is passed, so the title describes the operation by itself and not as
        // applied to this node.
        auto item = ns::MenuItem::itemWithTitle(operation->descriptionWithExpression(nullptr),
                                                ns::SEL("setOperator:"));
        item->setTarget(expression);
        item->setRepresentedObject(operation);
        if (auto tip = operation->toolTip()) item->setToolTip(*tip);
        // Compared by identity, so the check mark needs the list to hold the very object the node
        // has selected.
        if (expression && operation == expression->selectedOperation()) item->setState(ns::OnState);
        menu->addItem(item.get());
    }
    menu->setAutoenablesItems(false);
    return menu;
}

ns::Ref<ns::Menu> KLTExpressionOperationMenu(KLTExpression* expression) {
    // Without a node there is no class table to ask, so the empty menu is built directly.
    if (!expression) return emptyMenu(nullptr);
    return ns::dynamicCast<ns::Menu>(expression->performSelector(ns::SEL("operationMenu")));
}

void KLTExpressionSetOperator(KLTExpression* expression, ns::MenuItem* item) {
    if (!expression || !item) return;
    expression->setSelectedOperation(ns::dynamicCast<KLTExpressionOperation>(item->representedObject()));
    // Posted after the change, so observers that read the node already find the new operation.
    ns::NotificationCenter::defaultCenter()->postNotificationName(KLTExpressionDidSelectOperation,
                                                                  expression);
}

NS_DEFINE_CATEGORY(KLTRegisterExpressionUIMenu) {
    ns::Category<KLTExpression>()
        .method("operationMenuWithOperations:", &menuWithOperations)
        .method("operationMenu", &emptyMenu)
        .method("setOperator:", &KLTExpressionSetOperator);
    // Each of these overrides the empty menu entered for KLTExpression; a new node kind with
    // operations needs its own line here.
    ns::Category<KLTBinaryOperationExpression>().method("operationMenu", &familyMenu<KLTBinaryOperation>);
    ns::Category<KLTUnaryOperationExpression>().method("operationMenu", &familyMenu<KLTUnaryOperation>);
    ns::Category<KLTArrayOperationExpression>().method("operationMenu", &familyMenu<KLTArrayOperation>);
    ns::Category<KLTNamedConstantExpression>().method("operationMenu",
                                                      &familyMenu<KLTNamedConstantOperation>);
    ns::Category<KLTDateOperationExpression>().method("operationMenu", &familyMenu<KLTDateOperation>);
}
