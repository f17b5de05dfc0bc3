/*
 * Lays out a text storage in lines with pango, and answers where text stands, what lies at a point
 * and how to draw it. Edits are gathered in dirty_ until a query needs lines; updateLayout then
 * patches the old lines_ or starts over, and extendLayout goes on from a frontier as far as the
 * query reaches. Glyph and character indices are the same here. Some lines are broken from kept
 * widths and have no pango layout, so code that needs one calls realizeLine first. Positions are
 * kept in whole pango units, with floats derived from them.
 */
#include "appkit/LayoutManager.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/TextContainer.h"
#include "appkit/ParagraphLayout.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/Font.h"
#include "appkit/ShapedTextCache.h"
#include "appkit/TextLayout.h"
#include "appkit/TextStorage.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/TextIndex.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ns {

NS_DEFINE_CLASS_NAMED(LayoutManager, "NSLayoutManager")

void LayoutManager::describeClass(ClassBuilder<LayoutManager>& b) {
    NS_METHODS(b, addTextContainer, textContainerChangedGeometry, invalidateLayout, numberOfGlyphs,
               replaceTextStorage)
        NS_PROPERTIES((textStorage, setTextStorage), (showsInvisibleCharacters, setShowsInvisibleCharacters),
                      (showsControlCharacters, setShowsControlCharacters))
        .method("removeTextContainerAtIndex:", &LayoutManager::removeTextContainerAtIndex)
        .method("boundingRectForGlyphRange:inTextContainer:", &LayoutManager::boundingRectForGlyphRange)
        NS_MEMBERS(usedRectForTextContainer, glyphRangeForTextContainer)
        .method("drawBackgroundForGlyphRange:atPoint:", &LayoutManager::drawBackgroundForGlyphRange)
        .method("drawGlyphsForGlyphRange:atPoint:", &LayoutManager::drawGlyphsForGlyphRange)
        .method("setTemporaryAttributes:forCharacterRange:", &LayoutManager::setTemporaryAttributes)
        .method("addTemporaryAttributes:forCharacterRange:", &LayoutManager::addTemporaryAttributes)
        .method("addTemporaryAttribute:value:forCharacterRange:", &LayoutManager::addTemporaryAttribute)
        .method("removeTemporaryAttribute:forCharacterRange:", &LayoutManager::removeTemporaryAttribute)
        .method(
            "glyphRangeForCharacterRange:actualCharacterRange:",
            +[](LayoutManager* self, Range range, Object*) {
                // The trailing pointer argument of the selector is accepted and ignored, here and
                // in the three methods below; the caller gets just the returned value.
                return self->glyphRangeForCharacterRange(range);
            })
        .method(
            "characterRangeForGlyphRange:actualGlyphRange:",
            +[](LayoutManager* self, Range range, Object*) {
                return self->characterRangeForGlyphRange(range);
            })
        .method(
            "lineFragmentRectForGlyphAtIndex:effectiveRange:",
            +[](LayoutManager* self, unsigned index, Object*) {
                return self->lineFragmentRectForGlyphAtIndex(index);
            })
        .method(
            "lineFragmentUsedRectForGlyphAtIndex:effectiveRange:",
            +[](LayoutManager* self, unsigned index, Object*) {
                return self->lineFragmentUsedRectForGlyphAtIndex(index);
            });
}

LayoutManager::LayoutManager() : temporary_(make<MutableAttributedString>()) {}

LayoutManager::~LayoutManager() = default;

void LayoutManager::setTextStorage(TextStorage* storage) {
    textStorage_ = storage;
    std::size_t length = storage ? storage->length() : 0;
    // Temporary attributes live on a string of spaces as long as the text, so an index means the
    // same place in both. A new storage starts without such attributes, and a null one leaves an
    // empty string.
    temporary_->setAttributedString(AttributedString::with(std::string(length, ' ')).get());
    invalidateLayout();
}

void LayoutManager::replaceTextStorage(TextStorage* storage) {
    // The strong reference keeps the old storage alive while its managers leave it. They are first
    // copied to a list of their own, since the loop takes them out of the storage one by one.
    // Every manager of the old storage moves, not just this one.
    Ref<TextStorage> old = textStorage_.strong();
    if (!storage || old.get() == storage) return;
    std::vector<Ref<LayoutManager>> managers;
    if (old) managers = old->layoutManagers();
    else managers.emplace_back(this);
    for (const Ref<LayoutManager>& manager : managers) {
        if (old) old->removeLayoutManager(manager.get());
        storage->addLayoutManager(manager.get());
    }
}

void LayoutManager::addTextContainer(TextContainer* container) { insertTextContainerAtIndex(container, containers_.size()); }

void LayoutManager::insertTextContainerAtIndex(TextContainer* container, std::size_t index) {
    if (!container) raise(NSInvalidArgumentException, "-[NSLayoutManager insertTextContainer:atIndex:]: nil container");
    // An index equal to the count is allowed and appends.
    if (index > containers_.size())
        raise(NSRangeException, "-[NSLayoutManager insertTextContainer:atIndex:]: index %lu beyond %lu", index,
              containers_.size());
    containers_.insert(containers_.begin() + static_cast<std::ptrdiff_t>(index), Ref<TextContainer>(container));
    container->setLayoutManager(this);
    // The first container alone sets the width of the lines, and the new one may have become the
    // first.
    invalidateLayout();
}

void LayoutManager::removeTextContainerAtIndex(std::size_t index) {
    if (index >= containers_.size())
        raise(NSRangeException, "-[NSLayoutManager removeTextContainerAtIndex:]: index %lu beyond %lu", index,
              containers_.size());
    // The container lets go of this manager before the erase, which may release the last reference
    // to the container.
    containers_[index]->setLayoutManager(nullptr);
    containers_.erase(containers_.begin() + static_cast<std::ptrdiff_t>(index));
    invalidateLayout();
}

void LayoutManager::textContainerChangedGeometry(TextContainer*) { invalidateLayout(); }

// The range is given in the text after the edit, and delta is the change in length. When
// attributes alone changed, delta is put to 0.
void LayoutManager::textStorageEdited(TextStorage*, unsigned mask, Range range, long delta, Range) {
    if (mask & TextStorageEditedCharacters) {
        // The temporary attributes follow the text; new text has none.
        Range before{range.location, static_cast<unsigned>(static_cast<long>(range.length) - delta)};
        // The range the edit replaced in the old text has the new length less delta: 6 characters
        // typed over 2 at index 5 come as range {5, 6} with delta 4, so before is {5, 2}. If that
        // reaches past the string of spaces, the two are out of step; the string is then built
        // anew, and its attributes are lost.
        if (MaxRange(before) <= temporary_->length()) {
            temporary_->replaceCharactersInRangeWithAttributedString(
                before, AttributedString::with(std::string(range.length, ' ')).get());
        } else {
            setTextStorage(textStorage_.get());
            return;
        }
    } else {
        delta = 0;
    }
    // The kept widths follow the text at once, edit by edit, while the lines wait for
    // updateLayout.
    if (TextStorage* storage = textStorage_.get()) shaped_.edited(storage->characters(), range, delta);
    noteEdit(range, delta);
}

// Two records are kept. What the display must redraw goes into edit_, which lives until
// takeChangedRect; what text must be laid out again goes into dirty_, which lives until the next
// layout.
void LayoutManager::noteEdit(Range range, long delta) {
    if (!edit_) {
        edit_ = std::make_unique<PendingEdit>();
        // Never laid out since the last look: nothing to compare with.
        edit_->whole = lines_.empty();
    }
    needsLayout_ = true;
    if (!dirty_) {
        dirty_ = std::make_unique<DirtySpan>(DirtySpan{range.location, MaxRange(range), delta});
        return;
    }
    // Another edit before the text was laid out again: one span covering both, in today's text.
    std::size_t oldEnd = range.location + static_cast<std::size_t>(static_cast<long>(range.length) - delta);
    // The older span's end is brought into today's text: it stays if it lies before this edit,
    // moves by delta if it lies behind the replaced text, and else becomes this edit's end. With 3
    // characters typed at 10 the span is 10 to 13, delta 3. Deleting 2 at 4 then gives oldEnd 6,
    // so 13 becomes 11, and the span is 4 to 11 with delta 1.
    std::size_t end = dirty_->end <= range.location ? dirty_->end
                      : dirty_->end >= oldEnd      ? static_cast<std::size_t>(static_cast<long>(dirty_->end) + delta)
                                                   : MaxRange(range);
    dirty_->start = std::min<std::size_t>(dirty_->start, range.location);
    dirty_->end = std::max<std::size_t>(end, MaxRange(range));
    dirty_->delta += delta;
}

