/*
 * Works out a token's value by evaluating its expression against the record of a page set. The
 * evaluation context carries the page set and a store of token values, through which token leaves
 * inside the expression can get theirs. Expressions are copied through KLTSharedCopies when a
 * token is made or copied. Since tokens can hold expressions that hold tokens, reading an archive
 * ends with a search for a token that needs itself.
 */
#include "ExpressionMergeTokens/ZNRExpressionMergeToken.h"

#include "ExpressionMergeTokens/ZNRMergeTokenExpression.h"
#include "ExpressionMergeTokens/ZNRMergeTokenValues.h"
#include "QVKExpression/KLTSharedCopies.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Null.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

NS_DEFINE_CLASS(ZNRExpressionMergeToken)

const char* const ZNRExpressionContextMergePageSetKey = "ZNRMergePageSet";

void ZNRExpressionMergeToken::describeClass(ns::ClassBuilder<ZNRExpressionMergeToken>& b) {
    b.classMethod("expressionMergeTokenWithName:expression:defaultLength:formatter:",
                  &ZNRExpressionMergeToken::expressionMergeToken);
    NS_METHODS(b, expression);
}

ZNRExpressionMergeToken::ZNRExpressionMergeToken(const ZNRExpressionMergeToken& other) : ZNRMergeToken(other) {
    expression_ = KLTSharedCopies::copyOf(other.expression_);
}

namespace {

// The expression tokens whose values `expression` uses, each once.
std::vector<const ZNRExpressionMergeToken*> tokensUsedBy(const KLTExpression* expression) {
    // Walks the tree with its own stack instead of recursion. Nodes can be shared between
    // branches, so `seen` keeps each from being walked twice. Tokens of other kinds are passed
    // over, and the expressions of the tokens found are not entered here; usesItsOwnValue does
    // that.
    std::vector<const ZNRExpressionMergeToken*> tokens;
    if (!expression) return tokens;
    std::unordered_set<const KLTExpression*> seen{expression};
    std::unordered_set<const ZNRExpressionMergeToken*> found;
    std::vector<const KLTExpression*> pending{expression};
    while (!pending.empty()) {
        const KLTExpression* node = pending.back();
        pending.pop_back();
        if (auto* leaf = ns::dynamicCast<ZNRMergeTokenExpression>(node)) {
            auto* token = ns::dynamicCast<ZNRExpressionMergeToken>(leaf->mergeToken());
            if (token && found.insert(token).second) tokens.push_back(token);
        }
        const unsigned count = node->numberOfTerms();
        for (unsigned i = 0; i < count; ++i)
            if (const KLTExpression* term = node->termAtIndex(i); term && seen.insert(term).second)
                pending.push_back(term);
    }
    return tokens;
}

// Whether working out `start` would need its own value, through the tokens its
// expression uses, theirs, and so on. Each token is looked into once.
bool usesItsOwnValue(const ZNRExpressionMergeToken* start) {
    // Open means the token is on the path being followed, Closed that everything it uses has been
    // searched without finding a loop.
    enum class Visit { Open, Closed };
    std::unordered_map<const ZNRExpressionMergeToken*, Visit> visits{{start, Visit::Open}};
    struct Step {
        const ZNRExpressionMergeToken* token;
        std::vector<const ZNRExpressionMergeToken*> next;
        std::size_t index = 0;
    };
    std::vector<Step> path{{start, tokensUsedBy(start->expression())}};
    while (!path.empty()) {
        Step& step = path.back();
        if (step.index == step.next.size()) {
            visits[step.token] = Visit::Closed;
            path.pop_back();
            continue;
        }
        // Advance the index before the push below: growing `path` can move its steps and leave
        // `step` dangling.
        const ZNRExpressionMergeToken* next = step.next[step.index++];
        auto [visit, isNew] = visits.emplace(next, Visit::Open);
        if (!isNew) {
            // Meeting an open token closes a loop: A uses B and B uses A. A closed one is only
            // shared: when A uses B and C, and both use D, D is closed by the time the second
            // reaches it.
            if (visit->second == Visit::Open) return true;
            continue;
        }
        path.push_back({next, tokensUsedBy(next->expression())});
    }
    return false;
}

// The value class names tokens know, from the class the expression answers.
std::string valueClassNameOf(const KLTExpression* expression) {
    ns::Class* cls = expression->expressionValueClass();
    for (const char* name : {ZNRValueClassNameDecimalNumber, ZNRValueClassNameNumber, ZNRValueClassNameDate,
                             ZNRValueClassNameString, ZNRValueClassNameBoolean})
        if (ns::Class* known = ns::Class::named(name); cls && known && cls->isSubclassOfClass(known)) return name;
    return ZNRValueClassNameString;
}

} // namespace

