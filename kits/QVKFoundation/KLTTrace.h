#pragma once
// The developer's trace: time-stamped lines ("14:03:27:512 ...") that go to
// a target object, which shows them (the application's debug window), or
// to the log while no target is set. `KLTTrace` writes only while tracing is
// on; `KLTTraceLog` always writes.
//
// The target receives each line by selector, as "traceWithFormat:arguments:"
// with the format "%@" and an array of the one finished line, so that text of
// the line is never read as a format.
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Object.h"

#include <string>
#include <string_view>

// Reads whether tracing is on from the user default "KLTTraceEnabled"; later
// calls change nothing.
NS_EXPORT void KLTTraceInitialize();
// The object that receives the lines (not retained); nil sends them to the log.
NS_EXPORT void KLTTraceSetTarget(ns::Object* target);
NS_EXPORT void KLTTraceEnable(bool enable);
NS_EXPORT bool KLTTraceEnabled();

// Writes one line, time stamp first, to the target or the log.
NS_EXPORT void KLTTraceWriteLine(std::string_view text);
// A line that tells where the trace starts: the application's name and version.
NS_EXPORT void KLTTraceLog();

template <class... Args>
void KLTTraceLog(std::string_view format, const Args&... args) {
    KLTTraceWriteLine(ns::format(format, args...));
}

template <class... Args>
void KLTTrace(std::string_view format, const Args&... args) {
    if (KLTTraceEnabled()) KLTTraceWriteLine(ns::format(format, args...));
}