// For changes that no span of text describes, such as a new width: the layout is dropped, and
// takeChangedRect will ask for everything to be redrawn.
void LayoutManager::invalidateLayout() {
    if (!edit_) edit_ = std::make_unique<PendingEdit>();
    edit_->whole = true;
    discardLayout();
}

// The flags complete_ and frontier_ keep old values here. They hold again once updateLayout has
// run layOutWhole, so lines are to be reached through the ensure methods.
void LayoutManager::discardLayout() {
    shaped_.clear();
    lines_.clear();
    dirty_.reset();
    needsLayout_ = needsWholeLayout_ = true;
}

// Widens one band to cover old and new changes: 10 to 20 and then 40 to 50 give 10 to 50, the gap
// included. Without a pending edit, or when everything is to be redrawn anyway, there is nothing
// to note.
void LayoutManager::noteChange(float top, float bottom) const {
    if (!edit_ || edit_->whole) return;
    if (edit_->changed) {
        top = std::min(top, edit_->top);
        bottom = std::max(bottom, edit_->bottom);
    }
    edit_->changed = true;
    edit_->top = top;
    edit_->bottom = bottom;
}

// Trims the lines that look the same from both ends of the old and new lists, and notes the band
// covering what remains of either. Both lists must start at the same line of the page, and the old
// one must still hold its old positions.
void LayoutManager::noteLineChanges(const Line* before, std::size_t beforeCount, const Line* after,
                                    std::size_t afterCount, std::size_t start, std::size_t end, long delta) const {
    // The shift is how far the text after the edit has moved, so an old line at 40 matches a new
    // one at 43 after 3 characters were typed. A line that moved down the page does not match,
    // since y is compared too.
    auto same = [](const Line& a, const Line& b, long shift) {
        return static_cast<long>(a.glyphs.location) + shift == static_cast<long>(b.glyphs.location) &&
               a.glyphs.length == b.glyphs.length && a.y == b.y && a.height == b.height && a.x == b.x &&
               a.width == b.width;
    };
    // Lines wholly before the edit that kept their place and breaks are drawn as they were...
    std::size_t first = 0;
    while (first < beforeCount && first < afterCount && MaxRange(after[first].glyphs) < start &&
           same(before[first], after[first], 0))
        ++first;
    // ...and so are lines wholly after it that only moved along the text.
    std::size_t oldLast = beforeCount, newLast = afterCount;
    while (oldLast > first && newLast > first && after[newLast - 1].glyphs.location > end &&
           same(before[oldLast - 1], after[newLast - 1], delta)) {
        --oldLast;
        --newLast;
    }
    if (afterCount > 0) {
        // At least the line the edit is on.
        first = std::min(first, afterCount - 1);
        newLast = std::max(newLast, first + 1);
    }
    bool any = false;
    float top = 0, bottom = 0;
    auto take = [&](const Line& line) {
        top = any ? std::min(top, line.y) : line.y;
        bottom = any ? std::max(bottom, line.y + line.height) : line.y + line.height;
        any = true;
    };
    // Lines run down the page in order, so the first and last changed ones bound the band.
    if (newLast > first) {
        take(after[first]);
        take(after[newLast - 1]);
    }
    // Where old lines stood that no line stands on now.
    if (oldLast > first) {
        // When five lines became three, the place of the last two has to be cleared as well.
        take(before[std::min(first, beforeCount - 1)]);
        take(before[oldLast - 1]);
    }
    if (any) noteChange(top, bottom);
}

// Hands out what changed on the page since the last call. True with an empty rectangle means
// nothing to redraw, true with a filled one means that band, and false means redraw everything.
// The record is used up by the call.
bool LayoutManager::takeChangedRect(Rect* rect) {
    *rect = {};
    if (!edit_) return true;
    if (edit_->whole || containers_.empty()) {
        edit_.reset();
        return false;
    }
    // The layout fills in the record through noteChange, so edit_ is taken only after it. The
    // layout may also have started over and set whole, which is why that is tested again.
    updateLayout();
    std::unique_ptr<PendingEdit> edit = std::move(edit_);
    if (edit->whole) return false;
    if (!edit->changed) return true;
    float width = containers_.front()->containerSize().width;
    // A container without a real width limit would give an endless rectangle; the used width
    // stands in for it, at the price of laying out the whole text.
    if (width >= TextContainer::unlimited / 2) width = usedRectForTextContainer(containers_.front().get()).size.width;
    *rect = {{0, edit->top}, {width, edit->bottom - edit->top}};
    return true;
}

std::size_t LayoutManager::length() const {
    TextStorage* storage = textStorage_.get();
    return storage ? storage->length() : 0;
}

float LayoutManager::padding() const { return containers_.empty() ? 0 : containers_.front()->lineFragmentPadding(); }

namespace {

bool layoutBreaksParagraph(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2029; }

// The end of the paragraph `from` is in (its separator's index, or `limit`
// when none comes before it), and the length of its separator.
std::size_t layoutParagraphEnd(std::u16string_view text, std::size_t from, std::size_t limit, std::size_t* separator) {
    std::size_t at = from;
    while (at < limit && !layoutBreaksParagraph(text[at])) ++at;
    *separator = 0;
    // A return with a line feed counts as one separator of two, even when the line feed lies at
    // the limit. In "ab\r\ncd" the paragraph from 0 ends at 2 with separator 2, and the next one
    // starts at 4.
    if (at < limit) *separator = text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
    return at;
}

// Characters that may turn a paragraph, or the lines around them, right to
// left: pango then sets each paragraph's direction from its first strong
// character, or from the paragraph before it.
bool layoutHoldsRightToLeft(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) {
        return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
               c == 0x200F || c == 0x202B || c == 0x202E || c == 0x2067 ||
               // high halves of the right-to-left planes' pairs
               c == 0xD802 || c == 0xD803 || c == 0xD83A || c == 0xD83B;
    });
}

bool layoutSameValue(const Object* a, const Object* b) { return a == b || (a && b && a->isEqual(b)); }

// Pango counts 1024 units to the point, so 2048 units are 2 points.
float layoutPoints(long long units) { return static_cast<float>(units) / PANGO_SCALE; }

// The bottom of a change that reaches below what is laid out.
constexpr float layoutBelowEverything = 1e9f;

} // namespace

// A copy of the storage's text with the temporary attributes laid over it, which is what pango
// gets to see. Those attributes can therefore change fonts and line breaks, not just colours. The
// storage itself stays untouched.
Ref<AttributedString> LayoutManager::laidOutText(Range range) const {
    TextStorage* storage = textStorage_.get();
    if (!storage) return make<MutableAttributedString>();
    auto text = dynamicCast<MutableAttributedString>(storage->attributedSubstringFromRange(range)->mutableCopy());
    text->beginEditing();
    std::size_t end = std::min<std::size_t>(MaxRange(range), temporary_->length());
    for (std::size_t at = range.location; at < end;) {
        Range run{};
        Dictionary* attributes = temporary_->attributesAtIndex(at, &run);
        // Runs are cut to the range asked for, and their places are counted from its start: for a
        // range from 100, a run from 105 to 110 lands at 5 with length 5.
        std::size_t to = std::min<std::size_t>(MaxRange(run), end);
        if (attributes->count() > 0)
            text->addAttributes(attributes, {static_cast<unsigned>(at - range.location), static_cast<unsigned>(to - at)});
        at = to;
    }
    // Backgrounds are filled by drawBackgroundForGlyphRange, not by pango.
    text->removeAttribute(NSBackgroundColorAttributeName, {0, static_cast<unsigned>(text->length())});
    text->endEditing();
    return text;
}

// Gives 0 when there is no container or no real limit, and at least 1 otherwise, so that a
// container narrower than its padding is not taken for one without limit: width 8 with padding 5
// would come to -2 and gives 1.
float LayoutManager::lineWidth() const {
    if (containers_.empty()) return 0;
    float containerWidth = containers_.front()->containerSize().width;
    return containerWidth < TextContainer::unlimited / 2 ? std::max(containerWidth - 2 * padding(), 1.0f) : 0;
}

