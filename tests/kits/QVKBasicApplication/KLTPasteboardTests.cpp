/*
 * Sends fonts and attributed strings through a pasteboard as archives under types of their own,
 * and checks that they come back equal. The write functions add their type to what is already
 * declared, and the read functions give nothing when the data is absent, damaged or of another
 * class. Each test uses a uniquely named pasteboard, so nothing is shared between them, and gives
 * it up at the end.
 */
#include "QVKBasicApplication/AttributedString+KLTPasteboard.h"
#include "QVKBasicApplication/Font+KLTPasteboard.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/Font.h"
#include "appkit/Pasteboard.h"
#include "foundation/runtime/Class.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"

#include <gtest/gtest.h>

TEST(KLTPasteboard, FontsAndAttributedStringsRoundTripUnderTheirTypes) {
    ns::Pasteboard* pasteboard = ns::Pasteboard::pasteboardWithUniqueName();
    pasteboard->declareTypes({"NSStringPboardType"}, nullptr);
    auto font = ns::Font::systemFontOfSize(17);
    ASSERT_TRUE(KLTFontWriteToPasteboard(font.get(), pasteboard));
    auto attributes = ns::make<ns::MutableDictionary>();
    attributes->setObjectForKey(font.get(), ns::NSFontAttributeName);
    auto text = ns::AttributedString::with("styled", attributes.get());
    ASSERT_TRUE(KLTAttributedStringWriteToPasteboard(text.get(), pasteboard));
    EXPECT_EQ(pasteboard->types().size(), 3u); // added beside what was declared

    // Reached by selector on the NSFont class, so the reader must be registered with the runtime
    // as well as callable as a function.
    auto readFont = ns::Class::named("NSFont")->performSelector(ns::SEL("fontWithKLTPasteboardTypeFromPasteboard:"),
                                                                 pasteboard);
    ASSERT_TRUE(readFont);
    EXPECT_TRUE(readFont->isEqual(font.get()));
    auto readText = KLTAttributedStringFromPasteboard(pasteboard);
    ASSERT_TRUE(readText);
    EXPECT_TRUE(readText->isEqual(text.get()));
    EXPECT_TRUE(ns::AttributedString::classObject()->respondsToSelector(
        ns::SEL("KLTAttributedStringBinaryEncodingPasteboardTypeFromPasteboard:zone:")));
    pasteboard->releaseGlobally();
}

TEST(KLTPasteboard, AbsentDamagedOrForeignDataReadsAsNothing) {
    ns::Pasteboard* pasteboard = ns::Pasteboard::pasteboardWithUniqueName();
    pasteboard->declareTypes({"NSStringPboardType"}, nullptr);
    EXPECT_FALSE(KLTFontFromPasteboard(pasteboard));
    // A null pasteboard also reads as nothing and must not crash.
    EXPECT_FALSE(KLTFontFromPasteboard(nullptr));

    // Both types are declared first, so that the data set below has a type to go under.
    pasteboard->declareTypes({KLTFontPasteboardType, KLTAttributedStringBinaryEncodingPasteboardType}, nullptr);
    const char junk[] = "not an archive";
    pasteboard->setData(ns::Data::with(std::string_view(junk)).get(), KLTFontPasteboardType);
    EXPECT_FALSE(KLTFontFromPasteboard(pasteboard));
    // A well-formed archive of the wrong class under the font type.
    ASSERT_TRUE(KLTAttributedStringWriteToPasteboard(ns::AttributedString::with("x").get(), pasteboard));
    // These bytes unarchive without error but yield an attributed string, so the font reader has
    // to check the class of what it gets.
    auto wrong = pasteboard->dataForType(KLTAttributedStringBinaryEncodingPasteboardType);
    pasteboard->setData(wrong.get(), KLTFontPasteboardType);
    EXPECT_FALSE(KLTFontFromPasteboard(pasteboard));
    pasteboard->releaseGlobally();
}
