#pragma once
// The node of an expression tree. Leaves hold a constant or a key path; inner
// nodes apply a shared operation to their children. A tree is evaluated
// against one object (key paths resolve on it through key-value coding) and a
// context that may carry the decimal behaviour. Every node answers one editing
// interface (display names, descriptions, value class, definition, operations
// and terms), so the user interface can edit any tree without knowing its classes.
#include "QVKExpression/KLTExpressionOperand.h"
#include "QVKExpression/KLTExpressionContext.h"
#include "foundation/values/Array.h"
#include "foundation/runtime/Class.h"
#include "foundation/archives/Coder.h"
#include "foundation/values/Dictionary.h"

#include <functional>
#include <optional>
#include <string>

class KLTExpressionOperation;

class NS_EXPORT KLTExpression : public ns::Object {
    NS_OBJECT(KLTExpression, ns::Object)
    struct Meta : ns::Object::Meta {
        // A new instance of the receiving class: its default tree.
        ns::Ref<KLTExpression> expression();
        // The class's short name in the user interface; the class name here.
        // Out of line, so the metaclass's type information lives once, in this library.
        virtual std::string displayName() const;
    };
    static void describeClass(ns::ClassBuilder<KLTExpression>& b);

    // The factories of the platform's expressions. This language has no
    // evaluated-object, variable or function nodes, so those give nil.
    static ns::Ref<KLTExpression> expressionForConstantValue(ns::Object* value);
    static ns::Ref<KLTExpression> expressionForEvaluatedObject() { return nullptr; }
    static ns::Ref<KLTExpression> expressionForVariable(const std::string&) { return nullptr; }
    static ns::Ref<KLTExpression> expressionForKeyPath(const std::string& keyPath);
    static ns::Ref<KLTExpression> expressionForFunction(const std::string&, ns::Array*) { return nullptr; }

    // A new instance of the receiver's class; concrete classes copy deeply.
    ns::Ref<ns::Object> copy() const override;
    NS_CODING_SUPPORTED

    // Answered by the leaves; the others raise the class error.
    virtual ns::Ref<ns::Object> constantValue() const;
    virtual std::string keyPath() const;
    ns::Ref<ns::Object> function() const { raiseClassError("function"); }
    ns::Ref<ns::Object> variable() const { raiseClassError("variable"); }
    ns::Ref<ns::Object> operand() const { raiseClassError("operand"); }
    ns::Ref<ns::Object> arguments() const { raiseClassError("arguments"); }

    std::string description() const override { return expressionDescription(); }
    // Adds this level's entries to a structured description.
    virtual void describeWithDictionary(ns::MutableDictionary* dictionary) const;
    // The value of the tree for `object`, or nil.
    virtual ns::Ref<ns::Object> expressionValueWithObject(ns::Object* object,
                                                          const ns::Dictionary* context) const;
    // The same value for an arithmetic node above: the arithmetic nodes answer
    // a plain decimal, every other node its object.
    virtual KLTExpressionOperand operandWithObject(ns::Object* object, const ns::Dictionary* context) const {
        return KLTExpressionOperand(expressionValueWithObject(object, context));
    }

    // Editing interface.
    virtual std::string displayName() const;
    virtual std::optional<std::string> toolTip() const { return std::nullopt; }
    // The text of the tree; and the text as an operand of another tree, in
    // parentheses when expressionDescriptionNeedsParenthesis. Each is defined
    // through the other here, so a subclass answers at least one.
    virtual std::string rootExpressionDescription() const { return expressionDescription(); }
    virtual std::string expressionDescription() const;
    virtual bool expressionDescriptionNeedsParenthesis() const { return true; }
    std::string predicateFormat() const { return expressionDescription(); }
    virtual ns::Class* expressionValueClass() const;
    virtual void setExpressionValueClass(ns::Class*) {}
    virtual bool canSetExpressionValueClass() const { return false; }
    virtual std::string expressionDefinition() const { return {}; }
    virtual void setExpressionDefinition(const std::string&) {}
    virtual bool canSetExpressionDefinition() const { return false; }
    virtual unsigned numberOfSupportedOperations() const { return 0; }
    virtual ns::Ref<ns::Array> supportedOperations() const;
    virtual void setSelectedOperation(KLTExpressionOperation*) {}
    virtual KLTExpressionOperation* selectedOperation() const { return nullptr; }

    // Term interface.
    virtual unsigned numberOfTerms() const { return 0; }
    virtual unsigned minimumNumberOfTerms() const { return numberOfTerms(); }
    virtual unsigned maximumNumberOfTerms() const { return numberOfTerms(); }
    virtual KLTExpression* termAtIndex(unsigned index) const;
    virtual unsigned indexOfTerm(const KLTExpression* term) const;
    virtual void insertTerm(KLTExpression* term, unsigned index);
    virtual void replaceTerm(unsigned index, KLTExpression* term);
    virtual void removeTermAtIndex(unsigned index);

    // Whether `expression` is this node or lies anywhere beneath it.
    bool containsExpression(const KLTExpression* expression) const;

protected:
    // A tree is never its own descendant: evaluating or describing it would
    // never end, and the loop would never be freed. `decode` reads a node's
    // terms from an archive; when it fails, or when an archive makes a term
    // hold the node (children can refer back to a node being read),
    // `dropTerms` breaks any loop before the error goes on; a loop raises
    // NSInvalidUnarchiveOperationException. Terms that would make one raise
    // NSInvalidArgumentException.
    void decodeTerms(const std::function<void()>& decode, void (*dropTerms)(KLTExpression*));
    void rejectCycleThrough(const KLTExpression* term, const char* selector) const;
    // The operation a node of `Family` takes for setSelectedOperation: nil
    // clears the selection (the state an archive without one leaves); an
    // operation of another family is the caller's error and changes nothing:
    // NSInvalidArgumentException.
    template <class Family>
    Family* operationOfFamily(KLTExpressionOperation* operation) const {
        if (!operation) return nullptr;
        if (auto* member = ns::dynamicCast<Family>(operation)) return member;
        raiseForeignOperation(operation, Family::classObject());
    }
    [[noreturn]] void raiseForeignOperation(const KLTExpressionOperation* operation, ns::Class* family) const;
    // NSInternalInconsistencyException "%p %@ does not have a %@".
    [[noreturn]] void raiseClassError(const char* selector) const;
    // NSInternalInconsistencyException "%@ index %d out of range %@".
    [[noreturn]] void raiseTermError(const char* selector, unsigned index) const;
    // NSInvalidArgumentException "%@ %d out of bounds 0..<last>" of the fixed-arity nodes.
    [[noreturn]] static void raiseBoundsError(const char* selector, unsigned index, unsigned last);
    // Writes the BOOL YES under the class's name in a keyed archive.
    static void encodeClassMark(ns::Coder* coder, const char* className);
    // A child read from the keyed entry `key`, or as the next sequential
    // object; nil when absent or when it is no expression.
    static ns::Ref<KLTExpression> decodeExpression(ns::Coder* coder, const char* key);
    // The operation under "KLT.operation", or as the next sequential object.
    static void encodeOperation(ns::Coder* coder, KLTExpressionOperation* operation);
    static ns::Ref<KLTExpressionOperation> decodeOperation(ns::Coder* coder);
    // Appends the operator's text under "operator".
    static void describeOperator(ns::MutableDictionary* dictionary, const KLTExpressionOperation* operation);
};
