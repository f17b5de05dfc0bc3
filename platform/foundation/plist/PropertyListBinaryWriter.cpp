// Writes "bplist00" property lists in two linear passes: the first numbers
// the objects (equal strings, numbers, dates and data share one entry; a
// container met again by identity is written once), the second writes them
// with the smallest reference and offset sizes that fit; a list given its
// output first is written in the numbering pass, past 65,535 objects, as
// its objects are done. The lookups of the
// first pass use open-addressing tables, since a million-object list would
// otherwise spend most of its time allocating and chasing hash-map nodes.
#include "foundation/plist/PropertyListBinaryBuilder.h"

#include "foundation/plist/PropertyListInternal.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/String.h"
#include "foundation/text/Unicode.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <bit>
#include <cstring>
#include <functional>
#include <vector>

namespace ns::plist {

namespace {

// The lookup tables keep just the low bits of a hash as the first slot, so inputs that differ
// mainly high up, such as doubles, or that share low bits, such as aligned pointers, need every
// bit spread. The shifts bring high bits down and the multiplications carry low bits up.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// The result is a power of two, which integerBytes relies on to build its marker. 255 takes 1
// byte, 256 takes 2 and 65,536 takes 4, as there is no 3-byte step; zero still takes 1.
std::size_t bytesFor(std::uint64_t value) {
    if (value <= 0xFF) return 1;
    if (value <= 0xFFFF) return 2;
    if (value <= 0xFFFFFFFF) return 4;
    return 8;
}

// The bytes of an object's marker with its count, as `marker` writes them.
std::size_t markerBytes(std::uint64_t count) { return count < 15 ? 1 : 2 + bytesFor(count); }

} // namespace

// Doubles the table, starting from 64 slots, so the size stays a power of two and `size - 1` works
// as a mask. Each entry has to be placed anew because its slot depends on that mask: tag 70 sits
// at slot 6 of 64 but at slot 70 of 128.
void IndexTable::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.index == empty) continue;
        std::size_t i = slot.tag & mask;
        while (slots_[i].index != empty)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

// Rebuilds the table at its present size without the entries numbered `first` or higher. Just
// emptying their slots would cut probe chains: an entry that had been pushed past a removed one
// would no longer be found.
void IndexTable::forgetFrom(std::uint32_t first) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size(), Slot{});
    count_ = 0;
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.index == empty || slot.index >= first) continue;
        std::size_t i = slot.tag & mask;
        while (slots_[i].index != empty)
            i = (i + 1) & mask;
        slots_[i] = slot;
        ++count_;
    }
}

// Past 65,535 objects a reference takes 4 bytes, whatever comes later; a
// return below that, or to objects already written, would change what is
// in the output.
static constexpr std::size_t objectsWithSettledReferences = 0x10000;

bool BinaryBuilder::canRollBack(const Mark& mark) const {
    return written_ == 0 || (mark.objects >= written_ && mark.objects >= objectsWithSettledReferences);
}

// Returns the builder to the state held in `mark`. The lists are cut back to their old lengths,
// and each lookup table must drop what named the removed tail, or a later equal value would be
// answered with an entry that is gone.
void BinaryBuilder::rollBack(const Mark& mark) {
    if (!canRollBack(mark)) raise(NSInternalInconsistencyException, "Property list objects already written");
    objects_.resize(mark.objects);
    refs_.resize(mark.references);
    payloadBytes_ = mark.payloadBytes;
    writtenRefs_ = mark.writtenReferences;
    keyLists_.resize(mark.keyLists);
    keyListIndex_.forgetFrom(static_cast<std::uint32_t>(mark.keyLists));
    const auto first = static_cast<std::uint32_t>(mark.objects);
    values_.resize(mark.values);
    // What these slots name depends on the mode: places in values_ when an output was given first,
    // entries in objects_ otherwise. The cut-off has to be taken from the same numbering.
    for (IndexTable* table : {&strings_, &data_, &scalars_})
        table->forgetFrom(static_cast<std::uint32_t>(out_ ? mark.values : mark.objects));
    // These cells hold the entry plus one, with zero for none. With a mark at 10 objects, cells of
    // 11 and up name entries from 10 on and are cleared.
    for (std::size_t value = 0; value < uidEntries_.size(); ++value)
        if (uidEntries_[value] > first) uidEntries_[value] = 0;
    // `number` appends containers in rising order of entry, so the ones to drop are all at the
    // end.
    std::size_t kept = containerObjects_.size();
    while (kept > 0 && containerObjects_[kept - 1].entry >= first)
        --kept;
    containerObjects_.resize(kept);
    containers_.forgetFrom(static_cast<std::uint32_t>(kept));
}