// Reads the lines out of a finished pango layout. The layout's text starts at index base of the
// whole text, and its upper edge stands at top, in pango units. Byte offsets become text indices
// on the way, since pango counts UTF-8 bytes and the storage UTF-16 units.
std::vector<LayoutManager::Line> LayoutManager::linesOf(const std::shared_ptr<const ParagraphLayout>& layout,
                                                        std::size_t base, long long top) {
    std::vector<Line> lines;
    PangoLayout* pango = layout->pangoLayout();
    const TextIndex& index = layout->textIndex();
    const char* text = layout->text().data();
    int characters = 0, previousStart = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(pango);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical{};
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        Line entry;
        // Each line shares ownership of its layout, because pangoLine points into it.
        entry.layout = layout;
        entry.pangoLine = line;
        entry.base = static_cast<long>(base);
        entry.glyphs.location = static_cast<unsigned>(base + index.indexOfByteOffset(static_cast<std::size_t>(line->start_index)));
        // Characters are counted on from the previous line's start. Counting from the start of the
        // text for each line would make a long text quadratic.
        characters += static_cast<int>(g_utf8_pointer_to_offset(text + previousStart, text + line->start_index));
        previousStart = line->start_index;
        entry.firstCharacter = characters;
        entry.layoutTop = logical.y;
        // The place within the layout and the place on the page are both kept: when lines move
        // after an edit, top changes while layoutTop still fits the layout.
        entry.top = top + logical.y;
        entry.heightUnits = logical.height;
        // The iterator's baseline is measured from the layout's top, so the line's own top is
        // taken off.
        entry.ascent = pango_layout_iter_get_baseline(iter) - logical.y;
        entry.xUnits = logical.x;
        entry.widthUnits = logical.width;
        entry.startsParagraph = line->is_paragraph_start;
        entry.y = layoutPoints(entry.top);
        entry.height = layoutPoints(logical.height);
        entry.x = layoutPoints(logical.x);
        entry.width = layoutPoints(logical.width);
        lines.push_back(std::move(entry));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    // A line runs to the next one's start, its line break included.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // With base 100, lines starting at 100, 112 and 120 and a layout text of 27, the lengths
        // come out as 12, 8 and 7.
        std::size_t end = i + 1 < lines.size() ? lines[i + 1].glyphs.location : base + index.length();
        lines[i].glyphs.length = static_cast<unsigned>(end - lines[i].glyphs.location);
    }
    return lines;
}

void LayoutManager::measureUsed() const {
    used_ = {};
    if (lines_.empty()) return;
    // The right edge includes each line's offset, so a short line set to the right counts in full.
    // The height runs from the first line's top to the last one's bottom.
    int right = lines_.front().xUnits + lines_.front().widthUnits;
    for (const Line& line : lines_) right = std::max(right, line.xUnits + line.widthUnits);
    const Line& last = lines_.back();
    used_ = {layoutPoints(right) + indent_,
             layoutPoints(last.top + last.heightUnits - lines_.front().top)};
}

// Brings lines_ in step with the text, though not necessarily to its end: that is left to
// extendLayout. First the edits are patched in; if layOutEdits refuses, the text is laid out from
// scratch, and the old lines, where there are some, are compared with the new to keep the redrawn
// band small.
void LayoutManager::updateLayout() const {
    if (!needsLayout_) return;
    if (needsWholeLayout_ || !layOutEdits()) {
        std::vector<Line> before;
        bool compare = edit_ && !edit_->whole && dirty_ && !lines_.empty();
        // The old lines are moved out before layOutWhole clears them. With nothing to compare, the
        // whole page counts as changed.
        if (compare) before = std::move(lines_);
        else if (edit_) edit_->whole = true;
        layOutWhole();
        if (compare) {
            noteLineChanges(before.data(), before.size(), lines_.data(), lines_.size(), dirty_->start, dirty_->end,
                            dirty_->delta);
            // What is not laid out yet may differ from what was drawn there.
            if (!complete_) noteChange(lines_.empty() ? 0 : lines_.back().y, layoutBelowEverything);
        }
    }
    needsLayout_ = needsWholeLayout_ = false;
    dirty_.reset();
    // The next patch checks its delta against this length.
    laidLength_ = length();
}

void LayoutManager::ensureLayout() const {
    updateLayout();
    // Both limits are out of reach, so the layout goes on to the end of the text.
    extendLayout(std::numeric_limits<std::size_t>::max(), std::numeric_limits<long long>::max());
}

void LayoutManager::ensureLayoutThrough(std::size_t index) const {
    updateLayout();
    // The lowest possible bottom is passed, so the index alone decides how far to go.
    extendLayout(index, std::numeric_limits<long long>::min());
}

void LayoutManager::ensureLayoutDown(long long bottom) const {
    updateLayout();
    // Index 0 still asks for one stretch when nothing is laid out, so there is a line to answer
    // with even for a bottom of 0 or less.
    extendLayout(0, bottom);
}

void LayoutManager::extendLayout(std::size_t index, long long bottom) const {
    if (complete_) return;
    // Asked for all of it before any of it: one layout over the whole text.
    if (lines_.empty() && index == std::numeric_limits<std::size_t>::max()) {
        layOutInOnePiece();
        return;
    }
    const std::size_t length = this->length();
    std::size_t window = 1024;
    // Goes on until the frontier lies past the index and at or below the bottom asked for. The
    // frontier is the index and height at which the next stretch starts; lines_ covers the text
    // before it without gaps.
    while (!complete_ && (frontier_ <= index || frontierTop_ < bottom)) {
        // A window as long as what is asked for seems to need, from the
        // characters per height laid out so far: a long paragraph is laid out
        // in few stretches, each breaking its last lines again.
        if (index != std::numeric_limits<std::size_t>::max() && index >= frontier_)
            window = std::max(window, index - frontier_ + 256);
        // With 10000 characters on a height of 500 and 200 more wanted, the guess is 10000 * 200 /
        // 500 + 256 = 4256 characters. It needs some height laid out to judge by.
        if (bottom > frontierTop_ && frontierTop_ > 0 && bottom != std::numeric_limits<long long>::max())
            window = std::max(window, static_cast<std::size_t>(static_cast<double>(frontier_) *
                                                               static_cast<double>(bottom - frontierTop_) /
                                                               static_cast<double>(frontierTop_)) + 256);
        Stretch stretch = layOutStretch(frontier_, window, frontierStartsParagraph_, frontierTop_);
        if (!stretch.wholeParagraph) {
            window *= 2;
            // Too few lines to trust one: the same place is tried again with twice the window.
            // Doubling reaches the paragraph's end at last, where every line is trusted.
            if (stretch.trusted == 0) continue;
            // The first line not trusted is dropped, but its start is the new frontier, in the
            // middle of the paragraph.
            const Line& next = stretch.lines[stretch.trusted];
            frontier_ = next.glyphs.location;
            frontierTop_ = next.top;
            frontierStartsParagraph_ = false;
            lines_.insert(lines_.end(), std::make_move_iterator(stretch.lines.begin()),
                          std::make_move_iterator(stretch.lines.begin() + static_cast<std::ptrdiff_t>(stretch.trusted)));
            continue;
        }
        lines_.insert(lines_.end(), std::make_move_iterator(stretch.lines.begin()),
                      std::make_move_iterator(stretch.lines.end()));
        // The paragraph's last line runs through its separator.
        Line& last = lines_.back();
        // The layout was made without the separator, so the last line is lengthened here: a
        // paragraph of 10 with a line feed whose last line starts at 6 gets length 5, not 4.
        last.glyphs.length = static_cast<unsigned>(stretch.end + stretch.separator - last.glyphs.location);
        // Text ending in a line break does not stop here yet: for "ab\n" the first stretch ends at
        // 2 of 3, and a second, empty one at 3 gives the empty last line.
        if (stretch.end == length) {
            complete_ = true;
            break;
        }
        frontier_ = stretch.end + stretch.separator;
        frontierStartsParagraph_ = true;
        // Separate layouts know nothing of each other, so the spacing that pango would put between
        // two paragraphs is added by hand.
        frontierTop_ = lines_.back().top + lines_.back().heightUnits + spacing_;
    }
    measureUsed();
}

// Lays out one paragraph from index at, or a window of it, with its first line at top. It changes
// no state: the caller decides how many of the lines to take, going by trusted, wholeParagraph and
// end.
LayoutManager::Stretch LayoutManager::layOutStretch(std::size_t at, std::size_t window, bool atParagraphStart,
                                                    long long top) const {
    std::u16string_view text = textStorage_.get()->characters();
    const std::size_t length = text.size();
    auto* style = dynamicCast<ParagraphStyle>(style_.get());
    if (!style) style = ParagraphStyle::defaultParagraphStyle();
    Stretch stretch;
    // A window is used only where lines can be laid out one by one; otherwise the stretch runs to
    // the paragraph's end, however long.
    std::size_t limit = byLine_ ? std::min(length, at + window) : length;
    stretch.end = layoutParagraphEnd(text, at, limit, &stretch.separator);
    // The paragraph is whole if its separator came before the limit or the text ended. A window
    // that stops just short of the separator counts as a part.
    stretch.wholeParagraph = stretch.end < limit || stretch.end == length;
    // A window ends between characters, never inside a pair.
    if (!stretch.wholeParagraph && stretch.end > at && (text[stretch.end - 1] & 0xFC00) == 0xD800) ++stretch.end;
    // The piece carries the separator along, but the layout is made over the characters before it.
    Ref<AttributedString> piece =
        laidOutText({static_cast<unsigned>(at), static_cast<unsigned>(stretch.end - at + stretch.separator)});
    auto layout = std::make_shared<const ParagraphLayout>(piece.get(), Range{0, static_cast<unsigned>(stretch.end - at)},
                                                          style, width_, dynamicCast<Font>(font_.get()),
                                                          !atParagraphStart);
    stretch.lines = linesOf(layout, at, top);
    // Pango takes the stretch's first line for a paragraph's.
    stretch.lines.front().startsParagraph = atParagraphStart;
    // In a window that ends inside the paragraph, the last lines may
    // break differently once the rest of the paragraph follows.
    std::size_t count = stretch.lines.size();
    // A part of a paragraph with 5 lines gives 3 to trust, and one with 2 gives none. So whenever
    // the paragraph is not whole, there is a line at index trusted for the caller to go on from.
    stretch.trusted = stretch.wholeParagraph ? count : (count >= 3 ? count - 2 : 0);
    return stretch;
}

