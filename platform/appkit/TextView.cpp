/*
 * Edits, selects and draws the text of a text storage laid out in one container. When the user
 * changes characters, the delegate is asked and the undo recorded while the old text still stands;
 * then the storage is changed in a batch, the caret set, observers told and the view resized and
 * redrawn. Setting text from the program skips the questions and the undo. Selection changes of
 * both kinds go through one routine, whose flag decides whether a typing run ends and the typing
 * attributes are picked up anew. A timer blinks the insertion point while it shows.
 */
#include "appkit/TextView.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/FontManager.h"
#include "appkit/GraphicsContext.h"
#include "appkit/LayoutManager.h"
#include "appkit/MouseTracker.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/SpellChecker.h"
#include "appkit/TextContainer.h"
#include "appkit/TextLayout.h"
#include "appkit/TextStorage.h"
#include "appkit/Window.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <utility>

namespace ns {

NS_DEFINE_STRINGS(NSTextViewDidChangeSelectionNotification, NSTextViewDidChangeTypingAttributesNotification);

namespace {

// The pasteboard's name for plain text (NSStringPboardType); the pasteboard itself is reached by selector.
const char* const stringPboardType = "NSStringPboardType";

// Sends a message of any number of object arguments when the receiver's
// table has it; `answered` tells whether it had.
Ref<Object> send(Object* receiver, const char* selector, std::vector<Object*> arguments, bool* answered = nullptr) {
    const Method* method = receiver ? receiver->isa()->instanceMethodForSelector(SEL(selector)) : nullptr;
    if (answered) *answered = method != nullptr;
    // The implementation gets a bare array without a length, so the count must match the method's
    // arity before the call.
    if (!method || method->arity != static_cast<int>(arguments.size())) return nullptr;
    return method->imp(receiver, arguments.data());
}

// Asks a delegate a yes-or-no question; a delegate that does not answer it says yes.
bool delegateAgrees(Object* delegate, const char* selector, std::vector<Object*> arguments) {
    bool answered = false;
    Ref<Object> answer = send(delegate, selector, std::move(arguments), &answered);
    // The flag tells a missing method from one that answered no: the first counts as consent, the
    // second as refusal.
    return !answered || fromObject<bool>(answer.get());
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }
bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }
// Decides what a double click takes as one word. Digits, underscores and apostrophes belong to
// words, so don't is one word.
bool isWordCharacter(char16_t c) {
    // The test against 0x80 comes first because std::isalnum is defined only for values an
    // unsigned char can hold.
    if (c < 0x80) return std::isalnum(c) || c == u'_' || c == u'\'';
    // Beyond ASCII a character counts as part of a word unless it is the no-break space or falls
    // in one of the two blocks U+2000 to U+206F and U+3000 to U+303F.
    return c != 0xA0 && !(c >= 0x2000 && c <= 0x206F) && !(c >= 0x3000 && c <= 0x303F);
}

// Takes the two ends in either order, so callers need not know which way a selection was drawn: 5
// and 2 give location 2, length 3.
Range between(std::size_t a, std::size_t b) {
    return {static_cast<unsigned>(std::min(a, b)), static_cast<unsigned>(std::max(a, b) - std::min(a, b))};
}

// Covers the gap between the two ranges as well: {2, 3} and {8, 1} give {2, 7}.
Range textViewUnionOf(Range a, Range b) { return between(std::min(a.location, b.location), std::max(MaxRange(a), MaxRange(b))); }

} // namespace

// A run of typing: the range that the typed text now holds and the text it
// replaced, kept up to date while the run goes on, so that one undo puts it back.
struct TextView::TypingRecord {
    // Counted in the text as it stands after the latest edit of the run, so undo can replace
    // exactly this range.
    Range current;
    // Grows when the run deletes text that was there before it began; stays empty when the run
    // merely adds.
    Ref<MutableAttributedString> original;
};

NS_DEFINE_CLASS_NAMED(TextView, "NSTextView")

void TextView::describeClass(ClassBuilder<TextView>& b) {
    // These entries make the methods reachable by selector, which is how key commands and menu
    // actions arrive. A method with arguments is given its full selector with the colons.
    NS_METHODS(b, textStorage, layoutManager, textContainer, replaceLayoutManager, didChangeText,
               insertNewline, insertNewlineIgnoringFieldEditor, insertTab, insertTabIgnoringFieldEditor,
               insertBacktab, deleteBackward, deleteForward, moveLeft, moveRight, moveUp, moveDown,
               moveLeftAndModifySelection, moveRightAndModifySelection, moveUpAndModifySelection,
               moveDownAndModifySelection, moveToBeginningOfDocument, moveToEndOfDocument, selectAll,
               cancelOperation, copy, cut, paste, changeFont, changeColor, updateDragTypeRegistration,
               scrollRangeToVisible, sizeToFit, checkSpelling, spellCheckerDocumentTag, hasMarkedText,
               markedRange, unmarkText, conversationIdentifier, attributedSubstringFromRange,
               firstRectForCharacterRange, characterIndexForPoint, shouldDrawInsertionPoint,
               isInsertionPointOn)
        .method("updateInsertionPointStateAndRestartTimer:",
                &TextView::updateInsertionPointStateAndRestartTimer)
        .property("insertionPointColor", &TextView::insertionPointColor, &TextView::setInsertionPointColor)
        .method("drawInsertionPointInRect:color:turnedOn:", &TextView::drawInsertionPoint)
        NS_PROPERTIES((typingAttributes, setTypingAttributes), (allowsUndo, setAllowsUndo),
                      (textContainerInset, setTextContainerInset))
        .property("verticallyResizable", &TextView::isVerticallyResizable, &TextView::setVerticallyResizable)
        NS_PROPERTIES((showsInvisibleCharacters, setShowsInvisibleCharacters),
                      (showsControlCharacters, setShowsControlCharacters))
        .method("insertText:", &TextView::insertText)
        .method("setMarkedText:selectedRange:", &TextView::setMarkedText)
        .method("shouldChangeTextInRange:replacementString:", &TextView::shouldChangeTextInRange)
        .method("setFont:range:", &TextView::setFont)
        .method("setTextColor:range:", &TextView::setTextColor)
        .method("setAlignment:range:", ns::overload<TextAlignment, Range>(&TextView::setAlignment))
        .method("selectionRangeForProposedRange:granularity:", &TextView::selectionRangeForProposedRange)
        NS_MEMBERS(readablePasteboardTypes, writablePasteboardTypes, acceptableDragTypes)
        .method(
            "validAttributesForMarkedText", +[](TextView*) { return Array::withStrings({}); })
        .method("preferredPasteboardTypeFromArray:restrictedToTypesFromArray:",
                &TextView::preferredPasteboardTypeFromArray)
        .method("writeSelectionToPasteboard:types:", &TextView::writeSelectionToPasteboard)
        .method(
            "writeSelectionToPasteboard:type:",
            +[](TextView* self, Object* pasteboard, std::string type) {
                // A single type is wrapped in a list, so both selectors end in the same code.
                return self->writeSelectionToPasteboard(pasteboard, {type});
            })
        .method("readSelectionFromPasteboard:type:", &TextView::readSelectionFromPasteboard)
        .method("readSelectionFromPasteboard:", &TextView::readSelectionFromPasteboardOfAnyType);
}

