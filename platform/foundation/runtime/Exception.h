#pragma once
// Programming and input errors are raised as ns::Exception with the platform's
// names; guards catch only this type and re-raise with `throw;`.
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Object.h"

#include <exception>
#include <string>

namespace ns {

class NS_EXPORT Exception : public std::exception {
public:
    Exception(std::string name, std::string reason, Ref<Object> userInfo = nullptr)
        : name_(std::move(name)), reason_(std::move(reason)), userInfo_(std::move(userInfo)) {}
    // Out of line: the key function that gives the exception one type
    // information, in this library, so every module catches the same type.
    ~Exception() override;

    const std::string& name() const noexcept { return name_; }
    const std::string& reason() const noexcept { return reason_; }
    // A dictionary with further information, or nil.
    Object* userInfo() const noexcept { return userInfo_.get(); }
    const char* what() const noexcept override { return reason_.c_str(); }

    [[noreturn]] void raise() const { throw *this; }

private:
    std::string name_;
    std::string reason_;
    Ref<Object> userInfo_;
};

// Raises an exception whose reason is made from a format and its arguments.
template <class... Args>
[[noreturn]] void raise(std::string_view name, std::string_view format, const Args&... args) {
    throw Exception(std::string(name), ns::format(format, args...));
}

NS_EXPORT_STRINGS(NSGenericException, NSInternalInconsistencyException, NSInvalidArgumentException,
                  NSRangeException, NSMallocException, NSUnknownKeyException, NSParseErrorException,
                  NSInvalidArchiveOperationException, NSInvalidUnarchiveOperationException,
                  NSFileHandleOperationException);

} // namespace ns
