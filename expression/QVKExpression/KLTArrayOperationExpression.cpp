/*
 * Keeps an ordered list of child expressions and one operation, and leaves the calculation to that
 * operation. Evaluation passes the node itself to the operation, which reads the children back
 * through subexpressions. A node without an operation is allowed and evaluates to nil. Changes
 * through setSubexpressions, insertTerm and replaceTerm first reject a child that would close a
 * loop, since evaluation descends through the children and would not end.
 */
#include "QVKExpression/KLTArrayOperationExpression.h"

#include "QVKExpression/KLTConstantValueExpression.h"
#include "QVKExpression/KLTSharedCopies.h"
#include "QVKFoundation/Object+KLTStructuredDescription.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Geometry.h"

NS_DEFINE_CLASS(KLTArrayOperationExpression)

void KLTArrayOperationExpression::describeClass(ns::ClassBuilder<KLTArrayOperationExpression>& b) {
    using T = KLTArrayOperationExpression;
    b.version(1);
    NS_METHODS(b, operatorDescription)
        .property("subexpressions", &T::subexpressions, &T::setSubexpressions)
        .classMethod("arrayOperationWithSubexpressions:operation:", &T::arrayOperationWithSubexpressions);
}

using namespace ns;

// This is also the state a newly created instance starts from, so copy and initWithCoder must get
// rid of these three terms before they put in their own.
KLTArrayOperationExpression::KLTArrayOperationExpression()
    : super(KLTSharedOperation<KLTArraySumOperation>()), subexpressions_(make<MutableArray>()) {
    auto* constant = metaclassCast<KLTExpression>(KLTConstantValueExpression::classObject());
    for (int i = 0; i < 3; ++i)
        subexpressions_->addObject(constant->expression().get());
}

// The items go into a new array, so later changes to the caller's list do not reach the node. A
// nil list gives a node without terms.
KLTArrayOperationExpression::KLTArrayOperationExpression(const Array* subexpressions,
                                                         KLTArrayOperation* operation)
    : super(operation),
      subexpressions_(make<MutableArray>(subexpressions ? subexpressions->items() : Array::Storage())) {}

Ref<Object> KLTArrayOperationExpression::copy() const {
    // Created from the node's actual class, so a subclass instance is copied as that subclass.
    auto copy = dynamicCast<KLTArrayOperationExpression>(const_cast<Class*>(isa())->createInstance());
    // Without this, a copy of a node with two terms would have five: the three default ones and
    // its own two.
    copy->subexpressions_->removeAllObjects();
    // Not used by name, but it must stay alive through the loop so that the children's copyOf
    // calls run while it exists.
    KLTSharedCopies sharing;
    for (const auto& child : *subexpressions_)
        copy->subexpressions_->addObject(KLTSharedCopies::copyOf(child.get()).get());
    // The operation is shared with the copy, not duplicated.
    copy->operation_ = operation_;
    return copy;
}

void KLTArrayOperationExpression::encodeWithCoder(Coder* coder) const {
    super::encodeWithCoder(coder);
    encodeClassMark(coder, "KLTArrayOperationExpression");
    // An unkeyed coder has no names to find values by, so the terms must stay ahead of the
    // operation, in the order initWithCoder reads them.
    if (coder->allowsKeyedCoding())
        coder->encodeObject(subexpressions_.get(), "KLT.subexpressions");
    else
        coder->encodeObject(subexpressions_.get());
    encodeOperation(coder, operation_.get());
}

Ref<Object> KLTArrayOperationExpression::initWithCoder(Coder* coder) {
    super::initWithCoder(coder);
    decodeTerms(
        [&] {
            Ref<Object> decoded = coder->allowsKeyedCoding() ? coder->decodeObjectForKey("KLT.subexpressions")
                                                             : coder->decodeObject();
            subexpressions_ = make<MutableArray>();
            // Only expressions become terms: anything else in a damaged archive would break evaluation.
            if (auto* array = ns::dynamicCast<Array>(decoded.get())) {
                for (const auto& child : *array) {
                    if (ns::dynamicCast<KLTExpression>(child.get())) subexpressions_->addObject(child.get());
                }
            }
            // An operation outside the array family becomes nil here, and the node then evaluates
            // to nil.
            operation_ = dynamicCast<KLTArrayOperation>(decodeOperation(coder));
        },
        [](KLTExpression* node) {
            static_cast<KLTArrayOperationExpression*>(node)->subexpressions_->removeAllObjects();
        });
    return this;
}

void KLTArrayOperationExpression::setSubexpressions(const Array* subexpressions) {
    // The items are copied before anything changes, because the argument may be the node's own
    // array. The checks then run over the whole list first, so a rejected child leaves the old
    // terms in place.
    Array::Storage items = subexpressions ? subexpressions->items() : Array::Storage();
    for (const auto& item : items)
        rejectCycleThrough(ns::dynamicCast<const KLTExpression>(item.get()), "setSubexpressions:");
    subexpressions_->storage() = std::move(items);
}

Class* KLTArrayOperationExpression::expressionValueClass() const {
    return operation_ ? operation_->expressionValueClassForSubexpressions(subexpressions_.get())
                      : super::expressionValueClass();
}

void KLTArrayOperationExpression::describeWithDictionary(MutableDictionary* dictionary) const {
    super::describeWithDictionary(dictionary);
    dictionary->setObjectForKey(KLTStructuredDescription(subexpressions_.get()).get(), "subexpressions");
    describeOperator(dictionary, operation_.get());
}

// Lets an inner sum hand its total to an outer sum as a plain decimal, without making a number
// object in between.
KLTExpressionOperand KLTArrayOperationExpression::operandWithObject(Object* object, const Dictionary* context) const {
    return nilOnException(
        [&] { return operation_ ? operation_->operand(this, object, context) : KLTExpressionOperand(); });
}

Ref<Object> KLTArrayOperationExpression::expressionValueWithObject(Object* object,
                                                                   const Dictionary* context) const {
    return nilOnException([&]() -> Ref<Object> {
        return operation_ ? operation_->expressionValue(this, object, context) : nullptr;
    });
}


KLTExpression* KLTArrayOperationExpression::termAtIndex(unsigned index) const {
    return ns::dynamicCast<KLTExpression>(subexpressions_->objectAtIndex(index));
}

// Terms are matched by identity, so two separate constants of equal value keep their own indexes.
// The search's not-found result lies beyond the count and is turned into NotFound before the
// narrowing cast.
unsigned KLTArrayOperationExpression::indexOfTerm(const KLTExpression* term) const {
    const std::size_t index = subexpressions_->indexOfObjectIdenticalTo(term);
    return index >= subexpressions_->count() ? NotFound : static_cast<unsigned>(index);
}
