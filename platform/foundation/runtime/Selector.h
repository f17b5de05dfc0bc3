#pragma once
// Selectors are interned names spelled exactly like the platform's, colons
// included; two selectors are the same when their interned texts are.
#include "foundation/runtime/Export.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ns {

class NS_EXPORT SEL {
public:
    SEL() = default;
    SEL(std::string_view name);
    SEL(const char* name) : SEL(std::string_view(name)) {}
    SEL(const std::string& name) : SEL(std::string_view(name)) {}

    // The selector of that name if anything has made it, else the null
    // selector. Lookups by names that come from users (key paths) use this, so
    // a miss leaves the table as it was: no method can answer a selector that
    // was never made.
    NS_EXPORT static SEL existing(std::string_view name);
    // How many names are interned.
    NS_EXPORT static std::size_t internedCount();

    const std::string& name() const { return *name_; }
    // Number of arguments the selector takes: its colons.
    int arity() const;
    bool isNull() const { return name_ == nullptr || name_->empty(); }

    friend bool operator==(SEL a, SEL b) { return a.name_ == b.name_; }
    std::size_t hashValue() const { return std::hash<const void*>{}(name_); }

private:
    const std::string* name_ = emptyName();
    static const std::string* emptyName();
};

struct NS_EXPORT SELHash {
    std::size_t operator()(SEL s) const noexcept { return s.hashValue(); }
};

} // namespace ns
