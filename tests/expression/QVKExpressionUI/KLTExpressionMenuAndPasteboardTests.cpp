// Operation menus (their items, groups, checked operation and action) and the
// pasteboard forms of a tree, with foreign and damaged data.
#include "ExpressionUITestSupport.h"

#include "QVKExpressionUI/KLTExpression+UI.h"
#include "QVKExpressionUI/KLTExpression+UIMenu.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/values/Data.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace expressionuitest;

namespace {

// The items by operation, "Negate* Reciprocal | Floor": the family's prefix
// and "Operation" dropped, "*" after the checked one, "|" for a separator.
std::string layout(ns::Menu* menu) {
    std::string text;
    for (const auto& item : menu->items()) {
        // The space goes before every entry but the first, so an empty menu gives "" and a
        // separator in first place would show as a leading "|".
        if (!text.empty()) text += " ";
        if (item->isSeparatorItem()) {
            text += "|";
            continue;
        }
        std::string name = item->representedObject()->isa()->name();
        // For example "KLTUnarySquaredOperation" loses its prefix to become "SquaredOperation",
        // then its last nine letters to become "Squared". The length check below leaves a name
        // that is just "Operation" whole.
        for (const char* prefix : {"KLTBinary", "KLTUnary", "KLTArray", "KLTNamedConstant", "KLTDate"})
            if (name.rfind(prefix, 0) == 0) name = name.substr(std::strlen(prefix));
        if (name.size() > 9 && name.ends_with("Operation")) name.resize(name.size() - 9);
        text += name + (item->state() == ns::OnState ? "*" : "");
    }
    return text;
}

// Days between two dates.
ns::Ref<KLTExpression> dateNode() {
    return ns::make<KLTDateOperationExpression>();
}

} // namespace

// Runs over every family and also over nodes without a choice of operations. Those must give an
// empty menu, not a null one, so callers need no special case.
TEST(KLTExpressionUIMenu, EachFamilyListsItsOperationsInGroupsWithTheCurrentOneChecked) {
    struct Case {
        const char* name;
        ns::Ref<KLTExpression> node;
        const char* layout;
    };
    const Case cases[] = {
        {"unary", unary<KLTUnarySquaredOperation>(constant("2")),
         "Negate Reciprocal Squared* Cubed SquareRoot Log10 Log Percent | Floor Ceiling | StringValue"},
        {"binary", binary<KLTBinaryDivideOperation>(constant("1"), constant("2")),
         "Add Subtract Multiply Divide* Power | Scale"},
        {"array", arrayOf<KLTArraySumOperation>({constant("1")}), "Min Max Sum* Average | Array"},
        {"named constant", ns::make<KLTNamedConstantExpression>(), "Zero* Pi E"},
        {"date", dateNode(), "DaysBetween* ByAddingDays"},
        {"constant", constant("5"), ""},
        {"key path", keyPath("a"), ""},
        {"concatenation", ns::make<KLTStringConcatenationExpression>(text("a").get(), text("b").get()), ""},
    };
    for (const Case& c : cases) {
        auto menu = KLTExpressionOperationMenu(c.node.get());
        ASSERT_TRUE(menu) << c.name;
        EXPECT_EQ(layout(menu.get()), c.layout) << c.name;
        EXPECT_EQ(menu->title(), "") << c.name;
        // With automatic enabling the menu would decide each item's state itself. Switching it off
        // keeps the items enabled as they were built.
        EXPECT_FALSE(menu->autoenablesItems()) << c.name;
        for (const auto& item : menu->items()) {
            if (item->isSeparatorItem()) continue;
            auto* operation = ns::dynamicCast<KLTExpressionOperation>(item->representedObject());
            ASSERT_NE(operation, nullptr);
            // The title is the operation's description without an expression, so it names the
            // operation in general and not the node's current terms.
            EXPECT_EQ(item->title(), operation->descriptionWithExpression(nullptr));
            EXPECT_EQ(item->toolTip(), operation->toolTip().value_or(""));
            // Each item aims straight at the node, and its represented object is the operation to
            // set. Choosing an item therefore needs no controller between the menu and the tree.
            EXPECT_EQ(item->target(), c.node.get());
            EXPECT_EQ(item->action(), ns::SEL("setOperator:"));
            EXPECT_TRUE(item->isEnabled());
            EXPECT_EQ(item->keyEquivalent(), "");
        }
    }
}

