#pragma once
// The text view: edits a text storage laid out by its layout manager in its
// text container. Edits made by the user ask shouldChangeTextInRange (the
// delegate may veto), are recorded for undo (runs of typing and deleting
// coalesce into one step) and end with didChangeText. A text view made a
// field editor ends editing on Return, Tab and Backtab and reports the
// movement to its delegate, the control being edited.
//
// The pasteboard is reached by selector (declareTypes:owner:,
// setString:forType:, stringForType:, availableTypeFromArray:) on whatever
// object is passed, and copy:/cut:/paste: use the class registered as
// "NSPasteboard" when there is one.
#include "appkit/AttributedString.h"
#include "appkit/Text.h"
#include "foundation/runloop/Timer.h"

#include <functional>
#include <memory>

namespace ns {

class Array;
class DraggingInfo;
class MutableDictionary;
class Font;
class LayoutManager;
class TextContainer;
class TextStorage;
enum class TextAlignment;

NS_EXPORT_STRINGS(NSTextViewDidChangeSelectionNotification, NSTextViewDidChangeTypingAttributesNotification);

enum class SelectionGranularity : int { Character = 0, Word = 1, Paragraph = 2 };

class NS_EXPORT TextView : public Text {
    NS_OBJECT(TextView, Text)
    static void describeClass(ClassBuilder<TextView>& b);
    ~TextView() override;

    // The pasteboard readings are sent through the table, so that a group
    // entered on a subclass widens what the view reads.
    template <class T> static void enterDispatchedOverrides(ClassBuilder<T>& b) {
        Text::enterDispatchedOverrides(b);
        NS_ENTER_OVERRIDE(b, messages::readablePasteboardTypes, readablePasteboardTypes, );
        NS_ENTER_OVERRIDE(b, messages::readSelectionFromPasteboard, readSelectionFromPasteboard, Object*,
                          const std::string&);
    }

    // A view with its own storage, layout manager and container, the
    // container as wide as the view less the inset and tracking its width.
    static Ref<TextView> withFrame(Rect frame);

    TextStorage* textStorage() const;
    LayoutManager* layoutManager() const;
    TextContainer* textContainer() const { return container_.get(); }
    // Swaps the layout manager of the view's container and storage.
    void replaceLayoutManager(LayoutManager* manager);
    Size textContainerInset() const { return inset_; }
    void setTextContainerInset(Size inset);
    Point textContainerOrigin() const { return {inset_.width, inset_.height}; }

    std::string string() const override;
    void setString(const std::string& text) override;
    Range selectedRange() const override { return selected_; }
    void setSelectedRange(Range range) override;
    void replaceCharactersInRange(Range range, const std::string& text) override;

    Dictionary* typingAttributes() const { return typingAttributes_.get(); }
    void setTypingAttributes(Dictionary* attributes);

    bool allowsUndo() const { return allowsUndo_; }
    void setAllowsUndo(bool flag) { allowsUndo_ = flag; }
    // The delegate's (undoManagerForTextView:), else the window's.
    UndoManager* undoManager() override;

    // Asks before a user's change (`replacement` nil: attributes only):
    // editable, the delegate's begin-editing and change vetoes; records undo.
    bool shouldChangeTextInRange(Range range, const String* replacement);
    void didChangeText();

    // The actions of the key bindings.
    void insertText(Object* text) override;
    void insertNewline(Object* sender);
    void insertNewlineIgnoringFieldEditor(Object* sender);
    void insertTab(Object* sender);
    void insertTabIgnoringFieldEditor(Object* sender);
    void insertBacktab(Object* sender);
    void deleteBackward(Object* sender);
    void deleteForward(Object* sender);
    void moveLeft(Object* sender);
    void moveRight(Object* sender);
    void moveUp(Object* sender);
    void moveDown(Object* sender);
    void moveLeftAndModifySelection(Object* sender);
    void moveRightAndModifySelection(Object* sender);
    void moveUpAndModifySelection(Object* sender);
    void moveDownAndModifySelection(Object* sender);
    void moveToBeginningOfDocument(Object* sender);
    void moveToEndOfDocument(Object* sender);
    void selectAll(Object* sender);
    void cancelOperation(Object* sender);
    void copy(Object* sender);
    void cut(Object* sender);
    void paste(Object* sender);
    void doCommandBySelector(SEL selector) override;

