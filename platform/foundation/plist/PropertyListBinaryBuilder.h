#pragma once
// Numbers the objects of a "bplist00" property list and writes them. The
// objects are given either as a tree (`object`) or one by one, in the order
// a walk of the tree would meet them, by a caller that keeps its values in a
// form of its own (the keyed archiver): equal strings, numbers and data share
// one entry either way, so both give the same bytes for the same list. Not
// part of the public interface.
#include "foundation/runtime/Object.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ns::plist {

// Maps a hash and an equality test to the index of the first object that
// passed it. A slot is 8 bytes, 32 bits of the hash and the index, and the
// table fills to three quarters before it doubles: a table for millions of
// objects stays a fraction of their size and most probes stay in one cache
// line. The slot's position comes from its stored hash bits, so growing needs
// no second look at the objects.
class NS_EXPORT IndexTable {
public:
    // The index already stored for an equal object, or `candidate`, now stored.
    template <class Equal>
    std::uint32_t findOrAdd(std::uint64_t hash, std::uint32_t candidate, Equal&& equal) {
        if ((count_ + 1) * 4 > slots_.size() * 3) grow();
        const std::size_t mask = slots_.size() - 1;
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.index == empty) {
                slot = {tag, candidate};
                ++count_;
                return candidate;
            }
            if (slot.tag == tag && equal(slot.index)) return slot.index;
        }
    }

private:
    static constexpr std::uint32_t empty = static_cast<std::uint32_t>(-1);
    struct Slot {
        std::uint32_t tag;
        std::uint32_t index = empty;
    };

    void grow();

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

class NS_EXPORT BinaryBuilder {
public:
    // Gives `object` its index, numbering what it contains after it.
    std::uint32_t object(const Object* object) { return number(object, 0); }

    // Scalars, shared with every equal one numbered before. The text of a
    // string or data must stay where it is until `write`.
    std::uint32_t string(std::string_view text) { return bytes(text.data(), Kind::String, text); }
    std::uint32_t data(std::string_view bytes) { return this->bytes(bytes.data(), Kind::Data, bytes); }
    std::uint32_t boolean(bool value) { return scalar(Kind::Boolean, value); }
    std::uint32_t integer(std::int64_t value) {
        return scalar(Kind::Signed, static_cast<std::uint64_t>(value));
    }
    std::uint32_t real(float value);
    std::uint32_t real(double value);
    std::uint32_t uid(std::uint64_t value) { return scalar(Kind::UID, value); }

    // A container of `count` references (a dictionary: `count` keys, then
    // as many values), numbered now; its references are set with `setReference`
    // as its contents are numbered.
    struct Container {
        std::uint32_t index;
        std::size_t references;
    };
    Container array(std::size_t count) { return container(Kind::Array, count); }
    Container dictionary(std::size_t entries) { return container(Kind::Dictionary, entries * 2); }
    void setReference(const Container& container, std::size_t position, std::uint32_t index) {
        refs_[container.references + position] = index;
    }

    // Room for as many objects and references, so that the tables of a
    // large list grow once instead of doubling (and copying) their way up.
    void reserve(std::size_t objects, std::size_t references) {
        objects_.reserve(objects);
        refs_.reserve(references);
    }

    // Appends the list whose root is the first object numbered.
    void write(std::vector<std::uint8_t>& out);

private:
    enum class Kind : std::uint8_t {
        String,
        Data,
        Boolean,
        Signed,
        Unsigned,
        Float,
        Double,
        Date,
        UID,
        Array,
        Dictionary
    };

    // Object indices and counts are 32 bits: a list of four billion objects
    // could not be held in memory, and smaller entries keep the passes in cache.
    struct Entry {
        const void* pointer; // strings and data: their bytes; containers given as objects: the object
        std::uint64_t bits; // strings and data: their size; other scalars: the value; containers: where their
                            // references start in refs_
        std::uint32_t count = 0; // containers: their number of references
        Kind kind;
    };

    std::uint32_t nextIndex() const;
    void add(const void* pointer, Kind kind, std::uint64_t bits, std::size_t payload);
    std::uint32_t scalar(Kind kind, std::uint64_t bits);
    std::uint32_t bytes(const void* pointer, Kind kind, std::string_view text);
    Container container(Kind kind, std::size_t count);
    static std::string_view textOf(const Entry& entry) {
        return {static_cast<const char*>(entry.pointer), static_cast<std::size_t>(entry.bits)};
    }
    std::uint32_t number(const Object* object, int depth);
    std::uint32_t numberOf(const Object* number);

    void putBigEndian(std::uint64_t value, std::size_t size);
    void marker(std::uint8_t type, std::uint64_t count);
    void integerBytes(std::uint64_t value);
    void emit(const Entry& entry);
    void emitString(std::string_view text);

    // The count of a container whose contents are still being numbered.
    static constexpr std::uint32_t open = static_cast<std::uint32_t>(-1);

    std::vector<std::uint8_t>* out_ = nullptr;
    std::vector<Entry> objects_;
    std::vector<std::uint32_t> refs_;
    std::size_t refSize_ = 1;
    std::size_t payloadBytes_ = 0;
    IndexTable strings_, data_, scalars_, containers_;
};

} // namespace ns::plist
