#pragma once
// Lays out a text storage's text in its text containers through pango and
// answers where characters are: rectangles of ranges, the lines, the
// character under a point; and draws the text and its backgrounds through
// the current graphics context.
//
// Glyphs are counted as characters (one per UTF-16 unit), so glyph and
// character ranges are the same; ligatures and composed characters do not
// change indexes. All the text is laid out in the first container (no text
// flows on into later ones), under the paragraph settings of the first
// character's paragraph style (see ParagraphLayout): first in one pango
// layout, then, edit by edit, the changed lines in layouts of their own.
// Lines an edit only moved along a long paragraph are broken again from the
// shaped widths kept for its characters (ShapedTextCache) and laid out by
// pango only when drawn or measured closely, which checks the breaks.
// Container coordinates run from the top left, y down, as in the flipped
// text view that shows them.
#include "appkit/MutableAttributedString.h"
#include "appkit/ShapedTextCache.h"
#include "foundation/runtime/Weak.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutLine PangoLayoutLine;

namespace ns {

class TextContainer;
class ParagraphLayout;
class TextStorage;

class NS_EXPORT LayoutManager : public Object {
    NS_OBJECT(LayoutManager, Object)
    static void describeClass(ClassBuilder<LayoutManager>& b);
    ~LayoutManager() override;

    TextStorage* textStorage() const { return textStorage_.get(); }
    // Called by the storage when it adds or removes this manager.
    void setTextStorage(TextStorage* storage);
    // Moves this manager and the others of its storage to `storage`.
    void replaceTextStorage(TextStorage* storage);

    const std::vector<Ref<TextContainer>>& textContainers() const { return containers_; }
    void addTextContainer(TextContainer* container);
    void insertTextContainerAtIndex(TextContainer* container, std::size_t index);
    void removeTextContainerAtIndex(std::size_t index);
    void textContainerChangedGeometry(TextContainer* container);

    // Told by the storage after it processed an edit: `range` is what the
    // edit changed, in the new text; `invalidated` also holds what fixing
    // attributes touched.
    void textStorageEdited(TextStorage* storage, unsigned mask, Range range, long delta, Range invalidated);
    void invalidateLayout();
    // What changed on screen since the last call, in container coordinates:
    // the lines the edits since then laid out differently, and the room below
    // them when lines moved or went. False when anything may have changed (a
    // new container size, temporary attributes, a new storage), and the whole
    // text must be drawn again.
    bool takeChangedRect(Rect* rect);

    std::size_t numberOfGlyphs() const;
    // Clipped to the text.
    Range glyphRangeForCharacterRange(Range range, Range* actualCharacterRange = nullptr) const;
    Range characterRangeForGlyphRange(Range range, Range* actualGlyphRange = nullptr) const;
    Range glyphRangeForTextContainer(TextContainer* container) const;
    TextContainer* textContainerForGlyphAtIndex(std::size_t index, Range* effectiveRange = nullptr) const;

    // The box of the glyphs (for an empty range: the insertion point's line
    // height at zero width) in container coordinates, padding included.
    Rect boundingRectForGlyphRange(Range range, TextContainer* container) const;
    // The lines' boxes of the text, from the container's top left, padding included.
    Rect usedRectForTextContainer(TextContainer* container) const;
    // The line holding the glyph: its whole width in the container, and the part used.
    Rect lineFragmentRectForGlyphAtIndex(std::size_t index, Range* effectiveGlyphRange = nullptr) const;
    Rect lineFragmentUsedRectForGlyphAtIndex(std::size_t index, Range* effectiveGlyphRange = nullptr) const;
    // Every line's glyph range, in order (an empty text has one empty line).
    std::vector<Range> lineGlyphRanges() const;
    // The glyph ranges of the lines `range` touches (of the line holding its
    // location when empty), in order.
    std::vector<Range> lineGlyphRangesInRange(Range range) const;
    // The whole lines that `bounds`, in container coordinates, touches.
    Range glyphRangeForBoundingRect(Rect bounds, TextContainer* container) const;

