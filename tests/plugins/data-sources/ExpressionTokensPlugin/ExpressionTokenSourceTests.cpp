// The "Expression Tokens" page of the merge-token palette, loaded from its
// built bundle with the engine's expression-token plug-in: the token it hands
// out and how edits in the builder rename it, the builder's outline rules,
// drops of expressions and tokens into the tree, a locked document, the page
// without the engine's plug-in, and the token's value in a merge.
#include "InspectorFixture.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowserCell.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

#include "QVKExpression/KLTArrayOperationExpression.h"
#include "QVKExpression/KLTBinaryOperationExpression.h"
#include "QVKExpression/KLTConstantValueExpression.h"
#include "QVKExpression/KLTDateOperationExpression.h"
#include "QVKExpression/KLTExpression.h"
#include "QVKExpression/KLTKeyPathValueExpression.h"
#include "QVKExpression/KLTNamedConstantExpression.h"
#include "QVKExpression/KLTStringConcatenationExpression.h"
#include "QVKExpression/KLTUnaryOperationExpression.h"
#include "QVKExpressionUI/KLTExpression+UI.h"
#include "QVKExpressionUI/KLTExpression+UIMenu.h"
#include "QVKExpressionUI/KLTExpressionCell.h"
#include "QVKExpressionUI/KLTExpressionDragWell.h"
#include "QVKExpressionUI/KLTExpressionOutlineView.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Matrix.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "appkit/SelectorCall.h"
#include "appkit/TableColumn.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ns;

namespace {

// The page's starting expression, (x + y) / 100.0, as the expression describes itself.
const char* const startingTree = "(x + y) ÷ 100";

// A drag's information as the outline hands it to its data source.
class ExpressionPageDrag : public DraggingInfo {
    NS_OBJECT(ExpressionPageDrag, DraggingInfo)
    static void describeClass(ClassBuilder<ExpressionPageDrag>&) {}

public:
    // Only the pasteboard and the source differ between drags; the tests pass a null source, so
    // the page cannot tell from the drag that it began in one of its own views.
    ExpressionPageDrag(Pasteboard* pasteboard, Object* source) : DraggingInfo(pasteboard, source, nullptr, 1) {}
};
NS_DEFINE_CLASS(ExpressionPageDrag)

struct ExpressionTokenPage : InspectorPaneFixture {
    // The page under test. It stays null when the bundle's class is missing or is no
    // QVMergeTokenSource, and the helpers below dereference it unchecked, so each test that uses
    // the fixture directly starts with ASSERT_TRUE(source).
    Ref<QVMergeTokenSource> source;

    // The engine's plug-in goes in before the page object is created, so the page finds
    // ZNRExpressionMergeToken when it first builds its token. Passing false leaves the plug-in
    // out, which only means something in a process where no earlier test has loaded it.
    explicit ExpressionTokenPage(bool withEngine = true) : InspectorPaneFixture({QUIVERA_EXPRESSION_TOKENS_PLUGIN}) {
        if (withEngine) ZNRPlugin::loadEnginePlugins();
        Class* cls = Class::named("QVExpressionMergeTokenSource");
        // Expectations are used rather than assertions because googletest's ASSERT macros return
        // from the enclosing function and cannot be used in a constructor; the null checks keep
        // the rest of the setup from using a missing page.
        EXPECT_NE(cls, nullptr) << "the bundle's page class";
        if (cls) source = dynamicCast<QVMergeTokenSource>(cls->createInstance());
        EXPECT_TRUE(source && source->window()) << "the page's nib loads";
        QVMergeTokenManager::sharedMergeTokenManager()->validMergeTokenSourcesForDocument(document.get());
        // The revert comes last, once the manager has been asked about the document; the
        // locked-document test relies on the same call to make the page take up a change in the
        // document's lock.
        if (source) source->revert(nullptr);
    }

