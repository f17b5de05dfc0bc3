// A token prints one value however its text holds it: as the engine's one
// object-replacement character, or as the template text that typing,
// inserting from the tokens palette and pasting leave (and that documents
// saved that way keep). Numbers print without binary noise.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRDocumentPrinting.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"

#include "appkit/MutableAttributedString.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include "support/PdfTools.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Makes a new token on each call, because a case may change its token, as the one that sets the
// default length does. The last argument supplies the name between the brackets of "<<Greeting>>".
ns::Ref<ZNRMergeToken> greetingToken() {
    return ZNRMergeToken::mergeToken("Person", "greeting", ZNRValueClassNameString, "Greeting");
}

ns::Ref<ns::Object> greetingRecord() {
    auto record = ns::make<ns::MutableDictionary>();
    // The key has to match the one the token was made with, or binding would find no value for it.
    record->setObjectForKey(ns::String::with("Hello"), "greeting");
    return record;
}

// `text` carrying `token` over all of it, with `attributes` besides.
ns::Ref<ns::AttributedString> carrying(const std::string& text, ZNRMergeToken* token,
                                       const char* style = nullptr) {
    auto attributes = ns::make<ns::MutableDictionary>();
    attributes->setObjectForKey(token, KLTMergeTokenAttributeName);
    // The "style" entry is no real text attribute. It only makes two neighbouring pieces differ,
    // so that the text under one token is split into two attribute runs.
    if (style) attributes->setObjectForKey(ns::String::with(style), "style");
    return ns::AttributedString::with(text, attributes.get());
}

std::string bound(const ns::AttributedString* text) {
    // Only the characters of the bound text are handed back. What happens to its attributes is not
    // compared here.
    return ZNRMergePageSet::pageSet(nullptr, 0, greetingRecord().get())->attributedStringByBindingTokens(text)->string();
}