    // The glyph nearest the point (points beyond a line's end answer its
    // last glyph, points above or below the text the first or last line)
    // and how far through it the point lies, 0 to 1. An empty text answers 0.
    std::size_t glyphIndexForPoint(Point point, TextContainer* container, float* fractionOfDistanceThroughGlyph = nullptr) const;
    std::size_t characterIndexForPoint(Point point, TextContainer* container,
                                       float* fractionOfDistanceBetweenInsertionPoints = nullptr) const;

    // Drawing on the current graphics context with the container's origin at
    // `origin`, in flipped coordinates. The background fills the runs that
    // have a background colour (subclasses draw more behind the glyphs);
    // glyphs draw the text of the lines the range touches.
    virtual void drawBackgroundForGlyphRange(Range range, Point origin) const;
    void drawGlyphsForGlyphRange(Range range, Point origin) const;

    // Attributes for display only (colours), kept beside the text: they move
    // with edits but are never part of the storage.
    Dictionary* temporaryAttributesAtCharacterIndex(std::size_t index, Range* effectiveRange = nullptr) const;
    void setTemporaryAttributes(const Dictionary* attributes, Range range);
    void addTemporaryAttributes(const Dictionary* attributes, Range range);
    void addTemporaryAttribute(std::string_view name, Object* value, Range range);
    void removeTemporaryAttribute(std::string_view name, Range range);

    bool showsInvisibleCharacters() const { return showsInvisibles_; }
    void setShowsInvisibleCharacters(bool flag);
    bool showsControlCharacters() const { return showsControls_; }
    void setShowsControlCharacters(bool flag);

protected:
    LayoutManager();

private:
    // A laid-out line and the layout that holds it. After an edit, the lines
    // it changed are laid out anew (a paragraph, or lines of one, in a layout
    // of their own) and the others keep their layouts: lines after the edit
    // only move along the text and down the page. A line broken from the
    // kept widths has no layout until one is needed (see realizeLine).
    struct Line {
        std::shared_ptr<const ParagraphLayout> layout;
        PangoLayoutLine* pangoLine = nullptr;
        Range glyphs;               // with its line end
        long base = 0;              // the text's index of the layout's first character
        float y = 0, height = 0;    // in the text
        float x = 0, width = 0;     // used part, in the layout
        long long top = 0;          // y, in pango units
        int layoutTop = 0;          // y in its layout, in pango units
        int heightUnits = 0, ascent = 0, xUnits = 0, widthUnits = 0;
        int firstCharacter = 0;     // code points before it in its layout, as pango counts characters
        bool startsParagraph = false;
    };
    // The edits since changes were last taken, and what they changed on screen.
    struct PendingEdit {
        bool whole = false;
        bool changed = false;       // top and bottom hold a change
        float top = 0, bottom = 0;  // in the text
    };
    // The part of the text that edits since the last layout changed, in the text as it is now.
    struct DirtySpan {
        std::size_t start = 0, end = 0;
        long delta = 0;
    };
    // Brings the lines up to date with the edits and lays out the whole text.
    void ensureLayout() const;
    // Brings the lines up to date with the edits, laying out no further than
    // what was laid out before (a long text is laid out as far as it is shown).
    void updateLayout() const;
    // Lays out, after updateLayout, at least through the line holding
    // character `index` and down to where a line starts below `bottom` (pango units).
    void ensureLayoutThrough(std::size_t index) const;
    void ensureLayoutDown(long long bottom) const;
    void extendLayout(std::size_t index, long long bottom) const;
    void layOutWhole() const;
    void layOutInOnePiece() const;
    // Reads from the whole text's layout settings how edits may be laid out.
    void decideHowToLayOut(const ParagraphLayout& layout, std::size_t length) const;
    // A stretch of the text laid out apart: a paragraph from `at`, or in a long
    // paragraph the lines of the next `window` characters from `at`, a line
    // start. Its last lines are not `trusted` when it ends inside a paragraph.
    struct Stretch {
        std::vector<Line> lines;
        std::size_t trusted = 0;
        std::size_t end = 0, separator = 0;
        bool wholeParagraph = false;
    };
    Stretch layOutStretch(std::size_t at, std::size_t window, bool atParagraphStart, long long top) const;
    // The lines of `layout`, whose text starts at `base` in the text and whose top lies at `top`.
    static std::vector<Line> linesOf(const std::shared_ptr<const ParagraphLayout>& layout, std::size_t base,
                                     long long top);
    void measureUsed() const;
    float lineWidth() const;
    // Notes what changed on screen between the lines before an edit of
    // `start` to `end` (`delta` longer) and after it.
    void noteLineChanges(const Line* before, std::size_t beforeCount, const Line* after, std::size_t afterCount,
                         std::size_t start, std::size_t end, long delta) const;
    // Lays out again only what the pending edits changed; false when the text
    // must be laid out whole. Lines past the edit in its paragraph are
    // broken from the kept widths where `predicts`.
    bool layOutEdits(bool predicts = true) const;
    // The shaper of the kept widths: a piece of the text on one unwrapped line.
    ShapedTextCache::PieceShaper pieceShaper() const;
    // Gives line `index`, broken from the kept widths, the pango layout it
    // is drawn and measured with; where pango breaks it otherwise, lays the
    // lines out with pango from there. True when lines changed.
    bool realizeLine(std::size_t index) const;
    // Realizes the lines the range touches (the line holding its location when empty).
    void realizeLinesTouching(Range range) const;
    // The text of `range` as laid out: the storage's attributes with the temporary ones, without backgrounds.
    Ref<AttributedString> laidOutText(Range range) const;
    // Adds lines from `top` to `bottom` to what changed on screen.
    void noteChange(float top, float bottom) const;
    void discardLayout();
    void noteEdit(Range range, long delta);
    std::size_t length() const;
    float padding() const;
    std::size_t lineIndexOf(std::size_t index) const;
    // Per line touched, the box of the range's part, in container coordinates.
    std::vector<Rect> rectsForRange(Range range) const;
    // The left edge of the grapheme at `index` of the text, on line `line`
    // (indexes past its end answer its end), in the layout.
    float indexX(std::size_t line, std::size_t index) const;

