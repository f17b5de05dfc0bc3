// Expression tokens and merge-token leaves, reached by class name once the
// engine has loaded its plug-ins, as the expression token source reaches them.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QVKExpression/KLTBinaryOperation.h"
#include "QVKExpression/KLTBinaryOperationExpression.h"
#include "QVKExpression/KLTExpressionOperation.h"

#include "support/ArchiveForgery.h"

#include "appkit/Pasteboard.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ns;

namespace {

// The selector string must match the class method's registered name exactly, because
// expressionToken looks it up at run time. A mismatch shows up as a null token and not as a build
// error.
const char* const factory = "expressionMergeTokenWithName:expression:defaultLength:formatter:";

// The plug-ins are loaded before the lookup because the classes tested here are known only by
// name. The result is null when no class is registered under that name, and callers have to check
// for it.
Class* pluginClass(const char* name) {
    ZNRPlugin::loadEnginePlugins();
    return Class::named(name);
}

Ref<KLTExpression> keyPath(const char* path) { return KLTExpression::expressionForKeyPath(path); }
// The constant is parsed from decimal text, so a value such as 0.1 never passes through a binary
// double.
Ref<KLTExpression> constant(const char* text) {
    return KLTExpression::expressionForConstantValue(DecimalNumber::decimalNumberWithString(text).get());
}
template <class Operation>
Ref<KLTExpression> binary(const Ref<KLTExpression>& left, const Ref<KLTExpression>& right) {
    // Operand order is kept, which matters for division: the left expression is the dividend. The
    // operation comes from KLTSharedOperation, so a tree is told apart by its operation type and
    // its two operands.
    return make<KLTBinaryOperationExpression>(left.get(), KLTSharedOperation<Operation>(), right.get());
}

// The token the source hands out: by name, through the class's table.
Ref<ZNRMergeToken> expressionToken(const std::string& name, KLTExpression* expression) {
    // Each lookup that can fail ends in a null token, so a test can report a missing class or
    // method through ASSERT_NE instead of crashing.
    Class* cls = pluginClass("ZNRExpressionMergeToken");
    if (!cls) return nullptr;
    const Method* method = cls->classMethodForSelector(SEL(factory));
    if (!method) return nullptr;
    // These two references keep the name and the length alive for the whole call, since the
    // argument array below holds only raw pointers.
    Ref<Object> text = String::with(name), length = Number::withUnsigned(20);
    // The order follows the selector's parts: name, expression, default length, formatter. The
    // last entry is null, so the tokens are built without a formatter.
    Object* args[] = {text.get(), expression, length.get(), nullptr};
    // The class itself is passed as the receiver because this is a class method. The cast gives
    // null if the result is not a merge token.
    return dynamicCast<ZNRMergeToken>(method->imp(cls, args));
}

// Builds the leaf in two steps, a bare instance and then its initializer, both through the
// runtime. The reference returned is the one the initializer gives back, so a refused
// initialization would come out as null.
Ref<KLTExpression> tokenLeaf(ZNRMergeToken* token) {
    Class* cls = pluginClass("ZNRMergeTokenExpression");
    if (!cls) return nullptr;
    Ref<Object> leaf = cls->createInstance();
    return dynamicCast<KLTExpression>(leaf->performSelector("initWithMergeToken:", token));
}

// Both values are stored as decimal numbers parsed from text, which lets the tests compare printed
// results exactly, digit for digit.
Ref<Dictionary> record(const char* price, const char* quantity) {
    auto values = make<MutableDictionary>();
    values->setObjectForKey(DecimalNumber::decimalNumberWithString(price).get(), "price");
    values->setObjectForKey(DecimalNumber::decimalNumberWithString(quantity).get(), "quantity");
    return values;
}

// Prints through a page set, so the expression is evaluated with both a record and a page set
// index at hand. The index counts from zero, while the printed page set number counts from one.
std::string printed(ZNRMergeToken* token, Object* values, std::size_t index = 0) {
    return ZNRMergePageSet::pageSet(nullptr, index, values)->stringForMergeToken(token);
}

} // namespace

