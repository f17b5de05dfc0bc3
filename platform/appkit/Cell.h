#pragma once
// A cell: the value, look and tracking of one piece of a control, without a
// view of its own. It holds an object value (shown through its formatter when
// it has one), a state, the flags that say how it looks (enabled,
// highlighted, bezeled or bordered, control size, font, alignment, image and
// its position) and how it edits, and draws itself into a frame of the view
// it is asked to draw in through the current graphics context.
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/Image.h"
#include "appkit/MenuItem.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/StringDrawingCache.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/values/Formatter.h"

#include <string>

namespace ns {

class AttributedString;
class Color;
class View;

enum CellType : int { NullCellType = 0, TextCellType = 1, ImageCellType = 2 };

enum CellImagePosition : int {
    NoImage = 0,
    ImageOnly = 1,
    ImageLeft = 2,
    ImageRight = 3,
    ImageBelow = 4,
    ImageAbove = 5,
    ImageOverlaps = 6,
};

// What a cell shows for its state or while highlighted (showsStateBy, highlightsBy).
enum CellMask : int {
    NoCellMask = 0,
    ContentsCellMask = 1,
    PushInCellMask = 2,
    ChangeGrayCellMask = 4,
    ChangeBackgroundCellMask = 8,
};

class NS_EXPORT Cell : public Object {
    NS_OBJECT(Cell, Object)
    struct Meta : Object::Meta {
        // Whether tracking goes on until the mouse goes up even outside the cell.
        virtual bool prefersTrackingUntilMouseUp() const { return false; }
    };
    static void describeClass(ClassBuilder<Cell>& b);

    static Ref<Cell> textCell(const std::string& text) { return make<Cell>(text); }
    static Ref<Cell> imageCell(Image* image) { return make<Cell>(image); }

    CellType type() const { return type_; }
    // A text cell shows its title; an image cell its image; changing the type
    // gives a text cell the title "Cell" when it had none.
    void setType(CellType type);

    // Values. A string value goes through the formatter when there is one;
    // text it cannot parse is kept as text, so nothing typed is lost.
    Object* objectValue() const { return objectValue_.get(); }
    virtual void setObjectValue(Object* value);
    virtual std::string stringValue() const;
    virtual void setStringValue(const std::string& text);
    int intValue() const;
    void setIntValue(int value);
    float floatValue() const { return static_cast<float>(doubleValue()); }
    void setFloatValue(float value);
    double doubleValue() const;
    virtual void setDoubleValue(double value);
    Ref<AttributedString> attributedStringValue() const;
    void setAttributedStringValue(AttributedString* text);
    // The value of `sender` (any object answering the getter), taken over.
    void takeObjectValueFrom(Object* sender);
    void takeStringValueFrom(Object* sender);
    void takeIntValueFrom(Object* sender);
    void takeFloatValueFrom(Object* sender);
    void takeDoubleValueFrom(Object* sender);
    NS_OUTLET(Formatter, formatter, setFormatter)
    bool hasValidObjectValue() const { return validValue_; }

    // The title of a text cell is its string value.
    virtual std::string title() const { return stringValue(); }
    virtual void setTitle(const std::string& title) { setStringValue(title); }

    // Off, on or mixed; mixed only when allowed (else on). Other values are on.
    int state() const { return state_; }
    virtual void setState(int state);
    bool allowsMixedState() const { return allowsMixedState_; }
    void setAllowsMixedState(bool flag);
    // The state a click leads to: off → on → (mixed →) off.
    int nextState() const;
    void setNextState() { setState(nextState()); }

    // Plain cells have no tag, target or action: -1 and nil; action cells keep them.
    virtual long tag() const { return -1; }
    virtual void setTag(long tag) { (void)tag; }
    virtual Object* target() const { return nullptr; }
    virtual void setTarget(Object* target) { (void)target; }
    virtual SEL action() const { return {}; }
    virtual void setAction(SEL action) { (void)action; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool flag) { enabled_ = flag; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool flag) { highlighted_ = flag; }
    // Bezeled and bordered exclude each other: setting one clears the other.
    bool isBezeled() const { return bezeled_; }
    void setBezeled(bool flag);
    bool isBordered() const { return bordered_; }
    void setBordered(bool flag);
    bool isContinuous() const { return continuous_; }
    virtual void setContinuous(bool flag) { continuous_ = flag; }
    bool isEditable() const { return editable_; }
    // Editable cells are selectable too; unselectable ones are not editable.
    void setEditable(bool flag);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool flag);
    bool isScrollable() const { return scrollable_; }
    void setScrollable(bool flag);
    bool wraps() const { return wraps_; }
    void setWraps(bool flag);
    bool sendsActionOnEndEditing() const { return sendsActionOnEndEditing_; }
    void setSendsActionOnEndEditing(bool flag) { sendsActionOnEndEditing_ = flag; }
    bool showsFirstResponder() const { return showsFirstResponder_; }
    void setShowsFirstResponder(bool flag) { showsFirstResponder_ = flag; }
    // Ends the editing of this cell in `editor` (a field editor) without
    // taking its text: the control view lets the editor go.
    // Sent by name ("endEditing:"), so a subclass's own entry is the one that runs.
    void endEditing(View* editor);

