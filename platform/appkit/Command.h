#pragma once
// A command: the action its menu items send and what its item shows, its
// title, key equivalent and tag, declared once as a constant beside the class
// that carries it out:
//
//   inline constexpr ns::Command kGroup{"Group", "group:", "g"};
//
// Menus are built from rows naming the constant (appkit/CommandMenu.h) and the
// receiving class binds the constant to its member and validator
// (appkit/CommandBinding.h), so a misspelt command does not compile and a
// validator can only be entered under its command's action. The responder
// chain still picks the receiver: the action travels by selector.
#include "appkit/Event.h"
#include "foundation/runtime/Selector.h"

namespace ns {

struct Command {
    // What the item shows; none for a command no menu shows (a button's, a pop-up's).
    const char* title = nullptr;
    // The action's selector name, with its colon.
    const char* action = nullptr;
    const char* key = nullptr;
    unsigned modifiers = CommandKeyMask;
    // What the receiver reads from the sender (degrees, a font trait, a find step...).
    long tag = 0;

    SEL selector() const { return SEL(action); }
    // The same action under another title and tag (Rotate 90° Left and Right send rotate:).
    constexpr Command variant(const char* otherTitle, long otherTag, const char* otherKey = nullptr,
                              unsigned otherModifiers = CommandKeyMask) const {
        return {otherTitle, action, otherKey, otherModifiers, otherTag};
    }
};

} // namespace ns
