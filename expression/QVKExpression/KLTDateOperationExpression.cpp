/*
 * Builds, archives, copies and evaluates a node that joins two operand expressions through one
 * date operation. The operands sit in terms_ and the operation in operation_; for a value, the
 * node hands itself, the object and the context to the operation. An archive can leave operation_
 * null, so evaluation and the value class both test for it. Reading runs inside the base class's
 * decodeTerms, which empties the terms when the archive fails its checks.
 */
#include "QVKExpression/KLTDateOperationExpression.h"

#include "QVKExpression/KLTConstantValueExpression.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(KLTDateOperationExpression)

void KLTDateOperationExpression::describeClass(ns::ClassBuilder<KLTDateOperationExpression>& b) {
    using T = KLTDateOperationExpression;
    // Sequential archives are read by this number: 1 selects an integer code, any other value an
    // archived operation object.
    b.version(2);
    NS_METHODS(b, operatorDescription)
        NS_PROPERTIES((leftExpression, setLeftExpression), (rightExpression, setRightExpression))
        .classMethod("dateOperationWithLeftDateExpression:operation:rightDateExpression:",
                     &T::dateOperationWithLeftDateExpression);
}

using namespace ns;

KLTDateOperationExpression::KLTDateOperationExpression()
    : super(nullptr, nullptr, KLTSharedOperation<KLTDateDaysBetweenOperation>()) {
    // The clock is read once, because two readings could differ and the sides would no longer hold
    // the same date. The superclass therefore starts with null terms, which are filled here.
    Ref<CalendarDate> now = CalendarDate::calendarDate();
    terms_.left = Ref<KLTExpression>(make<KLTConstantValueExpression>(now.get()).get());
    terms_.right = Ref<KLTExpression>(make<KLTConstantValueExpression>(now.get()).get());
}

KLTDateOperationExpression::KLTDateOperationExpression(KLTExpression* left, KLTDateOperation* operation,
                                                       KLTExpression* right)
    : super(left, right, operation) {}

Ref<Object> KLTDateOperationExpression::copy() const {
    // Going through isa() makes a subclass copy as its own class. The new instance's terms are
    // then replaced by deep copies, while the operation object is shared.
    auto copy = dynamicCast<KLTDateOperationExpression>(const_cast<Class*>(isa())->createInstance());
    copy->terms_ = terms_.deepCopy();
    copy->operation_ = operation_;
    return copy;
}

// In a sequential archive this order is the format: superclass, terms, operation, as initWithCoder
// reads them.
void KLTDateOperationExpression::encodeWithCoder(Coder* coder) const {
    super::encodeWithCoder(coder);
    encodeClassMark(coder, "KLTDateOperationExpression");
    terms_.encode(coder);
    encodeOperation(coder, operation_.get());
}

Ref<Object> KLTDateOperationExpression::initWithCoder(Coder* coder) {
    super::initWithCoder(coder);
    decodeTerms(
        [&] {
            terms_.decode(coder);
            // Clears any operation the constructor chose, so an archive with neither key leaves
            // the node without one instead of silently meaning days between.
            operation_ = nullptr;
            if (coder->allowsKeyedCoding()) {
                // If both keys are present, the code wins and the object is not read.
                if (coder->containsValueForKey("KLT.operationCode"))
                    operation_ = operationForCode(coder->decodeIntForKey("KLT.operationCode"));
                else if (coder->containsValueForKey("KLT.operation"))
                    operation_ = dynamicCast<KLTDateOperation>(decodeOperation(coder));
            } else if (coder->versionForClassName("KLTDateOperationExpression") == 1) {
                unsigned code = 0;
                coder->decodeValueOfObjCType("I", &code);
                operation_ = operationForCode(code);
            } else {
                operation_ = dynamicCast<KLTDateOperation>(decodeOperation(coder));
            }
        },
        [](KLTExpression* node) { static_cast<KLTDateOperationExpression*>(node)->terms_ = {}; });
    return this;
}

// The wide parameter holds both the keyed integer and the unsigned sequential code unchanged. A
// raise here passes through decodeTerms, which drops the terms already read.
KLTDateOperation* KLTDateOperationExpression::operationForCode(long long code) {
    if (code != 1) raise(NSInternalInconsistencyException, "unknown date operation code %d", code);
    return KLTSharedOperation<KLTDateDaysBetweenOperation>();
}

// Overriding this method directly bypasses the base class's parentheses; the call form already
// delimits the operands.
std::string KLTDateOperationExpression::expressionDescription() const {
    auto text = [](const KLTExpression* operand) {
        return operand ? operand->expressionDescription() : "(null)";
    };
    return format("%@(%@, %@)", operatorDescription(), text(leftExpression()), text(rightExpression()));
}

Class* KLTDateOperationExpression::expressionValueClass() const {
    return operation_ ? operation_->expressionValueClass() : super::expressionValueClass();
}

void KLTDateOperationExpression::describeWithDictionary(MutableDictionary* dictionary) const {
    super::describeWithDictionary(dictionary);
    terms_.describe(dictionary);
    describeOperator(dictionary, operation_.get());
}

Ref<Object> KLTDateOperationExpression::expressionValueWithObject(Object* object,
                                                                  const Dictionary* context) const {
    return nilOnException([&]() -> Ref<Object> {
        return operation_ ? operation_->expressionValue(this, object, context) : nullptr;
    });
}

// Asks the operation for an operand directly, where the base class would evaluate to an object and
// wrap it. Without an operation the operand is a default-constructed one.
KLTExpressionOperand KLTDateOperationExpression::operandWithObject(Object* object, const Dictionary* context) const {
    return nilOnException(
        [&] { return operation_ ? operation_->operand(this, object, context) : KLTExpressionOperand(); });
}

