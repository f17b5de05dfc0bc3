#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/LayoutManager.h"
#include "appkit/TextContainer.h"
#include "appkit/TextStorage.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"

#include "DrawingTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Records what the storage's delegate and its layout manager were told.
class EditLog : public ns::Object {
    NS_OBJECT(EditLog, ns::Object)
    static void describeClass(ns::ClassBuilder<EditLog>& b) { NS_METHODS(b, textStorageWillProcessEditing, textStorageDidProcessEditing); }

public:
    void textStorageWillProcessEditing(ns::Notification* note) { record("will", note); }
    void textStorageDidProcessEditing(ns::Notification* note) { record("did", note); }
    std::vector<std::string> entries;

private:
    void record(const char* what, ns::Notification* note) {
        auto* storage = ns::dynamicCast<ns::TextStorage>(note->object());
        entries.push_back(std::string(what) + " " + ns::StringFromRange(storage->editedRange()) + " " +
                          std::to_string(storage->changeInLength()) + " mask " + std::to_string(storage->editedMask()));
    }
};
NS_DEFINE_CLASS(EditLog)

struct Laid {
    ns::Ref<ns::TextStorage> storage;
    ns::Ref<ns::LayoutManager> manager = ns::make<ns::LayoutManager>();
    ns::Ref<ns::TextContainer> container;
    Laid(std::string_view text, float width = ns::TextContainer::unlimited)
        : storage(ns::TextStorage::with(text, fontAttributes(12).get())),
          container(ns::TextContainer::withContainerSize({width, ns::TextContainer::unlimited})) {
        manager->addTextContainer(container.get());
        storage->addLayoutManager(manager.get());
    }
};

} // namespace

TEST(TextStorage, EditsAreProcessedOnceABatchEndsWithTheirRangeAndChange) {
    auto storage = ns::TextStorage::with("Hello world");
    auto log = ns::make<EditLog>();
    storage->setDelegate(log.get());
    int posted = 0;
    ns::NotificationCenter::defaultCenter()->addObserver(
        log.get(), ns::NSTextStorageDidProcessEditingNotification, storage.get(), [&](ns::Notification*) { ++posted; });

    storage->replaceCharactersInRange({0, 5}, "Hi");  // alone: processed at once
    // Fixing attributes between the two covers the whole paragraph.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"will {0, 2} -3 mask 3", "did {0, 8} -3 mask 3"}));
    log->entries.clear();

    storage->beginEditing();
    storage->replaceCharactersInRange({2, 0}, "!!");                                  // "Hi!! world"
    storage->addAttribute(ns::NSForegroundColorAttributeName, ns::Color::redColor().get(), {5, 5});
    storage->deleteCharactersInRange({0, 1});                                         // "i!! world"
    EXPECT_TRUE(log->entries.empty());
    storage->endEditing();
    // One processing for the batch: the union of the edits in the final text.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"will {0, 9} 1 mask 3", "did {0, 9} 1 mask 3"}));
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(storage->string(), "i!! world");
    // Nothing stays pending after processing.
    EXPECT_EQ(storage->editedMask(), 0u);

    log->entries.clear();
    storage->addAttribute(ns::NSForegroundColorAttributeName, ns::Color::blueColor().get(), {0, 1});
    EXPECT_EQ(log->entries.front(), "will {0, 1} 0 mask 1"); // attributes only
}