void BinaryBuilder::write(std::vector<std::uint8_t>& out, std::uint32_t root) {
    ByteOutput output(out);
    write(output, root);
}

void BinaryBuilder::begin(ByteOutput& out) {
    out_ = &out;
    // Offsets in the list count from its own first byte, so the position is taken before the magic
    // is appended; the output may already hold other bytes.
    start_ = out.size();
    static constexpr std::uint8_t magic[] = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    out.append(magic, sizeof magic);
}

void BinaryBuilder::streamInto(ByteOutput& out) {
    // The choice must come before the first object, because it decides what the slots of the
    // lookup tables mean (see valueAt). Slots stored under one meaning would be misread under the
    // other.
    if (out_ || objects_.size() != 0) raise(NSInternalInconsistencyException, "Property list output already chosen");
    begin(out);
}

// Does nothing until an output is set and 65,536 objects are numbered. Entries below `limit` must
// be complete: a container that `number` is still filling has the placeholder `open` as its count,
// and emitting it would use that as its length.
void BinaryBuilder::writeFinished(std::size_t limit) {
    if (!out_ || objects_.size() < objectsWithSettledReferences) return;
    refSize_ = 4;
    writeUpTo(limit);
}

// Objects are written in the order numbered, each after the one before.
void BinaryBuilder::writeUpTo(std::size_t limit) {
    for (; written_ < limit; ++written_) {
        const Entry& entry = objects_[written_];
        const std::uint64_t offset = out_->size();
        emit(entry);
        const std::uint64_t size = out_->size() - offset;
        // The offset table needs the size of each object long after the object is gone. Short
        // sizes take one byte here; larger ones leave the mark longSize and go, in the same order,
        // to longSizes_.
        sizes_.push_back(size < longSize ? static_cast<std::uint8_t>(size) : longSize);
        if (size >= longSize) longSizes_.push_back(size);
        // Notes how far refs_ has been used, so that releaseWritten can let go of it up to there.
        // A shared-keys dictionary of 3 entries has count 6 but takes 4 slots: one for its key
        // list and 3 for its values.
        if (entry.kind == Kind::Array || entry.kind == Kind::Dictionary)
            refsInOutput_ = entry.bits + entry.count;
        else if (entry.kind == Kind::SharedKeysDictionary)
            refsInOutput_ = entry.bits + 1 + entry.count / 2;
        // A whole list written at once gives its memory back as it goes.
        if ((written_ & 0xFFFF) == 0xFFFF) releaseWritten(written_ + 1);
    }
    releaseWritten(written_);
}

void BinaryBuilder::releaseWritten(std::size_t written) {
    objects_.release(written);
    refs_.release(refsInOutput_);
}

