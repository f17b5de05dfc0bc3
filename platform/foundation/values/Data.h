/*
 * Holds bytes in a vector owned by the object, with an immutable interface and a subclass that
 * edits the same vector. Creation copies the caller's bytes, while the accessors lend views into
 * the storage. Copying a mutable object makes an immutable one with its own bytes, so later edits
 * do not reach the copy.
 */
#pragma once
// Bytes as an object, for property lists, archives and files.
#include "foundation/runtime/Object.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

class NS_EXPORT Data : public Object {
    NS_OBJECT(Data, Object)

    static Ref<Data> with(std::span<const std::uint8_t> bytes) {
        return make<Data>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    static Ref<Data> with(std::string_view bytes) {
        return make<Data>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }

    std::size_t length() const { return bytes_.size(); }
    // Valid only while the object lives and its vector is not reallocated; may be null when the
    // length is 0.
    const std::uint8_t* bytes() const { return bytes_.data(); }
    std::span<const std::uint8_t> span() const { return bytes_; }
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    // "<0a0b0c0d 0e>" as the platform showed data.
    std::string description() const override;
    Ref<Object> copy() const override;
    Ref<Object> mutableCopy() const override;

protected:
    Data() = default;
    explicit Data(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::vector<std::uint8_t> bytes_;
};

class NS_EXPORT MutableData : public Data {
    NS_OBJECT(MutableData, Data)

    std::uint8_t* mutableBytes() { return bytes_.data(); }
    // The span must not point into this object's own bytes, since growing the vector may move
    // them.
    void appendBytes(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    // Growing fills the new bytes with zero; shrinking drops bytes from the end.
    void setLength(std::size_t length) { bytes_.resize(length); }
    std::vector<std::uint8_t>& storage() { return bytes_; }
    Ref<Object> copy() const override { return make<Data>(bytes_); }

protected:
    MutableData() = default;
    explicit MutableData(std::vector<std::uint8_t> bytes) : Data(std::move(bytes)) {}
};

} // namespace ns
