/*
 * Makes a view of its button cell: the accessors read from the cell and write to it, so the button
 * keeps no copy of title, images or state. Settings any cell has go through cell(); those only a
 * button cell has go through buttonCell(), which is null when another kind of cell is installed.
 * Key handling builds on this: a matching key equivalent, or Space on a focused check box, ends in
 * performClick, and other keys pass on to Control. Taking and giving up the keyboard sets and
 * clears the cell's first-responder flag, which the cell reads when it draws its focus ring.
 */
#include "appkit/Button.h"

#include "appkit/Event.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Button, "NSButton")

void Button::describeClass(ClassBuilder<Button>& b) {
    NS_METHODS(b, setNextState, setButtonType, isBordered, isTransparent, performKeyEquivalent)
        NS_PROPERTIES((title, setTitle), (alternateTitle, setAlternateTitle), (image, setImage),
                      (alternateImage, setAlternateImage), (imagePosition, setImagePosition),
                      (state, setState), (allowsMixedState, setAllowsMixedState))
        .property("bordered", &Button::isBordered, &Button::setBordered)
        .property("bezelStyle", &Button::bezelStyle, &Button::setBezelStyle)
        .property("transparent", &Button::isTransparent, &Button::setTransparent)
        NS_PROPERTIES((keyEquivalent, setKeyEquivalent),
                      (keyEquivalentModifierMask, setKeyEquivalentModifierMask));
}

namespace {
// Applies `change` to the button's cell and redraws.
template <class Change>
void changeCell(Button* button, Change change) {
    // Without a button cell the change is dropped and no redraw is asked for, so setters built on
    // this have no effect, and their getters go on returning fallback values.
    if (ButtonCell* cell = button->buttonCell()) {
        change(cell);
        button->updateCell(cell);
    }
}
} // namespace

std::string Button::title() const { return cell() ? cell()->title() : std::string(); }
void Button::setTitle(const std::string& title) {
    if (cell()) cell()->setTitle(title);
    setNeedsDisplay(true);
}
std::string Button::alternateTitle() const { return buttonCell() ? buttonCell()->alternateTitle() : std::string(); }
void Button::setAlternateTitle(const std::string& title) {
    changeCell(this, [&](ButtonCell* c) { c->setAlternateTitle(title); });
}
Image* Button::image() const { return cell() ? cell()->image() : nullptr; }
void Button::setImage(Image* image) {
    if (cell()) cell()->setImage(image);
    setNeedsDisplay(true);
}
Image* Button::alternateImage() const { return buttonCell() ? buttonCell()->alternateImage() : nullptr; }
void Button::setAlternateImage(Image* image) {
    changeCell(this, [&](ButtonCell* c) { c->setAlternateImage(image); });
}
// With no cell the answer is NoImage, just as state() falls back to OffState and the flags to
// false, so callers need no null check of their own.
CellImagePosition Button::imagePosition() const { return cell() ? cell()->imagePosition() : NoImage; }
void Button::setImagePosition(CellImagePosition position) {
    if (cell()) cell()->setImagePosition(position);
    setNeedsDisplay(true);
}
int Button::state() const { return cell() ? cell()->state() : OffState; }
void Button::setState(int state) {
    if (cell()) cell()->setState(state);
    setNeedsDisplay(true);
}
void Button::setNextState() {
    if (cell()) cell()->setNextState();
    setNeedsDisplay(true);
}
bool Button::allowsMixedState() const { return cell() && cell()->allowsMixedState(); }
void Button::setAllowsMixedState(bool flag) {
    if (cell()) cell()->setAllowsMixedState(flag);
}
void Button::setButtonType(ButtonType type) {
    changeCell(this, [&](ButtonCell* c) { c->setButtonType(type); });
}
bool Button::isBordered() const { return cell() && cell()->isBordered(); }
void Button::setBordered(bool flag) {
    if (cell()) cell()->setBordered(flag);
    setNeedsDisplay(true);
}
BezelStyle Button::bezelStyle() const { return buttonCell() ? buttonCell()->bezelStyle() : RoundedBezelStyle; }
void Button::setBezelStyle(BezelStyle style) {
    changeCell(this, [&](ButtonCell* c) { c->setBezelStyle(style); });
}
bool Button::isTransparent() const { return buttonCell() && buttonCell()->isTransparent(); }
void Button::setTransparent(bool flag) {
    changeCell(this, [&](ButtonCell* c) { c->setTransparent(flag); });
}
std::string Button::keyEquivalent() const { return buttonCell() ? buttonCell()->keyEquivalent() : std::string(); }
void Button::setKeyEquivalent(const std::string& key) {
    changeCell(this, [&](ButtonCell* c) { c->setKeyEquivalent(key); });
}
unsigned Button::keyEquivalentModifierMask() const {
    return buttonCell() ? buttonCell()->keyEquivalentModifierMask() : 0;
}
void Button::setKeyEquivalentModifierMask(unsigned mask) {
    changeCell(this, [&](ButtonCell* c) { c->setKeyEquivalentModifierMask(mask); });
}

