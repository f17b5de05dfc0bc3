// Writes "bplist00" property lists in two linear passes: the first numbers
// the objects (equal strings, numbers, dates and data share one entry; a
// container met again by identity is written once), the second writes them
// with the smallest reference and offset sizes that fit.
#include "foundation/Array.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "foundation/PropertyListInternal.h"
#include "foundation/PropertyListSerialization.h"
#include "foundation/String.h"
#include "foundation/Unicode.h"

#include <bit>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace ns::plist {

namespace {

// Scalars other than strings and data are keyed by their kind and bits.
struct ScalarKey {
    std::uint8_t kind;
    std::uint64_t bits;
    bool operator==(const ScalarKey&) const = default;
};
struct ScalarKeyHash {
    std::size_t operator()(const ScalarKey& k) const { return std::hash<std::uint64_t>{}(k.bits * 31 + k.kind); }
};

enum ScalarKind : std::uint8_t { Boolean, Signed, Unsigned, Float, Double, Date, UID };

std::size_t bytesFor(std::uint64_t value) {
    if (value <= 0xFF) return 1;
    if (value <= 0xFFFF) return 2;
    if (value <= 0xFFFFFFFF) return 4;
    return 8;
}

class BinaryWriter {
public:
    explicit BinaryWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void write(const Object* root) {
        number(root, 0);
        refSize_ = bytesFor(objects_.size());
        out_.insert(out_.end(), {'b', 'p', 'l', 'i', 's', 't', '0', '0'});
        std::vector<std::uint64_t> offsets;
        offsets.reserve(objects_.size());
        for (current_ = 0; current_ < objects_.size(); ++current_) {
            offsets.push_back(out_.size());
            emit(objects_[current_]);
        }
        std::uint64_t tableOffset = out_.size();
        std::size_t offsetSize = bytesFor(tableOffset);
        for (std::uint64_t offset : offsets) putBigEndian(offset, offsetSize);
        for (int i = 0; i < 6; ++i) out_.push_back(0);
        out_.push_back(static_cast<std::uint8_t>(offsetSize));
        out_.push_back(static_cast<std::uint8_t>(refSize_));
        putBigEndian(objects_.size(), 8);
        putBigEndian(0, 8);
        putBigEndian(tableOffset, 8);
    }

private:
    // Gives `object` its index, numbering what it contains after it.
    std::size_t number(const Object* object, int depth) {
        if (!object) raiseUnsupportedObject(object);
        if (auto* s = dynamic_cast<const String*>(object)) return shared(strings_, std::string_view(s->string()), object);
        if (auto* d = dynamic_cast<const Data*>(object)) return shared(data_, d->view(), object);
        if (auto* n = dynamic_cast<const Number*>(object)) return shared(scalars_, numberKey(n), object);
        if (auto* u = dynamic_cast<const KeyedArchiveUID*>(object)) return shared(scalars_, ScalarKey{UID, u->value()}, object);
        double seconds;
        if (dateInterval(object, seconds)) return shared(scalars_, ScalarKey{Date, std::bit_cast<std::uint64_t>(seconds)}, object);

        auto* array = dynamic_cast<const Array*>(object);
        auto* dictionary = dynamic_cast<const Dictionary*>(object);
        if (!array && !dictionary) raiseUnsupportedObject(object);
        auto [it, added] = containers_.try_emplace(object, objects_.size());
        if (!added) {
            if (it->second == inProgress) raise(NSInvalidArgumentException, "Property list contains itself: %@", object->className());
            return it->second;
        }
        if (depth > maxDepth) raise(NSInvalidArgumentException, "Property list nested deeper than %d levels", maxDepth);
        std::size_t index = objects_.size();
        it->second = inProgress;
        objects_.push_back(object);
        refs_.emplace_back();
        // `refs_` may move while the children are numbered, so collect first.
        std::vector<std::size_t> refs;
        if (array) {
            refs.reserve(array->count());
            for (const auto& item : *array) refs.push_back(number(item.get(), depth + 1));
        } else {
            refs.reserve(dictionary->count() * 2);
            for (const auto& entry : *dictionary) {
                if (!dynamic_cast<const String*>(entry.first.get()))
                    raise(NSInvalidArgumentException, "Property list dictionary key is not a string: %@", entry.first->className());
                refs.push_back(number(entry.first.get(), depth + 1));
            }
            for (const auto& entry : *dictionary) refs.push_back(number(entry.second.get(), depth + 1));
        }
        refs_[index] = std::move(refs);
        containers_[object] = index;
        return index;
    }

    template <class Map, class Key>
    std::size_t shared(Map& map, Key&& key, const Object* object) {
        auto [it, added] = map.try_emplace(std::forward<Key>(key), objects_.size());
        if (added) {
            objects_.push_back(object);
            refs_.emplace_back();
        }
        return it->second;
    }