void BinaryBuilder::write(ByteOutput& out, std::uint32_t root) {
    // Everything is numbered: the lookups that shared equal objects are done
    // with, and go before the output grows.
    strings_ = {};
    data_ = {};
    scalars_ = {};
    values_ = {};
    uidEntries_ = {};
    containers_ = {};
    keyListIndex_ = {};
    std::vector<ContainerObject>().swap(containerObjects_);
    // A list begun in one output has to be finished there, since its magic, and perhaps objects,
    // are already in it.
    if (out_ && out_ != &out) raise(NSInternalInconsistencyException, "Property list written into another output");
    if (written_ == 0) {
        // Growing a buffer of hundreds of megabytes by doubling copies it
        // several times and touches twice the memory, and room beyond what
        // is written is memory held for nothing: the first pass knows how
        // much will be written (all of it, unless a string is not ASCII).
        refSize_ = bytesFor(objects_.size());
        // An array of two different one-letter ASCII strings has 5 payload bytes (1 for the
        // array's marker, 2 for each string) and 2 one-byte references, so the body is 8 + 5 + 2 =
        // 15. With 3 one-byte offsets and the 32-byte trailer, 50 bytes are reserved.
        const std::size_t body = 8 + payloadBytes_ + writtenRefs_ * refSize_;
        out.reserve(body + objects_.size() * bytesFor(body) + 32);
    }
    if (!out_) begin(out);
    writeUpTo(objects_.size());
    const std::uint64_t tableOffset = out.size() - start_;
    // Objects all start before the table, so a size that fits the table's offset fits theirs too.
    const std::size_t offsetSize = bytesFor(tableOffset);
    // The objects begin after the magic bytes.
    std::uint64_t offset = 8;
    // Offsets are rebuilt by adding up sizes: objects of 3, 2 and 2 bytes start at 8, 11 and 13.
    // `longOne` moves on just where the mark longSize stands, which keeps the two lists in step.
    for (std::size_t i = 0, longOne = 0; i < sizes_.size(); ++i) {
        putBigEndian(offset, offsetSize);
        offset += sizes_[i] == longSize ? longSizes_[longOne++] : sizes_[i];
    }
    // The trailer has a fixed 32 bytes: six zeros, the two sizes, then the object count, the root
    // and the table offset in 8 bytes each.
    for (int i = 0; i < 6; ++i)
        out.put(0);
    out.put(static_cast<std::uint8_t>(offsetSize));
    out.put(static_cast<std::uint8_t>(refSize_));
    putBigEndian(objects_.size(), 8);
    putBigEndian(root, 8);
    putBigEndian(tableOffset, 8);
    out.flush();
    out_ = nullptr;
    objects_ = {};
    refs_ = {};
    sizes_ = {};
    std::vector<std::uint64_t>().swap(longSizes_);
}

// Finds small values by direct indexing instead of hashing. With 100 objects numbered the limit is
// 1,224, and a value from there on goes through the scalar table. Cells hold the entry plus one,
// so zero can mean not seen.
std::uint32_t BinaryBuilder::uid(std::uint64_t value) {
    // An archive's references stay below its number of entries; the table
    // never grows past twice that, whatever values a list holds.
    if (value >= 2 * std::uint64_t{objects_.size()} + 1024) {
        ++uidsInScalars_;
        return scalar(Kind::UID, value);
    }
    if (value >= uidEntries_.size()) uidEntries_.resize(static_cast<std::size_t>(value) + 1);
    std::uint32_t& known = uidEntries_[static_cast<std::size_t>(value)];
    if (known != 0) return known - 1;
    // The limit rises with the number of objects, so a value now below it may have been stored as
    // a scalar earlier. Once that has happened to some UID, the scalar table is asked first, or
    // the value could be written twice.
    const std::uint32_t index = uidsInScalars_ ? scalar(Kind::UID, value) : nextIndex();
    // True just when nextIndex supplied the index. `scalar` has already added its entry by the
    // time it returns, so its answer is below the size and nothing is added again.
    if (index == objects_.size()) add(Kind::UID, value, 0, 1 + bytesFor(value));
    // Found again through either table from now on.
    uidEntries_[static_cast<std::size_t>(value)] = index + 1;
    return index;
}

// Sharing goes by bit pattern, not by numeric equality: 0.0 and -0.0 remain two objects, while
// NaNs with the same bits share one. A float and a double of equal value differ in kind and stay
// apart.
std::uint32_t BinaryBuilder::real(float value) {
    return scalar(Kind::Float, std::bit_cast<std::uint32_t>(value));
}

std::uint32_t BinaryBuilder::real(double value) {
    return scalar(Kind::Double, std::bit_cast<std::uint64_t>(value));
}

// The index the next new object gets.
std::uint32_t BinaryBuilder::nextIndex() const {
    if (objects_.size() >= open) raise(NSInvalidArgumentException, "Property list has too many objects");
    return static_cast<std::uint32_t>(objects_.size());
}

// `payload` is the written size without references. Those are counted in writtenRefs_, as their
// width is not known until the objects are counted.
void BinaryBuilder::add(Kind kind, std::uint64_t bits, std::uint32_t count, std::size_t payload) {
    objects_.push_back({bits, count, kind});
    payloadBytes_ += payload;
}

