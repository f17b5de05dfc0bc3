/*
 * Puts a view in front of a cell: the cell holds the value, looks, target and action, and the
 * control forwards to it, redraws it and turns events into actions. cell() makes the cell on first
 * use, from the class set for the control's own class. A press goes from mouseDown through
 * trackCell to clickCell, or, for a selectable cell, to startEditing, which borrows the window's
 * field editor as a subview. endEditingOf takes that editor out again, with or without storing its
 * text, and the delegate and the notification centre hear of the edit through notifyTextDelegate.
 */
#include "appkit/Control.h"

#include "appkit/ActionDispatch.h"
#include "appkit/Application.h"
#include "appkit/ButtonCell.h"
#include "appkit/MouseTracker.h"
#include "appkit/SelectorCall.h"
#include "appkit/Window.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <unordered_map>

namespace ns {

NS_DEFINE_CLASS_NAMED(Control, "NSControl")

NS_DEFINE_STRINGS(NSControlTextDidBeginEditingNotification, NSControlTextDidChangeNotification,
                  NSControlTextDidEndEditingNotification);

namespace {
// Cell classes set per control class; classes live as long as the process.
std::unordered_map<const Class*, Class*>& cellClasses() {
    // Allocated with new and not deleted, so the map stays usable while other statics are
    // destroyed. The reset empties it but keeps the map itself, as the static pointer goes on
    // referring to it.
    static auto* classes = [] {
        auto* map = new std::unordered_map<const Class*, Class*>();
        addProcessReset([map] { map->clear(); });
        return map;
    }();
    return *classes;
}
} // namespace

Class* Control::Meta::cellClass() {
    // Looked up by the exact class: an entry made for a superclass is not found here, and
    // defaultCellClass() decides instead.
    auto found = cellClasses().find(this);
    return found != cellClasses().end() ? found->second : defaultCellClass();
}

void Control::Meta::setCellClass(Class* cellClass) {
    // A class that is no kind of Cell is treated like null, and null removes the entry, which
    // brings the default back.
    if (cellClass && !cellClass->isSubclassOfClass(Cell::classObject())) cellClass = nullptr;
    if (cellClass)
        cellClasses()[this] = cellClass;
    else
        cellClasses().erase(this);
}

void Control::describeClass(ClassBuilder<Control>& b) {
    NS_METHODS(b, Meta::cellClass, Meta::setCellClass, selectedCell, selectedTag, takeObjectValueFrom,
               takeStringValueFrom, takeIntValueFrom, takeFloatValueFrom, takeDoubleValueFrom, sendActionOn,
               performClick, sizeToFit, updateCell, updateCellInside, drawCell, currentEditor, selectText,
               validateEditing, abortEditing, textDidBeginEditing, textDidChange, textDidEndEditing,
               textShouldBeginEditing, textShouldEndEditing, isEnabled, isContinuous)
        .method("sendAction:to:", &Control::sendActionTo)
        .method("textView:doCommandBySelector:", &Control::textViewDoCommandBySelector)
        NS_PROPERTIES((cell, setCell), (target, setTarget), (action, setAction), (tag, setTag),
                      (objectValue, setObjectValue), (stringValue, setStringValue), (intValue, setIntValue),
                      (floatValue, setFloatValue), (doubleValue, setDoubleValue))
        .property("enabled", &Control::isEnabled, &Control::setEnabled)
        NS_PROPERTIES((font, setFont), (alignment, setAlignment))
        .property("continuous", &Control::isContinuous, &Control::setContinuous)
        NS_PROPERTIES((ignoresMultiClick, setIgnoresMultiClick), (delegate, setDelegate));
}

Control::Control(Rect frame) : View(frame) {}

// Getters reach this through a const control, hence the casts. The answer is null when the class
// gives no Cell or setCell was passed null, so callers test it.
Cell* Control::cell() const {
    if (!cellMade_) {
        // Set before anything is created, so a call to cell() from within the creation or
        // prepareCell does not start a second one. A failed creation is not tried again either.
        cellMade_ = true;
        if (Class* cls = metaclassCast<Control>(isa())->cellClass())
            if (auto made = dynamicCast<Cell>(cls->createInstance())) {
                cell_ = made;
                cell_->setControlView(const_cast<Control*>(this));
                const_cast<Control*>(this)->prepareCell(made.get());
            }
    }
    return cell_.get();
}

Control::~Control() {
    // The cell can outlive the control or have been given to another one since; the link is cut
    // just when it still points here.
    if (cell_ && cell_->controlView() == this) cell_->setControlView(nullptr);
}

void Control::setCell(Cell* cell) {
    // Counts as made even when `cell` is null, or the next call to cell() would create a default
    // one in its place.
    cellMade_ = true;
    if (cell_ && cell_->controlView() == this) cell_->setControlView(nullptr);
    cell_ = Ref<Cell>(cell);
    if (cell_) cell_->setControlView(this);
    setNeedsDisplay(true);
}

long Control::selectedTag() const {
    // This and the value methods go by selectedCell(), while target, action and looks go by
    // cell().
    Cell* cell = selectedCell();
    return cell ? cell->tag() : -1;
}

Object* Control::target() const { return cell() ? cell()->target() : nullptr; }
void Control::setTarget(Object* target) {
    if (cell()) cell()->setTarget(target);
}
SEL Control::action() const { return cell() ? cell()->action() : SEL(); }
void Control::setAction(SEL action) {
    if (cell()) cell()->setAction(action);
}

// ---- values

Object* Control::objectValue() const { return selectedCell() ? selectedCell()->objectValue() : nullptr; }
std::string Control::stringValue() const { return selectedCell() ? selectedCell()->stringValue() : std::string(); }
int Control::intValue() const { return selectedCell() ? selectedCell()->intValue() : 0; }
float Control::floatValue() const { return selectedCell() ? selectedCell()->floatValue() : 0; }
double Control::doubleValue() const { return selectedCell() ? selectedCell()->doubleValue() : 0; }

namespace {
// Shared by the value setters. The edit is aborted first so that its text cannot later replace the
// new value: with "12" being typed, setIntValue(5) drops the "12", removes the editor and then
// stores 5 in the cell. Without a selected cell nothing happens, and a running edit goes on.
template <class Set>
void setValue(Control* control, Cell* cell, Set set) {
    if (!cell) return;
    control->abortEditing();
    set(cell);
    control->updateCell(cell);
}
} // namespace

void Control::setObjectValue(Object* value) {
    setValue(this, selectedCell(), [&](Cell* c) { c->setObjectValue(value); });
}
void Control::setStringValue(const std::string& text) {
    setValue(this, selectedCell(), [&](Cell* c) { c->setStringValue(text); });
}
void Control::setIntValue(int value) {
    setValue(this, selectedCell(), [&](Cell* c) { c->setIntValue(value); });
}
void Control::setFloatValue(float value) {
    setValue(this, selectedCell(), [&](Cell* c) { c->setFloatValue(value); });
}
void Control::setDoubleValue(double value) {
    setValue(this, selectedCell(), [&](Cell* c) { c->setDoubleValue(value); });
}
void Control::takeObjectValueFrom(Object* sender) {
    setValue(this, selectedCell(), [&](Cell* c) { c->takeObjectValueFrom(sender); });
}
void Control::takeStringValueFrom(Object* sender) {
    setValue(this, selectedCell(), [&](Cell* c) { c->takeStringValueFrom(sender); });
}
void Control::takeIntValueFrom(Object* sender) {
    setValue(this, selectedCell(), [&](Cell* c) { c->takeIntValueFrom(sender); });
}
void Control::takeFloatValueFrom(Object* sender) {
    setValue(this, selectedCell(), [&](Cell* c) { c->takeFloatValueFrom(sender); });
}
void Control::takeDoubleValueFrom(Object* sender) {
    setValue(this, selectedCell(), [&](Cell* c) { c->takeDoubleValueFrom(sender); });
}

// ---- looks

bool Control::isEnabled() const { return cell() ? cell()->isEnabled() : true; }
void Control::setEnabled(bool flag) {
    if (!cell()) return;
    // Disabling drops the text being typed; the cell keeps the value it last held.
    if (!flag) abortEditing();
    cell()->setEnabled(flag);
    updateCell(cell());
}
Font* Control::font() const { return cell() ? cell()->font() : nullptr; }
void Control::setFont(Font* font) {
    if (!cell()) return;
    cell()->setFont(font);
    updateCell(cell());
}
TextAlignment Control::alignment() const { return cell() ? cell()->alignment() : TextAlignment::Natural; }
void Control::setAlignment(TextAlignment alignment) {
    if (!cell()) return;
    cell()->setAlignment(alignment);
    updateCell(cell());
}
bool Control::isContinuous() const { return cell() && cell()->isContinuous(); }
void Control::setContinuous(bool flag) {
    if (cell()) cell()->setContinuous(flag);
}
unsigned Control::sendActionOn(unsigned mask) { return cell() ? cell()->sendActionOn(mask) : 0; }

// ---- actions

bool Control::sendActionTo(SEL action, Object* target) {
    if (action.isNull()) return false;
    return sendAction(action, target, this);
}

void Control::clickCell(Cell* cell) {
    // The state moves on before the action is sent, so the receiver reads the new one.
    if (auto* button = dynamicCast<ButtonCell>(cell); button && button->changesStateOnClick()) button->setNextState();
    updateCell(cell);
    // A cell whose mask has just the mouse-down bit sent its action in mouseDown already; one with
    // both bits sends at the press and again here.
    if (cell->actionMask() & LeftMouseUpMask) sendActionTo(cell->action(), cell->target());
}

void Control::performClick(Object*) {
    Cell* cell = selectedCell();
    if (!cell || !cell->isEnabled()) return;
    // The action can release the control, which clickCell still uses.
    Ref<Control> keep(this);
    cell->setHighlighted(true);
    cell->setHighlighted(false);
    clickCell(cell);
}

// ---- geometry and drawing

void Control::sizeToFit() {
    if (cell()) setFrameSize(cell()->cellSize());
}

void Control::drawCell(Cell* cell) {
    // A cell other than the control's own is ignored.
    if (cell && cell == this->cell()) display();
}

void Control::drawRect(Rect) {
    if (cell()) cell()->drawWithFrame(bounds(), this);
}

// ---- tracking

bool Control::trackCell(Cell* cell, Event* event, Rect frame) {
    // Tracking runs the cell's own code, which may replace the cell or release the control, so
    // both are held until the loop ends.
    Ref<Control> keep(this);
    Ref<Cell> keepCell(cell);
    bool untilUp = metaclassCast<Cell>(cell->isa())->prefersTrackingUntilMouseUp();
    Ref<Event> current(event);
    // One pass for each stay of the pointer in the cell. Press, leave, come back and release
    // inside: the first trackMouse answers false, the wait below ends with the drag that came
    // back, and the second trackMouse answers true.
    for (;;) {
        // A plain text cell is not highlighted while pressed; a button cell is, even when its type
        // is text.
        bool highlights = cell->type() != TextCellType || ns::isa<ButtonCell>(cell);
        if (highlights) cell->setHighlighted(true);
        bool completed = cell->trackMouse(current.get(), frame, this, untilUp);
        if (highlights) cell->setHighlighted(false);
        updateCell(cell);
        if (completed) return true;
        // Released outside the cell: the press is over.
        if (Event* last = Application::sharedApplication()->currentEvent();
            last && last->type() == EventType::LeftMouseUp)
            return false;
        // The mouse left the cell: wait until it comes back (track again) or goes up.
        if (!window()) return false;
        // The handler answers true while the pointer is outside `frame`. The drag that re-enters
        // it stops the wait and becomes the event the next pass tracks from.
        current = MouseTracker()
                      .onDrag([&](Event* drag) {
                          return !mouseInRect(convertPointFromView(drag->locationInWindow(), nullptr), frame);
                      })
                      .track();
        // Released while still outside, or no event at all: not a click, so mouseDown skips
        // clickCell.
        if (!current || current->type() == EventType::LeftMouseUp) return false;
    }
}

void Control::mouseDown(Event* event) {
    Cell* cell = this->cell();
    if (!cell || !cell->isEnabled()) return;
    // With the flag set, the second press of a double click (count 2) neither starts editing nor
    // sends an action.
    if (ignoresMultiClick_ && event->clickCount() > 1) return;
    if (cell->isSelectable() && !currentEditor()) {
        startEditing(cell, bounds());
        return;
    }
    // With the editor already in place, a press on the control around it does nothing; a
    // selectable cell is not tracked as a button would be.
    if (cell->isSelectable()) return;
    if (cell->actionMask() & LeftMouseDownMask) sendActionTo(cell->action(), cell->target());
    if (trackCell(cell, event, bounds())) clickCell(cell);
}

bool Control::acceptsFirstResponder() { return cell() && cell()->isEnabled() && cell()->isSelectable(); }

bool Control::becomeFirstResponder() {
    // Giving the control the keyboard opens the editor, which startEditing then makes first
    // responder in its place. The test for a current editor keeps this from starting a second
    // edit.
    if (cell() && cell()->isSelectable() && !currentEditor()) selectText(this);
    return true;
}

// ---- editing

View* Control::currentEditor() const {
    // The window lends one editor to its controls in turn, so editor_ counts just while the editor
    // is still a subview of this control.
    View* editor = editor_.get();
    return editor && editor->superview() == this ? editor : nullptr;
}

void Control::selectText(Object*) {
    // A running edit is not restarted, which would reload the cell's value over the typed text;
    // its text is just selected.
    if (Cell* cell = selectedCell(); cell && cell->isSelectable() && !currentEditor()) startEditing(cell, bounds());
    if (View* editor = currentEditor(); editor && editor->respondsToSelector(SEL("selectAll:")))
        editor->performSelector(SEL("selectAll:"), this);
}

void Control::startEditing(Cell* cell, Rect frame) {
    Window* w = window();
    if (!w || !cell->isEnabled()) return;
    View* editor = w->fieldEditor(true, this);
    if (!editor) return;
    Ref<Control> keep(this);
    Ref<View> keepEditor(editor);
    // The editor may be editing another control of the window: that ends first.
    w->endEditingFor(nullptr);
    editor->setFrame(cell->titleRectForBounds(frame));
    if (editor->respondsToSelector(SEL("setString:")))
        editor->performSelector(SEL("setString:"), toObject(cell->stringValue()).get());
    if (editor->respondsToSelector(SEL("setEditable:")))
        editor->performSelector(SEL("setEditable:"), toObject(cell->isEditable()).get());
    if (editor->respondsToSelector(SEL("setFont:"))) editor->performSelector(SEL("setFont:"), cell->font());
    // Set after the previous edit has ended, so that the end of that edit is reported to the
    // control it belonged to and not to this one.
    if (editor->respondsToSelector(SEL("setDelegate:"))) editor->performSelector(SEL("setDelegate:"), this);
    // Both are recorded before the editor gets the keyboard, as that can call back into the
    // methods here that read them. currentEditor() answers the editor from addSubview on.
    editor_ = editor;
    editedCell_ = cell;
    addSubview(editor);
    // When the window refuses, the whole setup is undone and the cell's value is left alone.
    if (!w->makeFirstResponder(editor)) {
        endEditingOf(editor, false);
        return;
    }
    if (editor->respondsToSelector(SEL("selectAll:"))) editor->performSelector(SEL("selectAll:"), this);
}

void Control::endEditingOf(View* editor, bool takeText) {
    Ref<Control> keep(this);
    Ref<View> keepEditor(editor);
    // The text is read while editedCell_ is still set, as it is cleared below.
    if (Cell* cell = editedCell_.get(); cell && takeText) {
        Ref<Object> text = editor->performSelector(SEL("string"));
        if (text) cell->setStringValue(fromObject<std::string>(text.get()));
    }
    if (editor->respondsToSelector(SEL("setDelegate:")))
        editor->performSelector(SEL("setDelegate:"), static_cast<Object*>(nullptr));
    // Cleared before the first responder changes: should that report the end of editing to this
    // control, textDidEndEditing finds no editor and returns, so the edit does not end twice.
    editor_ = nullptr;
    editedCell_ = nullptr;
    // The window takes the keyboard, so that it is not left with a view about to be removed.
    if (Window* w = window(); w && w->firstResponder() == editor) w->makeFirstResponder(w);
    editor->removeFromSuperview();
    setNeedsDisplay(true);
}

// Copies the editor's text into the cell and lets the edit go on; false means there was no edit to
// read from.
bool Control::validateEditing() {
    View* editor = currentEditor();
    Cell* cell = editedCell_.get();
    if (!editor || !cell) return false;
    Ref<Object> text = editor->performSelector(SEL("string"));
    if (text) cell->setStringValue(fromObject<std::string>(text.get()));
    return true;
}

bool Control::abortEditing() {
    View* editor = currentEditor();
    if (!editor) return false;
    // Neither sends the action nor notifies the delegate, as textDidEndEditing is where both
    // happen.
    endEditingOf(editor, false);
    return true;
}

void Control::notifyTextDelegate(const char* name, const char* delegateSelector, Dictionary* userInfo) {
    auto note = Notification::notificationWithName(name, this, userInfo);
    // The delegate is called directly, and before the observers of the notification centre.
    if (Object* d = delegate(); d && d->respondsToSelector(SEL(delegateSelector)))
        d->performSelector(SEL(delegateSelector), note.get());
    NotificationCenter::defaultCenter()->postNotification(note.get());
}

namespace {
Ref<MutableDictionary> editorInfo(View* editor) {
    auto info = make<MutableDictionary>();
    // Without an editor the dictionary stays empty, so a reader of it must allow for the key being
    // absent.
    if (editor) info->setObjectForKey(editor, "NSFieldEditor");
    return info;
}
} // namespace

bool Control::textShouldBeginEditing(Object* text) {
    SEL ask("control:textShouldBeginEditing:");
    if (Object* d = delegate(); d && d->respondsToSelector(ask))
        return fromObject<bool>(d->performSelector(ask, this, text).get());
    return true;
}

bool Control::textShouldEndEditing(Object* text) {
    Cell* cell = editedCell_.get();
    // Comes before the test below, which judges the value in the cell and not the text in the
    // editor. The text is therefore in the cell even when the answer is false. The delegate is
    // asked just about text the cell could read.
    validateEditing();
    if (cell && !cell->hasValidObjectValue()) {
        // Text the formatter cannot read stays in the editor for the user to correct.
        Beep();
        return false;
    }
    SEL ask("control:textShouldEndEditing:");
    if (Object* d = delegate(); d && d->respondsToSelector(ask))
        return fromObject<bool>(d->performSelector(ask, this, text).get());
    return true;
}

bool Control::textViewDoCommandBySelector(Object* textView, const std::string& selector) {
    SEL ask("control:textView:doCommandBySelector:");
    Object* d = delegate();
    if (!d || !d->respondsToSelector(ask)) return false;
    auto name = toObject(selector);
    Ref<Object> answer;
    // The delegate's answer counts just when the call went through; false leaves the text view to
    // carry out the command itself.
    return sendWithArguments(d, ask, {this, textView, name.get()}, &answer) && fromObject<bool>(answer.get());
}

void Control::textDidBeginEditing(Object*) {
    notifyTextDelegate(NSControlTextDidBeginEditingNotification, "controlTextDidBeginEditing:",
                       editorInfo(currentEditor()).get());
}

void Control::textDidChange(Object*) {
    notifyTextDelegate(NSControlTextDidChangeNotification, "controlTextDidChange:", editorInfo(currentEditor()).get());
}

void Control::textDidEndEditing(Object* notification) {
    View* editor = editor_.get();
    // The edit was already ended by other means, and there is nothing left to store or report.
    if (!editor) return;
    Ref<Control> keep(this);
    int movement = OtherTextMovement;
    if (auto* note = dynamicCast<Notification>(notification); note && note->userInfo())
        if (Object* value = note->userInfo()->objectForKey(NSTextMovementUserInfoKey)) movement = fromObject<int>(value);
    // endEditingOf clears editedCell_, but the action is sent from this cell afterwards.
    Ref<Cell> cell(editedCell_.get());
    // Cancelling drops the text; any other movement, or none given, stores it.
    endEditingOf(editor, movement != CancelTextMovement);
    // The editor is passed directly, since currentEditor() answers null from here on.
    auto info = editorInfo(editor);
    info->setObjectForKey(Number::withInt(movement).get(), NSTextMovementUserInfoKey);
    notifyTextDelegate(NSControlTextDidEndEditingNotification, "controlTextDidEndEditing:", info.get());
    // Return sends the action for any cell, other ways of ending just when the cell asks for it.
    // With Tab, the text is stored, the delegate is told, the action goes out if wanted, and then
    // the keyboard moves on.
    if (cell && (movement == ReturnTextMovement || cell->sendsActionOnEndEditing()))
        sendActionTo(cell->action(), cell->target());
    // Asked for after the action, which may have taken the control out of its window.
    if (Window* w = window()) {
        if (movement == TabTextMovement) w->selectKeyViewFollowingView(this);
        else if (movement == BacktabTextMovement) w->selectKeyViewPrecedingView(this);
    }
}

} // namespace ns