// Covers the edges of grouping: a separator belongs between two groups, so the first item never
// gets one, whichever group it comes from.
TEST(KLTExpressionUIMenu, AMenuOfNoOperationsIsEmptyAndGroupsStartOnlyAfterTheFirstItem) {
    auto node = binary<KLTBinaryAddOperation>(constant("1"), constant("2"));
    EXPECT_EQ(KLTExpressionOperationMenuWithOperations(node.get(), nullptr)->numberOfItems(), 0);
    // Scale alone opens a later group, but nothing precedes it.
    auto scaleOnly =
        ns::Array::with(std::vector<ns::Ref<ns::Object>>{KLTSharedOperation<KLTBinaryScaleOperation>()});
    EXPECT_EQ(layout(KLTExpressionOperationMenuWithOperations(node.get(), scaleOnly.get()).get()), "Scale");
    // Through the class table, as a plug-in would ask.
    auto byName = node->performSelector(ns::SEL("operationMenu"));
    // The selector returns a plain object, so its class is checked before the static cast below
    // relies on it.
    ASSERT_TRUE(ns::isa<ns::Menu>(byName.get()));
    EXPECT_EQ(layout(static_cast<ns::Menu*>(byName.get())), "Add* Subtract Multiply Divide Power | Scale");
}

// Follows a choice from the menu item through setOperator: to the node, its value and the
// notification.
TEST(KLTExpressionUIMenu, ChoosingAnItemSetsTheOperationAndPostsOneNotificationForTheNode) {
    auto node = binary<KLTBinaryAddOperation>(constant("6"), constant("3"));
    auto other = unary<KLTUnaryNegateOperation>(constant("1"));
    auto observer = ns::make<ns::Object>();
    std::vector<ns::Object*> posted;
    bool hadUserInfo = false;
    // The null object means notifications from any sender are heard. A post for another node, or a
    // second one for this node, would therefore show up in the list.
    ns::NotificationCenter::defaultCenter()->addObserver(observer.get(), KLTExpressionDidSelectOperation,
                                                         nullptr, [&](ns::Notification* note) {
                                                             posted.push_back(note->object());
                                                             hadUserInfo = hadUserInfo || note->userInfo();
                                                         });
    auto menu = KLTExpressionOperationMenu(node.get());
    // The item is found by its operation, not by a fixed index, so regrouping the menu does not
    // break the test. A result of -1 means the operation was not listed.
    long divide = -1;
    for (long i = 0; i < menu->numberOfItems(); ++i)
        if (menu->itemAtIndex(i)->representedObject() == KLTSharedOperation<KLTBinaryDivideOperation>())
            divide = i;
    ASSERT_GE(divide, 0);
    EXPECT_TRUE(menu->performActionForItemAtIndex(divide));
    EXPECT_EQ(node->selectedOperation(), KLTSharedOperation<KLTBinaryDivideOperation>());
    // The terms are unchanged and only the operation differs: 6 + 3 would give 9, while 6 / 3
    // gives 2.
    EXPECT_EQ(valueText(evaluate(node)), "2");
    EXPECT_EQ(posted, std::vector<ns::Object*>{node.get()});
    EXPECT_FALSE(hadUserInfo);
    // The check mark is read from a newly built menu, since the node's selection is looked up when
    // a menu is made.
    EXPECT_EQ(layout(KLTExpressionOperationMenu(node.get()).get()),
              "Add Subtract Multiply Divide* Power | Scale");
    // Operations are shared instances, but the selection belongs to each node: the other node
    // still has Negate, its first item, checked.
    EXPECT_EQ(KLTExpressionOperationMenu(other.get())->itemAtIndex(0)->state(), ns::OnState);
    // The block refers to local variables of this test, so the centre must not call it once they
    // are gone.
    ns::NotificationCenter::defaultCenter()->removeObserver(observer.get());
}

