#pragma once
// The operations of inner expression nodes. Each concrete operation class has
// exactly one instance in the process, shared by every node and compared by
// identity; a family (binary, unary, array, named constant, date) finds its
// instances once, by enumerating the loaded subclasses of its family class,
// and holds them in ascending display order. Archives keep an operation's
// class name only, and reading one gives back the shared instance.
//
// The registry owns the shared instances for the life of the process and
// holds one further reference to each that it never gives back, so no
// sequence of releases by nodes, copies or archives can bring one to zero.
#include "QVKExpression/KLTExpressionContext.h"
#include "foundation/values/Array.h"
#include "foundation/runtime/Class.h"
#include "foundation/archives/Coder.h"
#include "foundation/values/Number.h"

#include <optional>
#include <string>
#include <vector>

class KLTExpression;
template <class Family> struct KLTOperationFamilyMeta;

class NS_EXPORT KLTExpressionOperation : public ns::Object {
    NS_OBJECT(KLTExpressionOperation, ns::Object)
    struct Meta : ns::Object::Meta {
        // The loaded subclasses of the receiver in ascending display order of their instances.
        std::vector<ns::Class*> expressionOperationClasses();
        // The shared instances of the receiver's family, in ascending display
        // order; the same array every time.
        ns::Array* expressionOperationInstances();
        ns::Array* expressionOperations() { return expressionOperationInstances(); }
        // The shared instance of the receiving class; nil for a family class.
        // Raises the not-implemented error outside a family.
        virtual KLTExpressionOperation* operation();
    };
    static void describeClass(ns::ClassBuilder<KLTExpressionOperation>& b);

    bool supportsCoding() const override { return true; }
    void encodeWithCoder(ns::Coder*) const override {}
    ns::Ref<ns::Object> initWithCoder(ns::Coder*) override { return this; }
    // The shared instance of the receiver's class, in place of the decoded one.
    ns::Ref<ns::Object> awakeAfterUsingCoder(ns::Coder* coder) override;
    // Operations are never duplicated.
    ns::Ref<ns::Object> copy() const override { return const_cast<KLTExpressionOperation*>(this); }

    virtual unsigned displayOrder() const { return 0; }
    ns::Ref<ns::Number> displayOrderValue() const { return ns::Number::withUnsigned(displayOrder()); }
    virtual std::string displayName() const;
    virtual std::optional<std::string> toolTip() const { return std::nullopt; }
    virtual std::string operatorDescription() const;
    virtual bool expressionDescriptionNeedsParenthesis() const { return false; }
    // Descending for nil, else by display order.
    ns::ComparisonResult compareDisplayOrder(const KLTExpressionOperation* other) const;
    // expression:valueWithObject:context: — the value of `node`.
    virtual ns::Ref<ns::Object> expressionValue(const KLTExpression* node, ns::Object* object,
                                                const ns::Dictionary* context) const;
    // The text of `node`; with nil the operation's form with placeholders.
    virtual std::string descriptionWithExpression(const KLTExpression* node) const;
    std::string description() const override { return descriptionWithExpression(nullptr); }

    // NSGenericException "%@ %@ - Not implemented - make a concrete implementation".
    [[noreturn]] void raiseNotImplementedForSelector(const char* selector) const;

protected:
    // The tool tip of the table "OperationToolTips" under the class's name.
    std::string localizedToolTip(const char* english) const;
    // NSInvalidArgumentException "%@ cannot evaluate %@": `node` is not of the
    // kind the family evaluates (or nil).
    [[noreturn]] void raiseForeignNode(const KLTExpression* node) const;
    // The shared instance of class `cls` among the instances of `family`.
    static KLTExpressionOperation* sharedInstance(ns::Class* cls, ns::Class* family);

    template <class Family> friend struct KLTOperationFamilyMeta;
};

// The class side of a family class and of its operations: the receiving
// class's `operation` is its shared instance among the family's.
template <class Family> struct NS_EXPORT KLTOperationFamilyMeta : KLTExpressionOperation::Meta {
    KLTExpressionOperation* operation() override {
        return KLTExpressionOperation::sharedInstance(this, Family::classObject());
    }
};

// The answer of a virtual that never changes for an instance, asked the
// first time it is needed: the families' evaluations need theirs every time.
template <class Answer> class KLTAnswerAskedOnce {
public:
    template <class Ask> Answer get(Ask ask) const {
        if (!known_) {
            answer_ = ask();
            known_ = true;
        }
        return answer_;
    }

private:
    mutable Answer answer_{};
    mutable bool known_ = false;
};

// The shared instance of an operation class, typed.
template <class T> T* KLTSharedOperation() {
    return static_cast<T*>(ns::metaclassCast<KLTExpressionOperation>(T::classObject())->operation());
}
