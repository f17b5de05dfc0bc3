// The layout manager lays out again only what an edit changed: these tests
// hold its lines, edit after edit, against the same text laid out afresh.
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/LayoutManager.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/TextContainer.h"
#include "appkit/TextStorage.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

#include "DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A storage with one layout manager in a container of the given width.
struct EditedText {
    // The text goes in before the manager is attached, so the manager never sees it arrive as an
    // edit, and its first layout is made from nothing. That is what lets a second EditedText serve
    // as the reference in the comparisons.
    ns::Ref<ns::TextStorage> storage = ns::make<ns::TextStorage>();
    ns::Ref<ns::LayoutManager> manager = ns::make<ns::LayoutManager>();
    ns::Ref<ns::TextContainer> container;
    EditedText(const ns::AttributedString* text, float width)
        : container(ns::TextContainer::withContainerSize({width, ns::TextContainer::unlimited})) {
        storage->replaceCharactersInRangeWithAttributedString({0, 0}, text);
        manager->addTextContainer(container.get());
        storage->addLayoutManager(manager.get());
    }
};

// Prose in a long paragraph (a few windows of lines), short paragraphs
// split by a line feed, a return and line feed and a paragraph separator,
// an empty paragraph, a token set in another font on a background, and an
// attachment; each character with the font, the paragraph style on all.
ns::Ref<ns::MutableAttributedString> editedTextFixture(const ns::ParagraphStyle* style, bool endsWithBreak) {
    // Thirty-six sentences of 42 or 43 characters make 1539, so fixed places such as 800 or 1500
    // fall inside the long paragraph of an unedited text, whose closing line feed is at 1539.
    std::string prose;
    for (int i = 1; i <= 36; ++i) prose += "Sentence " + std::to_string(i) + " of the long paragraph runs on. ";
    // The line feed straight after the paragraph separator makes the empty paragraph. The return
    // and line feed form a single break, which some edits pull apart and rejoin.
    std::string text = prose + "\nShort second paragraph.\r\nThird, after a return.\u2029\nA token <<Name>> and an "
                                "attachment \uFFFC here.\nLast line";
    if (endsWithBreak) text += "\n";
    auto string = ns::MutableAttributedString::with(text, fontAttributes(12).get());
    std::size_t length = string->length();
    auto all = ns::Range{0, static_cast<unsigned>(length)};
    string->addAttribute(ns::NSParagraphStyleAttributeName, const_cast<ns::ParagraphStyle*>(style), all);
    const std::u16string& units = string->characters();
    // Ranges count UTF-16 units, so places are looked up in the string's own units. The paragraph
    // separator is three bytes in the UTF-8 text but one unit here, so a byte offset after it
    // would land two too far.
    auto token = static_cast<unsigned>(units.find(u"<<Name>>"));
    string->addAttribute(ns::NSFontAttributeName, ns::Font::fontWithNameSize("DejaVu Sans Bold", 15).get(), {token, 8});
    string->addAttribute(ns::NSBackgroundColorAttributeName, ns::Color::yellowColor().get(), {token, 8});
    string->addAttribute("QVTestToken", ns::String::with("Name").get(), {token, 8});
    auto attachment = static_cast<unsigned>(units.find(u'\uFFFC'));
    string->addAttribute(ns::NSAttachmentAttributeName, ns::String::with("picture").get(), {attachment, 1});
    return string;
}

std::string describeLine(ns::LayoutManager* manager, ns::Range glyphs) {
    ns::Rect used = manager->lineFragmentUsedRectForGlyphAtIndex(glyphs.location);
    return ns::StringFromRange(glyphs) + " " + ns::StringFromRect(used);
}