TEST(LayoutManager, PointsMapToCharactersAtLineStartsEndsAndAcrossLines) {
    Laid text("ab\ncd\n");
    auto font = ns::Font::fontWithNameSize("DejaVu Sans", 12);
    float line = font->defaultLineHeightForFont();
    float pad = text.container->lineFragmentPadding();
    float a = font->widthOfString("a");

    struct Case {
        ns::Point point;
        std::size_t index;
        float fraction; // < 0: not checked
    } cases[] = {
        {{pad + 1, line / 2}, 0, -1},                // first character, near its left edge
        {{pad + a * 0.75f, line / 2}, 0, 0.75f},     // three quarters through "a"
        {{pad + a + 1, line / 2}, 1, -1},            // "b"
        {{pad + 500, line / 2}, 1, 1},               // past the first line's end: its last character
        {{pad + 1, line * 1.5f}, 3, -1},             // start of the second line
        {{-20, line * 1.5f}, 3, 0},                  // left of the line
        {{pad + 1, line * 2.5f}, 5, 1},              // the empty line after the final break
        {{pad + 1, -30}, 0, -1},                     // above the text: the first line
    };
    for (const Case& c : cases) {
        float fraction = -1;
        EXPECT_EQ(text.manager->glyphIndexForPoint(c.point, text.container.get(), &fraction), c.index)
            << ns::StringFromPoint(c.point);
        if (c.fraction >= 0) {
            EXPECT_NEAR(fraction, c.fraction, 0.05) << ns::StringFromPoint(c.point);
        }
    }

    auto lines = text.manager->lineGlyphRanges();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], (ns::Range{3, 3}));
    ns::Range effective{};
    ns::Rect second = text.manager->lineFragmentRectForGlyphAtIndex(4, &effective);
    EXPECT_EQ(effective, (ns::Range{3, 3}));
    EXPECT_NEAR(second.origin.y, line, 0.01);
    ns::Rect used = text.manager->usedRectForTextContainer(text.container.get());
    EXPECT_NEAR(used.size.height, 3 * line, 0.05);
}

TEST(LayoutManager, SurrogatePairsAndWrappedLinesKeepUtf16Indexes) {
    // "x", a pair (two units) and "y": pango counts bytes, the ranges count units.
    Laid text("x\U0001F600y");
    ns::Rect pair = text.manager->boundingRectForGlyphRange({1, 2}, text.container.get());
    ns::Rect y = text.manager->boundingRectForGlyphRange({3, 1}, text.container.get());
    EXPECT_GT(pair.size.width, 0);
    EXPECT_NEAR(y.origin.x, ns::MaxX(pair), 0.01);
    float fraction = 0;
    ns::Point onY{ns::MidX(y), ns::MidY(y)};
    EXPECT_EQ(text.manager->glyphIndexForPoint(onY, text.container.get(), &fraction), 3u);
    ns::Point onPair{ns::MidX(pair), ns::MidY(pair)};
    EXPECT_EQ(text.manager->characterIndexForPoint(onPair, text.container.get()), 1u);

    // Lines wrap at the container's width less its padding, and a range over
    // two lines is bounded by both.
    Laid wrapped("one two three four five six seven", 80);
    auto lines = wrapped.manager->lineGlyphRanges();
    ASSERT_GT(lines.size(), 2u);
    ns::Rect whole = wrapped.manager->boundingRectForGlyphRange({0, 33}, wrapped.container.get());
    EXPECT_LE(ns::MaxX(whole), 80);
    ns::Rect firstTwo = wrapped.manager->boundingRectForGlyphRange({lines[0].location, MaxRange(lines[1]) - 1},
                                                                   wrapped.container.get());
    ns::Rect firstLine = wrapped.manager->lineFragmentRectForGlyphAtIndex(0);
    EXPECT_NEAR(firstTwo.size.height, 2 * firstLine.size.height, 0.05);

    // An edit lays the text out again.
    wrapped.storage->replaceCharactersInRange({0, 33}, "short");
    EXPECT_EQ(wrapped.manager->lineGlyphRanges().size(), 1u);
}

TEST(LayoutManager, CharacterBoxesStartWhereTheInsertionPointStands) {
    // Left-to-right text, wrapped and broken into paragraphs, with characters
    // of two to four bytes, a pair, a combining accent and ligatures before
    // later characters: every character's box starts on the insertion point's
    // line, at its place.
    const char* texts[] = {
        "plain words that wrap over a few lines of text",
        "caf\u00E9 na\u00EFve \u2013 \u20AC5 \U0001F600 <<Name>> after the token",
        "e\u0301 and \u00E9, office affine fluffier",
        "two\nparagraphs\n\nand an empty one",
    };
    for (const char* text : texts) {
        Laid laid(text, 120);
        std::size_t length = laid.storage->length();
        for (unsigned i = 0; i < length; ++i) {
            ns::Rect box = laid.manager->boundingRectForGlyphRange({i, 1}, laid.container.get());
            ns::Rect caret = laid.manager->boundingRectForGlyphRange({i, 0}, laid.container.get());
            EXPECT_NEAR(box.origin.x, caret.origin.x, 0.01) << text << " at " << i;
            EXPECT_NEAR(box.origin.y, caret.origin.y, 0.01) << text << " at " << i;
        }
    }
}

