// Text with tokens copied and pasted through the pasteboard: tokens stay
// whole, single tokens paste as their template text, damaged data is read
// under the next type the pasteboard holds.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "QVKBasicApplication/AttributedString+KLTPasteboard.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/TextStorage.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Data.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

// A view that may refuse to let tokens go.
class GuardedView : public ZNRMergeTokenTextView {
    NS_OBJECT(GuardedView, ZNRMergeTokenTextView)
    static void describeClass(ClassBuilder<GuardedView>&) {}

public:
    // Answers from the flag alone and ignores the tokens handed in, so a test can have the same
    // paste refused and then allowed on one view.
    bool doDeletionWarningIfNecessaryForTokens(const std::vector<Ref<ZNRMergeToken>>&) override { return !refuse; }
    bool refuse = false;

protected:
    GuardedView() : ZNRMergeTokenTextView(Rect{{0, 0}, {300, 100}}) {}
};
NS_DEFINE_CLASS(GuardedView)

// "Hi <<Name>>!" with the token over characters 3 to 10.
Ref<GuardedView> viewWith(const std::string& before = "Hi ", const std::string& after = "!") {
    // With the defaults the text is 12 characters long: "Hi " at 0 to 2, the token at 3 to 10, "!"
    // at 11. With an empty `before` the token starts at 0 and ends before 8. The tests below count
    // their ranges from these positions.
    auto view = make<GuardedView>();
    view->standardConfiguration();
    auto text = MutableAttributedString::with(before);
    auto attributes = make<MutableDictionary>();
    // Only the token's characters get a colour. A paste that brings the token but drops the other
    // attributes of its text can then be noticed.
    attributes->setObjectForKey(Color::redColor().get(), NSForegroundColorAttributeName);
    ZNRMergeToken::mergeToken("Person", "name", ZNRValueClassNameString)->addAttributesForMergeToken(attributes.get());
    text->appendAttributedString(AttributedString::with("<<Name>>", attributes.get()).get());
    text->appendAttributedString(AttributedString::with(after).get());
    // The text goes straight into the storage and not through insertText, so building the view
    // does not depend on the selection or the typing attributes.
    view->textStorage()->setAttributedString(text.get());
    return view;
}

ZNRMergeToken* tokenAt(ZNRMergeTokenTextView* view, std::size_t index) {
    // Hands back the token object itself, so tests can compare pointers to learn whether two
    // characters belong to one token, and use isEqual to learn whether two tokens mean the same.
    return dynamicCast<ZNRMergeToken>(view->textStorage()->attributeAtIndex(KLTMergeTokenAttributeName, index));
}

// A unique name gives each call a pasteboard of its own, so no test reads what another one wrote.
Pasteboard* freshPasteboard() { return Pasteboard::pasteboardWithUniqueName(); }

} // namespace

TEST(MergeTokenTextViewPasteboard, TypesComeInTheirOrder) {
    auto view = viewWith();
    auto readable = view->readablePasteboardTypes();
    // Must stop the test when it fails, because the lines below index into the list. Only the
    // first two types and the last are fixed; what stands between them is left open.
    ASSERT_GE(readable.size(), 3u);
    EXPECT_EQ(readable[0], KLTAttributedStringBinaryEncodingPasteboardType);
    EXPECT_EQ(readable[1], QuiveraEngineMergeTokenPasteboardType);
    EXPECT_EQ(readable.back(), NSStringPboardType);

    view->setSelectedRange({0, 0});
    EXPECT_TRUE(view->writablePasteboardTypes().empty());
    // Characters 0 to 4 reach into the token, so the selection grows to "Hi <<Name>>". It holds
    // plain text beside the token, and the token type is therefore not offered.
    view->setSelectedRange({0, 5});
    EXPECT_EQ(view->writablePasteboardTypes(),
              (std::vector<std::string>{KLTAttributedStringBinaryEncodingPasteboardType, NSStringPboardType}));
    // A selection that is one token, whole and alone, also goes as the token.
    view->setSelectedRange({5, 1});
    EXPECT_EQ(view->writablePasteboardTypes(),
              (std::vector<std::string>{KLTAttributedStringBinaryEncodingPasteboardType,
                                        QuiveraEngineMergeTokenPasteboardType, NSStringPboardType}));
}

TEST(MergeTokenTextViewPasteboard, CopiedTextPastesWithItsTokensWhole) {
    auto source = viewWith();
    source->setSelectedRange({1, 4}); // widened to "i <<Name>>"
    Pasteboard* pasteboard = freshPasteboard();
    ASSERT_TRUE(source->writeSelectionToPasteboard(pasteboard, source->writablePasteboardTypes()));
    EXPECT_EQ(pasteboard->stringForType(NSStringPboardType)->string(), "i <<Name>>");

    // The target reads "<<Name>> & ", which is 8 + 3 = 11 characters, so the insertion point at 11
    // is its end. The ten pasted characters fill 11 to 20, with the token from 13, and leave the
    // caret at 21.
    auto target = viewWith("", " & ");
    target->setSelectedRange({11, 0});
    ASSERT_TRUE(target->readSelectionFromPasteboardOfAnyType(pasteboard));
    EXPECT_EQ(target->string(), "<<Name>> & i <<Name>>");
    EXPECT_EQ(target->selectedRange().location, 21u);
    ZNRMergeToken* pasted = tokenAt(target.get(), 13);
    ASSERT_NE(pasted, nullptr);
    // Equal in meaning to the source's token, although it has travelled through the pasteboard as
    // data.
    EXPECT_TRUE(pasted->isEqual(tokenAt(source.get(), 3)));
    // One and the same object must lie under the eight characters. Equal but separate objects
    // would make the template fall apart into several tokens.
    for (std::size_t i = 13; i < 21; ++i) EXPECT_EQ(tokenAt(target.get(), i), pasted) << i;
    EXPECT_NE(pasted, tokenAt(target.get(), 0)) << "the pasted token is a unit of its own";
    // Character 15 lies inside the pasted template. Widening it to 13 with length 8 shows that the
    // view treats the pasted token as a unit, not only that the attribute is there.
    EXPECT_EQ(target->rangeIncludingTokensForRange({15, 1}).location, 13u);
    EXPECT_EQ(target->rangeIncludingTokensForRange({15, 1}).length, 8u);
    EXPECT_NE(target->textStorage()->attributeAtIndex(NSForegroundColorAttributeName, 14), nullptr);

}

