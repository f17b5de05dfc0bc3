#include "ExpressionTestSupport.h"

#include "foundation/archives/Archiver.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/archives/Unarchiver.h"

#include <set>

using namespace expressiontest;
using ns::Ref;

namespace {

// Has the same signature as sequentialRoundTrip, so the tests can loop over the two as function
// pointers and hold both forms to the same checks.
Ref<ns::Object> keyedRoundTrip(ns::Object* root) {
    Ref<ns::Data> data = ns::KeyedArchiver::archivedDataWithRootObject(root);
    return ns::KeyedUnarchiver::unarchiveObjectWithData(data.get());
}

Ref<ns::Object> sequentialRoundTrip(ns::Object* root) {
    Ref<ns::Data> data = ns::Archiver::archivedDataWithRootObject(root);
    return ns::Unarchiver::unarchiveObjectWithData(data.get());
}

// The keys each archived object of class `className` holds, without "$class".
std::set<std::string> keyedEntriesOf(ns::Object* root, const std::string& className) {
    auto archiver = ns::make<ns::KeyedArchiver>();
    archiver->encodeRootObject(root);
    // Encoding has to be finished before the property list is read, because that list is the
    // completed archive.
    archiver->finishEncoding();
    // A keyed archive is a flat table. Objects refer to one another, and to their class, by a UID
    // that is an index into this array.
    auto* objects = ns::dynamicCast<ns::Array>(archiver->propertyList()->objectForKey("$objects"));
    std::set<std::string> keys;
    for (const auto& object : *objects) {
        auto* form = ns::dynamicCast<ns::Dictionary>(object.get());
        // Strings, numbers and the like lie in the table as plain values without a class entry and
        // are passed over.
        if (!form || !form->objectForKey("$class")) continue;
        auto* uid = ns::dynamicCast<ns::KeyedArchiveUID>(form->objectForKey("$class"));
        auto* classForm = ns::dynamicCast<ns::Dictionary>(objects->objectAtIndex(uid->value()));
        if (classForm->objectForKey("$classname")->description() != className) continue;
        // Keys go into one set, so several nodes of a class merge, and a key that just one of them
        // wrote still shows up.
        for (const auto& [key, value] : form->entries())
            if (key->description() != "$class") keys.insert(key->description());
    }
    return keys;
}

// Every class of expression in one tree.
Ref<KLTExpression> everyKindOfTree() {
    Ref<ns::CalendarDate> date = ns::CalendarDate::dateWithYear(2024, 3, 10, 12, 0, 0, nullptr);
    Ref<KLTExpression> days = ns::make<KLTDateOperationExpression>(
        constant(date.get()).get(), KLTSharedOperation<KLTDateDaysBetweenOperation>(), keyPath("when").get());
    Ref<KLTExpression> pi = ns::make<KLTNamedConstantExpression>(KLTSharedOperation<KLTNamedConstantPi>());
    // The maximum chooses among a day count, pi and a square, so its result depends on the record
    // that the tree is evaluated with.
    Ref<KLTExpression> sum =
        arrayOf<KLTArrayMaxOperation>({days, pi, unary<KLTUnarySquaredOperation>(keyPath("a"))});
    Ref<KLTExpression> product = binary<KLTBinaryMultiplyOperation>(sum, constant("12.5"));
    return ns::make<KLTStringConcatenationExpression>(unary<KLTUnaryStringValueOperation>(product).get(),
                                                      text("units").get());
}

// An older date node: class version 1, an unsigned operation code after the children.
class OlderDateNode : public ns::Object {
    NS_OBJECT(OlderDateNode, ns::Object)
    unsigned code = 1;
    bool supportsCoding() const override { return true; }
    // Makes the archive name the real date class, so that decoding builds a
    // KLTDateOperationExpression from what is written here.
    ns::Class* classForCoder() const override { return KLTDateOperationExpression::classObject(); }
    // A sequential archive has no keys, so the order is the format: left date, right date, then
    // the code. Swapping any two would break the reading. The dates lie three days apart, the
    // value expected after decoding.
    void encodeWithCoder(ns::Coder* coder) const override {
        coder->encodeObject(
            constant(ns::CalendarDate::dateWithYear(2024, 3, 10, 12, 0, 0, nullptr).get()).get());
        coder->encodeObject(
            constant(ns::CalendarDate::dateWithYear(2024, 3, 13, 12, 0, 0, nullptr).get()).get());
        coder->encodeValueOfObjCType("I", &code);
    }
};

// Writes an older date node's archive while the class claims version 1.
Ref<ns::Data> olderSequentialDateArchive(unsigned code) {
    ns::Class* dateClass = KLTDateOperationExpression::classObject();
    // The version belongs to the class, not to the archiver, so it is lowered just while the
    // archive is written. It must go back to 2 before anything else is archived, or new nodes
    // would be marked as version 1.
    dateClass->setVersion(1);
    auto node = ns::make<OlderDateNode>();
    node->code = code;
    Ref<ns::Data> data = ns::Archiver::archivedDataWithRootObject(node.get());
    dateClass->setVersion(2);
    return data;
}

// A keyed date node with its children and, optionally, an operation code.
class KeyedDateNode : public ns::Object {
    NS_OBJECT(KeyedDateNode, ns::Object)
    int code = 0; // 0: no code
    bool supportsCoding() const override { return true; }
    ns::Class* classForCoder() const override { return KLTDateOperationExpression::classObject(); }
    void encodeWithCoder(ns::Coder* coder) const override {
        // One flag for each class in the node's line of descent, as the current nodes also write
        // them.
        coder->encodeBool(true, "KLTExpression");
        coder->encodeBool(true, "KLTDateOperationExpression");
        coder->encodeObject(
            constant(ns::CalendarDate::dateWithYear(2024, 3, 10, 12, 0, 0, nullptr).get()).get(),
            "KLT.leftExpression");
        coder->encodeObject(
            constant(ns::CalendarDate::dateWithYear(2024, 3, 12, 12, 0, 0, nullptr).get()).get(),
            "KLT.rightExpression");
        // The older form stores a number under its own key, where current nodes store the
        // operation object under "KLT.operation". Neither is written when the code is 0.
        if (code) coder->encodeInt(code, "KLT.operationCode");
    }
};

Ref<ns::Object> keyedDateNodeWithCode(int code) {
    auto node = ns::make<KeyedDateNode>();
    node->code = code;
    return keyedRoundTrip(node.get());
}

// A value that archives but cannot be copied.
class Uncopyable : public ns::Object {
    NS_OBJECT(Uncopyable, ns::Object)
    bool supportsCoding() const override { return true; }
    // Nothing is encoded, but the object still takes its place in the archive with its class,
    // which is enough for it to be decoded as a value.
    void encodeWithCoder(ns::Coder*) const override {}
};

// A constant's archive whose value is an Uncopyable.
class ConstantHoldingUncopyable : public ns::Object {
    NS_OBJECT(ConstantHoldingUncopyable, ns::Object)
    bool supportsCoding() const override { return true; }
    // On reading, the archive is taken for an ordinary constant, so the real class has to deal
    // with the value.
    ns::Class* classForCoder() const override { return KLTConstantValueExpression::classObject(); }
    void encodeWithCoder(ns::Coder* coder) const override {
        coder->encodeObject(ns::make<Uncopyable>().get(), "KLT.constantValue");
    }
};

} // namespace

