#pragma once
// Lays out a text storage's text in its text containers through pango and
// answers where characters are: rectangles of ranges, the lines, the
// character under a point; and draws the text and its backgrounds through
// the current graphics context.
//
// Glyphs are counted as characters (one per UTF-16 unit), so glyph and
// character ranges are the same; ligatures and composed characters do not
// change indexes. All the text is laid out in the first container (no text
// flows on into later ones), in one pango layout whose paragraph settings
// come from the first character's paragraph style (see ParagraphLayout).
// Container coordinates run from the top left, y down, as in the flipped
// text view that shows them.
#include "appkit/MutableAttributedString.h"
#include "foundation/runtime/Weak.h"

#include <memory>
#include <string>
#include <vector>

namespace ns {

class TextContainer;
class TextIndex;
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
    struct Line {
        Range glyphs;       // with its line end
        float y, height;    // in the layout
        float x, width;     // used part, in the layout
        int firstCharacter; // code points before it, as pango counts characters
    };
    // The edits since changes were last taken: where they fell and how the lines were before them.
    struct PendingEdit {
        std::vector<Line> before;
        std::size_t start = 0, end = 0; // in the text as it is now
        long delta = 0;
        bool whole = false;
    };
    void ensureLayout() const;
    void discardLayout();
    void noteEdit(Range range, long delta);
    std::size_t length() const;
    float padding() const;
    std::size_t lineIndexOf(std::size_t index) const;
    // Per line touched, the box of the range's part, in container coordinates.
    std::vector<Rect> rectsForRange(Range range) const;
    // The left edge of the grapheme at `byte`, on line `line` (bytes past its
    // end answer its end), in the layout.
    float byteX(std::size_t line, std::size_t byte) const;

    Weak<TextStorage> textStorage_;
    std::vector<Ref<TextContainer>> containers_;
    Ref<MutableAttributedString> temporary_;
    bool showsInvisibles_ = false;
    bool showsControls_ = false;

    // The laid-out text, rebuilt on first use after a change.
    mutable Ref<MutableAttributedString> display_; // the text with the temporary attributes
    mutable std::unique_ptr<ParagraphLayout> layout_;
    mutable std::string utf8_;
    mutable std::unique_ptr<TextIndex> index_;
    mutable std::vector<Line> lines_;
    std::unique_ptr<PendingEdit> edit_;
};

} // namespace ns