Ref<TextView> TextView::withFrame(Rect frame) { return make<TextView>(frame); }

// Builds the chain from storage to layout manager to container. The storage keeps the manager
// alive after the local reference ends, and the first frame size becomes the least height that
// sizeToFit will give.
TextView::TextView(Rect frame) : Text(frame), minSize_(frame.size) {
    storage_ = make<TextStorage>();
    auto manager = make<LayoutManager>();
    // The height has no limit, so text is laid out on downwards and the view grows to fit it; a
    // negative frame width is taken as zero.
    container_ = TextContainer::withContainerSize({std::max(frame.size.width, 0.0f), TextContainer::unlimited});
    container_->setWidthTracksTextView(true);
    manager->addTextContainer(container_.get());
    storage_->addLayoutManager(manager.get());
    auto attributes = make<MutableDictionary>();
    // The typing attributes start with a font and a colour, so text typed into an empty view has
    // both without any text before it to copy from.
    attributes->setObjectForKey(TextLayout::defaultFont(), NSFontAttributeName);
    attributes->setObjectForKey(Color::textColor().get(), NSForegroundColorAttributeName);
    typingAttributes_ = Ref<Dictionary>(attributes.get());
    insertionPointColor_ = Color::textColor();
}

// Stops the timer, which the run loop would otherwise go on firing, and withdraws the undo
// actions, whose closures hold a bare pointer to this view.
TextView::~TextView() {
    if (blinkTimer_) blinkTimer_->invalidate();
    if (UndoManager* undo = allowsUndo_ ? undoManager() : nullptr) undo->removeAllActionsWithTarget(this);
}

TextStorage* TextView::textStorage() const { return storage_.get(); }

// Looked up through the container at each call, so a replaced manager takes effect everywhere in
// the view at once.
LayoutManager* TextView::layoutManager() const { return container_->layoutManager(); }

// Moves the container and the storage from the old manager to the new one. A null manager or the
// present one changes nothing.
void TextView::replaceLayoutManager(LayoutManager* manager) {
    LayoutManager* old = layoutManager();
    if (!manager || manager == old) return;
    // The storage owns its managers, so taking this one out could release it while it is still in
    // use here.
    Ref<LayoutManager> keep(old);
    if (old) {
        // Runs from the last index down, since removing a container shifts those after it.
        for (std::size_t i = old->textContainers().size(); i-- > 0;)
            if (old->textContainers()[i] == container_) old->removeTextContainerAtIndex(i);
        storage_->removeLayoutManager(old);
    }
    // Done after the container has left the old manager, so it is not in two managers' lists at
    // once.
    manager->addTextContainer(container_.get());
    storage_->addLayoutManager(manager);
    setNeedsDisplay(true);
}

void TextView::setTextContainerInset(Size inset) {
    inset_ = inset;
    // Setting the same frame again makes setFrame work out the container's width from the new
    // inset.
    setFrame(frame());
}

std::string TextView::string() const { return storage_->string(); }

// Replaces the whole text for the program: no delegate is asked, no undo recorded and no text
// change announced. The new text takes the typing attributes and the caret goes to its end.
void TextView::setString(const std::string& text) {
    breakUndoCoalescing();
    storage_->replaceCharactersInRangeWithAttributedString({0, static_cast<unsigned>(storage_->length())},
                                                           AttributedString::with(text, typingAttributes_.get()).get());
    select({static_cast<unsigned>(storage_->length()), 0}, false);
    sizeToFit();
    setNeedsDisplay(true);
}

void TextView::replaceCharactersInRange(Range range, const std::string& text) {
    breakUndoCoalescing();
    storage_->replaceCharactersInRange(range, text);
    // The selection is left where it was unless it now reaches past the end. With {8, 4} selected
    // and the text cut to 10 characters, the caret goes to 10.
    if (MaxRange(selected_) > storage_->length()) select({static_cast<unsigned>(storage_->length()), 0}, false);
    sizeToFit();
    setNeedsDisplay(true);
}

// Cuts the range to the text instead of refusing it: {8, 5} in ten characters selects {8, 2}. It
// counts as a move by the user, so the typing attributes follow.
void TextView::setSelectedRange(Range range) {
    std::size_t length = storage_->length();
    std::size_t start = std::min<std::size_t>(range.location, length);
    select(between(start, std::min<std::size_t>(MaxRange(range), length)), true);
}

// Every change of the selection in this view ends here. With byUser set it also ends the typing
// run, resets the fixed end and takes up typing attributes; edits pass false so that typing can go
// on as one undo.
void TextView::select(Range range, bool byUser) {
    if (byUser) {
        breakUndoCoalescing();
        fixedEnd_ = range.location;
    }
    // Stands after the fixed end is set, so selecting the same range again still resets that end,
    // yet tells nobody and redraws nothing.
    if (range == selected_) return;
    selected_ = range;
    if (byUser && storage_->length() > 0) {
        // New text takes the attributes of what it follows.
        std::size_t from = range.length > 0 || range.location == 0 ? range.location : range.location - 1;
        // A caret at 5 takes the attributes of character 4, a selection starting at 5 those of
        // character 5, and a caret at 0 those of character 0.
        setTypingAttributes(storage_->attributesAtIndex(std::min<std::size_t>(from, storage_->length() - 1)));
    }
    // Sent once the new selection is in place, so a delegate that asks for it sees the new one.
    notify(NSTextViewDidChangeSelectionNotification, "textViewDidChangeSelection:");
    if (window()) {
        // Where the selection was last drawn, and where it is now in the text as it is now.
        if (!IsEmptyRect(drawnSelection_)) setNeedsDisplayInRect(drawnSelection_);
        setNeedsDisplayForChangedText();
        if (Rect now = selectionRect(); !IsEmptyRect(now)) setNeedsDisplayInRect(now);
    }
    // Restarting the blink keeps the insertion point steadily visible while it is being moved.
    if (blinkTimer_) updateInsertionPointStateAndRestartTimer(true);
}

// Null becomes an empty dictionary, so later lookups need no null check. Equal attributes are not
// announced, which spares observers a message for moves within one run.
void TextView::setTypingAttributes(Dictionary* attributes) {
    Ref<Dictionary> value = attributes ? Ref<Dictionary>(attributes) : make<Dictionary>();
    if (typingAttributes_ && typingAttributes_->isEqual(value.get())) return;
    typingAttributes_ = value;
    notify(NSTextViewDidChangeTypingAttributesNotification, "textViewDidChangeTypingAttributes:");
}

// A delegate that answers has the last word. If its answer is not an undo manager, the result is
// null and edits record no undo; the inherited manager is used when the delegate lacks the method.
UndoManager* TextView::undoManager() {
    bool answered = false;
    Ref<Object> own = send(delegate(), "undoManagerForTextView:", {this}, &answered);
    if (answered) return dynamicCast<UndoManager>(own.get());
    return Text::undoManager();
}

// Hands the same notification to the delegate first and then to the other observers.
void TextView::notify(const char* name, const char* delegateSelector, Dictionary* userInfo) {
    Ref<Notification> notification = Notification::notificationWithName(name, this, userInfo);
    send(delegate(), delegateSelector, {notification.get()});
    NotificationCenter::defaultCenter()->postNotification(notification.get());
}