// The kind goes into the top byte so that values with equal bits, such as true and the integer 1,
// get different hashes. The comparison in `scalar` still checks the kind.
std::uint64_t BinaryBuilder::scalarHash(Kind kind, std::uint64_t bits) {
    return mix(bits ^ (static_cast<std::uint64_t>(kind) << 56));
}

// A lookup table's slot names a string, data or scalar: in a list written
// as it is made, by its place in values_, as its entry goes once written;
// otherwise by its entry, which stays until the end.
BinaryBuilder::Value BinaryBuilder::valueAt(std::uint32_t slot) const {
    if (out_) return values_[slot];
    const Entry& entry = objects_[slot];
    return {entry.bits, detailOf(entry.kind, entry.count), slot};
}

// The entry of the value at `found`, or a new entry for it if `found` is the
// `candidate` just stored.
std::uint32_t BinaryBuilder::addValue(std::uint32_t found, std::uint32_t candidate, Kind kind, std::uint64_t bits,
                                      std::uint32_t count, std::size_t payload) {
    if (found != candidate) return valueAt(found).index;
    const std::uint32_t index = nextIndex();
    // The table has already stored `candidate` for this value, so the new element must land at
    // exactly that place in values_; valueAt reads it from there.
    if (out_) values_.push_back({bits, detailOf(kind, count), index});
    add(kind, bits, count, payload);
    return index;
}

std::uint32_t BinaryBuilder::scalar(Kind kind, std::uint64_t bits) {
    const std::uint32_t candidate = nextValue();
    const std::uint32_t found = scalars_.findOrAdd(scalarHash(kind, bits), candidate, [&](std::uint32_t v) {
        const Value value = valueAt(v);
        return value.detail == detailOf(kind, 0) && value.bits == bits;
    });
    if (found != candidate) return valueAt(found).index;
    // These sizes must agree with what `emit` writes, since the space reserved in `write` is based
    // on them. The 9 stands for doubles and dates: a marker and 8 bytes. A signed 300 takes 3
    // bytes, and a negative number takes 9.
    std::size_t size = 9;
    switch (kind) {
    case Kind::Boolean:
        size = 1;
        break;
    case Kind::Signed:
        size = static_cast<std::int64_t>(bits) >= 0 ? 1 + bytesFor(bits) : 9;
        break;
    case Kind::Unsigned:
        size = 17;
        break;
    case Kind::Float:
        size = 5;
        break;
    case Kind::UID:
        size = 1 + bytesFor(bits);
        break;
    default:
        break;
    }
    return addValue(found, candidate, kind, bits, 0, size);
}

// Keeps the address of the text, not a copy, so the caller's bytes must stay in place and
// unchanged until the list is written. With an output given first, later lookups still compare
// against them after they are written. Strings and data have separate tables, so equal bytes of
// the two kinds are not merged.
std::uint32_t BinaryBuilder::bytes(Kind kind, std::string_view text) {
    if (text.size() >= open) raise(NSInvalidArgumentException, "Property list holds a string or data too large");
    const std::uint32_t candidate = nextValue();
    const std::uint32_t found = (kind == Kind::String ? strings_ : data_)
                                    .findOrAdd(std::hash<std::string_view>{}(text), candidate, [&](std::uint32_t v) {
                                        const Value value = valueAt(v);
                                        return textOf(value.bits, value.detail) == text;
                                    });
    return addValue(found, candidate, kind, reinterpret_cast<std::uintptr_t>(text.data()),
                    static_cast<std::uint32_t>(text.size()), markerBytes(text.size()) + text.size());
}

// Adds a container with its final count and room for its references, which the caller fills in.
// For a dictionary `count` covers keys and values: 20 pairs give 40 references, while the marker
// holds 20.
BinaryBuilder::Container BinaryBuilder::container(Kind kind, std::size_t count) {
    const std::uint32_t index = nextIndex();
    if (count >= open) raise(NSInvalidArgumentException, "Property list has too many objects");
    const std::size_t start = refs_.size();
    add(kind, start, static_cast<std::uint32_t>(count), markerBytes(kind == Kind::Array ? count : count / 2));
    refs_.resize(start + count);
    writtenRefs_ += count;
    return {index, start};
}