    // Reads one of the page's objects by key, so the tests need no header for the page class. The
    // result is a raw pointer taken from a temporary reference: it is good only as long as the
    // page itself keeps the object, and it is null when the object has another type.
    template <class T>
    T* outlet(const char* key) const {
        return dynamicCast<T>(source->valueForKey(key).get());
    }
    KLTExpressionOutlineView* outline() const { return outlet<KLTExpressionOutlineView>("outlineView"); }
    KLTExpression* root() const { return outlet<KLTExpression>("rootExpression"); }
    TableColumn* column(const char* identifier) const {
        return outline()->tableColumnWithIdentifier(String::with(identifier).get());
    }
    Matrix* tokenMatrix() const { return outlet<Matrix>("tokenDragMatrix"); }
    QVMergeTokenBrowserCell* tokenCell() const { return outlet<QVMergeTokenBrowserCell>("tokenDragCell"); }

    // The source's answer to a data-source or delegate message.
    Ref<Object> ask(const char* selector, std::initializer_list<Object*> arguments) const {
        // Filled in through the out parameter. A message that could not be sent is reported with
        // its selector but does not stop the test, so the caller still goes on with whatever is in
        // the answer.
        Ref<Object> answer;
        EXPECT_TRUE(sendWithArguments(source.get(), SEL(selector), arguments, &answer)) << selector;
        return answer;
    }
    // The node of the shown tree whose description is `text`.
    KLTExpression* node(const std::string& text) const {
        // Searches only the rows the outline shows at that moment, from the top, and the first
        // match wins. Texts must therefore differ within the tree: in the starting tree "x" finds
        // the leaf and not "x + y", because the whole description is compared.
        for (int row = 0; row < outline()->numberOfRows(); ++row)
            if (auto* item = dynamicCast<KLTExpression>(outline()->itemAtRow(row));
                item && item->rootExpressionDescription() == text)
                return item;
        // This failure does not end the test; the null below is passed on to the caller's next
        // message.
        ADD_FAILURE() << "no row shows " << text;
        return nullptr;
    }
    // A leaf's text typed into the "summary" column.
    void editSummary(KLTExpression* leaf, const char* text) {
        // Sends the data source's set-value message directly, as the outline does at the end of an
        // edit. The page's shouldEdit answer is not consulted on this path, so a test has to ask
        // for it separately.
        ask("outlineView:setObjectValue:forTableColumn:byItem:",
            {outline(), String::with(text).get(), column("summary"), leaf});
    }
    // The drop's answers (validation, acceptance) for `pasteboard` dropped on `item` at `index`.
    std::pair<unsigned, bool> drop(Pasteboard* pasteboard, KLTExpression* item, int index = -1) {
        // One drag object serves both steps, in the order an outline view uses: validate first,
        // then accept. An index of -1 stands for a drop on the item itself, while 0 and above
        // stand for a place between its children.
        Ref<ExpressionPageDrag> info = make<ExpressionPageDrag>(pasteboard, nullptr);
        Ref<Object> where = toObject(index);
        unsigned validated = fromObject<unsigned>(
            ask("outlineView:validateDrop:proposedItem:proposedChildIndex:", {outline(), info.get(), item, where.get()})
                .get());
        // Acceptance is asked for only after validation has offered an operation. A result of
        // {DragOperationNone, false} thus proves the refusal in validation alone and says nothing
        // about what acceptDrop would answer.
        bool accepted = validated != DragOperationNone &&
                        fromObject<bool>(
                            ask("outlineView:acceptDrop:item:childIndex:", {outline(), info.get(), item, where.get()})
                                .get());
        return {validated, accepted};
    }
    static Pasteboard* pasteboardWithToken(ZNRMergeToken* token) {
        Pasteboard* pasteboard = Pasteboard::pasteboardWithName("ExpressionTokenPageTests");
        // The named pasteboard is shared by the tests and by successive drops. Declaring an empty
        // list of types first drops what an earlier drag left there, so the page sees only what
        // the token writes.
        pasteboard->declareTypes({}, nullptr);
        token->writeToPasteboard(pasteboard);
        return pasteboard;
    }
    static Pasteboard* pasteboardWithExpression(KLTExpression* expression) {
        Pasteboard* pasteboard = Pasteboard::pasteboardWithName("ExpressionTokenPageTests");
        // The types are declared before the expression is written, since a pasteboard takes data
        // only for types it has been told of; declaring them also replaces the previous contents.
        pasteboard->declareTypes(stringsOf(KLTExpressionPasteboardTypes()), nullptr);
        KLTExpressionWriteToPasteboard(expression, pasteboard);
        return pasteboard;
    }
};

// Builds a merge record from decimal texts, so a value such as "45.5" reaches the calculation as a
// decimal number and not as a rounded binary fraction.
Ref<Dictionary> expressionPageRecord(std::initializer_list<std::pair<const char*, const char*>> values) {
    auto record = make<MutableDictionary>();
    for (const auto& [key, value] : values)
        record->setObjectForKey(DecimalNumber::decimalNumberWithString(value).get(), key);
    return record;
}

std::string expressionPagePrinted(ZNRMergeToken* token, Object* record) {
    // Evaluates the token through a page set built around the single record, so a token can be
    // printed without being placed in a document first.
    return ZNRMergePageSet::pageSet(nullptr, 0, record)->stringForMergeToken(token);
}

TEST_F(ExpressionTokenPage, AFreshPageOffersOneTokenOfItsStartingExpression) {
    ASSERT_TRUE(source);
    EXPECT_EQ(source->mergeTokenSourceName(), "Expression Tokens");
    EXPECT_EQ(source->mergeTokenSourceDisplayName(), "Expression Tokens");
    EXPECT_EQ(source->displayOrder(), 70.0f);
    // The count is zero although the page does hand out a token: it is offered through
    // mergeToken() and the drag well, not as an entry in a counted list.
    EXPECT_EQ(source->numberOfMergeTokens(), 0u);
    ASSERT_NE(source->mergeTokenSourceImage(), nullptr);
    EXPECT_EQ(source->mergeTokenSourceImage()->size().width, 48.0f);

    ASSERT_NE(root(), nullptr);
    EXPECT_EQ(root()->rootExpressionDescription(), startingTree);
    // Keeps the first token alive to the end of the test. The pointer comparison further down
    // depends on that, because a released token's address could be used again for the next one.
    Ref<ZNRMergeToken> token(source->mergeToken());
    ASSERT_TRUE(token);
    EXPECT_EQ(token->isa()->name(), "ZNRExpressionMergeToken");
    EXPECT_EQ(token->displayName(), startingTree);
    EXPECT_EQ(token->defaultLength(), 20u);
    // With x = 100 and y = 50 the starting tree gives (100 + 50) / 100 = 1.5.
    EXPECT_EQ(expressionPagePrinted(token.get(), expressionPageRecord({{"x", "100"}, {"y", "50"}}).get()), "1.5");
    EXPECT_NE(source->mergeToken(), token.get()) << "a new token at each ask";

    // The palette's well shows it, ready to drag; the palette lists the page.
    EXPECT_TRUE(tokenMatrix()->isEnabled());
    EXPECT_EQ(tokenMatrix()->selectedCell(), tokenCell());
    EXPECT_EQ(tokenCell()->stringValue(), startingTree);
    EXPECT_TRUE(tokenCell()->canDragOut());
    // The page is looked for by name and not by pointer, as the fixture created its own instance
    // instead of taking one from the manager's list.
    bool listed = false;
    for (const auto& shown :
         QVMergeTokenManager::sharedMergeTokenManager()->validMergeTokenSourcesForDocument(document.get()))
        listed = listed || shown->mergeTokenSourceName() == "Expression Tokens";
    EXPECT_TRUE(listed);
}

TEST_F(ExpressionTokenPage, TheBuilderShowsTheWholeTreeInThreeColumnsAndItsWellsHandOutFreshNodesInOrder) {
    ASSERT_TRUE(source);
    std::vector<std::string> identifiers, rows;
    for (const auto& c : outline()->tableColumns()) identifiers.push_back(c->identifier()->description());
    EXPECT_EQ(identifiers, (std::vector<std::string>{"type", "summary", "options"}));
    // Rows come out parent first, then children: the division, its sum, the sum's x and y, and
    // last the divisor 100. The test expands nothing itself, so five rows also show that the page
    // opens the whole tree.
    for (int row = 0; row < outline()->numberOfRows(); ++row)
        rows.push_back(ask("outlineView:objectValueForTableColumn:byItem:",
                           {outline(), column("summary"), outline()->itemAtRow(row)})
                           ->description());
    EXPECT_EQ(rows, (std::vector<std::string>{startingTree, "x + y", "x", "y", "100"}));

    // Pairs each well's key in the page with the exact class of node it must show and hand out;
    // the comparison below is by class identity, so a subclass would not pass.
    const std::pair<const char*, Class*> wells[] = {
        {"constantDragWell", KLTConstantValueExpression::classObject()},
        {"keyPathDragWell", KLTKeyPathValueExpression::classObject()},
        {"binaryMathsDragWell", KLTBinaryOperationExpression::classObject()},
        {"unaryMathsDragWell", KLTUnaryOperationExpression::classObject()},
        {"arrayMathsDragWell", KLTArrayOperationExpression::classObject()},
        {"dateDragWell", KLTDateOperationExpression::classObject()},
        {"stringDragWell", KLTStringConcatenationExpression::classObject()},
        {"namedConstantDragWell", KLTNamedConstantExpression::classObject()},
    };
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName("ExpressionTokenPageTests");
    for (const auto& [key, cls] : wells) {
        SCOPED_TRACE(key);
        auto* well = outlet<KLTExpressionDragWell>(key);
        ASSERT_NE(well, nullptr);
        ASSERT_TRUE(well->expressionCell() && well->expressionCell()->expression());
        EXPECT_EQ(well->expressionCell()->expression()->isa(), cls) << "the well's picture";
        // Declared anew for each well, so a node left by the previous well cannot be read back as
        // if this one had written it.
        pasteboard->declareTypes(stringsOf(KLTExpressionPasteboardTypes()), nullptr);
        EXPECT_TRUE(fromObject<bool>(ask("dragWell:setDataForTypes:", {well, pasteboard}).get()));
        // Read back from the pasteboard rather than taken from the well, which checks that the
        // page wrote a form the drop side can decode.
        Ref<KLTExpression> dragged = KLTExpressionFromPasteboard(pasteboard);
        ASSERT_TRUE(dragged);
        EXPECT_EQ(dragged->isa(), cls);
        EXPECT_NE(dragged.get(), well->expressionCell()->expression()) << "a fresh node each drag";
        // The boxed flag tells whether the drag stays within the program: true must yield a copy,
        // false no operation.
        EXPECT_EQ(fromObject<unsigned>(ask("dragWell:draggingSourceOperationMaskForLocal:", {well, toObject(true).get()}).get()),
                  unsigned(DragOperationCopy));
        EXPECT_EQ(fromObject<unsigned>(ask("dragWell:draggingSourceOperationMaskForLocal:", {well, toObject(false).get()}).get()),
                  unsigned(DragOperationNone))
            << "nodes stay inside the program";
    }
    // A well that is none of the page's outlets has no kind of node to supply, so the page must
    // answer false instead of writing something.
    Ref<KLTExpressionDragWell> stranger = make<KLTExpressionDragWell>(Rect{});
    EXPECT_FALSE(fromObject<bool>(ask("dragWell:setDataForTypes:", {stranger.get(), pasteboard}).get()));
}

TEST_F(ExpressionTokenPage, ChoosingAnOperationOrEditingALeafRenamesTheTokenAtOnce) {
    ASSERT_TRUE(source);
    // Another operation from the root token's menu.
    Ref<Menu> menu = KLTExpressionOperationMenu(root());
    // Picks the first entry that is neither a separator nor checked. The current operation is the
    // one carrying a check mark, so state 0 guarantees that choosing the entry really changes the
    // tree.
    MenuItem* other = nullptr;
    for (long i = 0; i < menu->numberOfItems() && !other; ++i)
        if (MenuItem* item = menu->itemAtIndex(i); !item->isSeparatorItem() && item->state() == 0) other = item;
    ASSERT_NE(other, nullptr);
    KLTExpressionSetOperator(root(), other);
    EXPECT_NE(root()->rootExpressionDescription(), startingTree);
    // The test neither reverts nor reloads here; the well's text has to follow from the operator
    // change itself.
    EXPECT_EQ(tokenCell()->stringValue(), root()->rootExpressionDescription());

    // A leaf's text edited in place.
    editSummary(node("x"), "price");
    // Only the inner sum is searched for, because the root's operation was replaced by whichever
    // entry came first in the menu and its text is not fixed.
    EXPECT_NE(root()->rootExpressionDescription().find("price + y"), std::string::npos);
    EXPECT_EQ(tokenCell()->stringValue(), root()->rootExpressionDescription());
    // The cell's text and the token it carries are separate things. A drag hands out the
    // represented object, so its name must have followed the edit as well.
    EXPECT_EQ(dynamicCast<ZNRMergeToken>(tokenCell()->representedObject())->displayName(),
              root()->rootExpressionDescription());

    // Only leaves with an editing cell are edited, and only in the text column.
    EXPECT_TRUE(fromObject<bool>(ask("outlineView:shouldEditTableColumn:item:", {outline(), column("summary"), node("y")}).get()));
    EXPECT_FALSE(fromObject<bool>(ask("outlineView:shouldEditTableColumn:item:", {outline(), column("type"), node("y")}).get()));
    // The root is an operation with terms and has no text of its own to type over, so even the
    // summary column refuses it.
    EXPECT_FALSE(fromObject<bool>(ask("outlineView:shouldEditTableColumn:item:", {outline(), column("summary"), root()}).get()));
}

TEST_F(ExpressionTokenPage, ATokenAlreadyPlacedKeepsItsCalculationWhenTheBuilderChangesLater) {
    ASSERT_TRUE(source);
    // Taken before the edits, as if it had been dragged into a document already.
    Ref<ZNRMergeToken> placed(source->mergeToken());
    ASSERT_TRUE(placed);
    // Both edits change the builder's tree in place, from (x + y) / 100 to (x + z) / 10. A token
    // that shared the tree instead of having its own would change with it.
    editSummary(node("y"), "z");
    editSummary(node("100"), "10");
    EXPECT_EQ(placed->displayName(), startingTree);
    // The record has keys for both trees: the placed token gives (100 + 50) / 100 = 1.5, the new
    // one (100 + 0) / 10 = 10. The results differ, so a mix-up of the two would show.
    auto values = expressionPageRecord({{"x", "100"}, {"y", "50"}, {"z", "0"}});
    EXPECT_EQ(expressionPagePrinted(placed.get(), values.get()), "1.5");
    EXPECT_EQ(expressionPagePrinted(source->mergeToken(), values.get()), "10") << "the new token has the new tree";
}

TEST_F(ExpressionTokenPage, TheOutlineRefusesWhatItCannotShowOrCarry) {
    ASSERT_TRUE(source);
    try {
        // A null item stands for the outline's invisible root, which has exactly one child, the
        // root expression at index 0; index 1 must raise rather than answer null.
        ask("outlineView:child:ofItem:", {outline(), toObject(1).get(), nullptr});
        ADD_FAILURE() << "a second root child was answered";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInternalInconsistencyException);
        EXPECT_EQ(e.reason(), "outlineView:child:ofItem: - index 1 not 0 for root node");
    }
    EXPECT_EQ(ask("outlineView:objectValueForTableColumn:byItem:", {outline(), column("summary"), nullptr})->description(),
              "(nil)");
    Ref<TableColumn> stray = TableColumn::withIdentifier(String::with("stray").get());
    EXPECT_EQ(ask("outlineView:objectValueForTableColumn:byItem:", {outline(), stray.get(), root()})->description(), "???");