// Asks for permission once per editing session; later edits pass straight through until the end is
// reported. After a refusal the next edit asks again.
bool TextView::beginEditingIfNeeded() {
    if (editing_) return true;
    if (!delegateAgrees(delegate(), "textShouldBeginEditing:", {this})) return false;
    // Set before the notification goes out, so an edit made by a receiver does not open the
    // session a second time.
    editing_ = true;
    endReported_ = false;
    notify(NSTextDidBeginEditingNotification, "textDidBeginEditing:");
    return true;
}

// The gate before a user's change, to be passed while the old text is still in place, because the
// undo copies it from the storage. A null replacement means that only attributes change. On true
// the caller is expected to make the change, as its undo is already recorded.
bool TextView::shouldChangeTextInRange(Range range, const String* replacement) {
    if (!isEditable() || MaxRange(range) > storage_->length()) return false;
    if (!beginEditingIfNeeded()) return false;
    Ref<Object> rangeObject = toObject(range);
    if (!delegateAgrees(delegate(), "textView:shouldChangeTextInRange:replacementString:",
                        {this, rangeObject.get(), const_cast<String*>(replacement)}))
        return false;
    // Reached after every question was answered yes, so a refused edit leaves no undo behind. An
    // attribute change keeps its length, hence range.length.
    registerUndo(range, replacement ? replacement->length() : range.length, typingChange_ && replacement);
    return true;
}

// Joins the edit to the current typing run when it touches the run's end, and otherwise registers
// a new undo action. It must run before the storage changes, since it copies the text about to go.
void TextView::registerUndo(Range range, std::size_t newLength, bool typing) {
    UndoManager* undo = allowsUndo_ ? undoManager() : nullptr;
    // During an undo or redo, replaceWithUndo registers the opposite action itself; a second one
    // from here would put the same text back twice.
    if (!undo || undo->isUndoing() || undo->isRedoing()) return;
    if (typing && typing_) {
        TypingRecord& record = *typing_;
        // The end of the typed text is where the caret stands during a run; an edit elsewhere
        // starts a new record.
        std::size_t end = MaxRange(record.current);
        if (range.length == 0 && range.location == end) { // typing on
            // The registered closure shares this record, so lengthening the range here is enough
            // and nothing new is registered.
            record.current.length += static_cast<unsigned>(newLength);
            return;
        }
        if (newLength == 0 && MaxRange(range) == end && range.location < end) { // deleting backwards
            if (range.location < record.current.location) {
                // The deletion went past the typed text into older text. After typing de behind
                // abc and deleting three times, the third takes c at {2, 1}: c goes to the front
                // of the original and the range becomes {2, 0}, so undo puts c back at 2.
                Range before{range.location, record.current.location - range.location};
                record.original->insertAttributedString(storage_->attributedSubstringFromRange(before).get(), 0);
                record.current = {range.location, 0};
            } else {
                // Only text typed in this run is going, so nothing needs saving: the range gets
                // shorter.
                record.current.length -= range.length;
            }
            return;
        }
        if (newLength == 0 && range.location == end) { // deleting forwards
            // Text deleted after the caret was there before the run, so it is added at the end of
            // the original; the typed range stays as it is.
            record.original->appendAttributedString(storage_->attributedSubstringFromRange(range).get());
            return;
        }
    }
    // Shared between the undo closure and this view, so later typing can still change what the
    // registered action will do.
    auto record = std::make_shared<TypingRecord>();
    record->current = {range.location, static_cast<unsigned>(newLength)};
    // A mutable copy, because later deletions in the run add to it at either end.
    record->original = dynamicCast<MutableAttributedString>(storage_->attributedSubstringFromRange(range)->mutableCopy());
    undo->registerUndoWithTarget(this, [this, record] { replaceWithUndo(record->current, record->original); });
    undo->setActionName(typing ? "Typing" : "Change");
    // Keeps the record open for more typing; any other kind of change closes the run.
    typing_ = typing ? record : nullptr;
}

// Puts text back for undo and redo. It first registers its own opposite, which the undo manager
// files under redo while it is undoing, so the two can alternate without end.
void TextView::replaceWithUndo(Range range, Ref<AttributedString> text) {
    breakUndoCoalescing();
    if (MaxRange(range) > storage_->length()) return;
    Ref<AttributedString> old = storage_->attributedSubstringFromRange(range);
    // Where the restored text will stand, which is the range the opposite action must replace.
    // Putting 3 characters over {2, 5} makes the opposite replace {2, 3}.
    Range now{range.location, static_cast<unsigned>(text->length())};
    if (UndoManager* undo = allowsUndo_ ? undoManager() : nullptr)
        undo->registerUndoWithTarget(this, [this, now, old] { replaceWithUndo(now, old); });
    storage_->replaceCharactersInRangeWithAttributedString(range, text.get());
    // The restored text is selected without counting as a move by the user, so the typing
    // attributes stay.
    select(now, false);
    didChangeText();
}

// Ends a change made by the user or by undo, and must follow the storage's change, because it
// measures the new layout.
void TextView::didChangeText() {
    notify(NSTextDidChangeNotification, "textDidChange:");
    // Comes before the redraw, which cuts the changed area to the view's bounds: those must
    // already have the new height.
    sizeToFit();
    setNeedsDisplayForChangedText();
    if (blinkTimer_) updateInsertionPointStateAndRestartTimer(true);
}

void TextView::setNeedsDisplayForChangedText() {
    Rect changed{};
    // When the layout manager cannot name a changed area, the whole view is redrawn.
    if (!layoutManager()->takeChangedRect(&changed)) return setNeedsDisplay(true);
    Point origin = textContainerOrigin();
    // The lines' ends and the inset beside them, and a pixel above and below
    // for edges that fall inside a pixel.
    changed = {{0, changed.origin.y + origin.y - 1}, {bounds().size.width, changed.size.height + 2}};
    // Lines changed from 40 to 55 in the container, with the container 5 below the view's top,
    // give a strip from 44 to 61 over the full width.
    if (changed.size.height > 0) setNeedsDisplayInRect(IntersectionRect(changed, bounds()));
}

// Gives the area the selection or the insertion point covers, in the view's coordinates. It serves
// both to note what was drawn and to mark what must be drawn next.
Rect TextView::selectionRect() const {
    // A pixel more all round: the edges are antialiased into the pixels beside them.
    if (selected_.length == 0) return shouldDrawInsertionPoint() ? InsetRect(insertionPointRect(), -1, -1) : Rect{};
    Point origin = textContainerOrigin();
    // Only as far as it shows: a long text is laid out no further than that.
    Range range = selected_;
    if (Rect visible = visibleRect(); !IsEmptyRect(visible)) {
        range = IntersectionRange(range, layoutManager()->glyphRangeForBoundingRect(
                                             OffsetRect(visible, -origin.x, -origin.y), container_.get()));
        if (range.length == 0) return {};
    }
    // A character range goes in where a glyph range is asked for; this view uses the two kinds of
    // index as one throughout.
    Rect box = layoutManager()->boundingRectForGlyphRange(range, container_.get());
    return InsetRect(OffsetRect(box, origin.x, origin.y), -1, -1);
}

