#include "appkit/ShapedTextCache.h"

#include "appkit/ParagraphLayout.h"
#include "foundation/text/TextIndex.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace ns {

namespace {

// A piece is shaped at least this long, so that shaping a paragraph takes few layouts.
constexpr std::size_t shapedPieceLength = 512;

bool shapedBreaksParagraph(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2029; }

bool shapedIsAsciiLetterOrDigit(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Characters whose lines pango sets by rules of their own: tab stops, line
// separators, and the soft hyphen's inserted hyphen.
bool shapedIsUnpredictable(char16_t c) { return c == u'\t' || c == 0x2028 || c == 0x00AD; }

} // namespace

bool ShapedTextCache::isPieceBoundary(std::u16string_view text, std::size_t index) {
    if (index == 0 || index >= text.size()) return true;
    char16_t before = text[index - 1];
    return shapedBreaksParagraph(before) || (before == u' ' && shapedIsAsciiLetterOrDigit(text[index]));
}

void ShapedTextCache::clear() {
    characters_.clear();
    metrics_.clear();
}

void ShapedTextCache::fit(std::size_t length) {
    if (characters_.size() == length) return;
    characters_.assign(length, Character{});
}

void ShapedTextCache::edited(std::u16string_view text, Range range, long delta) {
    if (characters_.empty()) return;
    long replaced = static_cast<long>(range.length) - delta;
    if (replaced < 0 || range.location + static_cast<std::size_t>(replaced) > characters_.size() ||
        characters_.size() + range.length - static_cast<std::size_t>(replaced) != text.size()) {
        clear();
        return;
    }
    auto at = characters_.begin() + range.location;
    if (static_cast<std::size_t>(replaced) > range.length) {
        characters_.erase(at, at + (replaced - range.length));
    } else if (static_cast<std::size_t>(replaced) < range.length) {
        characters_.insert(at, range.length - static_cast<std::size_t>(replaced), Character{});
    }
    // What was shaped together with the edited characters is shaped again.
    std::size_t from = range.location, to = MaxRange(range);
    while (!isPieceBoundary(text, from)) --from;
    while (!isPieceBoundary(text, to)) ++to;
    std::fill(characters_.begin() + from, characters_.begin() + to, Character{});
}

std::uint16_t ShapedTextCache::metricsIndex(int ascent, int descent) {
    for (std::size_t i = 0; i < metrics_.size(); ++i)
        if (metrics_[i].ascent == ascent && metrics_[i].descent == descent) return static_cast<std::uint16_t>(i);
    metrics_.push_back({ascent, descent});
    return static_cast<std::uint16_t>(metrics_.size() - 1);
}

bool ShapedTextCache::shapePiece(std::u16string_view text, std::size_t index, std::size_t paragraphEnd,
                                 const PieceShaper& shape) {
    std::size_t start = index;
    while (!isPieceBoundary(text, start)) --start;
    std::size_t end = std::min(paragraphEnd, std::max(index + 1, start + shapedPieceLength));
    while (end < paragraphEnd && !isPieceBoundary(text, end)) ++end;
    // Every metrics index must fit its field; so many sizes in one text are not kept.
    if (metrics_.size() > 60000) return false;

    std::shared_ptr<const ParagraphLayout> layout = shape({static_cast<unsigned>(start), static_cast<unsigned>(end - start)});
    Character* piece = characters_.data() + start;
    std::fill(piece, piece + (end - start), Character{0, 0, Shaped});
    if (!layout) {
        for (std::size_t i = 0; i < end - start; ++i) piece[i].flags |= Unpredictable;
        return true;
    }
    PangoLayout* pango = layout->pangoLayout();
    const TextIndex& units = layout->textIndex();
    const char* utf8 = layout->text().data();

    // Break places and white space, per character as pango counts them.
    int count = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(pango, &count);
    std::size_t unit = 0;
    for (int k = 0; unit < end - start && k < count; ++k) {
        Character& c = piece[unit];
        c.flags = Shaped;
        if (attributes[k].is_white) c.flags |= White;
        if (attributes[k].is_line_break) c.flags |= BreakBefore;
#if PANGO_VERSION_CHECK(1, 50, 0)
        if (attributes[k].is_line_break && attributes[k].break_inserts_hyphen) c.flags |= Unpredictable;
#endif
        if (shapedIsUnpredictable(text[start + unit])) c.flags |= Unpredictable;
        bool pair = (text[start + unit] & 0xFC00) == 0xD800 && unit + 1 < end - start;
        unit += pair ? 2 : 1;
    }
    // A piece starts where a line may break, whatever pango says of a text's first character.
    piece[0].flags |= BreakBefore;

    // Widths, and heights above and below the baseline, run by run.
    std::vector<int> widths;
    PangoLayoutIter* iter = pango_layout_get_iter(pango);
    int baseline = pango_layout_iter_get_baseline(iter);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run) continue;
        PangoRectangle logical{};
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        std::uint16_t metrics = metricsIndex(baseline - logical.y, logical.y + logical.height - baseline);
        widths.assign(static_cast<std::size_t>(run->item->num_chars), 0);
        pango_glyph_item_get_logical_widths(run, utf8, widths.data());
        std::size_t at = units.indexOfByteOffset(static_cast<std::size_t>(run->item->offset));
        const char* p = utf8 + run->item->offset;
        for (int width : widths) {
            if (at >= end - start) break;
            piece[at].width = width;
            piece[at].metrics = metrics;
            gunichar character = g_utf8_get_char(p);
            p = g_utf8_next_char(p);
            if (character > 0xFFFF && at + 1 < end - start) piece[at + 1].metrics = metrics;
            at += character > 0xFFFF ? 2 : 1;
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return true;
}

bool ShapedTextCache::breakLine(std::u16string_view text, std::size_t start, std::size_t paragraphEnd, int width,
                                const PieceShaper& shape, BrokenLine* line) {
    fit(text.size());
    if (start >= paragraphEnd || paragraphEnd > text.size()) return false;
    long long total = 0;
    int ascent = 0, descent = 0;
    BrokenLine best;
    bool found = false;
    std::size_t i = start;
    for (; i < paragraphEnd; ++i) {
        if (!(characters_[i].flags & Shaped) && !shapePiece(text, i, paragraphEnd, shape)) return false;
        const Character& c = characters_[i];
        if (c.flags & Unpredictable) return false;
        if (i > start && (c.flags & BreakBefore)) {
            // A white character the line breaks after hangs past its end.
            const Character& before = characters_[i - 1];
            long long fitted = total - ((before.flags & White) ? before.width : 0);
            if (fitted > width) break; // and so would every later break
            best = {i, static_cast<int>(fitted), ascent, descent};
            found = true;
        }
        // Past here, even a break after this character would not fit.
        if (total > width) break;
        total += c.width;
        const Metrics& metrics = metrics_[c.metrics];
        ascent = std::max(ascent, metrics.ascent);
        descent = std::max(descent, metrics.descent);
    }
    if (i == paragraphEnd && total <= width) {
        // The paragraph's last line; not broken, it keeps its white space's width.
        *line = {paragraphEnd, static_cast<int>(total), ascent, descent};
        return true;
    }
    // A word too long for the line runs over it, as pango sets it.
    if (!found) return false;
    *line = best;
    return true;
}

} // namespace ns
