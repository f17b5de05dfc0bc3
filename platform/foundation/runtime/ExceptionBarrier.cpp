#include "foundation/runtime/ExceptionBarrier.h"

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

#include <cstdio>
#include <exception>

namespace ns {

std::string currentExceptionDescription() noexcept {
    try {
        try {
            throw;
        } catch (const Exception& e) {
            return e.name() + ": " + e.reason();
        } catch (const std::exception& e) {
            return std::string("C++ exception: ") + e.what();
        } catch (...) {
            return "an exception of unknown type";
        }
    } catch (...) {
        // Not even the description could be made (no memory left).
        return {};
    }
}

void logStoppedException(std::string_view boundary) noexcept {
    try {
        Log("%@: stopped an exception that would have left through a C caller: %@", boundary,
            currentExceptionDescription());
    } catch (...) {
        // The log itself failed; the message still goes somewhere.
        std::fputs("an exception was stopped at a C boundary\n", stderr);
    }
}

} // namespace ns