// The one path for typing, deleting and pasting: ask, change, place the caret, tell. The range
// comes by value, so callers can pass the selection itself although it changes on the way.
void TextView::userReplace(Range range, const AttributedString* text, bool typing) {
    // Carries the kind of edit through shouldChangeTextInRange to registerUndo, as the delegate's
    // question has no argument for it. It is cleared straight after, whatever the answer.
    typingChange_ = typing;
    Ref<String> plain = String::with(text->string());
    bool allowed = shouldChangeTextInRange(range, plain.get());
    typingChange_ = false;
    if (!allowed) return;
    // The batch has the storage process the replacement once, at endEditing.
    storage_->beginEditing();
    storage_->replaceCharactersInRangeWithAttributedString(range, text);
    storage_->endEditing();
    // The caret goes after the new text: 3 characters over {4, 2} put it at 7. Passing false keeps
    // the typing run and the typing attributes.
    select({static_cast<unsigned>(range.location + text->length()), 0}, false);
    // Set by hand, since select leaves the fixed end alone for moves that are not the user's.
    fixedEnd_ = selected_.location;
    didChangeText();
    scrollRangeToVisible(selected_);
}

// Attributed text keeps its attributes in a rich text view; in a plain one its characters take the
// typing attributes, as a plain string does. Other objects are ignored.
void TextView::insertText(Object* text) {
    Ref<AttributedString> inserted;
    if (auto* attributed = dynamicCast<AttributedString>(text); attributed && isRichText())
        inserted = Ref<AttributedString>(attributed);
    else if (attributed)
        inserted = AttributedString::with(attributed->string(), typingAttributes_.get());
    else if (auto* string = dynamicCast<String>(text))
        inserted = AttributedString::with(string->string(), typingAttributes_.get());
    if (!inserted) return;
    userReplace(selected_, inserted.get(), true);
}

void TextView::endEditingWithMovement(TextMovement movement) {
    // Cancelling keeps nothing typed, so nobody is asked: a delegate refusing
    // text it cannot read must not keep the user from leaving.
    if (movement != CancelTextMovement && !delegateAgrees(delegate(), "textShouldEndEditing:", {this}))
        return;
    reportEndOfEditing(movement);
}

void TextView::reportEndOfEditing(TextMovement movement) {
    // The state is settled before anyone is told, so a receiver that starts a new edit opens a new
    // session.
    editing_ = false;
    // The control that hears the end takes the field editor away, which
    // resigns it; that must not report the same end a second time.
    endReported_ = true;
    breakUndoCoalescing();
    auto info = make<MutableDictionary>();
    // The movement tells the receiver which key ended the editing, for example to choose the next
    // field.
    info->setObjectForKey(Number::withInt(movement).get(), NSTextMovementUserInfoKey);
    notify(NSTextDidEndEditingNotification, "textDidEndEditing:", info.get());
}

void TextView::insertNewline(Object*) {
    // In a field editor the key ends the editing, and no line break goes into the text.
    if (isFieldEditor()) endEditingWithMovement(ReturnTextMovement);
    else insertText(String::with("\n").get());
}

void TextView::insertNewlineIgnoringFieldEditor(Object*) { insertText(String::with("\n").get()); }

void TextView::insertTab(Object*) {
    if (isFieldEditor()) endEditingWithMovement(TabTextMovement);
    else insertText(String::with("\t").get());
}

void TextView::insertTabIgnoringFieldEditor(Object*) { insertText(String::with("\t").get()); }

// Without a field editor this does nothing, as there is no character for going back a tab.
void TextView::insertBacktab(Object*) {
    if (isFieldEditor()) endEditingWithMovement(BacktabTextMovement);
}

void TextView::cancelOperation(Object*) {
    if (isFieldEditor()) endEditingWithMovement(CancelTextMovement);
}

// Counts in UTF-16 units, where a character beyond U+FFFF takes a surrogate pair. A lone half, or
// an index at the last unit, counts as 1.
std::size_t TextView::characterLength(std::size_t index) const {
    const std::u16string& text = storage_->characters();
    return index + 1 < text.size() && isHighSurrogate(text[index]) && isLowSurrogate(text[index + 1]) ? 2 : 1;
}

// The counterpart going left. With one ordinary unit, a pair and another ordinary unit, the start
// before index 3 is 1, so the caret does not stop inside the pair.
std::size_t TextView::characterStartBefore(std::size_t index) const {
    const std::u16string& text = storage_->characters();
    if (index == 0) return 0;
    return index >= 2 && isLowSurrogate(text[index - 1]) && isHighSurrogate(text[index - 2]) ? index - 2 : index - 1;
}

void TextView::deleteRange(Range range) {
    // Deleting at either end of the text arrives here with an empty range and must not start an
    // editing session.
    if (range.length == 0) return;
    userReplace(range, AttributedString::with("").get(), true);
}

// With a selection, that is what goes; otherwise the character before the caret, both halves if it
// is a pair.
void TextView::deleteBackward(Object*) {
    if (selected_.length > 0) return deleteRange(selected_);
    std::size_t start = characterStartBefore(selected_.location);
    deleteRange(between(start, selected_.location));
}

void TextView::deleteForward(Object*) {
    if (selected_.length > 0) return deleteRange(selected_);
    if (selected_.location >= storage_->length()) return;
    deleteRange({selected_.location, static_cast<unsigned>(characterLength(selected_.location))});
}

// The end that Shift with an arrow key moves. For {2, 3} it is 5 when the fixed end is 2, and 2
// when the fixed end is 5.
std::size_t TextView::movingEnd() const {
    return selected_.location == fixedEnd_ ? MaxRange(selected_) : selected_.location;
}

void TextView::moveTo(std::size_t index, bool extend) {
    index = std::min<std::size_t>(index, storage_->length());
    if (!extend) return select({static_cast<unsigned>(index), 0}, true);
    // The remembered end holds while it is still one end of the selection; after a selection set
    // some other way, the start serves instead.
    std::size_t fixed = fixedEnd_ == selected_.location || fixedEnd_ == MaxRange(selected_) ? fixedEnd_ : selected_.location;
    select(between(fixed, index), true);
    // select has just set the fixed end to the range's start. Extending from 5 back to 2 selects
    // {2, 3}, and without this line the next step would move the wrong end.
    fixedEnd_ = fixed;
    scrollRangeToVisible({static_cast<unsigned>(index), 0});
}

void TextView::moveLeft(Object*) {
    // With a selection the first press merely collapses it to its left end, without stepping a
    // character.
    moveTo(selected_.length > 0 ? selected_.location : characterStartBefore(selected_.location), false);
}

void TextView::moveRight(Object*) {
    std::size_t at = selected_.location;
    // The mirror of moveLeft: a selection collapses to its right end.
    if (selected_.length > 0) at = MaxRange(selected_);
    else if (at < storage_->length()) at += characterLength(at);
    moveTo(at, false);
}

void TextView::moveLeftAndModifySelection(Object*) { moveTo(characterStartBefore(movingEnd()), true); }

void TextView::moveRightAndModifySelection(Object*) {
    std::size_t at = movingEnd();
    moveTo(at < storage_->length() ? at + characterLength(at) : at, true);
}

// Finds the position one line up or down by probing just outside the caret's rectangle at the same
// x. A caret from 14 to 28 probes y 29 going down and 13 going up.
std::size_t TextView::verticalNeighbour(std::size_t index, int direction) const {
    LayoutManager* manager = layoutManager();
    Rect caret = manager->boundingRectForGlyphRange({static_cast<unsigned>(index), 0}, container_.get());
    float y = direction > 0 ? MaxY(caret) + 1 : caret.origin.y - 1;
    // Above the first line the answer is the beginning of the text; below the last one, in the
    // next test, it is the end.
    if (y < 0) return 0;
    if (y >= MaxY(manager->usedRectForTextContainer(container_.get()))) return storage_->length();
    return insertionIndexInContainer({caret.origin.x, y});
}