    void keyDown(Event* event) override;
    // Clicks place the insertion point (2: select the word, 3: the
    // paragraph); Shift extends. In a window the press then follows the
    // drags through the window's event-tracking loop until the release,
    // extending the selection by the click's unit; a drag that reaches the
    // view by itself extends it the same way.
    void mouseDown(Event* event) override;
    void mouseDragged(Event* event) override;
    bool acceptsFirstResponder() override { return isSelectable(); }
    bool needsPanelToBecomeKey() override { return isSelectable(); }
    bool becomeFirstResponder() override;
    // Refused while the delegate will not let editing end.
    bool resignFirstResponder() override;

    // The insertion point shows while the selection is empty and the view,
    // editable, is the first responder of the key window.
    bool shouldDrawInsertionPoint() const;
    Color* insertionPointColor() const { return insertionPointColor_.get(); }
    void setInsertionPointColor(Color* color);
    // Where the insertion point is drawn, in the view's coordinates.
    Rect insertionPointRect() const;
    // Subclasses may draw it otherwise; the blink turns it off and on.
    virtual void drawInsertionPoint(Rect rect, Color* color, bool turnedOn);
    // While it shows, the insertion point blinks, on and off for this long
    // each, on a run-loop timer; moving it or typing turns it on again, and it
    // is redrawn when its window alone becomes or stops being key.
    static constexpr TimeInterval insertionPointBlinkPeriod = 0.5;
    bool isInsertionPointOn() const { return insertionPointOn_; }
    void updateInsertionPointStateAndRestartTimer(bool restartFlag);
    void viewWillMoveToWindow(Window* window) override;
    void viewDidMoveToWindow() override;

    Range selectionRangeForProposedRange(Range proposed, SelectionGranularity granularity) const;
    // The insertion point nearest a point in the view.
    std::size_t characterIndexForInsertionAtPoint(Point point) const;

    // Text attributes over a range (recorded for undo like typing).
    void setFont(Font* font, Range range);
    void setTextColor(Color* color, Range range);
    void setAlignment(TextAlignment alignment, Range range);
    // From the font manager and colour panel: the selection's fonts and colour.
    void changeFont(Object* sender);
    void changeColor(Object* sender);

    // The pasteboard, by selector on `pasteboard`; subclasses add their types.
    virtual std::vector<std::string> readablePasteboardTypes() const;
    virtual std::vector<std::string> writablePasteboardTypes() const;
    std::string preferredPasteboardTypeFromArray(const std::vector<std::string>& available,
                                                 const std::vector<std::string>& restrictedTo) const;
    virtual bool writeSelectionToPasteboard(Object* pasteboard, const std::vector<std::string>& types);
    virtual bool readSelectionFromPasteboard(Object* pasteboard, const std::string& type);
    bool readSelectionFromPasteboardOfAnyType(Object* pasteboard);
    std::vector<std::string> readableTypes() const {
        return send(this, messages::readablePasteboardTypes, &TextView::readablePasteboardTypes);
    }
    bool readSelection(Object* pasteboard, const std::string& type) {
        return send(this, messages::readSelectionFromPasteboard, &TextView::readSelectionFromPasteboard,
                    pasteboard, type);
    }
    std::vector<std::string> acceptableDragTypes() const { return readableTypes(); }
    // Drag destination: an editable view takes what it can read, inserting it
    // where the pointer is when dropped.
    unsigned dragOperationForDraggingInfo(DraggingInfo* info, const std::string& type) const;
    void cleanUpAfterDragOperation();
    unsigned draggingEntered(DraggingInfo* info);
    unsigned draggingUpdated(DraggingInfo* info);
    void draggingExited(DraggingInfo* info);
    bool performDragOperation(DraggingInfo* info);
    void concludeDragOperation(DraggingInfo* info);
    // Where a drop would insert, while a drag is over the view.
    std::size_t dropIndex() const { return dropIndex_; }
    // Registers the acceptable types for drops while editable.
    void updateDragTypeRegistration();

