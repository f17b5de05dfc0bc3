/*
 * Holds the two-child storage that several node kinds delegate to: access by index, copying,
 * archiving and structured description. Reads and replacements share one bounds error that carries
 * the selector of the failing call. Either child may be nil, and the archive order is left, then
 * right.
 */
#include "QVKExpression/KLTExpressionTermPair.h"

#include "QVKExpression/KLTSharedCopies.h"
#include "QVKFoundation/Object+KLTStructuredDescription.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Geometry.h"

using namespace ns;

namespace {

[[noreturn]] void raiseBounds(const char* selector, unsigned index) {
    raise(NSInvalidArgumentException, "%@ %d out of bounds 0..1", selector, index);
}

Ref<KLTExpression> termPairCopyOf(const Ref<KLTExpression>& expression) {
    return KLTSharedCopies::copyOf(expression);
}

Ref<KLTExpression> decodeChild(Coder* coder, const char* key) {
    // An object that is not an expression decodes as a nil child instead of being stored under the
    // wrong type.
    return dynamicCast<KLTExpression>(coder->allowsKeyedCoding() ? coder->decodeObjectForKey(key)
                                                                 : coder->decodeObject());
}

} // namespace

KLTExpression* KLTExpressionTermPair::termAtIndex(unsigned index) const {
    if (index == 0) return left.get();
    if (index == 1) return right.get();
    raiseBounds("termAtIndex:", index);
}

unsigned KLTExpressionTermPair::indexOfTerm(const KLTExpression* term) const {
    // A node used on both sides reports 0, and a nil term matches the first empty side.
    if (term == left.get()) return 0;
    if (term == right.get()) return 1;
    return NotFound;
}

void KLTExpressionTermPair::replaceTerm(unsigned index, KLTExpression* term) {
    if (index == 0)
        left = term;
    else if (index == 1)
        right = term;
    else
        raiseBounds("replaceTermAtIndex:withTerm:", index);
}

KLTExpressionTermPair KLTExpressionTermPair::deepCopy() const {
    // One copy for both children, so a node they share stays shared.
    KLTSharedCopies sharing;
    // Both calls must run while `sharing` is alive, though nothing names it; the braces evaluate
    // the left copy before the right.
    return {termPairCopyOf(left), termPairCopyOf(right)};
}

void KLTExpressionTermPair::encode(Coder* coder) const {
    if (coder->allowsKeyedCoding()) {
        coder->encodeObject(left.get(), "KLT.leftExpression");
        coder->encodeObject(right.get(), "KLT.rightExpression");
    } else {
        // Without keys only position tells the children apart, so this order must match the one in
        // decode().
        coder->encodeObject(left.get());
        coder->encodeObject(right.get());
    }
}

void KLTExpressionTermPair::decode(Coder* coder) {
    left = decodeChild(coder, "KLT.leftExpression");
    right = decodeChild(coder, "KLT.rightExpression");
}

void KLTExpressionTermPair::describe(MutableDictionary* dictionary) const {
    // A child without a description gets no entry, so a reader must expect either key to be
    // absent.
    if (Ref<Object> description = KLTStructuredDescription(left.get()))
        dictionary->setObjectForKey(description.get(), "leftExpression");
    if (Ref<Object> description = KLTStructuredDescription(right.get()))
        dictionary->setObjectForKey(description.get(), "rightExpression");
}