// Stores one slot for the key list and one per value, but counts two references per entry because
// the keys are written out in each dictionary. Three entries take 4 slots and write 6 references.
// The returned start is the first value, so the key list's slot lies just before it.
BinaryBuilder::Container BinaryBuilder::dictionaryWithSharedKeys(std::size_t entries) {
    const std::uint32_t index = nextIndex();
    if (entries * 2 >= open) raise(NSInvalidArgumentException, "Property list has too many objects");
    const std::size_t start = refs_.size();
    add(Kind::SharedKeysDictionary, start, static_cast<std::uint32_t>(entries * 2), markerBytes(entries));
    refs_.resize(start + 1 + entries);
    writtenRefs_ += entries * 2;
    return {index, start + 1};
}

// A key list is stored as its length followed by its keys, and is named by the position of the
// length: keys 4 and 7 become 2, 4, 7, and the next list starts three places on. There must be as
// many keys as the dictionary has entries, in the order of its values; the same keys in another
// order form another list.
void BinaryBuilder::setKeys(const Container& dictionary, std::span<const std::uint32_t> keys) {
    std::uint64_t hash = keys.size();
    for (std::uint32_t key : keys)
        hash = mix(hash ^ key);
    if (keyLists_.size() + keys.size() + 1 >= open)
        raise(NSInvalidArgumentException, "Property list has too many objects");
    const auto candidate = static_cast<std::uint32_t>(keyLists_.size());
    const std::uint32_t list = keyListIndex_.findOrAdd(hash, candidate, [&](std::uint32_t at) {
        if (keyLists_[at] != keys.size()) return false;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keyLists_[at + 1 + i] != keys[i]) return false;
        return true;
    });
    if (list == candidate) {
        keyLists_.push_back(static_cast<std::uint32_t>(keys.size()));
        for (std::uint32_t key : keys)
            keyLists_.push_back(key);
    }
    refs_[dictionary.references - 1] = list;
}

// Numbers an object and, for a container, what it holds, depth first. Strings, numbers, data, UIDs
// and dates are shared by content and return early; arrays and dictionaries are shared by
// identity. A container gets its entry before its children, so its index is lower than those of
// children first met inside it.
std::uint32_t BinaryBuilder::number(const Object* object, int depth) {
    if (!object) raiseUnsupportedObject(object);
    if (auto* s = ns::dynamicCast<const String>(object)) return string(s->string());
    if (ns::dynamicCast<const Number>(object)) return numberOf(object);
    if (auto* d = ns::dynamicCast<const Data>(object)) return data(d->view());
    if (auto* u = ns::dynamicCast<const KeyedArchiveUID>(object)) return uid(u->value());
    double seconds;
    if (dateInterval(object, seconds)) return scalar(Kind::Date, std::bit_cast<std::uint64_t>(seconds));

    auto* array = ns::dynamicCast<const Array>(object);
    auto* dictionary = ns::dynamicCast<const Dictionary>(object);
    if (!array && !dictionary) raiseUnsupportedObject(object);
    const std::uint32_t index = nextIndex();
    const auto candidate = static_cast<std::uint32_t>(containerObjects_.size());
    const std::uint32_t seen =
        containers_.findOrAdd(mix(reinterpret_cast<std::uintptr_t>(object)), candidate,
                              [&](std::uint32_t i) { return containerObjects_[i].object == object; });
    if (seen != candidate) {
        const std::uint32_t entry = containerObjects_[seen].entry;
        // The count is `open` from the moment a container is added until its last child is
        // numbered, so meeting it in that state means it is among its own ancestors.
        if (objects_[entry].count == open)
            raise(NSInvalidArgumentException, "Property list contains itself: %@", object->className());
        return entry;
    }
    containerObjects_.push_back({object, index});
    if (depth > maxDepth)
        raise(NSInvalidArgumentException, "Property list nested deeper than %d levels", maxDepth);
    std::size_t count = array ? array->count() : dictionary->count() * 2;
    // `open` marks an unfinished container, so no real count may equal it.
    if (count >= open) raise(NSInvalidArgumentException, "Property list has too many objects");
    std::size_t start = refs_.size();
    add(array ? Kind::Array : Kind::Dictionary, start, open, markerBytes(array ? count : count / 2));
    // The references are placed before the children are numbered; the
    // children's own references follow them.
    refs_.resize(start + count);
    writtenRefs_ += count;
    if (array) {
        std::size_t i = start;
        for (const auto& item : *array) {
            // Numbering a child can grow refs_ and move its storage, so the slot is reached by
            // index after the call.
            std::uint32_t ref = number(item.get(), depth + 1);
            refs_[i++] = ref;
        }
    } else {
        // Keys fill the first half and values the second, as the format lists them. With 3 pairs
        // starting at 10, keys go to 10 to 12 and values to 13 to 15.
        std::size_t keys = start, values = start + dictionary->count();
        for (const auto& [key, value] : *dictionary) {
            if (!ns::dynamicCast<const String>(key.get()))
                raise(NSInvalidArgumentException, "Property list dictionary key is not a string: %@",
                      key->className());
            std::uint32_t keyRef = number(key.get(), depth + 1);
            refs_[keys++] = keyRef;
            std::uint32_t valueRef = number(value.get(), depth + 1);
            refs_[values++] = valueRef;
        }
    }
    // The container is complete: from here on, meeting it again shares its entry instead of
    // raising.
    objects_[index].count = static_cast<std::uint32_t>(count);
    return index;
}

