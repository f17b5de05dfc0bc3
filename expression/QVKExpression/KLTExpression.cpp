/*
 * Supplies the defaults that expression nodes inherit, and the checks that keep their trees
 * finite. The defaults suit a node without terms: value and term access raises, while the
 * descriptive methods give plain answers. Shared helpers write and read children and operations in
 * keyed or sequential archives. For a node being read, decodeTerms runs its reader, rejects cycles
 * through containsExpression and then measures the tree with expandedTermCount, in that order
 * because the count recurses without a cycle check of its own.
 */
#include "QVKExpression/KLTExpression.h"

#include "QVKExpression/KLTConstantValueExpression.h"
#include "QVKExpression/KLTExpressionOperation.h"
#include "QVKExpression/KLTKeyPathValueExpression.h"
#include "QVKFoundation/Object+KLTStructuredDescription.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Geometry.h"
#include "foundation/text/String.h"

#include <cstdint>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

NS_DEFINE_CLASS(KLTExpression)

using namespace ns;

void KLTExpression::describeClass(ClassBuilder<KLTExpression>& b) {
    b.version(1);
    // Methods with two arguments are registered below with a spelt-out selector, since the C++
    // name does not show its second part: insertTerm answers to insertTerm:atIndex:.
    NS_METHODS(b, expressionForConstantValue, expressionForEvaluatedObject, expressionForVariable,
               expressionForKeyPath, Meta::expression, Meta::displayName, constantValue, keyPath, function,
               variable, operand, arguments, describeWithDictionary, displayName, toolTip,
               rootExpressionDescription, expressionDescription, expressionDescriptionNeedsParenthesis,
               predicateFormat, expressionValueClass, setExpressionValueClass, canSetExpressionValueClass,
               expressionDefinition, setExpressionDefinition, canSetExpressionDefinition,
               numberOfSupportedOperations, supportedOperations, setSelectedOperation, selectedOperation,
               numberOfTerms, minimumNumberOfTerms, maximumNumberOfTerms, termAtIndex, indexOfTerm,
               removeTermAtIndex)
        .classMethod("expressionForFunction:arguments:", &KLTExpression::expressionForFunction)
        .method("expressionValueWithObject:context:", &KLTExpression::expressionValueWithObject)
        .method("insertTerm:atIndex:", &KLTExpression::insertTerm)
        .method("replaceTermAtIndex:withTerm:", &KLTExpression::replaceTerm);
}

std::string KLTExpression::Meta::displayName() const { return name(); }

Ref<KLTExpression> KLTExpression::Meta::expression() {
    return dynamicCast<KLTExpression>(createInstance());
}

Ref<KLTExpression> KLTExpression::expressionForConstantValue(Object* value) {
    return make<KLTConstantValueExpression>(value);
}

Ref<KLTExpression> KLTExpression::expressionForKeyPath(const std::string& keyPath) {
    return make<KLTKeyPathValueExpression>(keyPath);
}

// Carries over no state, so a subclass with terms or values must override this or its copies will
// be default instances.
Ref<Object> KLTExpression::copy() const {
    return const_cast<Class*>(isa())->createInstance();
}

// Sequential archives get no mark, so their readers have nothing to skip.
void KLTExpression::encodeClassMark(Coder* coder, const char* className) {
    if (coder->allowsKeyedCoding()) coder->encodeBool(true, className);
}

Ref<KLTExpression> KLTExpression::decodeExpression(Coder* coder, const char* key) {
    // A sequential read consumes the object even if the cast then rejects it, so the reads that
    // follow keep their positions.
    Ref<Object> object = coder->allowsKeyedCoding() ? coder->decodeObjectForKey(key) : coder->decodeObject();
    return dynamicCast<KLTExpression>(object);
}

void KLTExpression::encodeOperation(Coder* coder, KLTExpressionOperation* operation) {
    if (coder->allowsKeyedCoding())
        coder->encodeObject(operation, "KLT.operation");
    else
        coder->encodeObject(operation);
}

// Must use the same key and sequential position as encodeOperation. The cast checks only for an
// operation in general; the caller narrows it to its own family, as the date node does.
Ref<KLTExpressionOperation> KLTExpression::decodeOperation(Coder* coder) {
    Ref<Object> object =
        coder->allowsKeyedCoding() ? coder->decodeObjectForKey("KLT.operation") : coder->decodeObject();
    return dynamicCast<KLTExpressionOperation>(object);
}

