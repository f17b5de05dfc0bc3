/*
 * Turns a key's character and modifiers into the selector of an editing command through one
 * constant table. The look-up drops the modifier flags that do not count, then wants an exact
 * match of character and modifiers. What matches no row becomes noop: if it is a function key or
 * has Control or Command held, and otherwise gives no value, which leaves the key to type its
 * characters.
 */
#include "appkit/KeyBindings.h"

#include <array>

namespace ns {

namespace {

// Only the modifiers that change a binding take part in the look-up.
constexpr unsigned BindingModifiers = ShiftKeyMask | ControlKeyMask | AlternateKeyMask | CommandKeyMask;

// A row matches on both fields exactly: the modifiers listed must be held, and the other counted
// modifiers must be up.
struct Binding {
    char16_t character;
    unsigned modifiers;
    const char* command;
};

// Scanned from the top, so the first row would win if two shared a character and modifiers. A key
// that should work with Shift as well needs a second row, as Backspace has. Letters stand in lower
// case: a capital A with Control and Shift finds no row and ends as noop:.
constexpr std::array bindings{
    Binding{TabCharacter, 0, "insertTab:"},
    Binding{TabCharacter, ShiftKeyMask, "insertBacktab:"},
    Binding{BackTabCharacter, 0, "insertBacktab:"},
    Binding{BackTabCharacter, ShiftKeyMask, "insertBacktab:"},
    Binding{CarriageReturnCharacter, 0, "insertNewline:"},
    Binding{EnterCharacter, 0, "insertNewline:"},
    Binding{NewlineCharacter, 0, "insertNewline:"},
    Binding{CarriageReturnCharacter, ControlKeyMask, "insertLineBreak:"},
    Binding{CarriageReturnCharacter, AlternateKeyMask, "insertNewlineIgnoringFieldEditor:"},
    Binding{BackspaceCharacter, 0, "deleteBackward:"},
    Binding{BackspaceCharacter, ShiftKeyMask, "deleteBackward:"},
    Binding{BackspaceCharacter, AlternateKeyMask, "deleteWordBackward:"},
    Binding{DeleteFunctionKey, 0, "deleteForward:"},
    Binding{DeleteFunctionKey, AlternateKeyMask, "deleteWordForward:"},
    Binding{EscapeCharacter, 0, "cancelOperation:"},
    Binding{u'.', CommandKeyMask, "cancelOperation:"},
    Binding{LeftArrowFunctionKey, 0, "moveLeft:"},
    Binding{RightArrowFunctionKey, 0, "moveRight:"},
    Binding{UpArrowFunctionKey, 0, "moveUp:"},
    Binding{DownArrowFunctionKey, 0, "moveDown:"},
    Binding{LeftArrowFunctionKey, ShiftKeyMask, "moveLeftAndModifySelection:"},
    Binding{RightArrowFunctionKey, ShiftKeyMask, "moveRightAndModifySelection:"},
    Binding{UpArrowFunctionKey, ShiftKeyMask, "moveUpAndModifySelection:"},
    Binding{DownArrowFunctionKey, ShiftKeyMask, "moveDownAndModifySelection:"},
    Binding{LeftArrowFunctionKey, AlternateKeyMask, "moveWordLeft:"},
    Binding{RightArrowFunctionKey, AlternateKeyMask, "moveWordRight:"},
    Binding{LeftArrowFunctionKey, CommandKeyMask, "moveToBeginningOfLine:"},
    Binding{RightArrowFunctionKey, CommandKeyMask, "moveToEndOfLine:"},
    Binding{UpArrowFunctionKey, CommandKeyMask, "moveToBeginningOfDocument:"},
    Binding{DownArrowFunctionKey, CommandKeyMask, "moveToEndOfDocument:"},
    Binding{HomeFunctionKey, 0, "scrollToBeginningOfDocument:"},
    Binding{EndFunctionKey, 0, "scrollToEndOfDocument:"},
    Binding{PageUpFunctionKey, 0, "scrollPageUp:"},
    Binding{PageDownFunctionKey, 0, "scrollPageDown:"},
    // The editing keys of the control key, as in every text field of the platform.
    Binding{u'a', ControlKeyMask, "moveToBeginningOfParagraph:"},
    Binding{u'e', ControlKeyMask, "moveToEndOfParagraph:"},
    Binding{u'b', ControlKeyMask, "moveBackward:"},
    Binding{u'f', ControlKeyMask, "moveForward:"},
    Binding{u'p', ControlKeyMask, "moveUp:"},
    Binding{u'n', ControlKeyMask, "moveDown:"},
    Binding{u'd', ControlKeyMask, "deleteForward:"},
    Binding{u'h', ControlKeyMask, "deleteBackward:"},
    Binding{u'k', ControlKeyMask, "deleteToEndOfParagraph:"},
    Binding{u'l', ControlKeyMask, "centerSelectionInVisibleArea:"},
    Binding{u't', ControlKeyMask, "transpose:"},
    Binding{u'y', ControlKeyMask, "yank:"},
};

} // namespace

std::optional<SEL> StandardKeyBinding(char16_t character, unsigned modifierFlags) {
    // Flags such as Caps Lock or the numeric pad's are masked off, or an arrow key carrying one
    // would miss its row.
    unsigned modifiers = modifierFlags & BindingModifiers;
    for (const Binding& binding : bindings)
        if (binding.character == character && binding.modifiers == modifiers) return SEL(binding.command);
    // Other function keys type nothing and bind to nothing: they are dropped.
    if (character >= 0xF700 && character <= 0xF8FF) return SEL("noop:");
    // Keys with Control or Command held type nothing either.
    if (modifiers & (ControlKeyMask | CommandKeyMask)) return SEL("noop:");
    // Shift with Return ends here: no row has that pair, it is no function key, and neither
    // Control nor Command is held.
    return std::nullopt;
}

} // namespace ns