    // One item is written as its expression; several are refused.
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName("ExpressionTokenPageTests");
    Ref<Array> one = Array::with(std::vector<Ref<Object>>{Ref<Object>(node("x + y"))});
    // The pasteboard carries one expression at a time, so a selection of two nodes has to be
    // refused as a whole, not cut down to its first item.
    Ref<Array> two = Array::with(std::vector<Ref<Object>>{Ref<Object>(node("x")), Ref<Object>(node("y"))});
    EXPECT_TRUE(fromObject<bool>(ask("outlineView:writeItems:toPasteboard:", {outline(), one.get(), pasteboard}).get()));
    Ref<KLTExpression> written = KLTExpressionFromPasteboard(pasteboard);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->rootExpressionDescription(), "x + y");
    EXPECT_FALSE(fromObject<bool>(ask("outlineView:writeItems:toPasteboard:", {outline(), two.get(), pasteboard}).get()));
}

TEST_F(ExpressionTokenPage, OtherPagesTokensBecomeLeavesButExpressionTokensAreRefused) {
    ASSERT_TRUE(source);
    // An expression token would nest a calculation: refused.
    Ref<ZNRMergeToken> expressionToken(source->mergeToken());
    // The token really comes from this page, so this is the case of dragging the well's own token
    // back into the tree.
    EXPECT_EQ(drop(pasteboardWithToken(expressionToken.get()), node("y")), (std::pair<unsigned, bool>{DragOperationNone, false}));
    // Nor is it taken by a drop that was never offered to validation.
    Ref<ExpressionPageDrag> unasked = make<ExpressionPageDrag>(pasteboardWithToken(expressionToken.get()), nullptr);
    // The page must repeat its check in acceptDrop. The drop() helper cannot show this, since it
    // stops after a refused validation.
    Ref<Object> onLeaf = toObject(-1);
    EXPECT_FALSE(fromObject<bool>(
        ask("outlineView:acceptDrop:item:childIndex:", {outline(), unasked.get(), node("y"), onLeaf.get()}).get()));
    EXPECT_EQ(root()->rootExpressionDescription(), startingTree);

    // A document token dropped on a leaf takes its place.
    Ref<ZNRMergeToken> pageNumber = ZNRDocumentMergeToken::pageSetNumberMergeToken();
    EXPECT_EQ(drop(pasteboardWithToken(pageNumber.get()), node("y")), (std::pair<unsigned, bool>{DragOperationCopy, true}));
    auto* sum = root()->termAtIndex(0);
    // Still two terms: the dropped token replaced y at index 1 and was not added beside it.
    ASSERT_TRUE(sum && sum->numberOfTerms() == 2);
    KLTExpression* leaf = sum->termAtIndex(1);
    EXPECT_EQ(leaf->isa()->name(), "ZNRMergeTokenExpression");
    // The leaf's class is known here only by name, so its token is fetched by selector. The raw
    // pointer stays good because the leaf goes on holding the token.
    auto* held = dynamicCast<ZNRMergeToken>(leaf->performSelector(SEL("mergeToken")).get());
    ASSERT_NE(held, nullptr);
    // Compared by equality and not by address, as the token travelled over the pasteboard and may
    // have come back as another object.
    EXPECT_TRUE(held->isEqual(pageNumber.get()));
    EXPECT_EQ(tokenCell()->stringValue(), root()->rootExpressionDescription()) << "the reload renamed the token";

    // An expression dropped between the terms of a full node is refused; on a leaf it replaces it.
    Ref<KLTExpression> five = KLTExpression::expressionForConstantValue(DecimalNumber::decimalNumberWithString("5").get());
    // A binary sum has room for two terms and already has them, so index 1 finds no free place.
    // Only the validation answer is looked at, since acceptance is not asked for after a refusal.
    EXPECT_EQ(drop(pasteboardWithExpression(five.get()), sum, 1).first, unsigned(DragOperationNone));
    EXPECT_EQ(drop(pasteboardWithExpression(five.get()), node("x")), (std::pair<unsigned, bool>{DragOperationCopy, true}));
    // Index 0 of the root is the sum and index 0 of the sum is where x stood, so this path shows
    // that the 5 landed in the right place.
    EXPECT_EQ(root()->termAtIndex(0)->termAtIndex(0)->rootExpressionDescription(), "5");
}