void KLTExpression::describeOperator(MutableDictionary* dictionary, const KLTExpressionOperation* operation) {
    if (operation)
        dictionary->setObjectForKey(String::with(operation->operatorDescription()).get(), "operator");
}

void KLTExpression::encodeWithCoder(Coder* coder) const {
    encodeClassMark(coder, "KLTExpression");
}

// The class mark is not read back, and this level stores nothing else, so a subclass's own data
// comes first in a sequential archive.
Ref<Object> KLTExpression::initWithCoder(Coder*) {
    return this;
}

Ref<Object> KLTExpression::constantValue() const {
    raiseClassError("constantValue");
}

std::string KLTExpression::keyPath() const {
    raiseClassError("keyPath");
}

void KLTExpression::describeWithDictionary(MutableDictionary* dictionary) const {
    KLTDescribeObjectWithDictionary(this, dictionary);
}

Ref<Object> KLTExpression::expressionValueWithObject(Object*, const Dictionary*) const {
    raiseClassError("expressionValueWithObject:context:");
}

std::string KLTExpression::displayName() const {
    // Asks the metaclass of the instance's actual class, so overriding the class-level name also
    // changes what instances answer.
    return metaclassCast<KLTExpression>(isa())->displayName();
}

std::string KLTExpression::expressionDescription() const {
    // The base class answers neither description itself; an instance of it
    // (which an archive can name) reads as its class name.
    if (isa() == KLTExpression::classObject()) return className();
    // With parentheses needed, which is the default, a root text of "a + b" becomes "(a + b)";
    // otherwise it is returned unchanged.
    std::string text = rootExpressionDescription();
    return expressionDescriptionNeedsParenthesis() ? "(" + text + ")" : text;
}

Class* KLTExpression::expressionValueClass() const {
    return DecimalNumber::classObject();
}

Ref<Array> KLTExpression::supportedOperations() const {
    return make<Array>();
}

// A subclass that reports a numberOfTerms above zero must override this, because the walks below
// call it for each index under that count.
KLTExpression* KLTExpression::termAtIndex(unsigned index) const {
    raiseTermError("termAtIndex:", index);
}

unsigned KLTExpression::indexOfTerm(const KLTExpression*) const {
    return NotFound;
}

void KLTExpression::insertTerm(KLTExpression*, unsigned index) {
    raiseTermError("insertTerm:atIndex:", index);
}

void KLTExpression::replaceTerm(unsigned index, KLTExpression*) {
    raiseTermError("replaceTermAtIndex:withTerm:", index);
}

void KLTExpression::removeTermAtIndex(unsigned index) {
    raiseTermError("removeTermAtIndex:", index);
}

bool KLTExpression::containsExpression(const KLTExpression* expression) const {
    // Terms may share nodes (an archive can reference one node from many
    // places): each node is looked into once, or the walk would take time
    // exponential in the depth.
    std::unordered_set<const KLTExpression*> seen{this};
    // An explicit stack keeps deep trees from using up the call stack. Since nodes enter it only
    // when first seen, the walk also ends on terms that already form a loop, which decodeTerms
    // relies on.
    std::vector<const KLTExpression*> pending{this};
    while (!pending.empty()) {
        const KLTExpression* node = pending.back();
        pending.pop_back();
        // The starting node is tested too, so a node contains itself.
        if (node == expression) return true;
        const unsigned count = node->numberOfTerms();
        for (unsigned i = 0; i < count; ++i) {
            const KLTExpression* term = node->termAtIndex(i);
            if (term && seen.insert(term).second) pending.push_back(term);
        }
    }
    return false;
}