TEST(ExpressionMergeTokens, ThePluginLoadsAsAnEnginePluginAndNamesBothClasses) {
    Class* token = pluginClass("ZNRExpressionMergeToken");
    // A direct lookup is enough here because pluginClass has already loaded the plug-ins on the
    // line above.
    Class* leaf = Class::named("ZNRMergeTokenExpression");
    ASSERT_NE(token, nullptr);
    ASSERT_NE(leaf, nullptr);
    EXPECT_TRUE(token->isSubclassOfClass(ZNRMergeToken::classObject()));
    EXPECT_TRUE(leaf->isSubclassOfClass(KLTExpression::classObject()));
    bool principalSignedUp = false;
    // Finding the two classes by name does not show how they got there, so the plug-in's principal
    // class is also looked for in the list of registered plug-ins.
    for (Class* cls : ZNRPlugin::pluginClasses())
        principalSignedUp |= cls->name() == "ZNRExpressionMergeTokensPlugin";
    EXPECT_TRUE(principalSignedUp);
}

TEST(ExpressionMergeTokens, EvaluatesOverEachRecordInDecimals) {
    auto total = binary<KLTBinaryMultiplyOperation>(keyPath("price"), keyPath("quantity"));
    auto token = expressionToken("price * quantity", total.get());
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->displayName(), "price * quantity");
    EXPECT_EQ(token->defaultLength(), 20u);
    EXPECT_EQ(token->valueClassName(), ZNRValueClassNameDecimalNumber);
    // Each row would expose a different loss. In doubles, 0.1 times 0.2 gives 0.020000000000000004
    // and not 0.02, and the last row needs fifteen significant digits, printed without grouping,
    // exponent or trailing zeros.
    struct Case {
        const char *price, *quantity, *want;
    } cases[] = {{"19.99", "3", "59.97"}, {"0.1", "0.2", "0.02"}, {"1000000000000.01", "100", "100000000000001"}};
    for (const auto& c : cases) EXPECT_EQ(printed(token.get(), record(c.price, c.quantity).get()), c.want) << c.price;
    // A record the expression cannot use prints nothing and the merge goes on.
    EXPECT_EQ(printed(token.get(), make<MutableDictionary>().get()), "");
    // Division by zero takes the same route as a missing value: the text is empty and no exception
    // reaches the caller.
    auto divide = expressionToken("ratio", binary<KLTBinaryDivideOperation>(keyPath("price"), constant("0")).get());
    EXPECT_EQ(printed(divide.get(), record("1", "1").get()), "");
}

TEST(ExpressionMergeTokens, KeepsTheExpressionItWasGivenAsItWas) {
    auto tree = binary<KLTBinaryAddOperation>(keyPath("price"), constant("1"));
    auto token = expressionToken("price + 1", tree.get());
    // The tree is changed after the token was made. With price 2 the token must still print 2 + 1
    // = 3; a token sharing the caller's tree would print 102.
    dynamicCast<KLTBinaryOperationExpression>(tree)->setRightExpression(constant("100").get());
    EXPECT_EQ(printed(token.get(), record("2", "0").get()), "3");
}

TEST(ExpressionMergeTokens, TokenLeavesTakeTheTokensValueForTheRecordAndPageSet) {
    auto price = ZNRMergeToken::mergeToken("Item", "price", ZNRValueClassNameDecimalNumber);
    auto doubled = binary<KLTBinaryMultiplyOperation>(tokenLeaf(price.get()), constant("2"));
    ASSERT_NE(doubled, nullptr);
    // In a description, a leaf shows its token's name between double angle brackets, here Price
    // for the key path price, so it can be told from a plain key path.
    EXPECT_EQ(doubled->expressionDescription(), "(<<Price>> \u00d7 2)");
    auto token = expressionToken("twice", doubled.get());
    EXPECT_EQ(printed(token.get(), record("1.25", "0").get()), "2.5");
    // A leaf of a page-set token reads the page set the merge is printing.
    auto copyNumber = binary<KLTBinaryAddOperation>(tokenLeaf(ZNRDocumentMergeToken::pageSetNumberMergeToken().get()),
                                                    constant("100"));
    auto numbered = expressionToken("copy", copyNumber.get());
    // No record is passed, since the leaf takes its value from the page set alone. Index 0 is page
    // set 1, giving 1 + 100 = 101, and index 4 gives 105.
    EXPECT_EQ(printed(numbered.get(), nullptr, 0), "101");
    EXPECT_EQ(printed(numbered.get(), nullptr, 4), "105");
}