TEST(LayoutManager, RunsSplitByAttributesTheLayoutIgnoresLayOutAsOne) {
    // A mark the layout never draws, over three characters at each place in
    // turn (through ligatures and pairs of kerned letters), leaves every
    // character's box where the unmarked text has it.
    const std::string text = "office AVA To \u00E9 fluffy";
    Laid plain(text);
    std::size_t length = plain.storage->length();
    for (unsigned at = 0; at + 3 <= length; ++at) {
        Laid marked(text);
        marked.storage->addAttribute("QVTestMark", ns::Color::blackColor().get(), {at, 3});
        for (unsigned i = 0; i < length; ++i) {
            ns::Rect want = plain.manager->boundingRectForGlyphRange({i, 1}, plain.container.get());
            ns::Rect got = marked.manager->boundingRectForGlyphRange({i, 1}, marked.container.get());
            EXPECT_EQ(ns::StringFromRect(got), ns::StringFromRect(want)) << "mark at " << at << ", character " << i;
        }
    }
}

TEST(LayoutManager, DrawsTextAndBackgroundsWithTemporaryAttributes) {
    Laid text("token here");
    auto context = ns::GraphicsContext::contextWithPixelSize(200, 40, true);
    ns::GraphicsContext::setCurrentContext(context.get());
    context->setLogsOperations(true);

    auto highlight = ns::make<ns::MutableDictionary>();
    highlight->setObjectForKey(ns::Color::blackColor().get(), ns::NSBackgroundColorAttributeName);
    highlight->setObjectForKey(ns::Color::whiteColor().get(), ns::NSForegroundColorAttributeName);
    text.manager->addTemporaryAttributes(highlight.get(), {0, 5});
    // They move with edits and never reach the storage.
    text.storage->replaceCharactersInRange({0, 0}, ">");
    ns::Range effective{};
    EXPECT_EQ(text.manager->temporaryAttributesAtCharacterIndex(1, &effective)->count(), 2u);
    EXPECT_EQ(effective, (ns::Range{1, 5}));
    EXPECT_EQ(text.manager->temporaryAttributesAtCharacterIndex(0)->count(), 0u);
    EXPECT_EQ(text.storage->attributeAtIndex(ns::NSBackgroundColorAttributeName, 1), nullptr);

    ns::Range all{0, static_cast<unsigned>(text.storage->length())};
    text.manager->drawBackgroundForGlyphRange(all, {10, 5});
    text.manager->drawGlyphsForGlyphRange(all, {10, 5});
    ns::Rect token = ns::OffsetRect(text.manager->boundingRectForGlyphRange({1, 5}, text.container.get()), 10, 5);
    auto log = context->operationLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front().name, "fillRect");
    EXPECT_EQ(log.front().arguments.front(), ns::StringFromRect(token));
    EXPECT_EQ(log.back().name, "drawGlyphs");
    // The highlighted token shows on black: its box is dark above the letters.
    auto pixel = context->pixelAt(static_cast<int>(token.origin.x) + 1, static_cast<int>(token.origin.y) + 1);
    EXPECT_LT(pixel[0] + pixel[1] + pixel[2], 200);
    EXPECT_GT(pixel[3], 200);

    text.manager->removeTemporaryAttribute(ns::NSBackgroundColorAttributeName, all);
    EXPECT_EQ(text.manager->temporaryAttributesAtCharacterIndex(1)->count(), 1u);
    ns::GraphicsContext::setCurrentContext(nullptr);
}