// Sets three permissions, each needing the one before: byParagraph_ to lay paragraphs out apart,
// byLine_ to start within one, and byRuns_ to break lines from widths without pango. The text must
// already have its style_ and font_.
void LayoutManager::decideHowToLayOut(const ParagraphLayout& layout, std::size_t length) const {
    PangoLayout* pango = layout.pangoLayout();
    indent_ = layout.indent();
    // What an edit's lines are laid out under, and whether they can be: the
    // lines of a paragraph do not depend on other paragraphs unless
    // directions carry over from one to the next or lines align on the
    // widest, and greedy line breaking makes a wrapped line depend only on
    // the text from its start, unless ellipsized or set with a hanging indent.
    auto* style = dynamicCast<ParagraphStyle>(style_.get());
    spacing_ = pango_layout_get_spacing(pango);
    bool wraps = pango_layout_get_width(pango) >= 0;
    // Invisible and control characters are shown through an attribute that layOutInOnePiece alone
    // sets, so they rule out laying out in parts. Without wrapping, centred or right-set lines
    // hang on the widest line of the whole text.
    byParagraph_ = !showsInvisibles_ && !showsControls_ && length > 0 &&
                   (!style || style->baseWritingDirection() != WritingDirection::RightToLeft) &&
                   (wraps || pango_layout_get_alignment(pango) == PANGO_ALIGN_LEFT) &&
                   !layoutHoldsRightToLeft(textStorage_.get()->characters());
    byLine_ = byParagraph_ && wraps && pango_layout_get_ellipsize(pango) == PANGO_ELLIPSIZE_NONE &&
              pango_layout_get_indent(pango) >= 0;
    // Lines after the first of a paragraph then start at its left and take
    // the whole width; alignment and justification would move their glyphs.
    wrapWidth_ = pango_layout_get_width(pango);
    // Lines broken from widths are placed at x 0 with their natural width, and just between words,
    // so other alignments, justified text and other ways of wrapping are left to pango.
    byRuns_ = byLine_ && pango_layout_get_alignment(pango) == PANGO_ALIGN_LEFT && !pango_layout_get_justify(pango) &&
              pango_layout_get_wrap(pango) == PANGO_WRAP_WORD;
}

// Settles the settings for the whole text and either lays it out at once or puts the frontier at
// the start and leaves the lines to extendLayout. After it, lines_ may well be empty.
void LayoutManager::layOutWhole() const {
    std::size_t length = this->length();
    width_ = lineWidth();
    lines_.clear();
    used_ = {};
    // Font and paragraph style of the first character stand for the whole text. Empty text has
    // none, so it takes the default font and is laid out in one piece.
    Ref<AttributedString> first = length > 0 ? laidOutText({0, 1}) : nullptr;
    Font* font = first ? dynamicCast<Font>(first->attributeAtIndex(NSFontAttributeName, 0)) : nullptr;
    font_ = font ? font : TextLayout::defaultFont();
    style_ = first ? first->attributeAtIndex(NSParagraphStyleAttributeName, 0) : nullptr;
    if (!first || showsInvisibles_ || showsControls_) {
        layOutInOnePiece();
        return;
    }
    // The settings the whole text is laid out under, from a layout of none of it.
    auto* style = dynamicCast<ParagraphStyle>(style_.get());
    // A layout over an empty range costs next to nothing, yet has the width, alignment and
    // wrapping that decideHowToLayOut reads.
    ParagraphLayout settings(first.get(), Range{0, 0}, style ? style : ParagraphStyle::defaultParagraphStyle(), width_,
                             dynamicCast<Font>(font_.get()), false);
    decideHowToLayOut(settings, length);
    if (!byParagraph_) {
        layOutInOnePiece();
        return;
    }
    // Laid out stretch by stretch as far as asked.
    complete_ = false;
    frontier_ = 0;
    frontierTop_ = 0;
    frontierStartsParagraph_ = true;
}

// One pango layout over all the text. Besides serving text that cannot be split, it spares the
// joining of stretches when everything is wanted at once.
void LayoutManager::layOutInOnePiece() const {
    TextStorage* storage = textStorage_.get();
    std::size_t length = storage ? storage->length() : 0;
    Ref<AttributedString> laidOut = laidOutText({0, static_cast<unsigned>(length)});
    width_ = lineWidth();
    auto layout = std::make_shared<const ParagraphLayout>(laidOut.get(), width_);
    PangoLayout* pango = layout->pangoLayout();
    if (showsInvisibles_ || showsControls_) {
        int flags = (showsInvisibles_ ? PANGO_SHOW_SPACES | PANGO_SHOW_LINE_BREAKS : 0) |
                    (showsControls_ ? PANGO_SHOW_IGNORABLES : 0);
        // The list belongs to the layout, so a copy is changed and set. The list takes over the
        // new attribute, and the layout holds its own reference to the list, so this one is given
        // back.
        PangoAttrList* list = pango_attr_list_copy(pango_layout_get_attributes(pango));
        if (!list) list = pango_attr_list_new();
        pango_attr_list_insert(list, pango_attr_show_new(static_cast<PangoShowFlags>(flags)));
        pango_layout_set_attributes(pango, list);
        pango_attr_list_unref(list);
    }
    // Read after the attributes are set, because setting them makes pango lay out again and drop
    // its earlier lines.
    lines_ = linesOf(layout, 0, 0);
    complete_ = true;
    measureUsed();

    Font* font = length > 0 ? dynamicCast<Font>(laidOut->attributeAtIndex(NSFontAttributeName, 0)) : nullptr;
    font_ = font ? font : TextLayout::defaultFont();
    style_ = length > 0 ? laidOut->attributeAtIndex(NSParagraphStyleAttributeName, 0) : nullptr;
    // Decided here too, so that a later edit to this text can be patched where byParagraph_ allows
    // it.
    decideHowToLayOut(*layout, length);
}

