#pragma once
// The shaped widths, heights and break places of a text's characters, kept
// across edits so that lines can be broken again without shaping again: an
// edit throws away only the pieces of text around it (pieces end after a
// space, where shaping starts afresh), and the rest only moves along.
//
// The lines broken here follow pango's greedy rule for word-wrapped, left
// aligned lines (a line ends at the last break whose text, less one white
// character before it, fits), so they are what a pango layout of the same
// text makes; where a character could make them differ (a tab, a line
// separator, a break that inserts a hyphen, a word longer than the line,
// letter spacing), no line is predicted and pango lays it out.
#include "foundation/runtime/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ns {

class ParagraphLayout;

class NS_EXPORT ShapedTextCache {
public:
    // Lays out a piece of the text (`range`, inside one paragraph) on one
    // unwrapped line; null when the piece must not be predicted.
    using PieceShaper = std::function<std::shared_ptr<const ParagraphLayout>(Range range)>;

    struct BrokenLine {
        std::size_t end = 0;        // the next line's first character, or the paragraph's end
        int width = 0;              // without a white character it breaks after
        int ascent = 0, descent = 0;
    };

    // Forgets everything (new text, new attributes all over, a new storage).
    void clear();
    // Follows an edit of the text: `range` in the new text replaced
    // `range.length - delta` characters; `text` is the new text.
    void edited(std::u16string_view text, Range range, long delta);

    // Breaks the line that starts at `start` (a line start inside the
    // paragraph ending at `paragraphEnd`) to `width` pango units. False when
    // it cannot be predicted.
    bool breakLine(std::u16string_view text, std::size_t start, std::size_t paragraphEnd, int width,
                   const PieceShaper& shape, BrokenLine* line);

    // Whether a piece may start at `index`: after a space, before a letter or
    // digit (a break place whatever the piece holds), or at a paragraph's start.
    static bool isPieceBoundary(std::u16string_view text, std::size_t index);

private:
    struct Character {
        std::int32_t width = 0;
        std::uint16_t metrics = 0;  // index into metrics_
        std::uint8_t flags = 0;
    };
    enum : std::uint8_t { Shaped = 1, White = 2, BreakBefore = 4, Unpredictable = 8 };
    struct Metrics {
        int ascent = 0, descent = 0;
    };

    // Shapes the piece around `index` (unshaped); false when it could not be.
    bool shapePiece(std::u16string_view text, std::size_t index, std::size_t paragraphEnd, const PieceShaper& shape);
    std::uint16_t metricsIndex(int ascent, int descent);
    void fit(std::size_t length);

    std::vector<Character> characters_;
    std::vector<Metrics> metrics_;
};

} // namespace ns
