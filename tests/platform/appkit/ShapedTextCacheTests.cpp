// Lines broken from kept shaped widths must be the lines pango breaks the
// same paragraph into, before and after edits that the kept widths follow.
#include "appkit/AttributeNames.h"
#include "appkit/Font.h"
#include "appkit/LayoutManager.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/ParagraphLayout.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/ShapedTextCache.h"
#include "appkit/TextContainer.h"
#include "appkit/TextStorage.h"
#include "foundation/text/TextIndex.h"
#include "foundation/text/Unicode.h"

#include "DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Breaks one attributed paragraph into lines in two ways and expects the same lines from both. One
// way lays the text out afresh through a text storage, layout manager and container; the other
// asks a ShapedTextCache for a line at a time. Both are reduced to a start, a width and a height
// in points, so the results compare as plain vectors. The first test keeps a single text and cache
// through a run of edits, and the cache must be told of an edit before it is asked for lines
// again. The second test expects the cache to decline certain texts.
struct BrokenLine {
    std::size_t start;
    float width, height;
    // The floats are compared exactly, without tolerance. Dividing the cache's integer units by
    // 1024, a power of two, adds no rounding at these sizes, so a difference points to the
    // measured widths or heights.
    bool operator==(const BrokenLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const BrokenLine& line) {
    return out << "{" << line.start << ", width " << line.width << ", height " << line.height << "}";
}

// In points. The container takes it as it is, while the cache is given it in pango units: 250 *
// 1024 = 256000.
constexpr float lineWidth = 250;
constexpr int unitsPerPoint = 1024; // pango's

// The lines of the text laid out afresh, by pango.
std::vector<BrokenLine> linesPangoBreaks(const ns::AttributedString* text) {
    auto storage = ns::make<ns::TextStorage>();
    storage->replaceCharactersInRangeWithAttributedString({0, 0}, text);
    auto manager = ns::make<ns::LayoutManager>();
    auto container = ns::TextContainer::withContainerSize({lineWidth, ns::TextContainer::unlimited});
    // The cache is given the full 250 points, so padding must not narrow the container's lines.
    container->setLineFragmentPadding(0);
    manager->addTextContainer(container.get());
    storage->addLayoutManager(manager.get());
    std::vector<BrokenLine> lines;
    // The first glyph's index stands as the line's start and is compared with a character offset
    // from the cache. That holds while the text has one glyph index per UTF-16 unit.
    for (ns::Range glyphs : manager->lineGlyphRanges()) {
        ns::Rect used = manager->lineFragmentUsedRectForGlyphAtIndex(glyphs.location);
        lines.push_back({glyphs.location, used.size.width, used.size.height});
    }
    return lines;
}

std::vector<BrokenLine> linesFromKeptWidths(ns::ShapedTextCache& cache, const ns::AttributedString* text) {
    // Captures the bare pointer, so the text must outlive the calls to the cache that use this
    // function.
    auto shape = [text](ns::Range range) {
        return std::make_shared<const ns::ParagraphLayout>(text, range, ns::ParagraphStyle::defaultParagraphStyle(), 0.0f,
                                                           nullptr, true);
    };
    std::u16string_view units = text->characters();
    std::vector<BrokenLine> lines;
    // A line starts where the one before it ended, so the starts depend on every earlier break. An
    // empty text gives no lines.
    for (std::size_t at = 0; at < units.size();) {
        ns::ShapedTextCache::BrokenLine line;
        // Without a prediction line.end can't be relied on to move forward, so the loop stops and
        // records a failure instead of spinning. The lines found so far are still returned.
        if (!cache.breakLine(units, at, units.size(), static_cast<int>(lineWidth * unitsPerPoint), shape, &line)) {
            ADD_FAILURE() << "no line predicted from " << at;
            break;
        }
        lines.push_back({at, static_cast<float>(line.width) / unitsPerPoint,
                         static_cast<float>(line.ascent + line.descent) / unitsPerPoint});
        at = line.end;
    }
    return lines;
}

// Sentences with words set larger and bolder here and there.
ns::Ref<ns::MutableAttributedString> paragraph() {
    std::string text;
    // The loop tests the length before adding a sentence, so the text ends at or just past 2500
    // units: ten sentences of 59 and 32 of 60 make 2510, with 42 placeholders.
    for (int i = 0; text.size() < 2500; ++i)
        text += "Sentence " + std::to_string(i) + " names <<Customer>> and runs on, twice as long.  ";
    auto string = ns::MutableAttributedString::with(text, fontAttributes(12).get());
    const std::u16string units = string->characters();
    auto bold = ns::Font::fontWithNameSize("DejaVu Sans Bold", 12);
    auto large = ns::Font::fontWithNameSize("DejaVu Sans", 19);
    std::size_t n = 0;
    // The fourth placeholder of each four is set large (n = 3, 7, 11 and so on), the others bold;
    // 12 is the length of "<<Customer>>". Searching on from at + 1 skips the opening just found,
    // because the second "<" is followed by "C".
    for (std::size_t at = units.find(u"<<Customer>>"); at != std::u16string::npos; at = units.find(u"<<", at + 1), ++n)
        string->addAttribute(ns::NSFontAttributeName, (n % 4 == 3 ? large : bold).get(), {static_cast<unsigned>(at), 12});
    return string;
}

// Changes the text first, because the cache is handed the characters as they stand after the edit.
// The range it gets is the new text's, and delta is new length less old: deleting {700, 260}
// passes {700, 0} and -260, and inserting 31 units at 40 passes {40, 31} and 31.
void replace(ns::MutableAttributedString* text, ns::ShapedTextCache& cache, ns::Range range, std::string_view with) {
    text->replaceCharactersInRange(range, with);
    long delta = static_cast<long>(ns::utf16Length(with)) - static_cast<long>(range.length);
    cache.edited(text->characters(), {range.location, static_cast<unsigned>(ns::utf16Length(with))}, delta);
}

} // namespace

