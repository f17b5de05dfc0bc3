#pragma once
// The view that shows and edits text, in the abstract: the flags, the
// delegate and the notifications that every editor of text shares. The text
// view (TextView) is the one concrete kind.
#include "appkit/View.h"

namespace ns {

class Color;

NS_EXPORT_STRINGS(NSTextDidBeginEditingNotification, NSTextDidEndEditingNotification,
                  NSTextDidChangeNotification);
// The key, in textDidEndEditing's user info, of the movement that ended editing.
NS_EXPORT extern const char* const NSTextMovementUserInfoKey;

// How editing ended in a field editor (the platform's codes).
enum TextMovement : int {
    IllegalTextMovement = 0,
    OtherTextMovement = 0,
    ReturnTextMovement = 0x10,
    TabTextMovement = 0x11,
    BacktabTextMovement = 0x12,
    LeftTextMovement = 0x13,
    RightTextMovement = 0x14,
    UpTextMovement = 0x15,
    DownTextMovement = 0x16,
    CancelTextMovement = 0x17,
};

class NS_EXPORT Text : public View {
    NS_OBJECT(Text, View)
    static void describeClass(ClassBuilder<Text>& b);

    virtual std::string string() const = 0;
    virtual void setString(const std::string& text) = 0;
    virtual Range selectedRange() const = 0;
    virtual void setSelectedRange(Range range) = 0;
    // Changes the text as a program does: no delegate is asked, nothing is undone.
    virtual void replaceCharactersInRange(Range range, const std::string& text) = 0;

    // Sent the text's delegate messages (textShouldBeginEditing:, ...) and,
    // for a text view, textView:shouldChangeTextInRange:replacementString:.
    Object* delegate() const { return delegate_.get(); }
    void setDelegate(Object* delegate) { delegate_ = delegate; }

    bool isEditable() const { return editable_; }
    virtual void setEditable(bool flag);
    // An editable text is also selectable; an unselectable one is not editable.
    bool isSelectable() const { return selectable_; }
    virtual void setSelectable(bool flag);
    bool isRichText() const { return richText_; }
    void setRichText(bool flag) { richText_ = flag; }
    // A field editor ends editing on Return, Tab and Backtab instead of inserting them.
    bool isFieldEditor() const { return fieldEditor_; }
    void setFieldEditor(bool flag) { fieldEditor_ = flag; }
    bool usesFontPanel() const { return usesFontPanel_; }
    void setUsesFontPanel(bool flag) { usesFontPanel_ = flag; }
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool flag);
    Color* backgroundColor() const { return backgroundColor_.get(); }
    void setBackgroundColor(Color* color);

    bool isFlipped() const override { return true; }

protected:
    explicit Text(Rect frame);

private:
    Weak<Object> delegate_;
    Ref<Color> backgroundColor_;
    bool editable_ = true;
    bool selectable_ = true;
    bool richText_ = true;
    bool fieldEditor_ = false;
    bool usesFontPanel_ = true;
    bool drawsBackground_ = true;
};

} // namespace ns