// An empty key equivalent matches nothing, so a button without one leaves the event to Control, as
// does a disabled button. A match consumes the event by returning true.
bool Button::performKeyEquivalent(Event* event) {
    std::string key = keyEquivalent();
    if (event && event->type() == EventType::KeyDown && !key.empty() && isEnabled() &&
        event->charactersIgnoringModifiers() == key) {
        // Only these four modifiers are compared, and they must match exactly; other flags in the
        // event are masked out. With a mask of CommandKeyMask, Command with the key clicks, but
        // Command and Shift with it does not.
        constexpr unsigned relevant = ShiftKeyMask | ControlKeyMask | AlternateKeyMask | CommandKeyMask;
        if ((event->modifierFlags() & relevant) == (keyEquivalentModifierMask() & relevant)) {
            performClick(this);
            return true;
        }
    }
    return Control::performKeyEquivalent(event);
}

// ---- the keyboard

namespace {
// Radio buttons do not count: only SwitchButton gets the keyboard behaviour below, and a cell that
// is not a button cell answers false.
bool buttonIsSwitch(const Button* button) {
    const ButtonCell* cell = button->buttonCell();
    return cell && cell->buttonType() == SwitchButton;
}
} // namespace

// The inherited answer comes first, so being an enabled switch can only add acceptance, never take
// it away.
bool Button::acceptsFirstResponder() {
    return Control::acceptsFirstResponder() || (isEnabled() && buttonIsSwitch(this));
}

// The flag only drives drawing, so a redraw is asked for along with it; whether the button becomes
// first responder is still Control's answer.
bool Button::becomeFirstResponder() {
    if (Cell* c = cell(); c && buttonIsSwitch(this)) {
        c->setShowsFirstResponder(true);
        setNeedsDisplay(true);
    }
    return Control::becomeFirstResponder();
}

// Tests the flag rather than the button type, so a ring turned on while this was a switch is still
// removed if the type has changed since.
bool Button::resignFirstResponder() {
    if (Cell* c = cell(); c && c->showsFirstResponder()) {
        c->setShowsFirstResponder(false);
        setNeedsDisplay(true);
    }
    return Control::resignFirstResponder();
}

// Shift is not among the excluded modifiers, so Shift-Space clicks too, while Space with Command,
// Control or Alternate goes to Control. The event must not be null, as it is read without a check.
void Button::keyDown(Event* event) {
    constexpr unsigned chorded = CommandKeyMask | ControlKeyMask | AlternateKeyMask;
    if (event->firstCharacter() == u' ' && !(event->modifierFlags() & chorded) && isEnabled() && buttonIsSwitch(this))
        return performClick(this);
    Control::keyDown(event);
}

} // namespace ns
