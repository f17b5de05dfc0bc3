#pragma once
// Where C code calls us (the dynamic loader running a library's set-up, a
// host's plug-in interface, a drawing or display library's callbacks) no C++
// exception may pass: unwinding through C frames is undefined, and the caller
// could not handle it anyway. Such an entry point runs its body through
// `exceptionBarrier`, which stops whatever is thrown, logs it with the name of
// the boundary, and answers the boundary's failure value.
//
//   return ns::exceptionBarrier("GetMetadataForFile", false, [&] { ...; return true; });
#include "foundation/runtime/Export.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ns {

// Inside a catch handler: "Name: reason" for an ns::Exception, the message of
// any other standard exception, or a note that the thrown value is unknown.
NS_EXPORT std::string currentExceptionDescription() noexcept;

// Inside a catch handler: logs that the exception was stopped at `boundary`.
NS_EXPORT void logStoppedException(std::string_view boundary) noexcept;

template <class Body, class Result = std::invoke_result_t<Body&>>
    requires(!std::is_void_v<Result>)
Result exceptionBarrier(std::string_view boundary, Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        logStoppedException(boundary);
        return failure;
    }
}

// For a body that answers nothing: whether it ran to its end.
template <class Body>
    requires std::is_void_v<std::invoke_result_t<Body&>>
bool exceptionBarrier(std::string_view boundary, Body&& body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        logStoppedException(boundary);
        return false;
    }
}

} // namespace ns
