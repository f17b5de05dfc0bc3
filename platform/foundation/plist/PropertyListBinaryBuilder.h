#pragma once
// Numbers the objects of a "bplist00" property list and writes them. The
// objects are given either as a tree (`object`) or one by one by a caller
// that makes them as it goes (the keyed archiver numbers each object's
// entries as the object is encoded, its containers after what they hold):
// equal strings, numbers and data share one entry either way. A caller that
// gives its output first has objects written as they are done, once a large
// list's reference size is settled. Not part of the public interface.
#include "foundation/files/ByteOutput.h"
#include "foundation/runtime/Object.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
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

    // The index stored for an equal object, if any.
    template <class Equal>
    std::optional<std::uint32_t> find(std::uint64_t hash, Equal&& equal) const {
        if (slots_.empty()) return std::nullopt;
        const std::size_t mask = slots_.size() - 1;
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.index == empty) return std::nullopt;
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
template <class T, std::size_t shift = 16>
class BlockTable {
public:
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return blocks_[i >> shift][i & (blockSize - 1)]; }
    const T& operator[](std::size_t i) const { return blocks_[i >> shift][i & (blockSize - 1)]; }
    void push_back(const T& value) {
        if (size_ == blocks_.size() * blockSize) blocks_.push_back(std::make_unique_for_overwrite<T[]>(blockSize));
        (*this)[size_++] = value;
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
    // Gives back the blocks that hold only items before `first`, which are
    // not read again; the items keep their places.
    void release(std::size_t first) {
        for (std::size_t block = released_; block < first >> shift; ++block)
            blocks_[block].reset();
        released_ = std::max(released_, first >> shift);
    }

private:
    static constexpr std::size_t blockSize = std::size_t{1} << shift;
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
    std::size_t released_ = 0;
};

class NS_EXPORT BinaryBuilder {
public:
    // Gives `object` its index, numbering what it contains after it.
    std::uint32_t object(const Object* object) { return number(object, 0); }
    // The index of the string, number or data equal to `value`, if one was
    // numbered; nothing is numbered.
    std::optional<std::uint32_t> numbered(const Object* value) const;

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
    // since is forgotten, as if never given. Objects already written into
    // the output (`writeFinished`) cannot be taken back: ask first.
    struct Mark {
        std::size_t objects, references, payloadBytes, writtenReferences, keyLists, values;
    };
    Mark mark() const {
        return {objects_.size(), refs_.size(), payloadBytes_, writtenRefs_, keyLists_.size(), values_.size()};
    }
    bool canRollBack(const Mark& mark) const;
    void rollBack(const Mark& mark);

    // Appends the list whose root is object `root` (by default the first numbered).
    void write(std::vector<std::uint8_t>& out, std::uint32_t root = 0);
    // Writes the list into `out` as it is made, so a large list's bytes need
    // never be held whole; the builder is spent after. After `streamInto`,
    // `out` is the output given there.
    void write(ByteOutput& out, std::uint32_t root = 0);

    // Makes `out` the list's output before anything is numbered, so that
    // `writeFinished` can pass on objects as soon as they are complete and
    // the builder holds only the objects not yet written and their offsets.
    void streamInto(ByteOutput& out);
    // Writes every object numbered before `limit`, whose references must all
    // be set by now, once the size of a reference is settled (past 65,535
    // objects it can no longer change); until then it waits for more.
    void writeFinished(std::size_t limit);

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

    // A string, data or scalar as the lookups see it, kept apart for finding
    // equal ones after its entry is written: strings and data their address
    // and size, scalars their bits and kind.
    struct Value {
        std::uint64_t bits;
        std::uint32_t detail;
        std::uint32_t index;
    };
    static_assert(sizeof(Value) == 16);

    // A container given as an object, by identity, and its entry.
    struct ContainerObject {
        const Object* object;
        std::uint32_t entry;
    };

    std::uint32_t nextIndex() const;
    void add(Kind kind, std::uint64_t bits, std::uint32_t count, std::size_t payload);
    std::uint32_t scalar(Kind kind, std::uint64_t bits);
    // Strings and data are told apart from scalars by their table, so the
    // detail is their size, and a scalar's its kind.
    static std::uint32_t detailOf(Kind kind, std::uint32_t count) {
        return kind == Kind::String || kind == Kind::Data ? count : static_cast<std::uint32_t>(kind);
    }
    Value valueAt(std::uint32_t slot) const;
    std::uint32_t nextValue() const {
        nextIndex();
        return static_cast<std::uint32_t>(out_ ? values_.size() : objects_.size());
    }
    std::uint32_t addValue(std::uint32_t found, std::uint32_t candidate, Kind kind, std::uint64_t bits,
                           std::uint32_t count, std::size_t payload);
    static std::uint64_t scalarHash(Kind kind, std::uint64_t bits);
    static std::pair<Kind, std::uint64_t> scalarOf(const Object* number);
    std::uint32_t bytes(Kind kind, std::string_view text);
    Container container(Kind kind, std::size_t count);
    static std::string_view textOf(std::uint64_t address, std::uint32_t size) {
        return {reinterpret_cast<const char*>(static_cast<std::uintptr_t>(address)), size};
    }
    static std::string_view textOf(const Entry& entry) { return textOf(entry.bits, entry.count); }
    std::uint32_t number(const Object* object, int depth);
    std::uint32_t numberOf(const Object* number);

    void begin(ByteOutput& out);
    void writeUpTo(std::size_t limit);
    void releaseWritten(std::size_t written);

    void putBigEndian(std::uint64_t value, std::size_t size);
    void marker(std::uint8_t type, std::uint64_t count);
    void integerBytes(std::uint64_t value);
    void emit(const Entry& entry);
    void emitString(std::string_view text);

    // The count of a container whose contents are still being numbered.
    static constexpr std::uint32_t open = static_cast<std::uint32_t>(-1);

    ByteOutput* out_ = nullptr;
    // Where the list begins in out_.
    std::uint64_t start_ = 0;
    // Entries before written_ are in the output and their memory is given back.
    BlockTable<Entry> objects_;
    std::size_t written_ = 0;
    // refs_ before this belong to containers already written.
    std::size_t refsInOutput_ = 0;
    // The offset table is made at the end from each written object's size:
    // a byte, or `longSize` and the size in longSizes_ (in order), since
    // most objects take a few bytes and a million-object list would
    // otherwise hold 4 MiB of offsets.
    static constexpr std::uint8_t longSize = 0xFF;
    BlockTable<std::uint8_t> sizes_;
    std::vector<std::uint64_t> longSizes_;
    // The strings, data and scalars numbered, for strings_, data_ and
    // scalars_, in a list written as it is made.
    BlockTable<Value> values_;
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
