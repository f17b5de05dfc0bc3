/*
 * Translates SDL keycodes and modifier bits by range tests and fixed switches, keeping no state. A
 * key's characters come from the special-key table first, and from the keycode itself only when
 * that table has nothing. Modifiers are read either from a whole state word or from a single key,
 * and the two mappings must stay in step, or a key's flag would differ from the one in the state.
 */
#include "appkit/display/sdl/KeyMapping.h"

#include "appkit/Event.h"

#include <SDL2/SDL_keyboard.h>

namespace ns {

char32_t SpecialCharacterForKey(std::int32_t keycode, bool shift) {
    // SDL numbers F1 to F12 and F13 to F24 in two separate runs, so each needs its own offset: F14
    // gives F1FunctionKey + 13.
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return F1FunctionKey + (keycode - SDLK_F1);
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24) return F1FunctionKey + 12 + (keycode - SDLK_F13);
    switch (keycode) {
    case SDLK_UP: return UpArrowFunctionKey;
    case SDLK_DOWN: return DownArrowFunctionKey;
    case SDLK_LEFT: return LeftArrowFunctionKey;
    case SDLK_RIGHT: return RightArrowFunctionKey;
    case SDLK_INSERT: return InsertFunctionKey;
    case SDLK_DELETE: return DeleteFunctionKey;
    case SDLK_HOME: return HomeFunctionKey;
    case SDLK_END: return EndFunctionKey;
    case SDLK_PAGEUP: return PageUpFunctionKey;
    case SDLK_PAGEDOWN: return PageDownFunctionKey;
    case SDLK_RETURN: return CarriageReturnCharacter;
    case SDLK_KP_ENTER: return EnterCharacter;
    case SDLK_TAB: return shift ? BackTabCharacter : TabCharacter;
    case SDLK_ESCAPE: return EscapeCharacter;
    case SDLK_BACKSPACE: return BackspaceCharacter;
    default: return 0;
    }
}

unsigned ModifierFlagsForKeyState(std::uint16_t state) {
    unsigned flags = 0;
    if (state & KMOD_SHIFT) flags |= ShiftKeyMask;
    if (state & KMOD_CTRL) flags |= CommandKeyMask;
    if (state & KMOD_ALT) flags |= AlternateKeyMask;
    if (state & KMOD_GUI) flags |= ControlKeyMask;
    if (state & KMOD_CAPS) flags |= AlphaShiftKeyMask;
    return flags;
}

unsigned ModifierFlagForKey(std::int32_t keycode) {
    switch (keycode) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: return ShiftKeyMask;
    case SDLK_LCTRL: case SDLK_RCTRL: return CommandKeyMask;
    case SDLK_LALT: case SDLK_RALT: return AlternateKeyMask;
    case SDLK_LGUI: case SDLK_RGUI: return ControlKeyMask;
    case SDLK_CAPSLOCK: return AlphaShiftKeyMask;
    default: return 0;
    }
}

bool IsKeypadKey(std::int32_t keycode) {
    // Relies on SDL numbering these keys in one run, which takes in the keypad's digits and Enter.
    return keycode >= SDLK_KP_DIVIDE && keycode <= SDLK_KP_PERIOD;
}

std::string CharactersIgnoringModifiersForKey(std::int32_t keycode, bool shift) {
    // Must come before the range test below: Return, Tab, Escape and Backspace lie under 0x20 and
    // Delete is 0x7f, so that test would answer empty for them.
    if (char32_t special = SpecialCharacterForKey(keycode, shift)) return CharactersForKey(special);
    // Printable keys are named by the character they type unshifted, in the keyboard's layout.
    if (keycode < 0x20 || keycode == 0x7f || (keycode & SDLK_SCANCODE_MASK) || keycode > 0x10ffff) return {};
    return CharactersForKey(static_cast<char32_t>(keycode));
}

} // namespace ns
