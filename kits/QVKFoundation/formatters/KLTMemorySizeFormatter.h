#pragma once
// Byte counts in binary units: "512 bytes", "1 byte", "1.5 KB", "2 GB", up
// to "16 EB"; one decimal, left out when it is zero. Text in that form (any
// case, with or without a unit) reads back as a byte count.
#include "foundation/values/Formatter.h"

#include <cstdint>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT KLTMemorySizeFormatter : public ns::Formatter {
    NS_OBJECT(KLTMemorySizeFormatter, ns::Formatter)
    static void describeClass(ns::ClassBuilder<KLTMemorySizeFormatter>& b);

    // The computer's physical memory in bytes.
    static std::uint64_t physicalMemorySize();
    static std::string stringForByteCount(std::uint64_t bytes);

    // Whole non-negative numbers up to 2^64 - 1; nothing for other values.
    std::optional<std::string> stringForObjectValue(ns::Object* value) const override;
    // An unsigned number of bytes, rounded to a whole byte.
    ns::Ref<ns::Object> objectValueForString(const std::string& text, std::string* error) const override;

    ns::Ref<ns::Object> copy() const override { return ns::make<KLTMemorySizeFormatter>(); }
    // Nothing to keep, but it travels in archives with its token.
    NS_CODING_SUPPORTED

protected:
    KLTMemorySizeFormatter() = default;
};