    void scrollRangeToVisible(Range range);
    void drawRect(Rect rect) override;
    void setFrame(Rect frame) override;
    bool isVerticallyResizable() const { return verticallyResizable_; }
    void setVerticallyResizable(bool flag) { verticallyResizable_ = flag; }
    // Grows or shrinks the height to the text's when vertically resizable.
    void sizeToFit();

    bool showsInvisibleCharacters() const;
    void setShowsInvisibleCharacters(bool flag);
    bool showsControlCharacters() const;
    void setShowsControlCharacters(bool flag);

    // A spelling check of the text; subclasses route it to their checker.
    virtual void checkSpelling(Object* sender);
    // One tag per view, shared by its checks, from a process-wide count.
    int spellCheckerDocumentTag();

    // The text input protocol's simple forms: no marked text is ever kept.
    bool hasMarkedText() const { return false; }
    Range markedRange() const { return {NotFound, 0}; }
    void setMarkedText(Object*, Range) {}
    void unmarkText() {}
    Ref<AttributedString> attributedSubstringFromRange(Range range) const;
    std::vector<std::string> validAttributesForMarkedText() const { return {}; }
    long conversationIdentifier() const { return reinterpret_cast<long>(this); }
    // In screen coordinates: the first line's part of the range; the index of
    // the character under a point, NotFound where no character is.
    Rect firstRectForCharacterRange(Range range) const;
    std::size_t characterIndexForPoint(Point screenPoint) const;

protected:
    // The window's field editor is made through the class's factory: an empty frame.
    TextView() : TextView(Rect{}) {}
    explicit TextView(Rect frame);

private:
    std::size_t dropIndexFor(DraggingInfo* info) const;
    struct TypingRecord;
    void replaceWithUndo(Range range, Ref<AttributedString> text);
    void registerUndo(Range range, std::size_t newLength, bool typing);
    void breakUndoCoalescing() { typing_.reset(); }
    void userReplace(Range range, const AttributedString* text, bool typing);
    void deleteRange(Range range);
    void endEditingWithMovement(TextMovement movement);
    void reportEndOfEditing(TextMovement movement);
    void extendDragSelection(Point pointInWindow);
    bool beginEditingIfNeeded();
    void notify(const char* name, const char* delegateSelector, Dictionary* userInfo = nullptr);
    void select(Range range, bool byUser);
    void moveTo(std::size_t index, bool extend);
    std::size_t movingEnd() const;
    std::size_t insertionIndexInContainer(Point point) const;
    std::size_t characterLength(std::size_t index) const;
    std::size_t characterStartBefore(std::size_t index) const;
    std::size_t verticalNeighbour(std::size_t index, int direction) const;
    void blink();
    void redrawInsertionPoint();
    // Marks for redrawing what the text's edits changed (everything when the layout cannot tell).
    void setNeedsDisplayForChangedText();
    // What shows the selection: its glyphs' box, or the insertion point while it is drawn; view coordinates.
    Rect selectionRect() const;
    void changeAttributeRuns(Range range, const char* actionName,
                             const std::function<void(Dictionary* attributes, MutableDictionary* changed)>& change);
    Object* sharedPasteboard() const;

    Ref<TextStorage> storage_;
    Ref<TextContainer> container_;
    Ref<Dictionary> typingAttributes_;
    Ref<Color> insertionPointColor_;
    Ref<Timer> blinkTimer_;
    bool insertionPointOn_ = true;
    Range selected_{0, 0};
    Rect drawnSelection_{};                      // where the last drawing showed the selection
    std::size_t dropIndex_ = NotFound;
    Range anchor_{0, 0};                        // the unit the selection grows from
    SelectionGranularity dragGranularity_ = SelectionGranularity::Character;
    Size inset_{0, 0};
    bool allowsUndo_ = false;
    bool editing_ = false;
    bool endReported_ = false;                   // the delegate has heard how this session ended
    bool verticallyResizable_ = true;
    bool typingChange_ = false;                  // the change asked about is typing or deleting
    std::size_t fixedEnd_ = 0;                   // the end a keyboard extension keeps
    Size minSize_{0, 0};
    int spellTag_ = 0;
    std::shared_ptr<TypingRecord> typing_;
};

} // namespace ns
