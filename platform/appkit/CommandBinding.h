#pragma once
// Binds commands (appkit/Command.h) to the class that carries them out, in its
// table or in a group's (`ClassBuilder<T>` or `Category<T>`):
//
//   ns::bindCommands(b)
//       .command(kGroup, &ZNRPageEditorView::group, &validateGroup)
//       .validator(kCut, &hasUnlockedSelection);
//
// The action enters under the command's selector, the validator under the
// validator's selector derived from it ("validateMenuItem_group:"), which is
// what menu validation asks the receiver (QVKFoundation's
// KLTValidateMenuItemBySelector), so neither is spelled by hand.
#include "appkit/Command.h"
#include "foundation/runtime/SelectorNames.h"

namespace ns {

template <class Table> class CommandBinder {
public:
    explicit CommandBinder(Table& table) : table_(table) {}

    // The command's action, carried out by `action` (a member taking the sender, or a function taking the
    // receiver first).
    template <class Action> CommandBinder& command(const Command& c, Action action) {
        table_.method(c.selector(), action);
        return *this;
    }
    // The action and the validator that says whether its items are enabled (and may set their state or
    // title).
    template <class Action, class Validator>
    CommandBinder& command(const Command& c, Action action, Validator validator) {
        command(c, action);
        return this->validator(c, validator);
    }
    // Only the validator: the action is carried out elsewhere (a superclass, a platform class).
    template <class Validator> CommandBinder& validator(const Command& c, Validator validator) {
        table_.method(menuValidatorSelector(c.selector()), validator);
        return *this;
    }

private:
    Table& table_;
};

template <class Table> CommandBinder<Table> bindCommands(Table& table) {
    return CommandBinder<Table>(table);
}
template <class Table>
CommandBinder<Table> bindCommands(Table&& table) = delete; // bind a named table: the binder keeps a reference

} // namespace ns