// Going up starts from the selection's beginning and going down from its end, so a selection of
// several lines is left on the side the key points to.
void TextView::moveUp(Object*) { moveTo(verticalNeighbour(selected_.location, -1), false); }
void TextView::moveDown(Object*) { moveTo(verticalNeighbour(MaxRange(selected_), 1), false); }
void TextView::moveUpAndModifySelection(Object*) { moveTo(verticalNeighbour(movingEnd(), -1), true); }
void TextView::moveDownAndModifySelection(Object*) { moveTo(verticalNeighbour(movingEnd(), 1), true); }
void TextView::moveToBeginningOfDocument(Object*) { moveTo(0, false); }
void TextView::moveToEndOfDocument(Object*) { moveTo(storage_->length(), false); }

void TextView::selectAll(Object*) {
    if (isSelectable()) setSelectedRange({0, static_cast<unsigned>(storage_->length())});
}

void TextView::doCommandBySelector(SEL selector) {
    // The delegate (the control a field editor edits) may take the command first.
    Ref<String> name = String::with(selector.name());
    bool answered = false;
    // The selector goes along as a string, since send carries objects alone. A delegate that
    // answers no lets the inherited handling run.
    Ref<Object> handled = send(delegate(), "textView:doCommandBySelector:", {this, name.get()}, &answered);
    if (answered && fromObject<bool>(handled.get())) return;
    Text::doCommandBySelector(selector);
}

// Key bindings turn the event into insertText or a command selector, so no key is decoded here.
void TextView::keyDown(Event* event) { interpretKeyEvents({Ref<Event>(event)}); }

std::size_t TextView::insertionIndexInContainer(Point point) const {
    if (storage_->length() == 0) return 0;
    float fraction = 0;
    std::size_t index = layoutManager()->characterIndexForPoint(point, container_.get(), &fraction);
    // A click on the right half of a character lands after it. The whole length is added, so a
    // surrogate pair is not split.
    return fraction >= 0.5f ? index + characterLength(index) : index;
}

// Takes a point in the view's coordinates and shifts it into the container's, where the layout
// manager measures.
std::size_t TextView::characterIndexForInsertionAtPoint(Point point) const {
    Point origin = textContainerOrigin();
    return insertionIndexInContainer({point.x - origin.x, point.y - origin.y});
}

// Widens a proposed range to whole characters, paragraphs or words. The range is first cut to the
// text, and an empty text gives an empty range.
Range TextView::selectionRangeForProposedRange(Range proposed, SelectionGranularity granularity) const {
    const std::u16string& text = storage_->characters();
    std::size_t start = std::min<std::size_t>(proposed.location, text.size());
    std::size_t end = std::min<std::size_t>(MaxRange(proposed), text.size());
    if (granularity == SelectionGranularity::Character || text.empty()) return between(start, end);
    if (granularity == SelectionGranularity::Paragraph) {
        while (start > 0 && !isLineBreak(text[start - 1])) --start;
        // An end standing just after a line break already closes its paragraph and stays, unless
        // the range is empty. In ab, break, cd, the caret at 1 gives {0, 3}, break included, and
        // {0, 3} gives itself.
        if (end == start || (end > 0 && !isLineBreak(text[end - 1])))
            while (end < text.size() && !isLineBreak(text[end++])) {}
        return between(start, end);
    }
    // Words: the run of word (or of other, non-break) characters at each end.
    auto sameKind = [&](std::size_t i, bool word) { return !isLineBreak(text[i]) && isWordCharacter(text[i]) == word; };
    // A click at the very end has no character under it, so the last one counts: in foo bar,
    // position 7 selects bar.
    std::size_t at = start < text.size() ? start : start - 1;
    // A line break is a unit of its own and is not joined to the words or spaces beside it.
    if (isLineBreak(text[at])) return {static_cast<unsigned>(at), 1};
    bool word = isWordCharacter(text[at]);
    start = at;
    while (start > 0 && sameKind(start - 1, word)) --start;
    // The last character inside the range, or the one at the start when the range is empty. In foo
    // bar, {1, 4} ends on the b at 4 and grows to {0, 7}.
    std::size_t last = std::max(end, at + 1) - 1;
    bool lastWord = isWordCharacter(text[last]);
    end = last + 1;
    while (end < text.size() && sameKind(end, lastWord)) ++end;
    return between(start, end);
}

// One click places the caret, two take a word, three or more a paragraph; a drag goes on in the
// same units.
void TextView::mouseDown(Event* event) {
    if (!isSelectable() || !event) return;
    std::size_t index = characterIndexForInsertionAtPoint(convertPointFromView(event->locationInWindow(), nullptr));
    int clicks = event->clickCount();
    dragGranularity_ = clicks >= 3   ? SelectionGranularity::Paragraph
                       : clicks == 2 ? SelectionGranularity::Word
                                     : SelectionGranularity::Character;
    Range unit = selectionRangeForProposedRange({static_cast<unsigned>(index), 0}, dragGranularity_);
    if (event->modifierFlags() & ShiftKeyMask) {
        // With Shift, the old selection becomes the anchor, so the drag that follows extends it
        // and does not start afresh.
        anchor_ = selected_;
        select(textViewUnionOf(selected_, unit), true);
    } else {
        anchor_ = unit;
        select(unit, true);
    }
    // Follow the drag until the release. Only a press the window handed
    // over is tracked: one sent directly (no window, or not this view's
    // window) has no stream of drags behind it.
    Window* window = this->window();
    if (!window || event->window() != window || event->type() != EventType::LeftMouseDown) return;
    // Events handled during the drag could release the view or its window; both are held until
    // tracking returns.
    Ref<TextView> keep(this);
    Ref<Window> keepWindow(window);
    MouseTracker()
        .onDrag([&](Event* drag) {
            // The selection is extended before scrolling.
            extendDragSelection(drag->locationInWindow());
            autoscroll(drag);
            return true;
        })
        .track();
}

void TextView::mouseDragged(Event* event) {
    if (!isSelectable() || !event) return;
    extendDragSelection(event->locationInWindow());
}

void TextView::extendDragSelection(Point pointInWindow) {
    std::size_t index = characterIndexForInsertionAtPoint(convertPointFromView(pointInWindow, nullptr));
    Range unit = selectionRangeForProposedRange({static_cast<unsigned>(index), 0}, dragGranularity_);
    // Joins the unit under the mouse to the anchor, so what was first clicked stays selected in
    // whichever direction the drag goes.
    select(textViewUnionOf(anchor_, unit), true);
    // Follows select, which sets the fixed end itself. In foo bar with bar as anchor {4, 3}, a
    // drag to 1 selects {0, 7} with the fixed end at 7, so Shift with an arrow then moves the
    // start.
    fixedEnd_ = index < anchor_.location ? MaxRange(anchor_) : anchor_.location;
    scrollRangeToVisible({static_cast<unsigned>(index), 0});
}

