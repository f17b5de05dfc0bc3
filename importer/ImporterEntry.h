#pragma once
// How each of the importer's seven functions is entered. The metadata server
// may call them from several threads at once, while the code behind them
// retains and releases shared runtime objects (the factory identifier, the
// instances' counts), whose reference counts are not atomic: one lock
// serialises every call, recursive because an entry point may call another
// through the interface table. And nothing may be thrown into the server,
// which is not C++: every call goes through the exception barrier.
#include "foundation/runtime/ExceptionBarrier.h"

#include <mutex>
#include <string_view>

std::recursive_mutex& importerLock();

template <class Result, class Body>
Result enterImporter(std::string_view entry, Result failure, Body&& body) noexcept {
    return ns::exceptionBarrier(entry, failure, [&]() -> Result {
        std::lock_guard lock(importerLock());
        return body();
    });
}

template <class Body>
void enterImporter(std::string_view entry, Body&& body) noexcept {
    ns::exceptionBarrier(entry, [&] {
        std::lock_guard lock(importerLock());
        body();
    });
}