TEST(ShapedTextCache, LinesBrokenFromKeptWidthsAreTheLinesPangoBreaks) {
    auto text = paragraph();
    ns::ShapedTextCache cache;
    std::vector<BrokenLine> lines = linesPangoBreaks(text.get());
    ASSERT_GT(lines.size(), 20u);
    ASSERT_EQ(linesFromKeptWidths(cache, text.get()), lines);

    // Joined across a line's end, the two words no longer break there,
    // though each kept its own width.
    std::size_t joined = lines[6].start - 1;
    ASSERT_EQ(text->characters()[joined], u' ');
    replace(text.get(), cache, {static_cast<unsigned>(joined), 1}, "");
    EXPECT_EQ(linesFromKeptWidths(cache, text.get()), linesPangoBreaks(text.get())) << "words joined";

    // Split again somewhere else, and words typed and deleted.
    replace(text.get(), cache, {static_cast<unsigned>(lines[10].start + 3), 0}, " ");
    EXPECT_EQ(linesFromKeptWidths(cache, text.get()), linesPangoBreaks(text.get())) << "a word split";
    replace(text.get(), cache, {40, 0}, "Incomprehensibilities and more ");
    EXPECT_EQ(linesFromKeptWidths(cache, text.get()), linesPangoBreaks(text.get())) << "words typed";
    replace(text.get(), cache, {700, 260}, "");
    EXPECT_EQ(linesFromKeptWidths(cache, text.get()), linesPangoBreaks(text.get())) << "lines deleted";

    // A word set larger: its width and its line's height change.
    ns::Range word{static_cast<unsigned>(lines[15].start + 2), 9};
    text->addAttribute(ns::NSFontAttributeName, ns::Font::fontWithNameSize("DejaVu Sans", 26).get(), word);
    // No characters change, so the helper above doesn't fit: the cache is told of the nine
    // restyled units with a delta of 0.
    cache.edited(text->characters(), word, 0);
    EXPECT_EQ(linesFromKeptWidths(cache, text.get()), linesPangoBreaks(text.get())) << "a word set larger";
}

TEST(ShapedTextCache, LinesPangoSetsByRulesOfTheirOwnAreNotPredicted) {
    auto shape = [](const ns::AttributedString* text) {
        return [text](ns::Range range) {
            return std::make_shared<const ns::ParagraphLayout>(text, range, ns::ParagraphStyle::defaultParagraphStyle(),
                                                               0.0f, nullptr, true);
        };
    };
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"a tab", "Name\tand a value set at a tab stop"},
        {"a word longer than the line", "Pneumonoultramicroscopicsilicovolcanoconiosis" + std::string(40, 'x')},
        {"a soft hyphen", "Hyphen\u00ADated words break with an inserted hyphen"},
        {"a line separator", "One line\u2028and the next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto text = ns::MutableAttributedString::with(c.text, fontAttributes(12).get());
        // A new cache for each case, so nothing kept from one text can bear on the next.
        ns::ShapedTextCache cache;
        ns::ShapedTextCache::BrokenLine line;
        std::u16string_view units = text->characters();
        // The refusal has to come on the first line, asked from offset 0 with 200 points (204800
        // units) of room. The long word has 45 + 40 = 85 letters and no space to break at.
        EXPECT_FALSE(cache.breakLine(units, 0, units.size(), 200 * unitsPerPoint, shape(text.get()), &line));
    }
}