bool TextView::becomeFirstResponder() {
    if (!isSelectable()) return false;
    // Opens a new session for a field editor, whose end will be reported even if nothing is typed.
    endReported_ = false;
    setNeedsDisplay(true); // the insertion point appears
    // The window makes this the first responder only after this answer: the timer's first tick sees it.
    updateInsertionPointStateAndRestartTimer(true);
    return true;
}

bool TextView::resignFirstResponder() {
    // A field editor reports the end even without a change, so the control
    // it edits takes its value back, unless the end was already reported.
    bool reports = editing_ || (isFieldEditor() && !endReported_);
    if (!reports) {
        setNeedsDisplay(true);
        return true;
    }
    // A refusal keeps the view first responder and the session open.
    if (!delegateAgrees(delegate(), "textShouldEndEditing:", {this})) return false;
    reportEndOfEditing(OtherTextMovement);
    setNeedsDisplay(true);
    return true;
}

// Shows the insertion point at once. With the flag set, it also starts a full new blink period;
// without it, a running timer keeps its rhythm.
void TextView::updateInsertionPointStateAndRestartTimer(bool restartFlag) {
    insertionPointOn_ = true;
    redrawInsertionPoint();
    if (!restartFlag) return;
    if (blinkTimer_) std::exchange(blinkTimer_, nullptr)->invalidate();
    // A view that cannot be edited, or is in no window, gets no timer, and the old one has already
    // been stopped.
    if (!isEditable() || !window()) return;
    // The run loop holds the timer and the timer its closure; a strong reference there would keep
    // the view alive for as long as it blinks.
    Weak<TextView> self(this);
    blinkTimer_ = Timer::timer(insertionPointBlinkPeriod, true, [self](Timer*) {
        if (TextView* view = self.get()) view->blink();
    });
    blinkTimer_->setRefreshesDisplayOnly(true);
    // Common modes: it blinks on while a menu or a drag tracks the mouse.
    RunLoop::mainRunLoop()->addTimer(blinkTimer_.get(), NSRunLoopCommonModes);
}

void TextView::blink() {
    // The timer holds the view weakly, so this reference keeps it alive until the drawing below is
    // done.
    Ref<TextView> keep(this);
    if (!shouldDrawInsertionPoint()) {
        // Not shown any more: the timer stops until the view shows it again.
        if (blinkTimer_) std::exchange(blinkTimer_, nullptr)->invalidate();
        // Left on, so that the insertion point is visible from the start when it next appears.
        insertionPointOn_ = true;
        return;
    }
    insertionPointOn_ = !insertionPointOn_;
    redrawInsertionPoint();
    // Nothing else asks the window to draw between events.
    if (Window* w = window()) w->displayIfNeeded();
}

void TextView::redrawInsertionPoint() {
    if (!window() || selected_.length > 0) return;
    // Reaches a pixel beyond the insertion point, as selectionRect does, so its antialiased edges
    // are redrawn too.
    setNeedsDisplayInRect(InsetRect(insertionPointRect(), -1, -1));
}

// Takes the observers off while window() still gives the old window, as they were registered for
// that very object.
void TextView::viewWillMoveToWindow(Window* newWindow) {
    if (Window* old = window(); old && old != newWindow) {
        NotificationCenter::defaultCenter()->removeObserver(this, NSWindowDidBecomeKeyNotification, old);
        NotificationCenter::defaultCenter()->removeObserver(this, NSWindowDidResignKeyNotification, old);
    }
    Text::viewWillMoveToWindow(newWindow);
}

void TextView::viewDidMoveToWindow() {
    Text::viewDidMoveToWindow();
    Window* w = window();
    if (!w) {
        if (blinkTimer_) std::exchange(blinkTimer_, nullptr)->invalidate();
        return;
    }
    // The window alone changing key state shows or hides the insertion point.
    for (const char* name : {NSWindowDidBecomeKeyNotification, NSWindowDidResignKeyNotification})
        NotificationCenter::defaultCenter()->addObserver(this, name, w, [this, name](Notification*) {
            // Compares pointers, which works because name comes from the list of these same two
            // constants. Becoming key restarts the timer; resigning redraws, and the next tick
            // finds nothing to show and stops it.
            updateInsertionPointStateAndRestartTimer(name == NSWindowDidBecomeKeyNotification);
        });
}

// Each condition matters: a selected range replaces the caret, and a view that is not first
// responder of the key window would not get the typing.
bool TextView::shouldDrawInsertionPoint() const {
    Window* window = this->window();
    return selected_.length == 0 && isEditable() && window && window->isKeyWindow() && window->firstResponder() == this;
}

void TextView::setInsertionPointColor(Color* color) {
    // Null means back to the standard text colour, so the stored colour is not empty.
    insertionPointColor_ = color ? Ref<Color>(color) : Color::textColor();
    setNeedsDisplay(true);
}

// The caret's place comes from an empty glyph range; its width is set to 1, whatever the layout
// gives for a range without glyphs.
Rect TextView::insertionPointRect() const {
    Rect caret = layoutManager()->boundingRectForGlyphRange({selected_.location, 0}, container_.get());
    Point origin = textContainerOrigin();
    caret = OffsetRect(caret, origin.x, origin.y);
    caret.size.width = 1;
    return caret;
}

void TextView::drawInsertionPoint(Rect rect, Color* color, bool turnedOn) {
    // Nothing is drawn in the off phase: the redraw of the view's own background is what makes the
    // insertion point vanish.
    if (!turnedOn || !color || !GraphicsContext::currentContext()) return;
    color->setFill();
    RectFill(rect);
}

// Changes attributes run by run, so that the rest of each run's attributes survive. It asks first
// and records one undo for the whole range.
void TextView::changeAttributeRuns(Range range, const char* actionName,
                                   const std::function<void(Dictionary*, MutableDictionary*)>& change) {
    if (range.length == 0 || !shouldChangeTextInRange(range, nullptr)) return;
    // Replaces the general name that registerUndo has just given the action, so it must come after
    // the question.
    if (UndoManager* undo = allowsUndo_ ? undoManager() : nullptr) undo->setActionName(actionName);
    storage_->beginEditing();
    std::size_t at = range.location;
    while (at < MaxRange(range)) {
        Range run{};
        Dictionary* attributes = storage_->attributesAtIndex(at, &run);
        // A run can reach beyond the range on both sides: run {0, 10} and range {4, 3} leave {4,
        // 3}, and the next step starts at 7.
        Range part = IntersectionRange(run, range);
        // The storage's own dictionary is left as it is; a copy is changed and set. The callback
        // reads the old one before it is replaced.
        auto changed = dynamicCast<MutableDictionary>(attributes->mutableCopy());
        change(attributes, changed.get());
        storage_->setAttributes(changed.get(), part);
        at = MaxRange(part);
    }
    storage_->endEditing();
    didChangeText();
}

// Takes the conversion from the sending font manager, or from the shared one if something else
// sent it. Without a selection only the typing attributes change, and nobody is asked.
void TextView::changeFont(Object* sender) {
    FontManager* manager = dynamicCast<FontManager>(sender);
    if (!manager) manager = FontManager::sharedFontManager();
    auto convert = [&](Object* font) {
        auto* current = dynamicCast<Font>(font);
        // Text without a font is converted from the layout's default font.
        return manager->convertFont(current ? current : TextLayout::defaultFont());
    };
    if (selected_.length == 0) {
        auto typing = dynamicCast<MutableDictionary>(typingAttributes_->mutableCopy());
        typing->setObjectForKey(convert(typingAttributes_->objectForKey(NSFontAttributeName)).get(), NSFontAttributeName);
        return setTypingAttributes(typing.get());
    }
    changeAttributeRuns(selected_, "Set Font", [&](Dictionary* attributes, MutableDictionary* changed) {
        changed->setObjectForKey(convert(attributes->objectForKey(NSFontAttributeName)).get(), NSFontAttributeName);
    });
}