// Replaces just the lines an edit touched and moves the ones after it. False means that the lines
// cannot be patched and are left as they were; the caller then lays out the whole text. With
// predicts false, lines are laid out by pango and not broken from kept widths.
bool LayoutManager::layOutEdits(bool predicts) const {
    TextStorage* storage = textStorage_.get();
    // The old lines serve only if they were broken for today's width and did not depend on other
    // paragraphs.
    if (!storage || !dirty_ || !byParagraph_ || lines_.empty() || lineWidth() != width_) return false;
    std::u16string_view text = storage->characters();
    const std::size_t length = text.size();
    const DirtySpan span = *dirty_;
    long oldLength = static_cast<long>(laidLength_);
    // A text replaced whole keeps no old line: laid out in one go, not window by window.
    if (length == 0 || span.start > span.end || span.end > length ||
        static_cast<long>(span.end) - span.delta < static_cast<long>(span.start) ||
        oldLength + span.delta != static_cast<long>(length) || (span.start == 0 && span.end == length))
        return false;
    // The whole text's settings come from its first character.
    Ref<AttributedString> first = laidOutText({0, 1});
    // An edit that gives the first character another style or font changes the settings of all
    // lines, so patching is refused.
    auto* firstFont = dynamicCast<Font>(first->attributeAtIndex(NSFontAttributeName, 0));
    if (!layoutSameValue(first->attributeAtIndex(NSParagraphStyleAttributeName, 0), style_.get()) ||
        !layoutSameValue(firstFont ? firstFont : TextLayout::defaultFont(), font_.get()) ||
        layoutHoldsRightToLeft(text.substr(span.start, span.end - span.start)))
        return false;

    if (!complete_ && span.start >= frontier_) {
        // An edit past the lines laid out so far: only the last of them may
        // take words from it; it is laid out again with what follows, when asked.
        Line last = std::move(lines_.back());
        lines_.pop_back();
        // The frontier steps back to the start of the line taken off: with lines up to 5000, the
        // last starting at 4950, an edit at 7000 puts it at 4950. The rest is laid out when
        // something asks for it.
        frontier_ = last.glyphs.location;
        frontierTop_ = last.top;
        frontierStartsParagraph_ = last.startsParagraph;
        noteChange(last.y, layoutBelowEverything);
        measureUsed();
        return true;
    }

    const std::vector<Line>& old = lines_;
    const Line& lastOld = old.back();
    auto oldLineAt = [&](std::size_t index) {
        auto after = std::upper_bound(old.begin(), old.end(), index,
                                      [](std::size_t i, const Line& line) { return i < line.glyphs.location; });
        return after == old.begin() ? 0 : static_cast<std::size_t>(after - old.begin()) - 1;
    };
    // The line starting exactly at an index of the old text, or old.size() when there is none. New
    // lines are matched with old ones this way, after delta is taken off.
    auto oldLineStartingAt = [&](long index) -> std::size_t {
        if (index < 0) return old.size();
        auto found = std::lower_bound(old.begin(), old.end(), static_cast<std::size_t>(index),
                                      [](const Line& line, std::size_t i) { return line.glyphs.location < i; });
        return found != old.end() && found->glyphs.location == static_cast<std::size_t>(index)
                   ? static_cast<std::size_t>(found - old.begin())
                   : old.size();
    };

    // Greedy breaking ends a line where the next one's first word no longer
    // fits: an edit may move words onto the line before its own, so the lines
    // are laid out again from the line before.
    std::size_t firstOld = oldLineAt(span.start);
    if (firstOld > 0 && !old[firstOld].startsParagraph) --firstOld;
    // A line feed typed after a return joins it into one separator.
    if (old[firstOld].startsParagraph && firstOld > 0 && old[firstOld].glyphs.location > 0 &&
        text[old[firstOld].glyphs.location - 1] == u'\r')
        --firstOld;
    // Without byLine_ a stretch is a whole paragraph, so the start goes back to the paragraph's
    // first line.
    if (!byLine_)
        while (firstOld > 0 && !old[firstOld].startsParagraph) --firstOld;

    // Lines are laid out a paragraph at a time, or, in a long paragraph, a
    // window of a few lines past the edit at a time, until a line starts
    // where an old one did after the edit: from there on the old lines hold.
    // Where only part of the text was laid out, no further than that part.
    std::size_t lastEdited = oldLineAt(static_cast<std::size_t>(static_cast<long>(span.end) - span.delta));
    // The first window reaches three lines past the last one edited, in today's text, and is at
    // least 64 long. That leaves two lines to distrust and usually one on which old and new can
    // meet.
    long reach = static_cast<long>(MaxRange(old[std::min(lastEdited + 3, old.size() - 1)].glyphs)) + span.delta;
    // This line starts no later than the edit, so its index and height are the same in the old and
    // the new text.
    std::size_t at = old[firstOld].glyphs.location;
    std::size_t window = std::max<std::size_t>(reach > static_cast<long>(at) ? static_cast<std::size_t>(reach) - at : 0, 64);
    bool atParagraphStart = old[firstOld].startsParagraph;
    long long top = old[firstOld].top;
    std::vector<Line> fresh;
    std::size_t kept = old.size(); // the first old line kept after the fresh ones
    bool stopped = false;          // at the end of what was laid out before
    // Past the edit, the rest of its paragraph is broken from the kept
    // widths, not shaped again (a whole text is laid out, so nothing waits at a frontier).
    const bool breaksFromWidths = predicts && byRuns_ && complete_ && wrapWidth_ > 0;
    ShapedTextCache::PieceShaper shaper;
    if (breaksFromWidths) shaper = pieceShaper();
    // Each turn goes on from at and top. The loop ends when the new lines meet an old one, at the
    // old frontier or at the end of the text.
    while (true) {
        // Past the edit, a paragraph that also began here before is unchanged, and so is what
        // follows. If 4 characters were typed, a paragraph at 150 is looked for at 146. The old
        // line must have begun a paragraph too: an edit may have turned a wrapped line into one.
        if (atParagraphStart && at >= span.end) {
            std::size_t k = oldLineStartingAt(static_cast<long>(at) - span.delta);
            if (k < old.size() && k >= firstOld && old[k].startsParagraph) {
                kept = k;
                break;
            }
        }
        // Beyond the old frontier there are no old lines to meet, and nobody has asked for that
        // text yet.
        if (!complete_ && at >= span.end && static_cast<long>(at) >= static_cast<long>(frontier_) + span.delta) {
            stopped = true;
            break;
        }
        // The line with the edit has been laid out by pango by now. Here the rest of its paragraph
        // is broken line by line from widths, until a line starts where an old one did.
        if (breaksFromWidths && !atParagraphStart && at > span.end) {
            std::size_t separator = 0;
            std::size_t paragraphEnd = layoutParagraphEnd(text, at, length, &separator);
            bool synced = false;
            while (at < paragraphEnd) {
                std::size_t k = oldLineStartingAt(static_cast<long>(at) - span.delta);
                if (k < old.size() && k > firstOld && !old[k].startsParagraph) {
                    kept = k;
                    synced = true;
                    break;
                }
                ShapedTextCache::BrokenLine broken;
                // On failure the loop is left with at unmoved, and layOutStretch below takes over
                // from this very line.
                if (!shaped_.breakLine(text, at, paragraphEnd, wrapWidth_, shaper, &broken)) break;
                Line line;
                line.glyphs.location = static_cast<unsigned>(at);
                // The layout stays null, which marks the line for realizeLine; x stays at its
                // initial value, as byRuns_ demands left alignment.
                line.base = static_cast<long>(at);
                line.top = top;
                line.heightUnits = broken.ascent + broken.descent;
                line.ascent = broken.ascent;
                line.widthUnits = broken.width;
                line.y = layoutPoints(top);
                line.height = layoutPoints(line.heightUnits);
                line.width = layoutPoints(line.widthUnits);
                fresh.push_back(std::move(line));
                top += fresh.back().heightUnits + spacing_;
                at = broken.end;
            }
            if (synced) break;
            if (at == paragraphEnd) {
                if (paragraphEnd == length) break; // laid out to the text's end
                // Over the separator to the next paragraph; the top of the loop then tries to meet
                // the old lines there.
                at = paragraphEnd + separator;
                atParagraphStart = true;
                continue;
            }
            // A line the kept widths cannot break: pango lays it out, and the lines after it.
        }
        Stretch stretch = layOutStretch(at, window, atParagraphStart, top);
        std::vector<Line>& lines = stretch.lines;
        bool synced = false;
        // Lines that are not trusted could start where an old one did by chance of the window's
        // end, so they take no part in the matching.
        for (std::size_t m = 0; m < stretch.trusted; ++m) {
            Line& line = lines[m];
            // The start must lie strictly behind the edit. Two lines of one paragraph starting at
            // the same character, with the same text after them, break alike from there on.
            if (line.glyphs.location > span.end && !line.startsParagraph) {
                std::size_t k = oldLineStartingAt(static_cast<long>(line.glyphs.location) - span.delta);
                if (k < old.size() && k > firstOld && !old[k].startsParagraph) {
                    kept = k;
                    synced = true;
                    break;
                }
            }
            fresh.push_back(std::move(line));
        }
        if (synced) break;
        if (!stretch.wholeParagraph) {
            window *= 2;
            if (stretch.trusted == 0) continue;
            // The loop above moved out the lines before this one, so its start and top can still
            // be read.
            at = lines[stretch.trusted].glyphs.location;
            top = lines[stretch.trusted].top;
            atParagraphStart = false;
            continue;
        }
        if (stretch.end == length) break; // laid out to the text's end
        at = stretch.end + stretch.separator;
        atParagraphStart = true;
        // A whole paragraph has at least one line, and all of its lines went into fresh, so back()
        // exists.
        top = fresh.back().top + fresh.back().heightUnits + spacing_;
    }

    // Each fresh line runs to the next one's start.
    std::size_t next = kept < old.size() ? static_cast<std::size_t>(static_cast<long>(old[kept].glyphs.location) + span.delta)
                       : stopped         ? at
                                         : length;
    // Worked from the end backwards, since each length needs the following start. This takes the
    // separators in: fresh lines at 30 and 42 before a kept line at 55 get lengths 12 and 13.
    for (std::size_t i = fresh.size(); i-- > 0;) {
        fresh[i].glyphs.length = static_cast<unsigned>(next - fresh[i].glyphs.location);
        next = fresh[i].glyphs.location;
    }
    long long nextTop = fresh.empty() ? old[firstOld].top : fresh.back().top + fresh.back().heightUnits + spacing_;
    // How far the kept lines move down the page. One more line of 14 points with a spacing of 2
    // moves them by 16; an edit that changes no heights leaves 0, and then only their indices
    // move.
    long long shift = kept < old.size() ? nextTop - old[kept].top : 0;
    // Remembered now, because old is lines_ itself and its size changes below.
    const bool keptOld = kept < old.size();

    // Must run before lines_ is touched, as it reads the old lines in their old places. The old
    // bottom is likewise taken before the last line moves.
    noteLineChanges(old.data() + firstOld, kept - firstOld, fresh.data(), fresh.size(), span.start, span.end, span.delta);
    float oldBottom = lastOld.y + lastOld.height;

    // The old lines after the fresh ones move along the text and down the page.
    for (std::size_t k = kept; k < lines_.size(); ++k) {
        Line& line = lines_[k];
        line.glyphs.location = static_cast<unsigned>(static_cast<long>(line.glyphs.location) + span.delta);
        // The base moves with the line, so an index less base still finds the same character in
        // the line's layout, which is kept and not shaped again.
        line.base += span.delta;
        if (shift != 0) {
            line.top += shift;
            line.y = layoutPoints(line.top);
        }
    }
    auto replaced = lines_.begin() + static_cast<std::ptrdiff_t>(firstOld);
    // With as many new lines as old ones, the usual case in typing, they are put in place and the
    // lines after them are not moved in memory.
    if (kept - firstOld == fresh.size()) {
        std::move(fresh.begin(), fresh.end(), replaced);
    } else {
        lines_.erase(replaced, lines_.begin() + static_cast<std::ptrdiff_t>(kept));
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(firstOld), std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
    }
    if (!complete_) {
        if (stopped) {
            // The loop stopped just where the old frontier had come to lie, or a little past it,
            // so extendLayout goes on from there.
            frontier_ = at;
            frontierTop_ = top;
            frontierStartsParagraph_ = atParagraphStart;
        } else if (keptOld || !fresh.empty()) {
            // Synced with an old line, or laid out to the text's end.
            if (keptOld) {
                // The frontier itself moves with the text and down the page, like the kept lines
                // before it.
                frontier_ = static_cast<std::size_t>(static_cast<long>(frontier_) + span.delta);
                frontierTop_ += shift;
            } else {
                complete_ = true;
            }
        }
    }
    measureUsed();
    if (stopped) {
        noteChange(layoutPoints(nextTop), layoutBelowEverything);
    } else if (shift != 0) {
        // Everything below moved.
        const Line& last = lines_.back();
        // From the higher of the kept lines' old and new tops to the lower of the old and new
        // bottoms, so that the strip left empty when the text gets shorter is redrawn too.
        noteChange(std::min(layoutPoints(nextTop), layoutPoints(nextTop - shift)),
                   complete_ ? std::max(oldBottom, last.y + last.height) : layoutBelowEverything);
    }
    return true;
}

