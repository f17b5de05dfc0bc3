/*
 * Builds selectors and member names from other names by text rules alone; each selector made here
 * is interned by SEL.
 */
#include "foundation/runtime/SelectorNames.h"

namespace ns {

SEL menuValidatorSelector(SEL action) { return SEL("validateMenuItem_" + action.name()); }

SEL sharedMenuValidatorSelector(SEL predicate) { return SEL("validateMenuItem__" + predicate.name()); }

SEL toolCommandSelector(SEL command) {
    std::string name = command.name();
    // Drops just the last colon, as the suffix brings its own.
    if (!name.empty() && name.back() == ':') name.pop_back();
    return SEL(name + "InPageView:");
}

SEL graphicToolCommandSelector(SEL command) { return SEL(command.name() + "inPageView:"); }

// Without a colon find gives npos, and substr keeps the whole name.
std::string memberNameForSelector(SEL sel) { return sel.name().substr(0, sel.name().find(':')); }

SEL selectorForMemberName(std::string_view memberName, std::size_t parameterCount) {
    if (auto qualifier = memberName.rfind("::"); qualifier != std::string_view::npos)
        memberName.remove_prefix(qualifier + 2);
    std::string name(memberName);
    if (parameterCount == 1) name += ':';
    return SEL(name);
}

SEL setterSelectorForKey(std::string_view key) {
    std::string name = "set";
    name += key;
    // Raises an ASCII a to z only; the size test covers an empty key, which gives `set:`.
    if (name.size() > 3 && name[3] >= 'a' && name[3] <= 'z') name[3] = static_cast<char>(name[3] - 'a' + 'A');
    return SEL(name + ":");
}

} // namespace ns
