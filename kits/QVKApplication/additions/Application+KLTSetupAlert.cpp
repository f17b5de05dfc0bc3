/*
 * Logs set-up warnings and remembers them in one process-wide list, which also serves to suppress
 * repeats.
 */
#include "QVKApplication/additions/Application+KLTSetupAlert.h"

#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/ProcessReset.h"

#include <algorithm>

namespace {
std::vector<std::string>& alerts() {
    static std::vector<std::string> list;
    static bool registered = [] {
        // Registered once, on the first use of the list, so that a process reset empties it and
        // the same warnings can be reported again.
        ns::addProcessReset([] { alerts().clear(); });
        return true;
    }();
    (void)registered;
    return list;
}
} // namespace

void KLTApplicationSetupAlertFrom(ns::Application*, ns::Object* message, ns::Object* sender) {
    std::string text = message ? message->description() : std::string();
    std::string from = sender ? sender->isa()->name() : std::string("nil");
    // The class name is part of the compared text, so the same message from objects of two classes
    // is kept twice.
    std::string line = from + ": " + text;
    auto& list = alerts();
    if (std::find(list.begin(), list.end(), line) != list.end()) return;
    list.push_back(line);
    // The line goes in as an argument, so a percent sign in a message is not read as a format.
    ns::Log("%@", line);
}

std::vector<std::string> KLTApplicationSetupAlerts() { return alerts(); }

// Enters setupAlertFrom:: in the application class's table.
NS_DEFINE_CATEGORY(KLTRegisterApplicationSetupAlert) {
    ns::Category<ns::Application>().method("setupAlertFrom::", &KLTApplicationSetupAlertFrom);
}