ns::Ref<ZNRExpressionMergeToken> ZNRExpressionMergeToken::expressionMergeToken(std::string name,
                                                                              KLTExpression* expression,
                                                                              unsigned defaultLength,
                                                                              ns::Formatter* formatter) {
    if (!expression) return nullptr;
    auto token = ns::make<ZNRExpressionMergeToken>();
    token->expression_ = KLTSharedCopies::copyOf(ns::Ref<KLTExpression>(expression));
    token->setEntityName("Expression");
    token->setDisplayName(std::move(name));
    token->setValueClassName(valueClassNameOf(expression));
    token->setDefaultLength(defaultLength);
    token->setFormatter(formatter);
    return token;
}

// The store of values is made for this call alone, so nothing worked out here is reused by the
// next one. To share values between tokens of one page set, use valueWithTokenValues with a common
// store.
ns::Ref<ns::Object> ZNRExpressionMergeToken::valueInPageSet(const ZNRMergePageSet& pageSet) const {
    auto values = ns::make<ZNRMergeTokenValues>(pageSet);
    return values->valueOfToken(this);
}

ns::Ref<ns::Object> ZNRExpressionMergeToken::valueWithTokenValues(ZNRMergeTokenValues& values) const {
    if (!expression_) return nullptr;
    const ZNRMergePageSet& pageSet = values.pageSet();
    auto context = ns::make<ns::MutableDictionary>();
    // The dictionary takes objects that are not const, hence the cast.
    context->setObjectForKey(const_cast<ZNRMergePageSet*>(&pageSet), ZNRExpressionContextMergePageSetKey);
    context->setObjectForKey(&values, ZNRExpressionContextMergeTokenValuesKey);
    try {
        auto value = expression_->expressionValueWithObject(pageSet.record(), context.get());
        // A null object becomes nil, so callers have one form of "no value" to test for.
        return ns::isa<ns::Null>(value.get()) ? nullptr : value;
    } catch (const ns::Exception&) {
        return nullptr;
    }
}

bool ZNRExpressionMergeToken::isEqual(const ns::Object* other) const {
    if (!ZNRMergeToken::isEqual(other)) return false;
    // The cast counts on the base comparison having refused objects of other classes.
    auto* token = static_cast<const ZNRExpressionMergeToken*>(other);
    // With an expression missing on either side there is no text to compare; the tokens are then
    // equal only if both lack one.
    if (!expression_ || !token->expression_) return expression_ == token->expression_;
    return expression_->rootExpressionDescription() == token->expression_->rootExpressionDescription();
}

ns::Ref<ns::Object> ZNRExpressionMergeToken::copy() const {
    return ns::Ref<ZNRExpressionMergeToken>::adopt(new ZNRExpressionMergeToken(*this));
}

void ZNRExpressionMergeToken::encodeWithCoder(ns::Coder* coder) const {
    ZNRMergeToken::encodeWithCoder(coder);
    // A token without an expression leaves the key out, and initWithCoder refuses such an archive.
    if (expression_) coder->encodeObject(expression_.get(), "ZNRExpression");
}

ns::Ref<ns::Object> ZNRExpressionMergeToken::initWithCoder(ns::Coder* coder) {
    ZNRMergeToken::initWithCoder(coder);
    auto object = coder->decodeObjectForKey("ZNRExpression");
    // The cast gives nil for a missing object and for one of another class, so the check below
    // covers both.
    expression_ = ns::dynamicCast<KLTExpression>(object);
    if (!expression_)
        ns::raise(ns::NSInvalidUnarchiveOperationException, "expression merge token: no expression in the archive");
    // An archive can make a leaf of the expression refer back to this token
    // (or to a token that refers back to it): its value would need itself.
    // Dropping the expression breaks the loop, so it is freed.
    if (usesItsOwnValue(this)) {
        std::string name = displayName();
        expression_ = nullptr;
        ns::raise(ns::NSInvalidUnarchiveOperationException,
                  "The expression token \"%@\" uses its own value in its expression, so it can never be worked out.",
                  name);
    }
    return this;
}
