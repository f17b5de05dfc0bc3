#include "QVKFoundation/KLTTrace.h"

#include "QVKFoundation/KLTApplicationInfo.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/runtime/Weak.h"
#include "foundation/text/String.h"
#include "foundation/time/Date.h"
#include "foundation/values/Array.h"

namespace {

struct TraceState {
    bool initialized = false;
    bool enabled = false;
    ns::Weak<ns::Object> target;
};

TraceState& state() {
    static TraceState* traceState = [] {
        auto* fresh = new TraceState;
        ns::addProcessReset([fresh] { *fresh = TraceState{}; });
        return fresh;
    }();
    return *traceState;
}

} // namespace

void KLTTraceInitialize() {
    TraceState& trace = state();
    if (trace.initialized) return;
    trace.initialized = true;
    trace.enabled = ns::UserDefaults::standardUserDefaults()->boolForKey("KLTTraceEnabled");
}

void KLTTraceSetTarget(ns::Object* target) { state().target = target; }

void KLTTraceEnable(bool enable) { state().enabled = enable; }

bool KLTTraceEnabled() { return state().enabled; }

void KLTTraceWriteLine(std::string_view text) {
    std::string line = ns::Date::date()->descriptionWithCalendarFormat("%H:%M:%S:%F ", nullptr, nullptr);
    line += text;
    ns::Ref<ns::Object> target = state().target.strong();
    static const ns::SEL traceSelector("traceWithFormat:arguments:");
    if (target && target->respondsToSelector(traceSelector)) {
        ns::Ref<ns::Array> arguments = ns::Array::with(std::vector<ns::Ref<ns::Object>>{ns::String::with(line)});
        target->performSelector(traceSelector, ns::String::with("%@").get(), arguments.get());
    } else {
        ns::logMessage(line);
    }
}

void KLTTraceLog() {
    KLTTraceWriteLine(ns::format("%@ %@ trace", KLTApplicationName(), KLTApplicationShortVersion()));
}
