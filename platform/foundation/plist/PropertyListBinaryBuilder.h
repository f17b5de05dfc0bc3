#pragma once
// Numbers the objects of a "bplist00" property list and writes them. The
// objects are given either as a tree (`object`) or one by one by a caller
// that makes them as it goes (the keyed archiver numbers each object's
// entries as the object is encoded, its containers after what they hold):
// equal strings, numbers and data share one entry either way. Not part of
// the public interface.
#include "foundation/files/ByteOutput.h"
#include "foundation/runtime/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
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

    // Drops every index from `first` on.
    void forgetFrom(std::uint32_t first);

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

// A table that grows by blocks of a fixed size instead of doubling: a large
// list's tables are never copied while they grow, so they are never held
// twice over, and the allocator is never left with the smaller copies.
template <class T>
class BlockTable {
public:
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return blocks_[i >> shift][i & (blockSize - 1)]; }
    const T& operator[](std::size_t i) const { return blocks_[i >> shift][i & (blockSize - 1)]; }
    void push_back(const T& value) {
        resize(size_ + 1);
        (*this)[size_ - 1] = value;
    }
    // New items are value-initialised. A block's memory is touched only as
    // it is used, so a small list costs no more than its items.
    void resize(std::size_t count) {
        while (blocks_.size() * blockSize < count)
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(blockSize));
        for (std::size_t i = size_; i < count; ++i)
            (*this)[i] = T{};
        blocks_.resize((count + blockSize - 1) / blockSize);
        size_ = count;
    }

private:
    static constexpr std::size_t shift = 16;
    static constexpr std::size_t blockSize = std::size_t{1} << shift;
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

class NS_EXPORT BinaryBuilder {
public:
    // Gives `object` its index, numbering what it contains after it.
    std::uint32_t object(const Object* object) { return number(object, 0); }

    // Scalars, shared with every equal one numbered before. The text of a
    // string or data must stay where it is until `write`.
    std::uint32_t string(std::string_view text) { return bytes(Kind::String, text); }
    std::uint32_t data(std::string_view bytes) { return this->bytes(Kind::Data, bytes); }
    std::uint32_t boolean(bool value) { return scalar(Kind::Boolean, value); }
    std::uint32_t integer(std::int64_t value) {
        return scalar(Kind::Signed, static_cast<std::uint64_t>(value));
    }
    std::uint32_t real(float value);
    std::uint32_t real(double value);
    std::uint32_t uid(std::uint64_t value);

    // A container of `count` references (a dictionary: `count` keys, then
    // as many values), numbered now; its references are set with `setReference`
    // as its contents are numbered.
    struct Container {
        std::uint32_t index;
        std::size_t references;
    };
    Container array(std::size_t count) { return container(Kind::Array, count); }
    Container dictionary(std::size_t entries) { return container(Kind::Dictionary, entries * 2); }
    // A dictionary whose keys are held once for every dictionary with the
    // same keys in the same order (the objects of one class, in an archive):
    // its values are set with `setReference` at positions 0 to `entries` - 1,
    // its keys with `setKeys` once they are numbered. Written as any other.
    Container dictionaryWithSharedKeys(std::size_t entries);
    void setKeys(const Container& dictionary, std::span<const std::uint32_t> keys);
    void setReference(const Container& container, std::size_t position, std::uint32_t index) {
        refs_[container.references + position] = index;
    }

    // How far the numbering had gone, and a return to it: what was numbered
    // since is forgotten, as if never given.
    struct Mark {
        std::size_t objects, references, payloadBytes, writtenReferences, keyLists;
    };
    Mark mark() const { return {objects_.size(), refs_.size(), payloadBytes_, writtenRefs_, keyLists_.size()}; }
    void rollBack(const Mark& mark);

    // Appends the list whose root is object `root` (by default the first numbered).
    void write(std::vector<std::uint8_t>& out, std::uint32_t root = 0);
    // Writes the list into `out` as it is made, so a large list's bytes need
    // never be held whole; the builder is spent after.
    void write(ByteOutput& out, std::uint32_t root = 0);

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
        Dictionary,
        // Its first reference is where its keys start in keyLists_, the values follow.
        SharedKeysDictionary
    };

    // Object indices and counts are 32 bits: a list of four billion objects
    // could not be held in memory, and smaller entries keep the passes in
    // cache. An entry is 16 bytes, as a large archive holds millions of them.
    struct Entry {
        std::uint64_t bits; // strings and data: the address of their bytes; other scalars: the value;
                            // containers: where their references start in refs_; once written: its offset
        std::uint32_t count; // strings and data: their size; containers: their number of references
        Kind kind;
    };
    static_assert(sizeof(Entry) == 16);

    // A container given as an object, by identity, and its entry.
    struct ContainerObject {
        const Object* object;
        std::uint32_t entry;
    };

    std::uint32_t nextIndex() const;
    void add(Kind kind, std::uint64_t bits, std::uint32_t count, std::size_t payload);
    std::uint32_t scalar(Kind kind, std::uint64_t bits);
    std::uint32_t bytes(Kind kind, std::string_view text);
    Container container(Kind kind, std::size_t count);
    static std::string_view textOf(const Entry& entry) {
        return {reinterpret_cast<const char*>(static_cast<std::uintptr_t>(entry.bits)), entry.count};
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

    ByteOutput* out_ = nullptr;
    BlockTable<Entry> objects_;
    // Containers given as objects, in the order numbered; containers_ indexes this.
    std::vector<ContainerObject> containerObjects_;
    BlockTable<std::uint32_t> refs_;
    // Lists of shared keys, each its count and then the keys' indices.
    BlockTable<std::uint32_t> keyLists_;
    std::size_t refSize_ = 1;
    std::size_t payloadBytes_ = 0;
    // The references the list will hold, shared keys counted for each dictionary.
    std::size_t writtenRefs_ = 0;
    IndexTable strings_, data_, scalars_, containers_, keyListIndex_;
    // An archive refers to most of its objects by a UID, numbered densely
    // from 0: their entries are found by value here (the entry's index + 1,
    // 0 for none) rather than in scalars_. A value far beyond the number of
    // entries goes to scalars_, which is then asked too.
    BlockTable<std::uint32_t> uidEntries_;
    std::size_t uidsInScalars_ = 0;
};

} // namespace ns::plist