// The cast is unchecked, so callers must have made sure that the object is a Number.
std::pair<BinaryBuilder::Kind, std::uint64_t> BinaryBuilder::scalarOf(const Object* object) {
    auto* n = static_cast<const Number*>(object);
    switch (n->kind()) {
    case Number::Kind::Bool:
        return {Kind::Boolean, n->boolValue()};
    case Number::Kind::Signed:
        return {Kind::Signed, static_cast<std::uint64_t>(n->longLongValue())};
    case Number::Kind::Unsigned:
        return {Kind::Unsigned, n->unsignedLongLongValue()};
    case Number::Kind::Float:
        return {Kind::Float, std::bit_cast<std::uint32_t>(n->floatValue())};
    case Number::Kind::Double:
        return {Kind::Double, std::bit_cast<std::uint64_t>(n->doubleValue())};
    }
    return {Kind::Signed, 0};
}

std::uint32_t BinaryBuilder::numberOf(const Object* object) {
    const auto [kind, bits] = scalarOf(object);
    return scalar(kind, bits);
}

// Looks a value up without adding it. Anything other than a string, data or number answers
// nullopt, as does a value not numbered yet. Hashing and comparison must match those in `bytes`
// and `scalar`, or stored values would be missed.
std::optional<std::uint32_t> BinaryBuilder::numbered(const Object* value) const {
    auto textIn = [&](const IndexTable& table, std::string_view text) -> std::optional<std::uint32_t> {
        const auto found = table.find(std::hash<std::string_view>{}(text), [&](std::uint32_t v) {
            const Value stored = valueAt(v);
            return textOf(stored.bits, stored.detail) == text;
        });
        return found ? std::optional(valueAt(*found).index) : std::nullopt;
    };
    if (auto* s = ns::dynamicCast<const String>(value)) return textIn(strings_, s->string());
    if (auto* d = ns::dynamicCast<const Data>(value)) return textIn(data_, d->view());
    if (!ns::dynamicCast<const Number>(value)) return std::nullopt;
    const auto [kind, bits] = scalarOf(value);
    const auto found = scalars_.find(scalarHash(kind, bits), [&, kind = kind, bits = bits](std::uint32_t v) {
        const Value stored = valueAt(v);
        return stored.detail == detailOf(kind, 0) && stored.bits == bits;
    });
    return found ? std::optional(valueAt(*found).index) : std::nullopt;
}

