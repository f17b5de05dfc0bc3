/*
 * Checks that graphic styles, and appearances made of a style list with an optional shadow,
 * survive a trip through a pasteboard, and that unsuitable content reads back as null. The first
 * test writes a style and then an appearance to one board, reads each back and compares by
 * isEqual. The second feeds malformed dictionaries to the writer, then archives them straight onto
 * the board to try the readers. Each test works on its own board, whose declared types decide what
 * can be stored and read.
 */
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "appkit/Color.h"
#include "appkit/Pasteboard.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <gtest/gtest.h>

namespace {

// A uniquely named board keeps the tests off the shared pasteboards. The destructor releases it
// even when a failed ASSERT leaves the test early.
struct ScratchPasteboard {
    ns::Pasteboard* board = ns::Pasteboard::pasteboardWithUniqueName();
    ~ScratchPasteboard() { board->releaseGlobally(); }
};

} // namespace

TEST(ZNRStylePasteboard, StylesAndAppearancesRoundTripByName) {
    ScratchPasteboard scratch;
    // Begins with no declared types, so the count checked further down covers just what the two
    // writes add.
    scratch.board->declareTypes({}, nullptr);
    auto stroke = ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(ns::Color::redColor().get(), 3, nullptr);
    auto fill = ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::blueColor().get());
    // Called by selector name, the method hands its result back as an object, so success is read
    // from the description "1".
    auto written = ZNRGraphicStyle::classObject()->performSelector(ns::SEL("writeStyle:toPasteboard:"), stroke.get(),
                                                                   scratch.board);
    EXPECT_EQ(written->description(), "1");
    auto read = ZNRGraphicStyle::classObject()->performSelector(ns::SEL("styleFromPasteboard:"), scratch.board);
    // An ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(stroke.get()));

    auto appearance = ZNRMakeAppearance({stroke, fill}, ZNRSimpleShadow::shadow().get());
    ASSERT_TRUE(ZNRWriteAppearanceToPasteboard(appearance.get(), scratch.board));
    // A writer that declared its type afresh would drop the style's and leave 1.
    EXPECT_EQ(scratch.board->types().size(), 2u); // the style stays beside it
    auto back = ZNRAppearanceFromPasteboard(scratch.board);
    std::vector<ns::Ref<ZNRGraphicStyle>> styles;
    ns::Ref<ZNRSimpleShadow> shadow;
    ASSERT_TRUE(ZNRReadAppearance(back.get(), &styles, &shadow));
    // Stops here on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_TRUE(styles[0]->isEqual(stroke.get()));
    EXPECT_TRUE(styles[1]->isEqual(fill.get()));
    EXPECT_TRUE(shadow && shadow->isEqual(ZNRSimpleShadow::shadow().get()));

    // The empty appearance: no styles, no shadow.
    ASSERT_TRUE(ZNRReadAppearance(ZNRMakeAppearance({}, nullptr).get(), &styles, &shadow));
    // Both outputs still held the stroke, the fill and the shadow from the read above, so this
    // shows that reading clears what it finds in them.
    EXPECT_TRUE(styles.empty());
    EXPECT_FALSE(shadow);
}

TEST(ZNRStylePasteboard, ForeignOrMalformedContentReadsAsNothing) {
    ScratchPasteboard scratch;
    EXPECT_FALSE(ZNRStyleFromPasteboard(scratch.board));
    EXPECT_FALSE(ZNRAppearanceFromPasteboard(nullptr));

    // Dictionaries that are no appearance are neither written nor read.
    auto noList = ns::make<ns::MutableDictionary>();
    // The list is there, but holds a string where a style belongs.
    auto wrongEntry = ns::make<ns::MutableDictionary>();
    wrongEntry->setObjectForKey(ns::Array::with(std::vector<ns::Ref<ns::Object>>{ns::String::with("stroke")}).get(),
                                ZNRPasteboardStylesKey);
    // An empty list is valid, as the empty appearance shows, so the color in the shadow's place is
    // the one thing wrong here.
    auto wrongShadow = ns::make<ns::MutableDictionary>();
    wrongShadow->setObjectForKey(ns::Array::with(std::vector<ns::Ref<ns::Object>>{}).get(), ZNRPasteboardStylesKey);
    wrongShadow->setObjectForKey(ns::Color::redColor().get(), ZNRPasteboardShadowKey);
    for (ns::Dictionary* bad : {static_cast<ns::Dictionary*>(noList.get()), static_cast<ns::Dictionary*>(wrongEntry.get()),
                                static_cast<ns::Dictionary*>(wrongShadow.get())}) {
        EXPECT_FALSE(ZNRWriteAppearanceToPasteboard(bad, scratch.board));
        // The writer has refused the dictionary, so it is archived onto the board directly to
        // reach the readers' own checks. Both types are declared before any data is set, and
        // declaring them again on each pass replaces the previous contents.
        scratch.board->declareTypes({QuiveraEngineAppearancePasteboardType, QuiveraEngineStylePasteboardType}, nullptr);
        scratch.board->setData(ns::KeyedArchiver::archivedDataWithRootObject(bad).get(), QuiveraEngineAppearancePasteboardType);
        EXPECT_FALSE(ZNRAppearanceFromPasteboard(scratch.board));
        // A dictionary where a style belongs.
        scratch.board->setData(ns::KeyedArchiver::archivedDataWithRootObject(bad).get(), QuiveraEngineStylePasteboardType);
        EXPECT_FALSE(ZNRStyleFromPasteboard(scratch.board));
    }
}