// Makes the function with which the width cache has a piece of text shaped. A null result refuses
// the piece, and breaking from widths then gives way to pango. It holds this manager's address, so
// it must not outlive it.
ShapedTextCache::PieceShaper LayoutManager::pieceShaper() const {
    return [this](Range range) -> std::shared_ptr<const ParagraphLayout> {
        Ref<AttributedString> piece = laidOutText(range);
        // Letter spacing is given and taken back at lines' ends: pango lays such text out.
        for (std::size_t at = 0; at < piece->length();) {
            Range run{};
            Dictionary* attributes = piece->attributesAtIndex(at, &run);
            if (attributeNumber(attributes, NSKernAttributeName) != 0) return nullptr;
            // Moves on by at least one, so that an empty run cannot hold the loop.
            at = std::max<std::size_t>(MaxRange(run), at + 1);
        }
        auto* style = dynamicCast<ParagraphStyle>(style_.get());
        // Width 0 is also what lineWidth gives for a container without limit, and the last
        // argument says that the piece does not begin a paragraph.
        return std::make_shared<const ParagraphLayout>(piece.get(), Range{0, range.length},
                                                       style ? style : ParagraphStyle::defaultParagraphStyle(), 0.0f,
                                                       dynamicCast<Font>(font_.get()), true);
    };
}

// Gives a line broken from widths its pango layout. False means that lines_ kept its breaks; true
// means that lines were laid out anew, so indices and references to lines taken before the call no
// longer hold and the caller must look them up again.
bool LayoutManager::realizeLine(std::size_t index) const {
    if (index >= lines_.size() || lines_[index].layout) return false;
    // The lines broken from widths from here on, and two lines more, so
    // that the ones asked for are not the stretch's last (untrusted) lines.
    std::size_t last = index;
    while (last + 1 < lines_.size() && !lines_[last + 1].layout && last - index < 32) ++last;
    std::size_t through = std::min(last + 2, lines_.size() - 1);
    const std::size_t at = lines_[index].glyphs.location;
    std::size_t window = std::max<std::size_t>(MaxRange(lines_[through].glyphs) - at, 64);
    Stretch stretch = layOutStretch(at, window, lines_[index].startsParagraph, lines_[index].top);
    // Ends at the latest when the window takes in the rest of the paragraph, since its lines are
    // then all trusted.
    while (stretch.trusted == 0) {
        window *= 2;
        stretch = layOutStretch(at, window, lines_[index].startsParagraph, lines_[index].top);
    }
    for (std::size_t m = 0; m < stretch.trusted && index + m <= last; ++m) {
        const Line& laid = stretch.lines[m];
        Line& line = lines_[index + m];
        // The paragraph's last line counts its separator, as the stored lines do. Without it, each
        // last line would seem to differ and be laid out again.
        std::size_t laidEnd = MaxRange(laid.glyphs) + (m + 1 == stretch.lines.size() ? stretch.separator : 0);
        // Units are whole numbers, so this is an exact test of start, end, height and width.
        if (laid.glyphs.location != line.glyphs.location || laidEnd != MaxRange(line.glyphs) || laid.top != line.top ||
            laid.heightUnits != line.heightUnits || laid.ascent != line.ascent || laid.xUnits != line.xUnits ||
            laid.widthUnits != line.widthUnits) {
            // Pango sets this line otherwise than its widths said: it lays
            // out the lines from here as after an edit here.
            if (!edit_) edit_ = std::make_unique<PendingEdit>();
            // An empty span with delta 0 stands for an edit that changed nothing, and laidLength_
            // is set to match. layOutEdits then starts from the line before this one, with pango
            // alone.
            dirty_ = std::make_unique<DirtySpan>(DirtySpan{line.glyphs.location, line.glyphs.location, 0});
            laidLength_ = length();
            bool laidOut = layOutEdits(false);
            dirty_.reset();
            if (!laidOut) {
                // The patch was refused, so everything is laid out again to the end, and the page
                // is marked for redrawing.
                edit_->whole = true;
                lines_.clear();
                layOutWhole();
                extendLayout(std::numeric_limits<std::size_t>::max(), std::numeric_limits<long long>::max());
            }
            return true;
        }
        // These five fields all refer to the same layout and have to change together. Index, size
        // and place were just found equal and stay.
        line.layout = laid.layout;
        line.pangoLine = laid.pangoLine;
        line.base = laid.base;
        line.layoutTop = laid.layoutTop;
        line.firstCharacter = laid.firstCharacter;
    }
    return false;
}

// Afterwards the lines the range touches all have a pango layout. Whenever a line comes out
// otherwise than foreseen, the line numbers are looked up anew, for the range may now lie on other
// lines.
void LayoutManager::realizeLinesTouching(Range range) const {
    bool changed = true;
    while (changed) {
        changed = false;
        std::size_t first = lineIndexOf(range.location);
        std::size_t last = lineIndexOf(range.length > 0 ? MaxRange(range) - 1 : range.location);
        for (std::size_t i = first; i <= last && !changed; ++i) changed = realizeLine(i);
    }
}

// One glyph is counted per character, whatever pango draws, so the conversions between the two
// below merely clip to the text.
std::size_t LayoutManager::numberOfGlyphs() const { return length(); }

Range LayoutManager::glyphRangeForCharacterRange(Range range, Range* actualCharacterRange) const {
    std::size_t total = length();
    // In a text of 12, {8, 10} becomes {8, 4} and {20, 5} becomes {12, 0}.
    std::size_t start = std::min<std::size_t>(range.location, total);
    std::size_t end = std::min<std::size_t>(MaxRange(range), total);
    Range clipped{static_cast<unsigned>(start), static_cast<unsigned>(end - start)};
    if (actualCharacterRange) *actualCharacterRange = clipped;
    return clipped;
}

Range LayoutManager::characterRangeForGlyphRange(Range range, Range* actualGlyphRange) const {
    return glyphRangeForCharacterRange(range, actualGlyphRange);
}