NS_DEFINE_CLASS(Uncopyable)
NS_DEFINE_CLASS(ConstantHoldingUncopyable)
NS_DEFINE_CLASS(OlderDateNode)
NS_DEFINE_CLASS(KeyedDateNode)

TEST(KLTExpressionArchive, KeyedArchivesHoldExactlyEachClassesEntries) {
    using Keys = std::set<std::string>;
    // Each node class writes a flag under the name of the base class in addition to its own keys.
    const Keys base{"KLTExpression"};
    auto with = [&](std::initializer_list<std::string> more) {
        Keys keys = base;
        keys.insert(more);
        return keys;
    };
    Ref<KLTExpression> tree = everyKindOfTree();
    struct Case {
        const char* className;
        Keys keys;
    };
    // The sets must match exactly, so a key that a node starts or stops writing fails here and
    // draws attention to a change of format. The operations have empty sets: the class alone says
    // which one is meant.
    for (const Case& c : {
             Case{"KLTConstantValueExpression", with({"KLTConstantValueExpression", "KLT.constantValue"})},
             Case{"KLTKeyPathValueExpression", with({"KLTKeyPathValueExpression", "KLT.keyPath"})},
             Case{"KLTBinaryOperationExpression", with({"KLTBinaryOperationExpression", "KLT.leftExpression",
                                                        "KLT.rightExpression", "KLT.operation"})},
             Case{"KLTUnaryOperationExpression",
                  with({"KLTUnaryOperationExpression", "KLT.expression", "KLT.operation"})},
             Case{"KLTArrayOperationExpression",
                  with({"KLTArrayOperationExpression", "KLT.subexpressions", "KLT.operation"})},
             Case{"KLTDateOperationExpression", with({"KLTDateOperationExpression", "KLT.leftExpression",
                                                      "KLT.rightExpression", "KLT.operation"})},
             Case{"KLTStringConcatenationExpression",
                  with({"KLTStringConcatenationExpression", "KLT.leftExpression", "KLT.rightExpression"})},
             Case{"KLTNamedConstantExpression", with({"KLTNamedConstantExpression", "KLT.operation"})},
             Case{"KLTBinaryMultiplyOperation", {}},
             Case{"KLTNamedConstantPi", {}},
         })
        EXPECT_EQ(keyedEntriesOf(tree.get(), c.className), c.keys) << c.className;
}