namespace {

// The least budget for the terms of a decoded expression: formulas are small.
constexpr std::uint64_t maximumSharedExpansion = std::uint64_t(1) << 16;

// The number of nodes below `node` counted once per path to them (saturating);
// `distinct` counts each node once. The terms hold no cycle when this runs.
std::uint64_t expandedTermCount(const KLTExpression* node, std::unordered_map<const KLTExpression*, std::uint64_t>& expandedOf,
                                std::uint64_t& distinct) {
    // A node met again returns its stored total, so shared parts are walked once even though they
    // count once per path.
    if (auto found = expandedOf.find(node); found != expandedOf.end()) return found->second;
    ++distinct;
    // The node counts itself: a leaf gives 1, and a node holding one leaf as both its terms gives
    // 1 + 1 + 1 = 3 with 2 distinct nodes.
    std::uint64_t total = 1;
    const unsigned count = node->numberOfTerms();
    for (unsigned i = 0; i < count; ++i)
        if (const KLTExpression* term = node->termAtIndex(i)) {
            std::uint64_t below = expandedTermCount(term, expandedOf, distinct);
            // The comparison comes before the addition because a wrapped sum could come out small
            // and slip under the limit.
            total = below > UINT64_MAX - total ? UINT64_MAX : total + below;
        }
    // The total is stored only after the terms are done, so within a cycle no entry would ever
    // stop the recursion.
    expandedOf.emplace(node, total);
    return total;
}

} // namespace

void KLTExpression::decodeTerms(const std::function<void()>& decode, void (*dropTerms)(KLTExpression*)) {
    try {
        decode();
    } catch (...) {
        dropTerms(this);
        throw;
    }
    const unsigned count = numberOfTerms();
    for (unsigned i = 0; i < count; ++i) {
        const KLTExpression* term = termAtIndex(i);
        // The search starts at each term, not at this node, which would find itself at once.
        if (term && term->containsExpression(this)) {
            // The terms go before the raise, as a loop of counted references would keep itself
            // alive. The term pointer may be dead afterwards and is not used again.
            dropTerms(this);
            raise(NSInvalidUnarchiveOperationException, "*** %@ archive holds an expression within itself",
                  className());
        }
    }
    // Describing, evaluating and copying walk the terms as a tree: an archive
    // whose nodes share terms must not stand for a tree too large to walk.
    std::unordered_map<const KLTExpression*, std::uint64_t> expandedOf;
    std::uint64_t distinct = 0;
    std::uint64_t expanded = expandedTermCount(this, expandedOf, distinct);
    // If each level holds the level below twice, 16 levels expand to 65535 nodes and pass, while
    // 17 levels give 131071 and are refused. Large trees with little sharing are allowed through
    // the second figure: 5000 distinct nodes may expand to 80000.
    const std::uint64_t limit = std::max<std::uint64_t>(maximumSharedExpansion, 16 * distinct);
    if (expanded > limit) {
        dropTerms(this);
        raise(NSInvalidUnarchiveOperationException,
              "*** %@ archive shares its %llu terms so often that they stand for more than %llu",
              className(), static_cast<unsigned long long>(distinct), static_cast<unsigned long long>(limit));
    }
}

// Looks downward from the term, so a caller can check before storing it and leave the tree
// unchanged on a raise. Passing the node itself as the term is caught too; null passes.
void KLTExpression::rejectCycleThrough(const KLTExpression* term, const char* selector) const {
    if (term && term->containsExpression(this))
        raise(NSInvalidArgumentException, "%@ would put %@ within itself", selector, className());
}

// The operation must not be null, as its class name is read; operationOfFamily returns earlier for
// null.
void KLTExpression::raiseForeignOperation(const KLTExpressionOperation* operation, Class* family) const {
    raise(NSInvalidArgumentException, "-[%@ setSelectedOperation:]: %@ is not a %@", className(),
          operation->className(), family->name());
}

void KLTExpression::raiseClassError(const char* selector) const {
    raise(NSInternalInconsistencyException, "%p %@ does not have a %@", static_cast<const void*>(this),
          className(), selector);
}

void KLTExpression::raiseTermError(const char* selector, unsigned index) const {
    const unsigned count = numberOfTerms();
    // Zero needs its own text because count - 1 would wrap around in unsigned arithmetic. A count
    // of 2 reads "0..1".
    const std::string range = count == 0 ? std::string(", count = 0") : format("0..%d", count - 1);
    raise(NSInternalInconsistencyException, "%@ index %d out of range %@", selector, index, range);
}

// The caller passes the highest valid index, not the count, so a node with two terms gives 1.
void KLTExpression::raiseBoundsError(const char* selector, unsigned index, unsigned last) {
    raise(NSInvalidArgumentException, "%@ %d out of bounds 0..%d", selector, index, last);
}