// Every line's characters, place and size, the used rectangle, the boxes of
// characters and insertion points near `around` and across the text, the
// characters under points, and the pixels drawn, as a fresh layout has them.
void expectLaidOutAsAfresh(EditedText& kept, std::size_t around, bool drawn) {
    // Copies the text and attributes as they now stand into a second storage, with its own manager
    // and a container of the same width. That manager has seen no edit, so its layout is the
    // reference.
    EditedText fresh(kept.storage.get(), kept.container->containerSize().width);
    ns::LayoutManager* a = kept.manager.get();
    ns::LayoutManager* b = fresh.manager.get();
    std::vector<ns::Range> lines = a->lineGlyphRanges();
    // The ranges must agree first, as the loops below walk one manager's lines and ask both about
    // them. An ASSERT leaves this function only; a caller that wants to stop has to look at
    // HasFatalFailure itself.
    ASSERT_EQ(lines, b->lineGlyphRanges());
    for (ns::Range line : lines) ASSERT_EQ(describeLine(a, line), describeLine(b, line));
    EXPECT_EQ(ns::StringFromRect(a->usedRectForTextContainer(kept.container.get())),
              ns::StringFromRect(b->usedRectForTextContainer(fresh.container.get())));

    std::size_t length = kept.storage->length();
    for (std::size_t i = 0; i <= length; ++i) {
        // Positions near the edit are checked one by one, the others at multiples of 23 and at the
        // text's end. For an edit at 800 the close stretch is 720 to 880. The first test adds 80
        // to i because the values are unsigned: with around at 10, around - 80 would wrap to a
        // huge number.
        bool near = i + 80 >= around && i <= around + 80;
        if (!near && i % 23 != 0 && i != length) continue;
        // Width 0 asks for the insertion point before a character, width 1 for the character's
        // box. At the text's end there is only the insertion point.
        for (unsigned width : {0u, 1u}) {
            if (i + width > length) continue;
            ns::Range range{static_cast<unsigned>(i), width};
            ASSERT_EQ(ns::StringFromRect(a->boundingRectForGlyphRange(range, kept.container.get())),
                      ns::StringFromRect(b->boundingRectForGlyphRange(range, fresh.container.get())))
                << "characters " << ns::StringFromRange(range);
        }
    }
    for (ns::Range line : lines) {
        ns::Rect box = a->lineFragmentUsedRectForGlyphAtIndex(line.location);
        // Left of the text, in the middle of the line, and 20 past its right end, so points beside
        // a line are compared as well as points on it.
        for (float x : {-5.0f, ns::MidX(box), ns::MaxX(box) + 20}) {
            ns::Point point{x, ns::MidY(box)};
            float fractionA = 0, fractionB = 0;
            ASSERT_EQ(a->glyphIndexForPoint(point, kept.container.get(), &fractionA),
                      b->glyphIndexForPoint(point, fresh.container.get(), &fractionB))
                << ns::StringFromPoint(point);
            EXPECT_EQ(fractionA, fractionB);
        }
    }
    if (!drawn) return;
    ns::Rect used = a->usedRectForTextContainer(kept.container.get());
    // Unwrapped lines can be far wider than 400, so the image is cut off there, while its height
    // takes in all the lines. The added 2 makes up for the fraction lost in the cast.
    int width = static_cast<int>(std::min(used.size.width, 400.0f)) + 2, height = static_cast<int>(used.size.height) + 2;
    auto draw = [&](ns::LayoutManager* manager) {
        auto context = focusedImage(width, height, true);
        manager->drawBackgroundForGlyphRange({0, static_cast<unsigned>(length)}, {0, 0});
        manager->drawGlyphsForGlyphRange({0, static_cast<unsigned>(length)}, {0, 0});
        std::vector<Pixel> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(context->pixelAt(x, y));
        ns::GraphicsContext::setCurrentContext(nullptr);
        return pixels;
    };
    // Compared inside EXPECT_TRUE, so a mismatch prints one sentence and not the pixels of both
    // images.
    EXPECT_TRUE(draw(a) == draw(b)) << "the text drawn differs";
}

// A named change, so that a failure can say which edit led to it.
struct Edit {
    const char* what;
    // Changes the storage and answers where, for the comparison to look closely.
    std::function<std::size_t(ns::TextStorage*)> apply;
};

