#pragma once
// A text a track keeps without an object (its location, its folded search
// text): its length and bytes in one allocation. Unset and empty are told
// apart.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

class KLTiTunesCompactText {
public:
    KLTiTunesCompactText() = default;
    explicit KLTiTunesCompactText(std::string_view text)
        : bytes_(new char[sizeof(std::uint32_t) + text.size()]) {
        auto length = static_cast<std::uint32_t>(text.size());
        std::memcpy(bytes_.get(), &length, sizeof length);
        if (!text.empty()) std::memcpy(bytes_.get() + sizeof length, text.data(), text.size());
    }

    bool isSet() const { return bytes_ != nullptr; }
    std::string_view text() const {
        if (!bytes_) return {};
        std::uint32_t length = 0;
        std::memcpy(&length, bytes_.get(), sizeof length);
        return {bytes_.get() + sizeof length, length};
    }

private:
    std::unique_ptr<char[]> bytes_;
};
