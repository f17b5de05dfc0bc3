/*
 * Evaluates, describes, copies and archives a tree node that has one child and one unary
 * operation. The node does no arithmetic itself: value, operand and parenthesis requests go to the
 * operation, which gets the node and reads what it needs from there. Tree editing goes through the
 * term methods, where the child is term 0 and no other index is accepted. The operation may be
 * null, for instance after decoding, so each method that calls it tests it first.
 */
#include "QVKExpression/KLTUnaryOperationExpression.h"

#include "QVKExpression/KLTConstantValueExpression.h"
#include "QVKExpression/KLTSharedCopies.h"
#include "QVKFoundation/Object+KLTStructuredDescription.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Geometry.h"

NS_DEFINE_CLASS(KLTUnaryOperationExpression)

void KLTUnaryOperationExpression::describeClass(ns::ClassBuilder<KLTUnaryOperationExpression>& b) {
    using T = KLTUnaryOperationExpression;
    b.version(1);
    NS_METHODS(b, operatorDescription)
        .property("subexpression", &T::subexpression, &T::setSubexpression)
        .classMethod("unaryOperationWithSubexpression:operation:", &T::unaryOperationWithSubexpression);
}

using namespace ns;

KLTUnaryOperationExpression::KLTUnaryOperationExpression()
    : super(KLTSharedOperation<KLTUnaryNegateOperation>()),
      subexpression_(make<KLTConstantValueExpression>(DecimalNumber::one())) {}

Ref<Object> KLTUnaryOperationExpression::copy() const {
    // The instance comes from the runtime class, not from this type by name, so a subclass copies
    // to its own class.
    auto copy = dynamicCast<KLTUnaryOperationExpression>(const_cast<Class*>(isa())->createInstance());
    copy->subexpression_ = KLTSharedCopies::copyOf(subexpression_);
    // The copy points at the same operation object as the original; only the child goes through
    // copyOf.
    copy->operation_ = operation_;
    return copy;
}

void KLTUnaryOperationExpression::encodeWithCoder(Coder* coder) const {
    super::encodeWithCoder(coder);
    encodeClassMark(coder, "KLTUnaryOperationExpression");
    // An unkeyed coder has no names to find values by, so the child must stay ahead of the
    // operation here and in initWithCoder.
    if (coder->allowsKeyedCoding())
        coder->encodeObject(subexpression_.get(), "KLT.expression");
    else
        coder->encodeObject(subexpression_.get());
    encodeOperation(coder, operation_.get());
}

Ref<Object> KLTUnaryOperationExpression::initWithCoder(Coder* coder) {
    super::initWithCoder(coder);
    decodeTerms(
        [&] {
            subexpression_ = decodeExpression(coder, "KLT.expression");
            // An archived operation of another kind becomes null through the cast; the node then
            // gives a null value and an empty operand.
            operation_ = dynamicCast<KLTUnaryOperation>(decodeOperation(coder));
        },
        [](KLTExpression* node) {
            static_cast<KLTUnaryOperationExpression*>(node)->subexpression_ = nullptr;
        });
    return this;
}

bool KLTUnaryOperationExpression::expressionDescriptionNeedsParenthesis() const {
    return operation_ && operation_->expressionDescriptionNeedsParenthesis();
}

void KLTUnaryOperationExpression::describeWithDictionary(MutableDictionary* dictionary) const {
    super::describeWithDictionary(dictionary);
    // The entry is left out when the child yields no description, so readers of the dictionary
    // must cope without it.
    if (Ref<Object> description = KLTStructuredDescription(subexpression_.get()))
        dictionary->setObjectForKey(description.get(), "expression");
    describeOperator(dictionary, operation_.get());
}

// Like the value itself, the operand lets an exception through to the node above.
KLTExpressionOperand KLTUnaryOperationExpression::operandWithObject(Object* object, const Dictionary* context) const {
    return operation_ ? operation_->operand(this, object, context) : KLTExpressionOperand();
}

Ref<Object> KLTUnaryOperationExpression::expressionValueWithObject(Object* object,
                                                                   const Dictionary* context) const {
    return operation_ ? operation_->expressionValue(this, object, context) : nullptr;
}


KLTExpression* KLTUnaryOperationExpression::termAtIndex(unsigned index) const {
    if (index != 0) raiseBoundsError("termAtIndex:", index, 0);
    return subexpression_.get();
}

unsigned KLTUnaryOperationExpression::indexOfTerm(const KLTExpression* term) const {
    // Terms are matched by identity: an equal expression in another object gives NotFound.
    return term == subexpression_.get() ? 0 : NotFound;
}

void KLTUnaryOperationExpression::replaceTerm(unsigned index, KLTExpression* term) {
    if (index != 0) raiseBoundsError("replaceTermAtIndex:withTerm:", index, 0);
    // Both checks stand ahead of the store, so a refused index or term leaves the old child in
    // place.
    rejectCycleThrough(term, "replaceTermAtIndex:withTerm:");
    subexpression_ = term;
}