    ControlSize controlSize() const { return controlSize_; }
    // Also sets the font to the system font of that size when the font is the default one.
    void setControlSize(ControlSize size);
    // The system font of the control size unless set; nil sets it back.
    Font* font() const;
    void setFont(Font* font) { font_ = Ref<Font>(font); }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; }

    Image* image() const { return image_.get(); }
    // Setting an image on a text-less cell makes it an image cell.
    virtual void setImage(Image* image);
    CellImagePosition imagePosition() const { return imagePosition_; }
    void setImagePosition(CellImagePosition position) { imagePosition_ = position; }

    Object* representedObject() const { return representedObject_.get(); }
    // Virtual: cells that show their object adapt to a new one.
    virtual void setRepresentedObject(Object* object) { representedObject_ = Ref<Object>(object); }
    Object* controlView() const { return controlView_.get(); }
    void setControlView(Object* view) { controlView_ = view; }

    // The events on which tracking sends the action (left mouse up unless set);
    // answers the previous mask.
    unsigned sendActionOn(unsigned mask);
    unsigned actionMask() const { return actionMask_; }

    // Geometry: the size the cell needs to show its contents (and its border),
    // inside bounds; the rectangles of title and image within a frame.
    virtual Size cellSize() const;
    virtual Size cellSizeForBounds(Rect bounds) const;
    virtual Rect drawingRectForBounds(Rect bounds) const;
    virtual Rect titleRectForBounds(Rect bounds) const;
    virtual Rect imageRectForBounds(Rect bounds) const;

    // Drawing into the current graphics context: the border or bezel, then the interior.
    virtual void drawWithFrame(Rect frame, View* view);
    virtual void drawInteriorWithFrame(Rect frame, View* view);
    void highlightWithFrame(bool flag, Rect frame, View* view);
    // The colour a highlighted cell fills with (the selected control colour).
    virtual Ref<Color> highlightColorWithFrame(Rect frame, View* view) const;
    // The attributes of the title: font, colour (disabled text when disabled), alignment.
    virtual Ref<Dictionary> titleAttributes() const;
    virtual Ref<Color> textColorForDrawing() const;

    // Tracking, step by step: a tracking loop (the control's) calls these with
    // points in the view's coordinates. continueTracking answers whether to go on.
    virtual bool startTrackingAt(Point point, View* view);
    virtual bool continueTracking(Point last, Point current, View* view);
    virtual void stopTracking(Point last, Point stop, View* view, bool mouseIsUp);
    // The whole tracking loop from a mouse-down in `frame` of `view`: it takes
    // the window's mouse events until the mouse goes up (answering true) or,
    // unless `untilMouseUp`, leaves the frame (false). A continuous cell sends
    // its action as the value changes.
    virtual bool trackMouse(Event* event, Rect frame, View* view, bool untilMouseUp);

    // The order by string value, for sorting cells.
    ComparisonResult compare(Cell* other) const;

    Ref<Object> copy() const override;
    std::string description() const override;

protected:
    Cell();
    explicit Cell(const std::string& text);
    explicit Cell(Image* image);
    Cell(const Cell& other);

    // The colour that fills a bezel: the control colour, white for editable text.
    virtual Ref<Color> bezelColor() const;
    // The border's inset on each side.
    virtual Size borderSize() const;
    void drawTitle(Rect rect) const;
    void drawImage(Rect rect) const;
    // Measures and draws the text the cell shows, keeping its layout between draws.
    StringDrawingCache& titleDrawing() const { return titleDrawing_; }

private:
    CellType type_ = NullCellType;
    Ref<Object> objectValue_;
    Ref<Formatter> formatter_;
    bool validValue_ = true;
    int state_ = OffState;
    bool allowsMixedState_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool bezeled_ = false;
    bool bordered_ = false;
    bool continuous_ = false;
    bool editable_ = false;
    bool selectable_ = false;
    bool scrollable_ = false;
    bool wraps_ = true;
    bool sendsActionOnEndEditing_ = false;
    bool showsFirstResponder_ = false;
    ControlSize controlSize_ = ControlSize::Regular;
    Ref<Font> font_;
    TextAlignment alignment_ = TextAlignment::Natural;
    LineBreakMode lineBreakMode_ = LineBreakMode::WordWrapping;
    Ref<Image> image_;
    CellImagePosition imagePosition_ = NoImage;
    Ref<Object> representedObject_;
    Weak<Object> controlView_;
    unsigned actionMask_ = LeftMouseUpMask;
    mutable StringDrawingCache titleDrawing_;
};

} // namespace ns