// Inserts when length is 0, deletes when text is empty, and returns the place used after clamping.
std::size_t replaceAt(ns::TextStorage* storage, std::size_t at, std::size_t length, std::string_view text) {
    std::size_t limit = storage->length();
    at = std::min(at, limit);
    // Clamped after the place, so limit - at cannot go below zero. In a text of 1600, a deletion
    // of 45 from 1590 shrinks to 10.
    length = std::min(length, limit - at);
    ns::Range range{static_cast<unsigned>(at), static_cast<unsigned>(length)};
    // New text takes the attributes of what it follows, as typing does.
    ns::Ref<ns::Dictionary> attributes = storage->attributesAtIndex(at > 0 ? at - 1 : 0);
    storage->replaceCharactersInRangeWithAttributedString(range, ns::AttributedString::with(text, attributes.get()).get());
    return at;
}

// Finds a place by its text, as earlier edits shift the numbers. The offset steps into the match:
// 1 into a return and line feed is the gap between the two.
std::size_t positionOf(ns::TextStorage* storage, std::u16string_view what, std::size_t offset = 0) {
    return storage->characters().find(what) + offset;
}

// The order counts where the edits are applied one after another to the same text. The line feed
// typed at 1000 is deleted by the edit after it, and the 14 characters deleted at the end are the
// "and a new line" typed just before, which leaves the text ending in a line feed. The replacement
// across a paragraph break takes 20 characters before the line feed, the feed itself and 9 after
// it.
const std::vector<Edit>& editsOfEveryKind() {
    static const std::vector<Edit> edits = {
        {"a letter typed mid paragraph", [](ns::TextStorage* s) { return replaceAt(s, 800, 0, "x"); }},
        {"words typed early in the paragraph",
         [](ns::TextStorage* s) { return replaceAt(s, 300, 0, " and several words typed in here"); }},
        {"a deletion across a line break", [](ns::TextStorage* s) { return replaceAt(s, 590, 45, ""); }},
        {"a line feed splitting the paragraph", [](ns::TextStorage* s) { return replaceAt(s, 1000, 0, "\n"); }},
        {"the paragraphs joined again", [](ns::TextStorage* s) { return replaceAt(s, 1000, 1, ""); }},
        {"a replacement across a paragraph break",
         [](ns::TextStorage* s) { return replaceAt(s, positionOf(s, u"\nShort") - 20, 30, "joined "); }},
        {"text between a return and its line feed",
         [](ns::TextStorage* s) { return replaceAt(s, positionOf(s, u"\r\n", 1), 0, "X"); }},
        {"the return and line feed rejoined",
         [](ns::TextStorage* s) { return replaceAt(s, positionOf(s, u"\rX\n", 1), 1, ""); }},
        {"a line feed typed after a return",
         [](ns::TextStorage* s) { return replaceAt(s, positionOf(s, u"\r\n", 1), 0, "\n"); }},
        {"a paragraph deleted with its separator",
         [](ns::TextStorage* s) { return replaceAt(s, positionOf(s, u"Third"), 23, ""); }},
        {"text typed at the start", [](ns::TextStorage* s) { return replaceAt(s, 0, 0, "Start "); }},
        {"the token replaced by a longer one",
         [](ns::TextStorage* s) { return replaceAt(s, positionOf(s, u"<<Name>>", 2), 4, "Customer Name"); }},
        {"an attachment inserted after the token",
         [](ns::TextStorage* s) { return replaceAt(s, positionOf(s, u">> and", 2), 0, "\uFFFC"); }},
        {"the attachment deleted", [](ns::TextStorage* s) { return replaceAt(s, positionOf(s, u"\uFFFC"), 1, ""); }},
        {"the empty paragraph filled", [](ns::TextStorage* s) { return replaceAt(s, positionOf(s, u"\u2029", 1), 0, "Filled"); }},
        {"a word made larger", [](ns::TextStorage* s) {
             // Changes attributes but no characters, so lines may break elsewhere though the
             // length stays the same. Nothing clamps this range, so the text must reach at least
             // 1512.
             std::size_t at = 1500;
             s->addAttribute(ns::NSFontAttributeName, ns::Font::fontWithNameSize("DejaVu Sans", 20).get(), {1500, 12});
             return at;
         }},
        {"two edits before the lines are looked at", [](ns::TextStorage* s) {
             // No layout is asked for between the two, so the manager meets both changes together.
             // The second place is counted after the first insertion: 1200 was 1194 before the six
             // characters went in.
             replaceAt(s, 200, 0, "first ");
             return replaceAt(s, 1200, 10, "second");
         }},
        {"a batch of edits", [](ns::TextStorage* s) {
             // The first replacement takes out 5 characters, so the 900 of the second was 905
             // before the batch began.
             s->beginEditing();
             replaceAt(s, 100, 5, "");
             replaceAt(s, 900, 0, "batched words ");
             s->endEditing();
             return std::size_t{900};
         }},
        {"the text's end typed on", [](ns::TextStorage* s) { return replaceAt(s, s->length(), 0, " typed on\nand a new line"); }},
        {"the text's last characters deleted",
         [](ns::TextStorage* s) { return replaceAt(s, s->length() - 14, 14, ""); }},
        {"the whole text replaced", [](ns::TextStorage* s) {
             // The old text is read before it is replaced. It comes back as plain characters, all
             // with the attributes of the first one, so the token's font and the other marks are
             // gone.
             std::string all = s->string();
             return replaceAt(s, 0, s->length(), "Anew " + all);
         }},
    };
    return edits;
}

