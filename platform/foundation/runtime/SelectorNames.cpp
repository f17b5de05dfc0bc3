#include "foundation/runtime/SelectorNames.h"

namespace ns {

SEL menuValidatorSelector(SEL action) { return SEL("validateMenuItem_" + action.name()); }

SEL sharedMenuValidatorSelector(SEL predicate) { return SEL("validateMenuItem__" + predicate.name()); }

SEL toolCommandSelector(SEL command) {
    std::string name = command.name();
    if (!name.empty() && name.back() == ':') name.pop_back();
    return SEL(name + "InPageView:");
}

SEL graphicToolCommandSelector(SEL command) { return SEL(command.name() + "inPageView:"); }

std::string memberNameForSelector(SEL sel) { return sel.name().substr(0, sel.name().find(':')); }

} // namespace ns
