#include "appkit/LayoutManager.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/TextContainer.h"
#include "appkit/ParagraphLayout.h"
#include "appkit/TextLayout.h"
#include "appkit/TextStorage.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/TextIndex.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace ns {

NS_DEFINE_CLASS_NAMED(LayoutManager, "NSLayoutManager")

void LayoutManager::describeClass(ClassBuilder<LayoutManager>& b) {
    NS_METHODS(b, addTextContainer, textContainerChangedGeometry, invalidateLayout, numberOfGlyphs,
               replaceTextStorage)
        .property("textStorage", &LayoutManager::textStorage, &LayoutManager::setTextStorage)
        .property("showsInvisibleCharacters", &LayoutManager::showsInvisibleCharacters,
                  &LayoutManager::setShowsInvisibleCharacters)
        .property("showsControlCharacters", &LayoutManager::showsControlCharacters,
                  &LayoutManager::setShowsControlCharacters)
        .method("removeTextContainerAtIndex:", &LayoutManager::removeTextContainerAtIndex)
        .method("boundingRectForGlyphRange:inTextContainer:", &LayoutManager::boundingRectForGlyphRange)
        .method("usedRectForTextContainer:", &LayoutManager::usedRectForTextContainer)
        .method("glyphRangeForTextContainer:", &LayoutManager::glyphRangeForTextContainer)
        .method("drawBackgroundForGlyphRange:atPoint:", &LayoutManager::drawBackgroundForGlyphRange)
        .method("drawGlyphsForGlyphRange:atPoint:", &LayoutManager::drawGlyphsForGlyphRange)
        .method("setTemporaryAttributes:forCharacterRange:", &LayoutManager::setTemporaryAttributes)
        .method("addTemporaryAttributes:forCharacterRange:", &LayoutManager::addTemporaryAttributes)
        .method("addTemporaryAttribute:value:forCharacterRange:", &LayoutManager::addTemporaryAttribute)
        .method("removeTemporaryAttribute:forCharacterRange:", &LayoutManager::removeTemporaryAttribute)
        .method(
            "glyphRangeForCharacterRange:actualCharacterRange:",
            +[](LayoutManager* self, Range range, Object*) {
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
    temporary_->setAttributedString(AttributedString::with(std::string(length, ' ')).get());
    invalidateLayout();
}

void LayoutManager::replaceTextStorage(TextStorage* storage) {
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
    if (index > containers_.size())
        raise(NSRangeException, "-[NSLayoutManager insertTextContainer:atIndex:]: index %lu beyond %lu", index,
              containers_.size());
    containers_.insert(containers_.begin() + static_cast<std::ptrdiff_t>(index), Ref<TextContainer>(container));
    container->setLayoutManager(this);
    invalidateLayout();
}

void LayoutManager::removeTextContainerAtIndex(std::size_t index) {
    if (index >= containers_.size())
        raise(NSRangeException, "-[NSLayoutManager removeTextContainerAtIndex:]: index %lu beyond %lu", index,
              containers_.size());
    containers_[index]->setLayoutManager(nullptr);
    containers_.erase(containers_.begin() + static_cast<std::ptrdiff_t>(index));
    invalidateLayout();
}

void LayoutManager::textContainerChangedGeometry(TextContainer*) { invalidateLayout(); }

void LayoutManager::textStorageEdited(TextStorage*, unsigned mask, Range range, long delta, Range) {
    if (mask & TextStorageEditedCharacters) {
        // The temporary attributes follow the text; new text has none.
        Range before{range.location, static_cast<unsigned>(static_cast<long>(range.length) - delta)};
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
    noteEdit(range, delta);
    discardLayout();
}

void LayoutManager::noteEdit(Range range, long delta) {
    if (!edit_) {
        edit_ = std::make_unique<PendingEdit>();
        edit_->before = lines_;
        // Never laid out since the last look: nothing to compare with.
        edit_->whole = lines_.empty();
        edit_->start = range.location;
        edit_->end = MaxRange(range);
        edit_->delta = delta;
        return;
    }
    // Another edit before the lines were looked at: one span covering both, in today's text.
    std::size_t oldEnd = range.location + static_cast<std::size_t>(static_cast<long>(range.length) - delta);
    std::size_t end = edit_->end <= range.location ? edit_->end
                      : edit_->end >= oldEnd      ? static_cast<std::size_t>(static_cast<long>(edit_->end) + delta)
                                                  : MaxRange(range);
    edit_->start = std::min<std::size_t>(edit_->start, range.location);
    edit_->end = std::max<std::size_t>(end, MaxRange(range));
    edit_->delta += delta;
}

void LayoutManager::invalidateLayout() {
    if (!edit_) edit_ = std::make_unique<PendingEdit>();
    edit_->whole = true;
    discardLayout();
}

void LayoutManager::discardLayout() {
    layout_.reset();
    index_.reset();
    display_ = nullptr;
    lines_.clear();
}

bool LayoutManager::takeChangedRect(Rect* rect) {
    *rect = {};
    std::unique_ptr<PendingEdit> edit = std::move(edit_);
    if (!edit) return true;
    if (edit->whole || containers_.empty()) return false;
    ensureLayout();
    const std::vector<Line>& before = edit->before;
    auto same = [](const Line& a, const Line& b, long shift) {
        return static_cast<long>(a.glyphs.location) + shift == static_cast<long>(b.glyphs.location) &&
               a.glyphs.length == b.glyphs.length && a.y == b.y && a.height == b.height && a.x == b.x &&
               a.width == b.width;
    };
    // Lines wholly before the edit that kept their place and breaks are drawn as they were...
    std::size_t first = 0;
    while (first < before.size() && first < lines_.size() && MaxRange(lines_[first].glyphs) < edit->start &&
           same(before[first], lines_[first], 0))
        ++first;
    // ...and so are lines wholly after it that only moved along the text.
    std::size_t oldLast = before.size(), newLast = lines_.size();
    while (oldLast > first && newLast > first && lines_[newLast - 1].glyphs.location > edit->end &&
           same(before[oldLast - 1], lines_[newLast - 1], edit->delta)) {
        --oldLast;
        --newLast;
    }
    if (first >= lines_.size()) first = lines_.size() - 1;
    if (newLast <= first) newLast = first + 1;
    float top = lines_[first].y;
    float bottom = lines_[newLast - 1].y + lines_[newLast - 1].height;
    // Where old lines stood that no line stands on now.
    if (oldLast > first) bottom = std::max(bottom, before[oldLast - 1].y + before[oldLast - 1].height);
    float width = containers_.front()->containerSize().width;
    if (width >= TextContainer::unlimited / 2) width = usedRectForTextContainer(containers_.front().get()).size.width;
    *rect = {{0, top}, {width, bottom - top}};
    return true;
}

std::size_t LayoutManager::length() const {
    TextStorage* storage = textStorage_.get();
    return storage ? storage->length() : 0;
}

float LayoutManager::padding() const { return containers_.empty() ? 0 : containers_.front()->lineFragmentPadding(); }

void LayoutManager::ensureLayout() const {
    if (layout_) return;
    display_ = make<MutableAttributedString>();
    if (TextStorage* storage = textStorage_.get()) display_->setAttributedString(storage);
    display_->beginEditing();
    for (const AttributedString::Run& run : temporary_->attributeRuns())
        if (run.attributes->count() > 0 && MaxRange(run.range) <= display_->length())
            display_->addAttributes(run.attributes, run.range);
    display_->endEditing();

    // Backgrounds are filled by drawBackgroundForGlyphRange, not by pango.
    auto laidOut = dynamicCast<MutableAttributedString>(display_->mutableCopy());
    laidOut->removeAttribute(NSBackgroundColorAttributeName, {0, static_cast<unsigned>(laidOut->length())});
    float width = 0;
    if (!containers_.empty()) {
        float containerWidth = containers_.front()->containerSize().width;
        if (containerWidth < TextContainer::unlimited / 2) width = std::max(containerWidth - 2 * padding(), 1.0f);
    }
    layout_ = std::make_unique<ParagraphLayout>(laidOut.get(), width);
    PangoLayout* pango = layout_->pangoLayout();
    if (showsInvisibles_ || showsControls_) {
        int flags = (showsInvisibles_ ? PANGO_SHOW_SPACES | PANGO_SHOW_LINE_BREAKS : 0) |
                    (showsControls_ ? PANGO_SHOW_IGNORABLES : 0);
        PangoAttrList* list = pango_attr_list_copy(pango_layout_get_attributes(pango));
        if (!list) list = pango_attr_list_new();
        pango_attr_list_insert(list, pango_attr_show_new(static_cast<PangoShowFlags>(flags)));
        pango_layout_set_attributes(pango, list);
        pango_attr_list_unref(list);
    }

    utf8_ = pango_layout_get_text(pango);
    index_ = std::make_unique<TextIndex>(utf8_);
    lines_.clear();
    int characters = 0;
    const char* previousStart = utf8_.data();
    PangoLayoutIter* iter = pango_layout_get_iter(pango);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical{};
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        Line entry;
        entry.glyphs.location = static_cast<unsigned>(index_->indexOfByteOffset(static_cast<std::size_t>(line->start_index)));
        characters += static_cast<int>(g_utf8_pointer_to_offset(previousStart, utf8_.data() + line->start_index));
        previousStart = utf8_.data() + line->start_index;
        entry.firstCharacter = characters;
        entry.y = static_cast<float>(logical.y) / PANGO_SCALE;
        entry.height = static_cast<float>(logical.height) / PANGO_SCALE;
        entry.x = static_cast<float>(logical.x) / PANGO_SCALE;
        entry.width = static_cast<float>(logical.width) / PANGO_SCALE;
        lines_.push_back(entry);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    // A line runs to the next one's start, its line break included.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::size_t end = i + 1 < lines_.size() ? lines_[i + 1].glyphs.location : index_->length();
        lines_[i].glyphs.length = static_cast<unsigned>(end - lines_[i].glyphs.location);
    }
}

std::size_t LayoutManager::numberOfGlyphs() const { return length(); }

Range LayoutManager::glyphRangeForCharacterRange(Range range, Range* actualCharacterRange) const {
    std::size_t total = length();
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
    if (containers_.empty() || containers_.front().get() != container) return {0, 0};
    return {0, static_cast<unsigned>(length())};
}

TextContainer* LayoutManager::textContainerForGlyphAtIndex(std::size_t index, Range* effectiveRange) const {
    if (containers_.empty() || index >= length()) return nullptr;
    if (effectiveRange) *effectiveRange = {0, static_cast<unsigned>(length())};
    return containers_.front().get();
}

std::size_t LayoutManager::lineIndexOf(std::size_t index) const {
    ensureLayout();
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
        int itemFirst = firstCharacter + static_cast<int>(g_utf8_pointer_to_offset(lineStart, text + item->offset));
        int x = 0;
        pango_glyph_string_index_to_x_full(run->glyphs, text + item->offset, item->length, &item->analysis,
                                           const_cast<PangoLogAttr*>(attributes + itemFirst), index - item->offset,
                                           trailing, &x);
        return width + x;
    }
    return width;
}

} // namespace

