#pragma once
// A closed graphic built from its bounds that may carry text: the text is
// laid out inside the bounds (or, when shaped, inside the outline) at the
// top, middle or bottom, and is edited in place with the document's field
// editor.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include "appkit/AttributedString.h"
#include "appkit/TextLayoutCache.h"

#include <memory>

namespace ns {
class TextView;
}

// Where text sits vertically in its shape.
enum ZNRTextPosition : int { ZNRTextPositionTop = 0, ZNRTextPositionMiddle = 1, ZNRTextPositionBottom = 2 };


class NS_EXPORT ZNRShape : public ZNRGraphic {
    NS_OBJECT(ZNRShape, ZNRGraphic)
public:
    struct NS_EXPORT Meta : ZNRGraphic::Meta {
        std::string toolName() const override { return "Shape"; }
    };
    static void describeClass(ns::ClassBuilder<ZNRShape>& b);

    // Text. Nil while the shape has none.
    ns::AttributedString* attributedString() const { return text_.get(); }
    virtual void setAttributedString(ns::AttributedString* text);
    // The field editor's text while editing: kept without ending the edit.
    void setEditedAttributedString(ns::AttributedString* text);
    bool canSetAttributedString() const override { return true; }
    ns::Ref<ns::Array> mergeTokens() const override;
    bool replaceMergeToken(ZNRMergeToken* token, ZNRMergeToken* replacement) override;
    ZNRTextPosition textPosition() const { return textPosition_; }
    void setTextPosition(int position);
    bool canShapeText() const override { return true; }
    bool shouldShapeText() const override { return shouldShapeText_; }
    void setShouldShapeText(bool flag);
    // Sets one attribute over the whole text (one undo step); nothing without text.
    void setTextAttribute(const char* name, ns::Object* value);
    void setFont(ns::Font* font);
    void setTextColor(ns::Color* colour);
    void setTextBackgroundColor(ns::Color* colour);
    // The text's alignment (its first paragraph's), natural without text.
    int textAlignment() const;
    void setTextAlignment(int alignment);
    // The rectangle of the own space the text is laid out in.
    virtual ns::Rect textBounds() const;
    // The same for `text` in place of the shape's own (a merge's bound text).
    ns::Rect textBoundsForText(const ns::AttributedString* text) const;
    // Where text may go: the bounds, or inside the outline when the text is shaped.
    ns::Rect textArea() const;
    // The same were the shape's bounds `box`.
    virtual ns::Rect textAreaOfBox(ns::Rect box) const;
    ns::Rect textBoundsForTextInBox(const ns::AttributedString* text, ns::Rect box) const;

    // In-place editing. The field editor shows the text over the shape, in
    // the page's coordinates; ending takes its text back.
    bool isEditingText() const { return editingText_; }
    virtual void beginEditingTextAtLocation(ns::Point location);
    void configureFieldEditor(ns::TextView* fieldEditor, ns::Size maxSizeLimit);
    void updateFieldEditorFrameOrigin(ns::TextView* fieldEditor);
    virtual void endEditingText();
    ns::TextView* fieldEditor() const { return textState_ ? textState_->fieldEditor.get() : nullptr; }

    void gatherTextColorsInto(ns::MutableSet* set) const override;
    void gatherTextBackgroundColorsInto(ns::MutableSet* set) const override;
    void gatherFontsInto(ns::MutableSet* set) const override;
    void gatherTextAttributesInto(ns::MutableSet* set) const override;
    void gatherUnderlineStylesInto(ns::MutableSet* set) const override;
    void gatherStrikethroughStylesInto(ns::MutableSet* set) const override;
    void gatherParagraphStylesInto(ns::MutableSet* set) const override;
    std::string summaryDescription() const override;

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRShape>(*this); }

protected:
    ZNRShape() = default;
    using ZNRGraphic::ZNRGraphic;
    ZNRShape(const ZNRShape& other);
    void drawContents() const override;
    // Text stays inside the shape, but shadows in its attributes fall beyond.
    ns::Rect marksBoxAtScale(float pixelsPerPoint) const override;
    // The text as this draw shows it: with its tokens' values while a merge
    // prints, the text itself otherwise; nil while editing or without text.
    ns::Ref<ns::AttributedString> textForDrawing() const;
    void drawText(const ns::AttributedString* drawn) const;
    // Draws `drawn` where it would go were the shape's bounds `box` (a box
    // widened for one draw).
    void drawTextInBox(const ns::AttributedString* drawn, ns::Rect box) const;
    // Told after the text changed (a paragraph text follows it with its size).
    virtual void textDidChange() {}
    // Where text is drawn: `drawn` is the shape's text, or a merge's values bound into it.
    virtual ns::Rect rectForDrawnText(const ns::AttributedString* drawn) const;
    void gatherAttribute(const char* name, ns::MutableSet* set) const;

private:
    // The field editor's place on the page for `text`, a rectangle of the own space.
    ns::Rect fieldEditorRectForText(ns::Rect text) const;
    // The text exactly as given, as one undo step: tokens that differ only in
    // their formatters count as equal text, which setAttributedString passes over.
    void replaceText(ns::Ref<ns::AttributedString> text);

    // What only a shape whose text is edited or drawn needs: a document holds
    // many shapes, most of them never edited and many without text, so it is
    // made on demand.
    struct TextState {
        // The text as it was when editing began: what undoing the edit gives back.
        ns::Ref<ns::AttributedString> textBeforeEditing;
        ns::Weak<ns::TextView> fieldEditor;
        // The text laid out as last drawn: a merge redraws it page after page.
        ns::TextLayoutCache layout;
        // The text with its tokens spelled out, as last drawn outside a merge,
        // and the text it was made from: the same string each draw keeps the
        // laid-out text.
        std::pair<ns::Ref<ns::AttributedString>, ns::Ref<ns::AttributedString>> spelled;
    };
    TextState& textState() const;

    ns::Ref<ns::AttributedString> text_;
    mutable std::unique_ptr<TextState> textState_;
    ZNRTextPosition textPosition_ = ZNRTextPositionTop;
    bool shouldShapeText_ = false;
    bool editingText_ = false;
};