TEST(ExpressionMergeTokens, ArchiveAndPasteboardRoundTrips) {
    auto price = ZNRMergeToken::mergeToken("Item", "price", ZNRValueClassNameDecimalNumber);
    // The tree mixes a token leaf with a plain key path, so both kinds of operand have to survive
    // archiving.
    auto token = expressionToken("net", binary<KLTBinaryMultiplyOperation>(tokenLeaf(price.get()), keyPath("quantity")).get());
    ASSERT_NE(token, nullptr);

    auto data = KeyedArchiver::archivedDataWithRootObject(token.get());
    auto archived = dynamicCast<ZNRMergeToken>(KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    ASSERT_NE(archived, nullptr);
    // The exact class is checked because a cast to ZNRMergeToken would also succeed for a plain
    // token that had lost its expression.
    EXPECT_EQ(archived->isa()->name(), "ZNRExpressionMergeToken");
    EXPECT_TRUE(archived->isEqual(token.get()));
    EXPECT_EQ(printed(archived.get(), record("0.5", "3").get()), "1.5");

    // A pasteboard with a unique name keeps the test away from the user's clipboard and from other
    // tests.
    Pasteboard* pasteboard = Pasteboard::pasteboardWithUniqueName();
    ASSERT_TRUE(token->writeToPasteboard(pasteboard));
    auto pasted = ZNRMergeToken::mergeTokenFromPasteboard(pasteboard);
    ASSERT_NE(pasted, nullptr);
    EXPECT_TRUE(pasted->isEqual(token.get()));
    EXPECT_EQ(printed(pasted.get(), record("2", "2").get()), "4");

    // Tokens named alike but computing otherwise are not the same token.
    auto other = expressionToken("net", binary<KLTBinaryAddOperation>(keyPath("price"), keyPath("quantity")).get());
    EXPECT_FALSE(other->isEqual(token.get()));
}

// A plain token that archives under the expression token's class name.
class ImpostorToken : public ZNRMergeToken {
    NS_OBJECT(ImpostorToken, ZNRMergeToken)
    static void describeClass(ns::ClassBuilder<ImpostorToken>&) {}

public:
    // The archive names this class instead of ImpostorToken, while the contents are still written
    // by ZNRMergeToken's own encoding. The reader therefore creates an expression token and finds
    // no expression for it.
    Class* classForCoder() const override { return Class::named("ZNRExpressionMergeToken"); }
};
NS_DEFINE_CLASS(ImpostorToken)

TEST(ExpressionMergeTokens, AnArchiveWithoutItsExpressionReadsAsNoToken) {
    // This check also loads the plug-ins, which classForCoder relies on when it looks the class up
    // by name.
    ASSERT_NE(pluginClass("ZNRExpressionMergeToken"), nullptr);
    auto impostor = make<ImpostorToken>();
    impostor->setKeyPath("price");
    Pasteboard* pasteboard = Pasteboard::pasteboardWithUniqueName();
    // Writing has to succeed, so that the null result below can only come from reading.
    ASSERT_TRUE(impostor->writeToPasteboard(pasteboard));
    EXPECT_EQ(ZNRMergeToken::mergeTokenFromPasteboard(pasteboard), nullptr);
}

namespace {

// An archived expression token whose expression is `expression`, written as
// a hostile file may hold it.
Ref<Object> forgedExpressionToken(const std::string& name, const Ref<Object>* expression) {
    // The expression is passed as the address of a slot and read only when the archiver runs the
    // writer. The slot may still be empty now, but it must be filled before archiving and must
    // stay at the same address until then. The name is captured by value.
    auto forgery = make<ArchiveForgery>();
    forgery->as = pluginClass("ZNRExpressionMergeToken");
    forgery->write = [name, expression](Coder* coder) {
        // A plain token writes the fields that an ordinary merge token has, and the lines after it
        // add the display name and the expression under their own keys.
        ZNRMergeToken::mergeToken("Expression", "", ZNRValueClassNameDecimalNumber)->encodeWithCoder(coder);
        coder->encodeObject(String::with(name).get(), "ZNRDisplayName");
        coder->encodeObject(expression->get(), "ZNRExpression");
    };
    return Ref<Object>(forgery.get());
}

// An archived merge-token leaf whose token is `token`.
Ref<Object> forgedTokenLeaf(const Ref<Object>* token) {
    // As with the forged token, only the slot's address is kept, which is what lets a leaf point
    // to a token that has not been made yet.
    auto forgery = make<ArchiveForgery>();
    forgery->as = pluginClass("ZNRMergeTokenExpression");
    forgery->write = [token](Coder* coder) {
        coder->encodeBool(true, "KLTExpression");
        coder->encodeBool(true, "ZNRMergeTokenExpression");
        coder->encodeObject(token->get(), "ZNRMergeToken");
    };
    return Ref<Object>(forgery.get());
}

} // namespace

TEST(ExpressionMergeTokens, AnArchivedTokenWhoseValueNeedsItselfIsRefused) {
    ASSERT_NE(pluginClass("ZNRExpressionMergeToken"), nullptr);
    // Each forgery refers to the others through these slots, filled once all are made.
    struct Case {
        // Used only to label failure messages.
        const char* loop;
        // Sets the number of token and leaf pairs; the value 3 also selects the shape in which the
        // loop leaves out the top token.
        int tokens;
    } cases[] = {{"a token using itself", 1}, {"two tokens using each other", 2}, {"a loop below the top token", 3}};
    for (const auto& c : cases) {
        // Both vectors get their full size at once because the forgeries hold addresses of their
        // elements. Growing them later could move the slots and leave those addresses dangling.
        std::vector<Ref<Object>> tokens(c.tokens), leaves(c.tokens);
        for (int i = 0; i < c.tokens; ++i) {
            tokens[i] = forgedExpressionToken("t" + std::to_string(i), &leaves[i]);
            // Token i uses token i + 1; the last one uses the first (or, in
            // the third case, the second: the top token only leads into the loop).
            int next = i + 1 < c.tokens ? i + 1 : (c.tokens == 3 ? 1 : 0);
            // For one token the links run 0 to 0, for two 0 to 1 to 0, and for three 0 to 1 to 2
            // and back to 1. The last shape catches a check that only asks whether the top token
            // is reached again.
            leaves[i] = forgedTokenLeaf(&tokens[next]);
        }
        // The writers run here, after the loop above has filled every slot.
        auto data = KeyedArchiver::archivedDataWithRootObject(tokens[0].get());
        try {
            auto read = KeyedUnarchiver::unarchiveObjectWithData(data.get());
            ADD_FAILURE() << c.loop << ": read as " << (read ? read->className() : "nil");
        } catch (const Exception& e) {
            // The reason text is matched so that an unrelated decoding error does not pass for the
            // refusal of a loop.
            EXPECT_NE(std::string(e.reason()).find("uses its own value in its expression"), std::string::npos)
                << c.loop << ": " << e.reason();
        }
        Pasteboard* pasteboard = Pasteboard::pasteboardWithUniqueName();
        // The same bytes go in under the engine's own token type, declared before its data is set.
        // Reading from the pasteboard reports the refusal as a null token, where the direct
        // unarchiving above throws.
        pasteboard->declareTypes({QuiveraEngineMergeTokenPasteboardType}, nullptr);
        pasteboard->setData(data.get(), QuiveraEngineMergeTokenPasteboardType);
        EXPECT_EQ(ZNRMergeToken::mergeTokenFromPasteboard(pasteboard), nullptr) << c.loop;
        for (auto& slot : leaves) slot = nullptr;
    }
}

TEST(ExpressionMergeTokens, TokensSharedAtEveryLevelAreWorkedOutAndCopiedOnce) {
    // Forty levels, each adding the level below to itself through one shared
    // leaf: 2^40 paths, but forty distinct tokens.
    auto level = expressionToken("t0", keyPath("price").get());
    ASSERT_NE(level, nullptr);
    for (int depth = 1; depth <= 40; ++depth) {
        // One leaf serves as both operands, so each level doubles the one below and level n is
        // worth 2^n times the price. Walking every path would take about 2^40 steps and never
        // finish in practice, so sharing has to be recognised when evaluating, copying, archiving
        // and reading.
        auto leaf = tokenLeaf(level.get());
        level = expressionToken("t" + std::to_string(depth), binary<KLTBinaryAddOperation>(leaf, leaf).get());
    }
    // With price 1 the top level is 2^40 = 1099511627776.
    EXPECT_EQ(printed(level.get(), record("1", "0").get()), "1099511627776");
    // The copy is evaluated with price 2, giving 2^41, which shows that it still computes from the
    // record it is given.
    auto copy = dynamicCast<ZNRMergeToken>(level->copy());
    EXPECT_EQ(printed(copy.get(), record("2", "0").get()), "2199023255552");
    auto data = KeyedArchiver::archivedDataWithRootObject(level.get());
    // The limit of 65536 bytes holds only if each shared token is written once and referred to
    // afterwards.
    EXPECT_LT(data->length(), 64u * 1024);
    // Reading must accept this archive although tokens are met repeatedly, because sharing is not
    // a loop: no token here needs its own value. With price 0.5 the result is 2^39.
    auto read = dynamicCast<ZNRMergeToken>(KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(printed(read.get(), record("0.5", "0").get()), "549755813888");
}