// The caller changes a mutable style before it is handed out as a constant one; a function that
// does nothing leaves the defaults.
ns::Ref<ns::ParagraphStyle> styleWith(std::function<void(ns::MutableParagraphStyle*)> set) {
    auto style = ns::make<ns::MutableParagraphStyle>();
    set(style.get());
    return style;
}

} // namespace

// One text per layout goes through the whole list, so a wrong line kept after one edit is carried
// into the next. Lines and boxes are compared after each edit, pixels once at the end.
TEST(LayoutManagerEdits, EveryEditLaysOutAsTheWholeTextAfresh) {
    struct Layout {
        const char* what;
        ns::Ref<ns::ParagraphStyle> style;
        float width;
        bool endsWithBreak;
    } layouts[] = {
        {"wrapped", styleWith([](auto*) {}), 220, false},
        {"unwrapped", styleWith([](auto*) {}), ns::TextContainer::unlimited, true},
        {"wrapped, indented first lines and spaced lines",
         styleWith([](auto* s) { s->setFirstLineHeadIndent(24); s->setLineSpacing(3); }), 220, true},
        {"wrapped, hanging indent and justified",
         styleWith([](auto* s) { s->setHeadIndent(18); s->setAlignment(ns::TextAlignment::Justified); }), 220, false},
        {"wrapped and centred", styleWith([](auto* s) { s->setAlignment(ns::TextAlignment::Center); }), 220, false},
        {"unwrapped and centred", styleWith([](auto* s) { s->setAlignment(ns::TextAlignment::Center); }),
         ns::TextContainer::unlimited, false},
        {"wrapped by characters", styleWith([](auto* s) { s->setLineBreakMode(ns::LineBreakMode::CharWrapping); }),
         150, true},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        EditedText text(editedTextFixture(layout.style.get(), layout.endsWithBreak).get(), layout.width);
        // Lays the text out before the first edit; otherwise there would be no kept lines for that
        // edit to reuse.
        text.manager->lineGlyphRanges();
        for (const Edit& edit : editsOfEveryKind()) {
            SCOPED_TRACE(edit.what);
            std::size_t at = edit.apply(text.storage.get());
            expectLaidOutAsAfresh(text, at, false);
            // A failed ASSERT ends only the helper. Going on would report the same mismatch again,
            // as the later edits build on this text.
            if (::testing::Test::HasFatalFailure()) return;
        }
        expectLaidOutAsAfresh(text, 0, true);
    }
}

