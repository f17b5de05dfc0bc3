#pragma once
// The two children of the binary, date and string-concatenation nodes, with
// the term interface they share: term 0 is the left child, term 1 the right
// one, and any other index is out of bounds.
#include "QVKExpression/KLTExpression.h"

struct NS_EXPORT KLTExpressionTermPair {
    ns::Ref<KLTExpression> left;
    ns::Ref<KLTExpression> right;

    KLTExpression* termAtIndex(unsigned index) const;
    unsigned indexOfTerm(const KLTExpression* term) const;
    void replaceTerm(unsigned index, KLTExpression* term);
    // Copies of both children (one copy where they share a node).
    KLTExpressionTermPair deepCopy() const;
    // Writes the children under "KLT.leftExpression" and "KLT.rightExpression",
    // or as the next two objects; reading does the same.
    void encode(ns::Coder* coder) const;
    void decode(ns::Coder* coder);
    void describe(ns::MutableDictionary* dictionary) const;
};