TEST(KLTExpressionArchive, BothArchiveFormsGiveBackTheTreeWithSharedOperations) {
    Ref<KLTExpression> tree = everyKindOfTree();
    auto object = record({{"a", "3"}});
    object->setObjectForKey(ns::CalendarDate::dateWithYear(2024, 3, 20, 12, 0, 0, nullptr).get(), "when");
    // From 10 to 20 March is 10 days, which beats pi and 3 squared = 9. Then 10 × 12.5 = 125, made
    // a string and joined with "units".
    const std::string value = valueText(evaluate(tree, object.get()));
    EXPECT_EQ(value, "125 units");
    for (auto roundTrip : {keyedRoundTrip, sequentialRoundTrip}) {
        auto decoded = ns::dynamicCast<KLTStringConcatenationExpression>(roundTrip(tree.get()));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->rootExpressionDescription(), tree->rootExpressionDescription());
        EXPECT_EQ(valueText(evaluate(decoded, object.get())), value);
        auto* stringValue = ns::dynamicCast<KLTUnaryOperationExpression>(decoded->leftExpression());
        ASSERT_TRUE(stringValue);
        // Compared by pointer: decoding has to end at the shared instance, not at a new object of
        // the same class, because code elsewhere compares operations by identity.
        EXPECT_EQ(stringValue->selectedOperation(), KLTSharedOperation<KLTUnaryStringValueOperation>());
        auto* product = ns::dynamicCast<KLTBinaryOperationExpression>(stringValue->subexpression());
        ASSERT_TRUE(product);
        EXPECT_EQ(product->selectedOperation(), KLTSharedOperation<KLTBinaryMultiplyOperation>());
        // The 12.5 must come back as a decimal. As a double it could print the same and still lose
        // exactness in later arithmetic.
        EXPECT_TRUE(ns::dynamicCast<ns::DecimalNumber>(product->rightExpression()->constantValue()));
    }
}