TEST(MergeTokenTextViewPasteboard, ATokenAlonePastesAsItsTemplateText) {
    Pasteboard* pasteboard = freshPasteboard();
    auto token = ZNRMergeToken::mergeToken("Person", "city", ZNRValueClassNameString);
    // "<<City>>" has 8 characters, so a default length of 10 pads the template with two spaces.
    // They are the two spaces at the end of the expected string.
    token->setDefaultLength(10);
    // The token is written by itself and not as part of a text, so no attributed string comes with
    // it and the view has to build the text from the token.
    ASSERT_TRUE(token->writeToPasteboard(pasteboard));
    auto view = viewWith("", "");
    auto typing = make<MutableDictionary>();
    typing->setObjectForKey(Color::blueColor().get(), NSForegroundColorAttributeName);
    view->setTypingAttributes(typing.get());
    view->setSelectedRange({8, 0});
    ASSERT_TRUE(view->readSelectionFromPasteboardOfAnyType(pasteboard));
    EXPECT_EQ(view->string(), "<<Name>><<City>>  ");
    EXPECT_TRUE(tokenAt(view.get(), 8)->isEqual(token.get()));
    // Character 17 is the second padding space. It must carry the same token object as the first
    // "<", or the padding would be left behind as plain text when the token is deleted.
    EXPECT_EQ(tokenAt(view.get(), 17), tokenAt(view.get(), 8));
    EXPECT_NE(view->textStorage()->attributeAtIndex(NSForegroundColorAttributeName, 9), nullptr);
}

TEST(MergeTokenTextViewPasteboard, DamagedDataIsReadUnderTheNextTypeOrNotAtAll) {
    // Two kinds of damage: `garbage` cannot be unarchived at all, while `notAString` is a sound
    // archive whose root object is a String where an attributed string is expected.
    auto garbage = Data::with(std::string_view("\x01\x02 not an archive"));
    auto notAString = KeyedArchiver::archivedDataWithRootObject(String::with("a string, archived").get());
    // `plain` is the text offered under the string type, or null to leave that type off the
    // pasteboard. `read` is the expected return value and `result` the view's text afterwards,
    // which stays as it was when nothing could be read.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Ref<Data>>> data;
        const char* plain;
        bool read;
        const char* result;
    } cases[] = {
        {"damaged attributed string, plain text beside", {{KLTAttributedStringBinaryEncodingPasteboardType, garbage}},
         "plain", true, "Hi <<Name>>!plain"},
        {"an archive of something else", {{KLTAttributedStringBinaryEncodingPasteboardType, notAString}}, "plain",
         true, "Hi <<Name>>!plain"},
        {"damaged token, then damaged text",
         {{QuiveraEngineMergeTokenPasteboardType, garbage}, {KLTAttributedStringBinaryEncodingPasteboardType, garbage}},
         nullptr, false, "Hi <<Name>>!"},
    };
    for (const auto& c : cases) {
        Pasteboard* pasteboard = freshPasteboard();
        std::vector<std::string> types;
        for (const auto& [type, bytes] : c.data) types.push_back(type);
        if (c.plain) types.emplace_back(NSStringPboardType);
        // The types are declared before any data is set, as AppKit's pasteboard wants it, with the
        // damaged ones ahead of the plain string.
        pasteboard->declareTypes(types, nullptr);
        for (const auto& [type, bytes] : c.data) pasteboard->setData(bytes.get(), type);
        if (c.plain) pasteboard->setString(c.plain, NSStringPboardType);
        auto view = viewWith();
        // 12 is the end of "Hi <<Name>>!", so text that is read lands after the "!" and no token
        // is replaced. The deletion warning plays no part in the result.
        view->setSelectedRange({12, 0});
        EXPECT_EQ(view->readSelectionFromPasteboardOfAnyType(pasteboard), c.read) << c.name;
        EXPECT_EQ(view->string(), c.result) << c.name;
    }
}

TEST(MergeTokenTextViewPasteboard, PastingOverTokensAsksFirst) {
    Pasteboard* pasteboard = freshPasteboard();
    auto source = viewWith();
    // Copies "Hi" alone, without a token, so the question asked below can only concern the token
    // being replaced.
    source->setSelectedRange({0, 2});
    ASSERT_TRUE(source->writeSelectionToPasteboard(pasteboard, source->writablePasteboardTypes()));
    auto view = viewWith();
    // One character inside the token is enough: the selection grows to the whole of 3 to 10, and
    // the paste would replace the token.
    view->setSelectedRange({4, 1});
    view->refuse = true;
    // A refusal makes the read report false and leaves text and selection alone. The second read
    // below relies on that, since it does not select again.
    EXPECT_FALSE(view->readSelectionFromPasteboardOfAnyType(pasteboard));
    EXPECT_EQ(view->string(), "Hi <<Name>>!");
    view->refuse = false;
    EXPECT_TRUE(view->readSelectionFromPasteboardOfAnyType(pasteboard));
    // "Hi " stays, the token's eight characters give way to the pasted "Hi", and "!" follows.
    EXPECT_EQ(view->string(), "Hi Hi!");
}