TEST(LayoutManagerEdits, TypingAndDeletingKeyByKeyKeepsTheLayout) {
    // Typing runs a word over the line's end, then deletes it again key by
    // key, each key laid out before the next, in a long wrapped paragraph and
    // at a paragraph's end.
    EditedText text(editedTextFixture(ns::ParagraphStyle::defaultParagraphStyle(), true).get(), 220);
    text.manager->lineGlyphRanges();
    const std::string typed = "Extraordinarily long words wrap onto lines below";
    // Both places are worked out before the loop starts. The second, 1539, stays right because the
    // first pass deletes again all it typed at 700.
    for (std::size_t start : {std::size_t{700}, static_cast<std::size_t>(positionOf(text.storage.get(), u"\nShort"))}) {
        SCOPED_TRACE(start);
        for (std::size_t i = 0; i < typed.size(); ++i) {
            replaceAt(text.storage.get(), start + i, 0, typed.substr(i, 1));
            text.manager->lineGlyphRanges();
            // A comparison lays out a whole second text, so it is made at i = 0, 7, 14 and on to
            // 42: seven times while typing the 48 characters and seven while deleting them.
            if (i % 7 == 0) expectLaidOutAsAfresh(text, start + i, false);
        }
        // The test comes before the decrement, so the body runs from 47 down to 0 without the
        // unsigned index wrapping inside it.
        for (std::size_t i = typed.size(); i-- > 0;) {
            replaceAt(text.storage.get(), start + i, 1, "");
            text.manager->lineGlyphRanges();
            if (i % 7 == 0) expectLaidOutAsAfresh(text, start + i, false);
        }
        expectLaidOutAsAfresh(text, start, true);
    }
}

// takeChangedRect answers false when there is no smaller area to name than the whole, as after the
// first layout, and true with a rectangle once an edit has been laid out over kept lines.
TEST(LayoutManagerEdits, AnEditReportsOnlyTheLinesItChangedOrMoved) {
    EditedText text(editedTextFixture(ns::ParagraphStyle::defaultParagraphStyle(), false).get(), 220);
    std::vector<ns::Range> lines = text.manager->lineGlyphRanges();
    ns::Rect changed{};
    ASSERT_FALSE(text.manager->takeChangedRect(&changed)); // laid out for the first time: all of it
    // Both rectangles are read before the edits, as the checks below measure the reported area
    // against the old places.
    ns::Rect line = text.manager->lineFragmentRectForGlyphAtIndex(800);
    ns::Rect last = text.manager->lineFragmentRectForGlyphAtIndex(text.storage->length() - 1);

    // A letter that keeps the lines' breaks: its own line only.
    replaceAt(text.storage.get(), 800, 0, "x");
    ASSERT_TRUE(text.manager->takeChangedRect(&changed));
    EXPECT_EQ(ns::StringFromRect(changed), ns::StringFromRect(line));

    // Empty paragraphs: from their line to the end of the text, which moved down.
    replaceAt(text.storage.get(), 800, 0, "\n\n\n");
    ASSERT_TRUE(text.manager->takeChangedRect(&changed));
    EXPECT_EQ(changed.origin.y, line.origin.y);
    // The text's end falls by at least one line, so the area must reach that far below the old
    // last line. The 0.01 allows for rounding in the float sums.
    EXPECT_GE(ns::MaxY(changed), ns::MaxY(last) + line.size.height - 0.01);
}