TEST(KLTExpressionArchive, DefaultTreesOfEveryClassSurviveBothForms) {
    for (ns::Class* cls :
         {KLTConstantValueExpression::classObject(), KLTKeyPathValueExpression::classObject(),
          KLTBinaryOperationExpression::classObject(), KLTUnaryOperationExpression::classObject(),
          KLTArrayOperationExpression::classObject(), KLTDateOperationExpression::classObject(),
          KLTStringConcatenationExpression::classObject(), KLTNamedConstantExpression::classObject()}) {
        // Builds the default node through the metaclass, so a further node class needs just one
        // more entry in the list above.
        Ref<KLTExpression> tree = ns::metaclassCast<KLTExpression>(cls)->expression();
        for (auto roundTrip : {keyedRoundTrip, sequentialRoundTrip}) {
            auto decoded = ns::dynamicCast<KLTExpression>(roundTrip(tree.get()));
            ASSERT_TRUE(decoded) << cls->name();
            // The exact class is required; the cast before it would also accept a subclass.
            EXPECT_EQ(decoded->isa(), cls);
            EXPECT_EQ(decoded->selectedOperation(), tree->selectedOperation()) << cls->name();
            // Both sides are evaluated and compared with each other, so this test does not depend
            // on what the defaults are.
            EXPECT_EQ(valueText(evaluate(decoded)), valueText(evaluate(tree))) << cls->name();
        }
    }
}

TEST(KLTExpressionArchive, KeyedDateNodesReadOperationCodesOfOlderArchives) {
    // Code 1 stands for counting days, and the stored dates, 10 and 12 March, lie two days apart.
    auto withCode = ns::dynamicCast<KLTDateOperationExpression>(keyedDateNodeWithCode(1));
    ASSERT_TRUE(withCode);
    EXPECT_EQ(withCode->selectedOperation(), KLTSharedOperation<KLTDateDaysBetweenOperation>());
    EXPECT_EQ(valueText(evaluate(withCode)), "2");

    // With neither an operation nor a code the node still decodes. Its operation is null, and
    // evaluating it gives nil rather than raising.
    auto withoutOperation = ns::dynamicCast<KLTDateOperationExpression>(keyedDateNodeWithCode(0));
    ASSERT_TRUE(withoutOperation);
    EXPECT_EQ(withoutOperation->selectedOperation(), nullptr);
    EXPECT_EQ(evaluate(withoutOperation), nullptr);

    // An unknown code is refused while decoding, instead of leaving a node without operation that
    // would quietly evaluate to nil.
    EXPECT_EQ(reasonOf([] { keyedDateNodeWithCode(2); }, "NSInternalInconsistencyException"),
              "unknown date operation code 2");
}

TEST(KLTExpressionArchive, SequentialDateNodesOfVersionOneReadAnUnsignedCode) {
    // The class is back at version 2 when this archive is read, so the version stored in the
    // archive decides how the fields are decoded.
    Ref<ns::Data> older = olderSequentialDateArchive(1);
    auto node =
        ns::dynamicCast<KLTDateOperationExpression>(ns::Unarchiver::unarchiveObjectWithData(older.get()));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->selectedOperation(), KLTSharedOperation<KLTDateDaysBetweenOperation>());
    EXPECT_EQ(valueText(evaluate(node)), "3");
    // Shows that neither the helper nor reading the older archive has left the class at version 1.
    EXPECT_EQ(KLTDateOperationExpression::classObject()->version(), 2);

    // The archive is written outside reasonOf, so the exception that is checked can come only from
    // reading it.
    Ref<ns::Data> unknown = olderSequentialDateArchive(7);
    EXPECT_EQ(reasonOf([&] { ns::Unarchiver::unarchiveObjectWithData(unknown.get()); },
                       "NSInternalInconsistencyException"),
              "unknown date operation code 7");

    // What is written now is version 2 with the operation as an object.
    auto current = ns::make<KLTDateOperationExpression>();
    // Not the default operation, so a decoder that ignored the stored object and kept its default
    // would be noticed.
    current->setSelectedOperation(KLTSharedOperation<KLTDateByAddingDaysOperation>());
    auto decoded = ns::dynamicCast<KLTDateOperationExpression>(sequentialRoundTrip(current.get()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->selectedOperation(), KLTSharedOperation<KLTDateByAddingDaysOperation>());
}

