/*
 * Compares, hashes, prints and copies byte objects, reading the one byte vector that the mutable
 * subclass changes in place.
 */
#include "foundation/values/Data.h"

#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Data, "NSData")
NS_DEFINE_CLASS_NAMED(MutableData, "NSMutableData")

bool Data::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* d = ns::dynamicCast<const Data>(other);
    return d && d->bytes_ == bytes_;
}

// Equal data share both prefix and length, so they hash alike; data that differ only after byte 80
// collide and are told apart by isEqual.
std::size_t Data::hash() const {
    // The platform hashed a prefix only; a full hash of large data is wasted work.
    return std::hash<std::string_view>{}(view().substr(0, 80)) ^ bytes_.size();
}

std::string Data::description() const {
    static const char digits[] = "0123456789abcdef";
    std::string out = "<";
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i && i % 4 == 0) out += ' ';
        out += digits[bytes_[i] >> 4];
        out += digits[bytes_[i] & 15];
    }
    return out + ">";
}

// Returns the same object, with no bytes copied.
Ref<Object> Data::copy() const { return const_cast<Data*>(this); }
Ref<Object> Data::mutableCopy() const { return make<MutableData>(bytes_); }

} // namespace ns