float LayoutManager::byteX(std::size_t lineIndex, std::size_t byte) const {
    PangoLayout* pango = layout_->pangoLayout();
    PangoLayoutLine* line = pango_layout_get_line_readonly(pango, static_cast<int>(lineIndex));
    const Line& entry = lines_[lineIndex];
    int count = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(pango, &count);
    int characters = pango_layout_get_character_count(pango);
    // A byte among the line's paragraph separators stands for the line's end.
    int end = line->start_index + line->length;
    int index = std::min(static_cast<int>(byte), end);
    int leading = layoutLineIndexToX(line, utf8_.data(), attributes, characters, entry.firstCharacter, index, false);
    int trailing = index < end ? layoutLineIndexToX(line, utf8_.data(), attributes, characters, entry.firstCharacter,
                                                    index, true)
                               : leading;
    int lineX = static_cast<int>(std::lround(entry.x * PANGO_SCALE));
    return static_cast<float>(lineX + std::min(leading, trailing)) / PANGO_SCALE;
}

std::vector<Rect> LayoutManager::rectsForRange(Range range) const {
    ensureLayout();
    std::vector<Rect> rects;
    float pad = padding();
    if (range.length == 0) {
        std::size_t at = std::min<std::size_t>(range.location, index_->length());
        PangoRectangle strong{};
        pango_layout_get_cursor_pos(layout_->pangoLayout(), static_cast<int>(index_->byteOffsetOfIndex(at)), &strong,
                                    nullptr);
        rects.push_back({{pad + static_cast<float>(strong.x) / PANGO_SCALE, static_cast<float>(strong.y) / PANGO_SCALE},
                         {0, static_cast<float>(strong.height) / PANGO_SCALE}});
        return rects;
    }
    for (std::size_t i = lineIndexOf(range.location); i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.glyphs.location >= MaxRange(range)) break;
        std::size_t start = std::max<std::size_t>(range.location, line.glyphs.location);
        std::size_t end = std::min<std::size_t>(MaxRange(range), MaxRange(line.glyphs));
        float left = byteX(i, index_->byteOffsetOfIndex(start));
        float right = end >= MaxRange(line.glyphs) ? line.x + line.width : byteX(i, index_->byteOffsetOfIndex(end));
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
    ensureLayout();
    Size size = layout_->size();
    return {{0, 0}, {size.width + 2 * padding(), size.height}};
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
    return {{padding() + line.x, line.y}, {line.width, line.height}};
}

