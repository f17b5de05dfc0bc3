#pragma once
// A view that shows one cell (or, in a matrix, several) and turns the user's
// clicks and typing into the cell's action. Values, target, action, tag and
// most looks live in the cell; the control forwards them. Text is edited in
// the window's shared field editor, whose delegate the control is while it
// edits: it passes the editing messages on to its own delegate as the
// control-text messages and notifications, with the text movement that ended it.
#include "appkit/ActionCell.h"
#include "appkit/Text.h"
#include "appkit/View.h"

namespace ns {

NS_EXPORT_STRINGS(NSControlTextDidBeginEditingNotification, NSControlTextDidChangeNotification,
                  NSControlTextDidEndEditingNotification);

class NS_EXPORT Control : public View {
    NS_OBJECT(Control, View)
    struct Meta : View::Meta {
        // The class of the cells new controls of this class get: the one set, else the default.
        Class* cellClass();
        void setCellClass(Class* cellClass);
        virtual Class* defaultCellClass() const { return ActionCell::classObject(); }
    };
    static void describeClass(ClassBuilder<Control>& b);
    ~Control() override;

    // Made on first use from the class's cell class (a constructor cannot
    // know which subclass it is building).
    Cell* cell() const;
    virtual void setCell(Cell* cell);
    // The cell a click or an action concerns: the only one here, a matrix's chosen one.
    virtual Cell* selectedCell() const { return cell(); }
    long selectedTag() const;

    virtual Object* target() const;
    virtual void setTarget(Object* target);
    virtual SEL action() const;
    virtual void setAction(SEL action);
    int tag() const override { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Values, through the cell; setting one ends editing first and redraws.
    Object* objectValue() const;
    void setObjectValue(Object* value);
    std::string stringValue() const;
    void setStringValue(const std::string& text);
    int intValue() const;
    void setIntValue(int value);
    float floatValue() const;
    void setFloatValue(float value);
    double doubleValue() const;
    void setDoubleValue(double value);
    void takeObjectValueFrom(Object* sender);
    void takeStringValueFrom(Object* sender);
    void takeIntValueFrom(Object* sender);
    void takeFloatValueFrom(Object* sender);
    void takeDoubleValueFrom(Object* sender);

    virtual bool isEnabled() const;
    virtual void setEnabled(bool flag);
    Font* font() const;
    void setFont(Font* font);
    TextAlignment alignment() const;
    void setAlignment(TextAlignment alignment);
    bool isContinuous() const;
    void setContinuous(bool flag);
    bool ignoresMultiClick() const { return ignoresMultiClick_; }
    void setIgnoresMultiClick(bool flag) { ignoresMultiClick_ = flag; }
    unsigned sendActionOn(unsigned mask);

    // Sends `action` to `target` (nil: along the responder chain) from this
    // control; false when there was no action or nobody took it.
    virtual bool sendActionTo(SEL action, Object* target);
    // As a click would: highlights, moves the state on, sends the action.
    virtual void performClick(Object* sender);

    // Resizes the frame to the cell's size.
    virtual void sizeToFit();
    void updateCell(Cell* cell) { (void)cell; setNeedsDisplay(true); }
    void updateCellInside(Cell* cell) { updateCell(cell); }
    void drawCell(Cell* cell);
    void drawRect(Rect rect) override;

    // Tracking: the cell tracks while the mouse is down; leaving the cell
    // pauses tracking until the mouse comes back or goes up.
    void mouseDown(Event* event) override;
    bool acceptsFirstResponder() override;
    bool becomeFirstResponder() override;
    // A control that edits text takes the keyboard even in a panel that
    // becomes key only if needed.
    bool needsPanelToBecomeKey() override { return Control::acceptsFirstResponder(); }

    // Editing.
    Object* delegate() const { return delegate_.get(); }
    void setDelegate(Object* delegate) { delegate_ = delegate; }
    // The field editor while this control edits, else nil.
    View* currentEditor() const;
    // Starts editing in the window's field editor with all the text selected.
    void selectText(Object* sender);
    // Puts what the editor holds into the cell; false when the control is not editing.
    bool validateEditing();
    // Ends editing without taking the editor's text.
    bool abortEditing();
    // The field editor's delegate messages.
    void textDidBeginEditing(Object* notification);
    void textDidChange(Object* notification);
    void textDidEndEditing(Object* notification);
    bool textShouldBeginEditing(Object* text);
    bool textShouldEndEditing(Object* text);
    // The field editor's commands (Tab, Return, Escape, ...) go first to the
    // delegate's `control:textView:doCommandBySelector:`; true when it took one.
    bool textViewDoCommandBySelector(Object* textView, const std::string& selector);

protected:
    Control() : Control(Rect{}) {}
    explicit Control(Rect frame);

    // Gives a cell made from the cell class the control's own defaults.
    virtual void prepareCell(Cell*) {}

    // The state a completed click leaves the cell in, and the action it sends.
    void clickCell(Cell* cell);
    // Tracks the mouse in `cell` from `event`, in `frame`; true when the click completed.
    bool trackCell(Cell* cell, Event* event, Rect frame);
    // The cell being edited (a matrix edits one of its own).
    Cell* editedCell() const { return editedCell_.get(); }
    void endEditingOf(View* editor, bool takeText);
    void startEditing(Cell* cell, Rect frame);
    void notifyTextDelegate(const char* name, const char* delegateSelector, Dictionary* userInfo);

private:
    mutable Ref<Cell> cell_;
    mutable bool cellMade_ = false;
    int tag_ = 0;
    bool ignoresMultiClick_ = false;
    Weak<Object> delegate_;
    Weak<View> editor_;
    Weak<Cell> editedCell_;
};

} // namespace ns
