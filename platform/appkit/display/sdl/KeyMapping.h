#pragma once
// The display library's keys and modifier state in the windowing layer's
// terms. The keyboard's Control key is the layer's Command key (the key of
// menu shortcuts on this desktop), Alt is Option and the Super key is
// Control; Caps Lock is Alpha Shift.
#include "foundation/runtime/Export.h"

#include <cstdint>
#include <string>

namespace ns {

// The character a key that types no text stands for: the function-key
// characters (arrows, F1..., Home, forward delete, ...), Return, Enter, Tab
// (Back Tab with Shift), Escape and Backspace; 0 for keys that type text.
NS_EXPORT char32_t SpecialCharacterForKey(std::int32_t keycode, bool shift);
NS_EXPORT unsigned ModifierFlagsForKeyState(std::uint16_t keyState);
// The flag a modifier key sets, 0 for other keys.
NS_EXPORT unsigned ModifierFlagForKey(std::int32_t keycode);
NS_EXPORT bool IsKeypadKey(std::int32_t keycode);
// The key's own character (a special key's, or a printable key's unshifted
// character in the keyboard's layout), empty when it has none.
NS_EXPORT std::string CharactersIgnoringModifiersForKey(std::int32_t keycode, bool shift);

} // namespace ns