std::vector<Range> LayoutManager::lineGlyphRanges() const {
    ensureLayout();
    std::vector<Range> ranges;
    for (const Line& line : lines_) ranges.push_back(line.glyphs);
    return ranges;
}

Range LayoutManager::glyphRangeForBoundingRect(Rect bounds, TextContainer* container) const {
    if (containers_.empty() || containers_.front().get() != container) return {0, 0};
    ensureLayout();
    float top = bounds.origin.y, bottom = bounds.origin.y + bounds.size.height;
    auto first = std::partition_point(lines_.begin(), lines_.end(),
                                      [&](const Line& line) { return line.y + line.height <= top; });
    auto last = std::partition_point(first, lines_.end(), [&](const Line& line) { return line.y < bottom; });
    if (first == last) return {first == lines_.end() ? static_cast<unsigned>(length()) : first->glyphs.location, 0};
    return {first->glyphs.location, static_cast<unsigned>(MaxRange((last - 1)->glyphs) - first->glyphs.location)};
}

std::size_t LayoutManager::glyphIndexForPoint(Point point, TextContainer* container, float* fraction) const {
    if (fraction) *fraction = 0;
    if (containers_.empty() || containers_.front().get() != container || length() == 0) return 0;
    ensureLayout();
    PangoLayout* pango = layout_->pangoLayout();
    int byte = 0, trailing = 0;
    float x = point.x - padding();
    pango_layout_xy_to_index(pango, static_cast<int>(std::lround(x * PANGO_SCALE)),
                             static_cast<int>(std::lround(point.y * PANGO_SCALE)), &byte, &trailing);
    if (static_cast<std::size_t>(byte) >= utf8_.size()) {
        // The empty line after a final line break: past the last glyph.
        if (fraction) *fraction = 1;
        return index_->length() - 1;
    }
    std::size_t index = index_->indexOfByteOffset(static_cast<std::size_t>(byte));
    if (fraction) {
        PangoRectangle pos{};
        pango_layout_index_to_pos(pango, byte, &pos);
        float left = static_cast<float>(std::min(pos.x, pos.x + pos.width)) / PANGO_SCALE;
        float width = static_cast<float>(std::abs(pos.width)) / PANGO_SCALE;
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
    if (!context || containers_.empty()) return;
    ensureLayout();
    range = glyphRangeForCharacterRange(range);
    if (range.length == 0) return;
    for (const AttributedString::Run& run : display_->attributeRuns()) {
        auto* color = dynamicCast<Color>(run.attributes->objectForKey(NSBackgroundColorAttributeName));
        Range part = IntersectionRange(run.range, range);
        if (!color || part.length == 0) continue;
        color->setFill();
        for (Rect rect : rectsForRange(part)) RectFill(OffsetRect(rect, origin.x, origin.y));
    }
}

void LayoutManager::drawGlyphsForGlyphRange(Range range, Point origin) const {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context || containers_.empty()) return;
    ensureLayout();
    range = glyphRangeForCharacterRange(range);
    if (range.length == 0) return;
    if (context->logsOperations())
        context->logOperation("drawGlyphs", {display_->attributedSubstringFromRange(range)->string(),
                                             StringFromPoint(origin)});
    // The lines the range touches, whole.
    std::size_t first = lineIndexOf(range.location), last = lineIndexOf(MaxRange(range) - 1);
    float pad = padding();
    context->paint([&](cairo_t* cr) { layout_->drawLines(cr, {origin.x + pad, origin.y}, first, last); });
}

Dictionary* LayoutManager::temporaryAttributesAtCharacterIndex(std::size_t index, Range* effectiveRange) const {
    return temporary_->attributesAtIndex(index, effectiveRange);
}

void LayoutManager::setTemporaryAttributes(const Dictionary* attributes, Range range) {
    temporary_->setAttributes(attributes, range);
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