// Writes the low `size` bytes, highest first, and drops anything above them, so the size must be
// large enough for the value: 0x0102 in 2 bytes gives 01 02.
void BinaryBuilder::putBigEndian(std::uint64_t value, std::size_t size) {
    for (std::size_t i = size; i-- > 0;)
        out_->put(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The low four bits of the marker hold counts up to 14; 15 there says that an integer with the
// count follows. Data of 20 bytes starts with 4F 10 14.
void BinaryBuilder::marker(std::uint8_t type, std::uint64_t count) {
    if (count < 15) {
        out_->put(static_cast<std::uint8_t>(type | count));
        return;
    }
    out_->put(type | 0x0F);
    integerBytes(count);
}

void BinaryBuilder::integerBytes(std::uint64_t value) {
    std::size_t size = bytesFor(value);
    // The marker holds the power of two of the size, not the size: 300 needs 2 bytes and is
    // written as 11 01 2C.
    out_->put(static_cast<std::uint8_t>(0x10 | std::countr_zero(size)));
    putBigEndian(value, size);
}

void BinaryBuilder::emit(const Entry& entry) {
    ByteOutput& out = *out_;
    switch (entry.kind) {
    case Kind::String:
        return emitString(textOf(entry));
    case Kind::Data: {
        std::string_view bytes = textOf(entry);
        marker(0x40, bytes.size());
        out.append(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        return;
    }
    case Kind::Boolean:
        out.put(entry.bits ? 0x09 : 0x08);
        return;
    case Kind::Signed:
        if (static_cast<std::int64_t>(entry.bits) >= 0) return integerBytes(entry.bits);
        // A negative integer takes all 8 bytes in two's complement; the shorter sizes are used
        // here for values from zero up.
        out.put(0x13);
        return putBigEndian(entry.bits, 8);
    case Kind::Unsigned:
        // Beyond the signed range: a 128-bit integer whose high half is zero.
        out.put(0x14);
        putBigEndian(0, 8);
        return putBigEndian(entry.bits, 8);
    case Kind::Float:
        out.put(0x22);
        return putBigEndian(entry.bits, 4);
    case Kind::Double:
        out.put(0x23);
        return putBigEndian(entry.bits, 8);
    case Kind::Date:
        out.put(0x33);
        return putBigEndian(entry.bits, 8);
    case Kind::UID: {
        std::size_t size = bytesFor(entry.bits);
        // Unlike an integer's marker, this one holds the size less one, so a UID of 300 is written
        // as 81 01 2C.
        out.put(static_cast<std::uint8_t>(0x80 | (size - 1)));
        return putBigEndian(entry.bits, size);
    }
    case Kind::Array:
    case Kind::Dictionary:
        marker(entry.kind == Kind::Array ? 0xA0 : 0xD0,
               entry.kind == Kind::Array ? entry.count : entry.count / 2);
        for (std::size_t i = 0; i < entry.count; ++i)
            putBigEndian(refs_[entry.bits + i], refSize_);
        return;
    case Kind::SharedKeysDictionary: {
        const std::size_t entries = entry.count / 2;
        marker(0xD0, entries);
        // The first slot names the key list, and the 1 skips the length stored ahead of its keys.
        const std::size_t keys = refs_[entry.bits] + 1;
        for (std::size_t i = 0; i < entries; ++i)
            putBigEndian(keyLists_[keys + i], refSize_);
        for (std::size_t i = 0; i < entries; ++i)
            putBigEndian(refs_[entry.bits + 1 + i], refSize_);
        return;
    }
    }
}

void BinaryBuilder::emitString(std::string_view text) {
    bool ascii = true;
    for (unsigned char c : text)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        marker(0x50, text.size());
        out_->append(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        return;
    }
    // The count must be in UTF-16 units, not in bytes of the UTF-8 text, so the conversion comes
    // before the marker. A lone "é" is 2 bytes of UTF-8 but one unit, written as 61 00 E9.
    std::u16string units = utf16FromUtf8(text);
    marker(0x60, units.size());
    for (char16_t unit : units)
        putBigEndian(unit, 2);
}

// The builder refers to the bytes of strings and data inside `plist`, so the list must stay alive
// and unchanged until `write` returns.
void writeBinary(const Object* plist, std::vector<std::uint8_t>& out) {
    BinaryBuilder builder;
    builder.object(plist);
    builder.write(out);
}

} // namespace ns::plist