TEST(KLTExpressionArchive, DamagedArchivesLeaveChildrenNil) {
    // An array node whose array holds something other than expressions keeps only the expressions.
    auto node = ns::make<KLTArrayOperationExpression>();
    // Goes straight into the node's array. The live node would keep the string, but decoding
    // filters it out and leaves the three default zeros.
    node->subexpressions()->addObject(ns::String::with("stray").get());
    auto decoded = ns::dynamicCast<KLTArrayOperationExpression>(keyedRoundTrip(node.get()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->numberOfTerms(), 3u);
    // A binary node without children or operation reads as such and evaluates to nil.
    auto empty = ns::make<KLTBinaryOperationExpression>(nullptr, nullptr, nullptr);
    // Null operands and a null operation must pass through encoding as well, so nodes that are
    // still incomplete can be archived.
    auto emptyDecoded = ns::dynamicCast<KLTBinaryOperationExpression>(sequentialRoundTrip(empty.get()));
    ASSERT_TRUE(emptyDecoded);
    EXPECT_EQ(emptyDecoded->leftExpression(), nullptr);
    EXPECT_EQ(evaluate(emptyDecoded), nullptr);
}

TEST(KLTExpressionArchive, AnArchiveThatPutsANodeWithinItselfIsRefused) {
    auto archiver = ns::make<ns::KeyedArchiver>();
    archiver->encodeRootObject(
        binary<KLTBinaryAddOperation>(keyPath("a"), unary<KLTUnaryNegateOperation>(keyPath("b"))).get());
    archiver->finishEncoding();
    // The loop is made by editing the finished property list, since the live nodes refuse to form
    // one.
    auto archive = ns::dynamicCast<ns::MutableDictionary>(archiver->propertyList()->mutableCopy());
    // Copied separately because its entries are replaced below; the changed table is put back
    // under "$objects" before decoding.
    auto objects = ns::dynamicCast<ns::MutableArray>(
        ns::Ref<ns::Object>(archive->objectForKey("$objects"))->mutableCopy());
    auto* top = ns::dynamicCast<ns::Dictionary>(archive->objectForKey("$top"));
    ns::Ref<ns::Object> rootReference = top->objectForKey("root");
    // The unary node's operand becomes the root node: root -> unary -> root.
    for (std::size_t i = 0; i < objects->count(); ++i) {
        auto* form = ns::dynamicCast<ns::Dictionary>(objects->objectAtIndex(i));
        // Of the two kinds of operation node in this tree, just the unary one has this key, so a
        // single entry is changed.
        if (!form || !form->objectForKey("KLT.expression")) continue;
        auto changed = ns::dynamicCast<ns::MutableDictionary>(form->mutableCopy());
        changed->setObjectForKey(rootReference.get(), "KLT.expression");
        objects->replaceObjectAtIndex(i, changed.get());
    }
    archive->setObjectForKey(objects.get(), "$objects");
    auto unarchiver = ns::KeyedUnarchiver::withPropertyList(archive.get());
    // The message names the class of the root, the node found again beneath itself.
    EXPECT_EQ(
        reasonOf([&] { unarchiver->decodeObjectForKey("root"); }, "NSInvalidUnarchiveOperationException"),
        "*** KLTBinaryOperationExpression archive holds an expression within itself");
}

TEST(KLTExpressionArchive, TermsThatWouldPutANodeWithinItselfAreRefused) {
    auto outer = ns::make<KLTBinaryOperationExpression>();
    Ref<KLTExpression> inner = unary<KLTUnaryNegateOperation>(outer);
    // The inner node already holds the outer one, so the check has to search below the new term,
    // not just compare it with the receiver. Without it, evaluating or describing the tree would
    // recurse without end.
    EXPECT_EQ(reasonOf([&] { outer->replaceTerm(0, inner.get()); }, "NSInvalidArgumentException"),
              "replaceTermAtIndex:withTerm: would put KLTBinaryOperationExpression within itself");
    EXPECT_THROW(outer->setRightExpression(outer.get()), ns::Exception);
    auto array = ns::make<KLTArrayOperationExpression>();
    EXPECT_THROW(array->insertTerm(array.get(), 0), ns::Exception);
    // A refused insertion leaves the count at three, so the check runs before the array is
    // changed.
    EXPECT_EQ(array->numberOfTerms(), 3u);
    // Replacing all the terms at once is held to the same rule, and leaves the terms as they were.
    auto terms = ns::make<ns::MutableArray>();
    terms->addObject(constant("1").get());
    // The offending term comes second, after a harmless one. The whole list is refused and not
    // even the first term is taken over.
    terms->addObject(unary<KLTUnaryNegateOperation>(array).get());
    EXPECT_EQ(reasonOf([&] { array->setSubexpressions(terms.get()); }, "NSInvalidArgumentException"),
              "setSubexpressions: would put KLTArrayOperationExpression within itself");
    EXPECT_EQ(array->rootExpressionDescription(), "sum(0, 0, 0)");
}

TEST(KLTExpressionArchive, ConstantsHoldingExpressionsAreRefused) {
    // Such a value could hold the constant itself; no archive the framework writes has one.
    auto list = ns::make<ns::MutableArray>();
    list->addObject(keyPath("a").get());
    // Building such a constant is allowed. The refusal comes on reading, as the name of the
    // exception tells, and the key path counts although it lies inside a list.
    Ref<KLTExpression> holder = constant(list.get());
    for (auto roundTrip : {keyedRoundTrip, sequentialRoundTrip})
        EXPECT_EQ(reasonOf([&] { roundTrip(holder.get()); }, "NSInvalidUnarchiveOperationException"),
                  "*** KLTConstantValueExpression archive holds an expression as its value");
}

TEST(KLTExpressionArchive, ConstantsRefuseValuesThatCannotBeCopied) {
    auto holder = ns::make<ConstantHoldingUncopyable>();
    // The wording is left open: reasonOf checks the name, and the reason just has to be non-empty.
    EXPECT_EQ(reasonOf([&] { keyedRoundTrip(holder.get()); }, "NSInvalidArgumentException").empty(), false);
}

namespace {

// Each level adds the level below to itself: `count` nodes that stand for a
// tree of 2^count.
Ref<KLTExpression> sharedLevels(int count) {
    Ref<KLTExpression> level = keyPath("a");
    // Both operands are the same object, so a round adds one node but doubles the leaves: after
    // two rounds the tree reads (a + a) + (a + a), three nodes including the key path.
    for (int i = 0; i < count; ++i) level = binary<KLTBinaryAddOperation>(level, level);
    return level;
}

} // namespace

// Archives keep shared nodes shared. Checking a node's terms for loops visits
// each node once, and a tree too large to describe or evaluate is refused.
TEST(KLTExpressionArchive, SharedTermsAreCheckedOnceAndBoundedInBothForms) {
    // Thirty additions and one key path in memory, but 2^30, over a billion, leaves when walked as
    // a tree. A walk that forgets which nodes it has seen would not end in reasonable time.
    Ref<KLTExpression> huge = sharedLevels(30);
    // The new key path equals the leaf but is another object, and the search goes by identity. A
    // negative answer needs the whole graph visited, which makes this the costly case.
    EXPECT_FALSE(huge->containsExpression(keyPath("a").get()));
    EXPECT_TRUE(huge->containsExpression(huge->termAtIndex(0)->termAtIndex(1)));
    for (auto roundTrip : {keyedRoundTrip, sequentialRoundTrip}) {
        std::string reason = reasonOf([&] { roundTrip(huge.get()); }, "NSInvalidUnarchiveOperationException");
        // Just a part of the message is fixed, because the loop holds both archive forms to it.
        EXPECT_NE(reason.find("shares its"), std::string::npos) << reason;
        // Eight levels stay within the bound, so sharing as such is accepted; what counts is the
        // size of the tree it stands for.
        auto small = ns::dynamicCast<KLTBinaryOperationExpression>(roundTrip(sharedLevels(8).get()));
        ASSERT_TRUE(small);
        // The two operands are one object again after decoding. Had they been written out twice,
        // the archive would double with each level.
        EXPECT_EQ(small->termAtIndex(0), small->termAtIndex(1));
        // With a = 1 the value counts the leaves: 2^8 = 256.
        EXPECT_EQ(valueText(evaluate(small, record({{"a", "1"}}).get())), "256");
    }
}