Range LayoutManager::glyphRangeForTextContainer(TextContainer* container) const {
    // All the text is held to be in the first container; others have an empty range.
    if (containers_.empty() || containers_.front().get() != container) return {0, 0};
    return {0, static_cast<unsigned>(length())};
}

TextContainer* LayoutManager::textContainerForGlyphAtIndex(std::size_t index, Range* effectiveRange) const {
    if (containers_.empty() || index >= length()) return nullptr;
    if (effectiveRange) *effectiveRange = {0, static_cast<unsigned>(length())};
    return containers_.front().get();
}

// Lays out as far as the index before searching. An index at or past the end of the text gives the
// last line. The number holds until the lines are laid out again.
std::size_t LayoutManager::lineIndexOf(std::size_t index) const {
    ensureLayoutThrough(index);
    auto after = std::upper_bound(lines_.begin(), lines_.end(), index,
                                  [](std::size_t i, const Line& line) { return i < line.glyphs.location; });
    return after == lines_.begin() ? 0 : static_cast<std::size_t>(after - lines_.begin()) - 1;
}

namespace {

// The leading or trailing edge of the grapheme at byte `index` of the line, in
// pango units from the line's start: what pango_layout_line_index_to_x answers,
// but with characters counted from the line's start (`firstCharacter` before
// it) where pango counts them from the text's start on every call, which made
// a box per token over a long text quadratic.
int layoutLineIndexToX(PangoLayoutLine* line, const char* text, const PangoLogAttr* attributes, int characterCount,
                       int firstCharacter, int index, bool trailing) {
    const char* lineStart = text + line->start_index;
    int lineEnd = line->start_index + line->length;
    int width = 0;
    // Runs come in the order they stand on the line, so the widths of those before the one holding
    // the index add up to its left edge: after a run 3000 wide, 500 into the next gives 3500.
    for (GSList* link = line->runs; link; link = link->next) {
        auto* run = static_cast<PangoLayoutRun*>(link->data);
        PangoItem* item = run->item;
        if (index < item->offset || index >= item->offset + item->length) {
            width += pango_glyph_string_get_width(run->glyphs);
            continue;
        }
        // To the grapheme's edge: its leading edge is its first character's,
        // its trailing edge its last character's.
        int offset = firstCharacter + static_cast<int>(g_utf8_pointer_to_offset(lineStart, text + index));
        if (trailing) {
            while (index < lineEnd && offset + 1 < characterCount && !attributes[offset + 1].is_cursor_position) {
                ++offset;
                index = static_cast<int>(g_utf8_next_char(text + index) - text);
            }
        } else {
            while (index > line->start_index && !attributes[offset].is_cursor_position) {
                --offset;
                index = static_cast<int>(g_utf8_prev_char(text + index) - text);
            }
        }
        // Pango wants the attributes from the run's first character on, while the array covers the
        // whole layout.
        int itemFirst = firstCharacter + static_cast<int>(g_utf8_pointer_to_offset(lineStart, text + item->offset));
        int x = 0;
        pango_glyph_string_index_to_x_full(run->glyphs, text + item->offset, item->length, &item->analysis,
                                           const_cast<PangoLogAttr*>(attributes + itemFirst), index - item->offset,
                                           trailing, &x);
        return width + x;
    }
    // The index is in no run, as at the line's end: the whole width.
    return width;
}

} // namespace

// The left edge of the character at an index, in points and without the container's padding. The
// line must have its layout, so callers realize it first.
float LayoutManager::indexX(std::size_t lineIndex, std::size_t index) const {
    const Line& entry = lines_[lineIndex];
    PangoLayout* pango = entry.layout->pangoLayout();
    PangoLayoutLine* line = entry.pangoLine;
    const TextIndex& text = entry.layout->textIndex();
    int count = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(pango, &count);
    int characters = pango_layout_get_character_count(pango);
    // An index among the line's paragraph separators stands for the line's end.
    long local = std::clamp(static_cast<long>(index) - entry.base, 0L, static_cast<long>(text.length()));
    int end = line->start_index + line->length;
    int byte = std::min(static_cast<int>(text.byteOffsetOfIndex(static_cast<std::size_t>(local))), end);
    const char* utf8 = entry.layout->text().data();
    int leading = layoutLineIndexToX(line, utf8, attributes, characters, entry.firstCharacter, byte, false);
    int trailing = byte < end ? layoutLineIndexToX(line, utf8, attributes, characters, entry.firstCharacter, byte, true)
                              : leading;
    // The smaller of the two edges is the left one, whichever way the text runs.
    return static_cast<float>(entry.xUnits + std::min(leading, trailing)) / PANGO_SCALE;
}

// One rectangle per line touched, in the container's coordinates. An empty range gives a single
// one of width 0, the place of the insertion point.
std::vector<Rect> LayoutManager::rectsForRange(Range range) const {
    ensureLayoutThrough(range.length > 0 ? MaxRange(range) - 1 : range.location);
    realizeLinesTouching({static_cast<unsigned>(std::min<std::size_t>(range.location, length())), range.length});
    std::vector<Rect> rects;
    float pad = padding();
    if (range.length == 0) {
        std::size_t at = std::min<std::size_t>(range.location, length());
        const Line& line = lines_[lineIndexOf(at)];
        const TextIndex& text = line.layout->textIndex();
        long local = std::clamp(static_cast<long>(at) - line.base, 0L, static_cast<long>(text.length()));
        PangoRectangle strong{};
        pango_layout_get_cursor_pos(line.layout->pangoLayout(),
                                    static_cast<int>(text.byteOffsetOfIndex(static_cast<std::size_t>(local))), &strong,
                                    nullptr);
        // Pango's answer counts from the top of the line's layout; top less layoutTop is where
        // that layout stands on the page.
        rects.push_back({{pad + static_cast<float>(strong.x) / PANGO_SCALE,
                          layoutPoints(line.top - line.layoutTop + strong.y)},
                         {0, static_cast<float>(strong.height) / PANGO_SCALE}});
        return rects;
    }
    for (std::size_t i = lineIndexOf(range.location); i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.glyphs.location >= MaxRange(range)) break;
        std::size_t start = std::max<std::size_t>(range.location, line.glyphs.location);
        std::size_t end = std::min<std::size_t>(MaxRange(range), MaxRange(line.glyphs));
        float left = indexX(i, start);
        // A range that takes in the line's end stops at the edge of its text, so the line break
        // adds no width.
        float right = end >= MaxRange(line.glyphs) ? line.x + line.width : indexX(i, end);
        if (right < left) std::swap(left, right);
        rects.push_back({{pad + left, line.y}, {right - left, line.height}});
    }
    return rects;
}

Rect LayoutManager::boundingRectForGlyphRange(Range range, TextContainer* container) const {
    if (containers_.empty() || containers_.front().get() != container) return {};
    Rect box{};
    bool first = true;
    for (const Rect& rect : rectsForRange(glyphRangeForCharacterRange(range))) {
        box = first ? rect : UnionRect(box, rect);
        first = false;
    }
    return box;
}

Rect LayoutManager::usedRectForTextContainer(TextContainer* container) const {
    if (containers_.empty() || containers_.front().get() != container) return {};
    // The size is that of the whole text, so all of it is laid out, however little is on show.
    ensureLayout();
    return {{0, 0}, {used_.width + 2 * padding(), used_.height}};
}

Rect LayoutManager::lineFragmentRectForGlyphAtIndex(std::size_t index, Range* effectiveGlyphRange) const {
    if (containers_.empty()) return {};
    const Line& line = lines_[lineIndexOf(index)];
    if (effectiveGlyphRange) *effectiveGlyphRange = line.glyphs;
    float width = containers_.front()->containerSize().width;
    if (width >= TextContainer::unlimited / 2) width = usedRectForTextContainer(containers_.front().get()).size.width;
    return {{0, line.y}, {width, line.height}};
}

Rect LayoutManager::lineFragmentUsedRectForGlyphAtIndex(std::size_t index, Range* effectiveGlyphRange) const {
    if (containers_.empty()) return {};
    const Line& line = lines_[lineIndexOf(index)];
    if (effectiveGlyphRange) *effectiveGlyphRange = line.glyphs;
    // Unlike the fragment's rectangle, this one covers just the width of the text, offset by the
    // padding.
    return {{padding() + line.x, line.y}, {line.width, line.height}};
}

std::vector<Range> LayoutManager::lineGlyphRanges() const {
    ensureLayout();
    std::vector<Range> ranges;
    for (const Line& line : lines_) ranges.push_back(line.glyphs);
    return ranges;
}

