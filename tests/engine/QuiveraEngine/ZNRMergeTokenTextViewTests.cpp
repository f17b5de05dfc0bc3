// Tokens stay whole while text around them is selected, typed over and deleted.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/TextStorage+ZNRMergeTokens.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextEditView.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"

#include "appkit/MutableAttributedString.h"
#include "appkit/TextStorage.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

namespace {

// A view whose deletion warning says no while `refuse` is set, counting what it was asked.
class WarningView : public ZNRMergeTokenTextView {
    NS_OBJECT(WarningView, ZNRMergeTokenTextView)
    static void describeClass(ns::ClassBuilder<WarningView>&) {}

public:
    // Notes how many tokens each question was about before answering, so refused questions are
    // recorded too. An empty `asked` means the view never asked.
    bool doDeletionWarningIfNecessaryForTokens(const std::vector<ns::Ref<ZNRMergeToken>>& tokens) override {
        asked.push_back(tokens.size());
        return !refuse;
    }
    bool refuse = false;
    std::vector<std::size_t> asked;

protected:
    WarningView() : ZNRMergeTokenTextView(ns::Rect{{0, 0}, {300, 100}}) {}
};
NS_DEFINE_CLASS(WarningView)

// "Hi <<Name>>##!": a token written as its template text, then two equal
// tokens of one character each (#: U+FFFC) side by side.
const char* const replacement = "\xEF\xBF\xBC";
// The text has 14 characters: "Hi " at 0 to 2, the template at 3 to 10, the single tokens at 11
// and 12, "!" at 13. Ranges count characters, so U+FFFC takes one place although it is three bytes
// in UTF-8.
ns::Ref<WarningView> viewWithTokens() {
    auto view = ns::make<WarningView>();
    view->standardConfiguration();
    auto text = ns::MutableAttributedString::with("Hi ");
    auto token = ZNRMergeToken::mergeToken("Person", "name", ZNRValueClassNameString);
    auto attributes = ns::make<ns::MutableDictionary>();
    token->addAttributesForMergeToken(attributes.get());
    text->appendAttributedString(ns::AttributedString::with(token->formattedTemplateString(), attributes.get()).get());
    for (int i = 0; i < 2; ++i) {
        // A new object on each pass: the neighbours are equal but not identical. Code that merged
        // neighbouring tokens by equality would wrongly treat the two as one.
        auto single = ZNRMergeToken::mergeToken("Person", "name", ZNRValueClassNameString);
        text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(single.get()).get());
    }
    text->appendAttributedString(ns::AttributedString::with("!").get());
    view->textStorage()->setAttributedString(text.get());
    return view;
}

TEST(MergeTokenTextView, SelectionsNeverEndInsideAToken) {
    auto view = viewWithTokens();
    struct Case {
        ns::Range asked;
        ns::Range selected;
    } cases[] = {{{5, 2}, {3, 8}},  {{1, 3}, {1, 10}}, {{10, 2}, {3, 9}},
                 {{5, 0}, {11, 0}}, {{3, 0}, {3, 0}},  {{12, 0}, {12, 0}}};
    // A range grows at both ends: {10, 2} starts in the template and takes in the first single
    // token, so it becomes 3 to 11, {3, 9}. A caret inside the template, {5, 0}, moves to its end
    // at 11. Carets at an edge stay, also at 12 between the two equal tokens.
    for (auto& c : cases) {
        view->setSelectedRange(c.asked);
        EXPECT_EQ(view->selectedRange().location, c.selected.location) << c.asked.location << "+" << c.asked.length;
        EXPECT_EQ(view->selectedRange().length, c.selected.length) << c.asked.location << "+" << c.asked.length;
    }
}

TEST(MergeTokenTextView, DeletingTakesATokenWholeAfterTheWarningAgrees) {
    auto view = viewWithTokens();
    std::string tokens = std::string(replacement) + replacement;
    // 14 is the end of the text, so the first backward delete meets only the "!".
    view->setSelectedRange({14, 0});
    view->doCommandBySelector(ns::SEL("deleteBackward:"));
    EXPECT_EQ(view->string(), "Hi <<Name>>" + tokens) << "plain text deletes without asking";
    EXPECT_TRUE(view->asked.empty());

    view->refuse = true;
    // The character before the caret is now the second single token. The view asks about one
    // token, is refused and must leave the text as it was.
    view->doCommandBySelector(ns::SEL("deleteBackward:"));
    EXPECT_EQ(view->string(), "Hi <<Name>>" + tokens);
    EXPECT_EQ(view->asked, std::vector<std::size_t>{1});

    view->refuse = false;
    view->doCommandBySelector(ns::SEL("deleteBackward:"));
    EXPECT_EQ(view->string(), "Hi <<Name>>" + std::string(replacement)) << "one of two equal tokens goes";
    view->doCommandBySelector(ns::SEL("deleteBackward:"));
    EXPECT_EQ(view->string(), "Hi <<Name>>");
    // The caret stands between "i" and the space, so the forward delete takes the space. That is
    // plain text, and it adds nothing to `asked`.
    view->setSelectedRange({2, 0});
    view->doCommandBySelector(ns::SEL("deleteForward:"));
    EXPECT_EQ(view->string(), "Hi<<Name>>");

    // Typing over a selection that holds the token asks too.
    view->setSelectedRange({1, 3});
    view->insertText(ns::String::with("ello").get());
    EXPECT_EQ(view->string(), "Hello");
    // Four questions about one token each: the refused delete, the two single tokens and the
    // typing. Deleting "!" and the space asked nothing.
    EXPECT_EQ(view->asked, (std::vector<std::size_t>{1, 1, 1, 1}));
}

TEST(MergeTokenTextView, TheEditViewEndsEditingOnReturn) {
    auto view = ZNRMergeTokenTextEditView::withFrame({{0, 0}, {100, 20}});
    // In AppKit a text view that is a field editor ends editing on Return where another would
    // insert a line break. The test reads this flag and sends no key.
    EXPECT_TRUE(view->isFieldEditor());
    EXPECT_TRUE(view->isRichText());
    EXPECT_TRUE(view->respondsToSelector(ns::SEL("_doDeletionWarningIfNecessaryForTokens:")));
}

} // namespace

namespace {

TEST(MergeTokenTextView, StorageGathersEachTokenOnceWithTheDefaultForPlainRuns) {
    auto view = viewWithTokens();
    auto gathered = ns::make<ns::MutableArray>();
    auto none = ns::String::with("none");
    // Walks the whole text. "Hi " and "!" both lack the attribute, yet the default is entered
    // once, and it comes first because the text starts with a plain run.
    ZNRTextStorageGatherAttribute(view->textStorage(), ns::String::with(KLTMergeTokenAttributeName).get(),
                                  gathered.get(), {0, 14}, none.get());
    // The three tokens are equal, so one entry; the plain runs give the default once.
    ASSERT_EQ(gathered->count(), 2u);
    EXPECT_EQ(gathered->objectAtIndex(0), none.get());
    EXPECT_TRUE(ns::isa<ZNRMergeToken>(gathered->objectAtIndex(1)));

    auto onlyTokens = ns::make<ns::MutableArray>();
    // The range reaches far past the 14 characters and starts inside the template; both are
    // accepted. With a null default the plain "!" adds no entry, which leaves the one token.
    ZNRTextStorageGatherAttribute(view->textStorage(), ns::String::with(KLTMergeTokenAttributeName).get(),
                                  onlyTokens.get(), {5, 100}, nullptr);
    EXPECT_EQ(onlyTokens->count(), 1u);
}

} // namespace
