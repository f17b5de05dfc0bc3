/*
 * Finds, orders and hands out the shared operation instances, and supplies the base answers for
 * whatever a concrete operation leaves undefined. The first request for a family's instances
 * creates them from the loaded subclasses, sorts them and stores the array under the class that
 * was asked; later requests return that array. Looking up a single operation goes through the same
 * array, so a lookup can be what builds it. Decoding ends in such a lookup too, which keeps
 * identity comparison valid for nodes read from an archive. The base name, operator and value
 * methods raise.
 */
#include "QVKExpression/KLTExpressionOperation.h"

#include "QVKExpression/KLTExpression.h"
#include "QVKExpression/QVKExpressionFramework.h"
#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

#include <unordered_map>

NS_DEFINE_CLASS(KLTExpressionOperation)

void KLTExpressionOperation::describeClass(ns::ClassBuilder<KLTExpressionOperation>& b) {
    using T = KLTExpressionOperation;
    NS_METHODS(b, Meta::expressionOperationClasses, Meta::expressionOperationInstances, Meta::expressionOperations,
               Meta::operation, displayOrder, displayOrderValue, displayName, toolTip, operatorDescription,
               expressionDescriptionNeedsParenthesis, compareDisplayOrder, descriptionWithExpression)
        .method("expression:valueWithObject:context:", &T::expressionValue)
        .method("raiseNotImplementedForSelector:",
                +[](const T* operation, ns::SEL selector) { operation->raiseNotImplementedForSelector(selector.name().c_str()); });
}

using namespace ns;

namespace {

// Family class -> its shared instances. Made on first use and never torn
// down, so the instances stay reachable until the process ends.
std::unordered_map<Class*, Ref<MutableArray>>& registry() {
    static auto* families = [] {
        auto* map = new std::unordered_map<Class*, Ref<MutableArray>>();
        map->reserve(4);
        return map;
    }();
    return *families;
}

} // namespace

Array* KLTExpressionOperation::Meta::expressionOperationInstances() {
    auto& families = registry();
    // The key is the receiving class itself, so asking a family and asking one of its subclasses
    // use separate entries. A lookup that relies on identity must therefore always name the family
    // class.
    if (auto found = families.find(this); found != families.end()) return found->second.get();
    auto instances = make<MutableArray>();
    for (Class* cls : KLTSubclassesOfClass(this)) {
        Ref<Object> instance = cls->createInstance();
        // A class that yields no instance is left out, because the sort below dereferences every
        // element.
        if (!instance) continue;
        instance->retain(); // the registry's own reference, never given back
        instances->addObject(instance.get());
    }
    // The named constants have display orders 200, 300 and 400, so their array runs zero, pi, e in
    // whatever order the subclasses were found.
    instances->sortUsingComparator([](Object* a, Object* b) {
        return static_cast<KLTExpressionOperation*>(a)->compareDisplayOrder(
            static_cast<KLTExpressionOperation*>(b));
    });
    // Stored only once filled and sorted, so an exception on the way leaves no partial array for
    // the next request to find.
    return families.emplace(this, instances).first->second.get();
}

std::vector<Class*> KLTExpressionOperation::Meta::expressionOperationClasses() {
    std::vector<Class*> classes;
    for (const auto& instance : *expressionOperationInstances())
        classes.push_back(instance->isa());
    return classes;
}

KLTExpressionOperation* KLTExpressionOperation::Meta::operation() {
    raise(NSGenericException, "%@ %@ - Not implemented - make a concrete implementation", name(),
          "operation");
}

// Classes are compared exactly, so an instance of a subclass does not answer for its parent; a
// class with no instance in the family gives nil.
KLTExpressionOperation* KLTExpressionOperation::sharedInstance(Class* cls, Class* family) {
    for (const auto& instance : *metaclassCast<KLTExpressionOperation>(family)->expressionOperations()) {
        if (instance->isa() == cls) return static_cast<KLTExpressionOperation*>(instance.get());
    }
    return nullptr;
}

Ref<Object> KLTExpressionOperation::awakeAfterUsingCoder(Coder*) {
    // Asking through the runtime class reaches the family's override of operation(); a class
    // outside any family ends in the raising base version.
    return metaclassCast<KLTExpressionOperation>(isa())->operation();
}

std::string KLTExpressionOperation::displayName() const {
    raiseNotImplementedForSelector("displayName");
}

std::string KLTExpressionOperation::operatorDescription() const {
    raiseNotImplementedForSelector("operatorDescription");
}

ComparisonResult KLTExpressionOperation::compareDisplayOrder(const KLTExpressionOperation* other) const {
    if (!other) return ComparisonResult::Descending;
    return displayOrderValue()->compare(other->displayOrderValue().get());
}

Ref<Object> KLTExpressionOperation::expressionValue(const KLTExpression*, Object*, const Dictionary*) const {
    raiseNotImplementedForSelector("expression:valueWithObject:context:");
}

std::string KLTExpressionOperation::descriptionWithExpression(const KLTExpression* node) const {
    // description() passes nil, so an operation without its own text can still be printed by class
    // name; only a real node raises.
    if (!node) return className();
    raiseNotImplementedForSelector("descriptionWithExpression:");
}

void KLTExpressionOperation::raiseNotImplementedForSelector(const char* selector) const {
    raise(NSGenericException, "%@ %@ - Not implemented - make a concrete implementation", className(),
          selector);
}

void KLTExpressionOperation::raiseForeignNode(const KLTExpression* node) const {
    raise(NSInvalidArgumentException, "%@ cannot evaluate %@", className(),
          node ? node->className() : std::string("nil"));
}

std::string KLTExpressionOperation::localizedToolTip(const char* english) const {
    return KLTExpressionLocalizedString(className(), english, "OperationToolTips");
}