std::vector<Range> LayoutManager::lineGlyphRangesInRange(Range range) const {
    range = glyphRangeForCharacterRange(range);
    // The last character and not the end, or a range ending with its line would take in the next
    // one. An empty range gives the line it stands on.
    std::size_t last = range.length > 0 ? MaxRange(range) - 1 : range.location;
    std::vector<Range> ranges;
    for (std::size_t i = lineIndexOf(range.location), end = lineIndexOf(last); i <= end; ++i)
        ranges.push_back(lines_[i].glyphs);
    return ranges;
}

Range LayoutManager::glyphRangeForBoundingRect(Rect bounds, TextContainer* container) const {
    if (containers_.empty() || containers_.front().get() != container) return {0, 0};
    float top = bounds.origin.y, bottom = bounds.origin.y + bounds.size.height;
    // The cap keeps the product within 64 bits: 1e15 times 1024 is about 1e18. A huge rectangle
    // simply asks for the whole text.
    ensureLayoutDown(std::llround(std::min(static_cast<double>(bottom), 1e15) * PANGO_SCALE));
    auto first = std::partition_point(lines_.begin(), lines_.end(),
                                      [&](const Line& line) { return line.y + line.height <= top; });
    auto last = std::partition_point(first, lines_.end(), [&](const Line& line) { return line.y < bottom; });
    // No line in the bounds: an empty range, at the end of the text if they lie below it.
    if (first == last) return {first == lines_.end() ? static_cast<unsigned>(length()) : first->glyphs.location, 0};
    return {first->glyphs.location, static_cast<unsigned>(MaxRange((last - 1)->glyphs) - first->glyphs.location)};
}

// The character nearest to a point, and how far across it the point lies, from 0 at its leading
// edge to 1 at its trailing one. Empty text and a foreign container give 0.
std::size_t LayoutManager::glyphIndexForPoint(Point point, TextContainer* container, float* fraction) const {
    if (fraction) *fraction = 0;
    if (containers_.empty() || containers_.front().get() != container || length() == 0) return 0;
    // The line whose share of the height holds the point: its box and half
    // the spacing on either side; above the text the first, below it the last.
    long long y = std::llround(std::clamp(static_cast<double>(point.y), -1e15, 1e15) * PANGO_SCALE);
    // The spacing is a result of the layout, so it must be up to date before it is added to the
    // height asked for.
    updateLayout();
    ensureLayoutDown(y + spacing_ + 1);
    auto lineAt = [&] {
        auto found = std::partition_point(lines_.begin(), lines_.end(), [&](const Line& line) {
            return line.top + line.heightUnits + spacing_ / 2 <= y;
        });
        // Below the text the last line answers. There is one, since the text is not empty here.
        if (found == lines_.end()) --found;
        return static_cast<std::size_t>(found - lines_.begin());
    };
    std::size_t lineIndex = lineAt();
    while (realizeLine(lineIndex)) lineIndex = lineAt();
    const Line& line = lines_[lineIndex];
    PangoLayout* pango = line.layout->pangoLayout();
    int byte = 0, trailing = 0;
    float x = point.x - padding();
    pango_layout_line_x_to_index(line.pangoLine, static_cast<int>(std::lround(x * PANGO_SCALE)) - line.xUnits, &byte,
                                 &trailing);
    const TextIndex& text = line.layout->textIndex();
    // The byte counts within the line's own layout; its base leads back to the whole text.
    std::size_t index = static_cast<std::size_t>(line.base) +
                        text.indexOfByteOffset(std::min(static_cast<std::size_t>(byte), line.layout->text().size()));
    if (index >= length()) {
        // The empty line after a final line break: past the last glyph.
        if (fraction) *fraction = 1;
        return length() - 1;
    }
    if (fraction) {
        PangoRectangle pos{};
        pango_layout_index_to_pos(pango, byte, &pos);
        float left = static_cast<float>(std::min(pos.x, pos.x + pos.width)) / PANGO_SCALE;
        float width = static_cast<float>(std::abs(pos.width)) / PANGO_SCALE;
        // For a character from 10 to 18, x 14 gives 0.5. One without width counts as wholly before
        // or behind the point, as pango says.
        float through = width > 0 ? (x - left) / width : (trailing > 0 ? 1.0f : 0.0f);
        if (pos.width < 0) through = 1 - through; // right to left
        *fraction = std::clamp(through, 0.0f, 1.0f);
    }
    return index;
}

std::size_t LayoutManager::characterIndexForPoint(Point point, TextContainer* container, float* fraction) const {
    return glyphIndexForPoint(point, container, fraction);
}

void LayoutManager::drawBackgroundForGlyphRange(Range range, Point origin) const {
    GraphicsContext* context = GraphicsContext::currentContext();
    TextStorage* storage = textStorage_.get();
    if (!context || containers_.empty() || !storage) return;
    updateLayout();
    range = glyphRangeForCharacterRange(range);
    // The temporary attributes' background over the storage's, run by run.
    for (std::size_t at = range.location; at < MaxRange(range);) {
        Range run{};
        Object* value = storage->attributesAtIndex(at, &run)->objectForKey(NSBackgroundColorAttributeName);
        std::size_t to = std::min<std::size_t>(MaxRange(run), MaxRange(range));
        if (at < temporary_->length()) {
            Range temporaryRun{};
            Object* temporary = temporary_->attributesAtIndex(at, &temporaryRun)->objectForKey(NSBackgroundColorAttributeName);
            // The step ends where either set of attributes changes, so one colour holds for all of
            // it.
            to = std::min<std::size_t>(to, MaxRange(temporaryRun));
            if (temporary) value = temporary;
        }
        if (auto* color = dynamicCast<Color>(value)) {
            color->setFill();
            for (Rect rect : rectsForRange({static_cast<unsigned>(at), static_cast<unsigned>(to - at)}))
                RectFill(OffsetRect(rect, origin.x, origin.y));
        }
        at = to;
    }
}

// Draws whole lines, even if the range covers just part of the first or last. Backgrounds are left
// to drawBackgroundForGlyphRange, which has to come first or it would cover the text.
void LayoutManager::drawGlyphsForGlyphRange(Range range, Point origin) const {
    GraphicsContext* context = GraphicsContext::currentContext();
    TextStorage* storage = textStorage_.get();
    if (!context || containers_.empty() || !storage) return;
    range = glyphRangeForCharacterRange(range);
    if (range.length == 0) return;
    ensureLayoutThrough(MaxRange(range) - 1);
    if (context->logsOperations())
        context->logOperation("drawGlyphs", {storage->attributedSubstringFromRange(range)->string(),
                                             StringFromPoint(origin)});
    // The lines the range touches, whole.
    realizeLinesTouching(range);
    // Looked up after the lines were realized, since that may have changed the breaks.
    std::size_t first = lineIndexOf(range.location), last = lineIndexOf(MaxRange(range) - 1);
    std::vector<ParagraphLayout::PlacedLine> placed;
    for (std::size_t i = first; i <= last; ++i) {
        const Line& line = lines_[i];
        // Lines are placed by their baseline: a top of 20480 units with an ascent of 11264 gives
        // 31 points.
        placed.push_back({line.pangoLine, static_cast<double>(line.xUnits) / PANGO_SCALE,
                          static_cast<double>(line.top + line.ascent) / PANGO_SCALE});
    }
    float pad = padding();
    float indent = indent_;
    // The pango lines are borrowed from lines_, which must not change while this paints.
    context->paint([&](cairo_t* cr) { ParagraphLayout::drawLines(cr, {origin.x + pad, origin.y}, indent, placed); });
}

Dictionary* LayoutManager::temporaryAttributesAtCharacterIndex(std::size_t index, Range* effectiveRange) const {
    return temporary_->attributesAtIndex(index, effectiveRange);
}

void LayoutManager::setTemporaryAttributes(const Dictionary* attributes, Range range) {
    temporary_->setAttributes(attributes, range);
    // Temporary attributes are part of the text given to pango, so a change to them, here and in
    // the three methods below, drops the whole layout.
    invalidateLayout();
}

void LayoutManager::addTemporaryAttributes(const Dictionary* attributes, Range range) {
    temporary_->addAttributes(attributes, range);
    invalidateLayout();
}

void LayoutManager::addTemporaryAttribute(std::string_view name, Object* value, Range range) {
    temporary_->addAttribute(name, value, range);
    invalidateLayout();
}

void LayoutManager::removeTemporaryAttribute(std::string_view name, Range range) {
    temporary_->removeAttribute(name, range);
    invalidateLayout();
}

void LayoutManager::setShowsInvisibleCharacters(bool flag) {
    // Setting the same value again costs no new layout. Turning either flag on makes the text be
    // laid out in one piece.
    if (flag == showsInvisibles_) return;
    showsInvisibles_ = flag;
    invalidateLayout();
}

void LayoutManager::setShowsControlCharacters(bool flag) {
    if (flag == showsControls_) return;
    showsControls_ = flag;
    invalidateLayout();
}

} // namespace ns