void TextView::changeColor(Object* sender) {
    // Any sender that answers color will do, so this code needs no colour panel type; without an
    // answer nothing changes.
    Ref<Object> answer = sender && sender->respondsToSelector("color") ? sender->performSelector("color") : nullptr;
    auto* color = dynamicCast<Color>(answer.get());
    if (!color) return;
    if (selected_.length == 0) {
        auto typing = dynamicCast<MutableDictionary>(typingAttributes_->mutableCopy());
        typing->setObjectForKey(color, NSForegroundColorAttributeName);
        return setTypingAttributes(typing.get());
    }
    changeAttributeRuns(selected_, "Set Color", [&](Dictionary*, MutableDictionary* changed) {
        changed->setObjectForKey(color, NSForegroundColorAttributeName);
    });
}

// A direct change by the program, without question or undo, unlike changeFont.
void TextView::setFont(Font* font, Range range) {
    if (!font || MaxRange(range) > storage_->length()) return;
    if (range.length > 0) storage_->addAttribute(NSFontAttributeName, font, range);
    // The typing font follows when the selection itself was changed, and in plain text whichever
    // range was given.
    if (range == selected_ || !isRichText()) {
        auto typing = dynamicCast<MutableDictionary>(typingAttributes_->mutableCopy());
        typing->setObjectForKey(font, NSFontAttributeName);
        setTypingAttributes(typing.get());
    }
    setNeedsDisplay(true);
}

void TextView::setTextColor(Color* color, Range range) {
    if (MaxRange(range) > storage_->length() || range.length == 0) return;
    // Null takes the colour attribute away, and does not store an empty value.
    if (color) storage_->addAttribute(NSForegroundColorAttributeName, color, range);
    else storage_->removeAttribute(NSForegroundColorAttributeName, range);
    setNeedsDisplay(true);
}

// Sets the alignment on every paragraph the range touches, as one batch. In an empty text there is
// no run to change, and the loop does not start.
void TextView::setAlignment(TextAlignment alignment, Range range) {
    if (MaxRange(range) > storage_->length()) return;
    // Alignment belongs to whole paragraphs.
    Range paragraphs = selectionRangeForProposedRange(range, SelectionGranularity::Paragraph);
    storage_->beginEditing();
    std::size_t at = paragraphs.location;
    while (at < MaxRange(paragraphs)) {
        Range run{};
        auto* current = dynamicCast<ParagraphStyle>(storage_->attributeAtIndex(NSParagraphStyleAttributeName, at, &run));
        Range part = IntersectionRange(run, paragraphs);
        // Starts from the run's own style, or the default one, so that tab stops, indents and the
        // like keep their values and only the alignment changes.
        auto style = dynamicCast<MutableParagraphStyle>(
            (current ? current : ParagraphStyle::defaultParagraphStyle())->mutableCopy());
        style->setAlignment(alignment);
        storage_->addAttribute(NSParagraphStyleAttributeName, style.get(), part);
        at = MaxRange(part);
    }
    storage_->endEditing();
    setNeedsDisplay(true);
}

std::vector<std::string> TextView::readablePasteboardTypes() const { return {stringPboardType}; }

// Without a selection there is nothing to offer, so copy and cut end before they touch the
// pasteboard.
std::vector<std::string> TextView::writablePasteboardTypes() const {
    return selected_.length > 0 ? std::vector<std::string>{stringPboardType} : std::vector<std::string>{};
}

// The order of the allowed types decides, not that of the available ones: allowed A, B with
// available B, A gives A. Without a restriction the view's readable types serve, and an empty
// string means no match.
std::string TextView::preferredPasteboardTypeFromArray(const std::vector<std::string>& available,
                                                       const std::vector<std::string>& restrictedTo) const {
    const std::vector<std::string> readable = readableTypes();
    const std::vector<std::string>& allowed = restrictedTo.empty() ? readable : restrictedTo;
    for (const std::string& type : allowed)
        if (std::find(available.begin(), available.end(), type) != available.end()) return type;
    return {};
}

// Writes those of the wanted types that the view can supply; with none it returns false and leaves
// the pasteboard as it was.
bool TextView::writeSelectionToPasteboard(Object* pasteboard, const std::vector<std::string>& types) {
    std::vector<std::string> writing;
    for (const std::string& type : writablePasteboardTypes())
        if (std::find(types.begin(), types.end(), type) != types.end()) writing.push_back(type);
    if (!pasteboard || writing.empty()) return false;
    // A pasteboard's types are declared before its data is set, because declaring clears the
    // former contents.
    pasteboard->performSelector("declareTypes:owner:", Array::withStrings(writing).get(), this);
    Ref<String> text = String::with(storage_->attributedSubstringFromRange(selected_)->string());
    pasteboard->performSelector("setString:forType:", text.get(), String::with(stringPboardType).get());
    return true;
}

bool TextView::readSelectionFromPasteboard(Object* pasteboard, const std::string& type) {
    if (!pasteboard || type != stringPboardType) return false;
    Ref<Object> answer = pasteboard->performSelector("stringForType:", String::with(type).get());
    auto* text = dynamicCast<String>(answer.get());
    if (!text) return false;
    // Pasted characters take the typing attributes. Passed as not typing, the paste gets an undo
    // of its own, apart from the typing around it.
    userReplace(selected_, AttributedString::with(text->string(), typingAttributes_.get()).get(), false);
    return true;
}

bool TextView::readSelectionFromPasteboardOfAnyType(Object* pasteboard) {
    if (!pasteboard) return false;
    Ref<Object> type =
        pasteboard->performSelector("availableTypeFromArray:", Array::withStrings(readableTypes()).get());
    auto* name = dynamicCast<String>(type.get());
    return name && readSelection(pasteboard, name->string());
}

// Has to run again when the view becomes editable or stops being so, as the registration is not
// worked out at the drop.
void TextView::updateDragTypeRegistration() {
    if (isEditable()) registerForDraggedTypes(acceptableDragTypes());
    else unregisterDraggedTypes();
}

// Looks the class up by name, so the text view does not depend on it. Without a pasteboard class
// the result is null, which the reading and writing methods answer with false.
Object* TextView::sharedPasteboard() const {
    Class* pasteboards = Class::named("NSPasteboard");
    if (!pasteboards || !pasteboards->respondsToSelector("generalPasteboard")) return nullptr;
    return pasteboards->performSelector("generalPasteboard").get(); // shared: the class keeps it
}

void TextView::copy(Object*) { writeSelectionToPasteboard(sharedPasteboard(), writablePasteboardTypes()); }

void TextView::cut(Object*) {
    // The text is deleted only after it was written, so a failed copy loses nothing.
    if (writeSelectionToPasteboard(sharedPasteboard(), writablePasteboardTypes())) deleteRange(selected_);
}

void TextView::paste(Object*) { readSelectionFromPasteboardOfAnyType(sharedPasteboard()); }