    static ScalarKey numberKey(const Number* n) {
        switch (n->kind()) {
        case Number::Kind::Bool: return {Boolean, n->boolValue()};
        case Number::Kind::Signed: return {Signed, static_cast<std::uint64_t>(n->longLongValue())};
        case Number::Kind::Unsigned: return {Unsigned, n->unsignedLongLongValue()};
        case Number::Kind::Float: return {Float, std::bit_cast<std::uint32_t>(n->floatValue())};
        case Number::Kind::Double: return {Double, std::bit_cast<std::uint64_t>(n->doubleValue())};
        }
        return {Signed, 0};
    }

    void putBigEndian(std::uint64_t value, std::size_t size) {
        for (std::size_t i = size; i-- > 0;) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    void marker(std::uint8_t type, std::uint64_t count) {
        if (count < 15) {
            out_.push_back(static_cast<std::uint8_t>(type | count));
            return;
        }
        out_.push_back(type | 0x0F);
        integer(count);
    }

    void integer(std::uint64_t value) {
        std::size_t size = bytesFor(value);
        out_.push_back(static_cast<std::uint8_t>(0x10 | std::countr_zero(size)));
        putBigEndian(value, size);
    }

    void emit(const Object* object) {
        if (auto* s = dynamic_cast<const String*>(object)) return string(s->string());
        if (auto* d = dynamic_cast<const Data*>(object)) {
            marker(0x40, d->length());
            out_.insert(out_.end(), d->bytes(), d->bytes() + d->length());
            return;
        }
        if (auto* n = dynamic_cast<const Number*>(object)) return number(n);
        if (auto* u = dynamic_cast<const KeyedArchiveUID*>(object)) {
            std::size_t size = bytesFor(u->value());
            out_.push_back(static_cast<std::uint8_t>(0x80 | (size - 1)));
            putBigEndian(u->value(), size);
            return;
        }
        double seconds;
        if (dateInterval(object, seconds)) {
            out_.push_back(0x33);
            putBigEndian(std::bit_cast<std::uint64_t>(seconds), 8);
            return;
        }
        const auto& refs = refs_[current_];
        if (dynamic_cast<const Dictionary*>(object))
            marker(0xD0, refs.size() / 2);
        else
            marker(0xA0, refs.size());
        for (std::size_t ref : refs) putBigEndian(ref, refSize_);
    }

    void number(const Number* n) {
        switch (n->kind()) {
        case Number::Kind::Bool: out_.push_back(n->boolValue() ? 0x09 : 0x08); return;
        case Number::Kind::Signed: {
            long long v = n->longLongValue();
            if (v >= 0) return integer(static_cast<std::uint64_t>(v));
            out_.push_back(0x13);
            return putBigEndian(static_cast<std::uint64_t>(v), 8);
        }
        case Number::Kind::Unsigned:
            // Beyond the signed range: a 128-bit integer whose high half is zero.
            out_.push_back(0x14);
            putBigEndian(0, 8);
            return putBigEndian(n->unsignedLongLongValue(), 8);
        case Number::Kind::Float:
            out_.push_back(0x22);
            return putBigEndian(std::bit_cast<std::uint32_t>(n->floatValue()), 4);
        case Number::Kind::Double:
            out_.push_back(0x23);
            return putBigEndian(std::bit_cast<std::uint64_t>(n->doubleValue()), 8);
        }
    }

    void string(const std::string& text) {
        bool ascii = true;
        for (unsigned char c : text)
            if (c >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii) {
            marker(0x50, text.size());
            out_.insert(out_.end(), text.begin(), text.end());
            return;
        }
        std::u16string units = utf16FromUtf8(text);
        marker(0x60, units.size());
        for (char16_t unit : units) putBigEndian(unit, 2);
    }

    static constexpr std::size_t inProgress = static_cast<std::size_t>(-1);

    std::vector<std::uint8_t>& out_;
    std::vector<const Object*> objects_;
    std::vector<std::vector<std::size_t>> refs_;
    std::size_t current_ = 0;
    std::size_t refSize_ = 1;
    // Views into the objects being written, which outlive the writer.
    std::unordered_map<std::string_view, std::size_t> strings_;
    std::unordered_map<std::string_view, std::size_t> data_;
    std::unordered_map<ScalarKey, std::size_t, ScalarKeyHash> scalars_;
    std::unordered_map<const Object*, std::size_t> containers_;
};

} // namespace

void writeBinary(const Object* plist, std::vector<std::uint8_t>& out) { BinaryWriter(out).write(plist); }

} // namespace ns::plist