    Weak<TextStorage> textStorage_;
    std::vector<Ref<TextContainer>> containers_;
    Ref<MutableAttributedString> temporary_;
    bool showsInvisibles_ = false;
    bool showsControls_ = false;

    // The laid-out text, brought up to date on first use after a change.
    mutable std::vector<Line> lines_;
    mutable bool needsLayout_ = true;
    mutable bool needsWholeLayout_ = true;
    mutable std::unique_ptr<DirtySpan> dirty_;
    // What the lines were laid out under: the first character's paragraph
    // style and font, the line width, and whether an edit can be laid out
    // paragraph by paragraph, and inside a paragraph line by line.
    mutable Ref<Object> style_, font_;
    mutable float width_ = 0;
    mutable int spacing_ = 0;
    mutable bool byParagraph_ = false, byLine_ = false;
    // Whether lines may be broken from the kept widths (word-wrapped, left
    // aligned, unjustified), the width they are broken to (pango units), and
    // the head indent all lines start at.
    mutable bool byRuns_ = false;
    mutable int wrapWidth_ = 0;
    mutable float indent_ = 0;
    mutable ShapedTextCache shaped_;
    mutable Size used_{};
    mutable std::unique_ptr<PendingEdit> edit_;
    // Where lines can be laid out one stretch after another, a long text is
    // laid out only as far as it is asked for: the lines then end at
    // `frontier_`, where the next line starts, `frontierTop_` down, at a
    // paragraph's start or not. `laidLength_` is the text's length when the
    // lines were last brought up to date.
    mutable bool complete_ = true;
    mutable std::size_t frontier_ = 0, laidLength_ = 0;
    mutable long long frontierTop_ = 0;
    mutable bool frontierStartsParagraph_ = true;
};

} // namespace ns