void TextView::scrollRangeToVisible(Range range) {
    Rect rect = layoutManager()->boundingRectForGlyphRange(range, container_.get());
    Point origin = textContainerOrigin();
    rect = OffsetRect(rect, origin.x, origin.y);
    // An insertion point may have no width; one unit gives the scrolling a rectangle with some
    // area.
    if (rect.size.width < 1) rect.size.width = 1;
    scrollRectToVisible(rect);
}

// The container gets the frame's width less the inset on both sides: 200 with an inset of 5 gives
// 190, and a frame too narrow gives 0. The container's height is left alone.
void TextView::setFrame(Rect frame) {
    Text::setFrame(frame);
    if (container_ && container_->widthTracksTextView())
        container_->setContainerSize({std::max(frame.size.width - 2 * inset_.width, 0.0f), container_->containerSize().height});
}

void TextView::sizeToFit() {
    if (!verticallyResizable_) return;
    // The text's height plus the inset above and below, but not under the minimum: 80 with an
    // inset of 5 gives 90, raised to 100 if that is the least.
    float height = std::max(layoutManager()->usedRectForTextContainer(container_.get()).size.height + 2 * inset_.height,
                            minSize_.height);
    // An unchanged height is not set again, which spares a frame change on most keystrokes within
    // a line.
    if (height != frame().size.height) setFrameSize({frame().size.width, height});
}

// Paints from back to front: the view's background, the runs' backgrounds, the selection, the
// glyphs and last the insertion point. Changing the order would let one layer hide the next.
void TextView::drawRect(Rect rect) {
    if (!GraphicsContext::currentContext()) return;
    if (drawsBackground() && backgroundColor()) {
        backgroundColor()->setFill();
        RectFill(IntersectionRect(rect, bounds()));
    }
    LayoutManager* manager = layoutManager();
    Point origin = textContainerOrigin();
    // Drawn whole, the view shows the text as it is now: edits made straight to
    // the storage before this are not measured against an older picture later.
    if (Rect pending{}; ContainsRect(rect, bounds())) manager->takeChangedRect(&pending);
    // Only the lines the rectangle touches.
    Range shown = manager->glyphRangeForBoundingRect(OffsetRect(rect, -origin.x, -origin.y), container_.get());
    manager->drawBackgroundForGlyphRange(shown, origin);
    // The selection over what the layout manager draws behind the text, so it shows on every run.
    if (selected_.length > 0 && IntersectionRange(shown, selected_).length > 0) {
        Color::selectedTextBackgroundColor()->setFill();
        // One rectangle for each line, since a single box round a selection of several lines would
        // also cover text outside it on the first and last lines.
        for (Range line : manager->lineGlyphRangesInRange(shown)) {
            Range part = IntersectionRange(IntersectionRange(line, selected_), shown);
            if (part.length > 0)
                RectFill(OffsetRect(manager->boundingRectForGlyphRange(part, container_.get()), origin.x, origin.y));
        }
    }
    manager->drawGlyphsForGlyphRange(shown, origin);
    if (shouldDrawInsertionPoint())
        drawInsertionPoint(insertionPointRect(), insertionPointColor(), insertionPointOn_);
    // Noted for select, which must erase what was really painted, even when the text has changed
    // since and the old range would now measure differently.
    drawnSelection_ = selectionRect();
}

// These two settings live in the layout manager, so after replaceLayoutManager the new manager's
// values hold.
bool TextView::showsInvisibleCharacters() const { return layoutManager()->showsInvisibleCharacters(); }
void TextView::setShowsInvisibleCharacters(bool flag) {
    layoutManager()->setShowsInvisibleCharacters(flag);
    setNeedsDisplay(true);
}
bool TextView::showsControlCharacters() const { return layoutManager()->showsControlCharacters(); }
void TextView::setShowsControlCharacters(bool flag) {
    layoutManager()->setShowsControlCharacters(flag);
    setNeedsDisplay(true);
}

// Selects the next misspelled word after the selection, wrapping around, and
// shows it in the spelling panel; with none the panel shows no word.
void TextView::checkSpelling(Object*) {
    SpellChecker* checker = SpellChecker::sharedSpellChecker();
    Range selected = selectedRange();
    std::string text = string();
    // Starts after the selection, so repeated calls go from one misspelled word to the next; the
    // true asks it to wrap round at the end.
    Range found = checker->checkSpellingOfString(text, selected.location + selected.length, {}, true,
                                                 spellCheckerDocumentTag(), nullptr);
    if (found.location == NotFound) {
        checker->updateSpellingPanelWithMisspelledWord({});
        return;
    }
    setSelectedRange(found);
    scrollRangeToVisible(found);
    checker->updateSpellingPanelWithMisspelledWord(String::with(text)->substringWithRange(found));
}

int TextView::spellCheckerDocumentTag() {
    // Asked for at first use and then kept, 0 meaning not asked yet, so the spell checker sees one
    // document through the view's life.
    if (spellTag_ == 0) spellTag_ = SpellChecker::uniqueSpellDocumentTag();
    return spellTag_;
}

// Cuts the range to the text first, so an input method asking too far gets what there is: {8, 5}
// in ten characters gives two.
Ref<AttributedString> TextView::attributedSubstringFromRange(Range range) const {
    std::size_t length = storage_->length();
    std::size_t start = std::min<std::size_t>(range.location, length);
    return storage_->attributedSubstringFromRange(between(start, std::min<std::size_t>(MaxRange(range), length)));
}

// Answers an input method that wants to place its window by the text. For a range over several
// lines it measures the part on the first one.
Rect TextView::firstRectForCharacterRange(Range range) const {
    LayoutManager* manager = layoutManager();
    Range line{};
    manager->lineFragmentRectForGlyphAtIndex(std::min<std::size_t>(range.location, storage_->length()), &line);
    Range part = range.length == 0 ? Range{range.location, 0} : IntersectionRange(range, line);
    // When the range and the line share nothing, the caret's place at the range's start is given
    // instead of an empty rectangle.
    if (part.length == 0) part = {range.location, 0};
    Point origin = textContainerOrigin();
    // Goes from the container to the view, then to the window, and last to the screen if there is
    // a window.
    Rect rect = convertRectToView(OffsetRect(manager->boundingRectForGlyphRange(part, container_.get()), origin.x, origin.y), nullptr);
    if (Window* window = this->window()) rect.origin = window->convertBaseToScreen(rect.origin);
    return rect;
}

// Takes the same steps backwards, from the screen to the container.
std::size_t TextView::characterIndexForPoint(Point screenPoint) const {
    if (storage_->length() == 0) return NotFound;
    Point base = screenPoint;
    if (Window* window = this->window()) base = window->convertScreenToBase(screenPoint);
    Point point = convertPointFromView(base, nullptr);
    Point origin = textContainerOrigin();
    point = {point.x - origin.x, point.y - origin.y};
    LayoutManager* manager = layoutManager();
    std::size_t index = manager->glyphIndexForPoint(point, container_.get());
    Rect glyph = manager->boundingRectForGlyphRange({static_cast<unsigned>(index), static_cast<unsigned>(characterLength(index))},
                                                    container_.get());
    // The layout manager's index need not mean that the point is on the glyph, so a point in the
    // margin or past a line's end gives NotFound.
    return PointInRect(point, glyph) ? index : NotFound;
}

} // namespace ns
