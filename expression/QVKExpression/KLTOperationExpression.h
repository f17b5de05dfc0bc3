#pragma once
// What the nodes that apply an operation share: the operation, one of
// `Family`'s shared instances, and the editing interface that reads it. A C++
// base only: to the runtime each such node's superclass stays KLTExpression.
#include "QVKExpression/KLTExpression.h"
#include "QVKExpression/KLTExpressionOperation.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"

template <class Family> class NS_EXPORT KLTOperationExpression : public KLTExpression {
public:
    // The class's short name and the operator.
    std::string displayName() const override {
        return ns::format("%@ %@", ns::metaclassCast<KLTExpression>(isa())->displayName(), operatorDescription());
    }
    std::optional<std::string> toolTip() const override {
        return operation_ ? operation_->toolTip() : std::nullopt;
    }
    std::string operatorDescription() const { return operation_ ? operation_->operatorDescription() : "(null)"; }

    unsigned numberOfSupportedOperations() const override {
        return static_cast<unsigned>(supportedOperations()->count());
    }
    ns::Ref<ns::Array> supportedOperations() const override {
        return ns::metaclassCast<KLTExpressionOperation>(Family::classObject())->expressionOperations();
    }
    void setSelectedOperation(KLTExpressionOperation* operation) override {
        operation_ = operationOfFamily<Family>(operation);
    }
    KLTExpressionOperation* selectedOperation() const override { return operation_.get(); }

protected:
    KLTOperationExpression() = default;
    explicit KLTOperationExpression(Family* operation) : operation_(operation) {}

    // The operation's text of this node.
    std::string operationDescription() const {
        return operation_ ? operation_->descriptionWithExpression(this) : "(null)";
    }
    // The answer of `evaluate`, or an empty one when a platform exception
    // rises beneath: the binary, array and date nodes evaluate so.
    template <class Evaluate> static auto nilOnException(Evaluate evaluate) -> decltype(evaluate()) {
        try {
            return evaluate();
        } catch (const ns::Exception&) {
            return {};
        }
    }

    ns::Ref<Family> operation_;
};
