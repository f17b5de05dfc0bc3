#pragma once
// Text with attributes: a string and runs of attribute dictionaries over its
// UTF-16 indexes, as the platform counted them. Adjacent runs with equal
// attributes are merged, so a run's range is the longest range over which the
// attributes stay the same. Immutable; MutableAttributedString edits.
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include <string>
#include <string_view>
#include <vector>

namespace ns {

template <class T>
class ClassBuilder;

// How boundingRectWithSize measures (the platform's option bits).
enum StringDrawingOptions : unsigned {
    // Lay out lines within the width from the top left; without it the text
    // is one line and the rectangle is placed around its baseline.
    StringDrawingUsesLineFragmentOrigin = 1u << 0,
    StringDrawingUsesFontLeading = 1u << 1,
    // The glyphs' ink instead of the lines' boxes.
    StringDrawingUsesDeviceMetrics = 1u << 3,
    StringDrawingTruncatesLastVisibleLine = 1u << 5,
};

class NS_EXPORT AttributedString : public Object {
    NS_OBJECT(AttributedString, Object)
    static void describeClass(ClassBuilder<AttributedString>& b);

    AttributedString() = default;
    // With the same attributes (none: nil) over all of the text.
    static Ref<AttributedString> with(std::string_view text, const Dictionary* attributes = nullptr);

    std::string string() const;
    const std::u16string& characters() const { return text_; }
    std::size_t length() const { return text_.size(); }

    // The attributes at an index (an empty dictionary when none) and the range
    // of the run holding it. An index at or past the end raises NSRangeException.
    Dictionary* attributesAtIndex(std::size_t index, Range* effectiveRange = nullptr) const;
    Object* attributeAtIndex(std::string_view name, std::size_t index, Range* effectiveRange = nullptr) const;
    // The same, with the range grown as far as the attributes (or the one
    // attribute) stay equal, within rangeLimit.
    Dictionary* attributesAtIndexLongestEffectiveRange(std::size_t index, Range* range, Range rangeLimit) const;
    Object* attributeAtIndexLongestEffectiveRange(std::string_view name, std::size_t index, Range* range,
                                                   Range rangeLimit) const;
    Ref<AttributedString> attributedSubstringFromRange(Range range) const;

    struct Run {
        Range range;
        Dictionary* attributes;
    };
    // The runs in order; they cover the text.
    std::vector<Run> attributeRuns() const;

    // Measuring and drawing through pango (see TextLayout), on the current
    // graphics context. The size is that of the lines broken only at line ends.
    Size size() const;
    Rect boundingRectWithSize(Size size, unsigned options) const;
    // In unflipped coordinates the point is the bottom left of the text's
    // box, in flipped ones its top left.
    void drawAtPoint(Point point) const;
    // Lines broken within the rectangle's width, from its top, clipped to it.
    void drawInRect(Rect rect) const;

    bool isEqualToAttributedString(const AttributedString* other) const;
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    Ref<Object> copy() const override;
    Ref<Object> mutableCopy() const override;
    NS_CODING_SUPPORTED

protected:
    struct StoredRun {
        std::size_t start;
        Ref<Dictionary> attributes;
    };
    std::size_t runIndexAt(std::size_t index) const;
    std::size_t runEnd(std::size_t run) const { return run + 1 < runs_.size() ? runs_[run + 1].start : text_.size(); }
    void checkIndex(std::size_t index, const char* operation) const;
    void checkRange(Range range, const char* operation) const;
    void copyContentsFrom(const AttributedString* other);
    // Merges neighbouring runs with equal attributes.
    void mergeRuns();
    static Ref<Dictionary> frozen(const Dictionary* attributes);

    std::u16string text_;
    std::vector<StoredRun> runs_;
};

} // namespace ns