TEST(LayoutManagerEdits, TextLaidOutOnlyAsFarAsShownMeetsEveryEditAsAfresh) {
    // The lines of the text's top only are laid out before each edit and
    // after it (an edit inside them, past them, or across their end); the
    // rest comes when asked, and all of it must match the text laid out whole.
    struct Layout {
        const char* what;
        ns::Ref<ns::ParagraphStyle> style;
        float width;
    } layouts[] = {
        {"wrapped", styleWith([](auto*) {}), 220},
        {"wrapped, indented first lines and spaced lines",
         styleWith([](auto* s) { s->setFirstLineHeadIndent(24); s->setLineSpacing(3); }), 220},
        {"unwrapped", styleWith([](auto*) {}), ns::TextContainer::unlimited},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        for (const Edit& edit : editsOfEveryKind()) {
            SCOPED_TRACE(edit.what);
            // A new text for each edit, so that it meets a manager holding the top lines alone and
            // none left by an earlier edit.
            EditedText text(editedTextFixture(layout.style.get(), true).get(), layout.width);
            ns::Rect top{{0, 0}, {layout.width, 30}};
            ns::Range shown = text.manager->glyphRangeForBoundingRect(top, text.container.get());
            // With no glyphs laid out at the top there would be nothing kept for the edit to
            // disturb.
            ASSERT_GT(shown.length, 0u);
            std::size_t at = edit.apply(text.storage.get());
            ns::Rect changed{};
            text.manager->takeChangedRect(&changed);
            text.manager->glyphRangeForBoundingRect(top, text.container.get());
            // The insertion point at the edit is asked for before the rest, so layout goes on from
            // the top in steps. The min keeps the index within the text.
            text.manager->boundingRectForGlyphRange({static_cast<unsigned>(std::min(at, text.storage->length())), 0},
                                                    text.container.get());
            expectLaidOutAsAfresh(text, at, false);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

namespace {

// A long paragraph of mixed sizes and fonts (its lines of differing
// heights), with tokens set in a bold font, an attachment, a raised word, and
// a short paragraph after it: the lines after an edit in it only move along,
// and are broken again from the widths kept from before.
ns::Ref<ns::MutableAttributedString> mixedParagraphFixture(const ns::ParagraphStyle* style) {
    std::string text;
    // The size counts UTF-8 bytes, where U+FFFC takes three. The loop stops after 88 sentences, at
    // 6062 bytes but 5886 units, so the edits at 3001 and 5000 fall inside the long paragraph.
    for (int i = 0; text.size() < 6000; ++i)
        text += "Word" + std::to_string(i) + " of a sentence, then <<Name>> once more, a \uFFFC and lazy dogs.  ";
    text += "\nAnd a short paragraph after it.";
    auto string = ns::MutableAttributedString::with(text, fontAttributes(12).get());
    const std::u16string units = string->characters();
    string->addAttribute(ns::NSParagraphStyleAttributeName, const_cast<ns::ParagraphStyle*>(style),
                         {0, static_cast<unsigned>(units.size())});
    auto large = ns::Font::fontWithNameSize("DejaVu Sans", 17);
    auto bold = ns::Font::fontWithNameSize("DejaVu Sans Bold", 12);
    for (std::size_t at = units.find(u"<<Name>>"); at != std::u16string::npos; at = units.find(u"<<Name>>", at + 1)) {
        string->addAttribute(ns::NSFontAttributeName, bold.get(), {static_cast<unsigned>(at), 8});
        string->addAttribute("QVTestToken", ns::String::with("Name").get(), {static_cast<unsigned>(at), 8});
    }
    // Here n counts the sentences from 0. The word is enlarged in 0, 3, 6 and so on, and raised in
    // 1, 6, 11 and so on, so sentence 6 has both.
    for (std::size_t at = units.find(u"sentence"), n = 0; at != std::u16string::npos; at = units.find(u"sentence", at + 1), ++n) {
        if (n % 3 == 0) string->addAttribute(ns::NSFontAttributeName, large.get(), {static_cast<unsigned>(at), 8});
        if (n % 5 == 1)
            string->addAttribute(ns::NSSuperscriptAttributeName, ns::Number::withInt(1).get(), {static_cast<unsigned>(at), 8});
    }
    for (std::size_t at = units.find(u'\uFFFC'); at != std::u16string::npos; at = units.find(u'\uFFFC', at + 1))
        string->addAttribute(ns::NSAttachmentAttributeName, ns::String::with("picture").get(), {static_cast<unsigned>(at), 1});
    return string;
}

// The 12 units of the token bring their own bold font and mark, where replaceAt would copy the
// attributes of the text before them. The place is not clamped and must lie within the text.
std::size_t insertTokenAt(ns::TextStorage* storage, std::size_t at) {
    auto token = ns::MutableAttributedString::with("<<Customer>>", fontAttributes(12).get());
    token->addAttribute(ns::NSFontAttributeName, ns::Font::fontWithNameSize("DejaVu Sans Bold", 12).get(), {0, 12});
    token->addAttribute("QVTestToken", ns::String::with("Customer").get(), {0, 12});
    storage->replaceCharactersInRangeWithAttributedString({static_cast<unsigned>(at), 0}, token.get());
    return at;
}

} // namespace

TEST(LayoutManagerEdits, LinesAfterAnEditBrokenFromKeptWidthsAreTheLinesPangoMakes) {
    // Each edit is laid out before the next, so each reuses the widths the
    // ones before kept (and moved along, or dropped around what they changed).
    struct Layout {
        const char* what;
        ns::Ref<ns::ParagraphStyle> style;
        float width;
    } layouts[] = {
        {"wrapped", styleWith([](auto*) {}), 260},
        {"indented first line, spaced lines and a head indent",
         styleWith([](auto* s) { s->setFirstLineHeadIndent(30); s->setHeadIndent(6); s->setLineSpacing(2.5f); }), 233},
    };
    // These run in order on one text. The token at 3001 goes in, is taken out by its 12 units and
    // goes in again. The split at 2500 makes 2501 the first place of the new paragraph, where the
    // last edit types.
    const std::vector<Edit> edits = {
        {"a token inserted at the start", [](ns::TextStorage* s) { return insertTokenAt(s, 0); }},
        {"a token inserted mid paragraph", [](ns::TextStorage* s) { return insertTokenAt(s, 3001); }},
        {"the token taken out again", [](ns::TextStorage* s) { return replaceAt(s, 3001, 12, ""); }},
        {"the same token inserted there again", [](ns::TextStorage* s) { return insertTokenAt(s, 3001); }},
        {"a token inserted near the paragraph's end",
         [](ns::TextStorage* s) { return insertTokenAt(s, positionOf(s, u"\nAnd") - 30); }},
        {"a long word typed mid paragraph",
         [](ns::TextStorage* s) { return replaceAt(s, 2000, 0, "Incomprehensibilities "); }},
        {"a word far after the next edit made larger", [](ns::TextStorage* s) {
             // The length stays the same, so the widths kept for these nine characters must be
             // dropped because of their font alone. The next edit, a deletion at 400, then moves
             // them one place back.
             s->addAttribute(ns::NSFontAttributeName, ns::Font::fontWithNameSize("DejaVu Sans", 22).get(), {5000, 9});
             return std::size_t{5000};
         }},
        {"a deletion joining two words early on", [](ns::TextStorage* s) { return replaceAt(s, 400, 1, ""); }},
        {"a paragraph split mid way", [](ns::TextStorage* s) { return replaceAt(s, 2500, 0, "\n"); }},
        {"text typed at the new paragraph's start", [](ns::TextStorage* s) { return replaceAt(s, 2501, 0, "Typed "); }},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        EditedText text(mixedParagraphFixture(layout.style.get()).get(), layout.width);
        text.manager->lineGlyphRanges();
        for (const Edit& edit : edits) {
            SCOPED_TRACE(edit.what);
            std::size_t at = edit.apply(text.storage.get());
            text.manager->usedRectForTextContainer(text.container.get());
            expectLaidOutAsAfresh(text, at, false);
            if (::testing::Test::HasFatalFailure()) return;
        }
        // The edits after the token's last insertion at 3001 shift it by 28 in all (22 - 1 + 1 +
        // 6), so it still lies within the 80 positions checked closely.
        expectLaidOutAsAfresh(text, 3001, true);
    }
}
