#pragma once
// A paragraph style that can be changed, for building one before it is set
// on text (text keeps its own copy).
#include "appkit/ParagraphStyle.h"

namespace ns {

class NS_EXPORT MutableParagraphStyle : public ParagraphStyle {
    NS_OBJECT(MutableParagraphStyle, ParagraphStyle)
    static void describeClass(ClassBuilder<MutableParagraphStyle>& b);

    MutableParagraphStyle() = default;

    void setParagraphStyle(const ParagraphStyle* style);
    void setAlignment(TextAlignment alignment) { s_.alignment = alignment; }
    void setLineBreakMode(LineBreakMode mode) { s_.lineBreakMode = mode; }
    void setBaseWritingDirection(WritingDirection direction) { s_.writingDirection = direction; }
    void setTabStops(std::vector<Ref<TextTab>> tabs);
    // Keeps the tabs ordered by location.
    void addTabStop(TextTab* tab);
    void removeTabStop(TextTab* tab);
    void setDefaultTabInterval(float interval) { s_.defaultTabInterval = nonNegative(interval); }
    void setFirstLineHeadIndent(float indent) { s_.firstLineHeadIndent = nonNegative(indent); }
    void setHeadIndent(float indent) { s_.headIndent = nonNegative(indent); }
    void setTailIndent(float indent) { s_.tailIndent = indent; }
    void setLineSpacing(float spacing) { s_.lineSpacing = nonNegative(spacing); }
    void setParagraphSpacing(float spacing) { s_.paragraphSpacing = nonNegative(spacing); }
    void setParagraphSpacingBefore(float spacing) { s_.paragraphSpacingBefore = nonNegative(spacing); }
    void setMinimumLineHeight(float height) { s_.minimumLineHeight = nonNegative(height); }
    void setMaximumLineHeight(float height) { s_.maximumLineHeight = nonNegative(height); }
    void setLineHeightMultiple(float multiple) { s_.lineHeightMultiple = nonNegative(multiple); }

    Ref<Object> copy() const override { return ParagraphStyle::copy(); }

private:
    // Negative lengths would lay out lines over each other; they mean zero.
    static float nonNegative(float value) { return value > 0 ? value : 0; }
};

} // namespace ns