TEST(MergeTokenValuesOnce, EachTokenPrintsOneValueWhateverItsTextHolds) {
    const std::string mark = "\xEF\xBF\xBC";
    // `text` is a function and not a finished string, because the loop makes a new token for each
    // case and the text has to carry that very token.
    struct Case {
        const char* name;
        std::function<ns::Ref<ns::AttributedString>(ZNRMergeToken*)> text;
        const char* printed;
    } cases[] = {
        {"one attachment character", [&](ZNRMergeToken* t) { return ZNRMergeToken::attributedStringWithMergeToken(t); },
         "Dear Hello!"},
        {"two equal attachment characters side by side",
         [&](ZNRMergeToken* t) { return carrying(mark + mark, t); }, "Dear HelloHello!"},
        {"the template", [&](ZNRMergeToken* t) { return carrying("<<Greeting>>", t); }, "Dear Hello!"},
        {"the template padded to the default length",
         [&](ZNRMergeToken* t) {
             // "<<Greeting>>" has 12 characters, so 16 adds four spaces. They belong to the token
             // and must go with it: "Dear Hello!" has no gap before the "!".
             t->setDefaultLength(16);
             return carrying(t->formattedTemplateString(), t);
         },
         "Dear Hello!"},
        {"two templates put side by side",
         [&](ZNRMergeToken* t) { return carrying("<<Greeting>><<Greeting>>", t); }, "Dear HelloHello!"},
        {"a template with a style changed over part of it",
         [&](ZNRMergeToken* t) {
             // One token object lies under both halves, but the extra attribute on the second cuts
             // the text into two runs. Binding run by run would print "HelloHello".
             auto text = ns::MutableAttributedString::with("");
             text->appendAttributedString(carrying("<<Gree", t).get());
             text->appendAttributedString(carrying("ting>>", t, "bold").get());
             return ns::Ref<ns::AttributedString>(text.get());
         },
         "Dear Hello!"},
        {"a template the token no longer spells (renamed since)",
         [&](ZNRMergeToken* t) { return carrying("<<Salutation>>", t); }, "Dear Hello!"},
        {"a template then an attachment character",
         [&](ZNRMergeToken* t) { return carrying("<<Greeting>>" + mark, t); }, "Dear HelloHello!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto token = greetingToken();
        // Plain text on both sides shows that binding replaces exactly the token's characters and
        // takes nothing from its neighbours.
        auto text = ns::MutableAttributedString::with("Dear ");
        text->appendAttributedString(c.text(token.get()).get());
        text->appendAttributedString(ns::AttributedString::with("!").get());
        EXPECT_EQ(bound(text.get()), c.printed);
        // As a document saved with it reads it back.
        auto data = ns::KeyedArchiver::archivedDataWithRootObject(text.get());
        // The tokens read back are new objects, so the value count must follow from the text and
        // the tokens' contents and not from the pointers compared before saving.
        auto back = ns::dynamicCast<ns::AttributedString>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
        ASSERT_TRUE(back);
        EXPECT_EQ(bound(back.get()), c.printed) << "after saving and reading back";
    }
}

// A letter saved with tokens put in from the tokens palette, each as its
// whole template under the token: "Pages: <<Document Page Count>>" and
// "File: <<Document File Name>>".
std::string paletteTokensLetterPath() {
    // Without the variable the path starts at "..", which finds the fixture only when the tests
    // run in a folder directly below the source root.
    const char* source = std::getenv("QUIVERA_SOURCE_DIR");
    return std::string(source ? source : "..") + "/tests/fixtures/tokens/PaletteTokens.qvdoc";
}

TEST(MergeTokenValuesOnce, ALetterSavedWithTemplateTokensPrintsEachValueOnce) {
    auto letter = ns::make<ZNRDocument>();
    std::string error;
    ASSERT_TRUE(ZNRDocumentPackage::read(letter.get(), paletteTokensLetterPath(), &error)) << error;
    ZNRLayer* layer = letter->pageAtIndex(0)->selectedLayer();
    ASSERT_EQ(layer->numberOfGraphics(), 1u);
    auto* box = ns::dynamicCast<ZNRShape>(layer->graphicAtIndex(0));
    ASSERT_TRUE(box);
    const std::string stored = box->attributedString()->string();
    // Makes sure the fixture still holds the written-out template. Had reading turned it into a
    // single attachment character, the checks below would pass without testing this case.
    ASSERT_NE(stored.find("<<Document Page Count>>"), std::string::npos) << "stored as the palette stored it";

    ScratchFolder folder;
    const std::string pdf = folder.path() + "/letter.pdf";
    // Printing runs the tokens through the real page output, not through the `bound` helper, so
    // the document's own page count and file name supply the values.
    ASSERT_EQ(ZNRPrintDocumentToPDFFile(letter.get(), pdf, &error), ZNRMergePrinter::Result::printed) << error;
    const std::string text = testsupport::pdfPageText(pdf, 1, false);
    // The line break straight after the value matters: leftovers of the template or a second value
    // would stand between "1" and the end of the line.
    EXPECT_NE(text.find("Pages: 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("File: PaletteTokens.qvdoc\n"), std::string::npos) << text;
    // Looks for the start of a second file name right behind the first, which is what a value
    // printed twice would leave in the page's text.
    EXPECT_EQ(text.find("PaletteTokens.qvdocPalette"), std::string::npos) << text;
}

TEST(MergeTokenValuesOnce, TwoDifferentTokensSideBySideEachPrintTheirOwnValue) {
    auto greeting = greetingToken();
    auto name = ZNRMergeToken::mergeToken("Person", "name", ZNRValueClassNameString, "Name");
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with("Hello"), "greeting");
    record->setObjectForKey(ns::String::with("Ada"), "name");
    auto text = ns::MutableAttributedString::with("");
    // No plain character separates the two templates. The change of token alone has to end the
    // first value and start the second, which gives "HelloAda".
    text->appendAttributedString(carrying("<<Greeting>>", greeting.get()).get());
    text->appendAttributedString(carrying("<<Name>>", name.get()).get());
    EXPECT_EQ(ZNRMergePageSet::pageSet(nullptr, 0, record.get())->attributedStringByBindingTokens(text.get())->string(),
              "HelloAda");
}

TEST(MergeTokenValuesOnce, NumbersPrintTheirShortestExactDecimal) {
    auto token = ZNRMergeToken::mergeToken("Track", "seconds", ZNRValueClassNameNumber, "Seconds");
    struct Case {
        ns::Ref<ns::Number> value;
        const char* printed;
    } cases[] = {
        {ns::Number::withDouble(72.097), "72.097"},
        {ns::Number::withDouble(227.1), "227.1"},
        {ns::Number::withDouble(0.1 + 0.2), "0.30000000000000004"},
        {ns::Number::withDouble(1000000), "1000000"},
        {ns::Number::withDouble(-3.5), "-3.5"},
        {ns::Number::withDouble(1e-9), "1e-09"},
        {ns::Number::withFloat(72.097f), "72.097"},
        {ns::Number::withInt(38), "38"},
    };
    // The shortest digits that read back as the same value are expected: 0.1 + 0.2 needs 17 of
    // them, while 72.097 needs five. The float must be shortened as a float, since widened to
    // double it would show further digits. A million prints without an exponent, 1e-9 with one.
    for (const Case& c : cases) EXPECT_EQ(token->stringForValue(c.value.get()), c.printed) << c.printed;
}

} // namespace
