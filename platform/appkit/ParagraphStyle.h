/*
 * Keeps a paragraph's settings in one protected struct and offers them through plain getters, with
 * no setter of its own. MutableParagraphStyle, a friend, has access to the same struct, so code
 * holding a ParagraphStyle pointer may be looking at an object that can still change; copy() gives
 * one that does not.
 */
#pragma once
// How the lines of a paragraph are laid out: alignment, line breaking, tab
// stops, indents, spacing and writing direction. Immutable; the mutable
// subclass changes it. The default style has twelve left tabs 28 points apart.
#include "appkit/TextTab.h"

#include <vector>

namespace ns {

template <class T>
class ClassBuilder;

// The numbers are written to archives and range-checked on decoding, so they must keep their
// values; a new one also needs the check in initWithCoder widened.
enum class TextAlignment { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };
enum class LineBreakMode {
    WordWrapping = 0,
    CharWrapping = 1,
    Clipping = 2,
    TruncatingHead = 3,
    TruncatingTail = 4,
    TruncatingMiddle = 5,
};
// Natural is -1, so 0 cannot serve as the mark of an absent value when decoding.
enum class WritingDirection { Natural = -1, LeftToRight = 0, RightToLeft = 1 };

class NS_EXPORT ParagraphStyle : public Object {
    NS_OBJECT(ParagraphStyle, Object)
    static void describeClass(ClassBuilder<ParagraphStyle>& b);

    ParagraphStyle();

    static ParagraphStyle* defaultParagraphStyle();
    static WritingDirection defaultWritingDirectionForLanguage(const std::string& language);

    TextAlignment alignment() const { return s_.alignment; }
    LineBreakMode lineBreakMode() const { return s_.lineBreakMode; }
    WritingDirection baseWritingDirection() const { return s_.writingDirection; }
    // A reference into the style, to be used only while the style lives.
    const std::vector<Ref<TextTab>>& tabStops() const { return s_.tabStops; }
    float defaultTabInterval() const { return s_.defaultTabInterval; }
    float firstLineHeadIndent() const { return s_.firstLineHeadIndent; }
    float headIndent() const { return s_.headIndent; }
    // Positive: from the leading margin; zero or negative: back from the trailing one.
    float tailIndent() const { return s_.tailIndent; }
    float lineSpacing() const { return s_.lineSpacing; }
    float paragraphSpacing() const { return s_.paragraphSpacing; }
    float paragraphSpacingBefore() const { return s_.paragraphSpacingBefore; }
    float minimumLineHeight() const { return s_.minimumLineHeight; }
    float maximumLineHeight() const { return s_.maximumLineHeight; } // 0: no limit
    float lineHeightMultiple() const { return s_.lineHeightMultiple; } // 0: none

    bool isEqual(const Object* other) const override;
    // Must stay in step with isEqual: equal styles need equal hashes.
    std::size_t hash() const override;
    std::string description() const override;
    Ref<Object> copy() const override;
    Ref<Object> mutableCopy() const override;
    NS_CODING_SUPPORTED

protected:
    friend class MutableParagraphStyle;
    // These initial values are also what encodeWithCoder takes as defaults and leaves out of the
    // archive.
    struct Settings {
        TextAlignment alignment = TextAlignment::Natural;
        LineBreakMode lineBreakMode = LineBreakMode::WordWrapping;
        WritingDirection writingDirection = WritingDirection::Natural;
        // Empty here; the ParagraphStyle constructor puts the default tabs in.
        std::vector<Ref<TextTab>> tabStops;
        float defaultTabInterval = 0;
        float firstLineHeadIndent = 0, headIndent = 0, tailIndent = 0;
        float lineSpacing = 0, paragraphSpacing = 0, paragraphSpacingBefore = 0;
        float minimumLineHeight = 0, maximumLineHeight = 0, lineHeightMultiple = 0;
    };
    static std::vector<Ref<TextTab>> defaultTabStops();
    Settings s_;
};

} // namespace ns