TEST(KLTExpressionUIPasteboard, ATreeTravelsAsAnArchiveAndAsItsText) {
    // A pasteboard with its own name keeps the test away from the user's general one. It is
    // released globally at the end.
    ns::Pasteboard* pasteboard = ns::Pasteboard::pasteboardWithUniqueName();
    auto types = KLTExpressionPasteboardTypes();
    ASSERT_EQ(types->count(), 2u);
    // The order counts: the archive comes first because it restores the tree, while the text is
    // for programs that know only strings.
    EXPECT_EQ(ns::stringsOf(types),
              (std::vector<std::string>{"KLTExpression Pasteboard Type", ns::NSStringPboardType}));
    EXPECT_EQ(KLTExpressionPasteboardTypes(), types);

    auto tree =
        binary<KLTBinaryMultiplyOperation>(binary<KLTBinaryAddOperation>(constant("1"), keyPath("price")),
                                           unary<KLTUnarySquaredOperation>(constant("2")));
    // The types are declared by the caller before writing. The check after the write shows that
    // the list is unchanged by it.
    pasteboard->declareTypes(ns::stringsOf(types), nullptr);
    KLTExpressionWriteToPasteboard(tree.get(), pasteboard);
    EXPECT_EQ(pasteboard->types(), ns::stringsOf(types));

    auto back = KLTExpressionFromPasteboard(pasteboard);
    ASSERT_TRUE(back);
    EXPECT_NE(back.get(), tree.get());
    EXPECT_EQ(back->rootExpressionDescription(), tree->rootExpressionDescription());
    EXPECT_EQ(back->termAtIndex(0)->isa(), KLTBinaryOperationExpression::classObject());
    // The operations come back as the shared instances.
    EXPECT_EQ(back->selectedOperation(), KLTSharedOperation<KLTBinaryMultiplyOperation>());
    auto string = pasteboard->stringForType(ns::NSStringPboardType);
    ASSERT_TRUE(string);
    EXPECT_EQ(string->string(), tree->rootExpressionDescription());
    // The sum is bracketed because it stands inside a product; the square binds tighter and needs
    // no brackets.
    EXPECT_EQ(string->string(), "(1 + price) × 2^ 2");
    pasteboard->releaseGlobally();
}

// Separates two outcomes: data that holds no expression gives null, while data that cannot be
// unarchived raises. Callers have to be ready for both.
TEST(KLTExpressionUIPasteboard, OnlyAnArchivedExpressionIsReadBackAndDamageRaises) {
    ns::Pasteboard* pasteboard = ns::Pasteboard::pasteboardWithUniqueName();
    EXPECT_FALSE(KLTExpressionFromPasteboard(pasteboard));

    // Text only: the string type alone gives no expression.
    pasteboard->declareTypes({ns::NSStringPboardType}, nullptr);
    pasteboard->setString("1 + 2", ns::NSStringPboardType);
    EXPECT_FALSE(KLTExpressionFromPasteboard(pasteboard));

    // Another program's archive under our type: a well-formed archive of something else.
    pasteboard->declareTypes({KLTExpressionPasteboardType}, nullptr);
    // This archive decodes without trouble, but its root is a string. The reader has to check the
    // class of the root before treating it as a tree.
    pasteboard->setData(
        ns::KeyedArchiver::archivedDataWithRootObject(ns::String::with("not a tree").get()).get(),
        KLTExpressionPasteboardType);
    EXPECT_FALSE(KLTExpressionFromPasteboard(pasteboard));

    // Declaring the types again discards the earlier contents, so the previous archive cannot
    // answer for the damaged one.
    pasteboard->declareTypes({KLTExpressionPasteboardType}, nullptr);
    pasteboard->setData(ns::Data::with(std::string_view("bplist00 this is no archive")).get(),
                        KLTExpressionPasteboardType);
    EXPECT_THROW(KLTExpressionFromPasteboard(pasteboard), ns::Exception);
    pasteboard->releaseGlobally();

    // The class operations answer the same through the class table.
    auto cls = KLTExpression::classObject();
    // Reading and listing the types are class methods, as no tree exists yet at that point;
    // writing is asked of an instance.
    EXPECT_NE(cls->classMethodForSelector(ns::SEL("expressionFromPasteboard:")), nullptr);
    EXPECT_NE(cls->classMethodForSelector(ns::SEL("expressionPasteboardTypes")), nullptr);
    EXPECT_TRUE(constant("1")->respondsToSelector(ns::SEL("writeToPasteboard:")));
}