TEST_F(ExpressionTokenPage, ALockedDocumentShowsAnEmptyDisabledWell) {
    ASSERT_TRUE(source);
    document->setLocked(true);
    // Locking alone is not expected to change the page; the revert makes it look at the document
    // again.
    source->revert(nullptr);
    EXPECT_FALSE(tokenMatrix()->isEnabled());
    EXPECT_EQ(tokenMatrix()->selectedCell(), nullptr);
    EXPECT_EQ(tokenCell()->stringValue(), "");
    EXPECT_EQ(tokenCell()->representedObject(), nullptr);
    EXPECT_FALSE(tokenCell()->canDragOut());

    // Unlocking and reverting must bring the well back with the same name, as the tree was not
    // edited while the document was locked.
    document->setLocked(false);
    source->revert(nullptr);
    EXPECT_TRUE(tokenMatrix()->isEnabled());
    EXPECT_EQ(tokenCell()->stringValue(), startingTree);
}

TEST_F(ExpressionTokenPage, AMergePrintsTheExpressionsValueForEachRecord) {
    ASSERT_TRUE(source);
    // amount × 2 over the report sample's kind of record.
    Ref<KLTExpression> doubled = make<KLTBinaryOperationExpression>(
        KLTExpression::expressionForKeyPath("amount").get(), KLTSharedOperation<KLTBinaryMultiplyOperation>(),
        KLTExpression::expressionForConstantValue(DecimalNumber::decimalNumberWithString("2").get()).get());
    // Sets the tree by key, past the builder's own editing, so the outline has to be reloaded
    // before the page shows it and names its token after it.
    source->setValueForKey(doubled.get(), "rootExpression");
    outline()->reloadData();
    Ref<ZNRMergeToken> token(source->mergeToken());
    ASSERT_TRUE(token);
    // The results print in their shortest form: 45.5 × 2 is "91" without a trailing ".0", and zero
    // prints as "0" and not as an empty text, which is kept for the missing key below.
    const std::pair<const char*, const char*> cases[] = {{"120", "240"}, {"45.5", "91"}, {"0", "0"}};
    for (const auto& [amount, printed] : cases)
        EXPECT_EQ(expressionPagePrinted(token.get(), expressionPageRecord({{"amount", amount}}).get()), printed) << amount;
    EXPECT_EQ(expressionPagePrinted(token.get(), expressionPageRecord({{"other", "1"}}).get()), "")
        << "a record without the key prints nothing rather than stopping the merge";
}

// Without the engine's plug-in the page has no token to give. Run in a
// process of its own, where the plug-in was never loaded.
TEST(ExpressionTokenPageWithoutEngine, ShowsADisabledWellAndNoToken) {
    // The threadsafe style starts the test program again and runs only this test in it. A plain
    // fork would inherit every plug-in that earlier tests had loaded, and the engine's class would
    // be present.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations that fail in the child process are not reported to the parent, so the whole
    // outcome is folded into the exit code: 0 only if the class is absent and the page is empty.
    // _Exit ends the child at once, without running destructors or exit handlers.
    EXPECT_EXIT(
        {
            struct Page : ExpressionTokenPage {
                // The fixture is set up by hand inside the child, with the engine left out; it is
                // abstract as a googletest class, hence the empty TestBody.
                Page() : ExpressionTokenPage(false) {}
                void TestBody() override {}
            } page;
            bool absent = ns::Class::named("ZNRExpressionMergeToken") == nullptr;
            bool empty = page.source && !page.source->mergeToken() && !page.tokenMatrix()->isEnabled() &&
                         page.tokenCell()->stringValue().empty() && !page.tokenCell()->representedObject();
            std::_Exit(absent && empty ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
